#include "graphics/TTransition.h"

#include <algorithm>
#include <cstring>

namespace {

using Pixel = uint16_t;
using EffectFn = void (*)(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S);

inline void copyRow(Pixel* dst, const Pixel* src, int count) {
  if (count > 0) std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(Pixel));
}
inline void copyRows(Pixel* d, int dstRow, const Pixel* src, int srcRow, int rows, int w) {
  if (rows > 0)
    std::memcpy(d + static_cast<size_t>(dstRow) * w, src + static_cast<size_t>(srcRow) * w,
                static_cast<size_t>(rows) * w * sizeof(Pixel));
}
inline Pixel* rowOf(Pixel* p, int y, int w) { return p + static_cast<size_t>(y) * w; }
inline const Pixel* rowOf(const Pixel* p, int y, int w) { return p + static_cast<size_t>(y) * w; }
inline void fillBlack(Pixel* d, int w, int h) { std::memset(d, 0, static_cast<size_t>(w) * h * sizeof(Pixel)); }

// The source row (or column) shown by band line j of a band of the given size.
inline int sample(int j, int full, int band) { return band > 0 ? std::min(full - 1, j * full / band) : 0; }

// Band rows [top, top + rows) each showing a whole source row, scaled vertically.
void scaledRows(Pixel* d, int top, int rows, const Pixel* src, int w, int h) {
  for (int j = 0; j < rows; ++j) copyRow(rowOf(d, top + j, w), rowOf(src, sample(j, h, rows), w), w);
}
// The source column of each of count columns spread over full columns.
std::vector<int> columnMap(int count, int full) {
  std::vector<int> map(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) map[static_cast<size_t>(i)] = sample(i, full, count);
  return map;
}
// Band columns [left, left + cols) in every row, the source scaled horizontally.
void scaledCols(Pixel* d, int left, int cols, const Pixel* src, int w, int h) {
  if (cols <= 0) return;
  const std::vector<int> map = columnMap(cols, w);
  for (int y = 0; y < h; ++y) {
    Pixel* out = rowOf(d, y, w) + left;
    const Pixel* in = rowOf(src, y, w);
    for (int i = 0; i < cols; ++i) out[i] = in[map[static_cast<size_t>(i)]];
  }
}
// A box of bw x bh centred on the screen showing the whole source.
void scaledBox(Pixel* d, int bw, int bh, const Pixel* src, int w, int h) {
  if (bw <= 0 || bh <= 0) return;
  const int left = (w - bw) / 2, top = (h - bh) / 2;
  const std::vector<int> map = columnMap(bw, w);
  for (int j = 0; j < bh; ++j) {
    Pixel* out = rowOf(d, top + j, w) + left;
    const Pixel* in = rowOf(src, sample(j, h, bh), w);
    for (int i = 0; i < bw; ++i) out[i] = in[map[static_cast<size_t>(i)]];
  }
}
// One screen row showing a whole source row scaled to width, centred.
void centredRow(Pixel* out, const Pixel* in, int w, int width) {
  width = std::clamp(width, 0, w);
  Pixel* at = out + (w - width) / 2;
  // Source column i * w / width, stepped without a division per pixel.
  int source = 0, rest = 0;
  for (int i = 0; i < width; ++i) {
    at[i] = in[source];
    rest += w;
    while (rest >= width) {
      rest -= width;
      ++source;
    }
  }
}
// Linear run from a at line 0 to b at line count - 1.
inline int lerp(int a, int b, int j, int count) { return count > 1 ? a + (b - a) * j / (count - 1) : b; }

inline int rowsAt(int h, int s, int S) { return h * s / S; }

void wipeDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, n, 0, k, w);
  copyRows(d, k, o, k, h - k, w);
}
void wipeUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, 0, h - k, w);
  copyRows(d, h - k, n, h - k, k, w);
}
void wipeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  for (int y = 0; y < h; ++y) {
    copyRow(rowOf(d, y, w), rowOf(o, y, w), w - x);
    copyRow(rowOf(d, y, w) + w - x, rowOf(n, y, w) + w - x, x);
  }
}
void wipeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  for (int y = 0; y < h; ++y) {
    copyRow(rowOf(d, y, w), rowOf(n, y, w), x);
    copyRow(rowOf(d, y, w) + x, rowOf(o, y, w) + x, w - x);
  }
}
void coverDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, n, h - k, k, w);
  copyRows(d, k, o, k, h - k, w);
}
void uncoverUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, k, h - k, w);
  copyRows(d, h - k, n, h - k, k, w);
}
void coverUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, 0, h - k, w);
  copyRows(d, h - k, n, 0, k, w);
}
void uncoverDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, n, 0, k, w);
  copyRows(d, k, o, 0, h - k, w);
}
// Every row: a part of one frame at one place and a part of the other.
template <class Fn>
void perRow(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, Fn fn) {
  for (int y = 0; y < h; ++y) fn(rowOf(d, y, w), rowOf(n, y, w), rowOf(o, y, w));
}
void coverLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, orow, w - x);
    copyRow(dr + w - x, nr, x);
  });
}
void uncoverRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, nr, x);
    copyRow(dr + x, orow, w - x);
  });
}
void coverRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, nr + w - x, x);
    copyRow(dr + x, orow + x, w - x);
  });
}
void uncoverLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, orow + x, w - x);
    copyRow(dr + w - x, nr + w - x, x);
  });
}
// The pushes by an explicit offset; the elastic slide uses them too.
void pushDownBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int k) {
  copyRows(d, 0, n, h - k, k, w);
  copyRows(d, k, o, 0, h - k, w);
}
void pushUpBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int k) {
  copyRows(d, 0, o, k, h - k, w);
  copyRows(d, h - k, n, 0, k, w);
}
void pushLeftBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int x) {
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, orow + x, w - x);
    copyRow(dr + w - x, nr, x);
  });
}
void pushRightBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int x) {
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, nr + w - x, x);
    copyRow(dr + x, orow, w - x);
  });
}
void pushDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushDownBy(d, n, o, w, h, rowsAt(h, s, S));
}
void pushUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushUpBy(d, n, o, w, h, rowsAt(h, s, S));
}
void pushLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushLeftBy(d, n, o, w, h, w * s / S);
}
void pushRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushRightBy(d, n, o, w, h, w * s / S);
}
void openVertically(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, 0, h, w);
  scaledRows(d, (h - k) / 2, k, n, w, h);
}
void closeVertically(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S);
  copyRows(d, 0, n, 0, h, w);
  scaledRows(d, (h - k) / 2, k, o, w, h);
}
void zoomIn(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, 0, h, w);
  scaledBox(d, w * k / h, k, n, w, h);
}
void zoomOut(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S);
  copyRows(d, 0, n, 0, h, w);
  scaledBox(d, w * k / h, k, o, w, h);
}
void squeezeDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  scaledRows(d, 0, k, n, w, h);
  scaledRows(d, k, h - k, o, w, h);
}
void squeezeUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S);
  scaledRows(d, 0, k, o, w, h);
  scaledRows(d, k, h - k, n, w, h);
}
void squeezeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  scaledCols(d, 0, w - x, o, w, h);
  scaledCols(d, w - x, x, n, w, h);
}
void squeezeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  scaledCols(d, 0, x, n, w, h);
  scaledCols(d, x, w - x, o, w, h);
}
// Cube turns: each band line shows a whole source line, its length running
// linearly across the band; the rest stays black.
void cubeDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S), q = w / 4, d1 = (S - s) * q / S, d2 = s * q / S;
  fillBlack(d, w, h);
  for (int j = 0; j < k; ++j) centredRow(rowOf(d, j, w), rowOf(n, sample(j, h, k), w), w, lerp(w - d1, w, j, k));
  const int rest = h - k;
  for (int j = 0; j < rest; ++j)
    centredRow(rowOf(d, k + j, w), rowOf(o, sample(j, h, rest), w), w, lerp(w, w - d2, j, rest));
}
void cubeUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S), q = w / 4, d1 = (S - s) * q / S, d2 = s * q / S;
  fillBlack(d, w, h);
  for (int j = 0; j < k; ++j) centredRow(rowOf(d, j, w), rowOf(o, sample(j, h, k), w), w, lerp(w - d2, w, j, k));
  const int rest = h - k;
  for (int j = 0; j < rest; ++j)
    centredRow(rowOf(d, k + j, w), rowOf(n, sample(j, h, rest), w), w, lerp(w, w - d1, j, rest));
}
// Columns drawn row by row: each screen column shows one source column,
// scaled to its own height and centred vertically.
struct ColumnFace {
  const Pixel* src = nullptr;
  int sourceColumn = 0;
  int top = 0;
  int height = 0;
  int sourceRow = 0;  // j * h / height for the next row j, stepped
  int rest = 0;
};
void drawColumns(Pixel* d, std::vector<ColumnFace>& faces, int w, int h) {
  for (int y = 0; y < h; ++y) {
    Pixel* out = rowOf(d, y, w);
    for (int x = 0; x < w; ++x) {
      ColumnFace& f = faces[static_cast<size_t>(x)];
      if (!f.src || y < f.top || y >= f.top + f.height) continue;
      out[x] = rowOf(f.src, f.sourceRow, w)[f.sourceColumn];
      f.rest += h;
      while (f.rest >= f.height) {
        f.rest -= f.height;
        ++f.sourceRow;
      }
    }
  }
}
void setFace(ColumnFace& f, const Pixel* src, int column, int height, int h) {
  height = std::clamp(height, 0, h);
  f.src = height > 0 ? src : nullptr;
  f.sourceColumn = column;
  f.height = height;
  f.top = (h - height) / 2;
}
void cubeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S, p = h / 4, e1 = (S - s) * p / S, e2 = s * p / S;
  fillBlack(d, w, h);
  std::vector<ColumnFace> faces(static_cast<size_t>(w));
  const int left = w - x;
  for (int c = 0; c < left; ++c) setFace(faces[static_cast<size_t>(c)], o, sample(c, w, left), lerp(h - e2, h, c, left), h);
  for (int c = 0; c < x; ++c) setFace(faces[static_cast<size_t>(left + c)], n, sample(c, w, x), lerp(h, h - e1, c, x), h);
  drawColumns(d, faces, w, h);
}
void cubeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S, p = h / 4, e1 = (S - s) * p / S, e2 = s * p / S;
  fillBlack(d, w, h);
  std::vector<ColumnFace> faces(static_cast<size_t>(w));
  for (int c = 0; c < x; ++c) setFace(faces[static_cast<size_t>(c)], n, sample(c, w, x), lerp(h - e1, h, c, x), h);
  const int rest = w - x;
  for (int c = 0; c < rest; ++c)
    setFace(faces[static_cast<size_t>(x + c)], o, sample(c, w, rest), lerp(h, h - e2, c, rest), h);
  drawColumns(d, faces, w, h);
}
// Each channel in 16-bit lanes (the products stay below 2^11), which the
// compiler turns into vector code; the result equals the spread-channel
// blend of the animations.
void crossFade(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const uint16_t a = static_cast<uint16_t>(32 * s / S);
  const uint16_t b = static_cast<uint16_t>(32 - a);
  const size_t count = static_cast<size_t>(w) * h;
  Pixel* __restrict out = d;
  const Pixel* __restrict from = o;
  const Pixel* __restrict to = n;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t x = to[i], y = from[i];
    // Every intermediate kept in 16 bits, so that the products are 16-bit lanes.
    const uint16_t r = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>((x >> 11) * a) +
                                                                   static_cast<uint16_t>((y >> 11) * b)) >> 5);
    const uint16_t g = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>(((x >> 5) & 63) * a) +
                                                                   static_cast<uint16_t>(((y >> 5) & 63) * b)) >> 5);
    const uint16_t bl = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>((x & 31) * a) +
                                                                    static_cast<uint16_t>((y & 31) * b)) >> 5);
    out[i] = static_cast<Pixel>((r << 11) | (g << 5) | bl);
  }
}

// A card turning about the vertical centre line: the old frame folds away
// in the first half, the new one unfolds in the second.
void flip(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  fillBlack(d, w, h);
  const int m = S / 2;
  if (m <= 0 || s == m) return;
  const Pixel* src = s < m ? o : n;
  const int r = s < m ? s : std::min(s - m, m);
  const int width = s < m ? (m - r) * w / m : r * w / m;
  const int shortening = (s < m ? r : m - r) * (h / 3) / m;
  const int left = (w - width) / 2;
  std::vector<ColumnFace> faces(static_cast<size_t>(w));
  for (int c = 0; c < width; ++c) {
    const int height = s < m ? lerp(h - shortening, h, c, width) : lerp(h, h - shortening, c, width);
    setFace(faces[static_cast<size_t>(left + c)], src, sample(c, w, width), height, h);
  }
  drawColumns(d, faces, w, h);
}

class FunctionEffect : public ITransitionEffect {
 public:
  explicit FunctionEffect(EffectFn fn) : fn_(fn) {}
  void apply(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) override {
    fn_(d, n, o, w, h, s, S);
  }

 private:
  EffectFn fn_;
};

FunctionEffect g_effects[TTransition::EFFECT_COUNT] = {
    FunctionEffect(wipeDown),     FunctionEffect(wipeUp),          FunctionEffect(wipeLeft),
    FunctionEffect(wipeRight),    FunctionEffect(coverDown),       FunctionEffect(uncoverUp),
    FunctionEffect(coverUp),      FunctionEffect(uncoverDown),     FunctionEffect(coverLeft),
    FunctionEffect(uncoverRight), FunctionEffect(coverRight),      FunctionEffect(uncoverLeft),
    FunctionEffect(pushDown),     FunctionEffect(pushUp),          FunctionEffect(pushLeft),
    FunctionEffect(pushRight),    FunctionEffect(openVertically),  FunctionEffect(closeVertically),
    FunctionEffect(zoomIn),       FunctionEffect(zoomOut),         FunctionEffect(squeezeDown),
    FunctionEffect(squeezeUp),    FunctionEffect(squeezeLeft),     FunctionEffect(squeezeRight),
    FunctionEffect(cubeDown),     FunctionEffect(cubeUp),          FunctionEffect(cubeLeft),
    FunctionEffect(cubeRight),    FunctionEffect(crossFade),       FunctionEffect(flip),
};

}  // namespace

TTransition::TTransition() { selectEffect(EFFECT_CROSS_FADE, nullptr); }

TTransition::~TTransition() = default;

void TTransition::selectEffect(int code, ITransitionEffect* custom) {
  if (code >= 0 && code < EFFECT_COUNT) {
    m_effect = code;
    m_current = &g_effects[code];
  } else if (code == EFFECT_CUSTOM && custom) {
    m_effect = code;
    m_current = custom;
  } else {
    m_effect = EFFECT_CROSS_FADE;
    m_current = &g_effects[EFFECT_CROSS_FADE];
  }
}

int TTransition::minimumSteps(int code) { return code == EFFECT_FLIP ? 2 : 1; }

void TTransition::setFrameSize(int width, int height) {
  if (width < 0 || height < 0) width = height = 0;
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  std::vector<uint16_t>().swap(m_next);
  std::vector<uint16_t>().swap(m_old);
}

uint16_t* TTransition::buffer(std::vector<uint16_t>& frame) {
  const size_t count = static_cast<size_t>(m_width) * m_height;
  if (count == 0) return nullptr;
  if (frame.size() != count) frame.assign(count, 0);
  return frame.data();
}

uint16_t* TTransition::getFromBuffer() { return buffer(m_old); }

uint16_t* TTransition::getToBuffer() { return buffer(m_next); }

bool TTransition::begin(int code, int duration, int steps, bool elastic) {
  selectEffect(code, nullptr);
  if (steps < minimumSteps(m_effect)) return false;
  m_duration = duration;
  m_steps = steps;
  m_step = 0;
  m_elastic = elastic ? 1 : 0;
  return true;
}

bool TTransition::isElasticRun() const { return m_elastic && m_effect >= 12 && m_effect <= 15; }

void TTransition::initSlide() {
  m_slide = Slide();
  m_slide.code = m_effect;
  m_slide.distance = (m_effect == 14 || m_effect == 15) ? m_width : m_height;
  if (m_slide.growth < 1.0f) m_slide.growth = 1.0f;
}

bool TTransition::moveSlide() {
  Slide& sl = m_slide;
  const int L = sl.distance;
  if (sl.phase == 0) {
    if (sl.position > 0)
      sl.advance = static_cast<int>(static_cast<float>(sl.advance) * sl.growth);
    else
      sl.overshootLimit = static_cast<int>(static_cast<float>(L) / sl.divisor);
    sl.position += sl.advance;
    if (sl.position - L > sl.overshootLimit) sl.phase = 1;
    return false;
  }
  sl.position = std::max(L, sl.position - sl.returnStep);
  return sl.position == L;
}

void TTransition::drawSlide(uint16_t* d, const uint16_t* n, const uint16_t* o) const {
  const int w = m_width, h = m_height, L = m_slide.distance;
  const int extent = (m_slide.code == 14 || m_slide.code == 15) ? w : h;
  const int P = std::clamp(m_slide.position, 0, L);
  const int v = std::clamp(m_slide.position - L, 0, extent);
  switch (m_slide.code) {
    case 14:
      if (v == 0) pushLeftBy(d, n, o, w, h, std::min(P, w));
      else pushLeftBy(d, o, n, w, h, v);  // N moved on by v, the first v columns of O after it
      break;
    case 15:
      if (v == 0) pushRightBy(d, n, o, w, h, std::min(P, w));
      else pushRightBy(d, o, n, w, h, v);
      break;
    case 12:
      if (v == 0) pushDownBy(d, n, o, w, h, std::min(P, h));
      else pushDownBy(d, o, n, w, h, v);
      break;
    default:
      if (v == 0) pushUpBy(d, n, o, w, h, std::min(P, h));
      else pushUpBy(d, o, n, w, h, v);
      break;
  }
}

void TTransition::render(uint16_t* surface) {
  uint16_t* next = getToBuffer();
  uint16_t* old = getFromBuffer();
  if (!surface || !next || !old) return;
  const size_t bytes = static_cast<size_t>(m_width) * m_height * sizeof(uint16_t);
  if (isElasticRun()) {
    if (m_step == 0) initSlide();
    const bool settled = moveSlide();
    drawSlide(surface, next, old);
    m_step = settled ? m_steps : 1;
    return;
  }
  if (m_step <= 0)
    std::memcpy(surface, old, bytes);
  else if (m_step >= m_steps)
    std::memcpy(surface, next, bytes);
  else
    m_current->apply(surface, next, old, m_width, m_height, m_step, m_steps);
}
