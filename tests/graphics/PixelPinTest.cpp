// Pins the exact pixels of every transition effect, of the image blends and
// of drawn text:
// hashes of their output on pseudo-random frames, at many steps, sizes and
// alpha levels. The fast paths (vector code chosen at load time, row and
// column runs) must give the same pixels bit for bit as the plain loops the
// values were taken from.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "base/TFont.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TComposedLine.h"
#include "graphics/TImage.h"
#include "graphics/TRgb565.h"
#include "graphics/TTransition.h"
#include "host/CodePage.h"
#include "support/TempProgramFolder.h"

namespace {

// Xorshift, so that every channel value and every alpha shows up.
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

// FNV-1a over the pixels, folded into a running hash.
uint64_t hashPixels(uint64_t h, const uint16_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h = (h ^ p[i]) * 0x100000001B3ull;
  }
  return h;
}
constexpr uint64_t kHashStart = 0xCBF29CE484222325ull;

struct Size {
  int w, h;
  std::vector<int> stepCounts;
};

// Sizes with odd widths and pixel counts, so that vector loops meet their
// tails, and the full portrait and landscape screens.
const Size kSizes[] = {
    {480, 800, {10}}, {800, 480, {7}}, {479, 801, {10}}, {40, 20, {2, 3, 10, 16}},
    {21, 33, {2, 3, 10}}, {1, 1, {2, 10}}, {3, 2, {2, 5}}, {97, 61, {4, 9}},
};

uint64_t effectHash(int code) {
  uint64_t h = kHashStart;
  for (const Size& size : kSizes) {
    TTransition t;
    t.setFrameSize(size.w, size.h);
    const size_t count = static_cast<size_t>(size.w) * size.h;
    Noise noise(static_cast<uint64_t>(code * 1000 + size.w));
    uint16_t* o = t.getFromBuffer();
    uint16_t* n = t.getToBuffer();
    for (size_t i = 0; i < count; ++i) {
      const uint64_t r = noise.next();
      o[i] = static_cast<uint16_t>(r);
      n[i] = static_cast<uint16_t>(r >> 32);
    }
    std::vector<uint16_t> shown(count);
    for (int steps : size.stepCounts) {
      if (!t.begin(code, 100, steps, false)) continue;
      for (int s = 1; s < steps; ++s) {
        std::fill(shown.begin(), shown.end(), 0x5A5A);  // a pixel left unset shows
        t.setStep(s);
        t.render(shown.data());
        h = hashPixels(h, shown.data(), count);
      }
    }
  }
  return h;
}

// The hashes taken from the plain per-pixel loops.
const uint64_t kEffectHashes[TTransition::EFFECT_COUNT] = {
    0x6AF57FB6520B9A7Aull,  // 0 wipe down
    0x9FFAF3736E885717ull,  // 1 wipe up
    0x7525F3ECDB9A5C9Eull,  // 2 wipe left
    0x3A666F89C80764BBull,  // 3 wipe right
    0x114B79E54562BC97ull,  // 4 cover down
    0x93FE945F98436669ull,  // 5 uncover up
    0xD7A13A65ACEBEDD9ull,  // 6 cover up
    0xFB2BAC19998A059Aull,  // 7 uncover down
    0x565EDFF6C4D42201ull,  // 8 cover left
    0x4E57A8E46914DD5Full,  // 9 uncover right
    0x88FE38378DE951AEull,  // 10 cover right
    0xF74EB4B9A5395442ull,  // 11 uncover left
    0x7F580D2A2ACD360Dull,  // 12 push down
    0xEEF751DF9851CD8Aull,  // 13 push up
    0x8F7050EA020807D6ull,  // 14 push left
    0x502B500438747531ull,  // 15 push right
    0x5E1BDA97E94D3AB7ull,  // 16 open vertically
    0xA2B370C9C9D9E925ull,  // 17 close vertically
    0xC899FAC3326BC118ull,  // 18 zoom in
    0xFC4DB60308AA5226ull,  // 19 zoom out
    0xCFB42DFC18138D2Full,  // 20 squeeze down
    0xAE679E73C8E5EAA7ull,  // 21 squeeze up
    0x6419335FE5AB2C97ull,  // 22 squeeze left
    0xDA17D65237FFAC8Aull,  // 23 squeeze right
    0x872CEA12F3217B74ull,  // 24 cube down
    0x2CEB63C804CFE077ull,  // 25 cube up
    0xEDD25C5D5C8260CAull,  // 26 cube left
    0x6990CBF201BE19CEull,  // 27 cube right
    0xA5A06FE7959BA84Full,  // 28 cross-fade
    0x9D47CD6DA32EE210ull,  // 29 flip
};

// Every form of the pixel loops this processor runs, the widest first.
class PixelPin : public ::testing::Test {
 protected:
  void TearDown() override { TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512); }
  std::vector<int> levels() {
    std::vector<int> all;
    for (int level = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512); level >= 0; --level) all.push_back(level);
    return all;
  }
};

TEST_F(PixelPin, EveryTransitionEffectKeepsItsExactPixels) {
  for (int level : levels()) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (int code = 0; code < TTransition::EFFECT_COUNT; ++code) {
      EXPECT_EQ(kEffectHashes[code], effectHash(code)) << "effect " << code << ", vector level " << level;
    }
  }
}

// The turned faces (cube turns and the flip) at many more frame sizes than
// the pins, each wider form against the plain loops: the column faces pick
// their form by the face's width and slope and the frame's height, so that
// the edges between forms (eight and 32 columns, faces just over half the
// screen high, steep faces, short frames) all meet every level. Each level
// draws every step in a run of one and again in a run of three: a run's
// first step (the cube turns across at AVX-512 from the frames themselves
// after the run of one, from copies turned then after the run of three; at
// AVX2 always from copies turned then) and later steps (from the copies).
TEST_F(PixelPin, TurnedFacesGiveThePlainPixelsAtEverySize) {
  const int effects[] = {26, 27, TTransition::EFFECT_FLIP};  // cube left, cube right, flip
  std::vector<Size> sizes;
  for (int w : {8, 9, 31, 32, 33, 40, 63, 64, 65, 130, 257})
    for (int h : {7, 8, 9, 12, 17, 64, 101, 240}) sizes.push_back({w, h, {3, 7, 16}});
  sizes.push_back({480, 800, {23}});
  sizes.push_back({800, 480, {23}});
  for (const Size& size : sizes) {
    const size_t count = static_cast<size_t>(size.w) * size.h;
    TTransition t;
    t.setFrameSize(size.w, size.h);
    Noise noise(static_cast<uint64_t>(size.w * 1000 + size.h));
    uint16_t* o = t.getFromBuffer();
    uint16_t* n = t.getToBuffer();
    for (size_t i = 0; i < count; ++i) {
      const uint64_t r = noise.next();
      o[i] = static_cast<uint16_t>(r);
      n[i] = static_cast<uint16_t>(r >> 32);
    }
    std::vector<uint16_t> plain(count), shown(count);
    for (int code : effects)
      for (int steps : size.stepCounts) {
        ASSERT_TRUE(t.begin(code, 100, steps, false));
        for (int s = 1; s < steps; ++s) {
          t.setStep(s);
          ASSERT_EQ(TRgb565::VECTOR_BASE, TRgb565::limitVectorLevel(TRgb565::VECTOR_BASE));
          std::fill(plain.begin(), plain.end(), 0x5A5A);
          t.render(plain.data());
          for (int level : levels()) {
            if (level == TRgb565::VECTOR_BASE) continue;
            ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
            // A run of one step, then one of three: a run's first step
            // turns the frames where the run before drew from its copies
            // again (the run of three before this one), else it draws from
            // the frames (after the run of one).
            for (int renders : {1, 3}) {
              ASSERT_TRUE(t.begin(code, 100, steps, false));
              t.setStep(s);
              for (int r = 0; r < renders; ++r) {
                std::fill(shown.begin(), shown.end(), 0x5A5A);
                t.render(shown.data());
                ASSERT_TRUE(shown == plain) << "effect " << code << ", " << size.w << " x " << size.h << ", step " << s
                                            << " of " << steps << ", vector level " << level << ", "
                                            << (r == 0 ? "first step of a run of " : "later step of a run of ")
                                            << renders;
              }
            }
          }
        }
      }
  }
}

// The cube turns across draw their later steps from turned copies of the
// frames: a frame written between steps (through its getter, as the
// animations write them) or before a new run shows its new pixels, at every
// level.
TEST_F(PixelPin, TurnedFramesFollowTheFramesWrittenBetweenSteps) {
  const int w = 480, h = 800;
  const size_t count = static_cast<size_t>(w) * h;
  for (int level : levels()) {
    for (int code : {26, 27}) {
      TTransition t;
      t.setFrameSize(w, h);
      Noise noise(static_cast<uint64_t>(code));
      auto fill = [&](uint16_t* frame) {
        for (size_t i = 0; i < count; ++i) frame[i] = static_cast<uint16_t>(noise.next());
      };
      fill(t.getFromBuffer());
      fill(t.getToBuffer());
      std::vector<uint16_t> plain(count), shown(count);
      auto expectPlain = [&](int step, const char* what) {
        t.setStep(step);
        ASSERT_EQ(TRgb565::VECTOR_BASE, TRgb565::limitVectorLevel(TRgb565::VECTOR_BASE));
        t.render(plain.data());
        ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
        t.render(shown.data());
        EXPECT_TRUE(shown == plain) << "effect " << code << ", vector level " << level << ", " << what;
      };
      ASSERT_TRUE(t.begin(code, 100, 10, false));
      expectPlain(3, "a run's steps");
      expectPlain(4, "a run's steps");
      fill(t.getToBuffer());
      expectPlain(5, "the new frame written during the run");
      expectPlain(6, "the new frame written during the run");
      fill(t.getFromBuffer());
      expectPlain(7, "the old frame written during the run");
      expectPlain(8, "the old frame written during the run");
      // A frame written through a pointer taken earlier, then a new run.
      uint16_t* old = t.getFromBuffer();
      expectPlain(2, "a run's steps");
      expectPlain(3, "a run's steps");
      fill(old);
      ASSERT_TRUE(t.begin(code, 100, 10, false));
      expectPlain(5, "a new run over a frame written before it");
      expectPlain(6, "a new run over a frame written before it");
    }
  }
}

// An image of w x h with random pixels and, when asked, a random alpha plane
// (every value 0..255 appears); decoded from a PNG so that the plane is the
// decoder's own. An opaque plane is 255 throughout but for a few pixels in
// two rows, so that rows of both kinds meet in one image.
TImage* noiseImage(int w, int h, bool withAlpha, uint64_t seed, bool opaquePlane = false) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 128);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> encoded(size);
  png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(), 0, nullptr);
  TImage* img = TImage::createImage(encoded.data(), static_cast<int>(encoded.size()));
  img->addRef();
  Noise noise(seed);
  uint16_t* px = img->getPixels();
  uint8_t* alpha = img->getAlphaPlane();
  EXPECT_EQ(withAlpha, alpha != nullptr);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const uint64_t r = noise.next();
    px[i] = static_cast<uint16_t>(r);
    if (alpha) {
      // Mostly random, with runs of the opaque and clear ends mixed in.
      const int pick = static_cast<int>((r >> 16) & 7);
      alpha[i] = pick == 0 ? 0 : pick == 1 ? 255 : pick == 2 ? 254 : static_cast<uint8_t>(r >> 24);
    }
  }
  if (alpha && opaquePlane) {
    std::memset(alpha, 255, static_cast<size_t>(w) * h);
    alpha[static_cast<size_t>(h / 3) * w + w - 1] = 254;
    alpha[static_cast<size_t>(h / 2) * w] = 0;
  }
  // Some pixels equal to the colour key used below (0x0841 from 0x080808).
  for (size_t i = 0; i < static_cast<size_t>(w) * h; i += 7) px[i] = 0x0841;
  return img;
}

// A canvas of random pixels, the image drawn onto it in several ways.
uint64_t blendHash(bool withAlpha, bool scaled, bool opaquePlane = false) {
  const int cw = 123, ch = 77;
  TImage* img = noiseImage(101, 64, withAlpha, withAlpha ? 7 : 8, opaquePlane);
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  uint64_t h = kHashStart;
  struct Placement {
    int x, y;
    int sx, sy, sw, sh;
  };
  const Placement placements[] = {
      {0, 0, 0, 0, 101, 64},  {11, 5, 0, 0, 101, 64}, {-7, -3, 0, 0, 101, 64},
      {30, 20, 3, 2, 60, 40}, {2, 1, 1, 0, 33, 17},   {50, 40, -4, -2, 200, 200},
  };
  for (int alpha : {255, 254, 253, 200, 128, 31, 8, 7, 0}) {
    for (int mode : {-1, 0x080808}) {
      for (const Placement& p : placements) {
        for (bool clipped : {false, true}) {
          Noise noise(static_cast<uint64_t>(alpha * 31 + p.x + 1000));
          uint16_t* px = g->lockBuffer();
          for (int i = 0; i < cw * ch; ++i) px[i] = static_cast<uint16_t>(noise.next());
          g->reset();
          g->setClip(clipped ? TRectangle(9, 4, 70, 50) : TRectangle(0, 0, cw, ch));
          g->setAlpha(static_cast<uint8_t>(alpha));
          g->setDrawMode(mode);
          const TRectangle source = scaled ? TRectangle(p.sx, p.sy, p.sw + 13, p.sh / 2 + 1)
                                           : TRectangle(p.sx, p.sy, p.sw, p.sh);
          g->drawImageRect(CZimPoint(p.x, p.y), img, source, 0, scaled);
          h = hashPixels(h, g->lockBuffer(), static_cast<size_t>(cw) * ch);
        }
      }
    }
  }
  // Fills at every alpha level over the last canvas, each left to the next.
  g->setClip(TRectangle(0, 0, cw, ch));
  for (int alpha = 0; alpha < 256; alpha += 3) {
    g->setColor(TColor(static_cast<uint32_t>(alpha * 0x010305)));
    g->setAlpha(static_cast<uint8_t>(alpha));
    g->fillRect(TRectangle(alpha % 17 - 5, alpha % 13 - 3, 60 + alpha % 50, 40 + alpha % 30));
    h = hashPixels(h, g->lockBuffer(), static_cast<size_t>(cw) * ch);
  }
  g->release();
  img->release();
  return h;
}

// Images over planes with whole rows clear, whole rows opaque and mixed
// rows, at the widths where the row blends change their form (two rows to
// a vector from 8 to 16 pixels, one look at each row's plane up to 64), at
// full and half alpha, drawn once and tiled (seven rows of the image again
// and again down the target, an odd count of rows), each wider form against
// the plain loops.
TEST_F(PixelPin, ClearAndOpaquePlaneRowsGiveThePlainPixels) {
  const int cw = 90, ch = 40;
  TImage* img = noiseImage(70, 30, true, 11);
  uint8_t* alpha = img->getAlphaPlane();
  for (int r = 0; r < 30; ++r) {
    if (r % 3 == 0) std::memset(alpha + r * 70, 0, 70);
    if (r % 3 == 1) std::memset(alpha + r * 70, 255, 70);
  }
  alpha[4 * 70 + 33] = 0;  // an opaque row but for one pixel
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  auto draw = [&](int width, int a, bool tiled) {
    Noise noise(static_cast<uint64_t>(width * 7 + a));
    uint16_t* px = g->lockBuffer();
    for (int i = 0; i < cw * ch; ++i) px[i] = static_cast<uint16_t>(noise.next());
    g->reset();
    g->setClip(TRectangle(0, 0, cw, ch));
    g->setAlpha(static_cast<uint8_t>(a));
    if (tiled)
      g->drawImageTiled(TRectangle(3, 2, width, 35), img, TRectangle(1, 2, width, 7));
    else
      g->drawImageRect(CZimPoint(3, 2), img, TRectangle(1, 0, width, 30), 0, false);
    return std::vector<uint16_t>(g->lockBuffer(), g->lockBuffer() + cw * ch);
  };
  for (int width : {8, 9, 12, 15, 16, 17, 31, 32, 33, 56, 63, 64, 65})
    for (int a : {255, 128})
      for (bool tiled : {false, true}) {
        ASSERT_EQ(TRgb565::VECTOR_BASE, TRgb565::limitVectorLevel(TRgb565::VECTOR_BASE));
        const std::vector<uint16_t> plain = draw(width, a, tiled);
        for (int level : levels()) {
          if (level == TRgb565::VECTOR_BASE) continue;
          ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
          EXPECT_TRUE(draw(width, a, tiled) == plain)
              << "width " << width << ", alpha " << a << (tiled ? ", tiled" : "") << ", vector level " << level;
        }
      }
  g->release();
  img->release();
}

TEST_F(PixelPin, ImageBlendsKeepTheirExactPixels) {
  struct Case {
    bool withAlpha, scaled, opaquePlane;
    uint64_t expected;
  } cases[] = {
      {true, false, false, 0xFBC4250FF40B7620ull},
      {false, false, false, 0x1939F086570D4B25ull},
      {true, true, false, 0xCDF90BAB9F40FE80ull},
      {false, true, false, 0x4A76F512CC75F07Eull},
      {true, false, true, 0x1299E946F3A4BF53ull},
      {true, true, true, 0x57924BF2FD2FB5AEull},
  };
  for (int level : levels()) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (const Case& c : cases) {
      EXPECT_EQ(c.expected, blendHash(c.withAlpha, c.scaled, c.opaquePlane))
          << "alpha plane " << c.withAlpha << ", scaled " << c.scaled << ", opaque plane " << c.opaquePlane
          << ", vector level " << level;
    }
  }
}

// The background drawn into each target at graphics alphas 255 and 128,
// unclipped and within the clip, each time over fresh random pixels (seeded
// from the alpha, the target's x times xFactor and seedBase), hashed on.
template <size_t N>
uint64_t drawnBackgroundsHash(uint64_t h, CZimGraphics* g, int cw, int ch, TBackground* bg,
                              const TRectangle (&targets)[N], const TRectangle& clip, int xFactor, int seedBase) {
  for (int alpha : {255, 128}) {
    for (const TRectangle& target : targets) {
      for (bool clipped : {false, true}) {
        Noise noise(static_cast<uint64_t>(alpha + target.getX() * xFactor + seedBase));
        uint16_t* px = g->lockBuffer();
        for (int i = 0; i < cw * ch; ++i) px[i] = static_cast<uint16_t>(noise.next());
        g->reset();
        g->setClip(clipped ? clip : TRectangle(0, 0, cw, ch));
        g->setAlpha(static_cast<uint8_t>(alpha));
        g->drawBackgroundRect(bg, target);
        h = hashPixels(h, g->lockBuffer(), static_cast<size_t>(cw) * ch);
      }
    }
  }
  return h;
}

// Nine-piece backgrounds with edges and centre one pixel wide and a few
// pixels wide, tiled over targets that are cut by the clip and the surface.
uint64_t backgroundHash(bool withAlpha, bool opaquePlane) {
  const int cw = 97, ch = 61;
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  uint64_t h = kHashStart;
  struct Sheet {
    int w, h, l, t, r, b;
  };
  const Sheet sheets[] = {{5, 5, 2, 2, 2, 2}, {11, 9, 3, 2, 4, 3}, {4, 3, 0, 0, 0, 0}};
  const TRectangle targets[] = {{0, 0, 97, 61}, {3, 2, 60, 41}, {-5, -4, 50, 30}, {40, 30, 80, 50}, {7, 9, 3, 2}};
  for (const Sheet& sheet : sheets) {
    TImage* img = noiseImage(sheet.w, sheet.h, withAlpha, static_cast<uint64_t>(sheet.w * 3 + sheet.h), opaquePlane);
    TBackground* bg = new TBackground;
    bg->addRef();
    bg->setImage(img, TRectangle(sheet.l, sheet.t, sheet.r, sheet.b));
    bg->setImageMode(0);
    h = drawnBackgroundsHash(h, g, cw, ch, bg, targets, TRectangle(6, 5, 51, 33), 7, sheet.w);
    bg->release();
    img->release();
  }
  g->release();
  return h;
}

TEST_F(PixelPin, TiledBackgroundsKeepTheirExactPixels) {
  struct Case {
    bool withAlpha, opaquePlane;
    uint64_t expected;
  } cases[] = {
      {false, false, 0x891407541603CD38ull},
      {true, false, 0x7D9CB652C485DE38ull},
      {true, true, 0x91D78865AF0B9D82ull},
  };
  for (int level : levels()) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (const Case& c : cases) {
      EXPECT_EQ(c.expected, backgroundHash(c.withAlpha, c.opaquePlane))
          << "alpha plane " << c.withAlpha << ", opaque plane " << c.opaquePlane << ", vector level " << level;
    }
  }
}

// Tiles of one colour at one plane value (a flat background) over boxes
// larger than themselves, and tiles that differ in one pixel, against each
// pixel worked out by hand: the tile's pixel over the surface at the level of
// its plane value under the alpha (none where it shows the key), at every
// vector level; clipped, with the origin moved, from part of a larger image.
TEST_F(PixelPin, OneColourTilesGiveTheirPixelsOverTheSurface) {
  const int cw = 90, ch = 40;
  const uint16_t flat = TRgb565::fromColor(0x336699);
  struct Case {
    bool plane;
    int planeValue, alpha;
    bool oddPixel, oddPlane;  // one pixel of the tile another colour, or another plane value
    int drawMode;             // -1: none
  };
  const Case cases[] = {
      {true, 255, 255, false, false, -1},  {false, 0, 255, false, false, -1}, {false, 0, 250, false, false, -1},
      {true, 255, 250, false, false, -1},  {true, 140, 255, false, false, -1}, {true, 140, 200, false, false, -1},
      {true, 0, 255, false, false, -1},    {true, 255, 255, true, false, -1},  {true, 255, 255, false, true, -1},
      {true, 255, 255, false, false, 0x336699},
  };
  // The tile is the 8 x 6 part at (3, 2) of a 17 x 11 image of noise.
  const TRectangle source(3, 2, 8, 6);
  const TRectangle targets[] = {{0, 0, 90, 40}, {-5, -3, 70, 30}, {30, 20, 80, 40}, {7, 5, 33, 19}};
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  for (const Case& c : cases) {
    TImage* img = noiseImage(17, 11, c.plane, 23);
    uint16_t* px = img->getPixels();
    uint8_t* plane = img->getAlphaPlane();
    for (int y = source.getY(); y < source.getY() + source.getHeight(); ++y)
      for (int x = source.getX(); x < source.getX() + source.getWidth(); ++x) {
        px[y * 17 + x] = flat;
        if (plane) plane[y * 17 + x] = static_cast<uint8_t>(c.planeValue);
      }
    if (c.oddPixel) px[4 * 17 + 6] = TRgb565::fromColor(0xCC3311);
    if (c.oddPlane) plane[6 * 17 + 9] = 90;
    for (const TRectangle& t : targets) {
      for (const bool clipped : {false, true}) {
        const CZimPoint origin = clipped ? CZimPoint(4, -2) : CZimPoint(0, 0);
        const TRectangle clip = clipped ? TRectangle(6, 9, 61, 25) : TRectangle(0, 0, cw, ch);
        auto fill = [&] {
          Noise noise(static_cast<uint64_t>(t.getX() * 31 + t.getY()));
          uint16_t* p = g->lockBuffer();
          for (int i = 0; i < cw * ch; ++i) p[i] = static_cast<uint16_t>(noise.next());
        };
        fill();
        std::vector<uint16_t> expected(g->lockBuffer(), g->lockBuffer() + cw * ch);
        for (int y = 0; y < ch; ++y)
          for (int x = 0; x < cw; ++x) {
            // Surface (x, y) in the graphics' coordinates, inside the clip and the target.
            const int gx = x - origin.getX(), gy = y - origin.getY();
            if (gx < clip.getX() || gy < clip.getY() || gx >= clip.getX() + clip.getWidth() ||
                gy >= clip.getY() + clip.getHeight() || gx < t.getX() || gy < t.getY() ||
                gx >= t.getX() + t.getWidth() || gy >= t.getY() + t.getHeight())
              continue;
            const int at = (source.getY() + (gy - t.getY()) % source.getHeight()) * 17 + source.getX() +
                           (gx - t.getX()) % source.getWidth();
            int level = plane ? TRgb565::level33((plane[at] * c.alpha) >> 8) : TRgb565::level33(c.alpha);
            if (c.drawMode != -1 && px[at] == TRgb565::fromColor(static_cast<uint32_t>(c.drawMode))) level = 0;
            uint16_t& d = expected[static_cast<size_t>(y) * cw + x];
            d = TRgb565::blend(px[at], d, level);
          }
        for (int level : levels()) {
          ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
          fill();
          g->reset();
          g->translate(origin);
          g->setClip(clip);
          g->setAlpha(static_cast<uint8_t>(c.alpha));
          g->setDrawMode(c.drawMode);
          g->drawImageTiled(t, img, source);
          ASSERT_TRUE(std::vector<uint16_t>(g->lockBuffer(), g->lockBuffer() + cw * ch) == expected)
              << "plane " << c.plane << " value " << c.planeValue << ", alpha " << c.alpha << ", odd pixel "
              << c.oddPixel << c.oddPlane << ", mode " << c.drawMode << ", target " << t.getX() << "," << t.getY() << ", clipped "
              << clipped << ", vector level " << level;
        }
      }
    }
    img->release();
  }
  g->release();
}

// Nine-piece backgrounds as wide or as tall as their image (a scroll bar's
// track, a bar of fixed height), narrower or lower than both margins, with
// and without the centre taken from the colour.
uint64_t fittedBackgroundHash(bool withAlpha, bool centreFromColour) {
  const int cw = 61, ch = 47;
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  uint64_t h = kHashStart;
  struct Sheet {
    int w, h, l, t, r, b;
  };
  const Sheet sheets[] = {{12, 12, 4, 4, 4, 4}, {11, 9, 3, 2, 4, 3}, {6, 5, 3, 2, 3, 3}, {4, 3, 0, 0, 0, 0}};
  for (const Sheet& sheet : sheets) {
    TImage* img = noiseImage(sheet.w, sheet.h, withAlpha, static_cast<uint64_t>(sheet.w * 5 + sheet.h), true);
    if (withAlpha) {
      // Clear, opaque and part-covered rows and columns, as drawn art has.
      uint8_t* alpha = img->getAlphaPlane();
      for (int y = 0; y < sheet.h; ++y)
        for (int x = 0; x < sheet.w; ++x)
          alpha[y * sheet.w + x] = x == 0 || y == 0 ? 0 : x == sheet.w - 1 ? 175 : (x * 7 + y) % 5 == 0 ? 48 : 255;
    }
    TBackground* bg = new TBackground;
    bg->addRef();
    bg->setImage(img, TRectangle(sheet.l, sheet.t, sheet.r, sheet.b));
    bg->setImageMode(0);
    bg->setImageOption(centreFromColour);
    bg->setColor(TColor(0x3366CC), 200);
    const TRectangle targets[] = {
        {2, 3, sheet.w, 40},     {5, -6, sheet.w, 60},       {50, 1, sheet.w, 30}, {1, 2, 55, sheet.h},
        {-7, 30, 70, sheet.h},   {9, 9, sheet.w, sheet.h},   {3, 4, sheet.w, 2},   {3, 4, 2, sheet.h},
        {0, 0, sheet.w, 1},      {20, 20, 1, sheet.h},
    };
    h = drawnBackgroundsHash(h, g, cw, ch, bg, targets, TRectangle(4, 6, 40, 30), 11, sheet.h);
    bg->release();
    img->release();
  }
  g->release();
  return h;
}

TEST_F(PixelPin, NinePiecesFittedToTheirImageKeepTheirExactPixels) {
  struct Case {
    bool withAlpha, centreFromColour;
    uint64_t expected;
  } cases[] = {
      {false, false, 0xC53DCAA130F49C42ull},
      {true, false, 0x6F18E28444674826ull},
      {true, true, 0xC862ADEE09B5588Full},
  };
  for (int level : levels()) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (const Case& c : cases) {
      EXPECT_EQ(c.expected, fittedBackgroundHash(c.withAlpha, c.centreFromColour))
          << "alpha plane " << c.withAlpha << ", centre from colour " << c.centreFromColour << ", vector level " << level;
    }
  }
}

// Text in one font at every placement: inside, cut by each edge of the clip
// and of the surface, moved by the origin, part of a string, over random
// pixels, in several colours and graphics alphas; drawn by drawString or,
// kept, through a composed line (whose plane is blended as a colour through
// a plane, and gives drawString's pixels).
uint64_t textHash(int pixelHeight, int style, bool kept = false) {
  const int cw = 131, ch = 67;
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  auto* font = new TFont("DEFAULT", pixelHeight, static_cast<TFont::FontStyle>(style), 0);
  font->addRef();
  EXPECT_GE(font->getNativeFont(), 0);
  const std::string texts[] = {
      host::utf8ToCp949("현재 상영작 Avatar 3D"),
      host::utf8ToCp949("가나다 ABCxyz 0123!? 예매"),
      std::string("W\xFFi\x81 gjpqy|") + host::utf8ToCp949("뷁"),  // a broken sequence shows as '?'
  };
  struct Placement {
    int x, y;
    TRectangle clip;
  };
  const Placement placements[] = {
      {4, 3, {0, 0, cw, ch}},     {-9, 20, {0, 0, cw, ch}},   {100, 30, {0, 0, cw, ch}},
      {10, -8, {0, 0, cw, ch}},   {10, 56, {0, 0, cw, ch}},   {2, 10, {7, 14, 60, 9}},
      {50, 3, {53, 5, 3, 40}},    {-30, -5, {-20, -10, 300, 300}},
  };
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x123456, 0xF0810F};
  uint64_t h = kHashStart;
  int round = 0;
  for (const std::string& text : texts) {
    for (const Placement& p : placements) {
      for (int part : {-1, 5}) {
        ++round;
        Noise noise(static_cast<uint64_t>(pixelHeight * 100 + style * 10 + round));
        uint16_t* px = g->lockBuffer();
        for (int i = 0; i < cw * ch; ++i) px[i] = static_cast<uint16_t>(noise.next());
        g->reset();
        g->setClip(p.clip);
        g->setFont(font);
        g->setColor(TColor(colours[round % 4]));
        g->setAlpha(static_cast<uint8_t>(round % 3 == 0 ? 128 : 255));
        if (round % 5 == 0) g->translate(CZimPoint(3, -2));
        const int count = part < 0 ? static_cast<int>(text.size()) : part;
        if (kept) {
          TComposedLine line;
          g->drawComposedLine(CZimPoint(p.x, p.y), text.c_str(), count, line);
        } else {
          g->drawString(CZimPoint(p.x, p.y), text.c_str(), count);
        }
        h = hashPixels(h, g->lockBuffer(), static_cast<size_t>(cw) * ch);
      }
    }
  }
  g->setFont(nullptr);
  font->release();
  g->release();
  return h;
}

struct TextCase {
  int pixelHeight, style;
  uint64_t expected;
};
const TextCase kTextCases[] = {
      {10, 0, 0x7540E1E733913128ull}, {12, 0, 0x9B4AF49F3B30C585ull}, {12, 1, 0x29252A39C5501C77ull},
      {14, 2, 0x1AC4DC84052E0AA8ull}, {17, 4, 0x3BE58980221B6F9Full}, {20, 1, 0x455C7546182E13C8ull},
      {24, 7, 0x7082D6BCA54013A3ull}, {33, 0, 0x3A0D87CC8DD923A2ull},
};

TEST_F(PixelPin, TextKeepsItsExactPixels) {
  qevtest::TempProgramFolder home;  // the default fonts
  for (int level : levels()) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (const TextCase& c : kTextCases) {
      EXPECT_EQ(c.expected, textHash(c.pixelHeight, c.style))
          << "font " << c.pixelHeight << " style " << c.style << ", vector level " << level;
    }
  }
}

// The same text through kept lines gives the same pixels at every level.
TEST_F(PixelPin, KeptLinesGiveTheTextsExactPixels) {
  qevtest::TempProgramFolder home;  // the default fonts
  for (int level : levels()) {
    ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
    for (const TextCase& c : kTextCases) {
      EXPECT_EQ(c.expected, textHash(c.pixelHeight, c.style, true))
          << "font " << c.pixelHeight << " style " << c.style << ", vector level " << level;
    }
  }
}

// Text over one colour (the glyph rows that find every pixel under them one
// value take the colour's blend from a table): at every level the plain
// loops' pixels, with the background, the text's colour or both changed
// from one drawing to the next, and with spots of other pixels under some
// rows and whole columns of glyphs.
TEST_F(PixelPin, TextOverOneColourGivesThePlainPixels) {
  qevtest::TempProgramFolder home;  // the default fonts
  const int cw = 131, ch = 67;
  CZimGraphics* g = CZimGraphics::getGraphics(cw, ch);
  g->addRef();
  const std::string text = host::utf8ToCp949("현재 상영작 예매 Wy");
  struct Drawing {
    uint16_t under;
    uint32_t colour;
    bool spots;
  };
  const Drawing drawings[] = {
      {0xFFFF, 0x000000, false}, {0xFFFF, 0x000000, true}, {0xFFFF, 0xF0810F, false},
      {0x8410, 0xF0810F, false}, {0x0000, 0xFFFFFF, true}, {0xFFFF, 0x000000, false},
  };
  for (int pixelHeight : {20, 26, 30}) {
    auto* font = new TFont("DEFAULT", pixelHeight, TFont::FONT_STYLE_PLAIN, 0);
    font->addRef();
    // The plain loops' pixels first, then every other level's.
    std::vector<std::vector<uint16_t>> plain;
    for (int pass = 0; pass < 2; ++pass) {
      for (int level : levels()) {
        if ((pass == 0) != (level == TRgb565::VECTOR_BASE)) continue;
        ASSERT_EQ(level, TRgb565::limitVectorLevel(level));
        size_t k = 0;
        for (const Drawing& dr : drawings) {
          uint16_t* px = g->lockBuffer();
          std::fill(px, px + cw * ch, dr.under);
          if (dr.spots) {
            Noise noise(static_cast<uint64_t>(pixelHeight));
            for (int y = 0; y < ch; ++y) px[y * cw + 37] = static_cast<uint16_t>(noise.next());
            for (int x = 0; x < cw; x += 3) px[14 * cw + x] = static_cast<uint16_t>(noise.next());
          }
          g->reset();
          g->setClip(TRectangle(0, 0, cw, ch));
          g->setFont(font);
          g->setColor(TColor(dr.colour));
          g->drawString(CZimPoint(2, 4), text.c_str(), static_cast<int>(text.size()));
          g->drawString(CZimPoint(-5, 30), text.c_str(), static_cast<int>(text.size()));
          const std::vector<uint16_t> shown(px, px + cw * ch);
          if (pass == 0) {
            plain.push_back(shown);
          } else {
            EXPECT_TRUE(shown == plain[k]) << "font " << pixelHeight << ", drawing " << k << ", vector level " << level;
          }
          ++k;
        }
      }
    }
    g->setFont(nullptr);
    font->release();
  }
  g->release();
}

}  // namespace
