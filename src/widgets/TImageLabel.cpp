/*
 * Adds two image slots, a placement code and image animation to a label. setImage() fills or
 * empties a slot and asks for layout, getCurrentImage() picks a slot by focus, and focus changes
 * start or stop the focused image's animation. Animation frames arrive in onAnimationStep(), whose
 * answer decides whether they go on. One flag word holds the animating bit, the placement code and
 * the set-animated bit, so each setter must leave the other bits alone.
 */
#include "widgets/TImageLabel.h"

#include "base/TRef.h"
#include "base/ZimNew.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "ui/TWindow.h"

namespace {
constexpr uint32_t kAnimating = 0x1u;
constexpr int kPlacementShift = 1;
// Fifteen bits, 1 to 15, between the animating bit 0 and the set-animated bit 16. The default 416
// (side 4, alignment 16) is stored as 832 and shifted back on reading.
constexpr uint32_t kPlacementMask = 0x7FFFu << kPlacementShift;
constexpr uint32_t kSetAnimated = 0x10000u;
const char kBackgroundAnimation[] = "bg.animation";
}  // namespace

struct TImageLabel::Record {
  uint32_t flags;
  TRef focusedImage;
  TRef normalImage;
  CZimPoint offset;
  TRectangle rect;
};

void TImageLabel::init() {
  if (m_record) m_record->flags = static_cast<uint32_t>(kDefaultPlacement) << kPlacementShift;
  setAlignment(17);
}

TImageLabel::TImageLabel() : m_record(zimNew<Record>()) {
  init();
  setOptionFlag(false);
}

TImageLabel::TImageLabel(const TString& text) : TLabel(text), m_record(zimNew<Record>()) { init(); }

// The image goes into the focused slot; getCurrentImage() finds it without focus too, because the
// normal slot is empty.
TImageLabel::TImageLabel(TImage* image) : TImageLabel() { setImage(image, true, false); }

TImageLabel::~TImageLabel() {
  if (auto* animation = dynamic_cast<TImage*>(get(TString(kBackgroundAnimation)))) {
    // Removing the property may drop the last other reference, so this one keeps the image alive
    // until its animation has been stopped.
    TRef keep(animation);
    remove(TString(kBackgroundAnimation));
    animation->stopAnimation();
  }
  zimDelete(m_record);
  m_record = nullptr;
}

// ---------------------------------------------------------------- images

void TImageLabel::setImage(TImage* image, bool focused, bool animated) {
  if (!m_record) return;
  TRef& slot = focused ? m_record->focusedImage : m_record->normalImage;
  if (image) {
    slot = image;
    // The rectangle takes the size of the image set last, whichever slot it went to; emptying a
    // slot leaves the size as it was.
    m_record->rect.setWidth(image->getWidth());
    m_record->rect.setHeight(image->getHeight());
    if (animated) m_record->flags |= kSetAnimated;
    else m_record->flags &= ~kSetAnimated;
  } else {
    slot.release();
  }
  setLayoutDirty(true, false);
  setUiLayoutDirty(true);
  repaint();
}

TImage* TImageLabel::getImage(bool focused) const {
  if (!m_record) return nullptr;
  return (focused ? m_record->focusedImage : m_record->normalImage).as<TImage>();
}

TImage* TImageLabel::getCurrentImage() {
  if (!m_record) return nullptr;
  // In touch mode plain focus does not count, only focus that is being shown; the same test
  // decides in TLabel whether the marquee runs.
  const bool shown = TApplication::isTouchMode() ? isFocusVisible() : isFocused();
  TImage* chosen = getImage(shown);
  return chosen ? chosen : getImage(!shown);
}

void TImageLabel::setImagePlacement(int code) {
  if (!m_record) return;
  m_record->flags = (m_record->flags & ~kPlacementMask) |
                    ((static_cast<uint32_t>(code) << kPlacementShift) & kPlacementMask);
  setLayoutDirty(true, false);
}

int TImageLabel::getImagePlacement() const {
  return m_record ? static_cast<int>((m_record->flags & kPlacementMask) >> kPlacementShift) : kDefaultPlacement;
}

void TImageLabel::setImageOffset(const CZimPoint& offset) {
  if (m_record) m_record->offset = offset;
}

CZimPoint TImageLabel::getImageOffset() const { return m_record ? m_record->offset : CZimPoint(); }

void TImageLabel::setImageRect(int x, int y, int width, int height) {
  if (m_record) m_record->rect = TRectangle(x, y, width, height);
}

TRectangle TImageLabel::getImageRect() const { return m_record ? m_record->rect : TRectangle(); }

void TImageLabel::setAnimating(bool animating) {
  if (!m_record) return;
  if (animating) {
    m_record->flags |= kAnimating;
    if (TImage* image = getImage(true)) image->startAnimation(this, false);
  } else {
    // The image is not stopped here: its next onAnimationStep() answers false, unless the image
    // for the current focus state is itself animated.
    m_record->flags &= ~kAnimating;
  }
}

bool TImageLabel::isAnimating() const { return m_record && (m_record->flags & kAnimating); }

bool TImageLabel::isAnimated() const { return m_record && (m_record->flags & kSetAnimated); }

// ---------------------------------------------------------------- component

bool TImageLabel::setFocus(bool focused, const TEvent* event) {
  const bool answer = TLabel::setFocus(focused, event);
  TImage* image = getImage(true);
  // While setAnimating(true) holds, focus changes leave the animation alone, so losing focus does
  // not stop it.
  if (image && image->isAnimated() && !isAnimating()) {
    if (focused) image->startAnimation(this, false);
    else image->stopAnimation();
  }
  return answer;
}

bool TImageLabel::doLayout() {
  if (!isOptionFlag()) return false;
  TComponent::doLayout();
  getUi();  // made from the UI set when missing
  TRectangle before;
  getBounds(before);
  setLaidOutBounds(before);
  layoutByUi();
  setUiLayoutDirty(false);
  setLayoutDirty(false, false);
  TRectangle after;
  getBounds(after);
  // The answer compares the bounds from before and after the look's layout, so true means the
  // label really moved or changed size.
  return !(after == before);
}

bool TImageLabel::onAnimationStep(void* animation) {
  const TString key(kBackgroundAnimation);
  TWindow* window = getWindow();
  if (!window || !window->isShown()) {
    remove(key);
    return false;
  }
  auto* object = static_cast<TObject*>(animation);
  TImage* focusedImage = getImage(true);
  TImage* normalImage = getImage(false);
  if (object && (object == focusedImage || object == normalImage)) {
    repaint();
    const bool focused = isFocused();
    return (focused && focusedImage && focusedImage->isAnimated()) ||
           (!focused && normalImage && normalImage->isAnimated()) || isAnimating();
  }
  // Neither slot holds this object, so it counts only while it is still the stored background
  // animation; one that has been replaced ends below.
  if (object && get(key) == object) {
    repaint();
    return true;
  }
  remove(key);
  return false;
}
