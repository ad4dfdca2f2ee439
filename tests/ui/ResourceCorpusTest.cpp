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

// The end of the furthest record the file's tables list.
size_t recordsEnd(const std::string& b) {
  size_t end = 0;
  if (b.size() < 28) return end;
  const int dir = static_cast<int16_t>(static_cast<uint8_t>(b[24]) | static_cast<uint8_t>(b[25]) << 8);
  const int len = static_cast<int16_t>(static_cast<uint8_t>(b[26]) | static_cast<uint8_t>(b[27]) << 8);
  for (int e = 0; dir >= 0 && e < len / 12; ++e) {
    const size_t at = static_cast<size_t>(dir) + static_cast<size_t>(e) * 12;
    if (at + 12 > b.size()) break;
    const uint64_t table = restest::le32(b, at + 4), count = restest::le32(b, at + 8);
    for (uint64_t r = 0; r < count && table + r * 12 + 12 <= b.size(); ++r) {
      const size_t rec = static_cast<size_t>(table + r * 12);
      end = std::max<size_t>(end, uint64_t{restest::le32(b, rec + 4)} + restest::le32(b, rec + 8));
    }
  }
  return end;
}

class ResourceCorpusTest : public ::testing::Test {
 protected:
  // Reads the bytes as the file through the three ways of opening it; how
  // many of them opened it. With seen, what each read.
  int exercise(const std::string& bytes, std::string* seen = nullptr) {
    folder_.write("resources/f.res", bytes);
    int opened = restest::exerciseFile("resources\\f.res", bytes, 0, seen);
    opened += restest::exerciseFile("resources\\f.res", bytes, TResourceFileReader::OPEN_IN_MEMORY, seen);
    opened += restest::exerciseFile<TResourceFileReaderEx>("resources\\f.res", bytes, 0, seen);
    return opened;
  }
  qevtest::TempProgramFolder folder_;
  restest::StartedFramework framework_;
};

TEST_F(ResourceCorpusTest, EveryCorpusFileReads) {
  const auto files = corpusFiles();
  ASSERT_GE(files.size(), 3u);
  for (const auto& path : files) EXPECT_EQ(exercise(restest::readFile(path)), 3) << path;
}

// Damaged forms of each file: a cut one is refused every way (each corpus
// file's last record ends at its end, and the reader checks that every
// record lies inside the file); flipped bytes are refused or read without
// harm. Afterwards the intact file reads exactly as before: nothing damaged
// stays behind in the readers. Crashes and reads outside the file are the
// sanitizers' to catch.
TEST_F(ResourceCorpusTest, TruncationsAndBitFlipsFailCleanly) {
  const auto files = corpusFiles();
  ASSERT_FALSE(files.empty());
  std::mt19937 random(1234);
  for (const auto& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = restest::readFile(path);
    ASSERT_EQ(recordsEnd(bytes), bytes.size());
    std::string intact;
    ASSERT_EQ(exercise(bytes, &intact), 3);
    ASSERT_FALSE(intact.empty());

    // Every cut inside the header and records, then every seventh.
    for (size_t n = 0; n < bytes.size(); n += (n < 320 ? 1 : 7)) EXPECT_EQ(exercise(bytes.substr(0, n)), 0) << n;
    std::string again;
    EXPECT_EQ(exercise(bytes, &again), 3);
    EXPECT_EQ(again, intact);

    // One flipped bit at every byte, then a few bytes at once; both refused
    // and opened forms come up.
    int refused = 0, opened = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::string b = bytes;
      b[i] = static_cast<char>(b[i] ^ (1 << (i % 8)));
      const int n = exercise(b);
      refused += n < 3;
      opened += n > 0;
    }
    for (int round = 0; round < 200; ++round) {
      std::string b = bytes;
      for (int k = 0; k < 4; ++k) {
        const size_t at = random() % b.size();
        b[at] = static_cast<char>(random() & 0xFF);
      }
      exercise(b);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
    again.clear();
    EXPECT_EQ(exercise(bytes, &again), 3);
    EXPECT_EQ(again, intact);
  }
}

}  // namespace
