// The resource reader over several files: adding, the process-wide list,
// replacing files, and the framework's golden sample file.
#include <gtest/gtest.h>

#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TComponent.h"
#include "ui/TResourceReader.h"

using restest::Bytes;
using restest::FileBuilder;

namespace {

// Makes the bytes of a resource file holding one string, under local id 1 of the given file id.
// Bytes::str puts a four-byte length before the text, so "two" is stored as 3, 0, 0, 0 and then
// its three letters.
std::string stringFile(int fileId, const std::string& text) {
  return FileBuilder(fileId).add(RES_SECTION_STRINGS, ZimResourceId::make(fileId, 1), Bytes().str(text).data()).build();
}

// Members are destroyed in reverse order: the reader goes first, then the framework is finalized,
// then the folder goes. Keep holder_ last, so that the reader is created after TZIM_Initialize and
// released before TZIM_Finalize.
class ResourceReaderTest : public ::testing::Test {
 protected:
  TResourceReader* reader() { return holder_.as<TResourceReader>(); }
  qevtest::TempProgramFolder folder_;
  restest::StartedFramework framework_;
  TRef holder_{new TResourceReader()};
};

TEST_F(ResourceReaderTest, AddingFilesAndTheReaderList) {
  // The folder helper takes forward slashes while the reader is given the same path with
  // backslashes; both name one file under the temporary program folder.
  folder_.write("resources/a.res", stringFile(2, "two"));
  EXPECT_TRUE(reader()->addFile("resources\\a.res", 0, 0));
  // Adding a path that is already loaded still answers true, but the count of 1 below shows that
  // no second file reader is made.
  EXPECT_TRUE(reader()->addFile("resources\\a.res", 0, 0));
  EXPECT_EQ(reader()->getFileCount(), 1);
  EXPECT_FALSE(reader()->addFile("resources\\none.res", 0, 0));
  EXPECT_EQ(reader()->getFileCount(), 1);

  // The fixture's own reader is already in the process-wide list, so the counts are compared with
  // this starting value and not with fixed numbers.
  const int before = TResourceReader::getReaderCount();
  {
    TRef other(new TResourceReader());
    EXPECT_EQ(TResourceReader::getReaderCount(), before + 1);
    TString s;
    // This reader has no file of its own. With true as the last argument the read goes on to the
    // other listed readers and finds the text in the fixture's one.
    EXPECT_STREQ(other.as<TResourceReader>()->readString(s, ZimResourceId::make(2, 1), true).c_str(), "two");
    EXPECT_EQ(TResourceReader::findReaderForId(3, ZimResourceId::make(2, 1)), reader());
  }
  // Leaving the block dropped the last reference, and destroying the reader took it off the list.
  EXPECT_EQ(TResourceReader::getReaderCount(), before);
  EXPECT_EQ(TResourceReader::readFileIdFromFile("resources\\a.res", 0), 2);
  EXPECT_EQ(TResourceReader::readFileIdFromFile("resources\\none.res", 0), -1);
}

TEST_F(ResourceReaderTest, ReplacingAFile) {
  folder_.write("resources/a.res", stringFile(2, "old"));
  folder_.write("resources/b.res", stringFile(2, "new"));
  folder_.write("resources/c.res", stringFile(6, "six"));
  folder_.write("resources/bad.res", "bad");
  ASSERT_TRUE(reader()->addFile("resources\\a.res", 0, 0));
  // Kept to compare identities: the checks below tell a file reader that was re-opened from one
  // that was exchanged.
  TResourceFileReader* file = reader()->getFileReader(0);
  const int id = ZimResourceId::make(2, 1);

  // With -1 as the file id, the id comes from the new file's header. The three bytes of bad.res
  // are too short to hold one.
  EXPECT_FALSE(reader()->replaceFile("resources\\bad.res", 0, -1, 0));    // unreadable id
  EXPECT_FALSE(reader()->replaceFile("resources\\c.res", 0, -1, 0));      // no file 6 loaded
  // Naming id 2 gets past the header lookup, so here it is the load itself that fails. The read
  // below shows that the old content survives all three refusals.
  EXPECT_FALSE(reader()->replaceFile("resources\\bad.res", 0, 2, 0));     // fails to load
  TString s;
  EXPECT_STREQ(reader()->readString(s, id, false).c_str(), "old");

  // The header of b.res says 2, which matches the loaded a.res, so -1 is enough to find the file
  // to replace.
  ASSERT_TRUE(reader()->replaceFile("resources\\b.res", -1, -1, 0));
  EXPECT_EQ(reader()->getFileReader(0), file);  // re-opened in place
  EXPECT_STREQ(reader()->readString(s, id, false).c_str(), "new");

  // Kept aside: the old reader waits under its name and comes back.
  ASSERT_TRUE(reader()->replaceFile("resources\\a.res", TResourceFileReader::OPEN_KEEP_ASIDE, 2, 0));
  // Another file reader now holds the slot, while the first one, last opened on b.res, is set
  // aside.
  EXPECT_NE(reader()->getFileReader(0), file);
  EXPECT_STREQ(reader()->readString(s, id, false).c_str(), "old");
  ASSERT_TRUE(reader()->replaceFile("resources\\b.res", TResourceFileReader::OPEN_KEEP_ASIDE, 2, 0));
  // Asking for b.res again brings back the very object that was set aside. The count below stays
  // 1, as readers kept aside are not counted.
  EXPECT_EQ(reader()->getFileReader(0), file);
  EXPECT_EQ(reader()->getFileCount(), 1);
  // A kept-aside replacement that does not load keeps the old file.
  EXPECT_FALSE(reader()->replaceFile("resources\\bad.res", TResourceFileReader::OPEN_KEEP_ASIDE, 2, 0));
  EXPECT_EQ(reader()->getFileReader(0), file);
  EXPECT_STREQ(reader()->readString(s, id, false).c_str(), "new");
}

TEST_F(ResourceReaderTest, FileReadersOutliveTheirReaderSafely) {
  folder_.write("resources/a.res", stringFile(2, "two"));
  TRef kept;
  {
    TRef other(new TResourceReader());
    ASSERT_TRUE(other.as<TResourceReader>()->addFile("resources\\a.res", 0, 0));
    // This reference keeps the file reader alive when the block ends and its owner is destroyed.
    kept = other.as<TResourceReader>()->getFileReader(0);
  }
  auto* file = kept.as<TResourceFileReader>();
  // The dying owner clears the back pointer and closes the file, so a later read gives an empty
  // string instead of following a dangling owner.
  EXPECT_EQ(file->getOwner(), nullptr);
  EXPECT_FALSE(file->isOpen());
  TString s;
  EXPECT_STREQ(file->readString(s, ZimResourceId::make(2, 1), true).c_str(), "");
}

// The compiler's golden sample (with its skin) read back by the framework.
TEST_F(ResourceReaderTest, GoldenSampleFile) {
  folder_.write("resources/Sample.res", restest::readFile(QEV_FIXTURES_DIR "/rescomp/Sample.res"));
  ASSERT_TRUE(reader()->addFile("resources\\Sample.res", 0, 0));
  TResourceFileReader* file = reader()->getFileReader(0);
  // The file id sits above the 22 bits of the local id: 3 << 22 is 0x00C00000, the base of the ids
  // used below.
  EXPECT_EQ(file->getFileId(), 3);
  TString s;
  // Strings are held in code page 949, so the UTF-8 literal is converted before the comparison.
  EXPECT_EQ(std::string(reader()->readString(s, 0x00C00064, true).c_str()), host::utf8ToCp949("예매 확인"));
  EXPECT_STREQ(reader()->readString(s, 0x00C00001, true).c_str(), "Hello, \"world\"");
  const struct {
    int id;
    int width;
  } images[] = {{0x00C00004, 2}, {0x00C00005, 1}, {0x00C00006, 2}, {0x00C00007, 2}, {0x00C00008, 2}};
  for (const auto& i : images) {
    TImage* image = reader()->readImage(i.id, true);
    ASSERT_NE(image, nullptr) << i.id;
    EXPECT_EQ(image->getWidth(), i.width) << i.id;
  }
  int count = 0;
  // The caller owns the returned array and frees it with delete[]; count receives the number of
  // elements, not of bytes.
  uint32_t* ints = file->readIntArray(0x00C00009, count);
  ASSERT_NE(ints, nullptr);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(ints[0], 7000u);
  EXPECT_EQ(ints[3], 16u);
  delete[] ints;
  int size = 0;
  // Raw data follows the same ownership rule, with its size given in bytes.
  uint8_t* magic = file->readData(0x00C0000C, size);
  ASSERT_NE(magic, nullptr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(magic[0], 0xCA);
  delete[] magic;
  // The window reads; its widget children wait for their readers.
  TRef window(reader()->readComponent(0x00C0000E, false));
  EXPECT_TRUE(window);
}

TEST_F(ResourceReaderTest, FileIdsAtTheEndsOfTheirRange) {
  // {file id in the header, found}: ids hold file ids 0 to 511; 512 sets the
  // sign bit of every id made with it, so nothing of it is found.
  struct Case {
    int fileId;
    bool found;
  } cases[] = {{0, true}, {511, true}, {512, false}};
  // A new reader for each case leaves the previous file out of the process-wide list, which the
  // read with true would search as well.
  for (const Case& c : cases) {
    TRef holder(new TResourceReader());
    auto* r = holder.as<TResourceReader>();
    const std::string name = "resources/f" + std::to_string(c.fileId) + ".res";
    folder_.write(name, stringFile(c.fileId, "text"));
    // Loading succeeds even for file id 512; it is the lookup by id that fails afterwards.
    ASSERT_TRUE(r->addFile(("resources\\f" + std::to_string(c.fileId) + ".res").c_str(), 0, 0)) << c.fileId;
    // For 511 this gives 0x7FC00001, the highest file id that leaves the sign bit clear. For 512
    // it gives 0x80000001, a negative int.
    const int id = ZimResourceId::make(c.fileId, 1);
    EXPECT_EQ(r->findFileReader(id) != nullptr, c.found) << c.fileId;
    TString s;
    EXPECT_STREQ(r->readString(s, id, true).c_str(), c.found ? "text" : "") << c.fileId;
  }
  // The last local id of a file is an id of that file.
  EXPECT_EQ(ZimResourceId::fileIdOf(ZimResourceId::make(511, 0x3FFFFF)), 511);
}

TEST_F(ResourceReaderTest, TheFileIdNeedsTheWholeFirstTwelveBytes) {
  // Eight bytes of signature and version come before the four-byte file id, so twelve bytes are
  // the least that hold it whole. Neither cut file has a directory, which reading the id does not
  // need.
  std::string twelve = stringFile(7, "x").substr(0, 12);
  folder_.write("resources/twelve.res", twelve);
  folder_.write("resources/eleven.res", twelve.substr(0, 11));
  EXPECT_EQ(TResourceReader::readFileIdFromFile("resources\\twelve.res", 0), 7);
  EXPECT_EQ(TResourceReader::readFileIdFromFile("resources\\eleven.res", 0), -1);
}

}  // namespace
