// Tests of the resource compiler and dumper, run as the built executable on
// real files in a temporary folder.
#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempProgramFolder.h"

// Runs the resource compiler as a child process and checks what it leaves behind: exit status,
// captured output and the bytes of the files it writes. Tests of compilation put XML source in the
// fixture's temporary folder, run the tool there and compare the result with golden files or with
// records spelled out in hex. Little-endian readers walk the container format independently of the
// tool's own code. The later tests feed in wrong sources and damaged binaries, and expect status 1
// with a particular message.
extern char** environ;

namespace {

// The paths are joined by literal concatenation, so both macros must expand to string literals.
// Fixture file names are appended directly, hence the closing slash on kFixtures.
const std::string kRescomp = QEV_BINARY_DIR "/tools/rescomp/rescomp";
const std::string kFixtures = QEV_FIXTURES_DIR "/rescomp/";

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error, so callers that compare two results must rule out the empty case
// themselves.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct RunResult {
  // Stays -1 when the process could not be started or did not exit normally. A crash is therefore
  // distinct from the status 1 that the refusal tests expect.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs rescomp with args, its output and errors captured in files of dir.
RunResult rescomp(const std::string& dir, const std::vector<std::string>& args) {
  // The argument list must be complete before the loop below takes pointers into it: a later
  // insertion could move the strings and leave argv dangling. The list must also outlive the spawn
  // call.
  std::vector<std::string> all = {kRescomp};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // File names are appended to dir without a separator, so dir must end in a slash.
  const std::string outPath = dir + "rescomp.out", errPath = dir + "rescomp.err";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // These actions take effect in the child only, giving it files as descriptors 1 and 2. O_TRUNC
  // drops the text of the previous run, since the runs of one test share the same two names.
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  RunResult r;
  // posix_spawn returns an error number instead of setting errno, so 0 means the child exists and
  // must be waited for. The wait also ensures that the captured files are complete before they are
  // read.
  if (posix_spawn(&pid, kRescomp.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = readFile(outPath);
  r.err = readFile(errPath);
  return r;
}

// Reads a little-endian word: the bytes 64 00 C0 00 give 0x00C00064. Going through unsigned char
// prevents sign extension, by which a byte such as 0xC0 would set all the higher bits. The caller
// must ensure that at + 4 lies within the string.
uint32_t u32At(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Same byte order as u32At, but the result is signed: 1C 00 gives 28 and FF FF gives -1.
int16_t i16At(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Bytes from a hex text ("0A 00 ..."), for expected record layouts.
std::string hexBytes(const std::string& hex) {
  // Whitespace is removed before the digits are paired, so callers may group them by field: "0200
  // 01" and "02 00 01" give the same three bytes. A last unpaired digit is dropped.
  std::string out, digits;
  for (char c : hex)
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out += static_cast<char>(std::stoul(digits.substr(i, 2), nullptr, 16));
  return out;
}

// The golden references are rewritten with QEV_UPDATE_GOLDEN=1.
void compareGolden(const std::string& actual, const std::string& goldenPath) {
  // In update mode the reference is overwritten and nothing is compared, so such a run passes
  // whatever the output was.
  if (const char* u = std::getenv("QEV_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::ofstream(goldenPath, std::ios::binary) << actual;
    return;
  }
  // A fatal failure here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(exists(goldenPath)) << goldenPath;
  // Compared inside EXPECT_TRUE so that a mismatch prints the path instead of two binary strings.
  EXPECT_TRUE(actual == readFile(goldenPath)) << "differs from " << goldenPath;
}

// GoogleTest builds a new fixture object for each test, so tests share no files. Within one test,
// repeated calls of compile with the same name overwrite the same source and outputs.
class RescompTest : public ::testing::Test {
 protected:
  // Compiles source text written as name.xml in the temporary folder.
  RunResult compile(const std::string& source, const std::string& name = "Test") {
    dir_.write(name + ".xml", source);
    return rescomp(dir_.path(), {"-o", dir_.path() + name + ".res", "--ids", dir_.path() + name + ".h",
                                 dir_.path() + name + ".xml"});
  }
  std::string output(const std::string& name = "Test.res") { return readFile(dir_.path() + name); }

  qevtest::TempProgramFolder dir_;
};

TEST_F(RescompTest, SampleMatchesGoldenFileAndDump) {
  RunResult r = rescomp(dir_.path(), {"-o", dir_.path() + "Sample.res", "--ids", dir_.path() + "Sample.h",
                                kFixtures + "Sample.xml"});
  ASSERT_EQ(r.status, 0) << r.err;
  compareGolden(output("Sample.res"), kFixtures + "Sample.res");

  // Dumps the golden file, not the fresh output. The order matters in update mode: the golden
  // binary has just been rewritten, so the dump reference is made from the new one.
  RunResult d = rescomp(dir_.path(), {"--dump", kFixtures + "Sample.res"});
  ASSERT_EQ(d.status, 0) << d.err;
  compareGolden(d.out, kFixtures + "Sample.dump.txt");

  std::string ids = output("Sample.h");
  EXPECT_NE(ids.find("namespace Sample {"), std::string::npos);
  EXPECT_NE(ids.find("inline constexpr int kFileId = 3;"), std::string::npos);
  // An id is the file id shifted left by 22 bits, plus the local id: 3 << 22 is 0x00C00000, and
  // local id 100 (0x64) makes 0x00C00064.
  EXPECT_NE(ids.find("inline constexpr int Title = 0x00C00064;"), std::string::npos);
  // Component ids are of the type that getId answers.
  EXPECT_NE(ids.find("inline constexpr uint32_t YouthRow = 0x00C00012u;"), std::string::npos);
}

TEST_F(RescompTest, SameSourceGivesSameBytes) {
  for (const char* out : {"a.res", "b.res"}) {
    RunResult r = rescomp(dir_.path(), {"-o", dir_.path() + out, kFixtures + "Sample.xml"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string a = output("a.res");
  // Two missing files would both read as empty and compare equal.
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == output("b.res"));
}

// The header, directory and record tables of the golden file, read by the
// offsets of the format itself.
TEST_F(RescompTest, GoldenFileFollowsContainerLayout) {
  const std::string f = readFile(kFixtures + "Sample.res");
  // The fixed header takes 28 bytes; the last field read below is the 16-bit directory length at
  // offset 26.
  ASSERT_GE(f.size(), 28u);
  EXPECT_EQ(u32At(f, 8), 3u);            // file id
  EXPECT_EQ(u32At(f, 16), f.size());     // file size
  const uint32_t headerSize = u32At(f, 12);
  // The directory is an array of 12-byte entries: section type, offset of the record table, number
  // of records. Each table again has 12-byte entries: id, offset of the data, size.
  const int dirOffset = i16At(f, 24), dirLength = i16At(f, 26);
  EXPECT_EQ(dirLength % 12, 0);
  // The bounds checks are fatal where later reads depend on them, because u32At does not check its
  // offset.
  ASSERT_LE(static_cast<uint32_t>(dirOffset + dirLength), headerSize);

  bool foundTitle = false;
  for (int e = 0; e < dirLength / 12; ++e) {
    const uint32_t type = u32At(f, dirOffset + 12 * e);
    const uint32_t table = u32At(f, dirOffset + 12 * e + 4);
    const uint32_t count = u32At(f, dirOffset + 12 * e + 8);
    EXPECT_LE(type, 8u);
    EXPECT_NE(type, 4u);
    ASSERT_LE(table + 12 * count, headerSize);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t id = u32At(f, table + 12 * i), at = u32At(f, table + 12 * i + 4),
                     size = u32At(f, table + 12 * i + 8);
      EXPECT_EQ(id >> 22, 3u);
      EXPECT_GE(at, headerSize);
      ASSERT_LE(at + size, f.size());
      if (type == 3 && id == 0x00C00064) {
        // One inline string: u32 length, then the CP949 bytes of "예매 확인".
        EXPECT_EQ(f.substr(at, size), hexBytes("09000000 BFB9 B8C5 20 C8AE C0CE"));
        foundTitle = true;
      }
      if (type == 1 && id == 0x00C00008) {
        // RAW '2' 2x2: header, four pixels, the level plane at 16 + 8.
        EXPECT_EQ(f.substr(at, size),
                  hexBytes("52 41 57 32 02000000 02000000 1C000000 00F8 E007 1F00 FFFF 08 04 00 08"));
      }
      if (type == 8) {
        // Label look: type word 10, font, six colours, i16 step, bool, two u32.
        EXPECT_EQ(f.substr(at, size), hexBytes("0A000000 0200C000 0000FF00 00000000 00000000 00000000 80808000"
                                               "00000000 0200 01 18000000 00000000"));
      }
    }
  }
  // Without this flag the test would also pass if the walk never came upon the title string.
  EXPECT_TRUE(foundTitle);
}

// A whole file of one label record, byte for byte.
TEST_F(RescompTest, LabelRecordBytes) {
  RunResult r = compile(
      "<resources fileId=\"2\">\n"
      "  <Label name=\"L\" id=\"5\" bounds=\"1 2 300 65535\" align=\"18\" text=\"Hi\" focusable=\"true\"/>\n"
      "</resources>\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Fields follow in ascending tag order, each a 32-bit tag and its value, and the tag FFFFFFFF
  // ends the record. The bounds show the byte order: 300 is 0x012C, written 2C01.
  const std::string record = hexBytes(
      "00000000 0A000000  01000000 00000000  02000000 07000000"  // type 10, no children, flags
      "04000000 0100 0200 2C01 FFFF"                             // 4 bounds (rect16)
      "0A000000 05008000"                                        // 10 component id 2 << 22 | 5
      "10270000 00 02000000 4869"                                // 10000 inline "Hi"
      "11270000 12"                                              // 10001 alignment 18
      "FFFFFFFF");
  // Header size 52 is the 28 fixed bytes, one directory entry of 12 and one record entry of 12.
  // The record is 64 bytes, so the file size is 116. Both sizes are written as one computed byte
  // and three zeros, which holds only while they stay below 256.
  const std::string header = hexBytes(
      "5145565245530001 02000000 34000000") +                     // mark, file id 2, header size 52
      std::string(1, static_cast<char>(52 + record.size())) + hexBytes("000000 00000000 1C00 0C00") +
      hexBytes("00000000 28000000 01000000") +                  // section 0, table at 40, one record
      hexBytes("05008000 34000000") + std::string(1, static_cast<char>(record.size())) + hexBytes("000000");
  EXPECT_EQ(output(), header + record);
}

TEST_F(RescompTest, KoreanTextIsWrittenAsCp949) {
  RunResult r = compile(
      "<resources fileId=\"4\">\n"
      "  <string name=\"Ok\">확인</string>\n"
      "  <Label name=\"L\" text=\"취소\" softkeyLeft=\"@Ok\"/>\n"
      "</resources>\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string f = output();
  // The word before the text is its length in CP949 bytes: two syllables make 4.
  EXPECT_NE(f.find(hexBytes("04000000 C8AE C0CE")), std::string::npos);
  EXPECT_NE(f.find(hexBytes("10270000 00 04000000 C3EB BCD2")), std::string::npos);
  // The byte after the tag tells a reference (1) from inline text (0). The id 0x01000001 is file
  // id 4 << 22 with local id 1, which the compiler gave to the string, as the source sets none.
  EXPECT_NE(f.find(hexBytes("13000000 01 01000001")), std::string::npos);  // 19: reference to Ok
  EXPECT_EQ(f.find("\xED\x99\x95"), std::string::npos);                    // no UTF-8 of 확
}

// A RAW '2' block holds the renderer's nine coarse levels, whose bounds
// are 28, 56, ... 228; the pixels are the colours cut to RGB565.
TEST_F(RescompTest, RawLevelPlaneUsesTheCoarseLevels) {
  // The values sit on both sides of a bound: 27 gives level 0 and 28 level 1, 141 gives 4 and 142
  // gives 5, 227 gives 7 and 228 gives 8.
  const uint8_t alphas[8] = {0, 27, 28, 141, 142, 227, 228, 255};
  uint8_t rgba[8 * 4];
  for (int i = 0; i < 8; ++i) {
    rgba[i * 4] = 0xFF;
    rgba[i * 4 + 1] = 0x80;
    rgba[i * 4 + 2] = 0x08;
    rgba[i * 4 + 3] = alphas[i];
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 8;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 lets libpng work out the stride from width and format. The file goes beside
  // the XML source, where the relative src finds it.
  ASSERT_TRUE(png_image_write_to_file(&image, (dir_.path() + "levels.png").c_str(), 0, rgba, 0, nullptr));
  RunResult r = compile(
      "<resources fileId=\"2\">\n  <image name=\"Levels\" src=\"levels.png\" raw=\"2\"/>\n</resources>\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string pixels;
  for (int i = 0; i < 8; ++i) pixels += "01FC ";  // 0xFC01: red 31, green 32, blue 1
  // The block size 0x28 is 16 bytes of header, 8 pixels of 2 bytes and 8 level bytes, 40 in all.
  EXPECT_NE(output().find(hexBytes("52415732 08000000 01000000 28000000" + pixels + "00 00 01 04 05 07 08 08")),
            std::string::npos);
}

struct Refusal {
  const char* what;
  const char* body;  // lines 3 and on of the source
  int line;
  // Must follow "error: " directly but may be just the start of the message, as the bare "XML:" of
  // the syntax case is.
  const char* message;
};

// Each source is refused with its line; no output file is left behind.
TEST_F(RescompTest, RefusesWhatTheReaderWouldMisread) {
  // The image must exist, so that the cases using it fail for the reason they name and not for a
  // missing file.
  dir_.write("art/dot.png", readFile(kFixtures + "art/dot.png"));
  // Several cases sit just past a limit. Local id 4194304 is 2^22, one more than 22 bits hold, and
  // 0x80000001 >> 22 is 512, one above the highest file id.
  const Refusal cases[] = {
      {"tag of another level", "<Label name=\"L\" image=\"P\"/>\n<image name=\"P\" src=\"art/dot.png\"/>", 3,
       "image (tag 25001, read by ImageLabel) is outside the reader chain of Label"},
      {"unknown attribute", "<Label name=\"L\"\n bogus=\"1\"/>", 3, "unknown attribute 'bogus' on Label"},
      {"children of a widget", "<Label name=\"L\">\n  <Label/>\n</Label>", 4, "Label reads no child components"},
      {"templates and children", "<List name=\"L\">\n<template/>\n<Label/><Label/>\n</List>", 3,
       "List has 2 children but 1 templates"},
      {"local id too large", "<string name=\"S\" id=\"4194304\">x</string>", 3, "id 4194304 out of range"},
      {"id used twice", "<string name=\"S\" id=\"7\">x</string>\n<string name=\"T\" id=\"7\">y</string>", 4,
       "id 7 is used twice"},
      {"id with file id above 511", "<Label name=\"L\" text=\"@0x80000001\"/>", 3, "resource id 0x80000001 out of range (file id above 511)"},
      {"RAW background", "<image name=\"R\" src=\"art/dot.png\" raw=\"1\"/>\n<Label name=\"L\" bgImage=\"R 1 1 1 1\"/>",
       4, "bgImage: RAW image 'R' cannot be a background"},
      {"RAW in a state background",
       "<image name=\"R\" src=\"art/dot.png\" raw=\"0\"/>\n<Window name=\"W\">\n<background state=\"1\" image=\"R\"/>\n</Window>",
       5, "image: RAW image 'R' cannot be a background"},
      {"text CP949 cannot hold", "<string name=\"S\">ok \xF0\x9F\x98\x80</string>", 3,
       "character U+1F600 cannot be written in CP949"},
      {"undefined string", "<Label name=\"L\" text=\"@Missing\"/>", 3, "undefined string 'Missing'"},
      {"undefined import", "<Label name=\"L\" text=\"@Skin.Ok\"/>", 3, "undefined string 'Skin.Ok': no import named Skin"},
      {"wrong kind", "<font name=\"F\" face=\"Tahoma\" size=\"1\"/>\n<ImageLabel name=\"L\" image=\"F\"/>", 4,
       "'F' is a font, not an image"},
      {"value out of range", "<Label name=\"L\" align=\"256\"/>", 3, "align: 256 out of range (0 to 255)"},
      {"negative rect16", "<Label name=\"L\" bounds=\"0 -1 10 10\"/>", 3, "bounds: -1 out of range (0 to 65535)"},
      {"unknown look class", "<look name=\"B\" class=\"YuxsUiSlidingTabs\"/>", 3,
       "unknown look class 'YuxsUiSlidingTabs'"},
      {"look of another class",
       "<look name=\"K\" class=\"YuxsUiLabel\"/>\n<Button name=\"B\" ui=\"K\"/>", 4,
       "ui: look 'K' is not a YuxsUiButton record"},
      {"bounds the reader drops", "<Label name=\"L\" minBounds=\"0 0 1 1\"/>", 3,
       "minBounds and maxBounds take effect only with autoSize"},
      {"page size the reader drops", "<List name=\"L\" itemsPerPage=\"5\"/>", 3,
       "itemsPerPage takes effect only with itemsPerPageEnabled"},
      {"name twice", "<string name=\"S\">x</string>\n<Label name=\"S\"/>", 4, "name 'S' is defined twice"},
      {"list attribute", "<Window name=\"W\" keys=\"1\"/>", 3, "keys (tag 11) is written as <key> elements"},
      {"missing item field", "<Window name=\"W\">\n<key action=\"c\"/>\n</Window>", 4, "<key> needs key"},
      {"name not an identifier", "<string name=\"a-b\">x</string>", 3, "name 'a-b' is not a C++ identifier"},
      {"XML syntax", "<string name=\"S\">x</strin>", 3, "XML:"},
      {"path outside the folder", "<image name=\"P\" src=\"../dot.png\"/>", 3, "file path '../dot.png' must not leave the source's folder"},
      {"two selected radio buttons in a group",
       "<Window name=\"W\">\n<RadioButton selected=\"true\"/>\n<Label/>\n<RadioButton selected=\"1\"/>\n</Window>", 6,
       "a second selected RadioButton in one group (the first is at line 4)"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what an earlier case may have written if it compiled by mistake, so that the last
    // check speaks for this case alone.
    std::remove((dir_.path() + "Test.res").c_str());
    RunResult r = compile(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources fileId=\"6\">\n") + c.body +
                    "\n</resources>\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Test.xml:" + std::to_string(c.line) + ": error: " + c.message), std::string::npos) << r.err;
    EXPECT_FALSE(exists(dir_.path() + "Test.res"));
  }
}

// A radio group is the buttons of one container: one selected button in
// each of two containers, or in the rows of a list, is no second selection.
TEST_F(RescompTest, RadioGroupsArePerContainer) {
  // The window's own group also holds a button with selected="false", which must not count as a
  // second selection. The two selected buttons under the List have a template each and count as
  // separate rows.
  RunResult r = compile(
      "<resources fileId=\"6\">\n<Window name=\"W\">\n<RadioButton selected=\"true\"/>\n"
      "<RadioButton selected=\"false\"/>\n<Container>\n<RadioButton selected=\"true\"/>\n</Container>\n"
      "<List>\n<template/>\n<template/>\n<RadioButton selected=\"true\"/>\n<RadioButton selected=\"true\"/>\n"
      "</List>\n</Window>\n</resources>\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RescompTest, RefusesFileIdOutOfRange) {
  RunResult r = compile("<resources fileId=\"512\">\n</resources>\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Test.xml:1: error: file id 512 out of range"), std::string::npos) << r.err;
}

// A damaged file is reported, never read out of bounds.
TEST_F(RescompTest, DumpOfDamagedFilesFailsCleanly) {
  const std::string good = readFile(kFixtures + "Sample.res");
  // Ensures that the cuts at 20 and 200 bytes below really shorten the file.
  ASSERT_GT(good.size(), 400u);
  // The window record is the first record of section 0, the first section.
  const uint32_t componentAt = u32At(good, u32At(good, 28 + 4) + 4);
  std::string badTag = good;
  // Offset 36 is past 24 bytes of record head and the 12 bytes of the bounds field, tag and value.
  // LabelRecordBytes shows the same layout.
  badTag.replace(componentAt + 36, 4, hexBytes("0000FFFF"));  // tag 10 becomes a tag no level reads
  // A RAW block of 256 x 128 pixels whose size fields claim 4294901761 x
  // 2147516416: twice that pixel count wraps round to the block's 65536.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 256;
  image.height = 128;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(256 * 128 * 3, 0x80);
  ASSERT_TRUE(png_image_write_to_file(&image, (dir_.path() + "grey.png").c_str(), 0, rgb.data(), 0, nullptr));
  ASSERT_EQ(0, compile("<resources fileId=\"2\">\n  <image name=\"G\" src=\"grey.png\" raw=\"0\"/>\n</resources>\n")
                   .status);
  std::string hugeRaw = output();
  const size_t rawAt = hugeRaw.find("RAW0");
  ASSERT_NE(rawAt, std::string::npos);
  // Skips the four-byte mark and overwrites width and height only, leaving the block size as it
  // was. Twice the product is 2^64 + 65536, so in 64-bit arithmetic it comes out as exactly the
  // 65536 pixel bytes that are present.
  hugeRaw.replace(rawAt + 4, 8, hexBytes("0100FFFF 00800080"));
  // The first cut falls inside the 28-byte fixed header, the third 60 bytes into the window
  // record; the last two keep their full length and differ only in the patched fields.
  const std::string cases[] = {
      good.substr(0, 20),
      good.substr(0, 200),
      good.substr(0, componentAt + 60),
      badTag,
      hugeRaw,
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    dir_.write("bad.res", cases[i]);
    RunResult d = rescomp(dir_.path(), {"--dump", dir_.path() + "bad.res"});
    // A dumper that crashed on a signal would give -1 here, so status 1 shows that it noticed the
    // damage and exited by itself. The report is looked for in standard output, unlike the
    // compiler's errors.
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.out.find("damaged:"), std::string::npos) << d.out;
  }
}

}  // namespace
