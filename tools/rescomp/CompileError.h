#pragma once
// A refusal of the compiler: the source file and line it concerns and why.
#include <stdexcept>
#include <string>

namespace rescomp {

class CompileError : public std::runtime_error {
 public:
  CompileError(std::string file, int line, const std::string& message)
      : std::runtime_error(message), file_(std::move(file)), line_(line) {}

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  // "file:line: error: message", the form compilers and editors understand.
  std::string describe() const {
    std::string s = file_;
    if (line_ > 0) s += ":" + std::to_string(line_);
    return s + ": error: " + what();
  }

 private:
  std::string file_;
  int line_;
};

}  // namespace rescomp
