/*
 * Appends fields to a growing string, low byte first, in the layout ByteReader takes back; a word
 * already written can be overwritten later.
 */
#pragma once
// Little-endian byte output for resource records.
#include <cstdint>
#include <string>

namespace rescomp {

class ByteWriter {
 public:
  void u8(uint32_t v) { bytes_.push_back(static_cast<char>(v & 0xFF)); }
  // Serves both signs, as only the low 16 bits are kept: -2 and 65534 both become FE FF.
  void i16(int32_t v) {
    u8(static_cast<uint32_t>(v));
    u8(static_cast<uint32_t>(v) >> 8);
  }
  void u16(uint32_t v) { i16(static_cast<int32_t>(v)); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(v >> (8 * i));
  }
  void bytes(const std::string& b) { bytes_ += b; }
  // Length-prefixed text: u32 length, then the bytes.
  void inlineString(const std::string& text) {
    u32(static_cast<uint32_t>(text.size()));
    bytes_ += text;
  }
  // Replaces four existing bytes without growing the buffer, so offset + 4 must not exceed size().
  void putU32At(size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }

  size_t size() const { return bytes_.size(); }
  const std::string& data() const { return bytes_; }
  std::string& data() { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace rescomp
