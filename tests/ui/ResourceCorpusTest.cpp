// Every file of the resource corpus, and many truncations and bit flips of
// each, read through the file reader and the component readers: damaged files
// fail cleanly, never crash and never read outside the file (run under the
// sanitizers in CI).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <random>

#include "ui/ResourceExercise.h"
#include "ui/ResourceTestFiles.h"

namespace {

std::vector<std::string> corpusFiles() {
  std::vector<std::string> files;
  const std::string dir = QEV_FIXTURES_DIR "/resources-corpus/";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') files.push_back(dir + e->d_name);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ResourceCorpusTest : public ::testing::Test {
 protected:
  bool exercise(const std::string& bytes) {
    folder_.write("resources/f.res", bytes);
    const bool a = restest::exerciseFile("resources\\f.res", bytes, 0);
    const bool b = restest::exerciseFile("resources\\f.res", bytes, TResourceFileReader::OPEN_IN_MEMORY);
    const bool c = restest::exerciseFile<TResourceFileReaderEx>("resources\\f.res", bytes, 0);
    return a && b && c;
  }
  qevtest::TempProgramFolder folder_;
  restest::StartedFramework framework_;
};

TEST_F(ResourceCorpusTest, EveryCorpusFileReads) {
  const auto files = corpusFiles();
  ASSERT_GE(files.size(), 3u);
  for (const auto& path : files) EXPECT_TRUE(exercise(restest::readFile(path))) << path;
}

TEST_F(ResourceCorpusTest, TruncationsAndBitFlipsFailCleanly) {
  std::mt19937 random(1234);
  for (const auto& path : corpusFiles()) {
    const std::string bytes = restest::readFile(path);
    // Every cut inside the header and records, then every seventh.
    for (size_t n = 0; n < bytes.size(); n += (n < 320 ? 1 : 7)) exercise(bytes.substr(0, n));
    // One flipped bit at every byte, then a few bytes at once.
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::string b = bytes;
      b[i] = static_cast<char>(b[i] ^ (1 << (i % 8)));
      exercise(b);
    }
    for (int round = 0; round < 200; ++round) {
      std::string b = bytes;
      for (int k = 0; k < 4; ++k) {
        const size_t at = random() % b.size();
        b[at] = static_cast<char>(random() & 0xFF);
      }
      exercise(b);
    }
  }
}

}  // namespace
