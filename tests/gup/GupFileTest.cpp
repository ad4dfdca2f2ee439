/*
 * Tests the GUPStd file functions against real files in a temporary program folder. Files are
 * prepared or read back through the fixture's folder object and worked on through the functions
 * under test, so each side checks the other. Open files are known by small integer ids from a
 * table of GUP_MAX_FILES entries, and the tests close the ids they open so that later ones find
 * free entries. Most calls answer 0 for success and -1 for refusal, but sizes and counts answer 0
 * for something absent.
 */
#include "gup/GupError.h"
#include "gup/GupFile.h"
#include "support/Descriptors.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for each test, so no test shares its folder object with
// another.
class GupFileTest : public ::testing::Test {
 protected:
  qevtest::TempProgramFolder home;
};

TEST_F(GupFileTest, TableOf100FilesRefusesThe101stAndLeavesNothingOpen) {
  std::vector<int> ids;
  for (int i = 0; i < GUP_MAX_FILES; ++i) {
    int id = GUPStd_fopen(("f" + std::to_string(i)).c_str(), GUP_OPEN_CREATE, GUP_ROOT_PROGRAM);
    // Ids are the table position plus one, so 0 is never a valid id. The check needs an empty
    // table at the start: a file left open earlier would shift the numbers.
    ASSERT_EQ(id, i + 1);
    ids.push_back(id);
  }
  EXPECT_EQ(GUPStd_fopen("extra", GUP_OPEN_CREATE, GUP_ROOT_PROGRAM), -1);
  // Create mode would have made the file, so its absence shows that the full table is noticed
  // before the disk is touched.
  EXPECT_FALSE(std::filesystem::exists(home.path() + "extra"));  // never opened
  // The freed entry is the one the next open takes.
  EXPECT_EQ(GUPStd_fclose(37), 0);
  EXPECT_EQ(GUPStd_fopen("extra", GUP_OPEN_CREATE, GUP_ROOT_PROGRAM), 37);
  // ids still holds 37, which now stands for "extra", so this loop closes that file too and
  // empties the table.
  for (int id : ids) EXPECT_EQ(GUPStd_fclose(id), 0);
}

// Closing an id releases its descriptor, and a refused open or a folder
// query keeps none: far more opens and closes than a lowered descriptor
// limit succeed.
TEST_F(GupFileTest, ClosingReleasesTheDescriptor) {
  int id = GUPStd_fopen("a.dat", GUP_OPEN_CREATE, GUP_ROOT_PROGRAM);
  ASSERT_GT(id, 0);
  ASSERT_EQ(GUPStd_fwrite(id, "abcd", 4), 0);
  ASSERT_EQ(GUPStd_fclose(id), 0);
  ASSERT_EQ(GUPStd_mkdir("Folder", GUP_ROOT_PROGRAM), 0);
  // Counted with a.dat closed again, so the same number must come back after the loop.
  const int before = qevtest::openDescriptorCount();
  ASSERT_GT(before, 0);

  qevtest::ScopedDescriptorLimit limit(8);
  ASSERT_GT(limit.limit(), 0);
  char list[256];
  // With three times as many passes as the limit allows descriptors, a leak of just one per pass
  // would use them up within the first third.
  for (int i = 0; i < 3 * limit.limit(); ++i) {
    id = GUPStd_fopen("a.dat", i % 2 ? GUP_OPEN_READ : GUP_OPEN_READ_WRITE, GUP_ROOT_PROGRAM);
    ASSERT_GT(id, 0) << "open " << i;
    char b[4];
    ASSERT_EQ(GUPStd_fread(id, b, 4), 0);
    ASSERT_EQ(GUPStd_fclose(id), 0);
    // On POSIX a folder can be opened for reading, so refusing it may leave a descriptor that has
    // to be closed.
    ASSERT_EQ(GUPStd_fopen("Folder", GUP_OPEN_READ, GUP_ROOT_PROGRAM), -1);
    ASSERT_EQ(GUPStd_getFileSize("a.dat", GUP_ROOT_PROGRAM), 4) << "size " << i;
    // The empty name means the program folder itself, which holds at least a.dat and Folder.
    ASSERT_GE(GUPStd_countDir("", GUP_ROOT_PROGRAM), 2) << "count " << i;
    ASSERT_GE(GUPStd_listDir("", list, sizeof list, GUP_ROOT_PROGRAM), 0) << "list " << i;
  }
  EXPECT_EQ(qevtest::openDescriptorCount(), before);
}

TEST_F(GupFileTest, CloseRulesAndUnknownIds) {
  int id = GUPStd_fopen("a.dat", GUP_OPEN_CREATE, GUP_ROOT_PROGRAM);
  ASSERT_GT(id, 0);
  EXPECT_EQ(GUPStd_fclose(id), 0);
  EXPECT_EQ(GUPStd_fclose(id), -1);  // second close
  EXPECT_EQ(GUPStd_fclose(-3), 0);   // negative ids are ignored
  EXPECT_EQ(GUPStd_fclose(0), -1);
  char b[4];
  EXPECT_EQ(GUPStd_fread(id, b, 4), -1);
  EXPECT_EQ(GUPStd_fwrite(id, "x", 1), -1);
}

TEST_F(GupFileTest, OpenModes) {
  home.write("ten.bin", "0123456789");
  struct Case {
    int mode;
    std::string expect;  // content after writing "abc"
  } cases[] = {
      {GUP_OPEN_WRITE, "abc3456789"},       // keeps the rest
      {GUP_OPEN_CREATE, "abc"},             // truncates
      {GUP_OPEN_READ_WRITE, "abc3456789"},  // keeps the rest
  };
  for (const Case& c : cases) {
    // Each mode needs the ten bytes back: after the create case left "abc", read-write would
    // otherwise end with "abc" and not "abc3456789".
    home.write("ten.bin", "0123456789");
    int id = GUPStd_fopen("ten.bin", c.mode, GUP_ROOT_PROGRAM);
    ASSERT_GT(id, 0) << c.mode;
    EXPECT_EQ(GUPStd_fwrite(id, "abc", 3), 0);
    EXPECT_EQ(GUPStd_fclose(id), 0);
    EXPECT_EQ(home.read("ten.bin"), c.expect) << "mode " << c.mode;
    EXPECT_EQ(GUPStd_getFileSize("ten.bin", GUP_ROOT_PROGRAM), static_cast<int>(c.expect.size()));
  }
  // Read mode needs an existing file and cannot write; unknown modes fail.
  EXPECT_EQ(GUPStd_fopen("absent", GUP_OPEN_READ, GUP_ROOT_PROGRAM), -1);
  int id = GUPStd_fopen("ten.bin", GUP_OPEN_READ, GUP_ROOT_PROGRAM);
  ASSERT_GT(id, 0);
  EXPECT_EQ(GUPStd_fwrite(id, "x", 1), -1);
  char buf[16] = {};
  // The result does not tell how many bytes came: 15 were asked for and 10 exist. The zeroed
  // buffer is what ends the string here.
  EXPECT_EQ(GUPStd_fread(id, buf, 15), 0);  // short read at the end is fine
  EXPECT_STREQ(buf, "abc3456789");
  GUPStd_fclose(id);
  EXPECT_EQ(GUPStd_fopen("ten.bin", 3, GUP_ROOT_PROGRAM), -1);
  EXPECT_EQ(GUPStd_fopen("ten.bin", GUP_OPEN_READ, 7), -1);  // unknown root
}

TEST_F(GupFileTest, NamesAndPaths) {
  std::string name100(100, 'n');
  std::string name101(101, 'n');
  int id = GUPStd_fopen(name100.c_str(), GUP_OPEN_CREATE, GUP_ROOT_PROGRAM);
  ASSERT_GT(id, 0);
  GUPStd_fclose(id);
  EXPECT_EQ(GUPStd_exists(name100.c_str(), GUP_ROOT_PROGRAM), 0);
  // Written past the functions under test, so that the refusals below come from the 101 characters
  // and not from a missing file.
  home.write(name101, "x");  // present, but out of reach by name length
  EXPECT_EQ(GUPStd_fopen(name101.c_str(), GUP_OPEN_READ, GUP_ROOT_PROGRAM), -1);
  EXPECT_EQ(GUPStd_exists(name101.c_str(), GUP_ROOT_PROGRAM), -1);
  EXPECT_EQ(GUPStd_remove(name101.c_str(), GUP_ROOT_PROGRAM), -1);

  // Names never climb out of the program folder, whatever their separator.
  for (const char* bad : {"../escape", "PosterImage/../../escape", "a\\..\\..\\escape", ".."}) {
    EXPECT_EQ(GUPStd_fopen(bad, GUP_OPEN_CREATE, GUP_ROOT_PROGRAM), -1) << bad;
    EXPECT_EQ(GUPStd_exists(bad, GUP_ROOT_PROGRAM), -1) << bad;
    EXPECT_EQ(GUPStd_remove(bad, GUP_ROOT_PROGRAM), -1) << bad;
  }
  // The folder's path ends in a separator, so the first parent_path only drops that and the second
  // gives the folder above, where the "escape" names would have landed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(home.path()).parent_path().parent_path() / "escape"));

  // Backslashes are separators; folders are made, tested and removed.
  EXPECT_EQ(GUPStd_mkdir("Reserve", GUP_ROOT_PROGRAM), 0);
  EXPECT_EQ(GUPStd_mkdir("Reserve", GUP_ROOT_PROGRAM), -1);
  id = GUPStd_fopen("Reserve\\myReserveInfo.dat", GUP_OPEN_CREATE, GUP_ROOT_PROGRAM);
  ASSERT_GT(id, 0);
  GUPStd_fwrite(id, "12345", 5);
  GUPStd_fclose(id);
  EXPECT_EQ(home.read("Reserve/myReserveInfo.dat"), "12345");
  EXPECT_EQ(GUPStd_getFileSize("Reserve/myReserveInfo.dat", GUP_ROOT_PROGRAM), 5);
  EXPECT_EQ(GUPStd_exists("Reserve", GUP_ROOT_PROGRAM), 0);
  EXPECT_EQ(GUPStd_remove("Reserve/myReserveInfo.dat", GUP_ROOT_PROGRAM), 0);
  EXPECT_EQ(GUPStd_exists("Reserve/myReserveInfo.dat", GUP_ROOT_PROGRAM), -1);
  EXPECT_EQ(GUPStd_remove("Reserve/myReserveInfo.dat", GUP_ROOT_PROGRAM), -1);
  // A missing file and a folder both give size 0, as an empty file would, so a caller needs
  // GUPStd_exists to tell them apart.
  EXPECT_EQ(GUPStd_getFileSize("Reserve/myReserveInfo.dat", GUP_ROOT_PROGRAM), 0);
  EXPECT_EQ(GUPStd_getFileSize("Reserve", GUP_ROOT_PROGRAM), 0);  // a folder has no file size
}

// Names of `count` entries whose listing (names, NULs, final NUL) takes
// exactly `bytes` bytes.
std::vector<std::string> namesTaking(size_t bytes, size_t count) {
  // For 2049 bytes and 30 names, per is 2048 / 30 = 68: 29 names of 67 characters take 1972 bytes
  // with their NULs, and the last gets the remaining 75 characters plus its NUL. The final NUL is
  // the 1 that used starts with.
  size_t per = (bytes - 1) / count;  // name + NUL
  std::vector<std::string> names;
  size_t used = 1;
  for (size_t i = 0; i < count; ++i) {
    size_t len = (i + 1 == count) ? bytes - used - 1 : per - 1;
    std::string n = std::to_string(i);
    // The leading index keeps the names distinct. len must not be below its digit count, or the
    // unsigned subtraction wraps around.
    n += std::string(len - n.size(), 'x');
    names.push_back(n);
    used += len + 1;
  }
  return names;
}

TEST_F(GupFileTest, ListingAndCounting) {
  EXPECT_EQ(GUPStd_countDir("PosterImage", GUP_ROOT_PROGRAM), 0);  // absent
  EXPECT_EQ(GUPStd_mkdir("PosterImage", GUP_ROOT_PROGRAM), 0);
  char untouched[8] = "keepme";
  // For an empty folder the call succeeds without writing even a NUL, so the buffer's old content
  // must not be read as a list.
  EXPECT_EQ(GUPStd_listDir("PosterImage", untouched, sizeof(untouched), GUP_ROOT_PROGRAM), 0);
  EXPECT_STREQ(untouched, "keepme");
  EXPECT_EQ(GUPStd_countDir("PosterImage", GUP_ROOT_PROGRAM), 0);

  // One byte more than the 2048 offered first: the names with their own NULs would just fit, and
  // only the final NUL makes the listing too long.
  std::vector<std::string> names = namesTaking(2049, 30);
  for (const std::string& n : names) home.write("PosterImage/" + n, "g");
  EXPECT_EQ(GUPStd_countDir("PosterImage", GUP_ROOT_PROGRAM), 30);

  std::vector<char> small(2048 + 16, '#');
  EXPECT_EQ(GUPStd_listDir("PosterImage", small.data(), 2048, GUP_ROOT_PROGRAM), GUP_ERR_BUFFER_SMALL);
  for (size_t i = 2048; i < small.size(); ++i) EXPECT_EQ(small[i], '#');  // nothing beyond size

  std::vector<char> big(4096, '#');
  ASSERT_EQ(GUPStd_listDir("PosterImage", big.data(), 4096, GUP_ROOT_PROGRAM), 0);
  std::vector<std::string> listed;
  const char* p = big.data();
  // Each name ends in a NUL and an empty name ends the list, so p stops on the final NUL.
  while (*p) {
    listed.emplace_back(p);
    p += listed.back().size() + 1;
  }
  EXPECT_EQ(p - big.data(), 2048);  // the final NUL is byte 2049
  // A folder's entries come in no promised order, so both sides are sorted before they are
  // compared.
  std::sort(listed.begin(), listed.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(listed, names);

  // Listing an absent folder fails, while counting one above gives 0.
  EXPECT_EQ(GUPStd_listDir("NoSuchFolder", big.data(), 4096, GUP_ROOT_PROGRAM), -1);
}

}  // namespace
