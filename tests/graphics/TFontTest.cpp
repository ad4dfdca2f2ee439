#include "base/TFont.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TComposedLine.h"
#include "graphics/TRgb565.h"
#include "host/CodePage.h"
#include "host/Settings.h"
#include "host/Text.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Fonts : public ::testing::Test {
 protected:
  qevtest::TempProgramFolder home_;
};

// The ink's left and right edges (exclusive) in a surface, or (-1, -1).
std::pair<int, int> inkColumns(CZimGraphics* g, int w, int h) {
  int lo = -1, hi = -1;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      if (g->lockBuffer()[y * w + x] != 0xFFFF) {
        if (lo < 0) lo = x;
        hi = x + 1;
      }
    }
  }
  return {lo, hi};
}

// Two surfaces of one size, on which a test draws the same thing two ways,
// held while the pair lives.
struct SurfacePair {
  SurfacePair(int width, int height)
      : w(width), h(height), a(CZimGraphics::getGraphics(w, h)), b(CZimGraphics::getGraphics(w, h)) {
    a->addRef();
    b->addRef();
  }
  ~SurfacePair() {
    for (CZimGraphics* g : {a, b}) {
      g->setFont(nullptr);
      g->release();
    }
  }
  bool same() const { return std::memcmp(a->lockBuffer(), b->lockBuffer(), sizeof(uint16_t) * w * h) == 0; }
  int w, h;
  CZimGraphics* a;
  CZimGraphics* b;
};

TEST_F(Fonts, SizeCodesAndStyles) {
  struct Case {
    TFont::FontSize size;
    int storedSize;
    int pixels;
  } cases[] = {{TFont::FONT_SIZE_MEDIUM, 0, 12}, {TFont::FONT_SIZE_SMALL, 8, 10},
               {TFont::FONT_SIZE_LARGE, 16, 14}, {static_cast<TFont::FontSize>(4), 0, 12}};
  int previousHeight = 0;
  for (const Case& c : {cases[1], cases[0], cases[2]}) {
    TFont f("Tahoma", c.size, TFont::FONT_STYLE_PLAIN);
    EXPECT_GE(f.getNativeFont(), 0);
    EXPECT_EQ(c.storedSize, f.getFontSize());
    EXPECT_EQ(c.pixels, f.getFontSizeEx());
    EXPECT_GT(f.getHeight(), previousHeight);
    EXPECT_EQ(f.getHeight(), f.getAscent() + f.getDescent());
    previousHeight = f.getHeight();
  }
  TFont odd("Tahoma", cases[3].size, TFont::FONT_STYLE_PLAIN);
  EXPECT_EQ(0, odd.getFontSize());
  EXPECT_EQ(12, odd.getFontSizeEx());

  TFont byPixels("DEFAULT", 20, static_cast<TFont::FontStyle>(5), 0);
  EXPECT_EQ(-1, byPixels.getFontSize());
  EXPECT_EQ(20, byPixels.getFontSizeEx());
  EXPECT_EQ(5, byPixels.getFontStyle());
  EXPECT_STREQ("DEFAULT", byPixels.getFontName().c_str());
  unsigned flags = host::fontFlags(byPixels.getNativeFont());
  EXPECT_TRUE(flags & host::FONT_BOLD);
  EXPECT_TRUE(flags & host::FONT_UNDERLINE);
  EXPECT_FALSE(flags & host::FONT_ITALIC);

  TFont plain;
  EXPECT_STREQ("\xB0\xED\xB5\xF1", plain.getFontName().c_str());  // 고딕
  EXPECT_EQ(12, plain.getFontSizeEx());
  TFont system(TFont::FONT_FACE_SYSTEM, TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_BOLD);
  EXPECT_STREQ("", system.getFontName().c_str());
  EXPECT_EQ(14, system.getFontSizeEx());
}

TEST_F(Fonts, FailedCreationLeavesTheInitialFields) {
  home_.write("settings.ini", "font_map = DEFAULT=/nonexistent.ttf\n");
  host::reloadSettings();
  TFont f("Tahoma", TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_BOLD);
  EXPECT_EQ(-1, f.getNativeFont());
  EXPECT_EQ(0, f.getFontSizeEx());
  EXPECT_EQ(0, f.getStringWidth("abc", -1));
  EXPECT_EQ(0, f.getHeight());
  host::reloadSettings();
}

TEST_F(Fonts, MeasuredWidthIsTheDrawnAdvance) {
  TFont& f = *new TFont("DEFAULT", TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_PLAIN);
  f.addRef();  // the graphics take and drop references of their own
  for (const std::string& utf8 : {std::string("Ticket 4,500"), std::string("\xec\x98\x81\xed\x99\x94\xea\xb4\x80")}) {
    std::string text = host::utf8ToCp949(utf8);
    const int n = static_cast<int>(text.size());
    const int width = f.getStringWidth(text.c_str(), n);
    ASSERT_GT(width, 0);
    EXPECT_EQ(width, f.getStringWidth(text.c_str(), -1));
    EXPECT_EQ(0, f.getStringWidth(text.c_str(), 0));
    // A bar drawn right after the text starts exactly at the measured width.
    CZimGraphics* g = CZimGraphics::getGraphics(200, 20);
    g->addRef();
    g->setClip(TRectangle(0, 0, 200, 20));
    g->setColor(TColor(0xFFFFFF));
    g->fillRect(TRectangle(0, 0, 200, 20));
    g->setColor(TColor(0));
    g->setFont(&f);
    g->drawString(CZimPoint(3, 2), text.c_str(), n);
    auto [lo, hi] = inkColumns(g, 200, 20);
    EXPECT_GE(lo, 3) << utf8;
    EXPECT_LE(hi, 3 + width + 1) << utf8;
    const std::string longer = text + "|";
    EXPECT_EQ(width + f.getCharWidth('|'), f.getStringWidth(longer.c_str(), -1));
    g->setFont(nullptr);
    g->release();
  }
  // Korean characters are one measure each, whichever way they are counted.
  std::string two = host::utf8ToCp949("\xec\x98\x81\xec\x98\x81");
  EXPECT_EQ(2 * f.getStringWidth(two.c_str(), 2), f.getStringWidth(two.c_str(), 4));
  f.release();
}

// The underline lies on the row below the baseline: drawn when the clip's
// first or last row is that row, left out when the clip ends just above it or
// starts just below it.
TEST_F(Fonts, TheUnderlineAtTheClipsEdges) {
  TFont& f = *new TFont("DEFAULT", TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_UNDERLINE);
  f.addRef();
  const int uy = f.getAscent() + 1;
  const int width = f.getStringWidth("AAAA", 4);
  ASSERT_GT(width, 0);
  struct Case {
    int clipTop, clipBottom;  // rows, the bottom exclusive
    bool drawn;
  } cases[] = {{0, uy + 1, true}, {0, uy, false}, {uy, uy + 1, true}, {uy + 1, uy + 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipTop << ".." << c.clipBottom);
    CZimGraphics* g = CZimGraphics::getGraphics(width + 8, uy + 8);
    g->addRef();
    g->setClip(TRectangle(0, 0, width + 8, uy + 8));
    g->setColor(TColor(0xFFFFFF));
    g->fillRect(TRectangle(0, 0, width + 8, uy + 8));
    g->setColor(TColor(0));
    g->setFont(&f);
    g->setClip(TRectangle(0, c.clipTop, width + 8, c.clipBottom - c.clipTop));
    g->drawString(CZimPoint(0, 0), "AAAA", 4);
    int ink = 0;
    for (int x = 0; x < width + 8; ++x) ink += g->lockBuffer()[uy * (width + 8) + x] == 0;
    EXPECT_EQ(ink, c.drawn ? width : 0);
    g->setFont(nullptr);
    g->release();
  }
  // A surface that ends right above the underline's row: nothing drawn past it.
  CZimGraphics* g = CZimGraphics::getGraphics(width, uy);
  g->addRef();
  g->setClip(TRectangle(0, 0, width, uy + 10));
  g->setFont(&f);
  g->drawString(CZimPoint(0, 0), "AAAA", 4);
  g->setFont(nullptr);
  g->release();
  f.release();
}

// A composed line draws the pixels drawString draws: over a patterned
// surface, clipped on every side, for a line whose glyph boxes stand apart
// and one whose boxes overlap (blended glyph by glyph); the same line given
// another text or font composes again (a stale line would show the old
// text), and holds its font while it keeps it.
TEST_F(Fonts, AComposedLineDrawsWhatDrawStringDraws) {
  constexpr int W = 160, H = 40;
  auto* plain = new TFont("DEFAULT", 20, TFont::FONT_STYLE_PLAIN, 0);
  auto* bold = new TFont("Tahoma", 28, TFont::FONT_STYLE_BOLD, 0);
  plain->addRef();
  bold->addRef();
  const SurfacePair pair(W, H);
  CZimGraphics* a = pair.a;
  CZimGraphics* b = pair.b;
  auto pattern = [&](CZimGraphics* g) {
    g->setClip(TRectangle(0, 0, W, H));
    for (int i = 0; i < W * H; ++i) g->lockBuffer()[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  };
  auto same = [&] { return pair.same(); };
  TComposedLine line;
  bool apart = false, overlapping = false;
  struct Case {
    TFont* font;
    const char* utf8;
  } cases[] = {{plain, "Ticket 4,500"}, {bold, "12ì 28ì¼ íìì¼"},
               {bold, "1ì 5ì¼ ììì¼"}, {plain, "AVAWAY fij"}};
  const TRectangle clips[] = {{0, 0, W, H}, {13, 9, 60, 14}, {-5, -5, 40, 30}, {100, 20, 80, 40}};
  for (const Case& c : cases) {
    const std::string text = host::utf8ToCp949(c.utf8);
    const int n = static_cast<int>(text.size());
    const long composed = TComposedLine::composeCount();
    for (const TRectangle& clip : clips) {
      for (const CZimPoint& at : {CZimPoint(2, 3), CZimPoint(-7, 12), CZimPoint(31, -4)}) {
        for (CZimGraphics* g : {a, b}) {
          pattern(g);
          g->setClip(clip);
          g->setFont(c.font);
          g->setColor(TColor(0x204080));
        }
        a->drawString(at, text.c_str(), n);
        b->drawComposedLine(at, text.c_str(), n, line);
        EXPECT_TRUE(same()) << c.utf8 << " at " << at.x << "," << at.y << " clip " << clip.getX() << "," << clip.getY();
      }
    }
    // Composed once for all those draws.
    EXPECT_EQ(TComposedLine::composeCount(), composed + 1) << c.utf8;
    EXPECT_TRUE(line.holds(c.font->getNativeFont(), text.c_str(), n));
    (line.overlaps ? overlapping : apart) = true;
  }
  EXPECT_TRUE(apart);
  EXPECT_TRUE(overlapping);
  // The same text of another font composes again.
  const std::string last = host::utf8ToCp949(cases[3].utf8);
  for (CZimGraphics* g : {a, b}) {
    pattern(g);
    g->setFont(bold);
  }
  a->drawString(CZimPoint(2, 3), last.c_str(), static_cast<int>(last.size()));
  b->drawComposedLine(CZimPoint(2, 3), last.c_str(), static_cast<int>(last.size()), line);
  EXPECT_TRUE(same());
  // The line keeps its font: the handle names it while the line holds it.
  const int handle = bold->getNativeFont();
  const int references = host::fontReferences(handle);
  EXPECT_GE(references, 2);
  line.clear();
  EXPECT_EQ(host::fontReferences(handle), references - 1);
  for (CZimGraphics* g : {a, b}) g->setFont(nullptr);
  plain->release();
  bold->release();
}

// The graphics keep the glyphs of the texts they drew last, placed: texts
// drawn in turn, far more than are kept, each drawn again soon after and
// long after, in two fonts in turn, after the glyph cache is dropped, in a
// font made where a freed one was, and once the kept texts are forgotten,
// give the pixels of the same text composed on its own (a line places its
// glyphs itself).
TEST_F(Fonts, TextsDrawnAgainGiveTheirOwnPixels) {
  constexpr int W = 96, H = 24, kTexts = 700;
  auto* plain = new TFont("DEFAULT", 16, TFont::FONT_STYLE_PLAIN, 0);
  auto* bold = new TFont("DEFAULT", 18, TFont::FONT_STYLE_BOLD, 0);
  plain->addRef();
  bold->addRef();
  const SurfacePair pair(W, H);
  CZimGraphics* a = pair.a;
  CZimGraphics* b = pair.b;
  auto drawnAlike = [&](int i, TFont* font) {
    const std::string text = host::utf8ToCp949("No. " + std::to_string(i * 7919 % 100000) + " \xec\x98\x81");
    TComposedLine line;
    for (CZimGraphics* g : {a, b}) {
      g->setClip(TRectangle(0, 0, W, H));
      g->setColor(TColor(0xFFFFFF));
      g->fillRect(TRectangle(0, 0, W, H));
      g->setColor(TColor(0));
      g->setFont(font);
    }
    a->drawString(CZimPoint(1, 1), text.c_str(), static_cast<int>(text.size()));
    b->drawComposedLine(CZimPoint(1, 1), text.c_str(), static_cast<int>(text.size()), line);
    for (CZimGraphics* g : {a, b}) g->setFont(nullptr);
    return pair.same();
  };
  for (int i = 0; i < kTexts; ++i) {
    for (const int back : {0, 1, 3, 9}) {
      if (i < back) continue;
      ASSERT_TRUE(drawnAlike(i - back, (i - back) % 2 ? bold : plain)) << "text " << i - back;
    }
    if (i % 50 != 0) continue;
    ASSERT_TRUE(drawnAlike(i, i % 100 ? plain : bold)) << "text " << i << " in the other font";
  }
  for (int i = kTexts - 1; i >= 0; i -= 37) ASSERT_TRUE(drawnAlike(i, i % 2 ? bold : plain)) << "text " << i;
  host::clearGlyphCache();
  for (int i = kTexts - 1; i >= 0; i -= 41) ASSERT_TRUE(drawnAlike(i, i % 2 ? bold : plain)) << "text " << i;
  // A font freed, and another of another size made: it may take the freed
  // one's handle.
  auto* gone = new TFont("DEFAULT", 13, TFont::FONT_STYLE_PLAIN, 0);
  gone->addRef();
  ASSERT_TRUE(drawnAlike(5, gone));
  gone->release();
  auto* next = new TFont("DEFAULT", 21, TFont::FONT_STYLE_PLAIN, 0);
  next->addRef();
  EXPECT_TRUE(drawnAlike(5, next));
  next->release();
  CZimGraphics::forgetDrawnTexts();
  for (int i = 0; i < kTexts; i += 53) ASSERT_TRUE(drawnAlike(i, i % 2 ? bold : plain)) << "text " << i;
  plain->release();
  bold->release();
}

// The text as it is defined, worked out here: each glyph of the text (as
// host::placeCp949 places it, in order) over what the ones before drew, each
// pixel of its box inside the clip at TRgb565::level33 of its coverage.
void glyphByGlyph(std::vector<uint16_t>& px, int w, int font, const std::string& text, int x, int baseline,
                  const TRectangle& clip, uint16_t colour) {
  std::vector<host::PlacedGlyph> placed;
  host::placeCp949(font, text.data(), text.size(), &placed);
  for (const host::PlacedGlyph& p : placed) {
    const host::GlyphImage& g = *p.image;
    for (int gy = 0; gy < g.height; ++gy) {
      for (int gx = 0; gx < g.width; ++gx) {
        const int sx = x + p.x + gx, sy = baseline + p.y + gy;
        if (sx < clip.getX() || sx >= clip.getX() + clip.getWidth() || sy < clip.getY() ||
            sy >= clip.getY() + clip.getHeight())
          continue;
        uint16_t& d = px[static_cast<size_t>(sy) * w + sx];
        d = TRgb565::blend(colour, d, TRgb565::level33(g.coverage[gy * g.pitch + gx]));
      }
    }
  }
}

// A text drawn again is drawn from its line composed once (its glyphs'
// levels in windows of a vector, a pixel's later levels apart where glyphs
// overlap), a text drawn the first time glyph by glyph from the glyph cache,
// a kept line (TComposedLine) from its own: at every vector level each gives
// the pixels of the text worked out glyph by glyph here, for fonts of many
// sizes and styles (slanted and emboldened glyphs overlapping their
// neighbours, partial levels over partial levels), lines narrower than a
// window and wider than the surface, cut by each edge of the clip and of the
// surface, in several colours and graphics alphas over random pixels; and
// after the glyph cache is dropped and for a font made where a freed one was
// (a line kept for the freed font's glyphs would show them).
TEST_F(Fonts, TextsDrawnAgainFromTheirComposedLinesGiveTheGlyphByGlyphPixels) {
  constexpr int W = 150, H = 60;
  CZimGraphics* g = CZimGraphics::getGraphics(W, H);
  g->addRef();
  struct FontCase {
    int pixels, style;
    const char* utf8;
  } fonts[] = {
      {9, TFont::FONT_STYLE_PLAIN, "\xea\xb0\x80 1 i"},                                    // 가: narrow lines
      {14, TFont::FONT_STYLE_PLAIN, "\xec\x98\x81\xed\x99\x94\xec\x98\x88\xeb\xa7\xa4 Ticket 4,500"},
      {18, TFont::FONT_STYLE_BOLD, "\xea\xb7\xb9\xec\x9e\xa5 AVAWAY fij"},                 // 극장
      {26, TFont::FONT_STYLE_ITALIC, "ffff //// WWW \xec\xa2\x8c\xec\x84\x9d"},           // 좌석
      {33, TFont::FONT_STYLE_BOLD | TFont::FONT_STYLE_ITALIC, "Wf/j\xec\x98\x81"},
      {12, TFont::FONT_STYLE_PLAIN, "   "},                                              // no glyph at all
      {16, TFont::FONT_STYLE_PLAIN, "The quick brown fox jumps over the lazy dog 0123456789"},
      {12, TFont::FONT_STYLE_BOLD, "ffff //// WWW ffi ffl rn mm ww AVAWAY fij"},  // partial over partial
      {12, TFont::FONT_STYLE_ITALIC, "ffff //// ffi ffl rn mm ww"},
      // Lines one or two rows high whose last window, moved left to end at
      // the box's edge, pairs with the window it lies over (at AVX-512 both
      // go in one vector, and each must write only its own pixels).
      {12, TFont::FONT_STYLE_PLAIN, "-----"},
      {14, TFont::FONT_STYLE_PLAIN, "-----"},
      {12, TFont::FONT_STYLE_PLAIN, "___"},
      {14, TFont::FONT_STYLE_PLAIN, "___"},
  };
  struct Placement {
    int x, y;
    TRectangle clip;
  } placements[] = {
      {3, 4, {0, 0, W, H}},      {-7, 10, {0, 0, W, H}},   {W - 40, 20, {0, 0, W, H}}, {5, -9, {0, 0, W, H}},
      {5, H - 12, {0, 0, W, H}}, {2, 8, {9, 0, W, H}},     {2, 8, {0, 0, 41, H}},      {2, 8, {0, 13, W, H}},
      {2, 8, {0, 0, W, 17}},     {1, 5, {6, 9, 23, 11}},   {30, 2, {33, 0, 5, H}},     {-40, -5, {-20, -10, 400, 400}},
  };
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x123456, 0xF0810F};
  uint32_t seed = 7;
  std::vector<uint16_t> expected(W * H);
  size_t laters = 0;
  // The text drawn on random pixels by drawString (or by its kept line) and
  // worked out here: the same pixels.
  auto drawnAlike = [&](TFont* font, const std::string& text, const Placement& p, int round, TComposedLine* kept) {
    uint16_t* px = g->lockBuffer();
    for (int i = 0; i < W * H; ++i) px[i] = static_cast<uint16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
    std::copy(px, px + W * H, expected.begin());
    g->reset();
    g->setClip(p.clip);
    g->setFont(font);
    const uint32_t colour = colours[round % 4];
    g->setColor(TColor(colour));
    g->setAlpha(static_cast<uint8_t>(round % 3 ? 255 : 128));
    if (kept) g->drawComposedLine(CZimPoint(p.x, p.y), text.c_str(), static_cast<int>(text.size()), *kept);
    else g->drawString(CZimPoint(p.x, p.y), text.c_str(), static_cast<int>(text.size()));
    const int x0 = std::max(0, p.clip.getX()), y0 = std::max(0, p.clip.getY());
    const TRectangle clip(x0, y0, std::min(W, p.clip.getX() + p.clip.getWidth()) - x0,
                          std::min(H, p.clip.getY() + p.clip.getHeight()) - y0);
    glyphByGlyph(expected, W, font->getNativeFont(), text, p.x, p.y + font->getAscent(), clip,
                 TRgb565::fromColor(colour));
    g->setFont(nullptr);
    return std::equal(expected.begin(), expected.end(), g->lockBuffer());
  };
  for (int level = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512); level >= 0; --level) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (const FontCase& f : fonts) {
      auto* font = new TFont("DEFAULT", f.pixels, static_cast<TFont::FontStyle>(f.style), 0);
      font->addRef();
      ASSERT_GE(font->getNativeFont(), 0);
      const std::string text = host::utf8ToCp949(f.utf8);
      // And clips that cut one column or row off each side of the ink.
      std::vector<Placement> all(std::begin(placements), std::end(placements));
      std::vector<host::PlacedGlyph> placed;
      host::placeCp949(font->getNativeFont(), text.data(), text.size(), &placed);
      int inkX0 = W, inkX1 = 0, inkY0 = H, inkY1 = 0;
      const int x = 3, baseline = 4 + font->getAscent();
      for (const host::PlacedGlyph& p : placed) {
        for (int gy = 0; gy < p.image->height; ++gy) {
          for (int gx = 0; gx < p.image->width; ++gx) {
            if (!p.image->coverage[gy * p.image->pitch + gx]) continue;
            inkX0 = std::min(inkX0, x + p.x + gx);
            inkX1 = std::max(inkX1, x + p.x + gx + 1);
            inkY0 = std::min(inkY0, baseline + p.y + gy);
            inkY1 = std::max(inkY1, baseline + p.y + gy + 1);
          }
        }
      }
      for (const TRectangle& clip : {TRectangle(inkX0 + 1, 0, W, H), TRectangle(0, 0, inkX1 - 1, H),
                                     TRectangle(0, inkY0 + 1, W, H), TRectangle(0, 0, W, inkY1 - 1)})
        all.push_back(Placement{x, 4, clip});
      TComposedLine line;
      for (int pass = 0; pass < 2; ++pass) {
        // The texts drawn before forgotten: the first drawing places the
        // glyphs, every later one draws the composed line.
        if (pass == 1) host::clearGlyphCache();
        CZimGraphics::forgetDrawnTexts();
        int round = 0;
        for (const Placement& p : all) {
          ++round;
          for (TComposedLine* kept : {static_cast<TComposedLine*>(nullptr), &line}) {
            EXPECT_TRUE(drawnAlike(font, text, p, round, kept))
                << f.utf8 << " at " << p.x << "," << p.y << " clip " << p.clip.getX() << "," << p.clip.getY() << ","
                << p.clip.getWidth() << "," << p.clip.getHeight() << (kept ? ", kept line" : "") << ", pass " << pass
                << ", vector level " << level;
          }
        }
      }
      laters += line.mask.laterCount();
      font->release();
    }
    // A font freed and another made where it was: the text drawn in the new
    // font shows its own glyphs.
    auto* gone = new TFont("DEFAULT", 15, TFont::FONT_STYLE_PLAIN, 0);
    gone->addRef();
    const int handle = gone->getNativeFont();
    const std::string text = host::utf8ToCp949("\xec\x84\xa0\xed\x83\x9d No. 8");  // 선택
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(drawnAlike(gone, text, placements[0], i, nullptr));
    gone->release();
    auto* next = new TFont("DEFAULT", 21, TFont::FONT_STYLE_PLAIN, 0);
    next->addRef();
    ASSERT_EQ(handle, next->getNativeFont());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(drawnAlike(next, text, placements[0], i, nullptr)) << "vector level " << level;
    next->release();
  }
  // Overlapping partial levels came up (and were drawn over each other).
  EXPECT_GT(laters, 0u);
  TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
  g->release();
}

TEST_F(Fonts, CopyDataSharesTheNativeFont) {
  auto* big = new TFont("DEFAULT", TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_PLAIN);
  auto* small = new TFont("DEFAULT", TFont::FONT_SIZE_SMALL, TFont::FONT_STYLE_PLAIN);
  const int shared = big->getNativeFont();
  const int previous = small->getNativeFont();
  ASSERT_GT(big->getHeight(), small->getHeight());
  big->copyData(small);
  EXPECT_EQ(shared, small->getNativeFont());
  // The metrics go with the font taken.
  EXPECT_EQ(big->getHeight(), small->getHeight());
  EXPECT_EQ(big->getAscent(), small->getAscent());
  EXPECT_EQ(big->getDescent(), small->getDescent());
  EXPECT_EQ(2, host::fontReferences(shared));
  EXPECT_EQ(0, host::fontReferences(previous));  // the receiver's own font went
  EXPECT_EQ(big->getStringWidth("abc", -1), small->getStringWidth("abc", -1));
  delete big;
  EXPECT_EQ(1, host::fontReferences(shared));
  EXPECT_GT(small->getStringWidth("abc", -1), 0);  // still measures with it
  delete small;
  EXPECT_EQ(0, host::fontReferences(shared));
}

TEST_F(Fonts, FontListStaysWithinItsBuffer) {
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_EQ(0, TFont::getFontList(buffer, 40));
  const std::string list = buffer;
  EXPECT_LT(list.size(), 40u);
  EXPECT_NE(std::string::npos, list.find("NanumGothic"));
  EXPECT_EQ('x', buffer[41]);
  EXPECT_EQ(-1, TFont::getFontList(buffer, 0));
  char tiny[4];
  std::memset(tiny, 'x', sizeof tiny);
  ASSERT_EQ(0, TFont::getFontList(tiny, 3));  // no name fits
  EXPECT_STREQ("", tiny);
  EXPECT_EQ('x', tiny[1]);
}

}  // namespace
