/*
 * Exercises file access on a real temporary folder and the same interface over a block of memory.
 * Paths are resolved against the program folder or taken as they are, then opened in a mode that
 * decides whether a missing file is created and an existing one emptied. Reading, seeking and
 * closing are checked for their results and for the position they leave. A randomized walk
 * compares buffered reads with a simple model, and descriptor counts show that nothing stays open.
 */
#include "base/TFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "base/TMemoryFile.h"
#include "base/TWideBuffer.h"
#include "support/Descriptors.h"
#include "support/TempProgramFolder.h"

namespace {

class TFileTest : public ::testing::Test {
 protected:
  qevtest::TempProgramFolder folder;
};

TEST_F(TFileTest, PathRule) {
  // Kinds 0 and 1 put the program folder in front of the name, and kind 2 takes the path
  // unchanged. The file name keeps its backslashes.
  EXPECT_EQ(std::string(TFile("resources\\yuxs30.res", 0).getFileName().c_str()), folder.path() + "resources\\yuxs30.res");
  EXPECT_EQ(std::string(TFile("a.dat", 1).getFileName().c_str()), folder.path() + "a.dat");
  EXPECT_EQ(std::string(TFile("/tmp/x\\y.dat", 2).getFileName().c_str()), "/tmp/x\\y.dat");

  // Backslashes of the system's paths reach the host as slashes.
  folder.write("Reserve/myReserveInfo.dat", "12345");
  EXPECT_EQ(TFile::getFileSize("Reserve\\myReserveInfo.dat", 0), 5);
  EXPECT_EQ(TFile::getFileSize((folder.path() + "Reserve/myReserveInfo.dat").c_str(), 2), 5);
}

TEST_F(TFileTest, OpenModes) {
  TFile missing("missing.dat", 0);
  EXPECT_EQ(missing.open(TFile::MODE_READ), TFile::FILE_NOT_FOUND);
  EXPECT_EQ(missing.getNativeFile(), -1);
  EXPECT_EQ(TFile("no\\such\\folder.dat", 0).open(TFile::MODE_WRITE), TFile::FILE_NOT_FOUND);
  // Neither of these modes creates a missing file. The same name is used again and again, so a
  // refused open that left a file behind would make a later check fail.
  EXPECT_EQ(TFile("missing.dat", 0).open(TFile::MODE_READ_WRITE_EMPTY), TFile::FILE_NOT_FOUND);
  EXPECT_EQ(TFile("missing.dat", 0).open(TFile::MODE_WRITE_TRUNCATE), TFile::FILE_NOT_FOUND);

  TFile created("new.dat", 0);
  ASSERT_EQ(created.open(TFile::MODE_WRITE), 0);
  EXPECT_GE(created.getNativeFile(), 0);
  EXPECT_EQ(created.write("hello", 5), 0);
  EXPECT_EQ(created.close(), 0);
  EXPECT_EQ(folder.read("new.dat"), "hello");

  // Mode 2 on an existing file keeps its bytes; mode 8 empties it and stays writable.
  ASSERT_EQ(created.open(TFile::MODE_WRITE), 0);
  // The write starts at position 0 and replaces one byte, so "hello" becomes "Jello".
  EXPECT_EQ(created.write("J", 1), 0);
  created.close();
  EXPECT_EQ(folder.read("new.dat"), "Jello");
  ASSERT_EQ(created.open(TFile::MODE_READ_WRITE_EMPTY), 0);
  // The size is already 0 while the file is still open, so the emptying happens on opening and not
  // on the first write.
  EXPECT_EQ(TFile::getFileSize("new.dat", 0), 0);
  EXPECT_EQ(created.write("xy", 2), 0);
  created.close();
  EXPECT_EQ(folder.read("new.dat"), "xy");

  TFile always("always.dat", 0);
  ASSERT_EQ(always.open(TFile::MODE_CREATE), 0);
  EXPECT_EQ(always.write("abc", 3), 0);
  // Reading and writing share one position, so it must go back to the start before the text can be
  // read.
  EXPECT_EQ(always.seek(0, 0), 0);
  char buffer[4] = {};
  EXPECT_EQ(always.read(buffer, 3), 3);
  EXPECT_STREQ(buffer, "abc");

  // A folder does not open as a file.
  ASSERT_EQ(TFile::createDir("Folder", 0), 0);
  EXPECT_EQ(TFile("Folder", 0).open(TFile::MODE_READ), TFile::FILE_ERROR);
}

TEST_F(TFileTest, ReadSeekAndPosition) {
  folder.write("data.bin", "0123456789");
  TFile file("data.bin", 0);
  ASSERT_EQ(file.open(TFile::MODE_READ), 0);
  char buffer[16] = {};
  EXPECT_EQ(file.read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(file.getFilePos(), 4);
  EXPECT_EQ(file.seek(-1, 0), TFile::FILE_SEEK_BEFORE_START);
  // From position 4, five back would be -1. A refused seek leaves the position where it was, as
  // the next check shows.
  EXPECT_EQ(file.seek(-5, 1), TFile::FILE_SEEK_BEFORE_START);
  EXPECT_EQ(file.getFilePos(), 4);
  // Three before the end of ten bytes is position 7, so only "789" remains for the next read.
  EXPECT_EQ(file.seek(-3, 2), 0);
  // A short read answers its count, the end of the file 0.
  EXPECT_EQ(file.read(buffer, 16), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.read(buffer, 16), 0);
  EXPECT_EQ(file.read(nullptr, 4), TFile::FILE_NOT_FOUND);
  // An origin other than the three known ones is refused with a general error.
  EXPECT_EQ(file.seek(0, 7), TFile::FILE_ERROR);
  // Writing to a file opened for reading fails without losing it.
  EXPECT_EQ(file.write("x", 1), TFile::FILE_ERROR);
  EXPECT_EQ(folder.read("data.bin"), "0123456789");
}

// A file opened for reading reads ahead in blocks: any mix of small and
// large reads and seeks from every origin, across the blocks' bounds and past
// the end, reads what the file holds, as a model of the file says.
TEST_F(TFileTest, ReadingAheadReadsWhatTheFileHolds) {
  // The content is 12411 bytes, three full blocks and a partial one, so reads meet both block
  // bounds and a short last block.
  std::string content(3 * 4096 + 123, '\0');
  // A fixed seed gives the same steps on each run, so a failing step number can be reproduced.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    // The low eight bits are dropped because they repeat after a short period in this kind of
    // generator.
    return (seed >> 8) % below;
  };
  for (char& c : content) c = static_cast<char>(next(256));
  folder.write("blocks.bin", content);
  TFile file("blocks.bin", 0);
  ASSERT_EQ(file.open(TFile::MODE_READ), 0);
  const int size = static_cast<int>(content.size());
  int pos = 0;  // the model's position
  // The longest read is 4096 + 8191 = 12287 bytes, which just fits.
  std::string buffer(3 * 4096, '\0');
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(pos));
    switch (next(6)) {
      case 0: case 1: case 2: {  // a read: mostly small, now and then larger than a block
        const int n = next(8) == 0 ? static_cast<int>(4096 + next(2 * 4096)) : static_cast<int>(1 + next(24));
        // A position past the end makes the difference negative, which the clamp turns into 0
        // bytes. At 12400 a read of 24 is expected to give 11.
        const int expected = std::clamp(size - pos, 0, n);
        ASSERT_EQ(file.read(buffer.data(), n), expected);
        // The start is limited to the size because compare throws for a start past the end of the
        // string.
        ASSERT_EQ(buffer.compare(0, expected, content, std::min(pos, size), expected), 0);
        pos += expected;
        break;
      }
      case 3: {
        // Targets reach up to 39 bytes past the end. Such a seek succeeds, and the reads after it
        // give 0.
        const int to = static_cast<int>(next(size + 40));
        ASSERT_EQ(file.seek(to, TFile::SEEK_FROM_START), 0);
        pos = to;
        break;
      }
      case 4: {
        const int by = static_cast<int>(next(9000)) - 4500;
        ASSERT_EQ(file.seek(by, TFile::SEEK_FROM_CURRENT), pos + by < 0 ? TFile::FILE_SEEK_BEFORE_START : 0);
        // The model moves only when the seek was accepted, just as the file must keep its position
        // after a refusal.
        if (pos + by >= 0) pos += by;
        break;
      }
      default: {
        // At most 4999 back from the end, which is less than the size, so this seek cannot fall
        // before the start.
        const int back = static_cast<int>(next(5000));
        ASSERT_EQ(file.seek(-back, TFile::SEEK_FROM_END), 0);
        pos = size - back;
        break;
      }
    }
    // The reported position must be that of the bytes handed out, not how far the file has been
    // read ahead.
    ASSERT_EQ(file.getFilePos(), pos);
  }
  // Opened again, it reads from the start.
  ASSERT_EQ(file.open(TFile::MODE_READ), 0);
  ASSERT_EQ(file.read(buffer.data(), 10), 10);
  EXPECT_EQ(buffer.compare(0, 10, content, 0, 10), 0);
}

TEST_F(TFileTest, NotOpen) {
  TFile file("data.bin", 0);
  char c = 0;
  // Each operation answers the same code before the first open, and a second close answers it
  // again after the first succeeded.
  EXPECT_EQ(file.read(&c, 1), TFile::FILE_NOT_OPEN);
  EXPECT_EQ(file.write(&c, 1), TFile::FILE_NOT_OPEN);
  EXPECT_EQ(file.seek(0, 0), TFile::FILE_NOT_OPEN);
  EXPECT_EQ(file.getFilePos(), TFile::FILE_NOT_OPEN);
  EXPECT_EQ(file.close(), TFile::FILE_NOT_OPEN);
  folder.write("data.bin", "x");
  ASSERT_EQ(file.open(TFile::MODE_READ), 0);
  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(file.close(), TFile::FILE_NOT_OPEN);
}

TEST_F(TFileTest, StaticHelpers) {
  EXPECT_EQ(TFile::getFileSize("missing.dat", 0), -1);
  EXPECT_FALSE(TFile::fileIsExist("missing.dat", 0));
  EXPECT_EQ(TFile::createDir("PosterImage", 0), 0);
  // Creating an existing folder has its own code, so a caller can tell it from a real failure such
  // as a missing parent.
  EXPECT_EQ(TFile::createDir("PosterImage", 0), TFile::FILE_EXISTS);
  EXPECT_EQ(TFile::createDir("a\\b", 0), TFile::FILE_ERROR);  // parent missing
  EXPECT_TRUE(TFile::isDirectory("PosterImage", 0));
  // A folder does not count as a file: it does not exist for this check and has no size.
  EXPECT_FALSE(TFile::fileIsExist("PosterImage", 0));
  EXPECT_EQ(TFile::getFileSize("PosterImage", 0), -1);

  folder.write("PosterImage/M001.gif", "GIF89a");
  EXPECT_TRUE(TFile::fileIsExist("PosterImage\\M001.gif", 0));
  EXPECT_FALSE(TFile::isDirectory("PosterImage\\M001.gif", 0));
  EXPECT_EQ(TFile::getFileSize("PosterImage\\M001.gif", 0), 6);
  EXPECT_NE(TFile::getFileCreateTime("PosterImage\\M001.gif", 0), 0u);
  // A time of 0 stands for a file that could not be found.
  EXPECT_EQ(TFile::getFileCreateTime("missing.dat", 0), 0u);
  EXPECT_EQ(TFile::remove("PosterImage\\M001.gif", 0), 0);
  // The second removal fails because the first really deleted the file.
  EXPECT_EQ(TFile::remove("PosterImage\\M001.gif", 0), TFile::FILE_ERROR);
  EXPECT_FALSE(TFile::fileIsExist("PosterImage\\M001.gif", 0));
}

TEST_F(TFileTest, Cp949Names) {
  // "영화.dat" in CP949: the host sees the UTF-8 name.
  const char name[] = "\xBF\xB5\xC8\xAD.dat";
  TFile file(name, 0);
  ASSERT_EQ(file.open(TFile::MODE_CREATE), 0);
  EXPECT_EQ(file.write("k", 1), 0);
  file.close();
  EXPECT_EQ(folder.read("\xEC\x98\x81\xED\x99\x94.dat"), "k");
  EXPECT_TRUE(TFile::fileIsExist(name, 0));

  TWideBuffer wide(name);
  // The two Korean characters take four bytes in CP949 but one unit each here, and with ".dat"
  // that makes 6. The terminator at index 6 is not counted.
  EXPECT_EQ(wide.getLength(), 6);
  EXPECT_EQ(wide.getText()[0], u'\uC601');
  EXPECT_EQ(wide.getText()[6], u'\0');
}

// A file lets its descriptor go when it is closed, opened again, fails to
// open or goes away; the static helpers keep none. Under a descriptor limit
// a few above what is open, far more opens and closes than the limit
// succeed.
TEST_F(TFileTest, ClosingReleasesTheDescriptor) {
  folder.write("data.bin", "0123456789");
  // The file must exist beforehand, since two of the modes tried below refuse a missing one.
  folder.write("modes.bin", "");
  TFile::createDir("Folder", 0);
  // Counted before any case runs. Each case must come back to exactly this number, so one leaked
  // descriptor is pinned to the case that lost it.
  const int before = qevtest::openDescriptorCount();
  ASSERT_GT(before, 0);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"open and close",
       [] {
         TFile f("data.bin", 0);
         ASSERT_EQ(f.open(TFile::MODE_READ), 0);
         EXPECT_EQ(f.close(), 0);
       }},
      {"every mode",
       [] {
         for (int mode : {TFile::MODE_READ, TFile::MODE_WRITE, TFile::MODE_READ_WRITE, TFile::MODE_READ_WRITE_EMPTY,
                          TFile::MODE_WRITE_TRUNCATE, TFile::MODE_CREATE}) {
           TFile f("modes.bin", 0);
           ASSERT_EQ(f.open(mode), 0) << mode;
           EXPECT_EQ(f.close(), 0) << mode;
         }
       }},
      {"opened twice, closed once",
       [] {
         TFile f("data.bin", 0);
         ASSERT_EQ(f.open(TFile::MODE_READ), 0);
         // The second open has to release the descriptor of the first, as only one close follows.
         ASSERT_EQ(f.open(TFile::MODE_READ), 0);
         EXPECT_EQ(f.close(), 0);
       }},
      {"destroyed while open",
       [] {
         TFile f("data.bin", 0);
         // No close is called, so the destructor has to release the descriptor.
         ASSERT_EQ(f.open(TFile::MODE_READ), 0);
       }},
      {"a folder refused", [] { EXPECT_NE(TFile("Folder", 0).open(TFile::MODE_READ), 0); }},
      {"a missing file refused", [] { EXPECT_NE(TFile("missing.dat", 0).open(TFile::MODE_READ), 0); }},
      {"static helpers",
       [] {
         EXPECT_EQ(TFile::getFileSize("data.bin", 0), 10);
         EXPECT_NE(TFile::getFileCreateTime("data.bin", 0), 0u);
         EXPECT_TRUE(TFile::fileIsExist("data.bin", 0));
         EXPECT_TRUE(TFile::isDirectory("Folder", 0));
         // Being refused as a file must not leave the folder open.
         EXPECT_EQ(TFile::getFileSize("Folder", 0), -1);
         EXPECT_EQ(TFile::getFileCreateTime("Folder", 0), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_EQ(qevtest::openDescriptorCount(), before);
  }

  qevtest::ScopedDescriptorLimit limit(8);
  ASSERT_GT(limit.limit(), 0);
  // Three times as many rounds as the limit means that even one descriptor lost per round would
  // make an open fail before the loop ends.
  for (int i = 0; i < 3 * limit.limit(); ++i) {
    TFile f("data.bin", 0);
    // The modes alternate so that both the read-only and the read-write way of opening are
    // covered.
    ASSERT_EQ(f.open(i % 2 ? TFile::MODE_READ : TFile::MODE_READ_WRITE), 0) << "open " << i;
    char b[4];
    ASSERT_EQ(f.read(b, 4), 4);
    ASSERT_EQ(f.close(), 0);
    ASSERT_EQ(TFile::getFileSize("data.bin", 0), 10) << "size " << i;
  }
}

TEST(TMemoryFile, ReadsStayInsideTheBlock) {
  const char block[] = "abcdef";
  TMemoryFile file(block, 6);
  EXPECT_EQ(file.open(1), 0);
  // A null block is refused on opening, whatever length was given with it.
  EXPECT_EQ(TMemoryFile(nullptr, 6).open(1), -1);
  char buffer[8] = {};
  EXPECT_EQ(file.read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(file.read(buffer, 4), 2);  // what remains
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(file.getFilePos(), 6);

  // Unlike TFile, whose seek answers 0 for success, this one answers the new position.
  EXPECT_EQ(file.seek(1, 0), 1);
  EXPECT_EQ(file.seek(2, 1), 3);
  EXPECT_EQ(*file.getCurrentData(), 'd');
  EXPECT_EQ(file.seek(9, 5), 3);  // unknown origin: unchanged
  EXPECT_EQ(file.seek(0, 2), 6);
  EXPECT_EQ(file.read(buffer, 4), 0);
  // Ten back from the end at 6 gives -4, and the position is kept although it lies before the
  // block. Reads must then give 0 bytes, and no data pointer is handed out.
  EXPECT_EQ(file.seek(-10, 2), -4);
  EXPECT_EQ(file.read(buffer, 4), 0);  // never before the block
  EXPECT_EQ(file.getCurrentData(), nullptr);
  // The block is read-only, so a write fails even while the file is open.
  EXPECT_EQ(file.write("x", 1), TFile::FILE_NOT_OPEN);
  EXPECT_EQ(file.close(), 0);
  // There is no system file behind the block, so the answer is -1, as for a TFile that failed to
  // open.
  EXPECT_EQ(file.getNativeFile(), -1);
}

}  // namespace
