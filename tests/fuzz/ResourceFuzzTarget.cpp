// libFuzzer target: one input is one resource file, opened from disk and in
// memory and read record by record through the file reader and the
// component readers. Built by scripts/fuzz-resources, not by the normal build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "ui/ResourceExercise.h"
#include "ui/TResourceFileReader.h"
#include "ui/TZimFramework.h"

namespace {

std::string g_file;

bool setUp() {
  char folder[] = "/tmp/qev-fuzz-resources-XXXXXX";
  if (!mkdtemp(folder)) return false;
  const std::string home = std::string(folder) + "/";
  setenv("QEV_HOME", home.c_str(), 1);
  setenv("QEV_BACKEND", "headless", 1);
  setenv("QEV_LOG", "0", 1);
  std::string resources = home + "resources";
  if (mkdir(resources.c_str(), 0700) != 0) return false;
  g_file = resources + "/f.res";
  TZIM_Initialize();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  if (!ready) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FILE* f = std::fopen(g_file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  restest::exerciseFile("resources\\f.res", bytes, 0);
  restest::exerciseFile("resources\\f.res", bytes, TResourceFileReader::OPEN_IN_MEMORY);
  restest::exerciseFile<TResourceFileReaderEx>("resources\\f.res", bytes, 0);
  return 0;
}
