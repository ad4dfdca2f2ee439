#pragma once
// SEED block cipher (128-bit key, 16 rounds) in ECB mode with Base64 text,
// used for the personal values of booking requests so that the reservation
// service can decipher them with the key both sides share.
//
// The key comes from the setting "seed_key" unless the caller gives one; only
// its first 16 bytes are used (a shorter key is filled up with zero bytes).
// The key is never logged. Values that pass through the cipher are wiped from
// its working buffers after use, and both results are wiped when they are
// replaced and when the cipher goes.
#include <cstddef>
#include <cstdint>
#include <string>

class TSeedCipher {
 public:
  // The key text, or null for the configured key.
  explicit TSeedCipher(const char* key = nullptr);
  // A key of length bytes (it may hold zero bytes).
  TSeedCipher(const char* key, size_t length);
  virtual ~TSeedCipher();

  TSeedCipher(const TSeedCipher&) = delete;
  TSeedCipher& operator=(const TSeedCipher&) = delete;

  // The value (NUL-terminated) padded to whole 16-byte blocks, enciphered and
  // written as Base64 with '=' padding and no line breaks. A value whose
  // length is already a multiple of 16 (0 included) gets no padding; any
  // other is filled with zero bytes and ends in the count of padding bytes.
  // Null for a null value. The text stays valid until the next encryption on
  // this object or its destruction.
  const char* encryptToBase64(const char* text);

  // The Base64 text decoded (characters outside the alphabet, '=' among
  // them, are skipped) and, when at least 16 bytes result, every whole block
  // deciphered; the padding stays in place. The bytes are NUL-terminated and
  // decryptedLength() of them are the result. Null for a null text. Valid
  // until the next decryption on this object or its destruction.
  const char* decryptFromBase64(const char* text);
  int decryptedLength() const { return static_cast<int>(m_decrypted.size()); }

  // One 16-byte block in place.
  void encryptBlock(uint8_t block[16]) const;
  void decryptBlock(uint8_t block[16]) const;

  // Base64 of the RFC 4648 alphabet: encoding with '=' padding and no line
  // breaks; decoding skips every character outside the alphabet.
  static std::string toBase64(const void* data, size_t length);
  static std::string fromBase64(const char* text);

  // The key used when none is configured.
  static const char* const kDefaultKey;

 private:
  void schedule();
  // A value of 1 to 16 bytes: one block.
  const char* encryptOneBlock(const char* text, size_t length);

  std::string m_key;
  std::string m_encrypted;
  std::string m_decrypted;
  uint32_t m_roundKeys[32];
};
