#pragma once
// Helpers of the resource reader tests: resource files built byte by byte,
// files compiled by the resource compiler, and a started framework.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/TRef.h"
#include "support/TempProgramFolder.h"
#include "ui/TResourceReader.h"
#include "ui/TZimFramework.h"

extern char** environ;

namespace restest {

// Little-endian bytes of one record.
class Bytes {
 public:
  Bytes& u8(uint32_t v) {
    data_.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  Bytes& i16(int v) { return u8(static_cast<uint32_t>(v)).u8(static_cast<uint32_t>(v) >> 8); }
  Bytes& u32(uint32_t v) { return u8(v).u8(v >> 8).u8(v >> 16).u8(v >> 24); }
  Bytes& str(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    data_ += s;
    return *this;
  }
  Bytes& raw(const std::string& s) {
    data_ += s;
    return *this;
  }
  const std::string& data() const { return data_; }
  size_t size() const { return data_.size(); }

 private:
  std::string data_;
};

// A resource file laid out as the compiler lays it out: header, directory,
// record tables, record data; "tail" bytes come right after the header.
class FileBuilder {
 public:
  explicit FileBuilder(int fileId) : fileId_(fileId) {}
  FileBuilder& add(int section, uint32_t id, const std::string& data) {
    sections_[section].push_back({id, data});
    return *this;
  }
  std::string build(const std::string& tail = "") const {
    const uint32_t dirLength = static_cast<uint32_t>(sections_.size() * 12);
    uint32_t headerSize = 28 + dirLength;
    for (const auto& s : sections_) headerSize += static_cast<uint32_t>(s.second.size() * 12);
    Bytes dir, tables, data;
    uint32_t tableOffset = 28 + dirLength;
    uint32_t dataOffset = headerSize + static_cast<uint32_t>(tail.size());
    for (const auto& s : sections_) {
      dir.u32(static_cast<uint32_t>(s.first)).u32(tableOffset).u32(static_cast<uint32_t>(s.second.size()));
      tableOffset += static_cast<uint32_t>(s.second.size() * 12);
      for (const auto& r : s.second) {
        tables.u32(r.first).u32(dataOffset).u32(static_cast<uint32_t>(r.second.size()));
        dataOffset += static_cast<uint32_t>(r.second.size());
        data.raw(r.second);
      }
    }
    Bytes head;
    head.raw(std::string("QEVRES\0\1", 8)).u32(static_cast<uint32_t>(fileId_)).u32(headerSize).u32(dataOffset).u32(0);
    head.i16(28).i16(static_cast<int>(dirLength));
    return head.data() + dir.data() + tables.data() + tail + data.data();
  }

 private:
  int fileId_;
  std::map<int, std::vector<std::pair<uint32_t, std::string>>> sections_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the resource compiler; its exit status. Its messages go to the file
// errors names.
inline int rescomp(const std::string& source, const std::string& output, const std::string& errors = "/dev/null") {
  const std::string tool = QEV_BINARY_DIR "/tools/rescomp/rescomp";
  std::vector<std::string> args = {tool, "-o", output, source};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A resource reader over a source compiled into resources/<its name>.res of
// the program folder; empty when the source does not compile or load.
inline TRef compiledReader(const qevtest::TempProgramFolder& folder, const std::string& source) {
  const size_t slash = source.find_last_of('/');
  const std::string name = source.substr(slash + 1, source.rfind('.') - slash - 1);
  folder.write("resources/.keep", "");
  if (rescomp(source, folder.path() + "resources/" + name + ".res") != 0) return TRef();
  TRef reader(new TResourceReader());
  if (!reader.as<TResourceReader>()->addFile(("resources\\" + name + ".res").c_str(), 0, 0)) return TRef();
  return reader;
}

// The fixture sources of these tests.
inline std::string fixture(const std::string& name) { return QEV_FIXTURES_DIR "/resources/" + name; }

// A started framework (class registry and type ids) for one test.
struct StartedFramework {
  StartedFramework() { TZIM_Initialize(); }
  ~StartedFramework() { TZIM_Finalize(); }
};

}  // namespace restest
