#include "base/TFile.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(created.write("J", 1), 0);
  created.close();
  EXPECT_EQ(folder.read("new.dat"), "Jello");
  ASSERT_EQ(created.open(TFile::MODE_READ_WRITE_EMPTY), 0);
  EXPECT_EQ(TFile::getFileSize("new.dat", 0), 0);
  EXPECT_EQ(created.write("xy", 2), 0);
  created.close();
  EXPECT_EQ(folder.read("new.dat"), "xy");

  TFile always("always.dat", 0);
  ASSERT_EQ(always.open(TFile::MODE_CREATE), 0);
  EXPECT_EQ(always.write("abc", 3), 0);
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
  EXPECT_EQ(file.seek(-5, 1), TFile::FILE_SEEK_BEFORE_START);
  EXPECT_EQ(file.getFilePos(), 4);
  EXPECT_EQ(file.seek(-3, 2), 0);
  // A short read answers its count, the end of the file 0.
  EXPECT_EQ(file.read(buffer, 16), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.read(buffer, 16), 0);
  EXPECT_EQ(file.read(nullptr, 4), TFile::FILE_NOT_FOUND);
  EXPECT_EQ(file.seek(0, 7), TFile::FILE_ERROR);
  // Writing to a file opened for reading fails without losing it.
  EXPECT_EQ(file.write("x", 1), TFile::FILE_ERROR);
  EXPECT_EQ(folder.read("data.bin"), "0123456789");
}

TEST_F(TFileTest, NotOpen) {
  TFile file("data.bin", 0);
  char c = 0;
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
  EXPECT_EQ(TFile::createDir("PosterImage", 0), TFile::FILE_EXISTS);
  EXPECT_EQ(TFile::createDir("a\\b", 0), TFile::FILE_ERROR);  // parent missing
  EXPECT_TRUE(TFile::isDirectory("PosterImage", 0));
  EXPECT_FALSE(TFile::fileIsExist("PosterImage", 0));
  EXPECT_EQ(TFile::getFileSize("PosterImage", 0), -1);

  folder.write("PosterImage/M001.gif", "GIF89a");
  EXPECT_TRUE(TFile::fileIsExist("PosterImage\\M001.gif", 0));
  EXPECT_FALSE(TFile::isDirectory("PosterImage\\M001.gif", 0));
  EXPECT_EQ(TFile::getFileSize("PosterImage\\M001.gif", 0), 6);
  EXPECT_NE(TFile::getFileCreateTime("PosterImage\\M001.gif", 0), 0u);
  EXPECT_EQ(TFile::getFileCreateTime("missing.dat", 0), 0u);
  EXPECT_EQ(TFile::remove("PosterImage\\M001.gif", 0), 0);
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
  folder.write("modes.bin", "");
  TFile::createDir("Folder", 0);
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
         ASSERT_EQ(f.open(TFile::MODE_READ), 0);
         EXPECT_EQ(f.close(), 0);
       }},
      {"destroyed while open",
       [] {
         TFile f("data.bin", 0);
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
  for (int i = 0; i < 3 * limit.limit(); ++i) {
    TFile f("data.bin", 0);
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
  EXPECT_EQ(TMemoryFile(nullptr, 6).open(1), -1);
  char buffer[8] = {};
  EXPECT_EQ(file.read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(file.read(buffer, 4), 2);  // what remains
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(file.getFilePos(), 6);

  EXPECT_EQ(file.seek(1, 0), 1);
  EXPECT_EQ(file.seek(2, 1), 3);
  EXPECT_EQ(*file.getCurrentData(), 'd');
  EXPECT_EQ(file.seek(9, 5), 3);  // unknown origin: unchanged
  EXPECT_EQ(file.seek(0, 2), 6);
  EXPECT_EQ(file.read(buffer, 4), 0);
  EXPECT_EQ(file.seek(-10, 2), -4);
  EXPECT_EQ(file.read(buffer, 4), 0);  // never before the block
  EXPECT_EQ(file.getCurrentData(), nullptr);
  EXPECT_EQ(file.write("x", 1), TFile::FILE_NOT_OPEN);
  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(file.getNativeFile(), -1);
}

}  // namespace
