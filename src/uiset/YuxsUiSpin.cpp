/*
 * Lays out, draws and hit-tests a spin box whose text sits between two arrow images. Layout and
 * the hit test both measure the normal arrows, so the text area and the touch zones stay put when
 * paint swaps in pressed or disabled images. Paint asks chooseArrows for the current pair and
 * draws background, text and arrows under nested clips. The image-label base handles its own share
 * of loading, cloning and property definition before the spin's fields are treated.
 */
#include "uiset/YuxsUiSpin.h"

#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TSpin.h"
#include "widgets/TTextLayout.h"

// A missing image counts as 0 wide, so it takes no room from the text and adds nothing to the hit
// zone.
int YuxsUiSpin::arrowWidth(const TRef& image) const {
  auto* i = image.as<TImage>();
  return i ? i->getWidth() : 0;
}

int YuxsUiSpin::layout(TComponent* component) {
  auto* spin = dynamic_cast<TLabel*>(component);
  TTextLayout* text = spin ? spin->getTextLayout() : nullptr;
  if (!text) return 0;
  TRectangle b;
  spin->getBounds(b);
  const TRectangle& in = getInsets();  // left, top, right, bottom
  const int m = m_textMargin;
  const int lw = arrowWidth(m_previousArrow), rw = arrowWidth(m_nextArrow);
  // The text loses the insets, a margin on each side and both arrows. A spin at 0 that is 200
  // wide, with side insets of 4, a margin of 3 and arrows 16 wide, gives x = 4 + 3 + 16 = 23 and a
  // width of 200 - 6 - 8 - 32 = 154, so the text ends at 177, one margin before the next arrow's
  // space.
  text->setBounds(TRectangle(b.getX() + in.getX() + m + lw, b.getY() + in.getY(),
                             b.getWidth() - 2 * m - in.getX() - in.getWidth() - rw - lw,
                             b.getHeight() - in.getY() - in.getHeight()));
  if (getFont()) text->setFont(getFont());
  text->setLineHeight(getLineHeight());
  text->setLineSpacing(getLineSpacing());
  // The marquee is restarted only after the bounds, font and line metrics of the text have been
  // set.
  spin->resetMarquee();
  spin->updateMarquee();
  spin->put(TString("scrollPane.outlineMargin"), new TObjTString(TString("applied")));
  return 1;
}

void YuxsUiSpin::chooseArrows(TComponent* component, TImage*& previous, TImage*& next) const {
  previous = m_previousArrow.as<TImage>();
  next = m_nextArrow.as<TImage>();
  auto* spin = dynamic_cast<TSpin*>(component);
  const bool focused = component && component->isFocused();
  // Only one arrow is shown pressed at a time, the previous one first, and only if the spin has
  // focus and the skin has a pressed image; the other arrow keeps its normal image. The disabled
  // pair replaces both images together, even where the skin gives none.
  if (focused && spin && spin->isPreviousPressed() && m_previousArrowPressed) {
    previous = m_previousArrowPressed.as<TImage>();
  } else if (focused && spin && spin->isNextPressed() && m_nextArrowPressed) {
    next = m_nextArrowPressed.as<TImage>();
  } else if (component && !(component->isFocusable() && component->isEnabled())) {
    previous = m_previousArrowDisabled.as<TImage>();
    next = m_nextArrowDisabled.as<TImage>();
  }
}

CZimPoint YuxsUiSpin::previousArrowAt(const TRectangle& b, TImage* previous) const {
  const int ph = previous ? previous->getHeight() : 0;
  return CZimPoint(b.getX() + getInsets().getX(), b.getY() + (b.getHeight() - ph) / 2);
}

// The next arrow keeps the previous arrow's height and, as drawn, the left
// inset on its side.
CZimPoint YuxsUiSpin::nextArrowAt(const TRectangle& b, TImage* previous, TImage* next) const {
  const int nw = next ? next->getWidth() : 0;
  return CZimPoint(b.getX() + b.getWidth() - getInsets().getX() - nw, previousArrowAt(b, previous).y);
}

bool YuxsUiSpin::paint(TComponent* component, CZimGraphics* graphics) {
  auto* spin = dynamic_cast<TLabel*>(component);
  if (!spin || !graphics) return false;
  TImage *previous = nullptr, *next = nullptr;
  chooseArrows(component, previous, next);
  // Both arrows are required. This exit and the one for an empty intersection come before the clip
  // is changed, so there is nothing to restore.
  if (!previous || !next) return false;
  TRectangle saved, b, r;
  graphics->getClip(saved);
  spin->getBounds(b);
  if (!TRectangle::intersect(r, saved, b)) return false;
  graphics->setClip(r);
  paintBackground(component, graphics);
  if (TTextLayout* text = spin->getTextLayout()) {
    TRectangle textClip;
    if (TRectangle::intersect(textClip, r, text->getBounds())) {
      graphics->setClip(textClip);
      paintText(spin, graphics);
      // Back to the spin's own clip, as the arrows lie outside the text area.
      graphics->setClip(r);
    }
  }
  graphics->drawImage(previousArrowAt(b, previous), previous, nullptr, 0);
  graphics->drawImage(nextArrowAt(b, previous, next), next, nullptr, 0);
  graphics->setClip(saved);
  return true;
}

// The point is relative to the spin's top left corner. Each arrow zone covers the full height and
// includes the inset beside it: with insets of 4, arrows 16 wide and a width of 200, the zones are
// 20 wide and start at 0 and 180. The zones are tested before the outside check.
int YuxsUiSpin::contains(TComponent* component, const CZimPoint& p) {
  if (!component) return PART_NONE;
  TRectangle b;
  component->getBounds(b);
  const int w = b.getWidth(), h = b.getHeight();
  const int l = getInsets().getX(), r = getInsets().getWidth();
  const int lw = arrowWidth(m_previousArrow), rw = arrowWidth(m_nextArrow);
  if (TRectangle(0, 0, l + lw, h).contains(p.x, p.y)) return PART_PREVIOUS;
  if (TRectangle(w - r - rw, 0, r + rw, h).contains(p.x, p.y)) return PART_NEXT;
  if (!TRectangle(0, 0, w, h).contains(p.x, p.y)) return PART_OUTSIDE;
  return PART_NONE;
}

// This table serves storeField, clone and initProperties alike, so a field bound here is loaded,
// copied and defined without further code.
std::span<const lookrecord::Member<YuxsUiSpin>> YuxsUiSpin::members() {
  static constexpr lookrecord::Member<YuxsUiSpin> kMembers[] = {
      lookrecord::bind(restab::kSpinLook.field("previousArrow"), &YuxsUiSpin::m_previousArrow),
      lookrecord::bind(restab::kSpinLook.field("nextArrow"), &YuxsUiSpin::m_nextArrow),
      lookrecord::bind(restab::kSpinLook.field("extraImage"), &YuxsUiSpin::m_extraImage),
      lookrecord::bind(restab::kSpinLook.field("extraImage2"), &YuxsUiSpin::m_extraImage2),
      lookrecord::bind(restab::kSpinLook.field("previousArrowPressed"), &YuxsUiSpin::m_previousArrowPressed),
      lookrecord::bind(restab::kSpinLook.field("nextArrowPressed"), &YuxsUiSpin::m_nextArrowPressed),
      lookrecord::bind(restab::kSpinLook.field("textMargin"), &YuxsUiSpin::m_textMargin),
      lookrecord::bind(restab::kSpinLook.field("previousArrowDisabled"), &YuxsUiSpin::m_previousArrowDisabled),
      lookrecord::bind(restab::kSpinLook.field("nextArrowDisabled"), &YuxsUiSpin::m_nextArrowDisabled),
  };
  return kMembers;
}

void YuxsUiSpin::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiSpin::readSkin(TObject* stream) {
  if (!YuxsUiImageLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kSpinLook, this);
}

int YuxsUiSpin::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSpin*>(target);
  if (!t || !YuxsUiImageLabel::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiSpin::initProperties() {
  YuxsUiImageLabel::initProperties();
  lookrecord::define(this, members());
  return true;
}
