// The resource file reader on files built byte by byte in a temporary
// program folder: stream reads, typed reads by id, caches, damaged files and
// re-opening.
#include <gtest/gtest.h>

#include "base/TFont.h"
#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"

using restest::Bytes;
using restest::FileBuilder;

namespace {

constexpr int kFile = 5;
int idOf(int local) { return ZimResourceId::make(kFile, local); }

std::string rawBlock() {
  Bytes b;
  b.raw("RAW0").u32(1).u32(1).u32(18).i16(0xF800);
  return b.data();
}

class ResourceFileReaderTest : public ::testing::Test {
 protected:
  // Writes the bytes as resources/<name> and opens a reader over them.
  bool openBytes(const std::string& bytes, uint32_t flags = 0, const std::string& name = "t.res") {
    folder_.write("resources/" + name, bytes);
    return reader_->open(("resources\\" + name).c_str(), flags, 0);
  }
  qevtest::TempProgramFolder folder_;
  restest::StartedFramework framework_;
  TRef holder_{new TResourceFileReader()};
  TResourceFileReader* reader_ = holder_.as<TResourceFileReader>();
};

TEST_F(ResourceFileReaderTest, StreamReadsAfterTheHeader) {
  Bytes tail;
  tail.u8(1).u32(0).str("ok").u32(0xA1A1A1A1);       // string reference, id 0, inline
  tail.u32(idOf(77)).i16(1).i16(2).i16(3).i16(4);     // image background of an absent image
  tail.u32(0xB2B2B2B2);
  tail.i16(-1).i16(2).i16(3).i16(0x7FFF);             // rect16
  tail.u32(42);
  ASSERT_TRUE(openBytes(FileBuilder(kFile).build(tail.data())));
  EXPECT_EQ(reader_->getFileId(), kFile);

  TString s;
  EXPECT_STREQ(reader_->readStringRef(s).c_str(), "ok");
  EXPECT_EQ(reader_->readU32(), 0xA1A1A1A1u);  // exactly 11 bytes consumed
  EXPECT_EQ(reader_->readImageBackground(), nullptr);
  EXPECT_EQ(reader_->readU32(), 0xB2B2B2B2u);  // 12 bytes consumed
  TRectangle r;
  reader_->readRect16(r);
  EXPECT_EQ(r.getX(), 65535);
  EXPECT_EQ(r.getHeight(), 0x7FFF);
  EXPECT_EQ(reader_->readU32(), 42u);
  ASSERT_TRUE(reader_->stepBack(4));
  EXPECT_EQ(reader_->readU32(), 42u);
  EXPECT_FALSE(reader_->hasFailed());

  // Past the end: all ones and a failed read, never bytes from elsewhere.
  EXPECT_EQ(reader_->readU32(), 0xFFFFFFFFu);
  EXPECT_TRUE(reader_->hasFailed());
}

TEST_F(ResourceFileReaderTest, TypedReadsById) {
  FileBuilder file(kFile);
  file.add(RES_SECTION_STRINGS, idOf(1), Bytes().str("first").data());
  file.add(RES_SECTION_STRINGS, idOf(1), Bytes().str("second").data());
  file.add(RES_SECTION_FONTS, idOf(2), Bytes().u32(0).str("Tahoma").u32(0).u32(20).u32(1).u32(0).data());
  file.add(RES_SECTION_FONTS, idOf(3), Bytes().u32(1).str("Tahoma").u32(16).u32(0).data());
  file.add(RES_SECTION_FONTS, idOf(4), Bytes().u32(2).str("Tahoma").u32(16).u32(0).data());
  file.add(RES_SECTION_IMAGES, idOf(5), rawBlock());
  file.add(RES_SECTION_DATA, idOf(6), std::string("\xCA\xFE\x00", 3));
  file.add(RES_SECTION_INT_ARRAYS, idOf(7), Bytes().u32(3).u32(7000).u32(0xFFFFFFFF).u32(16).data());
  file.add(RES_SECTION_STRING_ARRAYS, idOf(8), Bytes().u32(2).str("a").str("bc").data());
  ASSERT_TRUE(openBytes(file.build()));

  TString s;
  EXPECT_STREQ(reader_->readString(s, idOf(1), false).c_str(), "first");  // the first of two
  EXPECT_STREQ(reader_->readString(s, idOf(99), true).c_str(), "");

  TRef f0(reader_->readFont(idOf(2), false));
  ASSERT_TRUE(f0);
  EXPECT_EQ(f0.as<TFont>()->getFontSizeEx(), 20);
  EXPECT_EQ(f0.as<TFont>()->getFontStyle(), 1);
  TRef f1(reader_->readFont(idOf(3), false));
  ASSERT_TRUE(f1);
  EXPECT_EQ(f1.as<TFont>()->getFontSize(), 16);
  EXPECT_EQ(reader_->readFont(idOf(4), false), nullptr);

  TImage* cached = reader_->readImage(idOf(5), true);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->getWidth(), 1);
  EXPECT_EQ(reader_->readImage(idOf(5), true), cached);
  TRef a(reader_->readImage(idOf(5), false));
  TRef b(reader_->readImage(idOf(5), false));
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), cached);

  int size = 0;
  uint8_t* data = reader_->readData(idOf(6), size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(data[1], 0xFE);
  delete[] data;

  int count = -5;
  EXPECT_EQ(reader_->readIntArray(idOf(99), count), nullptr);
  EXPECT_EQ(count, -5);
  uint32_t* ints = reader_->readIntArray(idOf(7), count);
  ASSERT_NE(ints, nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ints[1], 0xFFFFFFFFu);
  delete[] ints;
  TString* strings = reader_->readStringArray(idOf(8), count);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(strings[1].c_str(), "bc");
  delete[] strings;
}

TEST_F(ResourceFileReaderTest, StringReferencesAcrossFilesAndLocally) {
  const int other = ZimResourceId::make(9, 1);
  FileBuilder file(kFile);
  file.add(RES_SECTION_STRINGS, other, Bytes().str("here").data());
  Bytes tail;
  tail.u8(1).u32(other).u8(1).u32(other);
  // Without an owner a string of another file is not found; open flag 2
  // resolves it in this file.
  ASSERT_TRUE(openBytes(file.build(tail.data())));
  TString s;
  EXPECT_STREQ(reader_->readStringRef(s).c_str(), "");
  ASSERT_TRUE(openBytes(file.build(tail.data()), TResourceFileReader::OPEN_LOCAL_STRINGS));
  EXPECT_STREQ(reader_->readStringRef(s).c_str(), "here");
}

TEST_F(ResourceFileReaderTest, RecordsBoundEveryRead) {
  FileBuilder file(kFile);
  // Lengths and counts that reach past their records.
  file.add(RES_SECTION_STRINGS, idOf(1), Bytes().u32(100).raw("short").data());
  file.add(RES_SECTION_INT_ARRAYS, idOf(2), Bytes().u32(0x40000000).u32(1).data());
  file.add(RES_SECTION_STRING_ARRAYS, idOf(3), Bytes().u32(3).str("a").data());
  file.add(RES_SECTION_FONTS, idOf(4), Bytes().u32(0).str("Tahoma").u32(0).data());
  file.add(RES_SECTION_STRINGS, idOf(5), Bytes().str("fine").data());
  ASSERT_TRUE(openBytes(file.build()));
  TString s;
  EXPECT_STREQ(reader_->readString(s, idOf(1), true).c_str(), "");
  int count = 0;
  EXPECT_EQ(reader_->readIntArray(idOf(2), count), nullptr);
  EXPECT_EQ(reader_->readStringArray(idOf(3), count), nullptr);
  EXPECT_EQ(reader_->readFont(idOf(4), true), nullptr);
  // A damaged record spoils only its own read.
  EXPECT_STREQ(reader_->readString(s, idOf(5), true).c_str(), "fine");
}

TEST_F(ResourceFileReaderTest, DamagedFilesDoNotOpen) {
  const std::string good = FileBuilder(kFile).add(RES_SECTION_STRINGS, idOf(1), Bytes().str("x").data()).build();
  auto patched = [&](size_t offset, Bytes value) {
    std::string b = good;
    b.replace(offset, value.size(), value.data());
    return b;
  };
  // Header 28 bytes, directory at 28 (one entry), record table at 40.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"shorter than a header", good.substr(0, 20)},
      {"header size past the file", patched(12, Bytes().u32(100000))},
      {"header size below the header", patched(12, Bytes().u32(8))},
      {"directory outside the header", patched(24, Bytes().i16(200))},
      {"negative directory offset", patched(24, Bytes().i16(-4))},
      {"section type 9", patched(28, Bytes().u32(9))},
      {"record table outside the header", patched(32, Bytes().u32(48))},
      {"record count past the header", patched(36, Bytes().u32(0x20000000))},
      {"record data past the file", patched(48, Bytes().u32(1000))},
      {"record size past the file", patched(44, Bytes().u32(0xFFFFFFF0))},
  };
  ASSERT_TRUE(openBytes(good));
  for (const auto& c : cases) {
    EXPECT_FALSE(openBytes(c.bytes)) << c.what;
    EXPECT_FALSE(reader_->isOpen()) << c.what;
    TString s;
    EXPECT_STREQ(reader_->readString(s, idOf(1), false).c_str(), "") << c.what;
    EXPECT_FALSE(openBytes(c.bytes, TResourceFileReader::OPEN_IN_MEMORY)) << c.what;
  }
  EXPECT_FALSE(reader_->open("resources\\missing.res", 0, 0));
}

TEST_F(ResourceFileReaderTest, WholeFileInMemory) {
  FileBuilder file(kFile);
  file.add(RES_SECTION_IMAGES, idOf(1), rawBlock());
  file.add(RES_SECTION_STRINGS, idOf(2), Bytes().str("mem").data());
  ASSERT_TRUE(openBytes(file.build(), TResourceFileReader::OPEN_IN_MEMORY));
  TRef image(reader_->readImage(idOf(1), false));
  ASSERT_TRUE(image);
  EXPECT_EQ(image.as<TImage>()->getHeight(), 1);
  TString s;
  EXPECT_STREQ(reader_->readString(s, idOf(2), false).c_str(), "mem");
  // The image keeps its pixels after the file's bytes are gone.
  reader_->close(true);
  EXPECT_NE(image.as<TImage>()->getPixels(), nullptr);
}

TEST_F(ResourceFileReaderTest, ReopenRefreshesCachesAndKeepsTheOldFileOnFailure) {
  auto version = [&](const std::string& text, int height) {
    FileBuilder file(kFile);
    file.add(RES_SECTION_STRINGS, idOf(1), Bytes().str(text).data());
    file.add(RES_SECTION_FONTS, idOf(2), Bytes().u32(0).str("Tahoma").u32(0).u32(height).u32(0).u32(0).data());
    return file.build();
  };
  ASSERT_TRUE(openBytes(version("old", 12), 0, "a.res"));
  TString s;
  reader_->readString(s, idOf(1), true);
  TFont* font = reader_->readFont(idOf(2), true);
  ASSERT_NE(font, nullptr);
  TRef keepFont(font);

  folder_.write("resources/b.res", version("new", 30));
  const uint32_t refresh = TResourceFileReader::REFRESH_STRINGS | TResourceFileReader::REFRESH_FONTS;
  ASSERT_TRUE(reader_->reopen("resources\\b.res", refresh, 0));
  EXPECT_STREQ(reader_->getFileName().c_str(), "resources\\b.res");
  TString again;
  EXPECT_STREQ(reader_->readString(again, idOf(1), true).c_str(), "new");
  // The same font object, now on the new file's native font, which it holds
  // alone once the font read for the refresh has gone.
  EXPECT_EQ(reader_->readFont(idOf(2), true), font);
  EXPECT_GE(font->getNativeFont(), 0);
  EXPECT_GT(font->getStringWidth("WWW", -1), 0);

  // A file that fails to load leaves the reader on the old one.
  folder_.write("resources/bad.res", "garbage");
  EXPECT_FALSE(reader_->reopen("resources\\bad.res", refresh, 0));
  EXPECT_FALSE(reader_->reopen("resources\\absent.res", refresh, 0));
  EXPECT_TRUE(reader_->isOpen());
  EXPECT_STREQ(reader_->readString(again, idOf(1), false).c_str(), "new");
}

// Strings handed out before a re-open with the string-refresh bit show the
// new texts, and so do their copies; strings that were never handed out by
// the reader (the empty string everywhere, a string that shared the caller's
// old buffer, a holder's own edited copy) are left as they were.
TEST_F(ResourceFileReaderTest, ReopenWithStringRefreshReachesEveryStringHandedOut) {
  auto version = [&](const std::string& first, const std::string& second, const std::string& empty) {
    FileBuilder file(kFile);
    file.add(RES_SECTION_STRINGS, idOf(1), Bytes().str(first).data());
    file.add(RES_SECTION_STRINGS, idOf(2), Bytes().str(second).data());
    file.add(RES_SECTION_STRINGS, idOf(3), Bytes().str(empty).data());
    return file.build();
  };
  ASSERT_TRUE(openBytes(version("old", "short", ""), 0, "a.res"));
  TString callerText("caller");
  TString sharesCallerText = callerText;
  TString first = callerText;
  reader_->readString(first, idOf(1), true);
  TString firstCopy = first;
  TString again;
  reader_->readString(again, idOf(1), true);  // from the cache
  TString second, edited, empty, plainEmpty;
  reader_->readString(second, idOf(2), true);
  reader_->readString(edited, idOf(2), true);
  edited += "!";
  reader_->readString(empty, idOf(3), true);
  TString uncached;
  reader_->readString(uncached, idOf(1), false);
  const char* oldCharacters = first.c_str();
  ASSERT_STREQ(first.c_str(), "old");
  ASSERT_TRUE(empty.isEmpty());

  const std::string longer(300, 'n');
  folder_.write("resources/b.res", version("new", longer, "filled"));
  ASSERT_TRUE(reader_->reopen("resources\\b.res", TResourceFileReader::REFRESH_STRINGS, 0));
  EXPECT_STREQ(first.c_str(), "new");
  EXPECT_STREQ(firstCopy.c_str(), "new");
  EXPECT_STREQ(again.c_str(), "new");
  EXPECT_EQ(std::string(second.c_str()), longer);
  EXPECT_EQ(second.length(), 300);
  EXPECT_STREQ(empty.c_str(), "filled");
  EXPECT_STREQ(oldCharacters, "old");  // read before: still the old text, never overwritten
  EXPECT_STREQ(callerText.c_str(), "caller");
  EXPECT_STREQ(sharesCallerText.c_str(), "caller");
  EXPECT_STREQ(edited.c_str(), "short!");
  EXPECT_STREQ(uncached.c_str(), "old");  // not from the cache: a plain value
  EXPECT_TRUE(plainEmpty.isEmpty());
  EXPECT_TRUE(TString().isEmpty());
  TString later;
  EXPECT_STREQ(reader_->readString(later, idOf(3), true).c_str(), "filled");

  // A holder writing to a refreshed string gets its own; the others follow on.
  firstCopy += "er";
  ASSERT_TRUE(reader_->reopen("resources\\a.res", TResourceFileReader::REFRESH_STRINGS, 0));
  EXPECT_STREQ(first.c_str(), "old");
  EXPECT_STREQ(firstCopy.c_str(), "newer");
  EXPECT_TRUE(empty.isEmpty());

  // Without the bit nothing handed out changes.
  ASSERT_TRUE(reader_->reopen("resources\\b.res", 0, 0));
  EXPECT_STREQ(first.c_str(), "old");
}

TEST_F(ResourceFileReaderTest, BoundsHoldAtTheLimitAndRefuseOnePast) {
  // A file that is its header only, and one whose only record ends exactly
  // at the end of the file (header 28, directory 28..40, record table 40..52).
  const std::string bare = FileBuilder(kFile).build();
  ASSERT_EQ(bare.size(), 28u);
  const std::string one = FileBuilder(kFile).add(RES_SECTION_STRINGS, idOf(1), Bytes().str("x").data()).build();
  const uint32_t dataSize = static_cast<uint32_t>(one.size() - 52);
  std::string onePast = one;
  onePast.replace(48, 4, Bytes().u32(dataSize + 1).data());
  const struct {
    const char* what;
    std::string bytes;
    bool opens;
  } cases[] = {
      {"header only", bare, true},
      {"one byte short of a header", bare.substr(0, 27), false},
      {"record ending at the end of the file", one, true},
      {"record one byte past it", onePast, false},
  };
  for (const auto& c : cases) {
    for (uint32_t flags : {0u, static_cast<uint32_t>(TResourceFileReader::OPEN_IN_MEMORY)}) {
      EXPECT_EQ(openBytes(c.bytes, flags), c.opens) << c.what << " " << flags;
    }
  }
  ASSERT_TRUE(openBytes(one));
  TString s;
  EXPECT_STREQ(reader_->readString(s, idOf(1), false).c_str(), "x");
  // An inline string of 65535 bytes, the most a string holds, reads whole;
  // one byte more is refused.
  for (int length : {65535, 65536}) {
    const std::string text(static_cast<size_t>(length), 'a');
    ASSERT_TRUE(openBytes(FileBuilder(kFile).add(RES_SECTION_STRINGS, idOf(2), Bytes().str(text).data()).build()));
    EXPECT_EQ(reader_->readString(s, idOf(2), false).length(), length == 65535 ? 65535 : 0) << length;
  }
}

}  // namespace
