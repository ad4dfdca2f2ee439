/*
 * Holds a reference to a native font together with its name, size and cached metrics. The
 * constructors go through create, which makes the handle and then reads the metrics; when the
 * handle is negative they return early and leave the descriptive fields at their defaults. The
 * metrics are read again when setNativeFont changes the handle, so getHeight, getAscent and
 * getDescent need no platform call. Text widths are measured by the platform on each request.
 */
#include "base/TFont.h"

#include "host/CodePage.h"
#include "host/Text.h"

#include <cstring>
#include <string>

namespace {

const char kGulim[] = "\xB1\xBC\xB8\xB2";   // 굴림
const char kGothic[] = "\xB0\xED\xB5\xF1";  // 고딕

// Sizes other than 8 and 16 become 0, which pixelHeightOf turns into 12 pixels: a size of 10 gives
// 12, while 16 gives 14.
int normalisedSize(int size) { return (size == 8 || size == 16) ? size : 0; }

}  // namespace

int TFont::pixelHeightOf(int size) {
  switch (normalisedSize(size)) {
    case 8: return 10;
    case 16: return 14;
    default: return 12;
  }
}

void TFont::create(const char* platformFace, int pixelHeight, int style) {
  // At most 20 UTF-16 characters of the face name reach the platform.
  std::u16string face = host::cp949ToUtf16(platformFace, std::strlen(platformFace));
  if (face.size() > 20) face.resize(20);
  unsigned flags = 0;
  if (style & FONT_STYLE_BOLD) flags |= host::FONT_BOLD;
  if (style & FONT_STYLE_ITALIC) flags |= host::FONT_ITALIC;
  if (style & FONT_STYLE_UNDERLINE) flags |= host::FONT_UNDERLINE;
  m_native = host::createFont(host::utf16ToUtf8(face), pixelHeight, flags);
  readMetrics();
}

void TFont::readMetrics() {
  host::FontMetrics m;
  if (!host::fontMetrics(m_native, &m)) m = host::FontMetrics();
  m_height = m.height;
  m_ascent = m.ascent;
  m_descent = m.descent;
}

TFont::TFont() {
  create(kGothic, 12, 0);
  if (m_native < 0) return;
  m_name = TString(kGothic);
  m_pixelHeight = 12;
}

TFont::TFont(const char* face, int pixelHeight, FontStyle style, int) {
  const char* name = face ? face : "";
  // DEFAULT is swapped for a real face just for the platform; m_name below keeps the word as the
  // caller gave it.
  create(std::strcmp(name, "DEFAULT") == 0 ? kGulim : name, pixelHeight, style);
  if (m_native < 0) return;
  m_name = TString(name);
  m_pixelHeight = pixelHeight;
  m_style = style;
  // -1 marks a height given directly in pixels, apart from the 0, 8 and 16 that normalisedSize
  // yields.
  m_size = -1;
}

TFont::TFont(const char* face, FontSize size, FontStyle style) {
  const char* name = face ? face : "";
  create(std::strcmp(name, "DEFAULT") == 0 ? kGulim : name, pixelHeightOf(size), style);
  if (m_native < 0) return;
  m_name = TString(name);
  m_pixelHeight = pixelHeightOf(size);
  m_style = style;
  m_size = normalisedSize(size);
}

TFont::TFont(FontFace face, FontSize size, FontStyle style) {
  create(face == FONT_FACE_SYSTEM ? kGulim : kGothic, pixelHeightOf(size), style);
  if (m_native < 0) return;
  m_pixelHeight = pixelHeightOf(size);
  m_style = style;
  m_size = normalisedSize(size);
}

TFont::~TFont() {
  if (m_native >= 0) host::releaseFont(m_native);
}

void TFont::copyData(TFont* other) {
  if (!other || other == this) return;
  other->setNativeFont(m_native);
}

void TFont::setNativeFont(int handle) {
  if (handle == m_native) return;
  // The new handle is retained before the old one is released. If retaining fails, the old font is
  // still given up and the object ends with -1.
  if (handle >= 0 && !host::retainFont(handle)) handle = -1;
  if (m_native >= 0) host::releaseFont(m_native);
  m_native = handle;
  readMetrics();
}

TString TFont::getFontName() const { return m_name; }
int TFont::getFontSize() const { return m_size; }
int TFont::getFontSizeEx() const { return m_pixelHeight; }
int TFont::getFontStyle() const { return m_style; }

int TFont::getHeight() const { return m_height; }
int TFont::getAscent() const { return m_ascent; }
int TFont::getDescent() const { return m_descent; }

int TFont::getCharWidth(char c) const { return getStringWidth(&c, 1); }

int TFont::getStringWidth(const char* s, int n) const {
  if (!s || n == 0) return 0;
  size_t len = n < 0 ? std::strlen(s) : static_cast<size_t>(n);
  return host::textWidthCp949(m_native, s, len);
}

int TFont::getFontList(char* destination, int size) {
  if (size < 1 || !destination) return -1;
  std::u16string families = host::fontFamilies();
  std::u16string list;
  size_t pos = 0;
  // The first name that does not fit ends the list, even if a later one is shorter. With size 10,
  // Arial needs 5 + 1 and is kept; Batang then needs 5 + 6 + 1 = 12 and stops the loop.
  while (pos <= families.size()) {
    size_t end = families.find(u',', pos);
    if (end == std::u16string::npos) end = families.size();
    std::u16string name = families.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty()) continue;
    // The 1 counts the separator (and is counted for the first name too).
    if (list.size() + name.size() + 1 > static_cast<size_t>(size)) break;
    if (!list.empty()) list += u',';
    list += name;
  }
  std::string cp = host::utf16ToCp949(list.data(), list.size());
  // Whole characters only, and room for the terminating zero.
  size_t n = 0;
  while (n < cp.size()) {
    size_t len = host::cp949CharLen(cp.data() + n, cp.size() - n);
    // With size 4 and two two-byte characters, the first needs 0 + 2 + 1 = 3 and stays; the second
    // needs 5 and is dropped whole.
    if (n + len + 1 > static_cast<size_t>(size)) break;
    n += len;
  }
  std::memcpy(destination, cp.data(), n);
  destination[n] = '\0';
  return 0;
}
