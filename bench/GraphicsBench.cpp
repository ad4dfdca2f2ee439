// The RGB565 renderer side by side with peers doing the same work on the
// same 480 x 800 RGB565 surface:
//  - solid fill: the faster of the C library's wide fill (wmemset) and a
//    plain 16-bit fill loop; pixman;
//  - fill at alpha 128 and an image with an alpha plane over the surface:
//    the same blend formula as a plain loop the compiler vectorises for the
//    same vector level (pixel for pixel equal), and pixman's fastest path
//    for that work (a premultiplied a8r8g8b8 source over r5g6b5, within the
//    rounding of the 33 alpha levels);
//  - RGB565 blit: one memcpy of the whole frame, and pixman;
//  - cached text: FreeType with its own glyph cache (FTC_SBitCache) blending
//    into RGB565 with the same 33-level rule, pixel for pixel equal.
// Figures that depend on the vector level run at every level the processor
// has, each with below_ratio (our side at the level below / at this level,
// in the same alternating runs) and the form the hot path takes (form).
// ratio = peer time / our time (above 1: the renderer is faster), the
// median of the alternating runs with its minimum and maximum; the pixman
// figures carry the prefix pixman_.
//
// Before timing, each benchmark checks that the sides produced the same
// pixels: the same-formula loops, FreeType and memcpy exactly; pixman's
// blends within the rounding of the 33 alpha levels (the level of alpha a is
// floor(a / 8) / 32 where pixman takes a / 255 and rounds each 8-bit
// product: at most 2 of the 31 levels of red and blue and 3 of the 63 of
// green apart). A benchmark whose check fails reports the error instead of
// figures.
#include "base/TFont.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "host/Text.h"

#include "BenchSupport.h"
#include "GlyphPeer.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H
#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int W = 480, H = 800;

// How far apart the two sides' pixels may lie, in levels of each channel.
struct Tolerance {
  int red, green, blue;
};
constexpr Tolerance kExact{0, 0, 0};
constexpr Tolerance kAlphaLevels{2, 3, 2};

// Compares both sides' pixels channel by channel; on a difference beyond the
// tolerance the benchmark reports it and gives no figures.
bool samePixels(benchmark::State& state, const uint16_t* ours, const uint16_t* peer, Tolerance t,
                const std::string& prefix) {
  int most[3] = {0, 0, 0};
  for (size_t i = 0; i < static_cast<size_t>(W) * H; ++i) {
    most[0] = std::max(most[0], std::abs((ours[i] >> 11) - (peer[i] >> 11)));
    most[1] = std::max(most[1], std::abs(((ours[i] >> 5) & 63) - ((peer[i] >> 5) & 63)));
    most[2] = std::max(most[2], std::abs((ours[i] & 31) - (peer[i] & 31)));
  }
  state.counters[prefix + "diff_r"] = most[0];
  state.counters[prefix + "diff_g"] = most[1];
  state.counters[prefix + "diff_b"] = most[2];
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
  bool same(benchmark::State& state, Tolerance t, const std::string& prefix) {
    return samePixels(state, g->lockBuffer(), peerPixels.data(), t, prefix);
  }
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

// Our side and one peer once from the same backdrop, their pixels
// compared; then, when they agree, both timed in alternating runs and
// reported under the prefix ("" for the peer the goal is set against).
//
// A peer that only writes (fills, copies) is timed as `timed`, the same
// work into our side's surface: the two sides then write the same memory,
// so that where the pages of two buffers happen to lie in the caches does
// not weigh on one side.
bool checkedCompare(benchmark::State& state, Surfaces& s, Tolerance t, int reps, const std::function<void()>& ours,
                    const std::function<void()>& peer, double goal, int level, const std::string& prefix = "",
                    const std::function<void()>& timed = nullptr, int runs = qevbench::kRuns) {
  s.fill(backdrop());
  ours();
  peer();
  if (!s.same(state, t, prefix)) return false;
  const qevbench::Runs r = qevbench::alternate(reps, ours, timed ? timed : peer, runs);
  state.counters["ours_us"] = qevbench::median(r.ours) * 1e6;
  state.counters[prefix + "peer_us"] = qevbench::median(r.peer) * 1e6;
  qevbench::reportRatios(state, qevbench::ratiosOf(r), goal, prefix);
  qevbench::reportContext(state, level, static_cast<int>(r.ours.size()));
  return true;
}

// The blend formula as anyone would write it from its description, one
// plain loop a row for the compiler to vectorise: each channel
// d + floor((s - d) * level / 32), the level from the plane value a under
// the graphics alpha as min(32, floor((a * alpha / 256) / 8)) with 254 and
// above taken as 32, or one fixed level.
template <bool kPlane>
__attribute__((always_inline)) inline void formulaRow(uint16_t* __restrict d, const uint16_t* __restrict s,
                                                      uint16_t colour, const uint8_t* __restrict a, int n, int alpha,
                                                      int fixed) {
  // In 16-bit lanes throughout (every product fits), the widest vectors.
  auto mix = [](int16_t from, int16_t to, int16_t level) {
    return static_cast<int16_t>(from + static_cast<int16_t>(static_cast<int16_t>((to - from) * level) >> 5));
  };
  for (int i = 0; i < n; ++i) {
    const uint16_t src = s ? s[i] : colour, dst = d[i];
    int16_t level = static_cast<int16_t>(fixed);
    if constexpr (kPlane) {
      const uint16_t scaled = static_cast<uint16_t>(static_cast<uint16_t>(a[i] * alpha) >> 8);
      level = static_cast<int16_t>(scaled >= 254 ? 32 : scaled >> 3);
    }
    const int16_t r = mix(static_cast<int16_t>(dst >> 11), static_cast<int16_t>(src >> 11), level);
    const int16_t g = mix(static_cast<int16_t>((dst >> 5) & 63), static_cast<int16_t>((src >> 5) & 63), level);
    const int16_t b = mix(static_cast<int16_t>(dst & 31), static_cast<int16_t>(src & 31), level);
    d[i] = static_cast<uint16_t>(r << 11 | g << 5 | b);
  }
}

struct FormulaRows {
  uint16_t* d;
  int dPitch;
  const uint16_t* s;  // null: the colour
  const uint8_t* a;   // null: the fixed level
  int sPitch, n, rows, alpha, fixed;
  uint16_t colour;
};

template <bool kPlane>
__attribute__((always_inline)) inline void formulaRowsBody(const FormulaRows& t) {
  for (int y = 0; y < t.rows; ++y)
    formulaRow<kPlane>(t.d + static_cast<size_t>(y) * t.dPitch, t.s ? t.s + static_cast<size_t>(y) * t.sPitch : nullptr,
                       t.colour, t.a ? t.a + static_cast<size_t>(y) * t.sPitch : nullptr, t.n, t.alpha, t.fixed);
}
void formulaPlain(const FormulaRows& t) { t.a ? formulaRowsBody<true>(t) : formulaRowsBody<false>(t); }
__attribute__((target("avx2"))) void formulaAvx2(const FormulaRows& t) {
  t.a ? formulaRowsBody<true>(t) : formulaRowsBody<false>(t);
}
__attribute__((target("avx512f,avx512bw,avx512vl"))) void formulaAvx512(const FormulaRows& t) {
  t.a ? formulaRowsBody<true>(t) : formulaRowsBody<false>(t);
}
// The same loop for rows narrower than a full vector of the level: the
// compiler sends a row shorter than its vector (16 pixels at AVX2, 32 at
// AVX-512) down the scalar tail whole, so a glyph row 12-15 pixels wide would
// blend one pixel at a time at AVX2 while SSE2 does eight at once. Compiled
// for the level with narrower vectors preferred, such rows take the level's
// instructions eight (or sixteen) pixels at a time.
// (GCC's option; clang takes no vector width in the target attribute.)
#if defined(__clang__)
#define QEV_PEER_WIDTH(isa, bits) __attribute__((target(isa)))
#else
#define QEV_PEER_WIDTH(isa, bits) __attribute__((target(isa ",prefer-vector-width=" #bits)))
#endif
QEV_PEER_WIDTH("avx2", 128) void formulaAvx2Narrow(const FormulaRows& t) {
  t.a ? formulaRowsBody<true>(t) : formulaRowsBody<false>(t);
}
QEV_PEER_WIDTH("avx512f,avx512bw,avx512vl", 128) void formulaAvx512Narrow(const FormulaRows& t) {
  t.a ? formulaRowsBody<true>(t) : formulaRowsBody<false>(t);
}
QEV_PEER_WIDTH("avx512f,avx512bw,avx512vl", 256) void formulaAvx512Half(const FormulaRows& t) {
  t.a ? formulaRowsBody<true>(t) : formulaRowsBody<false>(t);
}
// The loop compiled for the level in force, at the vector width that suits
// the row.
void formulaRows(const FormulaRows& t) {
  const int level = TRgb565::vectorLevel();
  if (level >= TRgb565::VECTOR_AVX512)
    return t.n >= 32 ? formulaAvx512(t) : t.n >= 16 ? formulaAvx512Half(t) : formulaAvx512Narrow(t);
  if (level >= TRgb565::VECTOR_AVX2) return t.n >= 16 ? formulaAvx2(t) : formulaAvx2Narrow(t);
  formulaPlain(t);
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

// The runs of the figures at parity by design (ours the same work as the
// peer's: the fill and the blit).
constexpr int kParityRuns = 21;

// A plain fill of n 16-bit pixels, kept as a loop (not turned into a call).
__attribute__((noinline)) void fillLoop(uint16_t* p, size_t n, uint16_t colour) {
  for (size_t i = 0; i < n; ++i) p[i] = colour;
}

void BM_SolidFill(benchmark::State& state) {
  Surfaces s;
  const uint16_t rgb565 = TRgb565::fromColor(0x56BDFF);
  pixman_color_t colour = {0x5656, 0xBDBD, 0xFFFF, 0xFFFF};
  pixman_rectangle16_t all = {0, 0, W, H};
  auto ours = [&] {
    s.g->setColor(TColor(0x56BDFF));
    s.g->fillRect(TRectangle(0, 0, W, H));
  };
  // The strongest peer filling the same pixels: the C library's wide fill
  // (two pixels a wide character) or a plain 16-bit fill loop, whichever
  // is faster here (peer_loop: 1 for the loop).
  auto wide = [&](uint16_t* p) {
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(rgb565 | rgb565 << 16), static_cast<size_t>(W) * H / 2);
    benchmark::DoNotOptimize(p);
  };
  auto loop = [&](uint16_t* p) {
    fillLoop(p, static_cast<size_t>(W) * H, rgb565);
    benchmark::DoNotOptimize(p);
  };
  uint16_t* surface = s.g->lockBuffer();
  const qevbench::Runs trial = qevbench::alternate(50, [&] { wide(surface); }, [&] { loop(surface); }, 3);
  const bool loopFaster = qevbench::median(trial.peer) < qevbench::median(trial.ours);
  auto peerInto = [&](uint16_t* p) { loopFaster ? loop(p) : wide(p); };
  auto pixman = [&] { pixman_image_fill_rectangles(PIXMAN_OP_SRC, s.peer, &colour, 1, &all); };
  for (auto _ : state) {
    // A figure at parity by design: more runs than the others, so that its
    // median moves less with the processor's changes of speed.
    checkedCompare(state, s, kExact, 100, ours, [&] { peerInto(s.peerPixels.data()); }, 0.98, qevbench::kNoLevel, "",
                   [&] { peerInto(surface); }, kParityRuns) &&
        checkedCompare(state, s, kExact, 100, ours, pixman, 0, qevbench::kNoLevel, "pixman_", nullptr, kParityRuns);
    state.counters["peer_loop"] = loopFaster;
  }
}
BENCHMARK(BM_SolidFill)->Iterations(1)->Unit(benchmark::kMillisecond);

void fillAlpha128(benchmark::State& state, int level) {
  Surfaces s;
  auto ours = [&] {
    s.g->setColor(TColor(0x56BDFF));
    s.g->setAlpha(128);
    s.g->fillRect(TRectangle(0, 0, W, H));
  };
  auto loop = [&] {
    formulaRows(FormulaRows{s.peerPixels.data(), W, nullptr, nullptr, 0, W, H, 256, TRgb565::level33(128),
                            TRgb565::fromColor(0x56BDFF)});
  };
  // Premultiplied at alpha 128.
  pixman_color_t colour = {0x2B2B, 0x5F5F, 0x8080, 0x8080};
  pixman_rectangle16_t all = {0, 0, W, H};
  auto pixman = [&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, s.peer, &colour, 1, &all); };
  for (auto _ : state) {
    checkedCompare(state, s, kExact, 100, ours, loop, 1.0, level) &&
        checkedCompare(state, s, kAlphaLevels, 100, ours, pixman, 0, level, "pixman_");
    qevbench::reportBelow(state, level, TRgb565::formOf(TRgb565::PATH_BLEND), 100, ours);
  }
}

void BM_Rgb565Blit(benchmark::State& state) {
  Surfaces s;
  Picture p(false);
  auto ours = [&] { s.g->drawImage(CZimPoint(0, 0), p.img, nullptr, 0); };
  // The whole frame's bytes in one copy: what any blit of the picture must
  // at least move.
  auto frame = [&](uint16_t* into) {
    std::memcpy(into, p.img->getPixels(), static_cast<size_t>(W) * H * sizeof(uint16_t));
    benchmark::DoNotOptimize(into);
  };
  auto pixman = [&] {
    pixman_image_composite(PIXMAN_OP_SRC, p.peerSource, nullptr, s.peer, 0, 0, 0, 0, 0, 0, W, H);
  };
  uint16_t* surface = s.g->lockBuffer();
  for (auto _ : state) {
    // At parity by design, as the fill.
    checkedCompare(state, s, kExact, 100, ours, [&] { frame(s.peerPixels.data()); }, 0.98, qevbench::kNoLevel, "",
                   [&] { frame(surface); }, kParityRuns) &&
        checkedCompare(state, s, kExact, 100, ours, pixman, 0, qevbench::kNoLevel, "pixman_", nullptr, kParityRuns);
  }
}
BENCHMARK(BM_Rgb565Blit)->Iterations(1)->Unit(benchmark::kMillisecond);

void alphaImageOver(benchmark::State& state, int level) {
  Surfaces s;
  Picture p(true);
  auto ours = [&] { s.g->drawImage(CZimPoint(0, 0), p.img, nullptr, 0); };
  auto loop = [&] {
    formulaRows(FormulaRows{s.peerPixels.data(), W, p.img->getPixels(), p.img->getAlphaPlane(), W, W, H, 255, 32, 0});
  };
  auto pixman = [&] {
    pixman_image_composite(PIXMAN_OP_OVER, p.peerSource, nullptr, s.peer, 0, 0, 0, 0, 0, 0, W, H);
  };
  for (auto _ : state) {
    checkedCompare(state, s, kExact, 50, ours, loop, 1.0, level) &&
        checkedCompare(state, s, kAlphaLevels, 50, ours, pixman, 0, level, "pixman_");
    qevbench::reportBelow(state, level, TRgb565::formOf(TRgb565::PATH_BLEND), 50, ours);
  }
}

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

// FreeType with its own cache: faces, sizes, character maps and rendered
// glyph bitmaps held by the cache manager, as a program using FreeType
// for repeated text would hold them.
//
// Its library allocates through calloc: FreeType 2.12's SBit cache, given
// memory as malloc leaves it, was seen to load the line's glyphs again at
// every lookup once the heap held freed blocks (a line took about 95 us
// instead of 6-8; in a 40-line program with FreeType alone too, where it
// came and went with a few hundred freed strings before the cache was made).
// Zeroed memory keeps it caching whatever ran before.
struct CachedFreeType {
  explicit CachedFreeType(const std::string& path, int pixels) : path(path) {
    ok = FT_New_Library(&zeroed, &lib) == 0;
    if (ok) {
      FT_Add_Default_Modules(lib);
      FT_Set_Default_Properties(lib);
    }
    ok = ok &&
         FTC_Manager_New(lib, 1, 1, 0, &CachedFreeType::requester, this, &manager) == 0 &&
         FTC_CMapCache_New(manager, &cmaps) == 0 && FTC_SBitCache_New(manager, &sbits) == 0;
    type.face_id = this;
    type.width = 0;
    type.height = static_cast<FT_UInt>(pixels);
    type.flags = FT_LOAD_DEFAULT | FT_LOAD_RENDER;
  }
  ~CachedFreeType() {
    if (manager) FTC_Manager_Done(manager);
    if (lib) FT_Done_Library(lib);
  }
  static FT_Error requester(FTC_FaceID id, FT_Library lib, FT_Pointer, FT_Face* face) {
    return FT_New_Face(lib, static_cast<CachedFreeType*>(id)->path.c_str(), 0, face);
  }
  // The text in the colour over the surface at the coverage's 33 levels,
  // its baseline at y, clipped to the surface, each glyph's rows by the
  // peer's blend (rows).
  void draw(uint16_t* pixels, const std::u16string& text, int x, int baseline, uint16_t colour) {
    int pen = x;
    for (char16_t c : text) {
      const FT_UInt index = FTC_CMapCache_Lookup(cmaps, this, -1, c);
      FTC_SBit sbit = nullptr;
      if (FTC_SBitCache_Lookup(sbits, &type, index, &sbit, nullptr) != 0 || !sbit) continue;
      const int gx = pen + sbit->left, gy = baseline - sbit->top;
      const int x0 = std::max(gx, 0), x1 = std::min(gx + static_cast<int>(sbit->width), W);
      const int y0 = std::max(gy, 0), y1 = std::min(gy + static_cast<int>(sbit->height), H);
      if (x1 > x0 && y1 > y0)
        rows(glyphpeer::Box{pixels + static_cast<size_t>(y0) * W + x0, W,
                            sbit->buffer + static_cast<size_t>(y0 - gy) * sbit->pitch + (x0 - gx), sbit->pitch,
                            sbit->buffer + static_cast<size_t>(sbit->pitch) * sbit->height, x1 - x0, y1 - y0, W - x0,
                            colour});
      pen += sbit->xadvance;
    }
  }
  glyphpeer::RowsFn rows = nullptr;

  // The two halves of draw apart, for the account of where its time goes:
  // the cache's look-ups of the text's glyphs (and their boxes), and the
  // blend of boxes looked up before.
  struct Looked {
    FTC_SBit sbit;
    int gx, gy;
  };
  void lookUp(const std::u16string& text, int x, int baseline, std::vector<Looked>& out) {
    out.clear();
    int pen = x;
    for (char16_t c : text) {
      const FT_UInt index = FTC_CMapCache_Lookup(cmaps, this, -1, c);
      FTC_SBit sbit = nullptr;
      if (FTC_SBitCache_Lookup(sbits, &type, index, &sbit, nullptr) != 0 || !sbit) continue;
      out.push_back({sbit, pen + sbit->left, baseline - sbit->top});
      pen += sbit->xadvance;
    }
  }
  void blend(uint16_t* pixels, const std::vector<Looked>& looked, uint16_t colour) {
    for (const Looked& l : looked) {
      const FTC_SBit sbit = l.sbit;
      const int x0 = std::max(l.gx, 0), x1 = std::min(l.gx + static_cast<int>(sbit->width), W);
      const int y0 = std::max(l.gy, 0), y1 = std::min(l.gy + static_cast<int>(sbit->height), H);
      if (x1 > x0 && y1 > y0)
        rows(glyphpeer::Box{pixels + static_cast<size_t>(y0) * W + x0, W,
                            sbit->buffer + static_cast<size_t>(y0 - l.gy) * sbit->pitch + (x0 - l.gx), sbit->pitch,
                            sbit->buffer + static_cast<size_t>(sbit->pitch) * sbit->height, x1 - x0, y1 - y0, W - x0,
                            colour});
    }
  }
  static void* allocate(FT_Memory, long size) { return std::calloc(1, static_cast<size_t>(size)); }
  static void release(FT_Memory, void* block) { std::free(block); }
  static void* reallocate(FT_Memory, long, long size, void* block) {
    return std::realloc(block, static_cast<size_t>(size));
  }
  FT_MemoryRec_ zeroed{nullptr, &CachedFreeType::allocate, &CachedFreeType::release, &CachedFreeType::reallocate};
  std::string path;
  FT_Library lib = nullptr;
  FTC_Manager manager = nullptr;
  FTC_CMapCache cmaps = nullptr;
  FTC_SBitCache sbits = nullptr;
  FTC_ImageTypeRec type{};
  bool ok = false;
};

// Seconds FreeType takes to load and render the text's glyphs without a
// cache (the least of three passes): what a cache that keeps nothing costs.
double uncachedSeconds(FT_Face face, const std::u16string& text) {
  double least = 1e30;
  for (int pass = 0; pass < 3; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    for (char16_t c : text)
      if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return least;
}

// Korean lines of 20 characters drawn from the glyph cache, against
// FreeType with its cache drawing the same lines into the same surface with
// the peer's blend of the level (bench/GlyphPeer.h): one line again and
// again (the line the graphics keep placed), or 1024 distinct lines in turn,
// more than the graphics keep (each is placed again: its characters
// converted and their glyphs looked up), made of 40 characters whose glyphs
// both caches hold.
void koreanText(benchmark::State& state, int level, bool distinct) {
  Surfaces s;
  // 20 Korean characters.
  const std::string utf8 =
      "\xec\x98\x81\xed\x99\x94\xec\x98\x88\xeb\xa7\xa4\xea\xb7\xb9\xec\x9e\xa5\xec\x8b\x9c\xea\xb0\x84"
      "\xec\xa2\x8c\xec\x84\x9d\xea\xb2\xb0\xec\xa0\x9c\xec\xb7\xa8\xec\x86\x8c\xed\x99\x95\xec\x9d\xb8"
      "\xec\x84\xa0\xed\x83\x9d\xec\x84\xb1\xec\x9d\xb8";
  std::vector<std::string> lines;
  std::vector<std::u16string> u16s;
  std::u16string pool = host::utf8ToUtf16(utf8);
  if (!distinct) {
    lines.push_back(host::utf8ToCp949(utf8));
    u16s.push_back(pool);
  } else {
    // The line's characters and 20 more syllables spread over the block.
    for (char16_t k = 0; k < 20; ++k) pool += static_cast<char16_t>(0xAC00 + (k * 557 + 31) % 11172);
    uint32_t seed = 12345;
    std::set<std::u16string> seen;
    while (u16s.size() < 1024) {
      std::u16string u;
      for (int i = 0; i < 20; ++i) {
        seed = seed * 1664525u + 1013904223u;
        u += pool[(seed >> 16) % pool.size()];
      }
      if (!seen.insert(u).second) continue;
      lines.push_back(host::utf16ToCp949(u.data(), u.size()));
      u16s.push_back(u);
    }
  }
  const std::string path = host::fontFileFor("DEFAULT", false);
  TFont* font = new TFont("DEFAULT", TFont::FONT_SIZE_LARGE, TFont::FONT_STYLE_PLAIN);
  font->addRef();
  s.g->setFont(font);
  s.g->setColor(TColor(0x102030));
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  FT_New_Face(lib, path.c_str(), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, 14);
  const bool glyphsSame = sameGlyphs(state, font->getNativeFont(), pool, face);
  const double uncached = uncachedSeconds(face, u16s[0]);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  CachedFreeType cached(path, 14);
  if (glyphsSame && !cached.ok) state.SkipWithError("FreeType's cache did not start");
  if (glyphsSame && cached.ok) {
    const int baseline = 4 + font->getAscent();
    const uint16_t colour = TRgb565::fromColor(0x102030);
    size_t ourNext = 0, peerNext = 0;
    auto ours = [&] {
      const std::string& line = lines[ourNext++ % lines.size()];
      s.g->drawString(CZimPoint(4, 4), line.c_str(), static_cast<int>(line.size()));
    };
    auto peer = [&] { cached.draw(s.peerPixels.data(), u16s[peerNext++ % u16s.size()], 4, baseline, colour); };
    // The peer's arithmetic: the faster of its two forms on these lines,
    // both checked to give our pixels.
    bool formsSame = true;
    for (bool inPlace : {true, false}) {
      cached.rows = glyphpeer::rowsOf(level, inPlace);
      s.fill(backdrop());
      ourNext = peerNext = 0;
      ours();
      peer();
      formsSame = formsSame && s.same(state, kExact, inPlace ? "in_place_" : "apart_");
    }
    if (!formsSame) {
      s.g->setFont(nullptr);
      font->release();
      return;
    }
    for (size_t i = 0; i < lines.size(); ++i) peer();
    const qevbench::Runs trial = qevbench::alternate(
        200, [&] { cached.rows = glyphpeer::rowsOf(level, true), peer(); },
        [&] { cached.rows = glyphpeer::rowsOf(level, false), peer(); }, 3);
    const bool inPlace = qevbench::median(trial.ours) <= qevbench::median(trial.peer);
    cached.rows = glyphpeer::rowsOf(level, inPlace);
    // Every line drawn once by both: their glyphs in both caches.
    for (size_t i = 0; i < lines.size(); ++i) ours();
    ourNext = peerNext = 0;
    for (auto _ : state) {
      // The same text: at least 4 x FreeType at AVX2, 3 x at the plain level
      // (5 x at AVX-512); lines beyond those kept: 2.5 x.
      const double goal = distinct ? 2.5 : level >= TRgb565::VECTOR_AVX512 ? 5.0 : level >= TRgb565::VECTOR_AVX2 ? 4.0 : 3.0;
      if (!checkedCompare(state, s, kExact, 500, ours, peer, goal, level)) continue;
      state.counters["characters"] = static_cast<double>(u16s[0].size());
      state.counters["lines"] = static_cast<double>(lines.size());
      state.counters["peer_in_place"] = inPlace;
      state.counters["uncached_us"] = uncached * 1e6;
      // A cache that keeps the line costs a small part of rendering it.
      if (state.counters["peer_us"] > 0.5 * uncached * 1e6)
        state.SkipWithError("FreeType's cache loads the glyphs again: the peer costs more than half of rendering");
      qevbench::reportBelow(state, level, TRgb565::formOf(TRgb565::PATH_TEXT), 500, ours);
      // Where the time goes (no goals): the peer's look-ups and its blend
      // apart, our side with the glyphs placed but nothing blended (a clip
      // of one pixel away from the text), the glyph pixels a line has.
      std::vector<CachedFreeType::Looked> looked;
      cached.lookUp(u16s[0], 4, baseline, looked);
      double pixels = 0;
      for (const auto& l : looked) pixels += static_cast<double>(l.sbit->width) * l.sbit->height;
      auto best = [](const std::function<void()>& fn) {
        double least = 1e30;
        for (int r = 0; r < 7; ++r) least = std::min(least, qevbench::batch(500, fn) / 500);
        return least * 1e6;
      };
      size_t next = 0;
      state.counters["peer_lookups_us"] = best([&] { cached.lookUp(u16s[next++ % u16s.size()], 4, baseline, looked); });
      cached.lookUp(u16s[0], 4, baseline, looked);
      state.counters["peer_blend_us"] = best([&] { cached.blend(s.peerPixels.data(), looked, colour); });
      s.g->setClip(TRectangle(W - 1, H - 1, 1, 1));
      ourNext = 0;
      state.counters["ours_placing_us"] = best(ours);
      s.g->setClip(TRectangle(0, 0, W, H));
      state.counters["line_pixels"] = pixels;
    }
  }
  s.g->setFont(nullptr);
  font->release();
}

void registerLevelled() {
  qevbench::registerAtEveryLevel("BM_FillAlpha128", fillAlpha128);
  qevbench::registerAtEveryLevel("BM_AlphaImageOver", alphaImageOver);
  qevbench::registerAtEveryLevel("BM_KoreanLineCachedVsCachedFreeType",
                                 [](benchmark::State& state, int level) { koreanText(state, level, false); });
  qevbench::registerAtEveryLevel("BM_KoreanDistinctLinesVsCachedFreeType",
                                 [](benchmark::State& state, int level) { koreanText(state, level, true); });
}

}  // namespace

int main(int argc, char** argv) {
  registerLevelled();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
