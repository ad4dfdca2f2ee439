/*
 * Paints a slider as track, fill and thumb, and finds the part under a point. Both paint and
 * contains follow one chain: the bar rectangle, then getFillRect, then getThumbRect, which needs
 * the fill's end. These two also write to the slider: the first stores the knob position worked
 * out from the value, the second stops the knob from following the value. Later calls then use the
 * stored position until following is turned on again.
 */
#include "uiset/YuxsUiSlider.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TSlider.h"

// The width ends at the centre of the thumb, so the thumb's travel is the bar's width less one
// thumb. With a bar of 220, a thumb of 20 and the value 50 in 0 to 100, it is 50 * 200 / 100 + 10
// = 110. When the knob does not follow the value, the stored knob position is the width.
TRectangle YuxsUiSlider::getFillRect(TComponent* component, const TRectangle& bar) {
  auto* slider = dynamic_cast<TSlider*>(component);
  if (!fill() || !slider) return TRectangle(0, 0, 0, 0);
  const int minimum = slider->getMinimum();
  const int maximum = slider->getMaximum();
  const int value = slider->getValue();
  const bool fromValue = slider->isKnobFollowingValue();
  if (value <= minimum && fromValue) return TRectangle(0, 0, 0, 0);
  auto* thumb = m_thumb.as<TImage>();
  const int tw = thumb ? thumb->getWidth() : 0;
  int width = slider->getKnobPosition();
  if (fromValue) {
    // An empty range leaves the knob at the start rather than dividing by zero.
    width = maximum > minimum
                ? static_cast<int>(static_cast<long long>(value - minimum) * (bar.getWidth() - tw) / (maximum - minimum)) +
                      tw / 2
                : tw / 2;
    slider->setKnobPosition(width);
  }
  return TRectangle(bar.getX(), bar.getY(), width, bar.getHeight());
}

TRectangle YuxsUiSlider::getThumbRect(TComponent* component, const TRectangle& bar, const TRectangle& F) {
  auto* thumb = m_thumb.as<TImage>();
  auto* slider = dynamic_cast<TSlider*>(component);
  if (!thumb || !slider) return TRectangle(0, 0, 0, 0);
  const int tw = thumb->getWidth();
  const int th = thumb->getHeight();
  TRectangle b;
  slider->getBounds(b);
  // Centres the thumb on the fill's end, then keeps it on the bar: an end at 110 with a thumb of
  // 20 gives x = 100, and an empty fill at 0 gives -10, which becomes 0.
  int x = F.getX() + F.getWidth() - tw / 2;
  if (x < 0) x = 0;
  else if (x > bar.getX() + bar.getWidth() - tw) x = bar.getX() + bar.getWidth() - tw;
  slider->setKnobFollowingValue(false);
  // The thumb is centred on the component's height, not on the bar's, as it may be taller than the
  // bar.
  return TRectangle(x, (b.getHeight() - th) / 2, tw, th);
}

bool YuxsUiSlider::paint(TComponent* component, CZimGraphics* graphics) {
  if (!component || !graphics) return false;
  TRectangle saved, r;
  // From here on the origin and clip are changed, so each way out has to pass through leave.
  if (!enter(component, graphics, saved, r)) return false;
  const TRectangle bar = getBarRect(component);
  if (track() && bar.getWidth() > 0 && bar.getHeight() > 0) graphics->drawBackgroundRect(track(), bar);
  TRectangle F(0, 0, 0, 0);
  if (fill()) {
    F = getFillRect(component, bar);
    TRectangle c;
    if (F.getWidth() > 0 && TRectangle::intersect(c, r, TRectangle(r.getX(), r.getY(), F.getWidth(), r.getHeight()))) {
      graphics->setClip(c);
      TRectangle margins;
      fill()->getMargins(margins);
      // The nine-piece drawing needs more width than its two side margins. With margins of 8 and
      // 8, a fill of 12 is drawn as the plain image and cut by the narrowed clip.
      if (F.getWidth() > margins.getX() + margins.getWidth()) graphics->drawBackgroundRect(fill(), F);
      else if (TImage* image = fill()->getImage()) graphics->drawImage(CZimPoint(F.getX(), F.getY()), image, nullptr, 0);
      graphics->setClip(r);
    }
  }
  if (auto* thumb = m_thumb.as<TImage>()) {
    const TRectangle t = getThumbRect(component, bar, F);
    graphics->drawImage(CZimPoint(t.getX(), t.getY()), thumb, nullptr, 0);
  }
  leave(component, graphics, saved);
  return true;
}

int YuxsUiSlider::contains(TComponent* component, const CZimPoint& point) {
  if (!component) return 1;
  TRectangle b;
  component->getBounds(b);
  if (!TRectangle(0, 0, b.getWidth(), b.getHeight()).contains(point)) return 1;
  const TRectangle bar = getBarRect(component);
  const TRectangle F = getFillRect(component, bar);
  // The thumb lies over the bar, so it has to be tested first.
  if (getThumbRect(component, bar, F).contains(point)) return 2;
  if (bar.contains(point)) return 3;
  return 0;
}

std::span<const lookrecord::Member<YuxsUiSlider>> YuxsUiSlider::members() {
  static constexpr lookrecord::Member<YuxsUiSlider> kMembers[] = {
      lookrecord::bind(restab::kSliderLook.field("thumb"), &YuxsUiSlider::m_thumb),
  };
  return kMembers;
}

void YuxsUiSlider::storeField(const restab::LookField& f, lookrecord::Value& v) {
  lookrecord::store(this, members(), f, v);
}

// The progress bar's record precedes the thumb's in the stream, so the order of the two reads is
// fixed.
int YuxsUiSlider::readSkin(TObject* stream) {
  YuxsUiProgressBar::readSkin(stream);
  return lookrecord::read(stream, restab::kSliderLook, this);
}

int YuxsUiSlider::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSlider*>(target);
  if (!t || !YuxsUiProgressBar::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiSlider::initProperties() {
  YuxsUiProgressBar::initProperties();
  lookrecord::define(this, members());
  return true;
}
