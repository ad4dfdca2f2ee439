#include "app/data/TReplyText.h"

#include "app/data/ReplyEncoding.h"
#include "graphics/TRgb565.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Byte = unsigned char;
constexpr size_t kNone = static_cast<size_t>(-1);
// Bytes converted at least by one step of a piece.
constexpr size_t kStep = 16 * 1024;

// Searching the UTF-8 text as its conversion reads. The conversion goes in
// units: a byte below 0x80 is one (and kept), a byte of 0x80 or more begins
// a group of three, whatever the two after it are (a Hangul syllable
// becomes its two CP949 bytes, anything else nothing). A place is a
// boundary when a unit begins there; a '<' of the converted text is a '<'
// of the reply at a boundary, and what follows it there is what the units
// from there give. Searches begin at a boundary.

// Whether q is a boundary, given the boundary known at or before it (q >=
// known). A unit covering q begins at q - 1 or q - 2 with a byte of 0x80 or
// more; without one, q is a boundary. Otherwise the units are counted from
// the nearest place known to be one (two bytes below 0x80 before it, or
// known). known moves to where the count ended (a boundary).
bool isBoundary(const Byte* s, size_t length, size_t& known, size_t q) {
  if (q < known) return false;  // inside the unit that ended at known
  if (q == known) return true;
  if (s[q - 1] < 0x80 && (q - 1 == known || s[q - 2] < 0x80)) return true;
  size_t p = q - 1;
  while (p > known && !(s[p - 1] < 0x80 && (p - 1 == known || s[p - 2] < 0x80))) --p;
  size_t i = p;
  while (i < q) {
    if (s[i] < 0x80) {
      ++i;
    } else {
      if (length - i < 3) {
        // A group cut short by the end: the conversion ends there.
        known = length;
        return false;
      }
      i += 3;
    }
  }
  known = i;
  return i == q;
}

// Whether the units from the boundary q give the n bytes of tag (ASCII).
// *ranOut (when asked) tells that the bytes ended while the units still gave
// the tag: a reply still being received may give it once more has come.
// *unitsEnd (when asked) is where the units that gave it end.
bool unitsGive(const Byte* s, size_t length, size_t q, const char* tag, size_t n, bool* ranOut = nullptr,
               size_t* unitsEnd = nullptr) {
  if (q + n <= length) {
    // Mostly every byte is below 0x80 and is its own unit: the bytes that
    // match the tag's are its units, and a byte below 0x80 that does not
    // is a unit that does not give it.
    size_t k = 0;
    while (k < n && s[q + k] == static_cast<Byte>(tag[k])) ++k;
    if (k == n) {
      if (unitsEnd) *unitsEnd = q + n;
      return true;
    }
    if (s[q + k] < 0x80) return false;
  }
  size_t i = q;
  for (size_t k = 0; k < n;) {
    if (i >= length) {
      if (ranOut) *ranOut = true;
      return false;
    }
    const Byte c = s[i];
    if (c < 0x80) {
      if (c != static_cast<Byte>(tag[k])) return false;
      ++i;
      ++k;
      continue;
    }
    // A syllable gives bytes of 0x80 or more, which no tag has; any other
    // group gives nothing.
    if (length - i < 3) {
      if (ranOut) *ranOut = true;
      return false;
    }
    if (utf8HangulToCp949(c, s[i + 1], s[i + 2])) return false;
    i += 3;
  }
  if (unitsEnd) *unitsEnd = i;
  return true;
}

// A place where the converted text may hold tag: a '<' followed by the
// tag's second byte, or by a byte of 0x80 or more (a group that may give
// nothing).
inline bool mayStand(const Byte* s, size_t length, size_t j, Byte second) {
  return s[j] == '<' && j + 1 < length && (s[j + 1] == second || s[j + 1] >= 0x80);
}

#if defined(__SSE2__)
// The places of block [p, p + 16) where tag may stand (p + 17 <= length).
inline unsigned mayStandMask(const Byte* s, size_t p, __m128i lt, __m128i second) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + 1));
  // The second byte matches, or has its top bit set: or-ing y keeps that bit.
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, lt), _mm_or_si128(_mm_cmpeq_epi8(y, second), y))));
}
#endif

// Forward searches look at 64 bytes at a time for the places where tag may
// stand, with a further byte of it (the k-th) checked where the block and the
// k bytes after it are all below 0x80 (then every unit there is one byte).
// Every place so found is looked at by the units.
struct Filter {
  Byte second, kth;
  size_t k;
};

Filter filterOf(const char* tag, size_t n) {
  const size_t k = std::min<size_t>(n - 1, 6);
  return {static_cast<Byte>(tag[1]), static_cast<Byte>(tag[k]), k};
}

#if defined(__SSE2__)
// The places in the 64 bytes from p (p + 64 + k + 1 <= length).
inline uint64_t mayStand64(const Byte* s, size_t p, const Filter& f) {
  const __m128i lt = _mm_set1_epi8('<'), sec = _mm_set1_epi8(static_cast<char>(f.second)),
                kth = _mm_set1_epi8(static_cast<char>(f.kth));
  uint64_t strong = 0, weak = 0, high = 0;
  for (size_t h = 0; h < 64; h += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + h));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + h + 1));
    const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + h + f.k));
    const __m128i isLt = _mm_cmpeq_epi8(x, lt), isSecond = _mm_cmpeq_epi8(y, sec);
    // The second byte matches, or has its top bit set: or-ing y keeps that bit.
    weak |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(isLt, _mm_or_si128(isSecond, y))))) << h;
    strong |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(
                  _mm_and_si128(isLt, _mm_or_si128(_mm_and_si128(isSecond, _mm_cmpeq_epi8(z, kth)), y)))))
              << h;
    high |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(x, z)))) << h;
  }
  return high ? weak : strong;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) inline uint64_t mayStand64Avx2(const Byte* s, size_t p, const Filter& f) {
  const __m256i lt = _mm256_set1_epi8('<'), sec = _mm256_set1_epi8(static_cast<char>(f.second)),
                kth = _mm256_set1_epi8(static_cast<char>(f.kth));
  uint64_t strong = 0, weak = 0, high = 0;
  for (size_t h = 0; h < 64; h += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + h));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + h + 1));
    const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + h + f.k));
    const __m256i isLt = _mm256_cmpeq_epi8(x, lt), isSecond = _mm256_cmpeq_epi8(y, sec);
    weak |= static_cast<uint64_t>(static_cast<uint32_t>(
                _mm256_movemask_epi8(_mm256_and_si256(isLt, _mm256_or_si256(isSecond, y)))))
            << h;
    strong |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(
                  isLt, _mm256_or_si256(_mm256_and_si256(isSecond, _mm256_cmpeq_epi8(z, kth)), y)))))
              << h;
    high |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(x, z)))) << h;
  }
  return high ? weak : strong;
}

// The first block at or behind p (below b) with a place; its places in
// *mask (0 when the blocks ran out).
__attribute__((target("avx2"))) size_t nextBlockAvx2(const Byte* s, size_t length, size_t p, size_t b,
                                                     const Filter& f, uint64_t* mask) {
  *mask = 0;
  for (; p + 64 + f.k + 1 <= length && p < b; p += 64)
    if ((*mask = mayStand64Avx2(s, p, f))) return p;
  return p;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same places at AVX-512 from one load a block: the masks of a block's
// bytes ('<', the second and the k-th byte of the tag, 0x80 or more) and
// those of the next block give the places of the first, the neighbours'
// masks shifted in (so no byte is loaded three times over two cache lines).
struct BlockMasks {
  uint64_t lt, second, kth, high;
};

__attribute__((target("avx512f,avx512bw"))) inline BlockMasks masksAvx512(const Byte* s, size_t p, __m512i lt,
                                                                          __m512i second, __m512i kth) {
  const __m512i x = _mm512_loadu_si512(s + p);
  return {_mm512_cmpeq_epi8_mask(x, lt), _mm512_cmpeq_epi8_mask(x, second), _mm512_cmpeq_epi8_mask(x, kth),
          _mm512_movepi8_mask(x)};
}

// The places of block a (as mayStand64 finds them), b the block after it.
inline uint64_t placesOf(const BlockMasks& a, const BlockMasks& b, size_t k) {
  const uint64_t second = (a.second >> 1) | (b.second << 63);
  const uint64_t highNext = (a.high >> 1) | (b.high << 63);
  const uint64_t kth = (a.kth >> k) | (b.kth << (64 - k));
  // A byte of 0x80 or more in the block or up to k bytes on: the k-th byte
  // is not looked at (without a branch: which blocks hold one follows the
  // text, not a pattern).
  const uint64_t anyHigh = uint64_t{0} - static_cast<uint64_t>((a.high | (b.high & ((uint64_t{1} << k) - 1))) != 0);
  return a.lt & (highNext | (second & (kth | anyHigh)));
}

// Four blocks a step; the rest as the AVX2 form goes.
__attribute__((target("avx512f,avx512bw"))) size_t nextBlockAvx512(const Byte* s, size_t length, size_t p,
                                                                     size_t b, const Filter& f, uint64_t* mask) {
  const __m512i lt = _mm512_set1_epi8('<'), second = _mm512_set1_epi8(static_cast<char>(f.second)),
                kth = _mm512_set1_epi8(static_cast<char>(f.kth));
  *mask = 0;
  if (p + 320 <= length && p + 192 < b) {
    BlockMasks m0 = masksAvx512(s, p, lt, second, kth);
    for (; p + 320 <= length && p + 192 < b; p += 256) {
      const BlockMasks m1 = masksAvx512(s, p + 64, lt, second, kth), m2 = masksAvx512(s, p + 128, lt, second, kth);
      const BlockMasks m3 = masksAvx512(s, p + 192, lt, second, kth), m4 = masksAvx512(s, p + 256, lt, second, kth);
      const uint64_t q0 = placesOf(m0, m1, f.k), q1 = placesOf(m1, m2, f.k), q2 = placesOf(m2, m3, f.k),
                     q3 = placesOf(m3, m4, f.k);
      if (q0 | q1 | q2 | q3) {
        const int at = q0 ? 0 : q1 ? 1 : q2 ? 2 : 3;
        *mask = at == 0 ? q0 : at == 1 ? q1 : at == 2 ? q2 : q3;
        return p + 64 * static_cast<size_t>(at);
      }
      m0 = m4;
    }
  }
  return nextBlockAvx2(s, length, p, b, f, mask);
}
#endif

#if defined(__SSE2__)
size_t nextBlock(const Byte* s, size_t length, size_t p, size_t b, const Filter& f, uint64_t* mask) {
  *mask = 0;
  for (; p + 64 + f.k + 1 <= length && p < b; p += 64)
    if ((*mask = mayStand64(s, p, f))) return p;
  return p;
}
#endif

// The first boundary in [a, b) where the units give tag; a is a boundary.
// With waitAt, a place where the bytes end before the units have given the
// tag or not ends the search (kNone, *waitAt that place; else *waitAt is
// kNone).
size_t findUnits(const Byte* s, size_t length, size_t a, size_t b, const char* tag, size_t n,
                 size_t* waitAt = nullptr) {
  if (waitAt) *waitAt = kNone;
  if (n < 2 || tag[0] != '<' || b > length) return kNone;
  const Byte second = static_cast<Byte>(tag[1]);
  size_t known = a;
  bool ranOut = false;
  auto at = [&](size_t j) {
    return isBoundary(s, length, known, j) && (unitsGive(s, length, j, tag, n, waitAt ? &ranOut : nullptr) || ranOut);
  };
  // A place found is the tag's, or the place to wait at.
  auto hit = [&](size_t j) {
    if (!ranOut) return j;
    *waitAt = j;
    return kNone;
  };
  size_t p = a;
#if defined(__SSE2__)
  const Filter f = filterOf(tag, n);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const int level = TRgb565::vectorLevel();
#endif
  for (;;) {
    uint64_t m = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    p = level >= TRgb565::VECTOR_AVX512 ? nextBlockAvx512(s, length, p, b, f, &m)
        : level >= TRgb565::VECTOR_AVX2 ? nextBlockAvx2(s, length, p, b, f, &m)
                                        : nextBlock(s, length, p, b, f, &m);
#else
    p = nextBlock(s, length, p, b, f, &m);
#endif
    if (!m) break;
    for (; m; m &= m - 1) {
      const size_t j = p + static_cast<size_t>(__builtin_ctzll(m));
      if (j >= b) return kNone;
      if (at(j)) return hit(j);
    }
    p += 64;
  }
#endif
  for (; p < b; ++p)
    if (mayStand(s, length, p, second) && at(p)) return hit(p);
  return kNone;
}

// Whether the units give tag at some boundary in [a, b); a is a boundary.
// Searched from b backwards: the tags asked this way mostly stand near the
// end of the text.
bool containsUnits(const Byte* s, size_t length, size_t a, size_t b, const char* tag, size_t n) {
  if (n < 2 || tag[0] != '<' || b > length || a >= b) return false;
  const Byte second = static_cast<Byte>(tag[1]);
  auto at = [&](size_t j) {
    size_t known = a;
    return isBoundary(s, length, known, j) && unitsGive(s, length, j, tag, n);
  };
  size_t p = b;
  // The last places, whose neighbours a block would read past the end.
  while (p > a && p + 16 > length) {
    --p;
    if (mayStand(s, length, p, second) && at(p)) return true;
  }
#if defined(__SSE2__)
  const __m128i lt = _mm_set1_epi8('<'), sec = _mm_set1_epi8(static_cast<char>(second));
  for (; p >= a + 16; p -= 16) {
    for (unsigned m = mayStandMask(s, p - 16, lt, sec); m; m &= ~(1u << (31 - __builtin_clz(m))))
      if (at(p - 16 + static_cast<size_t>(31 - __builtin_clz(m)))) return true;
  }
#endif
  while (p > a) {
    --p;
    if (mayStand(s, length, p, second) && at(p)) return true;
  }
  return false;
}

// Offset of the first "?>", or 0 without one.
size_t declarationEnd(const char* text, size_t length) {
  for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '?', length - static_cast<size_t>(p - text))));
       ++p)
    if (static_cast<size_t>(p - text) + 1 < length && p[1] == '>') return static_cast<size_t>(p - text);
  return 0;
}

}  // namespace

TReplyText TReplyText::text(const char* text, size_t length) {
  TReplyText t;
  t.raw_ = text ? text : "";
  t.length_ = text ? length : 0;
  t.out_ = const_cast<char*>(t.raw_);  // never written: the one piece is whole
  t.pieces_.push_back({0, t.length_, t.length_});
  t.ok_ = text != nullptr;
  return t;
}

TReplyText TReplyText::utf8(const char* reply, size_t length) {
  if (!reply || length < 1) return text(nullptr, 0);
  TReplyText t;
  t.raw_ = reply;
  t.length_ = length;
  // Pages of it are touched only where pieces are converted.
  t.own_.reset(new (std::nothrow) char[length]);
  if (!t.own_) return text(nullptr, 0);
  t.out_ = t.own_.get();
  t.start_ = declarationEnd(reply, length);
  return t;
}

TReplyText TReplyText::utf8InPlace(char* reply, size_t length) {
  if (!reply || length < 1) return text(nullptr, 0);
  TReplyText t;
  t.raw_ = reply;
  t.length_ = length;
  t.out_ = reply;
  t.inPlace_ = true;
  t.start_ = declarationEnd(reply, length);
  return t;
}

size_t TReplyText::pieceOf(size_t outOffset) const {
  for (size_t k = 0; k < pieces_.size(); ++k)
    if (pieces_[k].rawBegin <= outOffset && outOffset <= pieces_[k].outEnd) return k;
  return kNone;
}

const char* TReplyText::end(const char* p) const {
  const size_t k = p ? pieceOf(static_cast<size_t>(p - out_)) : kNone;
  return k == kNone ? p : out_ + pieces_[k].outEnd;
}

void TReplyText::grow(size_t k) {
  const size_t limit = k + 1 < pieces_.size() ? pieces_[k + 1].rawBegin : length_;
  Piece& piece = pieces_[k];
  size_t i = piece.rawEnd, o = piece.outEnd;
  if (i < limit) {
    convertUtf8Units(raw_, length_, i, std::min(limit, i + kStep), out_, o, length_);
    // On to the next '<' that begins a unit (one inside a group is skipped).
    while (i < limit) {
      const void* lt = std::memchr(raw_ + i, '<', limit - i);
      const size_t q = lt ? static_cast<size_t>(static_cast<const char*>(lt) - raw_) : limit;
      convertUtf8Units(raw_, length_, i, q, out_, o, length_);
      if (i == q) break;
    }
    piece.rawEnd = std::min(i, length_);
    piece.outEnd = o;
  }
  if (piece.rawEnd == limit && k + 1 < pieces_.size()) {
    // Joined to the next piece: its converted bytes move up behind these.
    const Piece next = pieces_[k + 1];
    std::memmove(out_ + piece.outEnd, out_ + next.rawBegin, next.outEnd - next.rawBegin);
    piece.outEnd += next.outEnd - next.rawBegin;
    piece.rawEnd = next.rawEnd;
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(k + 1));
  }
}

size_t TReplyText::open(size_t at) {
  size_t k = 0;
  while (k < pieces_.size() && pieces_[k].rawBegin < at) ++k;
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(k), Piece{at, at, at});
  grow(k);
  return k;
}

const char* TReplyText::more(const char* pieceEnd) {
  const size_t k = pieceEnd ? pieceOf(static_cast<size_t>(pieceEnd - out_)) : kNone;
  if (k == kNone || out_ + pieces_[k].outEnd != pieceEnd) return pieceEnd;
  grow(k);
  return out_ + pieces_[k].outEnd;
}

const char* TReplyText::find(const char* from, const char* tag) {
  const size_t n = tag ? std::strlen(tag) : 0;
  if (n == 0) return nullptr;
  const auto* s = reinterpret_cast<const Byte*>(raw_);
  // The piece to search first (kNone: the text before the first piece).
  size_t k = from ? pieceOf(static_cast<size_t>(from - out_)) : kNone;
  if (from && k == kNone) return nullptr;
  size_t f = from ? static_cast<size_t>(from - out_) : start_;
  for (;;) {
    size_t gap = start_;
    if (k != kNone) {
      if (const char* hit = TReplyScanner::find(out_ + f, out_ + pieces_[k].outEnd, tag)) return hit;
      gap = pieces_[k].rawEnd;
    }
    const size_t next = k == kNone ? 0 : k + 1;
    const size_t gapEnd = next < pieces_.size() ? pieces_[next].rawBegin : length_;
    if (gap < gapEnd) {
      const size_t at = findUnits(s, length_, gap, gapEnd, tag, n);
      if (at != kNone) {
        open(at);
        return out_ + at;
      }
    }
    if (next >= pieces_.size()) return nullptr;
    k = next;
    f = pieces_[k].rawBegin;
  }
}

bool TReplyText::contains(const char* from, const char* tag) {
  const size_t n = tag ? std::strlen(tag) : 0;
  if (n == 0) return false;
  const auto* s = reinterpret_cast<const Byte*>(raw_);
  size_t k = from ? pieceOf(static_cast<size_t>(from - out_)) : kNone;
  if (from && k == kNone) return false;
  size_t f = from ? static_cast<size_t>(from - out_) : start_;
  for (;;) {
    size_t gap = start_;
    if (k != kNone) {
      if (TReplyScanner::find(out_ + f, out_ + pieces_[k].outEnd, tag)) return true;
      gap = pieces_[k].rawEnd;
    }
    const size_t next = k == kNone ? 0 : k + 1;
    const size_t gapEnd = next < pieces_.size() ? pieces_[next].rawBegin : length_;
    if (gap < gapEnd && containsUnits(s, length_, gap, gapEnd, tag, n)) return true;
    if (next >= pieces_.size()) return false;
    k = next;
    f = pieces_[k].rawBegin;
  }
}

TReplyText::Span TReplyText::whole() {
  if (pieces_.empty() || pieces_[0].rawBegin > start_) {
    pieces_.insert(pieces_.begin(), Piece{start_, start_, start_});
  }
  while (pieces_[0].rawEnd < length_) grow(0);
  return Span{out_ + pieces_[0].rawBegin, out_ + pieces_[0].outEnd};
}

size_t TReplyText::convertedBytes() const {
  size_t n = 0;
  for (const Piece& p : pieces_) n += p.rawEnd - p.rawBegin;
  return n;
}

void TReplyText::letGoAsRead() {
  // Only a buffer of the reply itself, converted where it stands.
  if (ok_ && inPlace_) letGoAsRead_ = true;
}

void TReplyText::letGoBefore(const char* p) {
  if (!letGoAsRead_ || !p || p < out_ || p > out_ + length_) return;
  // Whole pages inside the buffer only: the allocator's own words stand
  // before and behind it.
  static const uintptr_t kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<uintptr_t>(out_);
  const uintptr_t from = (base + letGone_ + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(p) & ~(kPage - 1);
  if (to <= from || to - from < kLetGoStep) return;
  if (letGone_ == 0 && from > base) {
    // The bytes before the first whole page are wiped instead.
    std::memset(out_, 0, from - base);
  }
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) {
    letGoAsRead_ = false;  // then nothing more is tried
    return;
  }
  letGone_ = to - base;
}

namespace {

// Where a search of a reply still being received may look: a place needs
// the two bytes behind it to tell whether a group of three covers it.
size_t searchableEnd(const TReplyText::Received& reply) {
  if (reply.whole) return reply.received;
  return reply.received > 2 ? reply.received - 2 : 0;
}

// A boundary at or before to, no nearer to from than from: a place with two
// bytes below 0x80 before it begins a unit (no group of three covers it), as
// from does.
size_t boundaryBefore(const Byte* s, size_t from, size_t to) {
  for (size_t q = to; q >= from + 2; --q)
    if (s[q - 1] < 0x80 && s[q - 2] < 0x80) return q;
  return from;
}

}  // namespace

TReplyText::Seen TReplyText::searchReceived(const Received& reply, size_t from, const char* tag, size_t* at) {
  const auto* s = reinterpret_cast<const Byte*>(reply.bytes);
  const size_t to = searchableEnd(reply);
  *at = from;
  if (from >= to) return kUnseen;
  size_t waitAt = kNone;
  const size_t found = findUnits(s, reply.received, from, to, tag, std::strlen(tag), reply.whole ? nullptr : &waitAt);
  if (found != kNone) {
    *at = found;
    return kSeen;
  }
  if (waitAt != kNone) {
    *at = waitAt;
    return kWait;
  }
  *at = reply.whole ? reply.received : boundaryBefore(s, from, to);
  return kUnseen;
}

namespace {

// The places where one of several tags may stand: a '<' followed by a unit
// that may begin what follows the '<' in one of them (its second byte, or a
// byte of 0x80 or more: a group, which may give nothing), and where that
// second byte is one of the tags', followed by the third byte of such a tag
// or by a byte of 0x80 or more. A place that needs bytes not at hand is one
// too (its units decide).
struct TagPairs {
  const Byte* second;
  const Byte* third;
};

// Whether j is such a place (pairs P of them), the bytes from length on
// unknown.
template <int P>
inline bool mayStandAny(const Byte* s, size_t length, size_t j, const TagPairs& p) {
  if (s[j] != '<') return false;
  if (j + 1 >= length || s[j + 1] >= 0x80) return true;
  for (int k = 0; k < P; ++k)
    if (s[j + 1] == p.second[k] && (j + 2 >= length || s[j + 2] == p.third[k] || s[j + 2] >= 0x80)) return true;
  return false;
}

#if defined(__SSE2__)
// The places in the 64 bytes from b (66 bytes readable), P pairs, SSE2.
template <int P>
struct AnySse2 {
  explicit AnySse2(const TagPairs& t) : lt(_mm_set1_epi8('<')) {
    for (int k = 0; k < P; ++k) {
      second[k] = _mm_set1_epi8(static_cast<char>(t.second[k]));
      third[k] = _mm_set1_epi8(static_cast<char>(t.third[k]));
    }
  }
  uint64_t places(const Byte* b) const {
    uint64_t all = 0;
    for (size_t h = 0; h < 64; h += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + h));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + h + 1));
      const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + h + 2));
      // Top bits: a group next, or a pair's second byte followed by its
      // third or a group.
      __m128i next = y;
      for (int k = 0; k < P; ++k)
        next = _mm_or_si128(next, _mm_and_si128(_mm_cmpeq_epi8(y, second[k]), _mm_or_si128(z, _mm_cmpeq_epi8(z, third[k]))));
      all |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, lt), next)))) << h;
    }
    return all;
  }
  __m128i lt, second[P], third[P];
};

// The first block of 64 from p on (while p < to and its 66 bytes are at
// hand) with a place: its start, its places in *mask (0 when there is
// none: the start of the bytes left).
template <class Form>
size_t scanAny(const Form& form, const Byte* s, size_t length, size_t p, size_t to, uint64_t* mask) {
  uint64_t m = 0;
  for (; p + 66 <= length && p < to; p += 64)
    if ((m = form.places(s + p))) break;
  *mask = m;
  return p;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
template <int P>
struct AnyAvx2 {
  __attribute__((target("avx2"))) explicit AnyAvx2(const TagPairs& t) : lt(_mm256_set1_epi8('<')) {
    for (int k = 0; k < P; ++k) {
      second[k] = _mm256_set1_epi8(static_cast<char>(t.second[k]));
      third[k] = _mm256_set1_epi8(static_cast<char>(t.third[k]));
    }
  }
  __attribute__((target("avx2"))) uint64_t places(const Byte* b) const {
    uint64_t all = 0;
    for (size_t h = 0; h < 64; h += 32) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + h));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + h + 1));
      const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + h + 2));
      __m256i next = y;
      for (int k = 0; k < P; ++k)
        next = _mm256_or_si256(
            next, _mm256_and_si256(_mm256_cmpeq_epi8(y, second[k]), _mm256_or_si256(z, _mm256_cmpeq_epi8(z, third[k]))));
      all |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(x, lt), next))))
             << h;
    }
    return all;
  }
  __m256i lt, second[P], third[P];
};
template <int P>
__attribute__((target("avx2"))) size_t scanAnyAvx2(const AnyAvx2<P>& form, const Byte* s, size_t length, size_t p,
                                                   size_t to, uint64_t* mask) {
  uint64_t m = 0;
  for (; p + 66 <= length && p < to; p += 64)
    if ((m = form.places(s + p))) break;
  *mask = m;
  return p;
}

// At AVX-512 a block of 64 at a time, the comparisons' masks combined as
// they are made.
template <int P>
struct AnyAvx512 {
  __attribute__((target("avx512f,avx512bw"))) explicit AnyAvx512(const TagPairs& t) : lt(_mm512_set1_epi8('<')) {
    for (int k = 0; k < P; ++k) {
      second[k] = _mm512_set1_epi8(static_cast<char>(t.second[k]));
      third[k] = _mm512_set1_epi8(static_cast<char>(t.third[k]));
    }
  }
  __attribute__((target("avx512f,avx512bw"))) uint64_t places(const Byte* b) const {
    const __m512i x = _mm512_loadu_si512(b), y = _mm512_loadu_si512(b + 1), z = _mm512_loadu_si512(b + 2);
    const __mmask64 at = _mm512_cmpeq_epi8_mask(x, lt);
    const __mmask64 high2 = _mm512_movepi8_mask(z);
    __mmask64 next = _mm512_movepi8_mask(y);
    for (int k = 0; k < P; ++k)
      next |= _mm512_mask_cmpeq_epi8_mask(at, y, second[k]) & (high2 | _mm512_cmpeq_epi8_mask(z, third[k]));
    return at & next;
  }
  __m512i lt, second[P], third[P];
};
template <int P>
__attribute__((target("avx512f,avx512bw"))) size_t scanAnyAvx512(const AnyAvx512<P>& form, const Byte* s,
                                                                   size_t length, size_t p, size_t to, uint64_t* mask) {
  uint64_t m = 0;
  for (; p + 66 <= length && p < to; p += 64)
    if ((m = form.places(s + p))) break;
  *mask = m;
  return p;
}
#endif

// The first place in [p, to) where one of the tags decides (to when none),
// looked for by a form (Form::places) through scan. Where fewer than the
// 66 bytes of a block are at hand, the block is read from a copy whose
// bytes from length on are 0x80 (bytes not at hand: such places are
// looked at).
template <class Form, class Scan, class Decides>
size_t placeBy(const Form& form, Scan scan, const Byte* s, size_t length, size_t p, size_t to,
               const Decides& decides) {
  while (p < to) {
    uint64_t m = 0;
    p = scan(form, s, length, p, to, &m);
    if (!m) {
      if (p >= to) break;
      if (p + 66 <= length) continue;
      Byte tail[66 + 64];
      const size_t n = length - p;
      std::memcpy(tail, s + p, n);
      std::memset(tail + n, 0x80, sizeof tail - n);
      m = form.places(tail);
      if (!m) return to;
    }
    for (; m; m &= m - 1) {
      const size_t j = p + static_cast<size_t>(__builtin_ctzll(m));
      if (j >= to) return to;
      if (decides(j)) return j;
    }
    p += 64;
  }
  return to;
}

// The same at the vector level in force.
template <int P, class Decides>
size_t nextPlace(const Byte* s, size_t length, size_t p, size_t to, const TagPairs& pairs, const Decides& decides) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const int level = TRgb565::vectorLevel();
  if (level >= TRgb565::VECTOR_AVX512)
    return placeBy(AnyAvx512<P>(pairs), scanAnyAvx512<P>, s, length, p, to, decides);
  if (level >= TRgb565::VECTOR_AVX2) return placeBy(AnyAvx2<P>(pairs), scanAnyAvx2<P>, s, length, p, to, decides);
#endif
#if defined(__SSE2__)
  return placeBy(AnySse2<P>(pairs), scanAny<AnySse2<P>>, s, length, p, to, decides);
#else
  for (; p < to; ++p)
    if (mayStandAny<P>(s, length, p, pairs) && decides(p)) return p;
  return to;
#endif
}

}  // namespace

TReplyText::Tags::Tags(const char* const* tags, int count) {
  count_ = count < 0 ? 0 : count > kMaxTags ? kMaxTags : count;
  bool formed = count_ > 0;
  for (int t = 0; t < count_; ++t) {
    tags_[t] = tags[t];
    lengths_[t] = std::strlen(tags[t]);
    if (lengths_[t] < 3 || tags[t][0] != '<') {
      formed = false;
      continue;
    }
    const auto b1 = static_cast<unsigned char>(tags[t][1]), b2 = static_cast<unsigned char>(tags[t][2]);
    bool known = false;
    for (int k = 0; k < pairs_; ++k) known = known || (second_[k] == b1 && third_[k] == b2);
    if (known) continue;
    second_[pairs_] = b1;
    third_[pairs_] = b2;
    ++pairs_;
  }
  if (!formed) pairs_ = 0;
  for (int k = pairs_; k < kMaxTags && pairs_ > 0; ++k) {
    second_[k] = second_[0];
    third_[k] = third_[0];
  }
}

TReplyText::Seen TReplyText::searchReceived(const Received& reply, size_t from, const Tags& tags, size_t* at,
                                            int* which, size_t* tagEnd, GoOn goOn, void* context) {
  const auto* s = reinterpret_cast<const Byte*>(reply.bytes);
  const size_t to = searchableEnd(reply);
  *at = from;
  *which = -1;
  size_t known = from;
  // Where the search goes on: behind the last tag seen that goOn took.
  size_t resume = from;
  Seen seen = kUnseen;
  // At a '<' (j < to): whether one of the tags decides there (seen: kSeen
  // or kWait).
  const auto decides = [&](size_t j) {
    if (j < resume || !isBoundary(s, reply.received, known, j)) return false;
    for (int t = 0; t < tags.count_; ++t) {
      bool ranOut = false;
      const bool gives = unitsGive(s, reply.received, j, tags.tags_[t], tags.lengths_[t],
                                   reply.whole ? nullptr : &ranOut, tagEnd);
      if (ranOut) {
        *at = j;
        seen = kWait;
        return true;
      }
      if (gives) {
        *at = j;
        *which = t;
        seen = kSeen;
        if (goOn && goOn(context, t, *tagEnd)) {
          // Its units end at a boundary.
          resume = known = *tagEnd;
          return false;
        }
        return true;
      }
    }
    return false;
  };
  const TagPairs pairs{tags.second_, tags.third_};
  size_t found = to;
  switch (tags.pairs_) {
    case 1: found = nextPlace<1>(s, reply.received, from, to, pairs, decides); break;
    case 2: found = nextPlace<2>(s, reply.received, from, to, pairs, decides); break;
    case 3: found = nextPlace<3>(s, reply.received, from, to, pairs, decides); break;
    case 4: found = nextPlace<4>(s, reply.received, from, to, pairs, decides); break;
    default:
      if (tags.pairs_ > 0) {
        found = nextPlace<Tags::kMaxTags>(s, reply.received, from, to, pairs, decides);
        break;
      }
      // Every '<' looked at.
      for (size_t j = from; j < to; ++j) {
        const void* lt = std::memchr(s + j, '<', to - j);
        if (!lt) break;
        j = static_cast<size_t>(static_cast<const Byte*>(lt) - s);
        if (decides(j)) {
          found = j;
          break;
        }
      }
  }
  if (found < to) return seen;
  *which = -1;
  *at = reply.whole ? reply.received : boundaryBefore(s, std::max(resume, from), std::max(to, resume));
  return kUnseen;
}
