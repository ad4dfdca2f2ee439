#pragma once
// Prints a resource file as text: header, directory, and every record decoded
// the way the framework's readers read it (component records level by level
// along the reader chain of their type). The output depends only on the bytes.
#include <string>

namespace rescomp {

class ResourceDumper {
 public:
  // Appends the dump of file to out. Answers false when the file is damaged;
  // out then ends with a line saying where.
  static bool dump(const std::string& file, std::string& out);
};

}  // namespace rescomp
