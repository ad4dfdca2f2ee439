#pragma once
// A temporary program folder for one test: QEV_HOME points at a fresh folder
// while the object lives; settings are re-read on entry and exit.
#include <string>

namespace qevtest {

class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  // The folder, ending with '/'.
  const std::string& path() const { return path_; }
  // Writes a file below the folder (creating parent folders).
  void write(const std::string& relative, const std::string& content) const;
  std::string read(const std::string& relative) const;
  // Copies the built resource files (the build's resources/*.res) into
  // resources/ of the folder; the number of files copied.
  int copyResources() const;

 private:
  std::string path_;
  std::string oldHome_;
  bool hadHome_ = false;
};

}  // namespace qevtest
