/*
 * Checks font lookup, measuring and drawing against real font files. A settings.ini in a temporary
 * program folder says which file serves a family, createFont turns family, height and flags into a
 * handle, and small callbacks note what the drawing calls hand out. The tests then hold the calls
 * against each other: measured width against drawn advance, one drawing order against the other,
 * and CP949 text against its UTF-16 conversion. Settings, handles and the glyph cache sit behind
 * free functions, not in an object a test owns, so a test that rewrites settings.ini calls
 * reloadSettings before it asks for a font, and fonts are released at the end.
 */
#include "host/Text.h"

#include "host/CodePage.h"
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// These files must be installed at exactly these paths: lookups are compared as whole paths, and
// one test reads the bytes of the first.
const std::string kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const std::string kNanumBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
const std::string kMyeongjo = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";

// Starts as a crossed range, the minimum far above and the maximum far below real positions, so
// that the first glyph sets both ends.
struct Span {
  int minX = 1 << 30, maxX = -(1 << 30);
  int glyphs = 0;
};

// Widens the Span in ctx by the glyph's ink box, not by its advance. With the pen at 5, left 1 and
// width 8 the box covers 6 to 14, where 14 is the first column past the ink.
void record(void* ctx, const host::GlyphImage& g, int penX, int) {
  auto* s = static_cast<Span*>(ctx);
  s->minX = std::min(s->minX, penX + g.left);
  s->maxX = std::max(s->maxX, penX + g.left + g.width);
  ++s->glyphs;
}

// The style counts before the family: a family mapped only in its regular style gets its bold from
// DEFAULT:bold, not from its own regular file. A family without an entry goes to DEFAULT.
TEST(Text, FacesResolveThroughTheFontMap) {
  qevtest::TempProgramFolder home;
  EXPECT_EQ(kNanum, host::fontFileFor("Tahoma", false));
  EXPECT_EQ(kNanumBold, host::fontFileFor("Tahoma", true));
  // The family name is given as UTF-8, three bytes for each of its two syllables, and fontFileFor
  // is asked with the same bytes below.
  home.write("settings.ini", "font_map = \xea\xb5\xb4\xeb\xa6\xbc=" + kMyeongjo + "; DEFAULT=" + kNanum +
                                 ";DEFAULT:bold=" + kNanumBold + "\n");
  host::reloadSettings();
  EXPECT_EQ(kMyeongjo, host::fontFileFor("\xea\xb5\xb4\xeb\xa6\xbc", false));  // 굴림
  EXPECT_EQ(kNanumBold, host::fontFileFor("\xea\xb5\xb4\xeb\xa6\xbc", true));
  EXPECT_EQ(kNanum, host::fontFileFor("Tahoma", false));
  // An entry may name a file that does not exist. Tahoma falls to it through DEFAULT, and the
  // failure shows in createFont as -1.
  home.write("settings.ini", "font_map = DEFAULT=/nonexistent/font.ttf\n");
  host::reloadSettings();
  EXPECT_EQ(-1, host::createFont("Tahoma", 12, 0));
}

// Only the order of the two heights is compared, not exact numbers, so the test does not hang on
// the metrics of one font version.
TEST(Text, MetricsGrowWithTheHeight) {
  qevtest::TempProgramFolder home;
  int small = host::createFont("DEFAULT", 10, 0);
  int large = host::createFont("DEFAULT", 20, 0);
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  host::FontMetrics a, b;
  ASSERT_TRUE(host::fontMetrics(small, &a));
  ASSERT_TRUE(host::fontMetrics(large, &b));
  EXPECT_EQ(a.height, a.ascent + a.descent);
  EXPECT_GT(a.ascent, 0);
  EXPECT_GT(a.descent, 0);
  EXPECT_GT(b.height, a.height);
  // 0 and 1001 lie one step outside the accepted heights of 1 to 1000. They are refused with -1,
  // not moved to the nearest height.
  EXPECT_EQ(-1, host::createFont("DEFAULT", 0, 0));
  EXPECT_EQ(-1, host::createFont("DEFAULT", 1001, 0));
  for (int height : {1, 1000}) {  // the smallest and the largest height taken
    int font = host::createFont("DEFAULT", height, 0);
    EXPECT_GE(font, 0) << height;
    host::releaseFont(font);
  }
  host::releaseFont(small);
  host::releaseFont(large);
  // The released handle names no font any more, so asking for its metrics returns false.
  EXPECT_FALSE(host::fontMetrics(small, &a));
}

// Heights of one file share its face: each still draws at its own height,
// whichever loads its glyphs first, and releasing one leaves the other.
TEST(Text, HeightsOfOneFileKeepTheirOwnGlyphs) {
  qevtest::TempProgramFolder home;
  const std::u16string text = u"\uAC00\uB098\uB2E4 Qev";  // 가나다
  // Empties the cache first, so that the font named first is also the first to load glyphs from
  // the shared face. The widths are taken in separate statements because that order is what is
  // tested; as arguments of one call they could be evaluated either way round.
  auto widths = [&](int first, int second) {
    host::clearGlyphCache();
    const int a = host::textWidth(first, text.data(), text.size());
    const int b = host::textWidth(second, text.data(), text.size());
    return std::pair<int, int>(a, b);
  };
  int small = host::createFont("DEFAULT", 12, 0);
  int large = host::createFont("DEFAULT", 28, 0);
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  // Each pair comes back in call order, so the second one starts with the large font.
  const auto [smallFirst, largeSecond] = widths(small, large);
  const auto [largeFirst, smallSecond] = widths(large, small);
  EXPECT_EQ(smallFirst, smallSecond);
  EXPECT_EQ(largeFirst, largeSecond);
  // 28 is about 2.3 times 12, so the width must more than double. Two fonts drawing at one common
  // height would pass the equalities above but not this.
  EXPECT_GT(largeFirst, 2 * smallFirst);
  Span spanLarge;
  host::forEachGlyph(large, text.data(), 3, 0, 30, record, &spanLarge);
  host::releaseFont(small);
  // Without this the large font could answer from cached images. Now it has to load its glyphs
  // again from the face it shared with the released font.
  host::clearGlyphCache();
  Span again;
  EXPECT_EQ(largeFirst, host::textWidth(large, text.data(), text.size()));
  host::forEachGlyph(large, text.data(), 3, 0, 30, record, &again);
  EXPECT_EQ(spanLarge.minX, again.minX);
  EXPECT_EQ(spanLarge.maxX, again.maxX);
  EXPECT_EQ(3, again.glyphs);
  host::releaseFont(large);
}

// A font file cut short while the client has it open: glyphs whose outlines
// are gone draw nothing, and nothing fails.
TEST(Text, AFontFileCutShortWhileOpenDrawsWhatItStillHas) {
  qevtest::TempProgramFolder home;
  std::ifstream in(kNanum, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure that the cut to 300000 bytes takes away more than two thirds of the file. A font
  // that could not be read gives an empty string and stops here too.
  ASSERT_GT(bytes.size(), 1000000u);
  home.write("cut.ttf", bytes);
  home.write("settings.ini", "font_map = DEFAULT=" + home.path() + "cut.ttf\n");
  host::reloadSettings();
  int font = host::createFont("DEFAULT", 16, 0);
  ASSERT_GT(font, 0);
  const std::u16string before = u"A";
  // Measuring "A" while the file is whole puts its glyph in the cache, which the last check of
  // this test depends on.
  EXPECT_GT(host::textWidth(font, before.data(), 1), 0);
  // Shortens the file in place. Writing a new file under the name could leave the open font with
  // the old, whole one.
  ASSERT_EQ(0, ::truncate((home.path() + "cut.ttf").c_str(), 300000));
  const std::u16string after = u"\uD7A3\uAC01 z";  // 힣각: outlines far past the cut
  Span span;
  host::forEachGlyph(font, after.data(), after.size(), 0, 20, record, &span);
  // A width of 0 is accepted here; what counts is that the call returns and gives nothing
  // negative.
  EXPECT_GE(host::textWidth(font, after.data(), after.size()), 0);
  EXPECT_GT(host::textWidth(font, before.data(), 1), 0);  // kept in the cache
  host::releaseFont(font);
}

// Measuring runs first and fills the cache, so drawing the same text must leave the render count
// alone. forEachGlyph returns the distance advanced and not the final pen position, which is why
// it equals the width although the pen starts at 5.
TEST(Text, MeasuredWidthIsTheDrawnAdvanceAndGlyphsAreCached) {
  qevtest::TempProgramFolder home;
  for (unsigned flags : {0u, unsigned(host::FONT_BOLD), unsigned(host::FONT_ITALIC)}) {
    int font = host::createFont("DEFAULT", 16, flags);
    ASSERT_GT(font, 0);
    for (const char* utf8 : {"Hello, World 123", "\xec\x98\x81\xed\x99\x94 \xec\x98\x88\xeb\xa7\xa4 Ticket"}) {
      std::string cp = host::utf8ToCp949(utf8);
      std::u16string u = host::cp949ToUtf16(cp.data(), cp.size());
      int width = host::textWidth(font, u.data(), u.size());
      EXPECT_GT(width, 0);
      long rendered = host::glyphRenderCount();
      Span span;
      int advance = host::forEachGlyph(font, u.data(), u.size(), 5, 20, record, &span);
      EXPECT_EQ(width, advance) << utf8;
      EXPECT_EQ(rendered, host::glyphRenderCount()) << "drawing measured text renders nothing new";
      // The pen starts at 5, so ink may begin one pixel before it and end up to two pixels past
      // the advance: a width of 100 allows ink up to 107.
      EXPECT_GE(span.minX, 4);
      EXPECT_LE(span.maxX, 5 + width + 2);  // ink stays within the advance (italic overhang aside)
    }
    host::releaseFont(font);
  }
}

// The count runs 1, 2 (retain), 1, 2 (the same font created again), 1, 0. Each createFont and each
// successful retainFont needs one releaseFont of its own.
TEST(Text, FontsAreSharedByReferenceCount) {
  qevtest::TempProgramFolder home;
  int font = host::createFont("DEFAULT", 12, 0);
  ASSERT_GT(font, 0);
  // Holds only if nothing else in the process still has this font; a handle left unreleased by an
  // earlier test would show here.
  EXPECT_EQ(1, host::fontReferences(font));
  EXPECT_TRUE(host::retainFont(font));
  EXPECT_EQ(2, host::fontReferences(font));
  host::releaseFont(font);
  int same = host::createFont("DEFAULT", 12, 0);  // the same file, height and style
  EXPECT_EQ(font, same);
  EXPECT_EQ(2, host::fontReferences(font));
  host::releaseFont(same);
  std::u16string a = u"a";
  EXPECT_GT(host::textWidth(font, a.data(), 1), 0);
  // This is the last reference. From here on the handle measures 0 and can't be retained again.
  host::releaseFont(font);
  EXPECT_EQ(0, host::fontReferences(font));
  EXPECT_EQ(0, host::textWidth(font, a.data(), 1));
  EXPECT_FALSE(host::retainFont(font));
  host::releaseFont(font);  // a stale handle is ignored
  EXPECT_FALSE(host::retainFont(-1));
}

TEST(Text, LoneSurrogatesAndMissingGlyphsDoNotFail) {
  qevtest::TempProgramFolder home;
  int font = host::createFont("DEFAULT", 12, 0);
  // A high surrogate without its partner, a letter, a low surrogate without its partner, then a
  // valid pair for U+1F600.
  std::u16string odd = {0xD800, u'a', 0xDC00, 0xD83D, 0xDE00};
  int width = host::textWidth(font, odd.data(), odd.size());
  // With a null callback nothing is handed out and only the advance is returned, which must still
  // match the measured width.
  EXPECT_EQ(width, host::forEachGlyph(font, odd.data(), odd.size(), 0, 10, nullptr, nullptr));
  host::releaseFont(font);
  EXPECT_FALSE(host::fontFamilies().empty());
}

// Bitmap-only fonts (BDF, one glyph 12 pixels wide) of 1 and 2 bits a
// pixel: their glyphs are drawn with coverage scaled to 0..255.
TEST(Text, BitmapGlyphsBecomeCoverage) {
  // Rows are padded to whole bytes. At 1 bit the 12 pixels take 4 hex digits, the last one
  // padding; at 2 bits they fill 6 digits exactly.
  struct Case {
    int bits;
    std::vector<const char*> rows;  // hex, as in the font file
  } cases[] = {
      {1, {"FFF0", "8010", "8010", "0000", "AAA0", "5550", "0000", "0000", "FFF0", "0000"}},
      {2, {"FFFFFF", "E4E4E4", "1B1B1B", "000000", "C00003", "555555", "AAAAAA", "000000", "FFFFFF", "000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    qevtest::TempProgramFolder home;
    // The depth is the fourth number of the SIZE line. DWIDTH is 13 while the box is 12 wide, so
    // that the advance and the image width can't be mistaken for each other in the checks below.
    std::string bdf = "STARTFONT 2.1\nFONT -qev-test-medium-r-normal--10-100-75-75-c-120-iso10646-1\nSIZE 10 75 75 " +
                      std::to_string(c.bits) +
                      "\nFONTBOUNDINGBOX 12 10 0 -2\nSTARTPROPERTIES 5\nPIXEL_SIZE 10\nFONT_ASCENT 8\n"
                      "FONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
                      "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 13 0\nBBX 12 10 0 -2\nBITMAP\n";
    for (const char* row : c.rows) bdf += std::string(row) + "\n";
    bdf += "ENDCHAR\nENDFONT\n";
    home.write("bitmap.bdf", bdf);
    home.write("settings.ini", "font_map = DEFAULT=" + home.path() + "bitmap.bdf\n");
    host::reloadSettings();
    int font = host::createFont("DEFAULT", 10, 0);
    ASSERT_GT(font, 0);
    struct Seen {
      int glyphs = 0, width = 0, height = 0;
      std::vector<int> coverage;
    } seen;
    // Steps from row to row by pitch but reads only width entries of each, so bytes that pad a row
    // stay out of the comparison.
    auto look = [](void* ctx, const host::GlyphImage& g, int, int) {
      auto* s = static_cast<Seen*>(ctx);
      ++s->glyphs;
      s->width = g.width;
      s->height = g.height;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) s->coverage.push_back(g.coverage[y * g.pitch + x]);
    };
    std::u16string a = u"A";
    EXPECT_EQ(13, host::forEachGlyph(font, a.data(), 1, 0, 8, look, &seen));
    ASSERT_EQ(1, seen.glyphs);
    ASSERT_EQ(12, seen.width);
    ASSERT_EQ(10, seen.height);
    std::vector<int> expected;
    // The largest value a pixel can have: 1 at 1 bit, 3 at 2 bits.
    const unsigned top = (1u << c.bits) - 1;
    for (const char* row : c.rows) {
      unsigned long bits = std::stoul(row, nullptr, 16);
      // Counts the padding as well, because the first pixel sits in the highest bits of the row.
      // For E4E4E4 the first shifts are 22, 20, 18 and 16, which give 3, 2, 1, 0 and so coverage
      // 255, 170, 85, 0.
      const int rowBits = static_cast<int>(std::string(row).size()) * 4;
      for (int x = 0; x < 12; ++x)
        expected.push_back(static_cast<int>(((bits >> (rowBits - (x + 1) * c.bits)) & top) * 255 / top));
    }
    EXPECT_EQ(expected, seen.coverage);
    host::releaseFont(font);
  }
}

// What forEachGlyph hands out: each glyph's image and pen position.
struct Drawn {
  // Holds addresses of images, not copies. Two drawings are equal only if they were given the same
  // image objects at the same pens, so both must be made with no clearing of the cache in between.
  std::vector<std::pair<const host::GlyphImage*, int>> glyphs;
  bool operator==(const Drawn& o) const { return glyphs == o.glyphs; }
};

void drawn(void* ctx, const host::GlyphImage& g, int penX, int) {
  static_cast<Drawn*>(ctx)->glyphs.emplace_back(&g, penX);
}

// CP949 text of every kind (ASCII, NUL, syllables of the common and the
// extended ranges, Hanja, pairs with a trail byte no code has, a lead byte
// at the end, bytes that begin nothing) gives, straight from its bytes,
// the glyphs, places and width of its conversion through the code page, in
// two fonts drawn in turn, after the glyphs are dropped, and in a font made
// anew under a handle freed before.
TEST(Text, Cp949TextGivesTheGlyphsOfItsConversion) {
  qevtest::TempProgramFolder home;
  // (The third is a NUL byte.)
  static const char* const kBits[] = {"a",        "Z9 ",      "",         "\xB0\xA1", "\xC7\xD1",
                                      "\x81\x41", "\xA0\xFE", "\xCA\xA1", "\x81\x20", "\xB0",
                                      "\x80",     "\xFF",     "\xC9\xA1", "\xFE\xFE", "\xA1\xA4"};
  const size_t kCount = sizeof kBits / sizeof *kBits;
  // The fixed seed gives the same texts on each run, so the trial number in a failure message is
  // enough to find the text again.
  unsigned seed = 51;
  // The multiplication is meant to wrap, which unsigned arithmetic allows. The low 16 bits are
  // dropped and the next 15 returned, 0 to 32767.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  int fonts[2] = {host::createFont("DEFAULT", 14, 0), host::createFont("DEFAULT", 20, host::FONT_BOLD)};
  ASSERT_GT(fonts[0], 0);
  ASSERT_GT(fonts[1], 0);
  // Stops after the first trial that fails, since later ones would mostly repeat its message.
  for (int trial = 0; trial < 3000 && !HasFailure(); ++trial) {
    std::string text;
    // Takes 0 to 11 pieces, so empty text is covered as well.
    for (int i = 0, n = static_cast<int>(next() % 12); i < n; ++i) {
      const size_t k = next() % kCount;
      // A string built from a char pointer stops at the first NUL, so the piece that is a NUL byte
      // is made by count instead.
      text += k == 2 ? std::string(1, '\0') : std::string(kBits[k]);
    }
    if (trial == 1000) host::clearGlyphCache();
    if (trial == 2000) {
      // A handle freed and given to another font.
      host::releaseFont(fonts[1]);
      fonts[1] = host::createFont("DEFAULT", 11, host::FONT_ITALIC);
      ASSERT_GT(fonts[1], 0);
    }
    const int font = fonts[trial % 2];
    const std::u16string units = host::cp949ToUtf16(text.data(), text.size());
    Drawn want, got;
    const int wantAdvance = host::forEachGlyph(font, units.data(), units.size(), 3, 9, drawn, &want);
    const int gotAdvance = host::forEachGlyphCp949(font, text.data(), text.size(), 3, 9, drawn, &got);
    EXPECT_TRUE(got == want) << "trial " << trial;
    EXPECT_EQ(gotAdvance, wantAdvance) << "trial " << trial;
    EXPECT_EQ(host::textWidthCp949(font, text.data(), text.size()), host::textWidth(font, units.data(), units.size()))
        << "trial " << trial;
    // Placed from (0, 0): the same glyphs, each box where its pen puts it.
    Drawn fromZero;
    // placeCp949 reports the corner of each box and not the pen, so the expected corner is worked
    // out from a drawing at (0, 0). A glyph with left 1 and top 10 at pen 20 belongs at (21, -10).
    host::forEachGlyph(font, units.data(), units.size(), 0, 0, drawn, &fromZero);
    std::vector<host::PlacedGlyph> placed;
    EXPECT_EQ(host::placeCp949(font, text.data(), text.size(), &placed), wantAdvance) << "trial " << trial;
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(placed.size(), fromZero.glyphs.size()) << "trial " << trial;
    for (size_t i = 0; i < placed.size(); ++i) {
      const host::GlyphImage* g = fromZero.glyphs[i].first;
      EXPECT_TRUE(placed[i].image == g && placed[i].x == fromZero.glyphs[i].second + g->left && placed[i].y == -g->top)
          << "trial " << trial << ", glyph " << i;
    }
  }
  for (int font : fonts) host::releaseFont(font);
  // The same characters in many fonts in turn: each font's own glyphs.
  std::vector<int> heights;
  for (int h = 8; h < 48; ++h) heights.push_back(host::createFont("DEFAULT", h, 0));
  // The literal is split because a hex escape takes in all hex digits that follow, and "a" is one.
  const std::string text = "\xB0\xA1\xC7\xD1" "a\x81\x41";
  const std::u16string units = host::cp949ToUtf16(text.data(), text.size());
  // The second round returns to each of the 40 fonts after the 39 others have drawn the same
  // characters, so an image remembered for the wrong font would show.
  for (int round = 0; round < 2; ++round) {
    for (int font : heights) {
      Drawn want, got;
      host::forEachGlyph(font, units.data(), units.size(), 0, 0, drawn, &want);
      host::forEachGlyphCp949(font, text.data(), text.size(), 0, 0, drawn, &got);
      EXPECT_TRUE(got == want) << "font " << font;
    }
  }
  for (int font : heights) host::releaseFont(font);
}

}  // namespace
