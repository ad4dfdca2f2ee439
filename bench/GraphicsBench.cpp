// The RGB565 renderer side by side with pixman on the same 480 x 800 RGB565
// surface (solid fill, fill at alpha 128, RGB565 blit, an image with an alpha
// plane over the surface against pixman's fastest path for that work, a
// premultiplied a8r8g8b8 source over r5g6b5), and cached text drawing against
// FreeType rendering the same glyphs uncached. Figures: both times and
// ratio = peer / ours (above 1: the renderer is faster).
//
// Before timing, each benchmark checks that both sides produced the same
// pixels: fills and blits exactly, blends within the rounding of the 33 alpha
// levels (the level of alpha a is floor(a / 8) / 32 where pixman takes
// a / 255 and rounds each 8-bit product: at most 2 of the 31 levels of red
// and blue and 3 of the 63 of green apart), text by the glyph coverage the
// renderer draws from, byte for byte FreeType's. A benchmark whose check fails
// reports the error instead of figures.
#include "base/TFont.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "host/Text.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int W = 480, H = 800;

// Both sides run in alternating batches; each keeps its best batch, so that
// neither gains from running first or last.
struct Timing {
  double ours = 1e30;
  double peer = 1e30;
};

double batch(int reps, const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing compare(int reps, const std::function<void()>& ours, const std::function<void()>& peer) {
  ours();
  peer();
  Timing t;
  for (int round = 0; round < 7; ++round) {
    t.ours = std::min(t.ours, batch(reps, ours));
    t.peer = std::min(t.peer, batch(reps, peer));
  }
  return t;
}

void report(benchmark::State& state, const Timing& t, int reps) {
  state.counters["ours_us"] = t.ours * 1e6 / reps;
  state.counters["peer_us"] = t.peer * 1e6 / reps;
  state.counters["ratio"] = t.peer / t.ours;
}

// How far apart the two sides' pixels may lie, in levels of each channel.
struct Tolerance {
  int red, green, blue;
};
constexpr Tolerance kExact{0, 0, 0};
constexpr Tolerance kAlphaLevels{2, 3, 2};

// Compares both sides' pixels channel by channel; on a difference beyond the
// tolerance the benchmark reports it and gives no figures.
bool samePixels(benchmark::State& state, const uint16_t* ours, const uint16_t* peer, Tolerance t) {
  int most[3] = {0, 0, 0};
  for (size_t i = 0; i < static_cast<size_t>(W) * H; ++i) {
    most[0] = std::max(most[0], std::abs((ours[i] >> 11) - (peer[i] >> 11)));
    most[1] = std::max(most[1], std::abs(((ours[i] >> 5) & 63) - ((peer[i] >> 5) & 63)));
    most[2] = std::max(most[2], std::abs((ours[i] & 31) - (peer[i] & 31)));
  }
  state.counters["diff_r"] = most[0];
  state.counters["diff_g"] = most[1];
  state.counters["diff_b"] = most[2];
  if (most[0] <= t.red && most[1] <= t.green && most[2] <= t.blue) return true;
  state.SkipWithError(("pixels differ from the peer's by " + std::to_string(most[0]) + "/" + std::to_string(most[1]) +
                       "/" + std::to_string(most[2]) + " levels (red/green/blue)")
                          .c_str());
  return false;
}

// The screen-sized target of both sides.
struct Surfaces {
  Surfaces() {
    g = CZimGraphics::getGraphics(W, H);
    g->addRef();
    g->setClip(TRectangle(0, 0, W, H));
    peer = pixman_image_create_bits(PIXMAN_r5g6b5, W, H, reinterpret_cast<uint32_t*>(peerPixels.data()), W * 2);
  }
  ~Surfaces() {
    pixman_image_unref(peer);
    g->release();
  }
  // Both targets to the same pixels.
  void fill(const std::vector<uint16_t>& pixels) {
    std::copy(pixels.begin(), pixels.end(), g->lockBuffer());
    std::copy(pixels.begin(), pixels.end(), peerPixels.begin());
  }
  bool same(benchmark::State& state, Tolerance t) { return samePixels(state, g->lockBuffer(), peerPixels.data(), t); }
  CZimGraphics* g;
  std::vector<uint16_t> peerPixels = std::vector<uint16_t>(W * H, 0xFFFF);
  pixman_image_t* peer;
};

// A background both sides start a blend from: every colour in a few rows.
std::vector<uint16_t> backdrop() {
  std::vector<uint16_t> pixels(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 40503u >> 3);
  return pixels;
}

// Both sides once from the same backdrop, their pixels compared; then, when
// they agree, both timed.
void checkedCompare(benchmark::State& state, Surfaces& s, Tolerance t, int reps, const std::function<void()>& ours,
                    const std::function<void()>& peer) {
  s.fill(backdrop());
  ours();
  peer();
  if (!s.same(state, t)) return;
  for (auto _ : state) report(state, compare(reps, ours, peer), reps);
}

// A W x H picture: RGB565 pixels and an alpha ramp, as a PNG for TImage and
// as pixman images for the peer.
struct Picture {
  Picture(bool withAlpha) {
    rgba.resize(static_cast<size_t>(W) * H * 4);
    pixels.resize(static_cast<size_t>(W) * H);
    alpha.resize(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        size_t i = static_cast<size_t>(y) * W + x;
        uint8_t r = static_cast<uint8_t>(x * 255 / W), gr = static_cast<uint8_t>(y * 255 / H), b = 0x80;
        uint8_t a = withAlpha ? static_cast<uint8_t>((x + y) & 0xFF) : 255;
        rgba[i * 4] = r;
        rgba[i * 4 + 1] = gr;
        rgba[i * 4 + 2] = b;
        rgba[i * 4 + 3] = a;
        pixels[i] = static_cast<uint16_t>((r >> 3) << 11 | (gr >> 2) << 5 | (b >> 3));
        alpha[i] = a;
      }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = W;
    image.height = H;
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> src = rgba;
    if (!withAlpha) {
      src.clear();
      for (size_t i = 0; i < rgba.size(); i += 4) src.insert(src.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, src.data(), 0, nullptr);
    encoded.resize(size);
    png_image_write_to_memory(&image, encoded.data(), &size, 0, src.data(), 0, nullptr);
    img = TImage::createImage(encoded.data(), static_cast<int>(encoded.size()));
    img->addRef();
    img->getPixels();  // decode before timing
    if (withAlpha) {
      // pixman's fastest form of the same work: the decoded pixels, each
      // channel widened to 8 bits as pixman widens RGB565, premultiplied.
      const uint16_t* decoded = img->getPixels();
      const uint8_t* plane = img->getAlphaPlane();
      premultiplied.resize(pixels.size());
      for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = decoded[i], a = plane ? plane[i] : 255;
        const uint32_t r = (p >> 11) << 3 | (p >> 13), g = ((p >> 5) & 63) << 2 | ((p >> 9) & 3),
                       b = (p & 31) << 3 | ((p >> 2) & 7);
        auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
        premultiplied[i] = a << 24 | times(r) << 16 | times(g) << 8 | times(b);
      }
      peerSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, premultiplied.data(), W * 4);
    } else {
      peerSource = pixman_image_create_bits(PIXMAN_r5g6b5, W, H, reinterpret_cast<uint32_t*>(pixels.data()), W * 2);
    }
  }
  ~Picture() {
    img->release();
    pixman_image_unref(peerSource);
  }
  std::vector<uint8_t> rgba, encoded, alpha;
  std::vector<uint16_t> pixels;
  std::vector<uint32_t> premultiplied;
  TImage* img;
  pixman_image_t* peerSource;
};

void BM_SolidFill(benchmark::State& state) {
  Surfaces s;
  pixman_color_t colour = {0x5656, 0xBDBD, 0xFFFF, 0xFFFF};
  pixman_rectangle16_t all = {0, 0, W, H};
  auto ours = [&] {
    s.g->setColor(TColor(0x56BDFF));
    s.g->fillRect(TRectangle(0, 0, W, H));
  };
  auto peer = [&] { pixman_image_fill_rectangles(PIXMAN_OP_SRC, s.peer, &colour, 1, &all); };
  checkedCompare(state, s, kExact, 100, ours, peer);
}
BENCHMARK(BM_SolidFill)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillAlpha128(benchmark::State& state) {
  Surfaces s;
  // Premultiplied at alpha 128.
  pixman_color_t colour = {0x2B2B, 0x5F5F, 0x8080, 0x8080};
  pixman_rectangle16_t all = {0, 0, W, H};
  auto ours = [&] {
    s.g->setColor(TColor(0x56BDFF));
    s.g->setAlpha(128);
    s.g->fillRect(TRectangle(0, 0, W, H));
  };
  auto peer = [&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, s.peer, &colour, 1, &all); };
  checkedCompare(state, s, kAlphaLevels, 100, ours, peer);
}
BENCHMARK(BM_FillAlpha128)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Rgb565Blit(benchmark::State& state) {
  Surfaces s;
  Picture p(false);
  auto ours = [&] { s.g->drawImage(CZimPoint(0, 0), p.img, nullptr, 0); };
  auto peer = [&] { pixman_image_composite(PIXMAN_OP_SRC, p.peerSource, nullptr, s.peer, 0, 0, 0, 0, 0, 0, W, H); };
  checkedCompare(state, s, kExact, 100, ours, peer);
}
BENCHMARK(BM_Rgb565Blit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AlphaImageOver(benchmark::State& state) {
  Surfaces s;
  Picture p(true);
  auto ours = [&] { s.g->drawImage(CZimPoint(0, 0), p.img, nullptr, 0); };
  auto peer = [&] { pixman_image_composite(PIXMAN_OP_OVER, p.peerSource, nullptr, s.peer, 0, 0, 0, 0, 0, 0, W, H); };
  checkedCompare(state, s, kAlphaLevels, 50, ours, peer);
}
BENCHMARK(BM_AlphaImageOver)->Iterations(1)->Unit(benchmark::kMillisecond);

// Whether the glyphs the renderer draws the text from are FreeType's own
// renderings of its characters: the same size, place and coverage.
bool sameGlyphs(benchmark::State& state, int font, const std::u16string& text, FT_Face face) {
  struct Drawn {
    std::vector<host::GlyphImage> images;
    std::vector<std::vector<uint8_t>> coverage;
  } drawn;
  host::forEachGlyph(font, text.data(), text.size(), 0, 0, [](void* context, const host::GlyphImage& g, int, int) {
    auto* d = static_cast<Drawn*>(context);
    d->images.push_back(g);
    std::vector<uint8_t> rows;
    for (int y = 0; y < g.height; ++y)
      rows.insert(rows.end(), g.coverage + y * g.pitch, g.coverage + y * g.pitch + g.width);
    d->coverage.push_back(std::move(rows));
  }, &drawn);
  bool same = drawn.images.size() == text.size();
  for (size_t i = 0; same && i < text.size(); ++i) {
    const host::GlyphImage& g = drawn.images[i];
    if (FT_Load_Char(face, text[i], FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      same = false;
      break;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    same = static_cast<int>(b.width) == g.width && static_cast<int>(b.rows) == g.height &&
           face->glyph->bitmap_left == g.left && face->glyph->bitmap_top == g.top;
    for (int y = 0; same && y < g.height; ++y)
      same = std::equal(b.buffer + y * b.pitch, b.buffer + y * b.pitch + g.width,
                        drawn.coverage[i].begin() + y * g.width);
  }
  if (!same) state.SkipWithError("the drawn glyphs differ from FreeType's");
  return same;
}

// 20 Korean characters, drawn from the glyph cache, against FreeType loading
// and rendering the same 20 glyphs each time.
void BM_KoreanLineCachedVsFreeType(benchmark::State& state) {
  Surfaces s;
  // 20 Korean characters.
  const std::string utf8 =
      "\xec\x98\x81\xed\x99\x94\xec\x98\x88\xeb\xa7\xa4\xea\xb7\xb9\xec\x9e\xa5\xec\x8b\x9c\xea\xb0\x84"
      "\xec\xa2\x8c\xec\x84\x9d\xea\xb2\xb0\xec\xa0\x9c\xec\xb7\xa8\xec\x86\x8c\xed\x99\x95\xec\x9d\xb8"
      "\xec\x84\xa0\xed\x83\x9d\xec\x84\xb1\xec\x9d\xb8";
  const std::string line = host::utf8ToCp949(utf8);
  const std::u16string u16 = host::utf8ToUtf16(utf8);
  TFont* font = new TFont("DEFAULT", TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_PLAIN);
  font->addRef();
  s.g->setFont(font);
  s.g->setColor(TColor(0));
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  FT_New_Face(lib, host::fontFileFor("DEFAULT", false).c_str(), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, 14);
  if (!sameGlyphs(state, font->getNativeFont(), u16, face)) {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    s.g->setFont(nullptr);
    font->release();
    return;
  }
  for (auto _ : state) {
    const int reps = 500;
    Timing t = compare(reps, [&] {
      s.g->drawString(CZimPoint(4, 4), line.c_str(), static_cast<int>(line.size()));
    },
        [&] {
      for (char16_t c : u16) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
      }
    });
    report(state, t, reps);
    state.counters["characters"] = static_cast<double>(u16.size());
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  s.g->setFont(nullptr);
  font->release();
}
BENCHMARK(BM_KoreanLineCachedVsFreeType)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
