#include "graphics/CZimGraphics.h"

#include "base/TRef.h"
#include "graphics/CZimGraphicsImpl.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "graphics/TRawBlock.h"
#include "graphics/TRgb565.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A small offscreen target, cleared to one colour, with the whole area as clip.
class Canvas : public ::testing::Test {
 protected:
  void SetUp() override { open(16, 16, 0xFFFFFF); }
  void TearDown() override { g_->release(); }

  void open(int w, int h, uint32_t colour) {
    if (g_) g_->release();
    g_ = CZimGraphics::getGraphics(w, h);
    g_->addRef();
    w_ = w;
    g_->setClip(TRectangle(0, 0, w, h));
    g_->setColor(TColor(colour));
    g_->fillRect(TRectangle(0, 0, w, h));
    g_->setColor(TColor(0));
  }
  uint16_t at(int x, int y) { return g_->lockBuffer()[y * w_ + x]; }
  std::vector<uint16_t> row(int y, int x0, int n) {
    return std::vector<uint16_t>(g_->lockBuffer() + y * w_ + x0, g_->lockBuffer() + y * w_ + x0 + n);
  }
  int inkCount(uint16_t background) {
    int n = 0;
    for (int i = 0; i < w_ * 16; ++i) n += g_->lockBuffer()[i] != background;
    return n;
  }

  CZimGraphics* g_ = nullptr;
  int w_ = 0;
};

// An RGB565 image from pixels, with an optional alpha plane, through a RAW-free
// path: a blank image whose pixels are written directly.
TImage* makeImage(int w, int h, const std::vector<uint16_t>& px) {
  TImage* img = TImage::createImage(w, h);
  std::copy(px.begin(), px.end(), img->getPixels());
  return img;
}

std::vector<uint8_t> rawBlock(char format, int w, int h, const std::vector<uint16_t>& px,
                              const std::vector<uint8_t>& plane) {
  size_t total = TRawBlock::requiredSize(format, w, h);
  std::vector<uint8_t> b(total);
  TRawBlock::writeHeader(b.data(), format, w, h, static_cast<uint32_t>(total));
  for (size_t i = 0; i < px.size(); ++i) {
    b[16 + 2 * i] = static_cast<uint8_t>(px[i]);
    b[17 + 2 * i] = static_cast<uint8_t>(px[i] >> 8);
  }
  size_t planeAt = 16 + ((static_cast<size_t>(w) * h * 2 + 3) & ~size_t(3));
  std::copy(plane.begin(), plane.end(), b.begin() + static_cast<long>(planeAt));
  return b;
}

TEST(Rgb565, ColourConversionAndLevels) {
  EXPECT_EQ(0x55FF, TRgb565::fromColor(0x56BDFF));
  EXPECT_EQ(0xE73D, TRgb565::fromColor(0xE2E5EA));
  EXPECT_EQ(0xFFFF, TRgb565::fromColor(0xFFFFFF));
  const int alphas[] = {0, 7, 8, 128, 247, 248, 253, 254, 255};
  const int levels[] = {0, 0, 1, 16, 30, 31, 31, 32, 32};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(levels[i], TRgb565::level33(alphas[i])) << alphas[i];
  const int coarseAlphas[] = {0, 27, 28, 111, 112, 141, 142, 227, 228, 255};
  const int coarse[] = {0, 0, 1, 3, 4, 4, 5, 7, 8, 8};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(coarse[i], TRgb565::level9(coarseAlphas[i])) << coarseAlphas[i];
  EXPECT_EQ(0xF800, TRgb565::mix8(0xF800, 0x001F, 8));
  EXPECT_EQ(0x001F, TRgb565::mix8(0xF800, 0x001F, 0));
  EXPECT_EQ(0x780F, TRgb565::mix8(0xF800, 0x001F, 4));  // half of each: red 15, blue 15
}

TEST_F(Canvas, FillsAtThe33AlphaLevels) {
  open(16, 16, 0x000000);
  g_->setColor(TColor(0xFFFFFF));
  g_->setAlpha(128);
  g_->fillRect(TRectangle(0, 0, 4, 1));
  g_->setAlpha(7);
  g_->fillRect(TRectangle(4, 0, 4, 1));
  g_->setAlpha(248);
  g_->fillRect(TRectangle(8, 0, 4, 1));
  EXPECT_EQ((std::vector<uint16_t>{0x7BEF, 0x7BEF, 0x7BEF, 0x7BEF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}),
            row(0, 0, 12));
  g_->setAlpha(255);
  g_->setColor(TColor(0x56BDFF));
  g_->fillRect(TRectangle(0, 2, 16, 2));  // whole rows
  EXPECT_EQ(0x55FF, at(0, 2));
  EXPECT_EQ(0x55FF, at(15, 3));
  EXPECT_EQ(0, at(0, 4));
}

TEST_F(Canvas, DimStyleOverWhiteKeepsTheAlpha) {
  g_->setAlpha(77);
  g_->dimScreen(false);
  EXPECT_EQ(0x31A6, at(0, 0));
  EXPECT_EQ(0x31A6, at(15, 15));
  EXPECT_EQ(77, g_->getAlpha());
  TColor c;
  uint8_t a = 0;
  g_->getDimStyle(c, a);
  EXPECT_EQ(204, a);
  EXPECT_EQ(0u, c.getValue());
}

TEST_F(Canvas, ClipAndOrigin) {
  g_->reset();  // no clip: nothing draws
  g_->fillRect(TRectangle(0, 0, 16, 16));
  EXPECT_EQ(0, inkCount(0xFFFF));
  g_->setClip(TRectangle(0, 0, 16, 16));
  g_->translate(CZimPoint(10, 5));
  g_->fillRect(TRectangle(0, 0, 1, 1));
  EXPECT_EQ(0, at(10, 5));
  EXPECT_EQ(1, inkCount(0xFFFF));
  TRectangle clip;
  g_->getClip(clip);
  EXPECT_EQ(-10, clip.getX());  // the clip stays where it was on the surface
  EXPECT_EQ(-5, clip.getY());
  g_->reset();
  g_->setClip(TRectangle(2, 2, 3, 3));
  g_->fillRect(TRectangle(0, 0, 16, 16));
  EXPECT_EQ(1 + 9, inkCount(0xFFFF));
  EXPECT_EQ(0, at(4, 4));
  EXPECT_EQ(0xFFFF, at(5, 4));
  g_->setClip(TRectangle(-100, -100, 1000, 1000));  // wider than the surface
  g_->fillRect(TRectangle(-5, -5, 100, 100));
  EXPECT_EQ(256, inkCount(0xFFFF));
}

TEST_F(Canvas, UnscaledImagesWithAndWithoutAlpha) {
  TImage* img = makeImage(4, 1, {0xF800, 0x07E0, 0x001F, 0xFFFF});
  img->addRef();
  g_->drawImageRect(CZimPoint(2, 1), img, TRectangle(1, 0, 2, 1), 0, false);
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0xFFFF, 0x07E0, 0x001F, 0xFFFF}), row(1, 0, 5));
  // Source rectangles reaching outside the image are cut to it.
  g_->drawImage(CZimPoint(-1, 2), img, nullptr, 0);
  EXPECT_EQ((std::vector<uint16_t>{0x07E0, 0x001F, 0xFFFF, 0xFFFF}), row(2, 0, 4));
  g_->drawImageRect(CZimPoint(0, 3), img, TRectangle(-2, 0, 8, 1), 0, false);
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0xFFFF}), row(3, 0, 6));
  img->release();
}

TEST_F(Canvas, NearestPixelScaling) {
  TImage* img = makeImage(4, 1, {0x0001, 0x0002, 0x0003, 0x0004});
  img->addRef();
  g_->drawImageRect(CZimPoint(0, 0), img, TRectangle(0, 0, 8, 2), 0, true);
  EXPECT_EQ((std::vector<uint16_t>{1, 1, 2, 2, 3, 3, 4, 4, 0xFFFF}), row(0, 0, 9));
  EXPECT_EQ(row(0, 0, 9), row(1, 0, 9));
  EXPECT_EQ(0xFFFF, at(0, 2));
  // The offset picks the part of the scaled picture drawn at the point.
  g_->drawImageRect(CZimPoint(0, 4), img, TRectangle(3, 0, 8, 1), 0, true);
  EXPECT_EQ((std::vector<uint16_t>{2, 3, 3, 4, 4, 0xFFFF}), row(4, 0, 6));
  // Halving samples every second pixel, half a step in.
  g_->drawImageRect(CZimPoint(0, 6), img, TRectangle(0, 0, 2, 1), 0, true);
  EXPECT_EQ((std::vector<uint16_t>{2, 4, 0xFFFF}), row(6, 0, 3));
  // A target size of 0 draws nothing; a negative one takes the image's own.
  g_->drawImageRect(CZimPoint(0, 11), img, TRectangle(0, 0, 0, 1), 0, true);
  g_->drawImageRect(CZimPoint(0, 11), img, TRectangle(0, 0, 8, 0), 0, true);
  EXPECT_EQ(row(11, 0, 9), std::vector<uint16_t>(9, 0xFFFF));
  g_->drawImageRect(CZimPoint(0, 12), img, TRectangle(0, 0, -1, 2), 0, true);
  EXPECT_EQ((std::vector<uint16_t>{1, 2, 3, 4, 0xFFFF}), row(12, 0, 5));
  EXPECT_EQ(row(12, 0, 5), row(13, 0, 5));
  // Scaled pixels mix by the coarse level of the graphics alpha: 28 is the
  // first alpha of level 1, 27 still level 0 (nothing drawn).
  g_->setAlpha(28);
  g_->drawImageRect(CZimPoint(0, 8), img, TRectangle(0, 0, 2, 1), 0, true);
  g_->setAlpha(27);
  g_->drawImageRect(CZimPoint(0, 9), img, TRectangle(0, 0, 2, 1), 0, true);
  g_->setAlpha(255);
  EXPECT_EQ((std::vector<uint16_t>{TRgb565::mix8(2, 0xFFFF, 1), TRgb565::mix8(4, 0xFFFF, 1)}), row(8, 0, 2));
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0xFFFF}), row(9, 0, 2));
  img->release();
}

TEST_F(Canvas, RawBlocksOfAllThreeFormats) {
  const std::vector<uint16_t> px = {0xF800, 0x07E0, 0x001F};
  struct Case {
    char format;
    std::vector<uint8_t> plane;
    std::vector<uint16_t> expected;
  } cases[] = {
      {'0', {}, {0xF800, 0x07E0, 0x001F}},
      {'1', {0x02}, {0xF800, 0xFFFF, 0x001F}},
      {'2', {8, 4, 0}, {0xF800, TRgb565::mix8(0x07E0, 0xFFFF, 4), 0xFFFF}},
      // Levels 1 and 8 are the ends that draw; 9 and above draw nothing.
      {'2', {1, 9, 255}, {TRgb565::mix8(0xF800, 0xFFFF, 1), 0xFFFF, 0xFFFF}},
  };
  int y = 0;
  for (const Case& c : cases) {
    std::vector<uint8_t> block = rawBlock(c.format, 3, 1, px, c.plane);
    TImage* img = TImage::createImage(block.data(), static_cast<int>(block.size()));
    ASSERT_NE(nullptr, img) << c.format;
    img->addRef();
    g_->setAlpha(100);  // RAW blocks ignore the graphics alpha
    g_->drawImage(CZimPoint(0, y), img, nullptr, 0);
    EXPECT_EQ(c.expected, row(y, 0, 3)) << c.format;
    img->release();
    y += 2;
  }
}

TEST(RawBlock, OnlySoundBlocksMakeImages) {
  std::vector<uint8_t> good = rawBlock('1', 3, 2, {1, 2, 3, 4, 5, 6}, {0});
  auto make = [](std::vector<uint8_t> b) {
    TImage* img = TImage::createImage(b.data(), static_cast<int>(b.size()));
    if (img) {
      img->addRef();
      img->release();
    }
    return img != nullptr;
  };
  EXPECT_TRUE(make(good));
  std::vector<uint8_t> zeroTotal = good;
  zeroTotal[12] = zeroTotal[13] = zeroTotal[14] = zeroTotal[15] = 0;
  EXPECT_FALSE(make(zeroTotal));
  std::vector<uint8_t> totalBeyondData = good;
  totalBeyondData[12] = static_cast<uint8_t>(good.size() + 1);
  EXPECT_FALSE(make(totalBeyondData));
  std::vector<uint8_t> planeBeyondTotal = good;
  planeBeyondTotal[12] = static_cast<uint8_t>(good.size() - 1);  // the mask byte is cut off
  EXPECT_FALSE(make(planeBeyondTotal));
  std::vector<uint8_t> huge = good;
  huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;  // width 4294967295
  EXPECT_FALSE(make(huge));
  std::vector<uint8_t> badFormat = good;
  badFormat[3] = '7';
  EXPECT_FALSE(make(badFormat));
  EXPECT_FALSE(make(std::vector<uint8_t>(good.begin(), good.begin() + 15)));
}

// Blocks take sides up to 16384 pixels, each way.
TEST(RawBlock, SidesUpToTheLargestAccepted) {
  struct Case {
    int w, h;
    bool accepted;
  } cases[] = {{16384, 1, true}, {16385, 1, false}, {1, 16384, true}, {1, 16385, false}, {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(TRawBlock::requiredSize('0', c.w, c.h) > 0, c.accepted);
    const size_t total = TRawBlock::kHeaderSize + 2 * static_cast<size_t>(c.w) * c.h;
    std::vector<uint8_t> b(total, 0);
    TRawBlock::writeHeader(b.data(), '0', c.w, c.h, static_cast<uint32_t>(total));
    TImage* img = TImage::createImage(b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(img != nullptr, c.accepted);
    if (img) {
      img->addRef();
      EXPECT_EQ(img->getWidth(), c.w);
      img->release();
    }
  }
  EXPECT_EQ(TRawBlock::requiredSize('0', 0, 1), 0u);
  EXPECT_EQ(TRawBlock::requiredSize('0', 1, 0), 0u);
}

TEST_F(Canvas, OnePixelLinesLeaveOutTheEndPoint) {
  g_->drawLine(CZimPoint(1, 1), CZimPoint(5, 1));
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 0, 0, 0, 0xFFFF}), row(1, 0, 6));
  g_->drawLine(CZimPoint(2, 3), CZimPoint(2, 6));
  EXPECT_EQ(0, at(2, 3));
  EXPECT_EQ(0, at(2, 5));
  EXPECT_EQ(0xFFFF, at(2, 6));
  g_->drawLine(CZimPoint(8, 8), CZimPoint(11, 11));  // diagonal
  EXPECT_EQ(0, at(8, 8));
  EXPECT_EQ(0, at(10, 10));
  EXPECT_EQ(0xFFFF, at(11, 11));
  g_->drawLine(CZimPoint(7, 7), CZimPoint(7, 7));  // nothing
  EXPECT_EQ(0xFFFF, at(7, 7));
  EXPECT_EQ(4 + 3 + 3, inkCount(0xFFFF));
}

// The pixels of a one-pixel line walked step by step from its first point,
// the end point left out: what a clipped line must show inside the clip.
std::vector<std::pair<int, int>> walkedLine(int x, int y, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  while (x != x1 || y != y1) {
    out.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return out;
}

TEST_F(Canvas, ClippedLinesShowExactlyThePixelsOfTheWholeLine) {
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(2 * range + 1)) - range;
  };
  for (int n = 0; n < 400; ++n) {
    const int x0 = next(60), y0 = next(60), x1 = next(60), y1 = next(60);
    const int ox = next(4), oy = next(4);
    const int cx = next(3) + 3, cy = next(3) + 3, cw = next(5) + 6, ch = next(5) + 6;
    g_->reset();
    g_->setClip(TRectangle(0, 0, 16, 16));
    g_->setColor(TColor(0xFFFFFF));
    g_->fillRect(TRectangle(0, 0, 16, 16));
    g_->setColor(TColor(0));
    g_->translate(CZimPoint(ox, oy));
    g_->setClip(TRectangle(cx - ox, cy - oy, cw, ch));  // on the surface: (cx, cy, cw, ch)
    g_->drawLine(CZimPoint(x0, y0), CZimPoint(x1, y1));
    std::vector<uint16_t> want(16 * 16, 0xFFFF);
    for (auto [x, y] : walkedLine(x0 + ox, y0 + oy, x1 + ox, y1 + oy))
      if (x >= cx && x < std::min(16, cx + cw) && y >= cy && y < std::min(16, cy + ch)) want[y * 16 + x] = 0;
    ASSERT_EQ(std::vector<uint16_t>(g_->lockBuffer(), g_->lockBuffer() + 16 * 16), want)
        << "line " << x0 << "," << y0 << " to " << x1 << "," << y1 << " origin " << ox << "," << oy;
  }
}

// Straight lines (drawn as one run) against the walked line, both ways,
// through, into and past the clip.
TEST_F(Canvas, StraightLinesShowExactlyThePixelsOfTheWalkedLine) {
  for (bool across : {true, false}) {
    for (int at = -1; at <= 16; at += 3) {
      for (auto [from, to] : {std::pair{-5, 20}, {20, -5}, {2, 9}, {9, 2}, {4, 5}, {12, 30}, {-9, 3}}) {
        const int x0 = across ? from : at, y0 = across ? at : from;
        const int x1 = across ? to : at, y1 = across ? at : to;
        g_->reset();
        g_->setClip(TRectangle(0, 0, 16, 16));
        g_->setColor(TColor(0xFFFFFF));
        g_->fillRect(TRectangle(0, 0, 16, 16));
        g_->setColor(TColor(0x123456));
        g_->setClip(TRectangle(1, 3, 13, 11));
        g_->drawLine(CZimPoint(x0, y0), CZimPoint(x1, y1));
        std::vector<uint16_t> want(16 * 16, 0xFFFF);
        for (auto [x, y] : walkedLine(x0, y0, x1, y1))
          if (x >= 1 && x < 14 && y >= 3 && y < 14) want[y * 16 + x] = TRgb565::fromColor(0x123456);
        ASSERT_EQ(std::vector<uint16_t>(g_->lockBuffer(), g_->lockBuffer() + 16 * 16), want)
            << "line " << x0 << "," << y0 << " to " << x1 << "," << y1;
      }
    }
  }
}

TEST_F(Canvas, LinesWithFarAwayEndPointsDrawOnlyWhatTheClipShows) {
  const int big = 1 << 30;
  struct Case {
    CZimPoint from, to;
    std::vector<std::pair<int, int>> ink;  // the pixels drawn on the 16 x 16 canvas
  };
  auto row = [](int y) {
    std::vector<std::pair<int, int>> p;
    for (int x = 0; x < 16; ++x) p.emplace_back(x, y);
    return p;
  };
  auto column = [](int x) {
    std::vector<std::pair<int, int>> p;
    for (int y = 0; y < 16; ++y) p.emplace_back(x, y);
    return p;
  };
  std::vector<std::pair<int, int>> diagonal, antiDiagonal, halfSlope;
  for (int i = 0; i < 16; ++i) {
    diagonal.emplace_back(i, i);
    antiDiagonal.emplace_back(15 - i, i);
    halfSlope.emplace_back(i, (i + 1) / 2);  // from (-2N, -N): step j = x + 2N has moved (j + 1) / 2
  }
  const Case cases[] = {
      {CZimPoint(-2147483647 - 1, 3), CZimPoint(2147483647, 3), row(3)},
      {CZimPoint(2147483647, 12), CZimPoint(-2147483647 - 1, 12), row(12)},
      {CZimPoint(5, 2147483647), CZimPoint(5, -2147483647 - 1), column(5)},
      {CZimPoint(-big, -big), CZimPoint(big, big), diagonal},
      {CZimPoint(big + 15, -big), CZimPoint(-big + 15, big), antiDiagonal},
      {CZimPoint(-big, -big / 2), CZimPoint(big, big / 2), halfSlope},
      {CZimPoint(-big, 100), CZimPoint(big, 101), {}},  // passes below the canvas
  };
  for (const Case& c : cases) {
    open(16, 16, 0xFFFFFF);
    g_->drawLine(c.from, c.to);
    std::vector<uint16_t> want(16 * 16, 0xFFFF);
    for (auto [x, y] : c.ink) want[y * 16 + x] = 0;
    EXPECT_EQ(std::vector<uint16_t>(g_->lockBuffer(), g_->lockBuffer() + 16 * 16), want)
        << c.from.getX() << "," << c.from.getY() << " to " << c.to.getX() << "," << c.to.getY();
  }
}

TEST_F(Canvas, RectangleOutlineCoversItsBorder) {
  g_->drawRect(2, 2, 4, 3);
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 0, 0, 0, 0xFFFF}), row(2, 1, 6));
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 0xFFFF, 0xFFFF, 0, 0xFFFF}), row(3, 1, 6));
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 0, 0, 0, 0xFFFF}), row(4, 1, 6));
  EXPECT_EQ(10, inkCount(0xFFFF));
  // Zero width or height: no outline at all.
  g_->drawRect(10, 2, 0, 5);
  g_->drawRect(10, 9, 5, 0);
  EXPECT_EQ(10, inkCount(0xFFFF));
}

// An arc is drawn to its end: the segment before the end point is there
// (the end point itself is left out, as by every line).
TEST_F(Canvas, ArcsReachTheirEndAngle) {
  open(48, 48, 0xFFFFFF);
  g_->drawArc(TRectangle(0, 0, 40, 40), 0, 90);
  EXPECT_EQ(0, at(40, 20)) << "three o'clock, the start";
  EXPECT_EQ(0, at(21, 0)) << "just before twelve o'clock";
  EXPECT_EQ(0xFFFF, at(19, 0)) << "nothing past the end";
}

// A 6 x 6 image of distinct pixels for background tests.
TImage* gridImage() {
  std::vector<uint16_t> px(36);
  for (int i = 0; i < 36; ++i) px[i] = static_cast<uint16_t>(i + 1);
  return makeImage(6, 6, px);
}

TEST_F(Canvas, NinePieceBackground) {
  TBackground* bg = new TBackground;
  bg->addRef();
  TImage* img = gridImage();
  bg->setImage(img, TRectangle(2, 1, 1, 2));  // left 2, top 1, right 1, bottom 2
  bg->setImageMode(0);
  g_->drawBackground(bg, TRectangle(1, 1, 12, 8), nullptr);
  // Top row: corner (1, 2), edge columns 3..5 repeated over 9 pixels, corner (6).
  EXPECT_EQ((std::vector<uint16_t>{1, 2, 3, 4, 5, 3, 4, 5, 3, 4, 5, 6}), row(1, 1, 12));
  // Middle rows repeat image rows 1..3 (three rows) over target height 8 - 3 = 5.
  EXPECT_EQ((std::vector<uint16_t>{7, 8, 9, 10, 11, 9, 10, 11, 9, 10, 11, 12}), row(2, 1, 12));
  EXPECT_EQ(row(2, 1, 12), row(5, 1, 12));  // the tile starts again
  EXPECT_EQ((std::vector<uint16_t>{19, 20, 21, 22, 23, 21, 22, 23, 21, 22, 23, 24}), row(4, 1, 12));
  EXPECT_EQ(row(3, 1, 12), row(6, 1, 12));  // the last tile is cut after two rows
  // Bottom rows are image rows 4 and 5.
  EXPECT_EQ((std::vector<uint16_t>{25, 26, 27, 28, 29, 27, 28, 29, 27, 28, 29, 30}), row(7, 1, 12));
  EXPECT_EQ((std::vector<uint16_t>{31, 32, 33, 34, 35, 33, 34, 35, 33, 34, 35, 36}), row(8, 1, 12));
  EXPECT_EQ(0xFFFF, at(13, 1));
  EXPECT_EQ(0xFFFF, at(1, 9));
  // With the image option the centre is filled with the colour instead.
  bg->setImageOption(true);
  bg->setColor(TColor(0x000000), 255);
  g_->drawBackground(bg, TRectangle(1, 1, 12, 8), nullptr);
  EXPECT_EQ((std::vector<uint16_t>{7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}), row(2, 1, 12));
  bg->release();
}

TEST_F(Canvas, NinePieceWithMarginsLargerThanTheTargetDrawsClippedCorners) {
  TBackground* bg = new TBackground;
  bg->addRef();
  bg->setImage(gridImage(), TRectangle(3, 3, 3, 3));
  g_->drawBackgroundRect(bg, TRectangle(0, 0, 4, 4));
  // Corners 3 x 3 in a 4 x 4 target overlap; the later ones win.
  EXPECT_EQ(1, at(0, 0));    // top-left only
  EXPECT_EQ(6, at(3, 0));    // top-right: image (5, 0)
  EXPECT_EQ(31, at(0, 3));   // bottom-left: image (0, 5)
  EXPECT_EQ(36, at(3, 3));   // bottom-right: image (5, 5)
  EXPECT_EQ(22, at(1, 1));   // bottom-right drawn last: image (3, 3)
  EXPECT_EQ(0xFFFF, at(4, 0));
  g_->drawBackgroundRect(bg, TRectangle(0, 8, 4, 0));  // zero height: nothing
  EXPECT_EQ(0xFFFF, at(0, 8));
  bg->release();
  // Images one pixel high or wide are repeated like any other.
  for (const auto& [w, h] : {std::pair{3, 1}, std::pair{1, 3}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    TBackground* thin = new TBackground;
    thin->addRef();
    thin->setImage(makeImage(w, h, std::vector<uint16_t>(static_cast<size_t>(w * h), 0x1234)), TRectangle(0, 0, 0, 0));
    g_->drawBackgroundRect(thin, TRectangle(8, 10, 5, 4));
    EXPECT_EQ(row(10, 8, 5), std::vector<uint16_t>(5, 0x1234));
    EXPECT_EQ(row(13, 8, 5), std::vector<uint16_t>(5, 0x1234));
    g_->setColor(TColor(0xFFFFFF));
    g_->fillRect(TRectangle(8, 10, 5, 4));
    thin->release();
  }
}

TEST_F(Canvas, AlignedAndStretchedBackgrounds) {
  TBackground* bg = new TBackground;
  bg->addRef();
  bg->setImage(gridImage(), TRectangle(0, 0, 0, 0));
  bg->setImageMode(1);
  bg->setOption(2 | 16);  // centred both ways
  // Wider than the target: the middle part, as wide as the rectangle, from its left.
  g_->drawBackgroundRect(bg, TRectangle(0, 0, 4, 6));
  EXPECT_EQ((std::vector<uint16_t>{2, 3, 4, 5, 0xFFFF}), row(0, 0, 5));
  // Narrower: the whole image at the centred place.
  g_->drawBackgroundRect(bg, TRectangle(0, 6, 10, 8));
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0xFFFF, 1, 2, 3, 4, 5, 6, 0xFFFF}), row(7, 0, 9));
  EXPECT_EQ(0xFFFF, at(2, 6));
  // Stretched onto the target rectangle's size.
  bg->setImageMode(2);
  open(16, 16, 0xFFFFFF);
  g_->drawBackgroundRect(bg, TRectangle(0, 0, 12, 3));
  // 3 rows from 6 sample rows 1, 3 and 5; 12 columns from 6 double each.
  EXPECT_EQ((std::vector<uint16_t>{7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 0xFFFF}), row(0, 0, 13));
  EXPECT_EQ(19, at(0, 1));
  EXPECT_EQ(31, at(0, 2));
  EXPECT_EQ(0xFFFF, at(0, 3));
  bg->release();
}

TEST_F(Canvas, ColourBackgroundsAndTypes) {
  TBackground* bg = new TBackground;
  bg->addRef();
  EXPECT_EQ(2, bg->getType());
  EXPECT_EQ(-1, bg->getAlpha());
  bg->setType(9);
  EXPECT_EQ(1, bg->getType());
  bg->setColor(TColor(0x000000), 128);
  g_->setColor(TColor(0x00FF00));
  g_->setAlpha(99);
  g_->drawBackgroundRect(bg, TRectangle(0, 0, 2, 2));
  EXPECT_EQ(TRgb565::blend(0, 0xFFFF, 16), at(0, 0));
  TColor c;
  g_->getColor(c);
  EXPECT_EQ(0x00FF00u, c.getValue());
  EXPECT_EQ(99, g_->getAlpha());
  bg->release();
}

TEST_F(Canvas, ImagesInMarginsStartFromTheInnerBox) {
  TImage* img = makeImage(2, 2, {1, 2, 3, 4});
  img->addRef();
  // Rectangle at (4, 4) 10 x 8, margins 1 left, 1 top, 1 right, 1 bottom.
  g_->drawImageInMargins(TRectangle(4, 4, 10, 8), TRectangle(1, 1, 1, 1), 1, 2, img);
  // Inner box (5, 5) 8 x 6: centred x = 5 + 4 - 1 = 8, bottom y = 5 + 6 - 2 = 9.
  EXPECT_EQ(1, at(8, 9));
  EXPECT_EQ(4, at(9, 10));
  g_->drawImageInMargins(TRectangle(4, 4, 10, 8), TRectangle(1, 1, 1, 1), 0, 0, img);
  EXPECT_EQ(1, at(5, 5));
  g_->drawImageInMargins(TRectangle(4, 4, 10, 8), TRectangle(1, 1, 1, 1), 2, 7, img);
  EXPECT_EQ(1, at(11, 5));  // right-aligned; mode 7 keeps the inner top
  int before = inkCount(0xFFFF);
  g_->drawImageInMargins(TRectangle(0, 0, 10, 8), TRectangle(-1, 0, 0, 0), 0, 0, img);
  EXPECT_EQ(before, inkCount(0xFFFF));
  // Margins of 0 are allowed: the image at the rectangle's own corner.
  g_->drawImageInMargins(TRectangle(0, 12, 4, 4), TRectangle(0, 0, 0, 0), 0, 0, img);
  EXPECT_EQ(1, at(0, 12));
  EXPECT_EQ(4, at(1, 13));
  img->release();
}

// Stand-ins for the component layer's hooks.
struct HookLog {
  static inline int calls = 0;
  static inline TImage* last = reinterpret_cast<TImage*>(1);
  static void animation(TComponent*, TImage* image) {
    ++calls;
    last = image;
  }
  static inline int width = 3, height = 2;
  static bool size(TComponent*, int* w, int* h) {
    *w = width;
    *h = height;
    return true;
  }
  static void paint(TComponent*, CZimGraphics* g) {
    g->setColor(TColor(0xFF0000));
    g->fillRect(TRectangle(1, 0, 1, 2));
  }
};

TEST_F(Canvas, BackgroundAnimationIsClearedOnlyByABackgroundWithAnImage) {
  CZimGraphics::setBackgroundAnimationHook(&HookLog::animation);
  auto* component = reinterpret_cast<TComponent*>(&HookLog::calls);  // never dereferenced
  TBackground* bg = new TBackground;
  bg->addRef();
  bg->setColor(TColor(0x000000));
  g_->drawBackground(bg, TRectangle(0, 0, 2, 2), component);
  EXPECT_EQ(0, HookLog::calls);  // no image: the animation is left as it was
  bg->setImage(gridImage(), TRectangle(0, 0, 0, 0));
  g_->drawBackground(bg, TRectangle(0, 0, 2, 2), component);
  EXPECT_EQ(1, HookLog::calls);
  EXPECT_EQ(nullptr, HookLog::last);  // a still image clears it
  CZimGraphics::setBackgroundAnimationHook(nullptr);
  bg->release();
}

TEST_F(Canvas, SnapshotsAreRawImagesOfThePaintedComponent) {
  auto* component = reinterpret_cast<TComponent*>(&HookLog::calls);
  EXPECT_EQ(nullptr, g_->createSnapshot(component, TColor(0xFFFFFF)));  // no hooks yet
  CZimGraphics::setSnapshotHooks(&HookLog::size, &HookLog::paint);
  EXPECT_EQ(nullptr, g_->createSnapshot(nullptr, TColor(0xFFFFFF)));
  TImage* shot = g_->createSnapshot(component, TColor(0x0000FF));
  ASSERT_NE(nullptr, shot);
  shot->addRef();
  ASSERT_NE(nullptr, shot->getRawBlock());
  EXPECT_EQ(3, shot->getWidth());
  EXPECT_EQ(2, shot->getHeight());
  g_->drawImage(CZimPoint(0, 0), shot, nullptr, 0);
  EXPECT_EQ((std::vector<uint16_t>{0x001F, 0xF800, 0x001F, 0xFFFF}), row(1, 0, 4));
  // Backgrounds never draw RAW images; only a type-3 background's colour.
  TBackground* bg = new TBackground;
  bg->addRef();
  bg->setImage(shot, TRectangle(0, 0, 0, 0));
  bg->setColor(TColor(0x000000));
  g_->drawBackgroundRect(bg, TRectangle(0, 4, 3, 1));
  EXPECT_EQ(0xFFFF, at(0, 4));
  bg->setType(3);
  g_->drawBackgroundRect(bg, TRectangle(0, 4, 3, 1));
  EXPECT_EQ((std::vector<uint16_t>{0, 0, 0, 0xFFFF}), row(4, 0, 4));
  bg->release();
  shot->release();
  CZimGraphics::setSnapshotHooks(nullptr, nullptr);
}

// Offscreen surfaces and snapshots have the bounds of decoded images: a
// larger request gets nothing, without allocating it.
TEST(OffscreenGraphics, SizesAreBoundedLikeImages) {
  struct Case {
    int w, h;
    bool made;
  } cases[] = {{40, 30, true},      {8192, 2048, true}, {1, 8192, true},      {8193, 1, false},   {1, 8193, false},
               {4097, 4096, false}, {0, 5, false},     {50000, 50000, false}, {70000, 70000, false},
               {-4, -4, false}};
  for (const Case& c : cases) {
    CZimGraphics* g = CZimGraphics::getGraphics(c.w, c.h);
    EXPECT_EQ(g != nullptr, c.made) << c.w << " x " << c.h;
    EXPECT_EQ(CZimGraphics::isAllowedSize(c.w, c.h), c.made) << c.w << " x " << c.h;
    if (!g) continue;
    TRef hold(g);
    TRectangle area;
    g->getScreenRect(area);
    EXPECT_EQ(area, TRectangle(0, 0, c.w, c.h));
    EXPECT_NE(g->lockBuffer(), nullptr);
  }

  auto* component = reinterpret_cast<TComponent*>(&HookLog::calls);  // never dereferenced
  CZimGraphics::setSnapshotHooks(&HookLog::size, &HookLog::paint);
  TRef screen(CZimGraphics::getGraphics(4, 4));
  for (const Case& c : cases) {
    HookLog::width = c.w;
    HookLog::height = c.h;
    if (c.made && static_cast<long long>(c.w) * c.h > 4096) continue;  // small ones only: a snapshot copies
    TImage* shot = screen.as<CZimGraphics>()->createSnapshot(component, TColor(0));
    EXPECT_EQ(shot != nullptr, c.made) << c.w << " x " << c.h;
    TRef held(shot);
  }
  HookLog::width = 3;
  HookLog::height = 2;
  CZimGraphics::setSnapshotHooks(nullptr, nullptr);
}

}  // namespace

namespace {

// Moving an area's pixels: every pixel whose source lies inside the area
// (and on the surface) takes that source's old value; outside the area
// nothing changes (what the move exposes may hold any pixel of the area). Whole rows (one block), rows
// moving down and up, a move within rows, an area partly off the surface, a
// move as large as the area; an image's graphics move nothing.
TEST(ScrollPixels, EveryPixelTakesItsSourceInsideTheAreaAndNothingElseChanges) {
  struct Case {
    int x, y, w, h, dx, dy;
  } cases[] = {{0, 2, 12, 7, 0, 3},   {0, 2, 12, 7, 0, -3}, {2, 1, 6, 8, 3, 2},  {2, 1, 6, 8, -2, -3},
               {1, 1, 9, 9, -4, 0},   {1, 1, 9, 9, 4, 0},   {-3, -2, 8, 6, 2, 1}, {8, 7, 9, 9, -1, 2},
               {2, 2, 5, 5, 5, 0},    {2, 2, 5, 5, 1, -6},
               {0, 1, 12, 8, 3, 2},   {0, 1, 12, 8, -3, -2}, {0, 0, 12, 10, -2, 3}, {0, 3, 12, 5, 5, 0}};
  constexpr int W = 12, H = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " by " << c.dx << ","
                                      << c.dy);
    TRef held(CZimGraphics::getGraphics(W, H));
    auto* g = held.as<CZimGraphics>();
    uint16_t* p = g->lockBuffer();
    for (int i = 0; i < W * H; ++i) p[i] = static_cast<uint16_t>(i * 7919 + 1);
    const std::vector<uint16_t> old(p, p + W * H);
    ASSERT_TRUE(g->scrollPixels(TRectangle(c.x, c.y, c.w, c.h), c.dx, c.dy));
    const TRectangle area(std::max(0, c.x), std::max(0, c.y), std::min(W, c.x + c.w) - std::max(0, c.x),
                          std::min(H, c.y + c.h) - std::max(0, c.y));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool inside = area.contains(x, y);
        if (inside && !area.contains(x - c.dx, y - c.dy)) continue;  // exposed
        const uint16_t want = inside ? old[(y - c.dy) * W + x - c.dx] : old[y * W + x];
        ASSERT_EQ(p[y * W + x], want) << x << "," << y;
      }
  }
  TRef image(TImage::createImage(8, 8));
  TRef drawn(image.as<TImage>()->createGraphics());
  EXPECT_FALSE(drawn.as<CZimGraphics>()->scrollPixels(TRectangle(0, 0, 8, 8), 1, 1));
}

}  // namespace
