/*
 * Keeps one picture as a RAW block, as encoded bytes or as decoded pixels. The init methods set
 * the size and the form; encoded bytes wait until the first call that needs pixels, which decodes
 * them and then frees them. While a RAW block is held, the pixel methods answer from it before
 * looking at anything else.
 */
#include "graphics/TImageImpl.h"

#include "base/TDimension.h"
#include "graphics/CZimGraphicsImpl.h"
#include "host/ImageDecode.h"

#include <cstring>

TImageImpl::TImageImpl() = default;
TImageImpl::~TImageImpl() = default;

bool TImageImpl::initEncoded(const uint8_t* data, size_t size, int width, int height) {
  if (!data || size == 0) return false;
  // Both sides must be given to skip the header: with 100 and -1 the header supplies both.
  if (width != -1 && height != -1) {
    if (width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    m_hasAlpha = false;  // known once decoded
  } else {
    host::ImageInfo info = host::imageInfo(data, size);
    if (info.width <= 0 || info.height <= 0) return false;
    m_width = info.width;
    m_height = info.height;
    m_hasAlpha = info.hasAlpha;
  }
  // Copied because decoding happens later, when the caller's buffer may be gone.
  m_encoded.assign(data, data + size);
  m_key = -1;
  return true;
}

bool TImageImpl::initRaw(const uint8_t* block, size_t size) { return setRawBlock(block, size); }

bool TImageImpl::initBlank(int width, int height) {
  // Widened before multiplying, so that where long has 64 bits a 65536 x 65536 request is refused
  // and does not overflow int.
  if (width <= 0 || height <= 0 || static_cast<long>(width) * height > host::kMaxImagePixels) return false;
  m_width = width;
  m_height = height;
  m_pixels.assign(static_cast<size_t>(width) * height, 0xFFFF);
  m_decoded = true;
  return true;
}

bool TImageImpl::setRawBlock(const uint8_t* block, size_t size) {
  TRawBlock view;
  // Parsed into a local view first, so a bad block leaves the picture as it was.
  if (!TRawBlock::parse(block, size, &view)) return false;
  m_raw.assign(block, block + view.total);
  // Parsed again because the first view points into the caller's memory; m_rawView has to point
  // into m_raw. Bytes past the stated total were not copied.
  TRawBlock::parse(m_raw.data(), m_raw.size(), &m_rawView);
  m_width = m_rawView.width;
  m_height = m_rawView.height;
  m_pixels.clear();
  m_alpha.clear();
  m_encoded.clear();
  m_hasAlpha = false;
  m_decoded = true;
  return true;
}

void TImageImpl::getSize(TDimension& out) { out.setSize(m_width, m_height); }

bool TImageImpl::decode() {
  if (m_decoded) return true;
  host::DecodedImage img = host::decodeImage(m_encoded.data(), m_encoded.size(), m_width, m_height);
  // On failure the encoded bytes stay, so a later call tries again.
  if (img.width != m_width || img.height != m_height || img.pixels.empty()) return false;
  m_pixels = std::move(img.pixels);
  m_alpha = std::move(img.alpha);
  m_hasAlpha = img.hasAlpha;
  m_decoded = true;
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<uint8_t>().swap(m_encoded);
  return true;
}

uint16_t* TImageImpl::getPixels() {
  if (!m_raw.empty()) return reinterpret_cast<uint16_t*>(m_raw.data() + TRawBlock::kHeaderSize);
  if (!decode()) return nullptr;
  return m_pixels.empty() ? nullptr : m_pixels.data();
}

uint8_t* TImageImpl::getAlphaPlane() {
  // A RAW image's mask or levels are reached through getRawBlock instead.
  if (!m_raw.empty() || !decode()) return nullptr;
  return m_alpha.empty() ? nullptr : m_alpha.data();
}

const TRawBlock* TImageImpl::getRawBlock() { return m_raw.empty() ? nullptr : &m_rawView; }

CZimGraphics* TImageImpl::createGraphics() {
  // Forces the decoding now, so no graphics is made for a picture without pixels.
  if (!getPixels()) return nullptr;
  return new CZimGraphicsImpl(this);
}
