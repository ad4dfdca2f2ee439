#pragma once
// A font by face name, size and style, over a host text font, with a shadow
// colour for looks that draw shadowed text. Measures CP949 text.
//
// The native font is a handle into host text shared by reference count:
// copyData hands this font's native font to another font, and each TFont
// drops its own reference when it goes.
#include "base/TColor.h"
#include "base/TObject.h"
#include "base/TString.h"

class TFont : public TObject {
 public:
  // Size codes: 0 gives 12 pixels, 8 gives 10, 16 gives 14; any other value
  // is stored as 0.
  enum FontSize : int { FONT_SIZE_MEDIUM = 0, FONT_SIZE_SMALL = 8, FONT_SIZE_LARGE = 16 };
  // Style bits.
  enum FontStyle : int { FONT_STYLE_PLAIN = 0, FONT_STYLE_BOLD = 1, FONT_STYLE_ITALIC = 2, FONT_STYLE_UNDERLINE = 4 };
  // -1 the system Korean face "굴림", anything else "고딕".
  enum FontFace { FONT_FACE_SYSTEM = -1, FONT_FACE_DEFAULT = 0 };

  TFont();
  TFont(const char* face, int pixelHeight, FontStyle style, int unused);
  TFont(const char* face, FontSize size, FontStyle style);
  TFont(FontFace face, FontSize size, FontStyle style);
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // The other font takes this font's native font in place of its own.
  virtual void copyData(TFont* other);
  virtual TString getFontName() const;
  virtual int getFontSize() const;
  virtual int getFontSizeEx() const;  // pixel height
  virtual int getFontStyle() const;

  int getHeight() const;
  int getAscent() const;
  int getDescent() const;
  int getCharWidth(char c) const;
  // Width of the first n bytes (n < 0: the whole string); 0 for n = 0.
  int getStringWidth(const char* s, int n) const;
  // Adopts a reference to a host font handle (-1 for none) and drops the
  // reference to the previous one.
  void setNativeFont(int handle);
  int getNativeFont() const { return m_native; }
  void setShadowColor(TColor color) { m_shadow = color; }
  TColor getShadowColor() const { return m_shadow; }

  // The font families, separated by ",", as many whole names as fit in size
  // characters; written as CP949 within size bytes, terminated. 0, or -1 for
  // a size below 1.
  static int getFontList(char* destination, int size);

  static int pixelHeightOf(int size);

 private:
  void create(const char* platformFace, int pixelHeight, int style);

  // The metrics of m_native, read when it is set: a handle held names one
  // font of one height, and a paint asks for them for every line.
  void readMetrics();

  int m_native = -1;
  int m_height = 0, m_ascent = 0, m_descent = 0;
  TString m_name;
  int m_size = 0;
  int m_style = 0;
  int m_reserved = 0;
  int m_pixelHeight = 0;
  TColor m_shadow;
};
