/*
 * Keeps a background's fill settings in a record on the heap, three of them packed into one flag
 * word: the type in bits 0 to 2, the image mode in bits 3 and 4, the image option in bit 5.
 * Setting a colour or an image leaves the type as it was, so changing the kind of fill needs
 * setType as well.
 */
#include "graphics/TBackground.h"

#include "graphics/TImage.h"

struct TBackground::Record {
  TImage* image = nullptr;
  TRectangle margins;
  TColor color;
  int alpha = -1;
  int option = 18;
  uint32_t flags = 2;
};

TBackground::TBackground() : m_record(new Record) {}

TBackground::~TBackground() {
  if (m_record->image) m_record->image->release();
  delete m_record;
}

int TBackground::getType() const { return static_cast<int>(m_record->flags & 7); }
// Refills its own bits and no others: setType(3) on flags 18 (type 2, mode 2) gives 19, still mode
// 2.
void TBackground::setType(int type) { m_record->flags = (m_record->flags & ~7u) | (static_cast<uint32_t>(type) & 7); }
void TBackground::getColor(TColor& out) const { out = m_record->color; }
void TBackground::setColor(TColor color, int alpha) {
  m_record->color = color;
  m_record->alpha = alpha;
}
void TBackground::setColor(TColor color) { setColor(color, 255); }
int TBackground::getAlpha() const { return m_record->alpha; }
void TBackground::setAlpha(int alpha) { m_record->alpha = alpha; }
TImage* TBackground::getImage() const { return m_record->image; }
void TBackground::getMargins(TRectangle& out) const { out = m_record->margins; }

void TBackground::setImage(TImage* image, const TRectangle& margins) {
  // Referenced before the old image is released, so passing the image already held cannot drop its
  // last reference.
  if (image) image->addRef();
  if (m_record->image) m_record->image->release();
  m_record->image = image;
  m_record->margins = margins;
}

int TBackground::getImageMode() const { return static_cast<int>((m_record->flags >> 3) & 3); }
void TBackground::setImageMode(int mode) {
  m_record->flags = (m_record->flags & ~(3u << 3)) | ((static_cast<uint32_t>(mode) & 3) << 3);
}
bool TBackground::getImageOption() const { return (m_record->flags >> 5) & 1; }
void TBackground::setImageOption(bool option) {
  m_record->flags = (m_record->flags & ~(1u << 5)) | (option ? 1u << 5 : 0);
}
void TBackground::getOption(int& out) const { out = m_record->option; }
void TBackground::setOption(int value) { m_record->option = value; }
