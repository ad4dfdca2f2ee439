#pragma once
// Compiles one XML resource source into the bytes of a resource file and the
// C++ header of its ids. The same source always gives the same bytes.
#include <string>
#include <vector>

namespace rescomp {

struct CompileOutput {
  std::string resourceFile;           // the .res bytes
  std::string idsHeader;              // the generated C++ header
  std::vector<std::string> inputs;    // every file read (source, imports, art)
};

class ResourceCompiler {
 public:
  // Throws CompileError with the source file and line of the first fault.
  static CompileOutput compile(const std::string& sourcePath);
};

}  // namespace rescomp
