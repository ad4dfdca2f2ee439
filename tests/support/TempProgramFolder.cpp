/*
 * Points QEV_HOME at a fresh directory and puts the earlier value back at the end. Settings are
 * re-read after each change, and since the environment is process-wide, nested objects must end in
 * reverse order.
 */
#include "support/TempProgramFolder.h"

#include "host/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qevtest {

TempProgramFolder::TempProgramFolder() {
  // The flag tells an unset variable from an empty one, so the destructor restores either.
  if (const char* h = std::getenv("QEV_HOME")) {
    hadHome_ = true;
    oldHome_ = h;
  }
  std::string tmpl = (std::filesystem::temp_directory_path() / "qev-test-XXXXXX").string();
  // mkdtemp fills in the X's within tmpl itself, so path_ is built afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
  setenv("QEV_HOME", path_.c_str(), 1);
  host::reloadSettings();
}

TempProgramFolder::~TempProgramFolder() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
  if (hadHome_)
    setenv("QEV_HOME", oldHome_.c_str(), 1);
  else
    unsetenv("QEV_HOME");
  host::reloadSettings();
}

void TempProgramFolder::write(const std::string& relative, const std::string& content) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string TempProgramFolder::read(const std::string& relative) const {
  // A file that can't be opened reads as an empty string.
  std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int TempProgramFolder::copyResources() const {
  namespace fs = std::filesystem;
  const fs::path to = fs::path(path_) / "resources";
  fs::create_directories(to);
  int copied = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QEV_BINARY_DIR) / "resources")) {
    if (entry.path().extension() != ".res") continue;
    fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
    ++copied;
  }
  return copied;
}

}  // namespace qevtest
