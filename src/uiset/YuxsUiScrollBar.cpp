/*
 * Draws a scroll bar and tells which part of it a point hits. Painting picks images from m_bg by
 * touch mode and orientation, and thumbRect does the thumb's arithmetic in the parent's
 * coordinates. contains has a thumb calculation of its own, in the bar's own coordinates, so a
 * change to one does not reach the other. The images and insets are filled by storeField while a
 * skin is read, or through the properties bound in initProperties.
 */
#include "uiset/YuxsUiScrollBar.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TScrollBar.h"

// Scales p and v from the total t to the bar's length. With a bar from 0 to 100, t = 300, p = 100
// and v = 100, the thumb starts at 33 and is 33 long. When t is zero or less the thumb covers the
// whole bar. The products are taken in 64 bits so that a long bar and a large total cannot
// overflow.
TRectangle YuxsUiScrollBar::thumbRect(const TRectangle& b, bool vertical, int inset, int p, int t, int v) {
  const int start = vertical ? b.getY() : b.getX();
  const int L = vertical ? b.getHeight() : b.getWidth();
  const int end = start + L;
  long long s = start;
  long long l = L;
  bool checkEnd = true;
  if (t > 0) {
    s = start + static_cast<long long>(L) * p / t;
    l = static_cast<long long>(L) * v / t;
    // A small page in a huge total rounds to nothing; one pixel keeps the thumb visible.
    if (l == 0 && L > 0) l = 1;
    if (s < 0) {
      l += s;
      s = 0;
      checkEnd = false;
    }
  }
  if (checkEnd) {
    // Rounding down twice can leave a gap at the end. With length 100, t = 300, p = 200 and v =
    // 100 the thumb covers 66 to 99; since p + v reaches t, its length grows from 33 to 34.
    if (s + l > end)
      l = end - s;
    else if (s + l < end && static_cast<long long>(p) + v >= t)
      l = end - s;
  }
  if (vertical) return TRectangle(b.getX() + inset, static_cast<int>(s), b.getWidth(), static_cast<int>(l));
  return TRectangle(static_cast<int>(s), b.getY() + inset, static_cast<int>(l), b.getHeight());
}

TRectangle YuxsUiScrollBar::getThumbRect(TComponent* component) const {
  auto* bar = dynamic_cast<TScrollBar*>(component);
  if (!bar) return TRectangle(0, 0, 0, 0);
  const bool touch = TApplication::isTouchMode();
  const bool vertical = bar->getOrientation() == 0;
  const TRef& thumb = m_bg[touch ? (vertical ? kTouchThumbV : kTouchThumbH) : (vertical ? kKeyThumbV : kKeyThumbH)];
  if (!thumb) return TRectangle(0, 0, 0, 0);
  TRectangle b;
  bar->getBounds(b);
  return thumbRect(b, vertical, touch ? m_touchInset : m_keyInset, bar->getValue(), bar->getMaximum(),
                   bar->getPageSize());
}

bool YuxsUiScrollBar::paint(TComponent* component, CZimGraphics* graphics) {
  auto* bar = dynamic_cast<TScrollBar*>(component);
  if (!bar || !graphics) return false;
  TRectangle b, saved, clip;
  bar->getBounds(b);
  graphics->getClip(saved);
  // Nothing on the graphics has changed yet, so this return needs no restoring.
  if (!TRectangle::intersect(clip, saved, b)) return false;
  graphics->setClip(clip);
  const bool touch = TApplication::isTouchMode();
  const bool vertical = bar->getOrientation() == 0;
  auto* track = m_bg[touch ? (vertical ? kTouchTrackV : kTouchTrackH) : (vertical ? kKeyTrackV : kKeyTrackH)]
                    .as<TBackground>();
  if (track) graphics->drawBackgroundRect(track, b);
  auto* thumb = m_bg[touch ? (vertical ? kTouchThumbV : kTouchThumbH) : (vertical ? kKeyThumbV : kKeyThumbH)]
                    .as<TBackground>();
  if (thumb) {
    const TRectangle r = getThumbRect(bar);
    if (r.getWidth() > 0 && r.getHeight() > 0) graphics->drawBackgroundRect(thumb, r);
  }
  graphics->setClip(saved);
  return true;
}

int YuxsUiScrollBar::layout(TComponent* component) {
  (void)component;
  return 1;
}

int YuxsUiScrollBar::contains(TComponent* component, const CZimPoint& point) {
  auto* bar = dynamic_cast<TScrollBar*>(component);
  if (!bar) return 0;
  TRectangle b;
  bar->getBounds(b);
  const int w = b.getWidth();
  const int h = b.getHeight();
  int t = 0, m = 0;
  // The track image's margins give the lengths of the two line buttons, t at the start and m at
  // the end.
  if (auto* track = m_bg[kKeyTrackV].as<TBackground>()) {
    TRectangle margins;
    track->getMargins(margins);
    t = margins.getY();
    m = margins.getHeight();
  }
  const int L = h - m - t;
  const int total = bar->getMaximum();
  long long ts = t, tl = L;
  if (total > 0) {
    ts = t + static_cast<long long>(L) * bar->getValue() / total;
    tl = static_cast<long long>(L) * bar->getPageSize() / total;
  }
  // Moves the thumb back with its length kept, where thumbRect would shorten it.
  if (ts + tl > h - m) ts = h - m - tl;
  const int x = point.getX();
  const int y = point.getY();
  if (x < 0 || x >= w) return 0;
  auto within = [y](long long from, long long to) { return y >= from && y < to; };
  // The order of the tests matters: the thumb comes first, and the forward button is tested before
  // the forward page area, whose range runs on to h and covers the button too.
  if (within(ts, ts + tl)) return TScrollBar::PART_THUMB;
  if (within(0, t)) return TScrollBar::PART_LINE_BACK;
  if (within(t, ts)) return TScrollBar::PART_PAGE_BACK;
  if (within(h - m, h)) return TScrollBar::PART_LINE_FORWARD;
  if (within(ts + tl, h)) return TScrollBar::PART_PAGE_FORWARD;
  return TScrollBar::PART_NONE;
}

void YuxsUiScrollBar::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (f.propertyId == lookprop::kScrollBarKeyThumbInset) {
    m_keyInset = v.word;
  } else if (f.propertyId == lookprop::kScrollBarTouchThumbInset) {
    m_touchInset = v.word;
  } else if (f.propertyId >= lookprop::kScrollBarKeyTrack && f.propertyId <= lookprop::kScrollBarTouchThumbH) {
    const int k = f.propertyId - lookprop::kScrollBarKeyTrack;
    // Closes the one-id gap after the first four images: offset 3 goes to slot 3, offset 5 to slot
    // 4 and offset 8 to slot 7. The inset ids are tested first, so they do not end up here as
    // images.
    lookrecord::keep(m_bg[k < 4 ? k : k - 1], v);
  }
}

int YuxsUiScrollBar::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kScrollBarLook, this); }

int YuxsUiScrollBar::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiScrollBar*>(target);
  if (!t) return 0;
  for (int i = 0; i < 8; ++i) t->m_bg[i] = m_bg[i];
  t->m_keyInset = m_keyInset;
  t->m_touchInset = m_touchInset;
  return 1;
}

// The ids of each run of four must follow the order of the enum that indexes m_bg, since paint
// looks the images up by that enum.
bool YuxsUiScrollBar::initProperties() {
  for (int k = 0; k < 4; ++k) defineProperty(lookprop::kScrollBarKeyTrack + k, 8, &m_bg[k]);
  defineProperty(lookprop::kScrollBarKeyThumbInset, 3, &m_keyInset);
  for (int k = 0; k < 4; ++k) defineProperty(lookprop::kScrollBarTouchTrack + k, 8, &m_bg[4 + k]);
  defineProperty(lookprop::kScrollBarTouchThumbInset, 3, &m_touchInset);
  return true;
}
