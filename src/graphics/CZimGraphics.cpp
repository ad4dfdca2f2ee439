/*
 * Builds the larger drawing operations out of a few primitives and keeps the one screen surface.
 * Many base primitives are empty or answer zeros, and dimming, backgrounds, tiling and placing
 * within margins come down to fillRect and drawImageRect. The screen surface is made on first
 * request and held by one counted reference. setGraphics, a rotation and destroy release that
 * reference, so a pointer got earlier must not be used past them without a reference of its own.
 */
#include "graphics/CZimGraphics.h"

#include "graphics/CZimGraphicsImpl.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/Host.h"
#include "host/ImageDecode.h"
#include "platform/ZimPlatform.h"

#include <algorithm>

namespace {

CZimGraphics* g_screen = nullptr;  // table entry 0
// Survives destroy, so a screen surface made later gets the same orientation.
bool g_rotated = false;
// Set by a rotation in either direction; markPictureCurrent and destroy clear it.
bool g_pictureTurned = false;
CZimGraphics::BackgroundAnimationHook g_animationHook = nullptr;
CZimGraphics::SnapshotSizeHook g_snapshotSize = nullptr;
CZimGraphics::SnapshotPaintHook g_snapshotPaint = nullptr;

// The offset that alignment flags give within a free length (negative when
// the content is larger than the box).
int alignOffset(int freeLength, int flags, int centre, int end) {
  // The flags arrive already masked to one axis. With 60 free, centre gives 30 and end 60; with
  // -60, centre gives -30. Other values align to the start.
  if (flags == centre) return freeLength / 2;
  if (flags == end) return freeLength;
  return 0;
}

}  // namespace

CZimGraphics::CZimGraphics() = default;
CZimGraphics::~CZimGraphics() = default;

void CZimGraphics::getScreenRect(TRectangle& out, int) { out = TRectangle(0, 0, 0, 0); }
void CZimGraphics::getColor(TColor& out) { out = TColor(0); }
void CZimGraphics::getBackColor(TColor& out) { out = TColor(0); }
void CZimGraphics::getOrigin(CZimPoint& out) { out = CZimPoint(0, 0); }
void CZimGraphics::getClip(TRectangle& out) { out = TRectangle(0, 0, 0, 0); }
void CZimGraphics::drawImageRect(const CZimPoint&, TImage*, const TRectangle&, int, bool) {}
void CZimGraphics::drawString(const CZimPoint&, const char*, int) {}

// The base draws the text plainly and leaves the composed line untouched.
void CZimGraphics::drawComposedLine(const CZimPoint& at, const char* text, int count, TComposedLine&) {
  drawString(at, text, count);
}
void CZimGraphics::drawLine(const CZimPoint&, const CZimPoint&) {}
void CZimGraphics::drawRect(int x, int y, int width, int height) { drawRect(TRectangle(x, y, width, height)); }
void CZimGraphics::drawArc(const TRectangle&, int, int) {}
TImage* CZimGraphics::createSnapshot(TComponent*, TColor) { return nullptr; }

void CZimGraphics::getDimStyle(TColor& color, uint8_t& alpha) const {
  color = m_dimColor;
  alpha = m_dimAlpha;
}

void CZimGraphics::drawImage(const CZimPoint& at, TImage* image, TComponent* component, int flags) {
  if (!image) return;
  // A still image leaves the hook uncalled here, whereas drawBackground passes null for one.
  if (component && image->isAnimated()) setBackgroundAnimation(component, image);
  drawImageRect(at, image, TRectangle(0, 0, image->getWidth(), image->getHeight()), flags, false);
}

// The area is presented while the dim settings still apply. On return the drawing colour is the
// dim colour; only the alpha goes back to its old value.
void CZimGraphics::dimRect(const TRectangle& rect, bool presentIt) {
  if (!rect.isValid()) return;
  uint8_t alpha = getAlpha();
  setColor(m_dimColor);
  setAlpha(m_dimAlpha);
  fillRect(rect);
  if (presentIt) present(rect);
  setAlpha(alpha);
}

void CZimGraphics::dimScreen(bool presentIt) {
  TRectangle screen;
  getScreenRect(screen);
  dimRect(screen, presentIt);
}

void CZimGraphics::drawBackground(TBackground* background, const TRectangle& rect, TComponent* component) {
  if (!background) return;
  if (TImage* image = background->getImage()) {
    if (component) setBackgroundAnimation(component, image->isAnimated() ? image : nullptr);
  }
  drawBackgroundRect(background, rect);
}

void CZimGraphics::drawBackgroundRect(TBackground* background, const TRectangle& rect) {
  if (!background || rect.getWidth() < 1 || rect.getHeight() < 1) return;
  TImage* image = background->getImage();
  const int type = background->getType();
  const int x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();

  // Puts both colour and alpha back, so the caller's drawing state survives the fill.
  auto fillWithBackgroundColour = [&](const TRectangle& area) {
    TColor colour, saved;
    background->getColor(colour);
    getColor(saved);
    uint8_t savedAlpha = getAlpha();
    setColor(colour);
    setAlpha(static_cast<uint8_t>(background->getAlpha()));
    fillRect(area);
    setColor(saved);
    setAlpha(savedAlpha);
  };

  // The colour goes down first because the image, drawn whatever the type, has to lie on top of
  // it.
  if (type == 1 || type == 3) fillWithBackgroundColour(rect);
  if (!image) return;
  const int iw = image->getWidth(), ih = image->getHeight();
  if (iw < 1 || ih < 1) return;

  switch (background->getImageMode()) {
    case 1: {  // aligned
      int flags = 0;
      background->getOption(flags);
      // The low three bits place the image horizontally (2 centre, 4 right), the next three
      // vertically (16 centre, 32 bottom).
      int offX = alignOffset(w - iw, flags & 7, 2, 4);
      int offY = alignOffset(h - ih, flags & 0x38, 16, 32);
      // Each axis either moves the target or crops the source. Centred with w 100 and iw 40, the
      // offset 30 moves dx and sw is 40. With w 40 and iw 100 the offset is -30, so sx is 30 and
      // the middle 40 columns show.
      int dx = x, sx = 0, sw = w, dy = y, sy = 0, sh = h;
      if (w > iw) {
        dx = x + offX;
        sw = iw;
      } else {
        sx = -offX;
      }
      if (h > ih) {
        dy = y + offY;
        sh = ih;
      } else {
        sy = -offY;
      }
      drawImageRect(CZimPoint(dx, dy), image, TRectangle(sx, sy, sw, sh), 0, false);
      return;
    }
    case 2:  // stretched onto the rectangle
      // With true as the last argument the rectangle carries the target's size, not a part of the
      // image as in the other calls here.
      drawImageRect(CZimPoint(x, y), image, TRectangle(0, 0, w, h), 0, true);
      return;
    default:
      break;
  }

  // Nine pieces: corners the size of the margins, edges and centre repeated.
  TRectangle m;
  // The rectangle serves as four margins: x is left, y top, width right and height bottom.
  // Negative ones count as 0.
  background->getMargins(m);
  const int L = std::max(0, m.getX()), T = std::max(0, m.getY());
  const int R = std::max(0, m.getWidth()), B = std::max(0, m.getHeight());
  // An image of 30 x 30 with margins of 10 has a 10 x 10 centre. On a 100 x 50 target the centre
  // is 80 x 30 and takes 8 x 3 tiles.
  const int srcMidW = iw - L - R, srcMidH = ih - T - B;
  const int dstMidW = w - L - R, dstMidH = h - T - B;
  // When set, the image's centre is left out and filled with the background colour at the end. The
  // two shortcuts below are then barred, as their joined strips would cover the centre.
  const bool centreFromColour = background->getImageOption();

  auto piece = [&](int dx, int dy, int sx, int sy, int sw, int sh) {
    if (sw < 1 || sh < 1) return;
    drawImageRect(CZimPoint(dx, dy), image, TRectangle(sx, sy, sw, sh), 0, false);
  };
  // A source part repeated over a target part (nothing when either is empty).
  auto tiles = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    drawImageTiled(TRectangle(dx, dy, dw, dh), image, TRectangle(sx, sy, sw, sh));
  };

  // A target as wide as the image (a scroll bar's track) shows each source
  // row once across: its three columns are one, drawn a row of pieces at a
  // time. One as tall as the image (a bar) likewise has three whole columns.
  // The same pixels either way: no piece overlaps another of its row or
  // column, and the left column still goes before the right one.
  if (dstMidW == srcMidW && srcMidW >= 0 && !centreFromColour) {
    piece(x, y, 0, 0, iw, T);
    tiles(x, y + T, iw, dstMidH, 0, T, iw, srcMidH);
    piece(x, y + h - B, 0, ih - B, iw, B);
    return;
  }
  if (dstMidH == srcMidH && srcMidH >= 0 && !centreFromColour) {
    piece(x, y, 0, 0, L, ih);
    tiles(x + L, y, dstMidW, ih, L, 0, srcMidW, ih);
    piece(x + w - R, y, iw - R, 0, R, ih);
    return;
  }

  // Top row.
  piece(x, y, 0, 0, L, T);
  tiles(x + L, y, dstMidW, T, L, 0, srcMidW, T);
  piece(x + w - R, y, iw - R, 0, R, T);
  // Middle rows: left edge, centre, right edge, each whole. Only the two
  // edges can overlap (in a target narrower than both margins, which has no
  // centre), the left one drawn first as in each row.
  tiles(x, y + T, L, dstMidH, 0, T, L, srcMidH);
  if (!centreFromColour) tiles(x + L, y + T, dstMidW, dstMidH, L, T, srcMidW, srcMidH);
  tiles(x + w - R, y + T, R, dstMidH, iw - R, T, R, srcMidH);
  // Bottom row.
  piece(x, y + h - B, 0, ih - B, L, B);
  tiles(x + L, y + h - B, dstMidW, B, L, ih - B, srcMidW, B);
  piece(x + w - R, y + h - B, iw - R, ih - B, R, B);

  // An area with a positive centre has no edge piece reaching into it, so this fill cannot hide
  // the border.
  if (centreFromColour && dstMidW > 0 && dstMidH > 0) {
    fillWithBackgroundColour(TRectangle(x + L, y + T, dstMidW, dstMidH));
  }
}

void CZimGraphics::drawImageTiled(const TRectangle& target, TImage* image, const TRectangle& source) {
  const int sw = source.getWidth(), sh = source.getHeight();
  // An empty source must stop here: its zero width or height is the step of the loops below, which
  // would then never end.
  if (!image || sw < 1 || sh < 1) return;
  for (int atY = 0; atY < target.getHeight(); atY += sh) {
    for (int atX = 0; atX < target.getWidth(); atX += sw) {
      // The last column and row are cut to what is left: a source 10 wide over a target 25 wide
      // draws 10, 10 and 5.
      drawImageRect(CZimPoint(target.getX() + atX, target.getY() + atY), image,
                    TRectangle(source.getX(), source.getY(), std::min(sw, target.getWidth() - atX),
                               std::min(sh, target.getHeight() - atY)),
                    0, false);
    }
  }
}

void CZimGraphics::drawImageInMargins(const TRectangle& rect, const TRectangle& margins, int horizontalMode,
                                      int verticalMode, TImage* image) {
  // As with the background margins, x, y, width and height mean left, top, right and bottom.
  // Negative values are refused here rather than raised to 0.
  if (margins.getX() < 0 || margins.getY() < 0 || margins.getWidth() < 0 || margins.getHeight() < 0) {
    ZIMPL_debugShowAssertMessage("all factors of margin must bigger than or equlas 0");
    return;
  }
  if (!image) return;
  // The inner box: the rectangle shrunk by the margins.
  const int ix = rect.getX() + margins.getX(), iy = rect.getY() + margins.getY();
  const int iw = rect.getWidth() - margins.getX() - margins.getWidth();
  const int ih = rect.getHeight() - margins.getY() - margins.getHeight();
  const int w = image->getWidth(), h = image->getHeight();
  int x = ix, y = iy;
  // The halves are rounded separately: an inner width of 10 and an image width of 5 give 5 - 2 =
  // 3, not the 2 that halving the difference would give. An image larger than the inner box is
  // neither cropped nor scaled and spills over the margins.
  if (horizontalMode == 1) x = ix + iw / 2 - w / 2;
  else if (horizontalMode == 2) x = ix + iw - w;
  if (verticalMode == 1) y = iy + ih / 2 - h / 2;
  else if (verticalMode == 2) y = iy + ih - h;
  drawImageRect(CZimPoint(x, y), image, TRectangle(0, 0, w, h), 0, false);
}

// ---- the screen table ------------------------------------------------------

void CZimGraphics::setBackgroundAnimationHook(BackgroundAnimationHook hook) { g_animationHook = hook; }
void CZimGraphics::setSnapshotHooks(SnapshotSizeHook size, SnapshotPaintHook paint) {
  g_snapshotSize = size;
  g_snapshotPaint = paint;
}
void CZimGraphics::setBackgroundAnimation(TComponent* component, TImage* image) {
  if (g_animationHook && component) g_animationHook(component, image);
}
CZimGraphics::SnapshotSizeHook CZimGraphics::snapshotSizeHook() { return g_snapshotSize; }
CZimGraphics::SnapshotPaintHook CZimGraphics::snapshotPaintHook() { return g_snapshotPaint; }

// Index 0 is the only entry. The caller gets the pointer without a reference being added for it.
CZimGraphics* CZimGraphics::getGraphics(int index, bool resetIt) {
  if (index != 0) return nullptr;
  if (!g_screen) {
    // The portrait screen's size; landscape swaps it.
    int w = std::min(host::primaryWidth(), host::primaryHeight());
    int h = std::max(host::primaryWidth(), host::primaryHeight());
    if (g_rotated) std::swap(w, h);
    g_screen = new CZimGraphicsImpl(0, w, h);
    // The table's own reference, given up by setGraphics, setRotateGraphics or destroy.
    g_screen->addRef();
  }
  if (resetIt) g_screen->reset();
  return g_screen;
}

bool CZimGraphics::isAllowedSize(int width, int height) {
  // The sides are checked first and the product is taken in 64 bits, so it cannot overflow before
  // it is compared.
  return width >= 1 && height >= 1 && width <= host::kMaxImageSide && height <= host::kMaxImageSide &&
         static_cast<long long>(width) * height <= host::kMaxImagePixels;
}

// Makes an off-screen surface that never enters the table. No reference is added here, unlike for
// the screen surface.
CZimGraphics* CZimGraphics::getGraphics(int width, int height) {
  if (!isAllowedSize(width, height)) return nullptr;
  auto* g = new CZimGraphicsImpl(-1, width, height);
  g->reset();
  return g;
}

void CZimGraphics::setGraphics(CZimGraphics* graphics, int index) {
  // Setting the current surface again changes nothing, so its count stays as it is.
  if (!graphics || index != 0 || graphics == g_screen) return;
  graphics->addRef();
  if (g_screen) g_screen->release();
  g_screen = graphics;
}

bool CZimGraphics::isRotatedGraphics() { return g_rotated; }

bool CZimGraphics::isPictureTurned() { return g_pictureTurned; }

void CZimGraphics::markPictureCurrent() { g_pictureTurned = false; }

// Builds a second surface with the sides swapped, carries the pixels over if asked to, and then
// exchanges the two in the table. Asking for the present orientation does nothing.
void CZimGraphics::setRotateGraphics(bool rotate, bool copy) {
  if (rotate == g_rotated) return;
  // Makes the screen surface if there is none yet, still in the old orientation because g_rotated
  // changes only near the end.
  CZimGraphics* old = getGraphics(0, false);
  TRectangle area;
  old->getScreenRect(area);
  const int oldW = area.getWidth(), oldH = area.getHeight();
  auto* fresh = new CZimGraphicsImpl(0, oldH, oldW);
  fresh->reset();
  uint16_t* dst = fresh->lockBuffer();
  const uint16_t* src = old->lockBuffer();
  // Without both buffers the pixels are skipped, but the surfaces are still exchanged.
  if (dst && src) {
    const int newW = oldH, newH = oldW;
    if (!copy) {
      std::fill(dst, dst + static_cast<size_t>(newW) * newH, 0);
    } else if (rotate) {
      // New (x, y) takes old (oldW - 1 - y, x): the picture turned with the screen.
      for (int y = 0; y < newH; ++y) {
        // From 240 x 320 to 320 x 240, new (0, 0) takes old (239, 0) and new (0, 239) takes old
        // (0, 0).
        for (int x = 0; x < newW; ++x) dst[static_cast<size_t>(y) * newW + x] = src[static_cast<size_t>(x) * oldW + (oldW - 1 - y)];
      }
    } else {
      // Leaving rotation turns the picture back, so it stays upright.
      for (int y = 0; y < newH; ++y) {
        // The exact inverse of the turn above: from 320 x 240 back to 240 x 320, new (0, 0) takes
        // old (0, 239) and new (239, 0) takes old (0, 0).
        for (int x = 0; x < newW; ++x) dst[static_cast<size_t>(y) * newW + x] = src[static_cast<size_t>(newW - 1 - x) * oldW + y];
      }
    }
  }
  fresh->addRef();
  g_screen = fresh;
  // Released only after the copy, which reads from this surface's buffer, and after the table
  // points to the new one.
  old->release();
  g_rotated = rotate;
  g_pictureTurned = true;
  // The task bar shows only in the unrotated orientation.
  fresh->setTaskBarVisible(!rotate);
}

// The hooks and the orientation stay set; a later getGraphics(0) makes a new surface.
void CZimGraphics::destroy() {
  if (g_screen) g_screen->release();
  g_screen = nullptr;
  g_pictureTurned = false;
}
