#pragma once
// The program folder: $QEV_HOME when set, else the folder of the executable.
// Always ends with '/'. The system's own paths use backslashes; toHostPath
// turns them into slashes.
#include <string>

namespace host {

std::string programFolder();
// "resources\\yuxs30.res" -> "resources/yuxs30.res"
std::string toHostPath(const std::string& systemPath);
// programFolder() + toHostPath(relative)
std::string inProgramFolder(const std::string& relative);

}  // namespace host
