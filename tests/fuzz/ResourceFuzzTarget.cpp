// libFuzzer target: one input is one resource file. It is opened from disk
// and in memory and read record by record through the file reader and the
// component readers; then it stands in for the program's own file of the
// same file id (the skin, a page file or the common resources; an input
// whose id names none replaces one chosen by its size) while the program
// starts headless, shows every page and paints it, and ends again. Built by
// scripts/fuzz-resources, not by the normal build; QEV_FUZZ_RESOURCES names
// the folder of the built resource files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "shell/TAppShell.h"
#include "ui/ResourceExercise.h"
#include "ui/TResourceFileReader.h"
#include "ui/TWindowStack.h"

namespace {

namespace fs = std::filesystem;

// The page numbers the page manager knows are below this.
constexpr int kPageLimit = 24;

struct ProgramFile {
  int fileId;
  std::string name;   // file name below resources/
  std::string bytes;  // as built
};

std::string g_home;
std::vector<ProgramFile> g_files;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file id of a resource file's header (the low half of its third word).
int fileIdOf(const std::string& bytes) {
  if (bytes.size() < 12) return -1;
  return static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
}

bool setUp() {
  const char* built = std::getenv("QEV_FUZZ_RESOURCES");
  if (!built) {
    std::fprintf(stderr, "resource-fuzzer: QEV_FUZZ_RESOURCES names no folder\n");
    return false;
  }
  char folder[] = "/tmp/qev-fuzz-resources-XXXXXX";
  if (!mkdtemp(folder)) return false;
  g_home = std::string(folder) + "/";
  fs::create_directories(g_home + "resources");
  for (const auto& entry : fs::directory_iterator(built)) {
    if (entry.path().extension() != ".res") continue;
    ProgramFile f{0, entry.path().filename().string(), readAll(entry.path())};
    f.fileId = fileIdOf(f.bytes);
    writeAll(g_home + "resources/" + f.name, f.bytes);
    g_files.push_back(f);
  }
  if (g_files.empty()) {
    std::fprintf(stderr, "resource-fuzzer: no resource files in %s\n", built);
    return false;
  }
  setenv("QEV_HOME", g_home.c_str(), 1);
  setenv("QEV_BACKEND", "headless", 1);
  setenv("QEV_LOG", "0", 1);
  // No service answers: the requests the pages start end as failures.
  setenv("QEV_MOVIE_HOST", "127.0.0.1:9", 1);
  setenv("QEV_RESERVE_HOST", "127.0.0.1:9", 1);
  setenv("QEV_POSTER_HOST", "127.0.0.1:9", 1);
  setenv("QEV_HTTP_TIMEOUT_MS", "200", 1);
  host::reloadSettings();
  return true;
}

// Runs the queue empty; a quit request the program posted is taken away so
// that the next pages still run.
void pump() {
  host::headless::pump();
  host::Message m;
  while (host::peekMessage(&m, false) && m.message == host::MSG_QUIT) {
    host::peekMessage(&m, true);
    host::headless::pump();
  }
}

void paint(TWindowStack* stack) {
  TRectangle screen;
  stack->getScreenRect(screen);
  stack->paint(screen, false, false);
}

// Starts the program over the files as they stand, shows every page and
// ends the program.
void runProgram(const std::string& input) {
  if (!host::initialize()) return;
  TAppShell shell;
  if (shell.init() == 1) {
    pump();
    restest::exerciseFile("resources\\f.res", input, 0);
    restest::exerciseFile("resources\\f.res", input, TResourceFileReader::OPEN_IN_MEMORY);
    restest::exerciseFile<TResourceFileReaderEx>("resources\\f.res", input, 0);
    TMainApplication* app = TMainApplication::getInstance();
    TPageManager* manager = TPageManager::getInstance();
    TWindowStack* stack = app ? app->getWindowStack() : nullptr;
    if (manager && stack) {
      manager->setPauseMs(0);
      paint(stack);
      for (int n = 1; n < kPageLimit; ++n) {
        manager->showPage(n, 1, 1);
        pump();
        host::headless::advance(50);
        pump();
        paint(stack);
      }
    }
  }
  shell.exit();
  host::shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  if (!ready) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const int id = fileIdOf(input);
  const ProgramFile* target = &g_files[size % g_files.size()];
  for (const ProgramFile& f : g_files)
    if (f.fileId == id) target = &f;
  writeAll(g_home + "resources/f.res", input);
  writeAll(g_home + "resources/" + target->name, input);
  runProgram(input);
  writeAll(g_home + "resources/" + target->name, target->bytes);
  // What the program kept between runs (settings it stored) starts afresh.
  for (const auto& entry : fs::directory_iterator(g_home))
    if (entry.path().filename() != "resources") fs::remove_all(entry.path());
  return 0;
}
