/*
 * Paints a track and, over it, a fill whose width is the value's share of the range. paint does
 * its drawing between enter and leave, which move the origin to the component and narrow the clip,
 * then restore both. getBarRect derives the bar from the insets and the track image's height, and
 * getFillRect cuts the fill from that bar. Without a track image the bar is empty and neither part
 * is drawn.
 */
#include "uiset/YuxsUiProgressBar.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TProgressBar.h"

namespace {
TImage* imageOf(TBackground* background) { return background ? background->getImage() : nullptr; }
}  // namespace

TBackground* YuxsUiProgressBar::track() const { return m_track.as<TBackground>(); }
TBackground* YuxsUiProgressBar::disabledTrack() const { return m_disabledTrack.as<TBackground>(); }
TBackground* YuxsUiProgressBar::fill() const { return m_fill.as<TBackground>(); }

TRectangle YuxsUiProgressBar::getBarRect(TComponent* component) const {
  TImage* image = imageOf(track());
  if (!image || !component) return TRectangle(0, 0, 0, 0);
  TRectangle b;
  component->getBounds(b);
  TRectangle bar(m_insets.getX(), m_insets.getY(), b.getWidth() - m_insets.getX() - m_insets.getWidth(),
                 b.getHeight() - m_insets.getY() - m_insets.getHeight());
  const int ih = image->getHeight();
  // A bar higher than the track image is cut to the image's height and centred: 24 high at y 3
  // with an image of 10 becomes 10 high at y 10.
  if (bar.getHeight() > ih) {
    bar.setY(bar.getY() + (bar.getHeight() - ih) / 2);
    bar.setHeight(ih);
  }
  return bar;
}

TRectangle YuxsUiProgressBar::getFillRect(TComponent* component, const TRectangle& bar) {
  auto* progress = dynamic_cast<TProgressBar*>(component);
  if (!fill() || !progress) return TRectangle(0, 0, 0, 0);
  const int minimum = progress->getMinimum();
  const int maximum = progress->getMaximum();
  const int value = progress->getValue();
  // An empty range draws no fill rather than dividing by zero.
  if (value <= minimum || maximum <= minimum) return TRectangle(0, 0, 0, 0);
  // Value 25 in a range of 0 to 100 on a bar of 200 gives 50; fractions are dropped. The product
  // is taken in 64 bits, as 10000000 times 240 would not fit a 32-bit int.
  const long long width = static_cast<long long>(value - minimum) * bar.getWidth() / (maximum - minimum);
  return TRectangle(bar.getX(), bar.getY(), static_cast<int>(width), bar.getHeight());
}

// When no part of the component is inside the clip, the translation is undone here, so leave may
// follow only a true result.
bool YuxsUiProgressBar::enter(TComponent* component, CZimGraphics* graphics, TRectangle& savedClip, TRectangle& clip) {
  TRectangle b;
  component->getBounds(b);
  graphics->translate(CZimPoint(b.getX(), b.getY()));
  graphics->getClip(savedClip);
  if (!TRectangle::intersect(clip, savedClip, TRectangle(0, 0, b.getWidth(), b.getHeight()))) {
    graphics->translate(CZimPoint(-b.getX(), -b.getY()));
    return false;
  }
  graphics->setClip(clip);
  return true;
}

// The bounds are read again, so the component must not move between enter and leave. The clip was
// saved in translated coordinates and therefore goes back first.
void YuxsUiProgressBar::leave(TComponent* component, CZimGraphics* graphics, const TRectangle& savedClip) {
  TRectangle b;
  component->getBounds(b);
  graphics->setClip(savedClip);
  graphics->translate(CZimPoint(-b.getX(), -b.getY()));
}

bool YuxsUiProgressBar::paint(TComponent* component, CZimGraphics* graphics) {
  if (!component || !graphics) return false;
  TRectangle saved, r;
  if (!enter(component, graphics, saved, r)) return false;
  const TRectangle bar = getBarRect(component);
  // The normal track needs a component that is both focusable and enabled; in any other case, or
  // without a normal track, the disabled one is used.
  TBackground* trackNow = component->isFocusable() && component->isEnabled() && track() ? track() : disabledTrack();
  if (trackNow && bar.getWidth() > 0 && bar.getHeight() > 0) graphics->drawBackgroundRect(trackNow, bar);
  const TRectangle F = getFillRect(component, bar);
  TImage* image = imageOf(fill());
  if (image && F.getWidth() > 0 && F.getHeight() > 0) {
    TRectangle margins;
    fill()->getMargins(margins);
    const int ml = margins.getX();
    const int mr = margins.getWidth();
    TRectangle c;
    if (TRectangle::intersect(c, r, F)) {
      graphics->setClip(c);
      // A fill too narrow for both end margins is put together by hand. With margins of 6, an
      // image 20 wide and a fill of 9, the left 6 columns are drawn first, then 3 columns from x
      // 14 of the image. At 6 or less only the left end shows, cut by the clip; above 12 the whole
      // background is drawn into the fill.
      if (F.getWidth() <= ml) {
        graphics->drawImage(CZimPoint(F.getX(), F.getY()), image, nullptr, 0);
      } else if (F.getWidth() <= ml + mr) {
        TRectangle left;
        if (TRectangle::intersect(left, c, TRectangle(F.getX(), F.getY(), ml, F.getHeight()))) {
          graphics->setClip(left);
          graphics->drawImage(CZimPoint(F.getX(), F.getY()), image, nullptr, 0);
        }
        TRectangle rest;
        if (TRectangle::intersect(rest, c, TRectangle(F.getX() + ml, F.getY(), F.getWidth() - ml, F.getHeight()))) {
          graphics->setClip(rest);
          graphics->drawImageRect(CZimPoint(F.getX() + ml, F.getY()), image,
                                  TRectangle(image->getWidth() - mr, 0, F.getWidth() - ml, image->getHeight()), 0,
                                  false);
        }
      } else {
        graphics->drawBackgroundRect(fill(), F);
      }
    }
  }
  leave(component, graphics, saved);
  return true;
}

std::span<const lookrecord::Member<YuxsUiProgressBar>> YuxsUiProgressBar::members() {
  static constexpr lookrecord::Member<YuxsUiProgressBar> kMembers[] = {
      lookrecord::bind(restab::kProgressBarLook.field("track"), &YuxsUiProgressBar::m_track),
      lookrecord::bind(restab::kProgressBarLook.field("disabledTrack"), &YuxsUiProgressBar::m_disabledTrack),
      lookrecord::bind(restab::kProgressBarLook.field("fill"), &YuxsUiProgressBar::m_fill),
      lookrecord::bind(restab::kProgressBarLook.field("insets"), &YuxsUiProgressBar::m_insets),
  };
  return kMembers;
}

void YuxsUiProgressBar::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiProgressBar::readSkin(TObject* stream) {
  return lookrecord::read(stream, restab::kProgressBarLook, this);
}

int YuxsUiProgressBar::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiProgressBar*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiProgressBar::initProperties() {
  lookrecord::define(this, members());
  return true;
}
