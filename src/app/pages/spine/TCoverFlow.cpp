#include "app/pages/spine/TCoverFlow.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "app/data/AppHelpers.h"
#include "app/pages/spine/TAppResources.h"
#include "base/CZimPoint.h"
#include "base/TEvent.h"
#include "base/TTimer.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "graphics/TRgb565.h"
#include "ids/CommonResource.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

// Slots at phase 0 (x, y, width, height in component coordinates); slot 5 is
// the poster entering from the left.
constexpr int kSlotTable[6][4] = {
    {12, 60, 114, 160}, {144, 36, 148, 208}, {312, 14, 180, 260},
    {508, 36, 148, 208}, {674, 60, 114, 160}, {-86, 86, 80, 112},
};
// Where slot 4 goes over one slot step (towards (812, 86, 78, 108)).
constexpr int kSlot4Move[4] = {138, 26, -36, -52};

// Drags: moves shorter than this do nothing; a move steps one sub-step per
// kDragStep pixels, at most four.
constexpr int kDragMin = 20;
// Taps: quicker than this, nearer than kTapSlack to the press, between these
// rows of the window.
constexpr int kTapMs = 300;
constexpr int kTapSlack = 60;
constexpr int kTapTop = 70;
constexpr int kTapBottom = 330;

constexpr int kFlingIntervalMs = 5;
constexpr int kSnapIntervalMs = 10;

int dragSteps(int d) {
  if (d < 48) return 1;
  if (d < 96) return 2;
  if (d < 144) return 3;
  return 4;
}

int flingSteps(int v) {
  if (v <= 1000) return 2;
  if (v <= 1300) return 3;
  if (v <= 1700) return 4;
  return 5;
}

// A poster buffer, with room past its last row for the 64-pixel windows of
// the row scaling.
constexpr size_t kItemPixels = static_cast<size_t>(TCoverFlow::kPosterWidth) * TCoverFlow::kPosterHeight + 64;

void* stepsArgument(int steps) { return reinterpret_cast<void*>(static_cast<intptr_t>(steps)); }

}  // namespace

// The source column of each scaled column of a poster row, as scaleImage
// samples them, prepared once per width, and the forms a row is written in:
// at AVX-512, 32 columns at a time picked out of a window of 64 source
// pixels by one word permute; at AVX2, 16 columns by byte shuffles of two
// windows of sixteen source pixels (eight columns a window); where a width's
// columns spread too far for those windows (narrow posters), the next form
// down; at the plain level runs of consecutive source columns are copied
// whole (up to eight pixels, each run writing past its length and the next
// one over that).
struct TCoverFlow::RowPlan {
  static constexpr int kRunPixels = 8;
  struct Run {
    uint16_t source;
    uint16_t length;
  };
  struct alignas(16) Group {
    uint8_t low[16];   // bytes taken from the window's first eight pixels
    uint8_t high[16];  // and from its second eight
    uint16_t source;   // the window's first pixel
  };
  // Sixteen columns from `column` on: two groups side by side, their
  // windows (from source pixels `first` and `second`) in the two halves of a
  // 256-bit register.
  struct alignas(32) Pair {
    uint8_t low[32];
    uint8_t high[32];
    uint16_t column, first, second;
  };
  // The words picked from a window of 64 pixels for the 32 lanes of an
  // aligned 64-byte store (lanes outside the row pick the window's first).
  struct alignas(64) Block {
    uint16_t index[32];
  };

  // For w columns scaled, the first cols of them, rows starting `lead`
  // pixels past a 64-byte boundary (0 where they may start anywhere).
  void prepare(int w, int cols, int lead) {
    if (w == width && cols == columns && lead == leading) return;
    width = w;
    columns = cols;
    leading = lead;
    sources.resize(static_cast<size_t>(cols));
    const uint32_t xStep = (static_cast<uint32_t>(kPosterWidth) << 16) / static_cast<uint32_t>(w);
    uint32_t xAcc = xStep / 2;
    for (int c = 0; c < cols; ++c, xAcc += xStep) sources[static_cast<size_t>(c)] = static_cast<uint16_t>(xAcc >> 16);
    copy = w == kPosterWidth;
    runs.clear();
    for (int c = 0; c < cols; ++c) {
      const uint16_t source = sources[static_cast<size_t>(c)];
      Run* last = runs.empty() ? nullptr : &runs.back();
      if (last && last->source + last->length == source && last->length < kRunPixels) ++last->length;
      else runs.push_back({source, 1});
    }
    wholeRuns = 0;
    for (int end = 0; wholeRuns < runs.size() && end + kRunPixels <= cols; ++wholeRuns) end += runs[wholeRuns].length;
    groups.clear();
    bool fits = true;
    for (int c0 = 0; c0 + 8 <= cols && fits; c0 += 8) {
      Group g{};
      g.source = sources[static_cast<size_t>(c0)];
      for (int i = 0; i < 8; ++i) {
        const int d = sources[static_cast<size_t>(c0 + i)] - g.source;
        fits = fits && d < 16;
        for (int b = 0; b < 2; ++b) {
          g.low[2 * i + b] = d < 8 ? static_cast<uint8_t>(2 * d + b) : 0x80;
          g.high[2 * i + b] = d >= 8 && d < 16 ? static_cast<uint8_t>(2 * (d - 8) + b) : 0x80;
        }
      }
      groups.push_back(g);
    }
    shuffles = fits && !groups.empty() && hasSsse3();
    // The pairs' stores: 32-byte aligned from the first boundary in the
    // row on, the row's first and last sixteen columns stored unaligned over
    // their neighbours (the same pixels twice).
    pairs.clear();
    std::vector<int> starts;
    const int aligned = (16 - lead % 16) % 16;
    if (cols >= 16) {
      if (aligned > 0) starts.push_back(0);
      int c = aligned;
      for (; c + 16 <= cols; c += 16) starts.push_back(c);
      if (c < cols) starts.push_back(cols - 16);
    }
    // Where every pair's second window can start eight pixels after its
    // first, both windows are one 32-pixel read.
    tight = true;
    for (size_t i = 0; i < starts.size() && tight; ++i)
      tight = sources[static_cast<size_t>(starts[i] + 15)] - sources[static_cast<size_t>(starts[i])] < 24;
    bool pairsFit = shuffles;
    for (const int c0 : starts) {
      Pair pair{};
      pair.column = static_cast<uint16_t>(c0);
      pair.first = sources[static_cast<size_t>(c0)];
      pair.second = tight ? static_cast<uint16_t>(pair.first + 8) : sources[static_cast<size_t>(c0 + 8)];
      for (int i = 0; i < 16; ++i) {
        const int d = sources[static_cast<size_t>(c0 + i)] - (i < 8 ? pair.first : pair.second);
        pairsFit = pairsFit && d >= 0 && d < 16;
        const int lane = i < 8 ? 2 * i : 16 + 2 * (i - 8);
        for (int b = 0; b < 2; ++b) {
          pair.low[lane + b] = d < 8 ? static_cast<uint8_t>(2 * d + b) : 0x80;
          pair.high[lane + b] = d >= 8 && d < 16 ? static_cast<uint8_t>(2 * (d - 8) + b) : 0x80;
        }
      }
      pairs.push_back(pair);
    }
    if (!pairsFit) pairs.clear();
    blocks.clear();
    blockSources.clear();
    blockLanes.clear();
    bool spans = true;
    for (int c0 = -lead; c0 < cols && spans; c0 += 32) {
      Block block{};
      const uint16_t first = sources[static_cast<size_t>(std::max(c0, 0))];
      uint32_t lanes = 0;
      for (int i = 0; i < 32; ++i) {
        const int c = c0 + i;
        if (c < 0 || c >= cols) continue;
        const int d = sources[static_cast<size_t>(c)] - first;
        spans = spans && d < 64;
        block.index[i] = static_cast<uint16_t>(d & 63);
        lanes |= 1u << i;
      }
      blocks.push_back(block);
      blockSources.push_back(first);
      blockLanes.push_back(lanes);
    }
    permutes = spans && !blocks.empty();
  }

  void scaleRow(const uint16_t* __restrict in, uint16_t* __restrict out) const {
    uint16_t* o = out;
    const Run* run = runs.data();
    for (const Run* whole = run + wholeRuns; run < whole; ++run) {
      std::memcpy(o, in + run->source, kRunPixels * 2);
      o += run->length;
    }
    for (const Run* end = runs.data() + runs.size(); run < end; ++run) {
      for (int c = 0; c < run->length; ++c) o[c] = in[run->source + c];
      o += run->length;
    }
  }

  static bool hasSsse3() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
#else
    return false;
#endif
  }

  // The form rows are written in at the level in force.
  enum Form { kCopy, kRuns, kGroups, kPairs, kPermutes };
  Form form() const {
    if (copy) return kCopy;
    const int level = TRgb565::formOf(TRgb565::PATH_CAROUSEL);
    if (level >= TRgb565::VECTOR_AVX512 && permutes) return kPermutes;
    if (level >= TRgb565::VECTOR_AVX2 && shuffles) return pairs.empty() ? kGroups : kPairs;
    return kRuns;
  }
  // One scaled row from a poster row `in` (with 64 pixels of room past the
  // poster's last row for the windows' reads).
  void row(Form f, const uint16_t* in, uint16_t* out) const {
    switch (f) {
      case kCopy: std::memcpy(out, in, static_cast<size_t>(columns) * 2); return;
      case kGroups: groupRow(*this, in, out, 0); return;
      default: scaleRow(in, out); return;
    }
  }
  // The poster row that scaled row r of a poster shows: step is the rows'
  // 16.16 step (0 for the poster's own height; the same samples as
  // scaleImage's).
  static int shownRow(uint32_t step, int r) {
    return step ? static_cast<int>((step / 2 + static_cast<uint32_t>(r) * step) >> 16) : r;
  }
  static uint32_t rowStep(int h) {
    return h == kPosterHeight ? 0 : (static_cast<uint32_t>(kPosterHeight) << 16) / static_cast<uint32_t>(h);
  }
  // The rows of a poster h rows high whose first row is at out (rows
  // `stride` apart) down to row `end`: its scaled rows (row r from poster
  // row shown(r)), then below it its mirror rows (last row first), each
  // copied from the row written above. One call a poster, the form's loop
  // inside: a row's columns are a few vectors, and a call and a choice of
  // form a row would weigh on them.
  void posterRows(Form f, int copyForm, const uint16_t* poster, uint32_t step, int h, int end, uint16_t* out,
                  int stride) const;
  static void permuteRows(const RowPlan& plan, const uint16_t* poster, uint32_t step, int h, uint16_t* out,
                          int stride);
  static void pairRows(const RowPlan& plan, const uint16_t* poster, uint32_t step, int h, uint16_t* out,
                       int stride);
  // The groups from the first'th on, then the last columns one by one.
  static void groupRow(const RowPlan& plan, const uint16_t* in, uint16_t* out, size_t first);

  int width = -1;
  int columns = -1;
  int leading = -1;
  bool copy = false;
  bool shuffles = false;
  bool tight = false;
  bool permutes = false;
  std::vector<uint16_t> sources;
  std::vector<Run> runs;
  size_t wholeRuns = 0;
  std::vector<Group> groups;
  std::vector<Pair> pairs;
  std::vector<Block> blocks;
  std::vector<uint16_t> blockSources;
  std::vector<uint32_t> blockLanes;
};

namespace {

// n stage pixels copied into a gap between posters (gaps are short and many:
// copied in line rather than by a call each).
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) inline void copyGapAvx2(const uint16_t* in, uint16_t* out, int n) {
  if (n >= 16) {
    int x = 0;
    for (; x + 16 < n; x += 16)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)));
    // The last sixteen over the ones before them.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 16),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + n - 16)));
    return;
  }
  if (n >= 8) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), head);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 8), tail);
    return;
  }
  for (int x = 0; x < n; ++x) out[x] = in[x];
}

__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) inline void copyGapAvx512(const uint16_t* in,
                                                                                     uint16_t* out, int n) {
  if (n < 32) {
    const __mmask32 lanes = static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(n)));
    _mm512_mask_storeu_epi16(out, lanes, _mm512_maskz_loadu_epi16(lanes, in));
    return;
  }
  // The first 32 pixels, then 64-byte aligned stores from the next line on,
  // the last 32 over the ones before them: an unaligned 64-byte store
  // touches two lines.
  _mm512_storeu_si512(out, _mm512_loadu_si512(in));
  int x = static_cast<int>(32 - reinterpret_cast<uintptr_t>(out) % 64 / 2);
  for (; x + 32 < n; x += 32) _mm512_store_si512(out + x, _mm512_loadu_si512(in + x));
  _mm512_storeu_si512(out + n - 32, _mm512_loadu_si512(in + n - 32));
}
#endif

inline void copyGapPlain(const uint16_t* __restrict in, uint16_t* __restrict out, int n) {
  for (int x = 0; x < n; ++x) out[x] = in[x];
}

// Rows of gaps: row i reads source + sourceRow(i) * sourceStep (sourceRow(i)
// is sourceRows[i], or i where there is no table) and writes out + i *
// stride, in each the columns from[g] to to[g]. One call for many rows: a
// call and a choice of form a gap would weigh on gaps this short.
struct GapRows {
  const uint16_t* source;
  ptrdiff_t sourceStep;
  const int* sourceRows;
  uint16_t* out;
  ptrdiff_t stride;
  int rows;
  const int* from;
  const int* to;
  int gaps;
};

template <void (*Copy)(const uint16_t*, uint16_t*, int)>
inline __attribute__((always_inline)) void copyGapRowsWith(const GapRows& rows) {
  // A copy held in registers: the vector stores may alias anything.
  const GapRows g = rows;
  uint16_t* out = g.out;
  for (int i = 0; i < g.rows; ++i, out += g.stride) {
    const uint16_t* in = g.source + (g.sourceRows ? g.sourceRows[i] : i) * g.sourceStep;
    for (int k = 0; k < g.gaps; ++k) Copy(in + g.from[k], out + g.from[k], g.to[k] - g.from[k]);
  }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void copyGapRowsAvx2(const GapRows& g) { copyGapRowsWith<copyGapAvx2>(g); }
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void copyGapRowsAvx512(const GapRows& g) {
  copyGapRowsWith<copyGapAvx512>(g);
}
#endif

void copyGapRows(int form, const GapRows& g) {
#if defined(__x86_64__) || defined(__i386__)
  if (form >= TRgb565::VECTOR_AVX512) return copyGapRowsAvx512(g);
  if (form >= TRgb565::VECTOR_AVX2) return copyGapRowsAvx2(g);
#endif
  copyGapRowsWith<copyGapPlain>(g);
}

}  // namespace

void TCoverFlow::RowPlan::posterRows(Form f, int copyForm, const uint16_t* poster, uint32_t step, int h, int end,
                                     uint16_t* out, int stride) const {
  const int scaled = std::min(h, end);
  if (f == kPermutes) {
    permuteRows(*this, poster, step, scaled, out, stride);
  } else if (f == kPairs) {
    pairRows(*this, poster, step, scaled, out, stride);
  } else {
    for (int r = 0; r < scaled; ++r)
      row(f, poster + static_cast<size_t>(shownRow(step, r)) * kPosterWidth, out + static_cast<ptrdiff_t>(r) * stride);
  }
  // Mirror row h + i copies row h - 1 - i.
  const int from = 0;
  if (end > h)
    copyGapRows(copyForm, {out + static_cast<ptrdiff_t>(h - 1) * stride, -static_cast<ptrdiff_t>(stride), nullptr,
                           out + static_cast<ptrdiff_t>(h) * stride, stride, end - h, &from, &columns, 1});
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) void TCoverFlow::RowPlan::groupRow(const RowPlan& plan, const uint16_t* in,
                                                                     uint16_t* out, size_t first) {
  const Group* groups = plan.groups.data();
  const size_t n = plan.groups.size();
  for (size_t g = first; g < n; ++g) {
    const Group& group = groups[g];
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + group.source));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + group.source + 8));
    const __m128i picked =
        _mm_or_si128(_mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(group.low))),
                     _mm_shuffle_epi8(high, _mm_load_si128(reinterpret_cast<const __m128i*>(group.high))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * g), picked);
  }
  const uint16_t* sources = plan.sources.data();
  for (int c = static_cast<int>(n) * 8; c < plan.columns; ++c) out[c] = in[sources[c]];
}

__attribute__((target("avx2"))) void TCoverFlow::RowPlan::pairRows(const RowPlan& plan, const uint16_t* poster,
                                                                    uint32_t step, int h, uint16_t* out, int stride) {
  const Pair* pairs = plan.pairs.data();
  const size_t n = plan.pairs.size();
  for (int r = 0; r < h; ++r, out += stride) {
    const uint16_t* in = poster + static_cast<size_t>(shownRow(step, r)) * kPosterWidth;
    if (plan.tight) {
      for (size_t i = 0; i < n; ++i) {
        const uint16_t* a = in + pairs[i].first;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 8));
        const __m256i picked = _mm256_or_si256(
            _mm256_shuffle_epi8(low, _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs[i].low))),
            _mm256_shuffle_epi8(high, _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs[i].high))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + pairs[i].column), picked);
      }
      continue;
    }
    for (size_t i = 0; i < n; ++i) {
      const uint16_t* a = in + pairs[i].first;
      const uint16_t* b = in + pairs[i].second;
      const __m256i low = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
      const __m256i high = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 8)), 1);
      const __m256i picked = _mm256_or_si256(
          _mm256_shuffle_epi8(low, _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs[i].low))),
          _mm256_shuffle_epi8(high, _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs[i].high))));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + pairs[i].column), picked);
    }
  }
}

__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void TCoverFlow::RowPlan::permuteRows(
    const RowPlan& plan, const uint16_t* poster, uint32_t step, int h, uint16_t* out, int stride) {
  const Block* blocks = plan.blocks.data();
  const uint16_t* sources = plan.blockSources.data();
  const uint32_t* lanes = plan.blockLanes.data();
  const size_t n = plan.blocks.size();
  for (int r = 0; r < h; ++r, out += stride) {
    const uint16_t* in = poster + static_cast<size_t>(shownRow(step, r)) * kPosterWidth;
    // The stores start `leading` pixels before the row; those lanes are left
    // out by the masks.
    const uintptr_t start = reinterpret_cast<uintptr_t>(out) - 2 * static_cast<uintptr_t>(plan.leading);
    for (size_t i = 0; i < n; ++i) {
      const uint16_t* s = in + sources[i];
      const __m512i picked = _mm512_permutex2var_epi16(_mm512_loadu_si512(s), _mm512_load_si512(blocks[i].index),
                                                       _mm512_loadu_si512(s + 32));
      _mm512_mask_storeu_epi16(reinterpret_cast<void*>(start + 64 * i), static_cast<__mmask32>(lanes[i]), picked);
    }
  }
}
#else
void TCoverFlow::RowPlan::groupRow(const RowPlan& plan, const uint16_t* in, uint16_t* out, size_t) {
  plan.scaleRow(in, out);
}
void TCoverFlow::RowPlan::pairRows(const RowPlan& plan, const uint16_t* poster, uint32_t step, int h, uint16_t* out,
                                   int stride) {
  for (int r = 0; r < h; ++r) plan.scaleRow(poster + static_cast<size_t>(shownRow(step, r)) * kPosterWidth, out + r * stride);
}
void TCoverFlow::RowPlan::permuteRows(const RowPlan& plan, const uint16_t* poster, uint32_t step, int h, uint16_t* out,
                                      int stride) {
  pairRows(plan, poster, step, h, out, stride);
}
#endif

TCoverFlow::TCoverFlow(ICoverFlowOwner* owner) : m_owner(owner) {
  auto* timer = new TTimer(true);
  timer->setRunnable(this);
  m_timer.assign(timer);
  m_items.assign(kSlots, Buffer(kItemPixels, 0));
  for (Buffer& work : m_work) work.assign(static_cast<size_t>(kPosterWidth) * kPosterHeight, 0);
  loadBackground();
  m_shade.assign(TAppResources::getInstance()->getImage(CommonResource::ReflectionShade, 0));
  prepareShade();
}

void TCoverFlow::prepareShade() {
  m_shadeColours.clear();
  m_shadeLevels.clear();
  TImage* shade = m_shade.as<TImage>();
  if (!shade || shade->getRawBlock() || shade->getKey() != -1 || !shade->getPixels()) return;
  const int w = shade->getWidth(), h = shade->getHeight();
  const uint16_t* pixels = shade->getPixels();
  const uint8_t* plane = shade->getAlphaPlane();
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const uint16_t* row = pixels + static_cast<size_t>(y) * w;
    const uint8_t* alphas = plane ? plane + static_cast<size_t>(y) * w : nullptr;
    for (int x = 1; x < w; ++x) {
      if (row[x] != row[0] || (alphas && alphas[x] != alphas[0])) {
        m_shadeColours.clear();
        m_shadeLevels.clear();
        return;
      }
    }
    m_shadeColours.push_back(row[0]);
    // The level an image's plane value takes under the graphics alpha of 255.
    m_shadeLevels.push_back(static_cast<uint8_t>(alphas ? TRgb565::level33((alphas[0] * 255) >> 8) : 32));
  }
}

void TCoverFlow::drawShade(CZimGraphics* graphics, const Target& target, int x, int y, int w, int h) {
  TImage* shade = m_shade.as<TImage>();
  if (!shade || w <= 0 || h <= 0) return;
  if (m_shadeLevels.empty() || graphics->getDrawMode() != -1) {
    graphics->drawImageRect(CZimPoint(x, y), shade, TRectangle(0, 0, w, h), 0, false);
    return;
  }
  // The image's part drawn, where it lands in the target, inside the clip.
  w = std::min(w, shade->getWidth());
  h = std::min(h, shade->getHeight());
  CZimPoint origin;
  graphics->getOrigin(origin);
  TRectangle clip;
  graphics->getClip(clip);
  const int left = origin.x + x, top = origin.y + y;
  const int x0 = std::max({left, origin.x + clip.getX(), 0});
  const int y0 = std::max({top, origin.y + clip.getY(), 0});
  const int x1 = std::min({left + w, origin.x + clip.getX() + clip.getWidth(), target.width});
  const int y1 = std::min({top + h, origin.y + clip.getY() + clip.getHeight(), target.height});
  if (x1 <= x0 || y1 <= y0) return;
  CZimGraphics::blendRowColours(target.pixels + static_cast<size_t>(y0) * target.width + x0, target.width, x1 - x0,
                                y1 - y0, m_shadeColours.data() + (y0 - top), m_shadeLevels.data() + (y0 - top));
}

TCoverFlow::~TCoverFlow() {
  if (auto* timer = m_timer.as<TTimer>()) {
    timer->resetTimer();
    timer->setRunnable(nullptr);
  }
}

void TCoverFlow::loadBackground() {
  // White where the picture is missing or smaller.
  m_background.assign(static_cast<size_t>(kWidth) * kHeight, 0xFFFF);
  TRef picture(TAppResources::getInstance()->getImage(CommonResource::CarouselBackground, 0));
  auto* image = picture.as<TImage>();
  const uint16_t* pixels = image ? image->getPixels() : nullptr;
  if (!pixels) return;
  const int w = std::min(image->getWidth(), kWidth);
  const int h = std::min(image->getHeight(), kHeight);
  for (int y = 0; y < h; ++y)
    std::memcpy(&m_background[static_cast<size_t>(y) * kWidth], pixels + static_cast<size_t>(y) * image->getWidth(),
                static_cast<size_t>(w) * 2);
  // A row like the one above it is copied from the first of its kind, which
  // stays in the cache while the frame is written.
  m_stageSource.assign(kHeight, 0);
  for (int y = 1; y < kHeight; ++y) {
    const size_t above = static_cast<size_t>(m_stageSource[y - 1]) * kWidth;
    const bool same = std::memcmp(&m_background[static_cast<size_t>(y) * kWidth], &m_background[above], kWidth * 2) == 0;
    m_stageSource[y] = same ? m_stageSource[y - 1] : y;
  }
}

// --- items and state -----------------------------------------------------------

int TCoverFlow::addItem(TComponent* item) {
  const int index = getChildCount();
  if (!item || !insertChild(index, item)) {
    stopTimer();
    return -1;
  }
  return index;
}

void TCoverFlow::reset(int) {
  m_captured = 0;
  m_first = 0;
  m_previousFirst = 0;
  m_phase = 0;
  m_speed = 0;
  m_atEnd = 0;
  m_movingRight = 1;
  stopTimer();
}

void TCoverFlow::stop() { stopTimer(); }

void TCoverFlow::halt() {
  stopTimer();
  m_speed = 0;
  m_settling = 0;
  m_atEnd = 0;
  m_locked = 0;
  m_boundaryHandled = 0;
  const int n = count();
  if (n <= 0) return;
  // The nearer slot, as a release snaps: back to the poster in the middle
  // from a sub-step of 1 to 3 (and never past item 0), on to the one left
  // of it from 4 to 6.
  if (m_phase > 0 && (m_phase <= kPhases / 2 || firstIs(2))) stepLeft(m_phase);
  else if (m_phase > 0) stepRight(kPhases - m_phase);
  // The braking at item 0 leaves it in the middle with the first index one
  // before its own: the ring is made whole again from item 0's.
  if (m_ring[2] == 0 && !firstIs(2)) {
    m_first = wrap(n - 2);
    for (int k = 0; k < kSlots; ++k) m_ring[k] = (m_first + k) % n;
  }
  repaint();
  comeToRest();
}

void TCoverFlow::stopTimer() {
  if (auto* timer = m_timer.as<TTimer>(); timer && timer->isRunning()) timer->resetTimer();
}

void TCoverFlow::arm(int ms, int steps) {
  if (auto* timer = m_timer.as<TTimer>()) timer->setTimer(ms, stepsArgument(steps));
}

bool TCoverFlow::isMoving() const {
  auto* timer = m_timer.as<TTimer>();
  return timer && timer->isRunning();
}

int TCoverFlow::count() { return getChildCount(); }

int TCoverFlow::wrap(int index) {
  const int n = count();
  if (n <= 0) return 0;
  return ((index % n) + n) % n;
}

// With one or two items count - 2 and count - 3 name the same items as the
// wrapped ring does, so the ends brake and block as they do with more.
bool TCoverFlow::firstIs(int offsetFromEnd) { return count() > 0 && m_first == wrap(count() - offsetFromEnd); }

int TCoverFlow::findCurrentIndex() const {
  const int n = const_cast<TCoverFlow*>(this)->count();
  const int item = m_ring[2];
  return item >= 0 && item < n ? item : -1;
}

const uint16_t* TCoverFlow::itemPixels(int index) const {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<size_t>(index)].data();
}

// --- the ring and its steps --------------------------------------------------------

void TCoverFlow::rotate(bool backward) {
  const int n = count();
  if (n <= 0) return;
  m_previousFirst = m_first;
  if (backward) m_first = m_first <= 0 ? n - 1 : m_first - 1;
  else m_first = m_first >= n - 1 ? 0 : m_first + 1;
  // Slot k shows item first + k, wrapped: with fewer than five items the
  // same item stands in several slots and the visibility rule keeps only the
  // ones inside the list.
  for (int k = 0; k < kSlots; ++k) m_ring[k] = (m_first + k) % n;
}

void TCoverFlow::stepRight(int n) {
  for (int i = 0; i < n; ++i) {
    if (++m_phase >= kPhases) {
      rotate(true);
      m_phase = 0;
    }
  }
  repaint();
}

void TCoverFlow::stepLeft(int n) {
  for (int i = 0; i < n; ++i) {
    if (m_phase <= 0) m_phase = kPhases;
    if (--m_phase == kPhases - 1) rotate(false);
  }
  repaint();
}

void TCoverFlow::comeToRest() {
  m_selected = findCurrentIndex();
  if (m_owner) m_owner->onCarouselChanged(m_selected);
}

// --- geometry ----------------------------------------------------------------------

TRectangle TCoverFlow::slotAt(int slot) {
  if (slot < 0 || slot > kSlots) return TRectangle();
  const int* t = kSlotTable[slot];
  return TRectangle(t[0], t[1], t[2], t[3]);
}

TRectangle TCoverFlow::slotGeometry(int slot, int phase) {
  if (slot < 0 || slot > kSlots) return TRectangle();
  const int* t = kSlotTable[slot];
  int move[4];
  for (int f = 0; f < 4; ++f) {
    if (slot == 4) move[f] = kSlot4Move[f];
    else if (slot == 5) move[f] = kSlotTable[0][f] - t[f];
    else move[f] = kSlotTable[slot + 1][f] - t[f];
  }
  // Signed division rounds towards zero, as the table's steps are meant.
  return TRectangle(t[0] + move[0] * phase / kPhases, t[1] + move[1] * phase / kPhases,
                    t[2] + move[2] * phase / kPhases, t[3] + move[3] * phase / kPhases);
}

bool TCoverFlow::slotDrawn(int k, bool* leftEmpty) const {
  const int n = const_cast<TCoverFlow*>(this)->count();
  const int item = k >= 0 && k < kSlots ? m_ring[k] : -1;
  if (n <= 0 || item < 0 || item >= n) return false;
  // Just past either end (the last item a sub-step left of the centre, or
  // the ring turned back past item 0) the wrapped slots are left out.
  if (n >= 3) {
    if (!m_movingRight && m_previousFirst == n - 3 && m_first == n - 2) return k <= 1;
    if (m_movingRight && m_previousFirst == n - 2 && m_first == n - 3) return k <= 2;
  }
  bool empty = false;
  switch (k) {
    case 0: empty = item == n - 1 || item == n - 2; break;
    case 1: empty = item == n - 1; break;
    case 3: empty = item == 0; break;
    case 4: empty = item == 0 || item == 1; break;
    default: break;
  }
  if (empty && k <= 1 && leftEmpty) *leftEmpty = true;
  return !empty;
}

bool TCoverFlow::isSlotDrawn(int k) const {
  bool leftEmpty = false;
  return slotDrawn(k, &leftEmpty);
}

// --- pixels ------------------------------------------------------------------------

void TCoverFlow::scaleImage(const uint16_t* src, int srcW, int srcH, uint16_t* dst, int dstW, int dstH) {
  if (!src || !dst || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
  if (srcW == dstW && srcH == dstH) {
    std::memcpy(dst, src, static_cast<size_t>(srcW) * srcH * 2);
    return;
  }
  const uint32_t xStep = (static_cast<uint32_t>(srcW) << 16) / static_cast<uint32_t>(dstW);
  const uint32_t yStep = (static_cast<uint32_t>(srcH) << 16) / static_cast<uint32_t>(dstH);
  uint32_t yAcc = yStep / 2;
  for (int y = 0; y < dstH; ++y, yAcc += yStep) {
    const uint16_t* row = src + static_cast<size_t>(yAcc >> 16) * srcW;
    uint16_t* out = dst + static_cast<size_t>(y) * dstW;
    uint32_t xAcc = xStep / 2;
    for (int x = 0; x < dstW; ++x, xAcc += xStep) out[x] = row[xAcc >> 16];
  }
}

void TCoverFlow::blit(const uint16_t* src, int srcX, int srcY, int srcStride, const Target& dst, int dstX, int dstY,
                      int width, int rows) {
  if (!src || !dst.pixels) return;
  if (dstX < 0) {
    srcX -= dstX;
    width += dstX;
    dstX = 0;
  }
  if (dstY < 0) {
    srcY -= dstY;
    rows += dstY;
    dstY = 0;
  }
  width = std::min(width, dst.width - dstX);
  rows = std::min(rows, dst.height - dstY);
  if (width <= 0 || rows <= 0) return;
  for (int r = 0; r < rows; ++r)
    std::memcpy(dst.pixels + static_cast<size_t>(dstY + r) * dst.width + dstX,
                src + static_cast<size_t>(srcY + r) * srcStride + srcX, static_cast<size_t>(width) * 2);
}

void TCoverFlow::blitMirrored(const uint16_t* src, int srcX, int srcStride, int srcHeight, const Target& dst,
                              int dstX, int dstY, int width, int rows) {
  if (!src || !dst.pixels) return;
  rows = std::min(rows, srcHeight);
  int first = 0;  // the first target row written, counted from dstY
  if (dstX < 0) {
    srcX -= dstX;
    width += dstX;
    dstX = 0;
  }
  if (dstY < 0) first = -dstY;
  width = std::min(width, dst.width - dstX);
  rows = std::min(rows, dst.height - dstY);
  if (width <= 0) return;
  for (int r = first; r < rows; ++r)
    std::memcpy(dst.pixels + static_cast<size_t>(dstY + r) * dst.width + dstX,
                src + static_cast<size_t>(srcHeight - 1 - r) * srcStride + srcX, static_cast<size_t>(width) * 2);
}

// --- paint -------------------------------------------------------------------------

bool TCoverFlow::paint(CZimGraphics* graphics) {
  if (!graphics || !isVisible()) return false;
  uint16_t* pixels = graphics->lockBuffer();
  if (!pixels) return false;
  TRectangle screen;
  graphics->getScreenRect(screen);
  const Target target{pixels, screen.getWidth(), screen.getHeight()};
  if (target.width <= 0 || target.height <= 0) return false;
  TRectangle savedClip;
  graphics->getClip(savedClip);
  CZimPoint origin;
  graphics->getOrigin(origin);
  // The whole target: items render where they stand, and the frame covers
  // the carousel whatever part of the screen is being painted.
  graphics->setClip(TRectangle(-origin.x, -origin.y, target.width, target.height));
  if (!m_captured && count() > 0) capture(graphics, target);
  drawFrame(graphics, target, m_phase);
  graphics->setClip(savedClip);
  return true;
}

void TCoverFlow::capture(CZimGraphics* graphics, const Target& target) {
  CZimPoint origin;
  graphics->getOrigin(origin);
  for (int i = 0; i < count(); ++i) {
    if (i >= static_cast<int>(m_items.size())) m_items.emplace_back(kItemPixels, 0);
    Buffer& poster = m_items[static_cast<size_t>(i)];
    std::fill(poster.begin(), poster.end(), 0);
    TComponent* item = getChildAt(i);
    // The item paints at its own place in the window (the carousel does not
    // move the origin for it); its pixels are taken from there.
    if (item) item->paint(graphics);
    const int x0 = origin.x + kItemX, y0 = origin.y + kItemY;
    for (int r = 0; r < kPosterHeight; ++r) {
      const int y = y0 + r;
      if (y < 0 || y >= target.height) continue;
      const int from = std::max(0, -x0), to = std::min(kPosterWidth, target.width - x0);
      if (to <= from) continue;
      std::memcpy(&poster[static_cast<size_t>(r) * kPosterWidth + from],
                  target.pixels + static_cast<size_t>(y) * target.width + x0 + from,
                  static_cast<size_t>(to - from) * 2);
    }
  }
  m_captured = 1;
  // Three whole slots back from item 0 and one forward: item 0 is centred at
  // phase 0 and the first index is count - 2 (wrapped).
  m_first = 0;
  m_phase = 0;
  for (int k = 0; k < kSlots; ++k) m_ring[k] = k % count();
  for (int i = 0; i < 3; ++i) rotate(true);
  rotate(false);
}

void TCoverFlow::drawFrame(CZimGraphics* graphics, const Target& target, int p) {
  CZimPoint origin;
  graphics->getOrigin(origin);
  TRectangle bounds;
  getBounds(bounds);
  // The carousel's place in the target, and in the graphics' coordinates
  // (where the shades are drawn).
  const int baseX = origin.x + bounds.getX(), baseY = origin.y + bounds.getY();

  // What is drawn: the slots left to right (later ones over earlier ones),
  // then the poster coming in from the left edge with its left columns.
  struct Poster {
    const uint16_t* pixels;
    Buffer* work;
    int x, y, w, h, columns, mirrorRows;
  };
  Poster posters[kSlots + 1];
  int drawn = 0;
  const int n = count();
  bool leftEmpty = false;
  for (int k = 0; k < kSlots; ++k) {
    m_reflections[k] = TRectangle();
    if (!slotDrawn(k, &leftEmpty)) continue;
    const TRectangle g = slotGeometry(k, p);
    const int rows = k == 2 ? kCentreReflectionRows : kReflectionRows;
    posters[drawn++] = {m_items[static_cast<size_t>(m_ring[k])].data(), &m_work[k], baseX + g.getX(),
                        baseY + g.getY(), g.getWidth(), g.getHeight(), g.getWidth(), rows};
    m_reflections[k] = TRectangle(g.getX(), g.getBottom(), g.getWidth(), rows);
  }
  TRectangle entering;
  if (p >= 2 && !leftEmpty && n > 0) {
    const int e = m_first == 0 ? n - 1 : m_first - 1;
    if (e < n - 3 || (n >= 3 && m_previousFirst == n - 3 && m_first == n - 2)) {
      const TRectangle g = slotGeometry(5, p);
      const int shown = g.getWidth() + g.getX();
      if (shown > 0) {
        posters[drawn++] = {m_items[static_cast<size_t>(e)].data(), &m_work[kSlots], baseX, baseY + g.getY(),
                            g.getWidth(), g.getHeight(), shown, kEnteringReflectionRows};
        entering = TRectangle(0, g.getBottom(), shown, kEnteringReflectionRows);
      }
    }
  }

  // The posters inside the target are written whole, one after another
  // (the slots keep their gaps through a glide, so none covers another);
  // the stage goes around them. A poster reaching past the target is
  // scaled aside and written clipped after them.
  struct Rows {
    const RowPlan* plan;
    RowPlan::Form form;
    const uint16_t* pixels;
    uint16_t* out;  // the poster's first row in the target
    int h, rows;    // its height, with its mirror rows
  } rows[kSlots + 1];
  int inside = 0;
  int outside[kSlots + 1];
  int outsideCount = 0;
  // The plans stay where they are for the whole frame.
  if (m_rowPlans.size() > 64 - (kSlots + 1)) m_rowPlans.clear();
  const int first = std::max(0, -baseY), last = std::min(kHeight, target.height - baseY);  // stage rows
  for (int i = 0; i < drawn; ++i) {
    Poster& q = posters[i];
    if (q.w <= 0 || q.h <= 0 || q.columns <= 0) continue;
    q.columns = std::min(q.columns, q.w);
    q.mirrorRows = std::min(q.mirrorRows, q.h);
    // Only the columns inside the target's right edge are drawn.
    if (q.x >= 0) q.columns = std::min(q.columns, target.width - q.x);
    if (q.columns <= 0) continue;
    if (!posterInside(target, q.x, q.y, q.w, q.h, q.mirrorRows)) {
      outside[outsideCount++] = i;
      continue;
    }
    // Where the stride keeps every row of the poster as far past a 64-byte
    // boundary as its first, the permuted rows are stored aligned.
    uint16_t* at = target.pixels + static_cast<size_t>(q.y) * target.width + q.x;
    const int lead = target.width % 32 == 0 ? static_cast<int>(reinterpret_cast<uintptr_t>(at) % 64 / 2) : 0;
    const RowPlan& plan = rowPlan(q.w, q.columns, lead);
    rows[inside++] = {&plan, plan.form(), q.pixels, at, q.h, q.h + q.mirrorRows};
  }
  // The stage goes only where no poster or mirror row will stand: the
  // posters' places, left to right.
  const int left = std::max(0, baseX), right = std::min(target.width, baseX + kWidth);
  struct Cover {
    int top, end, from, to;
  } covers[kSlots + 1];
  int coverCount = 0;
  for (int i = 0; i < drawn; ++i) {
    const Poster& q = posters[i];
    if (q.w <= 0 || q.h <= 0 || q.columns <= 0) continue;
    const Cover c{q.y, q.y + q.h + q.mirrorRows, std::max(left, q.x), std::min(right, q.x + q.columns)};
    if (c.to <= c.from) continue;
    int j = coverCount++;
    for (; j > 0 && covers[j - 1].from > c.from; --j) covers[j] = covers[j - 1];
    covers[j] = c;
  }
  const int gapForm = TRgb565::formOf(TRgb565::PATH_CAROUSEL);
  // Band by band of stage rows that the same posters cross, the band's gaps
  // worked out once.
  for (int ty = baseY + first, stageEnd = baseY + last; ty < stageEnd && right > left;) {
    int next = stageEnd;
    int gapFrom[kSlots + 2], gapTo[kSlots + 2];
    int gaps = 0;
    int from = left;
    for (int i = 0; i < coverCount; ++i) {
      const Cover& c = covers[i];
      if (ty < c.top) {
        next = std::min(next, c.top);
        continue;
      }
      if (ty >= c.end) continue;
      next = std::min(next, c.end);
      if (c.from > from) {
        gapFrom[gaps] = from;
        gapTo[gaps++] = c.from;
      }
      from = std::max(from, c.to);
    }
    if (right > from) {
      gapFrom[gaps] = from;
      gapTo[gaps++] = right;
    }
    const int row = ty - baseY;
    const bool table = !m_stageSource.empty();
    copyGapRows(gapForm, {m_background.data() - baseX + (table ? 0 : static_cast<ptrdiff_t>(row) * kWidth), kWidth,
                          table ? m_stageSource.data() + row : nullptr,
                          target.pixels + static_cast<size_t>(ty) * target.width, target.width, next - ty, gapFrom,
                          gapTo, gaps});
    ty = next;
  }
  for (int i = 0; i < inside; ++i) {
    const Rows& q = rows[i];
    q.plan->posterRows(q.form, gapForm, q.pixels, RowPlan::rowStep(q.h), q.h, q.rows, q.out, target.width);
  }
  for (int i = 0; i < outsideCount; ++i) {
    const Poster& q = posters[outside[i]];
    drawPoster(q.pixels, *q.work, target, q.x, q.y, q.w, q.h, q.columns, q.mirrorRows);
  }

  const uint8_t savedAlpha = graphics->getAlpha();
  graphics->setAlpha(255);
  if (entering.getWidth() > 0)
    drawShade(graphics, target, bounds.getX(), bounds.getY() + entering.getY(), entering.getWidth(),
              entering.getHeight());
  for (const TRectangle& r : m_reflections)
    drawShade(graphics, target, bounds.getX() + r.getX(), bounds.getY() + r.getY(), r.getWidth(), r.getHeight());
  graphics->setAlpha(savedAlpha);
}

TCoverFlow::RowPlan& TCoverFlow::rowPlan(int w, int columns, int lead) {
  // A glide meets the same few sizes again and again (five slots, seven
  // phases, the entering poster): their plans are kept.
  for (const auto& plan : m_rowPlans)
    if (plan->width == w && plan->columns == columns && plan->leading == lead) return *plan;
  m_rowPlans.push_back(std::make_unique<RowPlan>());
  m_rowPlans.back()->prepare(w, columns, lead);
  return *m_rowPlans.back();
}

bool TCoverFlow::posterInside(const Target& target, int x, int y, int w, int h, int mirrorRows) {
  return x >= 0 && y >= 0 && y + h + mirrorRows <= target.height && w <= kPosterWidth * 4 &&
         h <= kPosterHeight * 4;
}

void TCoverFlow::drawPoster(const uint16_t* poster, Buffer& work, const Target& target, int x, int y, int w, int h,
                            int columns, int mirrorRows) {
  // Reaching past the target: scaled aside, then written clipped.
  work.resize(static_cast<size_t>(w) * h);
  scaleImage(poster, kPosterWidth, kPosterHeight, work.data(), w, h);
  blit(work.data(), 0, 0, w, target, x, y, columns, h);
  blitMirrored(work.data(), 0, w, h, target, x, y + h, columns, mirrorRows);
}

void TCoverFlow::scalePoster(const uint16_t* poster, int w, int h, int columns, int mirrorRows, uint16_t* out,
                             int stride) {
  if (!poster || !out || w <= 0 || h <= 0 || columns <= 0 || columns > w || w > kPosterWidth * 4 ||
      mirrorRows < 0 || mirrorRows > h)
    return;
  Buffer padded(kItemPixels, 0);
  std::memcpy(padded.data(), poster, static_cast<size_t>(kPosterWidth) * kPosterHeight * 2);
  RowPlan plan;
  plan.prepare(w, columns, stride % 32 == 0 ? static_cast<int>(reinterpret_cast<uintptr_t>(out) % 64 / 2) : 0);
  const RowPlan::Form form = plan.form();
  const int gapForm = TRgb565::formOf(TRgb565::PATH_CAROUSEL);
  plan.posterRows(form, gapForm, padded.data(), RowPlan::rowStep(h), h, h + mirrorRows, out, stride);
}

// --- touch -------------------------------------------------------------------------

bool TCoverFlow::processTouchEvent(TEvent& event) {
  if (event.getType() != TEvent::TOUCH_EVENT) return false;
  const CZimPoint point = event.getPoint();
  const int action = event.getSubType();
  const uint32_t now = getLocalTimeMillis();
  auto* timer = m_timer.as<TTimer>();
  if (isTouchPress(action)) {
    m_locked = 0;
    if (m_atEnd) {
      // The end braking runs on; this touch is ignored to its release.
      if (timer && timer->isRunning()) m_locked = 1;
    } else {
      stopTimer();
    }
    m_pressTime = now;
    m_pressX = m_moveX = m_lastX = point.x;
    m_pressY = m_moveY = m_lastY = point.y;
    m_dragged = 0;
    m_boundaryHandled = 0;
    return false;
  }
  if (action == ZIM_TOUCH_MOVE) {
    m_moveX = point.x;
    m_moveY = point.y;
    const int d = std::abs(m_lastX - point.x);
    if (d < kDragMin) return true;
    if (point.x > m_lastX) {
      if (m_locked) return true;
      m_movingRight = 1;
      if (!m_dragged && firstIs(2)) return true;
      m_atEnd = 0;
    } else {
      m_movingRight = 0;
      if (!m_dragged && firstIs(3)) return true;
      if (m_atEnd) return true;
    }
    m_lastX = m_moveX;
    m_lastY = m_moveY;
    m_dragged = 1;
    const int steps = dragSteps(d);
    // The last item stops a sub-step short of the centre; nothing passes item 0.
    if (!m_movingRight && firstIs(3) && m_phase - steps < 1) return true;
    if (m_movingRight && firstIs(2)) return true;
    if (m_movingRight) stepRight(steps);
    else stepLeft(steps);
    return false;
  }
  if (action != ZIM_TOUCH_RELEASE) return false;

  m_lastX = point.x;
  m_lastY = point.y;
  const int dt = static_cast<int32_t>(now - m_pressTime);
  const bool tap = !m_dragged && dt < kTapMs && m_speed <= 0 && m_phase == 0 &&
                   std::abs(point.x - m_pressX) < kTapSlack && std::abs(point.y - m_pressY) < kTapSlack;
  if (tap) {
    if (point.y <= kTapTop || point.y >= kTapBottom) return true;
    const int selected = findCurrentIndex();
    for (int k = 0; k < kSlots; ++k) {
      const int* t = kSlotTable[k];
      if (point.x <= t[0] || point.x >= t[0] + t[2]) continue;
      const int index = k + selected - 2;
      if (selected >= 0 && index >= 0 && index < count()) fireEvent(kEventTap, index);
      return true;
    }
    return true;
  }
  if (m_locked) return true;
  if (m_atEnd && !m_movingRight) return true;
  if (dt > 0) {
    // A release 1 ms after its press divides by 1, not by 0.
    const int v = std::abs(m_lastX - m_pressX) * 2000 / std::max(1, dt / 2);
    if (v > kFlingSpeed) {
      m_flingSeen = 1;
      m_settleCounter = 0;
      m_speed = v;
      m_interval = kFlingIntervalMs;
      stopTimer();
      arm(kFlingIntervalMs, flingSteps(v));
      return true;
    }
    m_speed = 0;
  }
  stopTimer();
  if (m_phase == 0) {
    comeToRest();
    return true;
  }
  // Snap to the nearer slot.
  if (m_movingRight && m_phase <= 3) m_movingRight = 0;
  else if (!m_movingRight && m_phase > 3) m_movingRight = 1;
  m_interval = kSnapIntervalMs;
  arm(kSnapIntervalMs, 1);
  return true;
}

// --- animation ---------------------------------------------------------------------

void TCoverFlow::onTimer(void* argument) {
  // Covered by another window (a message box): the motion freezes.
  TWindow* window = getWindow();
  TWindowStack* stack = window ? window->getWindowStack() : nullptr;
  if (!stack || stack->getTopWindow() != window) return;
  int steps = static_cast<int>(reinterpret_cast<intptr_t>(argument));

  if (m_settling) {
    int direction = 0;  // +1 right, -1 left, 0 finished
    const int c = m_settleCounter;
    if (m_movingRight) {
      if (m_first >= count() - 2) m_speed = 0;
      if (c <= 1) direction = 1;
      else if (c <= 4) direction = -1;
      else if (c == 5) direction = 1;
    } else {
      if (m_first >= count() - 3) m_speed = 0;
      if (c <= 2) direction = -1;
      else if (c <= 7) direction = 1;
      else if (c <= 10) direction = -1;
      else if (c == 11) direction = 1;
    }
    if (direction == 0) {
      m_settling = 0;
      comeToRest();
      return;
    }
    if (direction > 0) stepRight(1);
    else stepLeft(1);
    ++m_settleCounter;
    arm(m_interval, 0);
    return;
  }

  if (m_movingRight) {
    if (!m_boundaryHandled && firstIs(2)) {
      // Item 0 reached: it stays in ring slot 2 and eases out to the right
      // until the phase wraps and centres it again.
      m_first = wrap(count() - 1);
      m_phase = 0;
      m_speed = 0;
      steps = 1;
      m_boundaryHandled = 1;
    }
    stepRight(steps);
  } else {
    if (!m_boundaryHandled && firstIs(3)) {
      // The last item reached: it eases in from a sub-step right of the centre.
      m_phase = kPhases - 1;
      m_speed = 0;
      steps = 1;
      m_boundaryHandled = 1;
    }
    stepLeft(steps);
  }
  if (m_phase == 0 && m_speed <= 0) {
    if (m_flingSeen) {
      m_settling = 1;
      arm(m_interval, 0);
    } else {
      comeToRest();
      m_boundaryHandled = 0;
    }
    return;
  }
  if (m_speed < 500) {
    m_interval = 30;
    steps = 1;
    m_speed -= 400;
  } else if (m_speed < 1200) {
    m_interval = 20;
    steps = 2;
    m_speed -= 300;
  } else if (m_speed < 1500) {
    steps = 3;
    m_speed -= 300;
  } else {
    steps = 4;
    m_speed -= 400;
  }
  if (firstIs(3) && !m_movingRight) m_atEnd = 1;
  else if (m_atEnd && m_movingRight) m_atEnd = 0;
  arm(m_interval, steps);
}
