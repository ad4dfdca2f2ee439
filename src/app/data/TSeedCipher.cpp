#include "app/data/TSeedCipher.h"

#include <array>
#include <cstring>
#include <memory>
#include <string.h>

#include "app/data/TDataText.h"
#include "host/Log.h"
#include "host/Settings.h"

const char* const TSeedCipher::kDefaultKey = "@58&kumarawed-p7";

namespace {

// ---------------------------------------------------------------------------
// The SEED tables, computed at compile time from the cipher's definition.
// Both S-boxes are affine maps of a power in GF(2^8) with the polynomial
// x^8 + x^6 + x^5 + x + 1: S1(x) = A1 * x^247 + 0xA9, S2(x) = A2 * x^251 + 0x38.
// The matrices are given by columns: entry j is the image of bit j.

constexpr uint8_t gfMul(uint8_t a, uint8_t b) {
  unsigned x = a, r = 0;
  while (b) {
    if (b & 1) r ^= x;
    b >>= 1;
    x <<= 1;
    if (x & 0x100) x ^= 0x163;
  }
  return static_cast<uint8_t>(r);
}

constexpr uint8_t gfPow(uint8_t x, unsigned e) {
  uint8_t r = 1;
  uint8_t base = x;
  while (e) {
    if (e & 1) r = gfMul(r, base);
    base = gfMul(base, base);
    e >>= 1;
  }
  return r;
}

constexpr uint8_t applyColumns(const std::array<uint8_t, 8>& columns, uint8_t v) {
  uint8_t r = 0;
  for (int j = 0; j < 8; ++j)
    if (v >> j & 1) r ^= columns[j];
  return r;
}

constexpr std::array<uint8_t, 8> kA1 = {0x2C, 0xD0, 0x69, 0xC2, 0x41, 0x44, 0x58, 0xE2};
constexpr std::array<uint8_t, 8> kA2 = {0xD0, 0x2A, 0xE1, 0x2C, 0x21, 0x30, 0xA2, 0x6C};

constexpr std::array<uint8_t, 256> makeSbox(const std::array<uint8_t, 8>& a, unsigned e,
                                            uint8_t c) {
  std::array<uint8_t, 256> s{};
  for (unsigned x = 0; x < 256; ++x)
    s[x] = static_cast<uint8_t>(applyColumns(a, x == 0 ? 0 : gfPow(static_cast<uint8_t>(x), e)) ^ c);
  return s;
}

constexpr std::array<uint8_t, 256> kS1 = makeSbox(kA1, 247, 0xA9);
constexpr std::array<uint8_t, 256> kS2 = makeSbox(kA2, 251, 0x38);

// The G function mixes the four S-box outputs with the masks m0..m3; SSn
// holds the contribution of input byte n (byte 0 the least significant),
// bytes of the result from the most significant down.
constexpr uint8_t kM0 = 0xFC, kM1 = 0xF3, kM2 = 0xCF, kM3 = 0x3F;

constexpr uint32_t pack(uint8_t z3, uint8_t z2, uint8_t z1, uint8_t z0) {
  return uint32_t(z3) << 24 | uint32_t(z2) << 16 | uint32_t(z1) << 8 | z0;
}

struct GTables {
  uint32_t ss[4][256];
};

constexpr GTables makeGTables() {
  GTables t{};
  for (unsigned x = 0; x < 256; ++x) {
    const uint8_t a = kS1[x], b = kS2[x];
    t.ss[0][x] = pack(a & kM3, a & kM2, a & kM1, a & kM0);
    t.ss[1][x] = pack(b & kM0, b & kM3, b & kM2, b & kM1);
    t.ss[2][x] = pack(a & kM1, a & kM0, a & kM3, a & kM2);
    t.ss[3][x] = pack(b & kM2, b & kM1, b & kM0, b & kM3);
  }
  return t;
}

constexpr GTables kG = makeGTables();

inline uint32_t G(uint32_t x) {
  return kG.ss[0][x & 0xFF] ^ kG.ss[1][(x >> 8) & 0xFF] ^ kG.ss[2][(x >> 16) & 0xFF] ^
         kG.ss[3][x >> 24];
}

inline uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline void store32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// The 16 rounds with the round keys in the given order (step +2 or -2; fixed
// at compile time, so that the rounds unroll with fixed key places). Round i
// does (l0, l1) ^= F(k, (r0, r1)) and swaps the halves; F starts from
// G(r0 ^ r1 ^ k0 ^ k1). One block is a single chain of 48 G lookups, so the
// time is the chain's length: the next round's G input is taken from the
// last two sums as s ^ (d ^ c), c = l0 ^ l1 ^ k0' ^ k1' known in advance,
// two steps after d instead of four through the new halves.
template <int kStep>
void cipherBlock(uint8_t block[16], const uint32_t* keys) {
  uint32_t l0 = load32(block), l1 = load32(block + 4);
  uint32_t r0 = load32(block + 8), r1 = load32(block + 12);
  uint32_t x = r0 ^ r1 ^ (keys[0] ^ keys[1]);
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    const uint32_t* k = keys + i * kStep;
    const uint32_t g1 = G(x);
    const uint32_t t0 = G(g1 + (r0 ^ k[0]));
    const uint32_t d = G(t0 + g1);
    const uint32_t s = d + t0;
    if (i < 15) {
      const uint32_t* next = k + kStep;
      x = s ^ (d ^ (l0 ^ l1 ^ (next[0] ^ next[1])));
    }
    const uint32_t n0 = l0 ^ s, n1 = l1 ^ d;
    l0 = r0;
    l1 = r1;
    r0 = n0;
    r1 = n1;
  }
  store32(block, r0);
  store32(block + 4, r1);
  store32(block + 8, l0);
  store32(block + 12, l1);
}

void wipe(void* p, size_t n) {
  if (n) explicit_bzero(p, n);
}

// Copies 1 to 16 bytes with at most two loads and two stores (which may
// overlap), reading nothing past the bytes given.
inline void copyShort(uint8_t* to, const char* from, size_t n) {
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    to[0] = static_cast<uint8_t>(from[0]);
    to[n / 2] = static_cast<uint8_t>(from[n / 2]);
    to[n - 1] = static_cast<uint8_t>(from[n - 1]);
  }
}

// A one-block value's buffer, cleared in place by two stores that the
// compiler may not drop (the buffer is seen as read afterwards).
inline void wipeBlock(uint8_t* p) {
  std::memset(p, 0, 16);
  asm volatile("" : : "r"(p) : "memory");
}

void wipe(std::string& s) {
  wipe(s.data(), s.size());
  s.clear();
}

// ---------------------------------------------------------------------------
// Base64 (RFC 4648 alphabet, '=' padding, no line breaks).

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One entry per byte value, so that bytes of 0x80 and above are looked up
// inside the table too; 0xFF marks a byte outside the alphabet.
constexpr std::array<uint8_t, 256> makeDecodeTable() {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = 0xFF;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return t;
}

constexpr std::array<uint8_t, 256> kDecode = makeDecodeTable();

// Two characters for every 12 bits, so that three bytes take two look-ups.
constexpr std::array<std::array<char, 2>, 4096> makePairs() {
  std::array<std::array<char, 2>, 4096> t{};
  for (int i = 0; i < 4096; ++i) t[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return t;
}

constexpr std::array<std::array<char, 2>, 4096> kPairs = makePairs();

constexpr size_t base64Size(size_t n) { return (n + 2) / 3 * 4; }

// Writes base64Size(n) characters (no terminator) to o.
void base64Encode(const uint8_t* data, size_t n, char* o) {
  size_t i = 0;
  for (; i + 3 <= n; i += 3, o += 4) {
    const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    std::memcpy(o, kPairs[v >> 12].data(), 2);
    std::memcpy(o + 2, kPairs[v & 0xFFF].data(), 2);
  }
  if (n - i == 1) {
    std::memcpy(o, kPairs[uint32_t(data[i]) << 4].data(), 2);
    o[2] = o[3] = '=';
  } else if (n - i == 2) {
    const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
    std::memcpy(o, kPairs[v >> 12].data(), 2);
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = '=';
  }
}

void base64Encode(const uint8_t* data, size_t n, std::string& out) {
  out.resize(base64Size(n));
  base64Encode(data, n, out.data());
}

// Decodes into out (sized exactly once, so that no copy of the bytes is left
// behind in a discarded buffer).
void base64Decode(const char* text, std::string& out) {
  size_t symbols = 0;
  for (const char* p = text; *p; ++p)
    if (kDecode[static_cast<uint8_t>(*p)] != 0xFF) ++symbols;
  out.assign(symbols * 6 / 8, '\0');
  uint32_t bits = 0;
  int count = 0;
  size_t o = 0;
  for (const char* p = text; *p; ++p) {
    const uint8_t v = kDecode[static_cast<uint8_t>(*p)];
    if (v == 0xFF) continue;
    bits = bits << 6 | v;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out[o++] = static_cast<char>(bits >> count);
    }
  }
}

}  // namespace

TSeedCipher::TSeedCipher(const char* key) {
  if (key) {
    m_key = key;
  } else {
    m_key = host::setting("seed_key", kDefaultKey);
    if (m_key.empty()) m_key = kDefaultKey;
  }
  schedule();
}

TSeedCipher::TSeedCipher(const char* key, size_t length) {
  if (key) m_key.assign(key, length);
  schedule();
}

void TSeedCipher::schedule() {
  // A key shorter than 16 bytes is filled up with zero bytes rather than
  // read past its end.
  uint8_t k[16] = {};
  if (m_key.size() < sizeof k)
    host::debugWrite("TSeedCipher: the key is shorter than 16 bytes; zero bytes fill it up\n");
  std::memcpy(k, m_key.data(), m_key.size() < sizeof k ? m_key.size() : sizeof k);

  uint32_t a = load32(k), b = load32(k + 4), c = load32(k + 8), d = load32(k + 12);
  uint32_t kc = 0x9E3779B9u;  // round constants: the golden ratio rotated left by i
  for (int i = 0; i < 16; ++i) {
    m_roundKeys[2 * i] = G(a + c - kc);
    m_roundKeys[2 * i + 1] = G(b - d + kc);
    if (i % 2 == 0) {  // (a || b) rotated right by 8
      const uint32_t t = a;
      a = (a >> 8) | (b << 24);
      b = (b >> 8) | (t << 24);
    } else {  // (c || d) rotated left by 8
      const uint32_t t = c;
      c = (c << 8) | (d >> 24);
      d = (d << 8) | (t >> 24);
    }
    kc = (kc << 1) | (kc >> 31);
  }
  wipe(k, sizeof k);
  a = b = c = d = 0;
}

TSeedCipher::~TSeedCipher() {
  wipe(m_key);
  wipe(m_encrypted);
  wipe(m_decrypted);
  wipe(m_roundKeys, sizeof m_roundKeys);
  // What the values went through while the cipher lived: copies in the
  // vector registers and on the stack below.
  TDataText::wipeSpentStackAndRegisters();
}

void TSeedCipher::encryptBlock(uint8_t block[16]) const { cipherBlock<2>(block, m_roundKeys); }

void TSeedCipher::decryptBlock(uint8_t block[16]) const {
  cipherBlock<-2>(block, m_roundKeys + 30);
}

std::string TSeedCipher::toBase64(const void* data, size_t length) {
  std::string out;
  base64Encode(static_cast<const uint8_t*>(data), length, out);
  return out;
}

std::string TSeedCipher::fromBase64(const char* text) {
  std::string out;
  if (text) base64Decode(text, out);
  return out;
}

const char* TSeedCipher::encryptToBase64(const char* text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  const size_t padded = (length + 15) / 16 * 16;
  if (padded == 16) return encryptOneBlock(text, length);

  // Longer values stay on the stack up to 256 bytes.
  uint8_t local[256];
  std::unique_ptr<uint8_t[]> heap;
  uint8_t* buffer = local;
  if (padded > sizeof local) {
    heap.reset(new uint8_t[padded]);
    buffer = heap.get();
  }
  std::memcpy(buffer, text, length);
  if (padded > length) {
    std::memset(buffer + length, 0, padded - length);
    buffer[padded - 1] = static_cast<uint8_t>(padded - length);
  }
  for (size_t i = 0; i < padded; i += 16) encryptBlock(buffer + i);
  // The text of the same length as the last one (as every value of one kind
  // is) is written over it in place; any other replaces it wiped.
  const size_t size = base64Size(padded);
  if (m_encrypted.size() != size) {
    wipe(m_encrypted);
    m_encrypted.resize(size);
  }
  base64Encode(buffer, padded, m_encrypted.data());
  wipe(buffer, padded);
  return m_encrypted.c_str();
}

const char* TSeedCipher::encryptOneBlock(const char* text, size_t length) {
  uint8_t block[16] = {};
  copyShort(block, text, length);
  if (length < 16) block[15] = static_cast<uint8_t>(16 - length);  // the count of padding bytes
  encryptBlock(block);
  constexpr size_t kSize = base64Size(16);
  if (m_encrypted.size() != kSize) {
    wipe(m_encrypted);
    m_encrypted.resize(kSize);
  }
  base64Encode(block, 16, m_encrypted.data());
  wipeBlock(block);
  return m_encrypted.c_str();
}

const char* TSeedCipher::decryptFromBase64(const char* text) {
  if (!text) return nullptr;
  wipe(m_decrypted);
  base64Decode(text, m_decrypted);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(m_decrypted.data());
  if (m_decrypted.size() >= 16)
    for (size_t i = 0; i + 16 <= m_decrypted.size(); i += 16) decryptBlock(bytes + i);
  return m_decrypted.c_str();
}
