// The RGB565 renderer side by side with pixman on the same 480 x 800 RGB565
// surface (solid fill, fill at alpha 128, RGB565 blit, an image with an alpha
// plane over the surface), and cached text drawing against FreeType rendering
// the same glyphs uncached. Figures: both times and ratio = peer / ours
// (above 1: the renderer is faster).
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

#include <chrono>
#include <cstring>
#include <functional>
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
  CZimGraphics* g;
  std::vector<uint16_t> peerPixels = std::vector<uint16_t>(W * H, 0xFFFF);
  pixman_image_t* peer;
};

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
    peerSource = pixman_image_create_bits(PIXMAN_r5g6b5, W, H, reinterpret_cast<uint32_t*>(pixels.data()), W * 2);
    peerMask = withAlpha ? pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(alpha.data()), W)
                         : nullptr;
  }
  ~Picture() {
    img->release();
    pixman_image_unref(peerSource);
    if (peerMask) pixman_image_unref(peerMask);
  }
  std::vector<uint8_t> rgba, encoded, alpha;
  std::vector<uint16_t> pixels;
  TImage* img;
  pixman_image_t* peerSource;
  pixman_image_t* peerMask;
};

void BM_SolidFill(benchmark::State& state) {
  Surfaces s;
  pixman_color_t colour = {0x5656, 0xBDBD, 0xFFFF, 0xFFFF};
  pixman_rectangle16_t all = {0, 0, W, H};
  for (auto _ : state) {
    const int reps = 100;
    Timing t = compare(reps, [&] {
      s.g->setColor(TColor(0x56BDFF));
      s.g->fillRect(TRectangle(0, 0, W, H));
    },
        [&] { pixman_image_fill_rectangles(PIXMAN_OP_SRC, s.peer, &colour, 1, &all); });
    report(state, t, reps);
  }
}
BENCHMARK(BM_SolidFill)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillAlpha128(benchmark::State& state) {
  Surfaces s;
  // Premultiplied at alpha 128.
  pixman_color_t colour = {0x2B2B, 0x5F5F, 0x8080, 0x8080};
  pixman_rectangle16_t all = {0, 0, W, H};
  for (auto _ : state) {
    const int reps = 100;
    Timing t = compare(reps, [&] {
      s.g->setColor(TColor(0x56BDFF));
      s.g->setAlpha(128);
      s.g->fillRect(TRectangle(0, 0, W, H));
    },
        [&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, s.peer, &colour, 1, &all); });
    report(state, t, reps);
  }
}
BENCHMARK(BM_FillAlpha128)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Rgb565Blit(benchmark::State& state) {
  Surfaces s;
  Picture p(false);
  for (auto _ : state) {
    const int reps = 100;
    Timing t = compare(reps, [&] { s.g->drawImage(CZimPoint(0, 0), p.img, nullptr, 0); },
        [&] {
      pixman_image_composite(PIXMAN_OP_SRC, p.peerSource, nullptr, s.peer, 0, 0, 0, 0, 0, 0, W, H);
    });
    report(state, t, reps);
  }
}
BENCHMARK(BM_Rgb565Blit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AlphaImageOver(benchmark::State& state) {
  Surfaces s;
  Picture p(true);
  for (auto _ : state) {
    const int reps = 50;
    Timing t = compare(reps, [&] { s.g->drawImage(CZimPoint(0, 0), p.img, nullptr, 0); },
        [&] {
      pixman_image_composite(PIXMAN_OP_OVER, p.peerSource, p.peerMask, s.peer, 0, 0, 0, 0, 0, 0, W, H);
    });
    report(state, t, reps);
  }
}
BENCHMARK(BM_AlphaImageOver)->Iterations(1)->Unit(benchmark::kMillisecond);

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
