#pragma once
// The drawing target that every paint operation receives: the screen's back
// buffer or an offscreen picture. It keeps a colour, alpha, origin, clip,
// font and draw mode. This interface's drawing operations do nothing;
// CZimGraphicsImpl draws on RGB565 pixels. Background drawing, image
// placement inside margins and dimming are written here over the others.
// Coordinates are relative to the origin; the clip is kept relative too.
#include "base/CZimPoint.h"
#include "base/TColor.h"
#include "base/TObject.h"
#include "base/TRectangle.h"

#include <cstdint>

class TBackground;
class TComponent;
class TComposedLine;
class TFont;
class TImage;

class CZimGraphics : public TObject {
 public:
  CZimGraphics();
  ~CZimGraphics() override;
  CZimGraphics(const CZimGraphics&) = delete;
  CZimGraphics& operator=(const CZimGraphics&) = delete;

  virtual void getScreenRect(TRectangle& out, int unused = 0);
  virtual void reset() {}
  virtual void setColor(TColor color) { (void)color; }
  virtual void getColor(TColor& out);
  virtual void getBackColor(TColor& out);
  virtual void setAlpha(uint8_t alpha) { (void)alpha; }
  virtual uint8_t getAlpha() { return 0; }
  virtual void translate(const CZimPoint& by) { (void)by; }
  virtual void getOrigin(CZimPoint& out);
  virtual void setClip(const TRectangle& clip) { (void)clip; }
  virtual void getClip(TRectangle& out);
  virtual void setFont(TFont* font) { (void)font; }
  virtual TFont* getFont() { return nullptr; }
  virtual void fillRect(const TRectangle& rect) { (void)rect; }
  // The whole image at a point; an animated image becomes the component's
  // background animation.
  virtual void drawImage(const CZimPoint& at, TImage* image, TComponent* component, int flags);
  virtual void drawImageRect(const CZimPoint& at, TImage* image, const TRectangle& source, int flags,
                             bool scaled);
  // The source part repeated over the target from its top-left corner, the
  // last tiles cut at the target's edges: what drawing each tile with
  // drawImageRect gives.
  virtual void drawImageTiled(const TRectangle& target, TImage* image, const TRectangle& source);
  virtual void drawString(const CZimPoint& at, const char* text, int count);
  // The text as drawString draws it, from the line composed for it (which
  // is composed again first when it holds another text or font).
  virtual void drawComposedLine(const CZimPoint& at, const char* text, int count, TComposedLine& line);
  virtual void setTaskBarVisible(bool visible) { (void)visible; }
  virtual int getTaskBarHeight() { return 0; }
  virtual void present(const TRectangle& rect) { (void)rect; }
  // Moves the pixels of an area of the surface (surface coordinates: origin
  // and clip aside) by (dx, dy) within it: what leaves the area is dropped,
  // what the move exposes holds any pixels of the area until it is painted;
  // nothing outside the area changes. False (nothing moved) where the
  // surface has no pixels of its own here.
  virtual bool scrollPixels(const TRectangle& area, int dx, int dy) {
    (void)area, (void)dx, (void)dy;
    return false;
  }
  // One-pixel line from the first point, leaving out the end point.
  virtual void drawLine(const CZimPoint& from, const CZimPoint& to);
  virtual void drawRect(const TRectangle& rect) { (void)rect; }
  virtual void drawRect(int x, int y, int width, int height);
  virtual void drawArc(const TRectangle& square, int startDegrees, int endDegrees);
  // Darkens a rectangle by the dim colour at the dim alpha (the current
  // alpha is kept, the colour becomes the dim colour).
  virtual void dimRect(const TRectangle& rect, bool present);
  virtual void dimScreen(bool present);
  virtual void setDrawMode(int mode) { (void)mode; }
  virtual int getDrawMode() { return 0; }
  virtual uint16_t* lockBuffer() { return nullptr; }
  virtual uint8_t* getAlphaBufferPtr() { return nullptr; }
  virtual void drawBackground(TBackground* background, const TRectangle& rect, TComponent* component);
  virtual void drawBackgroundRect(TBackground* background, const TRectangle& rect);
  // Places an image inside margins (left, top, right, bottom): mode 0 start,
  // 1 centre, 2 end of the inner box, each direction on its own.
  virtual void drawImageInMargins(const TRectangle& rect, const TRectangle& margins, int horizontalMode,
                                  int verticalMode, TImage* image);
  // A new RAW image of the component painted over the colour (null here).
  virtual TImage* createSnapshot(TComponent* component, TColor background);

  void getDimStyle(TColor& color, uint8_t& alpha) const;
  // The dim that a reset sets: black at this alpha over what lies below a
  // box.
  static constexpr uint8_t kResetDimAlpha = 204;

  // The screen graphics (only index 0), created on first use; reset when asked.
  static CZimGraphics* getGraphics(int index, bool reset);
  // A new offscreen graphics, already reset; the caller owns it. Null for a
  // size that isAllowedSize refuses.
  static CZimGraphics* getGraphics(int width, int height);
  // Whether an offscreen surface or a snapshot of that size may be made: the
  // bounds of a decoded image (either side and the pixel count).
  static bool isAllowedSize(int width, int height);
  static void setGraphics(CZimGraphics* graphics, int index);
  static bool isRotatedGraphics();
  // Switches between portrait and the 90-degree turned landscape screen; with
  // copy the pixels are taken over (turned), else the new buffer is black.
  static void setRotateGraphics(bool rotate, bool copy);
  // Whether the screen has turned since its windows last painted the whole
  // of it: it then holds the old picture turned (or black), which is no
  // frame of what they show now. The window stack's whole-screen paint
  // marks the picture current again.
  static bool isPictureTurned();
  static void markPictureCurrent();
  static void destroy();
  // Wipes the texts that drawing keeps converted (the UI thread's), for
  // when the texts shown may have carried personal values.
  static void forgetDrawnTexts();
  // Blends n pixels of each of `rows` rows of RGB565 (the first at `first`,
  // `pitch` pixels apart) with that row's colour at its level (0 to 32, as
  // TRgb565::level33 gives): the pixels an image whose every row is one
  // colour at one alpha gives drawn over them, without reading the image.
  static void blendRowColours(uint16_t* first, int pitch, int n, int rows, const uint16_t* colours,
                              const uint8_t* levels);

  // Hooks from the component layer, which lies above this one: setting a
  // component's background animation (null clears it); a component's
  // snapshot size (its bounds, or its laid-out size), and painting it at
  // (0, 0) with its position and outline margin set aside for the paint.
  using BackgroundAnimationHook = void (*)(TComponent* component, TImage* image);
  using SnapshotSizeHook = bool (*)(TComponent* component, int* width, int* height);
  using SnapshotPaintHook = void (*)(TComponent* component, CZimGraphics* graphics);
  static void setBackgroundAnimationHook(BackgroundAnimationHook hook);
  static void setSnapshotHooks(SnapshotSizeHook size, SnapshotPaintHook paint);

 protected:
  static void setBackgroundAnimation(TComponent* component, TImage* image);
  static SnapshotSizeHook snapshotSizeHook();
  static SnapshotPaintHook snapshotPaintHook();

  TColor m_dimColor;
  uint8_t m_dimAlpha = 0;
};
