#pragma once
// Lays out a resource file: the 28-byte header, the section directory, one
// record table per section, then the record data, section by section in
// record order. Only sections that hold records get a directory entry.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rescomp {

class ResourceFileWriter {
 public:
  static constexpr uint32_t kHeaderBytes = 28;

  void add(int section, uint32_t id, std::string data);
  std::string build(uint32_t fileId) const;

 private:
  struct Record {
    uint32_t id;
    std::string data;
  };
  std::map<int, std::vector<Record>> sections_;
};

}  // namespace rescomp
