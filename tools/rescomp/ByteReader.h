/*
 * Walks one cursor through the part of a buffer between begin and end. Each read checks the bytes
 * left, then moves the cursor past what it took, so calls must follow the order of the fields in
 * the data.
 */
#pragma once
// Bounds-checked little-endian reads over a byte buffer. A read past the end
// throws ByteReader::End, so a damaged file can never be read out of bounds.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rescomp {

class ByteReader {
 public:
  struct End : std::runtime_error {
    End() : std::runtime_error("unexpected end of data") {}
  };

  ByteReader(const std::string& data, size_t begin, size_t end)
      : data_(data), pos_(begin), end_(end > data.size() ? data.size() : end) {}

  uint32_t u8() {
    need(1);
    return static_cast<unsigned char>(data_[pos_++]);
  }
  int32_t i16() {
    need(2);
    uint32_t v = static_cast<unsigned char>(data_[pos_]) |
                 (static_cast<unsigned char>(data_[pos_ + 1]) << 8);
    pos_ += 2;
    return static_cast<int16_t>(v);
  }
  // Narrowing undoes the sign extension of i16: bytes FF FF come back as -1 and leave here as
  // 65535.
  uint32_t u16() { return static_cast<uint16_t>(i16()); }
  uint32_t u32() {
    need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
  }
  std::string bytes(size_t n) {
    need(n);
    std::string s = data_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string inlineString() { return bytes(u32()); }
  void stepBack(size_t n) { pos_ -= n; }

  size_t pos() const { return pos_; }
  size_t remaining() const { return end_ - pos_; }

 private:
  void need(size_t n) const {
    // Compares with what is left instead of adding n to pos_, a sum that could wrap.
    if (n > end_ - pos_) throw End();
  }

  // Not a copy: the buffer must outlive the reader.
  const std::string& data_;
  size_t pos_;
  size_t end_;
};

}  // namespace rescomp
