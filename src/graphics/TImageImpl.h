#pragma once
// TImage over encoded bytes (decoded lazily through host image decoding,
// then the bytes are dropped), a RAW block, or a blank white picture.
#include "graphics/TImage.h"
#include "graphics/TRawBlock.h"

#include <vector>

class TImageImpl : public TImage {
 public:
  TImageImpl();
  ~TImageImpl() override;

  // An encoded picture; when width and height are -1 its header gives them.
  bool initEncoded(const uint8_t* data, size_t size, int width, int height);
  bool initRaw(const uint8_t* block, size_t size);
  bool initBlank(int width, int height);

  void getSize(TDimension& out) override;
  int getWidth() override { return m_width; }
  int getHeight() override { return m_height; }
  CZimGraphics* createGraphics() override;
  bool setRawBlock(const uint8_t* block, size_t size) override;
  void setKey(int key) override { m_key = key; }
  int getKey() override { return m_key; }
  uint16_t* getPixels() override;
  uint8_t* getAlphaPlane() override;
  const TRawBlock* getRawBlock() override;
  bool isDecoded() override { return m_decoded; }
  // Whether encoded bytes are still held (they go once decoded).
  bool holdsEncodedBytes() const { return !m_encoded.empty(); }

 private:
  bool decode();

  std::vector<uint8_t> m_raw;  // the RAW block
  TRawBlock m_rawView;
  int m_key = -1;
  int m_width = 0;
  int m_height = 0;
  bool m_decoded = false;
  bool m_hasAlpha = false;
  std::vector<uint16_t> m_pixels;
  std::vector<uint8_t> m_alpha;
  std::vector<uint8_t> m_encoded;
};
