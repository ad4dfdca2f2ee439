#pragma once
// CZimGraphics on RGB565 pixels: the screen's back buffer (presented to the
// host's primary surface, turned 90 degrees in landscape mode) or the pixels
// of a TImage. Fills and image drawing blend in software; text is FreeType
// coverage blended in the current colour.
#include "graphics/CZimGraphics.h"

#include <vector>

class CZimGraphicsImpl : public CZimGraphics {
 public:
  // Screen graphics (index 0) or an offscreen one (index -1) of that size.
  CZimGraphicsImpl(int index, int width, int height);
  // Graphics that draw into an image's pixels; presenting is disabled.
  explicit CZimGraphicsImpl(TImage* image);
  ~CZimGraphicsImpl() override;

  void getScreenRect(TRectangle& out, int unused = 0) override;
  void reset() override;
  void setColor(TColor color) override;
  void getColor(TColor& out) override;
  void setAlpha(uint8_t alpha) override { m_alpha = alpha; }
  uint8_t getAlpha() override { return m_alpha; }
  void translate(const CZimPoint& by) override;
  void getOrigin(CZimPoint& out) override;
  void setClip(const TRectangle& clip) override;
  void getClip(TRectangle& out) override;
  void setFont(TFont* font) override;
  TFont* getFont() override { return m_font; }
  void fillRect(const TRectangle& rect) override;
  void drawImageRect(const CZimPoint& at, TImage* image, const TRectangle& source, int flags,
                     bool scaled) override;
  void drawImageTiled(const TRectangle& target, TImage* image, const TRectangle& source) override;
  void drawString(const CZimPoint& at, const char* text, int count) override;
  void drawComposedLine(const CZimPoint& at, const char* text, int count, TComposedLine& line) override;
  void setTaskBarVisible(bool visible) override;
  int getTaskBarHeight() override;
  void present(const TRectangle& rect) override;
  bool scrollPixels(const TRectangle& area, int dx, int dy) override;
  void drawLine(const CZimPoint& from, const CZimPoint& to) override;
  void drawRect(const TRectangle& rect) override;
  using CZimGraphics::drawRect;
  void drawArc(const TRectangle& square, int startDegrees, int endDegrees) override;
  void setDrawMode(int mode) override { m_drawMode = mode; }
  int getDrawMode() override { return m_drawMode; }
  uint16_t* lockBuffer() override;
  void drawBackgroundRect(TBackground* background, const TRectangle& rect) override;
  TImage* createSnapshot(TComponent* component, TColor background) override;

  // The RAW block of an image at (x, y), the part given by source.
  void drawBitmap(int x, int y, TImage* image, const TRectangle& source);

  int width() const { return m_width; }
  int height() const { return m_height; }

  // Whether the screen's task bar is marked visible (it starts visible).
  static bool taskBarMarkedVisible();

 private:
  struct Box {
    int x0, y0, x1, y1;  // half-open, surface coordinates
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // The clip in surface coordinates, within the surface.
  Box surfaceClip() const;
  // The part of a rectangle in surface coordinates that lies in the clip.
  Box clipped(long long x, long long y, long long w, long long h) const;
  // The colour over a box of the surface at level k (0 to 32; 32 fills).
  void fillBox(const Box& box, uint16_t colour, int k);
  uint16_t* pixels();
  void drawScaled(int x, int y, TImage* image, const TRectangle& target);
  // drawString (kept null) and drawComposedLine: a text drawn for the first
  // time glyph by glyph from the glyph cache, one drawn again and a kept
  // line from their composed lines (TLineMask), with the same pixels.
  void drawText(const CZimPoint& at, const char* text, int count, TComposedLine* kept);

  TFont* m_font = nullptr;
  TColor m_color;
  int m_drawMode = -1;
  uint8_t m_alpha = 255;
  int m_width = 0;
  int m_height = 0;
  int m_originX = 0;
  int m_originY = 0;
  int m_clipX = -1, m_clipY = -1, m_clipW = -1, m_clipH = -1;  // relative to the origin
  bool m_presentDisabled = false;
  bool m_screen = false;
  std::vector<uint16_t> m_buffer;  // the back buffer (screen and offscreen graphics)
  TImage* m_image = nullptr;       // the picture drawn into, held by reference
};
