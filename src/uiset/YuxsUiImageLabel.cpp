/*
 * Places an image and a text together inside a label and paints them over a background chosen by
 * the label's state. Layout does the geometry: it measures the text, sets it beside the image,
 * moves the pair to the label's alignment, and stores the result as the text layout's bounds and
 * the label's image offset. Paint relies on those stored values, so a label has to be laid out
 * again after its text, image or bounds change. Components that are not image labels fall through
 * to the plain label look.
 */
#include "uiset/YuxsUiImageLabel.h"

#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TTextLayout.h"

YuxsUiImageLabel::YuxsUiImageLabel() = default;
YuxsUiImageLabel::~YuxsUiImageLabel() = default;

TBackground* YuxsUiImageLabel::stateBackground(TComponent* c) const {
  // Visible focus is tested first and wins over the other states. An unfocused label that cannot
  // take focus gets the disabled background even when it is enabled, and in touch mode focus that
  // is not visible counts as normal.
  if (c->isFocusVisible()) return m_focusedBackground.as<TBackground>();
  if (!c->isFocused()) {
    if (!c->isEnabled() || !c->isFocusable()) return m_disabledBackground.as<TBackground>();
    return m_normalBackground.as<TBackground>();
  }
  return TApplication::isTouchMode() ? m_normalBackground.as<TBackground>() : m_focusedBackground.as<TBackground>();
}

TBackground* YuxsUiImageLabel::getBackground(TComponent* component) {
  if (!component) return nullptr;
  // A background that the base look finds for the component takes precedence over the state
  // backgrounds.
  if (TBackground* own = TComponentUi::getBackground(component)) return own;
  return stateBackground(component);
}

int YuxsUiImageLabel::layout(TComponent* component) {
  auto* label = dynamic_cast<TImageLabel*>(component);
  if (!label) return YuxsUiLabel::layout(component);
  label->setLineHeight(getLineHeight(), false);
  label->setLineSpacing(getLineSpacing(), false);
  TRectangle R;
  label->getBounds(R);
  R.shrink(m_insets);
  TTextLayout* text = label->getTextLayout();
  if (!text) return 1;
  if (getFont()) text->setFont(getFont());
  // This follows the look's font so that a font it sets is not overwritten.
  applyLayoutStateFont(label);
  text->setLineHeight(getLineHeight());
  TImage* image = label->getCurrentImage();
  if (!image) {
    text->setBounds(R);
    makeEllipsisText(label, R);
  } else {
    // The placement packs two values: 408 gives s = 4, the side, and a = 8, the alignment along
    // it.
    const int p = label->getImagePlacement();
    const int s = p / 100;
    const int a = p % 100;
    const TRectangle source = label->getImageRect();
    TRectangle P(0, 0, source.getWidth(), source.getHeight());
    // P is the bare image and M the image with its margins; text is placed against M, so the
    // margins become the gap.
    TRectangle M = P;
    M.grow(m_imageMargins);
    TRectangle T(0, 0, 0, 0);
    if (label->isMultiLine()) {
      // For s 1 and 4 the text's width gives way to the image and one margin. With R 200 wide, an
      // image of 40 and margins of 5 left and 7 right, M is 52 wide: s 1 gives 155 and s 4 gives
      // 153. Other values keep the full 200.
      int w = R.getWidth();
      if (s == 1) w = R.getWidth() - M.getWidth() + m_imageMargins.getWidth();
      else if (s == 4) w = R.getWidth() - M.getWidth() + m_imageMargins.getX();
      T = TRectangle(0, 0, w, R.getHeight() - P.getHeight());
      // The width has to be set before the text height is asked for, because the height depends on
      // where the lines wrap.
      text->setBounds(T);
      text->setMultiLine(true);
      T.setHeight(text->getTextHeight());
    } else {
      int w = text->getLineWidth(0);
      if (label->isAltTextEnabled() && M.getWidth() + w > R.getWidth()) {
        w = R.getWidth() - M.getWidth();
        if (s == 1) w -= m_imageMargins.getWidth();
        else if (s == 4) w -= m_imageMargins.getX();
      }
      // A layout that keeps no line height answers 0: then the height its
      // laid-out line takes.
      int h = label->getLineHeight();
      if (h <= 0) h = text->getTextHeight();
      T = TRectangle(0, 0, w, h);
    }
    if (s == 1 || s == 4 || s == 8 || s == 32) M.alignBeside(T, s, a);
    else T = TRectangle(0, 0, T.getWidth(), T.getHeight());
    TRectangle U = P.united(T);
    // The label resizes itself around the image and text plus insets, keeping its top-left corner.
    // Its height is held between the label's minimum and maximum, but its width is not. R has to
    // be rebuilt from the new bounds before the alignment below uses it.
    if (label->isOptionFlag()) {
      TRectangle V = U;
      V.grow(m_insets);
      TRectangle minimum, maximum;
      label->getMinimumBounds(minimum);
      label->getMaximumBounds(maximum);
      if (V.getHeight() > maximum.getHeight()) V.setHeight(maximum.getHeight());
      else if (V.getHeight() < minimum.getHeight()) V.setHeight(minimum.getHeight());
      TRectangle bounds;
      label->getBounds(bounds);
      V.setX(bounds.getX());
      V.setY(bounds.getY());
      label->setBounds(V);
      R = V;
      R.shrink(m_insets);
    }
    // Image and text move by the same distance, which keeps their relative position. With T at
    // (-80, 10), P at (0, 0) and their union at (-80, 0), an alignment to (50, 20) shifts both by
    // (130, 20), giving T (50, 30) and P (130, 20).
    TRectangle placed = U;
    R.alignChild(placed, label->getAlignment());
    const int dx = placed.getX() - U.getX();
    const int dy = placed.getY() - U.getY();
    T.setX(T.getX() + dx);
    T.setY(T.getY() + dy);
    P.setX(P.getX() + dx);
    P.setY(P.getY() + dy);
    text->setBounds(T);
    // The offset is relative to the inset area, which paint adds back; the text's bounds stay in
    // the label's outer coordinates.
    label->setImageOffset(CZimPoint(P.getX() - R.getX(), P.getY() - R.getY()));
    makeEllipsisText(label, T);
    if (label->isMultiLine()) {
      // Wrapped lines are aligned by the opposite of s, swapping 1 with 4 and 8 with 32. Placement
      // 408 therefore gives 8 | 1 = 9.
      int facing = s;
      if (s == 1) facing = 4;
      else if (s == 4) facing = 1;
      else if (s == 8) facing = 32;
      else if (s == 32) facing = 8;
      text->setAlignment(a | facing);
    }
  }
  // The marquee restarts here because the text's bounds have just been settled.
  label->resetMarquee();
  label->updateMarquee();
  label->put(TString("scrollPane.outlineMargin"), new TObjTString(TString("applied")));
  return 1;
}

bool YuxsUiImageLabel::paint(TComponent* component, CZimGraphics* graphics) {
  auto* label = dynamic_cast<TImageLabel*>(component);
  if (!label || !graphics) return YuxsUiLabel::paint(component, graphics);
  TRectangle saved, bounds, clip;
  graphics->getClip(saved);
  label->getBounds(bounds);
  // A label wholly outside the clip counts as painted, and the clip has not been changed yet.
  if (!TRectangle::intersect(clip, saved, bounds)) return true;
  graphics->setClip(clip);
  paintBackground(component, graphics);
  TRectangle B = bounds;
  B.shrink(m_insets);
  if (TImage* image = label->getCurrentImage()) {
    // An animating label ignores the stored offset and image rectangle and draws from the image's
    // top-left corner. An inner area of 100 x 30 takes 100 x 30 from an image of 300 x 40, but 60
    // x 20 from one of 60 x 20. Frame titles come this way, since dressTitle turns animating on.
    if (label->isAnimating()) {
      // The frame drawn never reaches past the image.
      TRectangle source(0, 0, B.getWidth(), B.getHeight());
      if (source.getWidth() > image->getWidth()) source.setWidth(image->getWidth());
      if (source.getHeight() > image->getHeight()) source.setHeight(image->getHeight());
      if (source.getWidth() > 0 && source.getHeight() > 0)
        graphics->drawImageRect(CZimPoint(B.getX(), B.getY()), image, source, 0, false);
    } else {
      const CZimPoint offset = label->getImageOffset();
      graphics->drawImageRect(CZimPoint(B.getX() + offset.x, B.getY() + offset.y), image, label->getImageRect(), 0,
                              false);
    }
  }
  if (TTextLayout* text = label->getTextLayout()) {
    TRectangle textClip;
    // The text gets a narrower clip of its own, so a line longer than its bounds does not run over
    // the image.
    if (TRectangle::intersect(textClip, clip, text->getBounds())) {
      graphics->setClip(textClip);
      paintText(label, graphics);
    }
  }
  graphics->setClip(saved);
  return true;
}

std::span<const lookrecord::Member<YuxsUiImageLabel>> YuxsUiImageLabel::members() {
  static constexpr lookrecord::Member<YuxsUiImageLabel> kMembers[] = {
      lookrecord::bind(restab::kImageLabelLook.field("insets"), &YuxsUiImageLabel::m_insets),
      lookrecord::bind(restab::kImageLabelLook.field("imageMargins"), &YuxsUiImageLabel::m_imageMargins),
      lookrecord::bind(restab::kImageLabelLook.field("focusedBackground"), &YuxsUiImageLabel::m_focusedBackground),
      lookrecord::bind(restab::kImageLabelLook.field("normalBackground"), &YuxsUiImageLabel::m_normalBackground),
      lookrecord::bind(restab::kImageLabelLook.field("disabledBackground"), &YuxsUiImageLabel::m_disabledBackground),
  };
  return kMembers;
}

void YuxsUiImageLabel::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiImageLabel::readSkin(TObject* stream) {
  // The plain label's fields precede these in the stream, and a failure there stops the read.
  if (!YuxsUiLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kImageLabelLook, this);
}

int YuxsUiImageLabel::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiImageLabel*>(target);
  if (!t || !YuxsUiLabel::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiImageLabel::initProperties() {
  YuxsUiLabel::initProperties();
  lookrecord::define(this, members());
  return true;
}
