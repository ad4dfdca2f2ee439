#include "app/data/TReplyScanner.h"

#include "app/data/TDataText.h"

#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TReplyScanner::Span TReplyScanner::whole(const char* text, size_t length) {
  Span s;
  if (text) {
    s.begin = text;
    s.end = text + length;
  }
  return s;
}

namespace {

template <class Word>
Word load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The n (at least 2) bytes at a equal those of b. Tags are short: compared
// as two overlapping words, without a loop to mispredict.
inline bool sameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (load<uint64_t>(a) != load<uint64_t>(b) || load<uint64_t>(a + n - 8) != load<uint64_t>(b + n - 8))
      return false;
    return n <= 16 || std::memcmp(a + 8, b + 8, n - 16) == 0;
  }
  if (n >= 4) return load<uint32_t>(a) == load<uint32_t>(b) && load<uint32_t>(a + n - 4) == load<uint32_t>(b + n - 4);
  return load<uint16_t>(a) == load<uint16_t>(b) && a[n - 1] == b[n - 1];
}

// find for a tag of n bytes.
const char* findTag(const char* from, const char* end, const char* tag, size_t n) {
  if (!from || !end || !tag || from >= end) return nullptr;
  if (n == 0 || static_cast<size_t>(end - from) < n) return nullptr;
  const char* last = end - n;
  if (n == 1) return static_cast<const char*>(std::memchr(from, tag[0], static_cast<size_t>(last - from) + 1));
  const char* p = from;
#if defined(__SSE2__)
  // Sixteen places at a time: those where the tag's first and last bytes
  // both stand (rare in a reply, where '<' and '>' begin and end every tag
  // but seldom at the tag's distance) are compared whole.
  const __m128i first = _mm_set1_epi8(tag[0]), final = _mm_set1_epi8(tag[n - 1]);
  for (; p + 15 <= last; p += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 1));
    unsigned mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
    for (; mask; mask &= mask - 1) {
      const char* at = p + __builtin_ctz(mask);
      if (sameBytes(at, tag, n)) return at;
    }
  }
#endif
  for (; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, tag[0], static_cast<size_t>(last - p) + 1));
    if (!p) return nullptr;
    if (std::memcmp(p, tag, n) == 0) return p;
  }
  return nullptr;
}

// The first c in [p, end), or null.
inline const char* nextByte(const char* p, const char* end, char c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (; end - p >= 16; p += 16) {
    const unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted)));
    if (mask) return p + __builtin_ctz(mask);
  }
#endif
  for (; p < end; ++p)
    if (*p == c) return p;
  return nullptr;
}

// The n (at least 2) bytes of tag stand at q, inside the text.
inline bool standsAt(const char* q, const char* end, const char* tag, size_t n) {
  return static_cast<size_t>(end - q) >= n && sameBytes(q, tag, n);
}

}  // namespace

const char* TReplyScanner::findByte(const char* p, const char* end, char c) {
  return p && p < end ? static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p))) : nullptr;
}

// Walk::seek, inlined where the fields are read (a call of ten arguments
// costs about as much as the step it makes). The tag is looked for
// first: where it stands, the bound or the stop tag can stand at the same
// '<' only when their second and third bytes are the tag's.
__attribute__((always_inline)) static inline TReplyScanner::Walk::Stop seekIn(
    const char* p, const char* end, const char* bound, size_t boundLength, const char* boundFrom, const char* tag,
    size_t n, const char* stop, size_t stopLength, const char** at) {
  using Walk = TReplyScanner::Walk;
  const bool boundLikeTag = bound[1] == tag[1] && bound[2] == tag[2];
  const bool stopLikeTag = stop && stop[1] == tag[1] && stop[2] == tag[2];
  for (const char* q = nextByte(p, end, '<'); q; q = nextByte(q + 1, end, '<')) {
    // In the order the bounded searches give: a tag is only found where it
    // ends before the bound (or the stop tag) begins.
    const bool isTag = standsAt(q, end, tag, n);
    if ((!isTag || boundLikeTag) && q >= boundFrom && standsAt(q, end, bound, boundLength)) return Walk::kBound;
    if ((!isTag || stopLikeTag) && stop && standsAt(q, end, stop, stopLength)) {
      *at = q;
      return Walk::kStopTag;
    }
    if (isTag) {
      *at = q;
      return Walk::kFound;
    }
  }
  return Walk::kEnd;
}

TReplyScanner::Walk::Stop TReplyScanner::Walk::seek(const char* p, const char* tag, size_t n, const char* stop,
                                                    size_t stopLength, const char** at) const {
  return seekIn(p, end_, bound_, boundLength_, boundFrom_, tag, n, stop, stopLength, at);
}

__attribute__((always_inline)) inline bool TReplyScanner::WalkedFields::step(const char* open, size_t openLength,
                                                                            const char* close, size_t closeLength,
                                                                            Span* out, bool* found) {
  *found = false;
  if (!open) return true;
  if (end_) {
    // The record's end is known (a field before was missing): as Fields.
    Fields rest(Span{pos_, end_});
    if (!rest.span(open, openLength, close, closeLength, out, found)) return false;
    if (*found) pos_ = out->end + closeLength;
    return true;
  }
  if (!close) return false;
  const char* a = nullptr;
  reached_ = seekIn(pos_, walk_.end(), walk_.bound(), walk_.boundLength(), walk_.boundFrom(), open, openLength, close_,
                    closeLength_, &a);
  if (reached_ == Walk::kStopTag) {
    // Not in this record; the next field is searched from the same place.
    end_ = a;
    return true;
  }
  if (reached_ != Walk::kFound) return false;
  const char* inside = a + openLength;
  const char* b = nullptr;
  reached_ = seekIn(inside, walk_.end(), walk_.bound(), walk_.boundLength(), walk_.boundFrom(), close, closeLength,
                    close_, closeLength_, &b);
  if (reached_ != Walk::kFound) {
    if (reached_ == Walk::kStopTag) end_ = b;
    return false;
  }
  out->begin = inside;
  out->end = b;
  pos_ = b + closeLength;
  *found = true;
  return true;
}

bool TReplyScanner::WalkedFields::spans(const Tag* tags, int n, Span* values) {
  for (int k = 0; k < n; ++k) {
    bool found = false;
    if (!step(tags[k].open, tags[k].openLength, tags[k].close, tags[k].closeLength, &values[k], &found)) return false;
    if (!found) values[k] = Span{};
  }
  return true;
}

const char* TReplyScanner::WalkedFields::recordEnd() {
  if (end_) return end_;
  const char* at = nullptr;
  reached_ = walk_.seek(pos_, close_, closeLength_, nullptr, 0, &at);
  if (reached_ == Walk::kFound) end_ = at;
  return end_;
}

const char* TReplyScanner::find(const char* from, const char* end, const char* tag) {
  return tag ? findTag(from, end, tag, std::strlen(tag)) : nullptr;
}

TReplyScanner::Span TReplyScanner::enclosed(Span text, const char* open, const char* close) {
  Span out;
  if (text.empty()) return out;
  const char* a = find(text.begin, text.end, open);
  if (!a) return out;
  const char* b = find(a + std::strlen(open), text.end, close);
  if (!b) return out;
  out.begin = a;
  out.end = b;
  return out;
}

TReplyScanner::Records::Records(Span text, const char* open, const char* close, int maxRecords)
    : text_(text), pos_(text.begin), open_(open), close_(close), max_(maxRecords) {}

bool TReplyScanner::Records::next(Span* record) {
  if (text_.empty() || given_ >= max_) return false;
  if (!open_ || !close_) return false;
  const size_t openLength = std::strlen(open_), closeLength = std::strlen(close_);
  const char* a = findTag(pos_, text_.end, open_, openLength);
  if (!a) return false;
  const char* inside = a + openLength;
  const char* b = findTag(inside, text_.end, close_, closeLength);
  if (!b) return false;
  record->begin = inside;
  record->end = b;
  pos_ = b + closeLength;
  ++given_;
  return true;
}

int TReplyScanner::countRecords(Span text, const char* open, const char* close) {
  Records records(text, open, close);
  Span r;
  int n = 0;
  while (records.next(&r)) ++n;
  return n;
}

bool TReplyScanner::Fields::span(const char* open, size_t openLength, const char* close, size_t closeLength,
                                 Span* out, bool* found) {
  *found = false;
  if (!open) return true;
  // Fields mostly follow each other with only line breaks between: where
  // the tag stands right behind them it is the first occurrence (a tag
  // never starts with a blank), found without a search.
  const char* a = pos_;
  while (a && a < record_.end && (*a == '\r' || *a == '\n' || *a == ' ' || *a == '\t')) ++a;
  if (!a || openLength < 2 || *open == '\r' || *open == '\n' || *open == ' ' || *open == '\t' ||
      static_cast<size_t>(record_.end - a) < openLength || !sameBytes(a, open, openLength))
    a = findTag(pos_, record_.end, open, openLength);
  if (!a) return true;
  if (!close) return false;
  const char* inside = a + openLength;
  const char* b = findTag(inside, record_.end, close, closeLength);
  if (!b) return false;
  out->begin = inside;
  out->end = b;
  pos_ = b + closeLength;
  *found = true;
  return true;
}

bool TReplyScanner::Fields::read(const char* open, size_t openLength, const char* close, size_t closeLength,
                                 char** out, size_t maxValue) {
  Span value;
  bool found = false;
  if (!span(open, openLength, close, closeLength, &value, &found)) return false;
  if (found) {
    size_t n = boundedLength(value.begin, value.size(), maxValue);
    *out = TDataText::copy(value.begin ? value.begin : "", n);
  }
  return true;
}

char* TReplyScanner::attribute(Span element, const char* name, size_t maxValue) {
  if (element.empty() || !name) return nullptr;
  size_t n = std::strlen(name);
  const char* p = element.begin;
  for (;;) {
    const char* a = find(p, element.end, name);
    if (!a) return nullptr;
    const char* q = a + n;
    if (q + 1 < element.end && q[0] == '=' && q[1] == '"') {
      const char* v = q + 2;
      const char* e = static_cast<const char*>(std::memchr(v, '"', static_cast<size_t>(element.end - v)));
      if (!e) return nullptr;
      return TDataText::copy(v, boundedLength(v, static_cast<size_t>(e - v), maxValue));
    }
    p = a + 1;
  }
}

size_t TReplyScanner::boundedLength(const char* text, size_t n, size_t max) {
  if (n <= max) return n;
  // Walk whole characters so that the cut never splits a two-byte one.
  size_t i = 0;
  while (i < max) {
    size_t step = static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

int TReplyScanner::toInt(Span text) {
  if (text.empty()) return 0;
  const char* p = text.begin;
  while (p < text.end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  bool negative = false;
  if (p < text.end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  long long v = 0;
  while (p < text.end && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    if (v > INT_MAX) {
      v = static_cast<long long>(INT_MAX) + 1;
      while (p < text.end && *p >= '0' && *p <= '9') ++p;
    }
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

int TReplyScanner::toInt(const char* text) { return text ? toInt(whole(text, std::strlen(text))) : 0; }
