#pragma once
// Helpers of the record byte tests: the records of a compiled resource file
// taken apart by section and id, a file rebuilt from them with one record
// put in its place, and a readable dump of bytes for failure messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "ui/ResourceTestFiles.h"
#include "ui/TComponent.h"
#include "ui/TResourceFileReader.h"

namespace restest {

// Every record of a resource file by (section, id); empty when the file is
// too short for the tables it names.
inline std::map<std::pair<int, uint32_t>, std::string> recordsOf(const std::string& file) {
  std::map<std::pair<int, uint32_t>, std::string> out;
  auto word = [&file](size_t at) -> uint32_t {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(file[at + i])) << (8 * i);
    return v;
  };
  auto half = [&file](size_t at) -> uint32_t {
    return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
  };
  if (file.size() < 28) return out;
  const size_t dir = half(24);
  const size_t dirLength = half(26);
  if (dir + dirLength > file.size()) return {};
  for (size_t e = dir; e + 12 <= dir + dirLength; e += 12) {
    const int section = static_cast<int>(word(e));
    const size_t table = word(e + 4);
    const size_t count = word(e + 8);
    if (table + count * 12 > file.size()) return {};
    for (size_t r = 0; r < count; ++r) {
      const size_t at = table + r * 12;
      const size_t offset = word(at + 4);
      const size_t size = word(at + 8);
      if (offset + size > file.size()) return {};
      out[{section, word(at)}] = file.substr(offset, size);
    }
  }
  return out;
}

// The file's records laid out again, with the record (section, id) made of
// the given bytes.
inline std::string withRecord(const std::string& file, int section, uint32_t id, const std::string& data) {
  auto records = recordsOf(file);
  records[{section, id}] = data;
  const uint32_t fileId = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
  FileBuilder builder(static_cast<int>(fileId));
  for (const auto& [key, bytes] : records) builder.add(key.first, key.second, bytes);
  return builder.build();
}

// Bytes as hex, 16 to a line, each line with its offset.
inline std::string hexDump(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) {
      out += "\n";
      for (int s = 12; s >= 0; s -= 4) out += digits[(i >> s) & 15];
      out += ":";
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The first offset at which two byte strings differ (the shorter's length
// when one is the other's start); npos when they are equal.
inline size_t firstDifference(const std::string& a, const std::string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? std::string::npos : n;
}

// The compiled record the same bytes as the one written by hand; the
// failure shows both, and where they part.
inline ::testing::AssertionResult sameBytes(const std::string& compiled, const std::string& written) {
  const size_t at = firstDifference(compiled, written);
  if (at == std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "compiled " << compiled.size() << " bytes, written " << written.size()
                                       << " bytes, first difference at " << at << "\ncompiled:" << hexDump(compiled)
                                       << "\nwritten:" << hexDump(written);
}

// A file reader that tells how much of the record being read is left.
class RemainingReader : public TResourceFileReader {
 public:
  int64_t left() const { return remaining(); }
};

// A look that notes where its readSkin left the stream (negative: past the
// record's end).
template <class Look>
class Watched : public Look {
 public:
  int readSkin(TObject* stream) override {
    const int answer = Look::readSkin(stream);
    left = static_cast<RemainingReader*>(stream)->left();
    return answer;
  }
  int64_t left = -1;
};

// Notes, for each outer component record, whether the read failed and how
// many bytes of the record were left behind.
class EndWatchingReader : public TResourceFileReader {
 public:
  TComponent* readComponentRecord() override {
    const bool outer = getDepth() == 0;
    TComponent* component = TResourceFileReader::readComponentRecord();
    if (outer) {
      left = remaining();
      failed = hasFailed();
    }
    return component;
  }
  int64_t left = -1;
  bool failed = false;
};

}  // namespace restest
