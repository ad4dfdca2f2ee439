/*
 * Draws a single-line text field, keeps its caret in view and turns a point into a text position.
 * layout works out the horizontal offset and which sides get an arrow, and stores them in the text
 * layout and the field; paint and the next layout read them back from there, and nothing is left
 * in the look itself. The caret test, the text colour and the position search also serve the text
 * area. Skin values arrive through storeField, which puts them into three indexed arrays or the
 * members listed in members().
 */
#include "uiset/YuxsUiTextField.h"

#include "base/TFont.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TTextField.h"
#include "widgets/TTextLayout.h"

TFont* YuxsUiTextField::getFont() const { return m_font.as<TFont>(); }

TBackground* YuxsUiTextField::getBackground(TComponent* c) {
  if (TBackground* own = TComponentUi::getBackground(c)) return own;
  if (!c) return nullptr;
  // Visible focus is tested before the disabled state and so wins over it; plain focus counts only
  // outside touch mode and only for an enabled, focusable component.
  if (c->isFocusVisible()) return m_focusedBackground.as<TBackground>();
  if (!c->isFocusable() || !c->isEnabled()) return m_disabledBackground.as<TBackground>();
  if (c->isFocused() && !TApplication::isTouchMode()) return m_focusedBackground.as<TBackground>();
  return m_normalBackground.as<TBackground>();
}

TRectangle YuxsUiTextField::caretShape(TTextField* field, TRectangle k) {
  TTextLayout* layout = field->getTextLayout();
  k.setY(layout->getLineTop(0));
  k.setHeight(layout->getLineHeight(0));
  if (!field->isOption12()) {
    if (field->isEditing()) {
      k.setWidth(1);
    } else {
      k.setY(k.getY() + k.getHeight());
      k.setHeight(1);
    }
  }
  return k;
}

// The first match wins: read-only beats focus, and focus beats the disabled colour. In touch mode
// focus counts only when it is visible.
int YuxsUiTextField::textColor(TTextField* f) const {
  if (f->isReadOnly()) return m_colors[4];
  if (f->isFocused() && (!TApplication::isTouchMode() || f->isFocusVisible())) return m_colors[2];
  if (f->isFocusable() && f->isEnabled()) return m_colors[0];
  return m_disabledColor;
}

// isCaretAlwaysShown replaces only the focus condition; a disabled or read-only field, or one
// whose caret is not on at the moment, still shows none.
bool YuxsUiTextField::caretShows(TTextField* f) {
  return f->isFocusable() && f->isEnabled() && (f->isFocused() || f->isCaretAlwaysShown()) && f->isInputEnabled() &&
         f->isCaretOn() && !f->isReadOnly();
}

bool YuxsUiTextField::paint(TComponent* component, CZimGraphics* g) {
  auto* field = dynamic_cast<TTextField*>(component);
  TTextLayout* layout = field ? field->getTextLayout() : nullptr;
  if (!field || !g || !layout) return false;
  g->setColor(TColor(static_cast<uint32_t>(
      field->isFocusable() && field->isFocused() ? m_focusedPreColor : m_normalPreColor)));
  paintBackground(field, g);
  TFont* font = getFont();
  if (!font) return false;
  TRectangle B, saved, inB;
  field->getBounds(B);
  g->getClip(saved);
  if (!TRectangle::intersect(inB, saved, B)) return false;
  g->setClip(inB);
  const TRectangle& I = m_insets;
  const uint32_t sides = field->getSideImages();
  if (field->isSideImageShown() && sides != 0) {
    const int a = layout->getAlignment();
    // Arrows follow the text's vertical alignment: with field height 40, top and bottom insets 2
    // and an image 16 high, flag 16 gives 2 + (40 - 16 - 4) / 2 = 12 and flag 32 gives 22.
    auto top = [&](TImage* image) {
      if (a & 16) return I.getY() + (B.getHeight() - image->getHeight() - I.getHeight() - I.getY()) / 2;
      if (a & 32) return B.getHeight() - image->getHeight() - I.getHeight();
      return I.getY();
    };
    if (TImage* left = m_leftArrow.as<TImage>(); left && (sides & 1))
      g->drawImage(CZimPoint(B.getX() + I.getX(), B.getY() + top(left)), left, nullptr, 0);
    if (TImage* right = m_rightArrow.as<TImage>(); right && (sides & 2))
      g->drawImage(CZimPoint(B.getX() + B.getWidth() - right->getWidth() - I.getWidth(), B.getY() + top(right)),
                   right, nullptr, 0);
  }
  const TRectangle L = layout->getBounds();
  // One pixel wider than the text box, so that a caret one wide standing right at the box's edge
  // is not cut off.
  TRectangle wide(L.getX(), L.getY(), L.getWidth() + 1, L.getHeight()), clip;
  if (TRectangle::intersect(clip, inB, wide)) {
    g->setClip(clip);
    if (TFont* run = layout->getFontAt(0)) g->setFont(run);
    const TString text = field->getText();
    const TString hint = field->getHintText();
    if (text.isEmpty() && !hint.isEmpty()) {
      const int w = font->getStringWidth(hint.c_str(), hint.length());
      const int h = font->getHeight();
      const int ha = field->getHintAlignment();
      const int dx = (ha & 2) ? (L.getWidth() - w) / 2 : (ha & 4) ? L.getWidth() - w - I.getX() : 0;
      const int dy = (ha & 16) ? (L.getHeight() - h) / 2 : (ha & 32) ? L.getHeight() - h - I.getY() : I.getY();
      g->setFont(font);
      g->setColor(TColor(static_cast<uint32_t>(m_colors[6])));
      g->drawString(CZimPoint(L.getX() + dx, L.getY() + dy), hint.c_str(), hint.length());
    }
    // The caret comes before the text, so the characters are drawn over it and not hidden by it.
    if (caretShows(field)) {
      TRectangle k = caretShape(field, layout->getCaretRect(field->getCaretPosition()));
      k.move(CZimPoint(L.getX() + layout->getOffsetX(), L.getY() + layout->getOffsetY()));
      g->setColor(TColor(static_cast<uint32_t>(m_caretColor)));
      g->fillRect(k);
    }
    g->setColor(TColor(static_cast<uint32_t>(textColor(field))));
    layout->paint(g);
  }
  g->setClip(saved);
  return false;
}

namespace {

// The offset that keeps the caret K inside a text rectangle of width w,
// starting from offset x: the text never starts right of the rectangle's
// left and, once scrolled, its end never stops short of the right edge.
int offsetKeeping(int x, const TRectangle& K, int lineWidth, int w) {
  if (K.getX() + x < 0)
    x = -K.getX();
  else if (K.getX() + K.getWidth() + x > w)
    x = w - K.getWidth() - K.getX();
  if (x > 0) x = 0;
  if (x + lineWidth < w) x = w - lineWidth;
  return x;
}

}  // namespace

int YuxsUiTextField::layout(TComponent* component) {
  auto* field = dynamic_cast<TTextField*>(component);
  TTextLayout* layout = field ? field->getTextLayout() : nullptr;
  if (!layout) return 1;
  TRectangle B;
  field->getBounds(B);
  const TRectangle& I = m_insets;
  TImage* left = m_leftArrow.as<TImage>();
  TImage* right = m_rightArrow.as<TImage>();
  const int lwid = left ? left->getWidth() : 0;
  const int rwid = right ? right->getWidth() : 0;
  // Where the text started in the last layout, from the left of the whole
  // text rectangle (a left arrow moves the rectangle right by its width):
  // the text keeps its place on screen while the caret stays in view.
  const int start = layout->getOffsetX() + ((field->getSideImages() & 1) ? lwid : 0);
  TRectangle L(B.getX() + I.getX(), B.getY() + I.getY(), B.getWidth() - I.getX() - I.getWidth() - 3,
               B.getHeight() - I.getY() - I.getHeight());
  layout->setBounds(L);
  if (getFont()) layout->setFont(getFont());
  field->setLineHeight(m_lineHeight, false);
  const int lw = layout->getLineWidth(0);
  const int th = layout->getTextHeight();
  const int a = layout->getAlignment();
  layout->setOffsetY((a & 8) ? I.getY() : (a & 32) ? L.getHeight() - th : (L.getHeight() - th) / 2);
  TRectangle K = layout->getCaretRect(field->getCaretPosition());
  // While editing the caret counts as one wide, as caretShape will draw it; otherwise its full
  // cell has to fit in the box.
  if (field->isEditing() && !field->isOption12()) K.setWidth(1);
  // Cleared only now because start above still needed the arrows of the last layout; the early
  // returns below then leave the field without arrows.
  field->setSideImages(0);
  if (lw <= L.getWidth()) {
    layout->setOffsetX(0, false);
    return 1;
  }
  if (!field->isSideImageShown() || !left || !right) {
    layout->setOffsetX(offsetKeeping(start, K, lw, L.getWidth()), true);
    return 1;
  }
  // Arrows stand exactly on the sides where text is hidden, and each arrow
  // narrows the text rectangle: of the three arrangements take one whose
  // arrows match what it hides, moving the text least.
  auto rectFor = [&](uint32_t sides) {
    const int shift = (sides & 1) ? lwid : 0;
    const int width = sides == 1 ? B.getWidth() - lwid - I.getWidth() - I.getX() - 3
                      : sides == 2 ? B.getWidth() - rwid - I.getWidth() - I.getX()
                                   : B.getWidth() - rwid - lwid - I.getWidth() - I.getX();
    return TRectangle(B.getX() + I.getX() + shift, L.getY(), width, L.getHeight());
  };
  uint32_t chosen = 0;
  int chosenOffset = 0;
  int leastMove = 0;
  for (uint32_t sides = 1; sides <= 3; ++sides) {
    const int shift = (sides & 1) ? lwid : 0;
    const int w = rectFor(sides).getWidth();
    // The offset counts from this arrangement's own rectangle, so the left arrow's width is taken
    // off start here and added again when the move is measured.
    const int x = offsetKeeping(start - shift, K, lw, w);
    const uint32_t hidden = (x < 0 ? 1u : 0u) | (x + lw > w ? 2u : 0u);
    const int move = x + shift - start < 0 ? start - x - shift : x + shift - start;
    if (hidden != sides || (chosen != 0 && move >= leastMove)) continue;
    chosen = sides;
    chosenOffset = x;
    leastMove = move;
  }
  if (chosen == 0) {  // no arrangement fits itself: both arrows
    chosen = 3;
    chosenOffset = offsetKeeping(start - lwid, K, lw, rectFor(3).getWidth());
  }
  field->setSideImages(chosen);
  layout->setBounds(rectFor(chosen));
  layout->setOffsetX(chosenOffset, true);
  return 1;
}

int YuxsUiTextField::applyFonts(TComponent* component) {
  (void)component;
  return YuxsUiLabel::replaceFontFace(m_font);
}

// Counts bytes: one of 0x80 or above is taken as the first of a pair, and both are stepped over
// together. The scan stops at the first position whose prefix is at least target wide; with
// one-byte characters 10 wide and target 25 that is 3. A lone high byte at the end would step past
// n, which the final test corrects.
int YuxsUiTextField::scanTo(TFont* font, const char* s, int n, int target) {
  int pos = 0;
  while (pos < n && font->getStringWidth(s, pos) < target)
    pos += static_cast<unsigned char>(s[pos]) >= 0x80 ? 2 : 1;
  return pos > n ? n : pos;
}

// Needs a font, which both contains methods check before calling. n and the result are byte
// counts.
int YuxsUiTextField::positionInLine(const char* s, int n, int x, int width, int alignment) const {
  TFont* font = getFont();
  const int tw = font->getStringWidth(s, n);
  const int left = m_insets.getX();
  // x is measured from the text box's left edge (inside the left inset),
  // so that a tap finds the character drawn under it.
  const int xr = x - left;
  int target;
  if (x <= left) {
    if (tw <= width) return 0;
    target = tw - width;
  } else if (x >= left + width) {
    return n;
  } else if (tw > width) {
    // An overlong line is measured as if its end touched the right edge: text 150 wide in 100,
    // touched 30 inside the box, gives 30 - 100 + 150 = 80.
    target = xr - width + tw;
  } else {
    // Fitting text is shifted by its alignment first: 40 wide and centred in 100 it starts at 30,
    // so a point at 50 looks for width 20. Points beside the text give its start or end.
    const int off = alignment == 2 ? (width - tw) / 2 : alignment == 4 ? width - tw : 0;
    if (xr <= off) return 0;
    if (xr >= off + tw) return n;
    target = xr - off;
  }
  return scanTo(font, s, n, target);
}

int YuxsUiTextField::contains(TComponent* component, const CZimPoint& point) {
  auto* field = dynamic_cast<TTextField*>(component);
  if (!field) return 0;
  const TString text = field->getText();
  const int n = text.length();
  if (n == 0) return 0;
  if (!getFont()) return n;
  TRectangle B;
  field->getBounds(B);
  const int width = B.getWidth() - m_insets.getX() - m_insets.getWidth();
  return positionInLine(text.c_str(), n, point.getX(), width, field->getAlignment());
}

// One entry here serves storing, copying and defining alike. The colours, texts and dialog images
// are not listed; storeField, clone and initProperties each handle those arrays by index, so a
// change to an array's size has to reach all three.
std::span<const lookrecord::Member<YuxsUiTextField>> YuxsUiTextField::members() {
  static constexpr lookrecord::Member<YuxsUiTextField> kMembers[] = {
      lookrecord::bind(restab::kTextFieldLook.field("textInsets"), &YuxsUiTextField::m_insets),
      lookrecord::bind(restab::kTextFieldLook.field("font"), &YuxsUiTextField::m_font),
      lookrecord::bind(restab::kTextFieldLook.field("disabledBackground"), &YuxsUiTextField::m_disabledBackground),
      lookrecord::bind(restab::kTextFieldLook.field("normalBackground"), &YuxsUiTextField::m_normalBackground),
      lookrecord::bind(restab::kTextFieldLook.field("focusedBackground"), &YuxsUiTextField::m_focusedBackground),
      lookrecord::bind(restab::kTextFieldLook.field("disabledColor"), &YuxsUiTextField::m_disabledColor),
      lookrecord::bind(restab::kTextFieldLook.field("disabledWord"), &YuxsUiTextField::m_disabledWord),
      lookrecord::bind(restab::kTextFieldLook.field("normalPreColor"), &YuxsUiTextField::m_normalPreColor),
      lookrecord::bind(restab::kTextFieldLook.field("normalWord"), &YuxsUiTextField::m_normalWord),
      lookrecord::bind(restab::kTextFieldLook.field("focusedPreColor"), &YuxsUiTextField::m_focusedPreColor),
      lookrecord::bind(restab::kTextFieldLook.field("focusedWord"), &YuxsUiTextField::m_focusedWord),
      lookrecord::bind(restab::kTextFieldLook.field("caretColor"), &YuxsUiTextField::m_caretColor),
      lookrecord::bind(restab::kTextFieldLook.field("lineHeight"), &YuxsUiTextField::m_lineHeight),
      lookrecord::bindStoredWhenNull(restab::kTextFieldLook.field("leftArrow"), &YuxsUiTextField::m_leftArrow),
      lookrecord::bindStoredWhenNull(restab::kTextFieldLook.field("rightArrow"), &YuxsUiTextField::m_rightArrow),
  };
  return kMembers;
}

void YuxsUiTextField::storeField(const restab::LookField& f, lookrecord::Value& v) {
  // The ids in each range must follow one another, because the distance from the first id is the
  // array index. Ids outside the ranges go to the member table.
  const int id = f.propertyId;
  if (id >= lookprop::kTextFieldColor && id <= lookprop::kTextFieldHintColor2) {
    m_colors[id - lookprop::kTextFieldColor] = v.word;
    return;
  }
  if (id >= lookprop::kTextFieldPickerTitle && id <= lookprop::kTextFieldPickerLeftText) {
    m_texts[id - lookprop::kTextFieldPickerTitle] = v.text;
    return;
  }
  if (id >= lookprop::kTextFieldPickerLeftImage && id <= lookprop::kTextFieldMode4Icon) {
    m_dialogImages[id - lookprop::kTextFieldPickerLeftImage] = v.object;  // stored as read
    return;
  }
  lookrecord::store(this, members(), f, v);
}

int YuxsUiTextField::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kTextFieldLook, this); }

int YuxsUiTextField::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiTextField*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  for (int i = 0; i < 8; ++i) t->m_colors[i] = m_colors[i];
  for (int i = 0; i < 7; ++i) t->m_texts[i] = m_texts[i];
  for (int i = 0; i < 6; ++i) t->m_dialogImages[i] = m_dialogImages[i];
  return 1;
}

bool YuxsUiTextField::initProperties() {
  for (int i = 0; i < 8; ++i) defineProperty(lookprop::kTextFieldColor + i, 4, &m_colors[i]);
  lookrecord::define(this, members());
  defineProperty(lookprop::kTextFieldPickerTitle, 2, &m_texts[0]);
  defineProperty(lookprop::kTextFieldPickerLeftText, 2, &m_texts[6]);
  for (int i = 1; i < 6; ++i) defineProperty(lookprop::kTextFieldPickerTitle + i, 2, &m_texts[i]);
  for (int i = 0; i < 6; ++i) defineProperty(lookprop::kTextFieldPickerLeftImage + i, 10, &m_dialogImages[i]);
  return true;
}
