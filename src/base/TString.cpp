/*
 * Implements a byte string whose copies share one counted buffer until a holder writes. A change
 * is made in place when the buffer belongs to this string alone and has room; otherwise a new
 * buffer is filled and handed to adopt, which drops the old one. Empty strings point to one static
 * buffer that is neither counted nor freed. Refreshable strings are the exception to copy on
 * write: refreshShared changes the text for every holder at once. The holder counts are plain
 * integers, changed without a lock. When memory runs out, assignments from bytes keep the old
 * text.
 */
#include "base/TString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/TCppSysHeapScope.h"
#include "platform/ZimPlatform.h"

// The buffer header; the characters and a terminating zero follow it in the
// same block unless they were moved to a block of their own.
struct TString::Buffer {
  // Points just behind this header, into a block of its own, or at the characters of a TextBlock;
  // the flags tell freeBuffer which.
  char* data;
  uint32_t holders;
  uint32_t length;
  // Characters that fit, not counting the terminating zero.
  uint32_t capacity;
  uint32_t flags;
};

namespace {

constexpr uint32_t kSystemHeap = 1u << 16;    // made while the system-heap flag was on
constexpr uint32_t kSeparateData = 2u << 16;  // the characters live in their own block
// The text may be replaced for every holder (makeRefreshable): its
// characters live in blocks that are never written after they are filled,
// each remembering the block it replaced.
constexpr uint32_t kRefreshable = 4u << 16;
constexpr uint32_t kEmptyMark = 0xFFFFFFFFu;  // holder count of the empty buffer
// A buffer with this many holders is copied instead of shared, so that no
// count ever reaches the empty buffer's mark.
constexpr uint32_t kMaxHolders = kEmptyMark - 1;

char g_zero = 0;
// Its data points at a real zero byte, so reads of an empty string need no null test. Capacity 0
// is not what protects it from writes: writable() refuses it by address.
TString::Buffer g_empty = {&g_zero, kEmptyMark, 0, 0, 0};

bool isEmptyBuffer(const TString::Buffer* b) { return b == &g_empty; }

// Short texts get spare room so that small appends can stay in place: 33 gives 64 and 300 gives
// 512. From 512 up the capacity is exact, and a longer text needs a new buffer.
int capacityFor(int n) {
  if (n <= 32) return 32;
  if (n <= 64) return 64;
  if (n <= 128) return 128;
  if (n <= 256) return 256;
  if (n < 512) return 512;
  return n;
}

// A new buffer of length n (zero-filled, terminated), or null.
TString::Buffer* newBuffer(int n) {
  if (n < 0 || n > TString::kMaxLength) return nullptr;
  int capacity = capacityFor(n);
  // The extra byte is the terminating zero, which the zero-filled block already provides.
  void* block = ZIMPL_memCallocApp(static_cast<int>(sizeof(TString::Buffer)) + capacity + 1);
  if (block == nullptr) return nullptr;
  auto* b = static_cast<TString::Buffer*>(block);
  b->data = reinterpret_cast<char*>(b + 1);
  b->holders = 1;
  b->length = static_cast<uint32_t>(n);
  b->capacity = static_cast<uint32_t>(capacity);
  b->flags = ZIMPL_memGetCppSysHeap() != 0 ? kSystemHeap : 0;
  return b;
}

TString::Buffer* newBufferWith(const char* a, int an, const char* b = nullptr, int bn = 0) {
  // Added in 64 bits, since the sum of two int lengths could overflow before it is compared with
  // the limit.
  if (static_cast<int64_t>(an) + bn > TString::kMaxLength) return nullptr;
  TString::Buffer* buffer = newBuffer(an + bn);
  if (buffer == nullptr) return nullptr;
  if (an > 0) std::memcpy(buffer->data, a, static_cast<size_t>(an));
  if (bn > 0) std::memcpy(buffer->data + an, b, static_cast<size_t>(bn));
  return buffer;
}

// A character block of a refreshable buffer: the block it replaced, then the
// characters and their terminating zero.
struct TextBlock {
  TextBlock* replaced;
  char* characters() { return reinterpret_cast<char*>(this + 1); }
  // Steps back over the block's header, so it is valid only for characters laid out by
  // newTextBlock.
  static TextBlock* of(char* characters) { return reinterpret_cast<TextBlock*>(characters) - 1; }
};

TextBlock* newTextBlock(const char* text, int n, TextBlock* replaced) {
  void* memory = ZIMPL_memCallocApp(static_cast<int>(sizeof(TextBlock)) + n + 1);
  if (memory == nullptr) return nullptr;
  auto* block = static_cast<TextBlock*>(memory);
  block->replaced = replaced;
  if (n > 0) std::memcpy(block->characters(), text, static_cast<size_t>(n));
  return block;
}

// Texts may carry personal values (a number typed on a keypad, shown by a
// label): their characters are wiped before their memory goes back, and so
// is the tail a shorter text leaves behind in a buffer written in place.
void wipe(char* p, size_t n) {
  // Through a volatile pointer, so that the compiler keeps these writes although the memory is
  // freed or left unread afterwards.
  volatile char* v = p;
  for (size_t i = 0; i < n; ++i) v[i] = 0;
}

// A buffer written in place with n characters, its terminating zero set:
// what is left of a longer text behind it is wiped.
void wipeTail(TString::Buffer* b, int n) {
  // When 10 characters shrink to 4, bytes 5 to 10 are cleared, the old terminating zero among
  // them. It relies on the old length, so callers update length only afterwards.
  if (static_cast<uint32_t>(n) < b->length) wipe(b->data + n + 1, b->length - static_cast<uint32_t>(n));
}

void freeBuffer(TString::Buffer* b) {
  // The frees below run under the heap flag recorded when the buffer was made, which may differ
  // from the current one.
  TCppSysHeapScope scope((b->flags & kSystemHeap) != 0);
  if ((b->flags & kRefreshable) != 0) {
    for (TextBlock* block = TextBlock::of(b->data); block != nullptr;) {
      TextBlock* replaced = block->replaced;
      // A text block does not store its length, and the buffer knows only that of the newest
      // block.
      wipe(block->characters(), std::strlen(block->characters()));
      ZIMPL_memFreeApp(block);
      block = replaced;
    }
  } else {
    // The whole capacity is wiped, not just the length, since a caller of getBuffer can write
    // behind the recorded length.
    wipe(b->data, static_cast<size_t>(b->capacity) + 1);
    if ((b->flags & kSeparateData) != 0) ZIMPL_memFreeApp(b->data);
  }
  ZIMPL_memFreeApp(b);
}

// Another holder of the buffer: the empty buffer is shared uncounted, a
// buffer at the holder limit is copied (the empty string when that fails).
TString::Buffer* share(TString::Buffer* b) {
  if (isEmptyBuffer(b)) return b;
  if (b->holders >= kMaxHolders) {
    // The copy starts with a count of 1 that belongs to the new holder, so the full buffer's own
    // count stays as it is.
    TString::Buffer* copy = newBufferWith(b->data, static_cast<int>(b->length));
    return copy != nullptr ? copy : &g_empty;
  }
  ++b->holders;
  return b;
}

void drop(TString::Buffer* b) {
  if (isEmptyBuffer(b)) return;
  if (--b->holders == 0) freeBuffer(b);
}

// The buffer may be written in place for n bytes. A refreshable buffer is
// only ever changed by refreshShared: a holder that writes gets its own.
bool writable(const TString::Buffer* b, int n) {
  return !isEmptyBuffer(b) && b->holders == 1 && (b->flags & kRefreshable) == 0 &&
         static_cast<int64_t>(b->capacity) >= n;
}

// A text above kMaxLength answers -1, so that assignment can tell it from an empty one: it keeps
// the old value for the first and empties the string for the second.
int lengthOf(const char* text) {
  if (text == nullptr) return 0;
  size_t n = std::strlen(text);
  return n > static_cast<size_t>(TString::kMaxLength) ? -1 : static_cast<int>(n);
}

}  // namespace

TString::TString() : m_buffer(&g_empty) {}

TString::TString(char c) : m_buffer(&g_empty) {
  if (c == 0) return;
  Buffer* b = newBufferWith(&c, 1);
  if (b != nullptr) m_buffer = b;
}

TString::TString(const char* text) : m_buffer(&g_empty) {
  int n = lengthOf(text);
  if (n <= 0) return;
  Buffer* b = newBufferWith(text, n);
  if (b != nullptr) m_buffer = b;
}

TString::TString(const TString& other) : m_buffer(share(other.m_buffer)) {}

// The source is left on the empty buffer; otherwise both destructors would drop the same holder.
TString::TString(TString&& other) noexcept : m_buffer(other.m_buffer) { other.m_buffer = &g_empty; }

TString::~TString() { drop(m_buffer); }

// Takes over a holder count the caller already owns, without adding one. The new buffer must be
// filled before the call, because its text may come from the old buffer, which can be freed here.
void TString::adopt(Buffer* buffer) {
  Buffer* old = m_buffer;
  m_buffer = buffer;
  drop(old);
}

TString& TString::operator=(const TString& other) {
  if (other.m_buffer != m_buffer) adopt(share(other.m_buffer));
  return *this;
}

TString& TString::operator=(TString&& other) noexcept {
  if (&other != this) {
    adopt(other.m_buffer);
    other.m_buffer = &g_empty;
  }
  return *this;
}

TString& TString::operator=(const char* text) {
  int n = lengthOf(text);
  if (n < 0) return *this;
  if (n == 0) {
    adopt(&g_empty);
    return *this;
  }
  if (writable(m_buffer, n)) {
    // The text may lie inside this very buffer, hence memmove, and hence the terminating zero and
    // the wipe only after it.
    std::memmove(m_buffer->data, text, static_cast<size_t>(n));
    m_buffer->data[n] = 0;
    wipeTail(m_buffer, n);
    m_buffer->length = static_cast<uint32_t>(n);
    return *this;
  }
  Buffer* b = newBufferWith(text, n);
  if (b != nullptr) adopt(b);
  return *this;
}

// Copies characters instead of sharing the other's buffer. A buffer held by this string alone
// keeps its header, and only the character block is exchanged when the text needs more room.
void TString::copyFrom(const TString& other) {
  if (other.m_buffer == m_buffer) return;
  int n = other.length();
  if (isEmptyBuffer(m_buffer) || m_buffer->holders > 1 || (m_buffer->flags & kRefreshable) != 0) {
    // Never write into characters that another string holds.
    if (n == 0) {
      adopt(&g_empty);
      return;
    }
    Buffer* b = newBufferWith(other.c_str(), n);
    if (b != nullptr) adopt(b);
    return;
  }
  if (m_buffer->capacity > static_cast<uint32_t>(n)) {
    std::memcpy(m_buffer->data, other.c_str(), static_cast<size_t>(n));
  } else {
    // The source's capacity is at least n, so the text and its zero fit. The block is obtained
    // before the old characters are wiped, so a failure leaves this string as it was.
    uint32_t capacity = other.m_buffer->capacity;
    auto* data = static_cast<char*>(ZIMPL_memCallocApp(static_cast<int>(capacity) + 1));
    if (data == nullptr) return;
    std::memcpy(data, other.c_str(), static_cast<size_t>(n));
    wipe(m_buffer->data, static_cast<size_t>(m_buffer->capacity) + 1);
    // Characters in the header's own block are not freed here; they go with the header in
    // freeBuffer.
    if ((m_buffer->flags & kSeparateData) != 0) ZIMPL_memFreeApp(m_buffer->data);
    m_buffer->data = data;
    m_buffer->capacity = capacity;
    m_buffer->flags |= kSeparateData;
  }
  m_buffer->data[n] = 0;
  wipeTail(m_buffer, n);
  m_buffer->length = static_cast<uint32_t>(n);
}

// Puts header and characters in two blocks, so that a refresh can exchange the characters while
// all holders keep the same header. If either allocation fails, the caller gets the given text
// itself back.
TString TString::makeRefreshable(const TString& text) {
  const int n = text.length();
  void* memory = ZIMPL_memCallocApp(static_cast<int>(sizeof(Buffer)));
  if (memory == nullptr) return text;
  TextBlock* block = newTextBlock(text.c_str(), n, nullptr);
  if (block == nullptr) {
    ZIMPL_memFreeApp(memory);
    return text;
  }
  auto* b = static_cast<Buffer*>(memory);
  b->data = block->characters();
  b->holders = 1;
  b->length = static_cast<uint32_t>(n);
  b->capacity = static_cast<uint32_t>(n);
  b->flags = (ZIMPL_memGetCppSysHeap() != 0 ? kSystemHeap : 0) | kRefreshable;
  return TString(b);
}

bool TString::isRefreshable() const { return (m_buffer->flags & kRefreshable) != 0 && !isEmptyBuffer(m_buffer); }

bool TString::refreshShared(const TString& text) {
  if (!isRefreshable()) return false;
  if (text.m_buffer == m_buffer) return true;
  const int n = text.length();
  TextBlock* block = nullptr;
  {
    // The new block is made under the flag freeBuffer will use when it walks the chain.
    TCppSysHeapScope scope((m_buffer->flags & kSystemHeap) != 0);
    block = newTextBlock(text.c_str(), n, TextBlock::of(m_buffer->data));
  }
  if (block == nullptr) return false;
  // The replaced block stays linked and is not freed: a pointer some holder got from c_str()
  // remains readable until the last holder drops the buffer. Each refresh therefore costs another
  // block until then.
  m_buffer->data = block->characters();
  m_buffer->length = static_cast<uint32_t>(n);
  m_buffer->capacity = static_cast<uint32_t>(n);
  return true;
}

int TString::length() const { return static_cast<int>(m_buffer->length); }

int TString::capacity() const { return static_cast<int>(m_buffer->capacity); }

const char* TString::c_str() const { return m_buffer->data; }

int8_t TString::charAt(int index) const {
  if (index < 0 || index >= length()) return 0;
  // Bytes from 0x80 up come back negative: 0xE4 gives -28.
  return static_cast<int8_t>(m_buffer->data[index]);
}

int TString::indexOf(int value, int from) const {
  int n = length();
  if (from < 0) from = 0;
  if (from >= n) return -1;
  // The terminating zero lies outside the searched range, so looking for 0 finds only a zero
  // inside the text.
  const void* hit = std::memchr(m_buffer->data + from, static_cast<unsigned char>(value),
                                static_cast<size_t>(n - from));
  return hit == nullptr ? -1 : static_cast<int>(static_cast<const char*>(hit) - m_buffer->data);
}

int TString::compare(const char* text) const {
  // Null sorts before any text, even the empty one, whereas compareIgnoreCase and operator== treat
  // null as empty.
  if (text == nullptr) return 1;
  return std::strcmp(m_buffer->data, text);
}

int TString::compareIgnoreCase(const char* text) const {
  if (text == nullptr) text = "";
  int n = length();
  int m = static_cast<int>(std::strlen(text));
  int shorter = n < m ? n : m;
  for (int i = 0; i < shorter; ++i) {
    // As signed values, bytes from 0x80 up are negative: they escape the folding and sort before
    // ASCII.
    int a = static_cast<int8_t>(m_buffer->data[i]);
    int b = static_cast<int8_t>(text[i]);
    if (a >= 'a') a -= 32;
    if (b >= 'a') b -= 32;
    if (a != b) return a - b;
  }
  // With a common prefix the shorter text comes first: "ab" against "ABC" gives 2 - 3 = -1.
  return n - m;
}

bool TString::operator==(const TString& other) const {
  if (other.m_buffer == m_buffer) return true;
  // Lengths first, then all bytes, so zeros inside the text count here; the overload for plain
  // text stops at the first zero.
  return other.m_buffer->length == m_buffer->length &&
         std::memcmp(other.m_buffer->data, m_buffer->data, m_buffer->length) == 0;
}

bool TString::operator==(const char* text) const {
  if (text == nullptr) return isEmpty();
  return std::strcmp(m_buffer->data, text) == 0;
}

int TString::toInt() const { return std::atoi(m_buffer->data); }

TString TString::valueOf(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return TString(text);
}

TString TString::fromParts(const char* a, int an, const char* b, int bn) {
  if (an + static_cast<int64_t>(bn) == 0) return TString();
  Buffer* buffer = newBufferWith(a, an, b, bn);
  // The new buffer's count of 1 passes to the returned string. A failed allocation gives the empty
  // string, which a caller cannot tell from an empty result.
  return buffer != nullptr ? TString(buffer) : TString();
}

TString TString::substring(int start, int end) const {
  int n = length();
  if (start < 0) start = 0;
  if (end > n) end = n;
  if (start >= n || start >= end) return TString();
  if (start == 0 && end == n) return *this;
  return fromParts(m_buffer->data + start, end - start, nullptr, 0);
}

TString TString::substring(int from) const { return substring(from, length()); }

// A byte from 0x80 up is taken as the first of a pair. The walk starts at byte 0, since the value
// of a byte in the middle does not show which half it is. A start inside a pair moves behind it,
// and an end inside a pair leaves it out: with pairs at bytes 0-1 and 2-3, (1, 4) gives bytes 2-3
// and (1, 3) gives nothing.
TString TString::substringMbcs(int start, int end) const {
  int n = length();
  if (start < 0) start = 0;
  if (end > n) end = n;
  if (start >= n || start >= end) return TString();
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_buffer->data);
  int pos = 0;
  while (pos < start) pos += bytes[pos] >= 0x80 ? 2 : 1;
  int first = pos;
  while (pos < end) {
    int step = bytes[pos] >= 0x80 ? 2 : 1;
    if (pos + step > end) break;
    pos += step;
  }
  if (first >= pos) return TString();
  return substring(first, pos);
}

TString TString::remove(int start, int count) const {
  int n = length();
  if (start < 0) start = 0;
  if (count < 0) count = 0;
  if (start > n) start = n;
  // Compared with the rest of the text, because start + count could overflow. For "hello", start 3
  // and count 10 become count 2, leaving "hel".
  if (count > n - start) count = n - start;
  if (count == 0) return *this;
  return fromParts(m_buffer->data, start, m_buffer->data + start + count, n - start - count);
}

TString TString::replaceAll(const TString& from, const TString& to) const {
  if (isEmpty()) return TString();
  if (from.isEmpty()) return *this;
  std::string_view source(m_buffer->data, m_buffer->length);
  std::string_view pattern(from.c_str(), static_cast<size_t>(from.length()));
  size_t hit = source.find(pattern);
  if (hit == std::string_view::npos) return *this;
  std::string result;
  size_t pos = 0;
  while (hit != std::string_view::npos) {
    result.append(source.substr(pos, hit - pos));
    result.append(to.c_str(), static_cast<size_t>(to.length()));
    // The search goes on in the source behind the match, so inserted text is not searched again:
    // "aa" replaced by "b" in "aaa" gives "ba".
    pos = hit + pattern.size();
    // A result above the limit is given up as a whole, and the original text is returned.
    if (result.size() > static_cast<size_t>(kMaxLength)) return *this;
    hit = source.find(pattern, pos);
  }
  result.append(source.substr(pos));
  if (result.size() > static_cast<size_t>(kMaxLength)) return *this;
  return fromParts(result.data(), static_cast<int>(result.size()), nullptr, 0);
}

TString TString::concat(const TString& other) const {
  if (isEmpty()) return other;
  if (other.isEmpty()) return *this;
  return fromParts(c_str(), length(), other.c_str(), other.length());
}

void TString::append(const char* data, int n) {
  if (n <= 0) return;
  int old = length();
  if (static_cast<int64_t>(old) + n > kMaxLength) return;
  int total = old + n;
  if (writable(m_buffer, total)) {
    std::memmove(m_buffer->data + old, data, static_cast<size_t>(n));
    m_buffer->data[total] = 0;
    m_buffer->length = static_cast<uint32_t>(total);
    return;
  }
  // Both parts are copied before adopt drops the old buffer, so data may point into it.
  Buffer* b = newBufferWith(m_buffer->data, old, data, n);
  if (b != nullptr) adopt(b);
}

TString& TString::operator+=(const char* text) {
  int n = lengthOf(text);
  if (n > 0) append(text, n);
  return *this;
}

TString& TString::operator+=(char c) {
  if (c != 0) append(&c, 1);
  return *this;
}

TString& TString::operator+=(const TString& other) {
  if (other.isEmpty()) return *this;
  // An empty string becomes another holder of the other's buffer instead of copying it.
  if (isEmpty()) return *this = other;
  append(other.c_str(), other.length());
  return *this;
}

char* TString::getBuffer(int n) {
  if (n < 0) n = 0;
  if (writable(m_buffer, n)) return m_buffer->data;
  Buffer* b = newBuffer(n);
  if (b == nullptr) return nullptr;
  // The old text is carried over, cut to n; the rest of the new buffer is zero. When no buffer can
  // be made, null is returned and the string keeps its value.
  int keep = length() < n ? length() : n;
  if (keep > 0) std::memcpy(b->data, m_buffer->data, static_cast<size_t>(keep));
  adopt(b);
  return b->data;
}

void TString::assignData(const char* data, int n) {
  if (data == nullptr || n <= 0) {
    adopt(&g_empty);
    return;
  }
  // An overlong text leaves the string unchanged, while null or a length of 0 or less empties it.
  if (n > kMaxLength) return;
  if (writable(m_buffer, n)) {
    std::memmove(m_buffer->data, data, static_cast<size_t>(n));
    m_buffer->data[n] = 0;
    wipeTail(m_buffer, n);
    m_buffer->length = static_cast<uint32_t>(n);
    return;
  }
  Buffer* b = newBufferWith(data, n);
  if (b != nullptr) adopt(b);
}

TString operator+(const TString& a, const TString& b) { return a.concat(b); }
// A null or overlong plain text becomes the empty string, and concat then returns the other
// operand.
TString operator+(const char* a, const TString& b) { return TString(a).concat(b); }
TString operator+(const TString& a, const char* b) { return a.concat(TString(b)); }
