/*
 * Carries out what the component animations share: taking a picture of the target, counting frames
 * and copying 16-bit pixels. attach paints the target into the snapshot, start registers with the
 * manager and resets the counters, step moves the frame through the virtual advance, and drawFrame
 * composes it through the virtual draw. Kinds override those two and build on the static pixel
 * helpers, which clip to both planes before they touch memory. Visibility is changed for a
 * background paint by hideTarget and put back by restoreTarget.
 */
#include "ui/TAnimation.h"

#include <algorithm>
#include <cstring>

#include "graphics/CZimGraphics.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "ui/TComponent.h"
#include "ui/TWindow.h"

TAnimation::TAnimation(TAnimationManager* manager, TComponent* target, bool removeWhenDone, int frameCount)
    : m_manager(manager), m_frameCount(frameCount), m_removeWhenDone(removeWhenDone ? 1 : 0) {
  if (manager && target && static_cast<TComponent*>(manager->getWindow()) == target)
    m_ownWindow = target;
  else
    m_target.assign(target);
  if (target) m_targetWasVisible = m_savedVisible = target->isVisible() ? 1 : 0;
}

TAnimation::~TAnimation() = default;

TComponent* TAnimation::getTarget() const { return m_ownWindow ? m_ownWindow : m_target.as<TComponent>(); }

CZimGraphics* TAnimation::getSnapshot() const { return m_snapshot.as<CZimGraphics>(); }

void TAnimation::setSnapshot(CZimGraphics* snapshot) { m_snapshot.assign(snapshot); }

// The state turns to running only after onStart and the registration have both succeeded, so a
// refused start leaves the animation idle and can be tried again. The argument is kept only when a
// callback is set, and finish hands it back.
bool TAnimation::start(void* argument, void* /*secondArgument*/) {
  if (m_state == STATE_RUNNING) return false;
  if (m_frameCount <= 0 || !onStart()) return false;
  if (!m_manager || !m_manager->registerAnimation(this)) return false;
  m_frame = 0;
  m_drawnFrames = 0;
  m_state = STATE_RUNNING;
  if (m_callback) {
    m_argument = argument;
    m_callback->onAnimationStep(argument);
  }
  return true;
}

bool TAnimation::setParameter(const TAnimationParam& parameter) {
  // Frame counts divide every frame share: only counts above 0 are taken.
  if (parameter.getId() == PARAM_FRAME_COUNT && parameter.getType() == TAnimationParam::TYPE_INTEGER &&
      parameter.getInt() > 0 && m_state != STATE_RUNNING) {
    m_frameCount = parameter.getInt();
    return true;
  }
  return false;
}

// Null is ignored, so a callback once set can be replaced but not cleared.
void TAnimation::setCallback(IAnimationCallback* callback) {
  if (callback) m_callback = callback;
}

void TAnimation::setLimitRect(const TRectangle& rect) { m_limit = rect; }

TAnimation::Plane TAnimation::planeOf(CZimGraphics* graphics) {
  Plane plane;
  if (!graphics) return plane;
  TRectangle r;
  graphics->getScreenRect(r);
  plane.pixels = graphics->lockBuffer();
  plane.width = r.getWidth();
  plane.height = r.getHeight();
  return plane;
}

CZimGraphics* TAnimation::takeSnapshot(TComponent* component, CZimGraphics* under, bool overBlack) {
  CZimGraphics* screen = under;
  if (!component || !screen) return nullptr;
  const bool wasVisible = component->isVisible();
  // Shown only while the picture is taken; the earlier visibility is put back at the end, even
  // when no image could be made.
  component->setVisible(true);
  // Laid out first, so that the picture has the place and size it shows at.
  if (component->isLayoutDirty()) component->doLayout();
  TRectangle bounds;
  component->getBounds(bounds);
  CZimPoint at;
  component->getAbsolutePosition(at);
  const int w = bounds.getWidth(), h = bounds.getHeight();
  const Plane screenPlane = planeOf(screen);
  TRectangle visible;
  CZimGraphics* image = nullptr;
  if (w > 0 && h > 0 && screenPlane.valid() &&
      TRectangle::intersect(visible, TRectangle(at.x, at.y, w, h),
                            TRectangle(0, 0, screenPlane.width, screenPlane.height)))
    image = CZimGraphics::getGraphics(w, h);
  if (image) {
    // This reference passes to the caller, which has to release it.
    image->addRef();
    const Plane shot = planeOf(image);
    std::memset(shot.pixels, 0, static_cast<size_t>(w) * h * sizeof(uint16_t));
    // The negative offset brings the pixels beneath the component to the image's corner: for a
    // component at (30, 40), screen pixel (30, 40) lands on (0, 0).
    if (!overBlack) drawImage(image, screen, -at.x, -at.y, TRectangle(0, 0, w, h));
    // Painted where it stands, the image moved under it: moved to (0, 0),
    // a component whose look places its parts by the screen (a dialog)
    // would be laid out for a place it never shows at.
    const CZimPoint shift(-bounds.getX(), -bounds.getY());
    image->translate(shift);
    // The clip is given in the component's own coordinates, which match the image only once it has
    // been translated.
    image->setClip(bounds);
    component->paint(image);
    image->translate(CZimPoint(-shift.x, -shift.y));
  }
  component->setVisible(wasVisible);
  return image;
}

// The manager's own window gets the screen itself, because the background picture shows that
// window without its animated components.
CZimGraphics* TAnimation::pictureUnder(CZimGraphics* screen) const {
  if (m_ownWindow || !m_manager) return screen;
  CZimGraphics* background = m_manager->getBackgroundUnderTargets();
  return background ? background : screen;
}

bool TAnimation::attach(CZimGraphics* screen) {
  TComponent* target = getTarget();
  if (!screen || !target) return false;
  // With a limit rectangle the picture is taken over black, and the screen then serves only for
  // its size.
  CZimGraphics* shot = takeSnapshot(target, m_limit.isValid() ? screen : pictureUnder(screen), m_limit.isValid());
  if (!shot) return false;
  setSnapshot(shot);
  // Gives back the reference from takeSnapshot; from here m_snapshot keeps the picture.
  shot->release();
  return true;
}

bool TAnimation::finish() {
  if (m_callback) m_callback->onAnimationEnd(m_argument, this);
  return true;
}

bool TAnimation::step() {
  if (m_state != STATE_RUNNING) return false;
  if (advance()) return true;
  m_state = STATE_IDLE;
  return false;
}

// With 10 frames, nine calls return true with frames 1 to 9; the tenth sets frame 10 and returns
// false, so fraction ends at exactly 1.
bool TAnimation::advance() {
  if (m_frame + 1 >= m_frameCount) {
    m_frame = m_frameCount;
    return false;
  }
  ++m_frame;
  return true;
}

void TAnimation::drawFrame(CZimGraphics* screen, bool selfPresent) {
  draw(screen, selfPresent);
  // Counted after the draw, so that isFirstDraw still holds during the first one.
  ++m_drawnFrames;
}

void TAnimation::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  drawImage(screen, getSnapshot(), bounds.getX(), bounds.getY(), bounds);
  presentIf(screen, bounds, selfPresent);
}

void TAnimation::drawFinal(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  drawImage(screen, getSnapshot(), bounds.getX(), bounds.getY(), bounds);
  presentIf(screen, bounds, selfPresent);
}

// Each call saves the visibility it finds, so restoreTarget has to run before the next call, or
// the changed state is what gets saved.
void TAnimation::hideTarget(bool visible) {
  if (TComponent* target = getTarget()) {
    m_savedVisible = target->isVisible() ? 1 : 0;
    target->setVisible(visible);
  }
}

void TAnimation::restoreTarget() {
  if (TComponent* target = getTarget()) target->setVisible(m_savedVisible != 0);
}

void TAnimation::getTargetBounds(TRectangle& out) const {
  TComponent* target = getTarget();
  if (!target) {
    out = TRectangle();
    return;
  }
  target->getBounds(out);
  CZimPoint at;
  target->getAbsolutePosition(at);
  out.setX(at.x);
  out.setY(at.y);
}

// A count of zero or less gives 1, the finished state, instead of a division by zero.
float TAnimation::fraction() const {
  return m_frameCount > 0 ? static_cast<float>(m_frame) / static_cast<float>(m_frameCount) : 1.0f;
}

void TAnimation::restoreBackground(CZimGraphics* screen, const TRectangle& rect) {
  CZimGraphics* background = TAnimationManager::getOffscreenGraphics();
  if (!background) return;
  // Drawn at (0, 0), because background and screen share the same coordinates; only the clip picks
  // the part.
  drawImage(screen, background, 0, 0, rect);
}

// The area is cut to the clip, the screen and the image in turn, so the row offsets below cannot
// go negative. Rows are taken as packed, width pixels apart. An image at x = -5 is read from its
// column 5 on.
void TAnimation::drawImage(CZimGraphics* screen, CZimGraphics* image, int x, int y, const TRectangle& clip) {
  const Plane dst = planeOf(screen);
  const Plane src = planeOf(image);
  if (!dst.valid() || !src.valid()) return;
  TRectangle area;
  if (!TRectangle::intersect(area, clip, TRectangle(0, 0, dst.width, dst.height))) return;
  if (!TRectangle::intersect(area, area, TRectangle(x, y, src.width, src.height))) return;
  for (int row = area.getY(); row < area.getBottom(); ++row) {
    const uint16_t* from = src.pixels + static_cast<size_t>(row - y) * src.width + (area.getX() - x);
    uint16_t* to = dst.pixels + static_cast<size_t>(row) * dst.width + area.getX();
    // memmove, since both planes may be the same buffer.
    std::memmove(to, from, static_cast<size_t>(area.getWidth()) * sizeof(uint16_t));
  }
}

uint16_t TAnimation::blend(uint16_t over, uint16_t under, int alpha32) {
  const uint32_t mask = 0x07E0F81Fu;
  const uint32_t a = static_cast<uint32_t>(std::clamp(alpha32, 0, 32));
  // Green moves to the upper half word, which leaves five free bits above each channel. The
  // weights sum to 32, so no product spills into its neighbour. Blue 31 over 0 at level 16 gives
  // 31 * 16 >> 5 = 15.
  const uint32_t o = (over | (static_cast<uint32_t>(over) << 16)) & mask;
  const uint32_t u = (under | (static_cast<uint32_t>(under) << 16)) & mask;
  const uint32_t v = ((o * a + u * (32 - a)) >> 5) & mask;
  return static_cast<uint16_t>((v & 0xFFFF) | (v >> 16));
}

void TAnimation::drawScaled(const Plane& dst, const Plane& src, const TRectangle& source, const TRectangle& dest,
                            const TRectangle& clip, int alpha32) {
  if (!dst.valid() || !src.valid() || !source.isValid() || !dest.isValid() || alpha32 <= 0) return;
  TRectangle from;
  if (!TRectangle::intersect(from, source, TRectangle(0, 0, src.width, src.height))) return;
  TRectangle area;
  if (!TRectangle::intersect(area, clip, TRectangle(0, 0, dst.width, dst.height))) return;
  if (!TRectangle::intersect(area, area, dest)) return;
  // The steps come from the uncut rectangles, so clipping leaves the scaling alone. From 100
  // pixels to 50 the step is 2.0, or 131072, and offset 3 reads source pixel 6. The 64-bit type
  // keeps the products from overflowing.
  const int64_t stepX = (static_cast<int64_t>(source.getWidth()) << 16) / dest.getWidth();
  const int64_t stepY = (static_cast<int64_t>(source.getHeight()) << 16) / dest.getHeight();
  for (int y = area.getY(); y < area.getBottom(); ++y) {
    const int sy = source.getY() + static_cast<int>(((y - dest.getY()) * stepY) >> 16);
    // The source may reach past its plane; such rows and columns are left undrawn.
    if (sy < from.getY() || sy >= from.getBottom()) continue;
    const uint16_t* in = src.pixels + static_cast<size_t>(sy) * src.width;
    uint16_t* out = dst.pixels + static_cast<size_t>(y) * dst.width;
    for (int x = area.getX(); x < area.getRight(); ++x) {
      const int sx = source.getX() + static_cast<int>(((x - dest.getX()) * stepX) >> 16);
      if (sx < from.getX() || sx >= from.getRight()) continue;
      out[x] = alpha32 >= 32 ? in[sx] : blend(in[sx], out[x], alpha32);
    }
  }
}

void TAnimation::presentIf(CZimGraphics* screen, const TRectangle& rect, bool selfPresent) {
  if (!selfPresent || !screen) return;
  TRectangle screenRect, shown;
  screen->getScreenRect(screenRect);
  if (TRectangle::intersect(shown, rect, screenRect)) screen->present(shown);
}
