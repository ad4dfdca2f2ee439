/*
 * Breaks a label's text into lines around a reserved rectangle and draws them. The layout step
 * fills the label's line array and sets the label's height from it; the paint step reads that
 * array and works out each line's position again from the same metrics. Both steps must therefore
 * use the same rule for where a line stands beside the rectangle. The look's font and metrics come
 * from one member table, and the lines themselves live in the label.
 */
#include "uiset/YuxsUiLabelEx.h"

#include <string>

#include "base/TFont.h"
#include "base/TStringArray.h"
#include "graphics/CZimGraphics.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabelEx.h"

namespace {

// Takes the bytes from the first position up to, but not including, the second.
TString part(const char* s, int from, int to) { return TString(std::string(s + from, s + to).c_str()); }

// The text rectangle in the coordinates of the content box.
TRectangle reservedArea(TLabelEx* label, const TRectangle& content) {
  TRectangle r = label->getRect();
  // The label's rectangle counts from the content's corner, so it is moved by that corner: a
  // rectangle at 0, 0 in a content box at 5, 5 ends up at 5, 5.
  r.setX(r.getX() + content.getX());
  r.setY(r.getY() + content.getY());
  return r;
}

}  // namespace

TFont* YuxsUiLabelEx::getFont() const { return m_font.as<TFont>(); }

// A line lies beside the reserved rectangle while it starts above the
// rectangle's bottom, unless the rectangle is as wide as the content: then
// the text starts below it and always has the full width.
int YuxsUiLabelEx::layout(TComponent* component) {
  // The loop keeps three positions: start is the first byte of the open line, i is the character
  // being tried, and y is the top of the open line. Each closed line moves start and y on
  // together.
  auto* label = dynamic_cast<TLabelEx*>(component);
  if (!label) return 1;
  const TString text = label->getText();
  const char* s = text.c_str();
  const int n = text.length();
  if (n == 0) return 1;
  TStringArray* lines = label->getLines();
  if (!lines) {
    // The local reference holds the new array until the label has been given it.
    TRef made(new TStringArray(5));
    label->setLines(made.as<TStringArray>());
    lines = label->getLines();
    if (!lines) return 1;
  }
  lines->clear();
  TRectangle bounds;
  label->getBounds(bounds);
  TRectangle B = bounds;
  // The insets count as left, top, right and bottom, so the width and height fields hold the right
  // and bottom insets.
  B.shrink(m_insets);
  const TRectangle R = reservedArea(label, B);
  const bool below = R.getWidth() >= B.getWidth();
  const int step = m_lineSpacing + m_lineHeight;
  TFont* font = getFont();
  // Below a rectangle as wide as the content the text starts lower (as
  // painted, also when the text starts with a line feed).
  int y = B.getY() + (below ? R.getHeight() : 0);
  int start = 0;
  for (int i = 0; i < n;) {
    // Characters of two bytes are stepped over whole, so no line ends in the middle of one.
    const int len = (static_cast<unsigned char>(s[i]) & 0x80) && i + 1 < n ? 2 : 1;
    if (s[i] == '\n') {
      // The line feed stays at the end of its line, and paint leaves it out when drawing. A text
      // that ends with a line feed gets no empty line after it.
      lines->append(part(s, start, i + 1));
      y += step;
      start = i + 1;
      i += 1;
      continue;
    }
    // The width depends on the line's top. In a content 200 wide at y 0, with a reserved rectangle
    // of 60 by 40 at the corner and a step of 20, the lines at 0 and 20 have 140 and those from 40
    // on have 200.
    const int available =
        B.getWidth() - (!below && y < R.getY() + R.getHeight() ? R.getWidth() : 0);
    // Without a font each width is 0, so the text breaks at line feeds only.
    const int w = font ? font->getStringWidth(s + start, i + len - start) : 0;
    const bool last = i + len >= n;
    // A character wider than the whole line still stands on a line of its own.
    if (w > available && i > start) {
      // The line ends before the character that went over, and that character opens the next line
      // without being measured again.
      lines->append(part(s, start, i));
      y += step;
      start = i;
      // If the character that wrapped is also the last, its line is added here, because the loop
      // would end without another turn to add it.
      if (last) {
        lines->append(part(s, start, n));
        y += m_lineHeight;
        break;
      }
      i += len;
      continue;
    }
    if (last) {
      lines->append(part(s, start, n));
      // The last line adds its height without spacing: three lines of 20 with a spacing of 5 give
      // 25 + 25 + 20 = 70.
      y += m_lineHeight;
      break;
    }
    i += len;
  }
  // With the flag set the height covers the lines just made; without it the label is one line
  // high, whatever the text needs. The insets are added to either.
  const int height = label->isFlag0() ? y - B.getY() : m_lineHeight;
  label->setBounds(TRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(),
                              height + m_insets.getY() + m_insets.getHeight()));
  return 1;
}

bool YuxsUiLabelEx::paint(TComponent* component, CZimGraphics* graphics) {
  auto* label = dynamic_cast<TLabelEx*>(component);
  if (!label || !graphics) return false;
  TRectangle bounds, saved, clip;
  label->getBounds(bounds);
  TRectangle B = bounds;
  B.shrink(m_insets);
  graphics->getClip(saved);
  // The clip is the content box and not the full bounds, so the background painted next stays
  // inside the insets too.
  if (!TRectangle::intersect(clip, saved, B)) return false;
  graphics->setClip(clip);
  paintBackground(component, graphics);
  TStringArray* lines = label->getLines();
  if (TFont* font = getFont(); font && lines) {
    TFont* oldFont = graphics->getFont();
    TColor oldColor;
    graphics->getColor(oldColor);
    graphics->setFont(font);
    int colour = m_disabledColor;
    // Focus counts only for a label that is both enabled and focusable; otherwise the disabled
    // colour stays.
    if (label->isFocusable() && label->isEnabled()) colour = label->isFocused() ? m_focusedColor : m_focusableColor;
    graphics->setColor(TColor(static_cast<uint32_t>(colour)));
    const TRectangle R = reservedArea(label, B);
    const bool below = R.getWidth() >= B.getWidth();
    // The line feed that ends a line is kept in the line, not drawn.
    auto draw = [&](int index, int x, int y) {
      const TString line = lines->elementAt(index);
      int count = line.length();
      // Only the count is shortened; the stored line keeps its line feed.
      if (count > 0 && line.c_str()[count - 1] == '\n') --count;
      graphics->drawString(CZimPoint(x, y), line.c_str(), count);
    };
    if (label->isFlag0()) {
      int y = B.getY();
      const int bottom = clip.getY() + clip.getHeight();
      // Stops at the first line whose top is below the clip. Lines above the clip are still
      // walked, because y is built up line by line.
      for (int i = 0; i < lines->size() && y <= bottom; ++i) {
        if (i == 0 && below) y += R.getHeight();
        // This must stay the same test as in layout. Otherwise a line broken for the full width
        // could be drawn beside the rectangle and run out of the content.
        const int x = !below && y < R.getY() + R.getHeight() ? B.getX() + R.getWidth() : B.getX();
        draw(i, x, y);
        y += m_lineSpacing + m_lineHeight;
      }
    } else if (lines->size() > 0) {
      if (!below) draw(0, B.getX() + R.getWidth(), B.getY());
      else draw(0, B.getX(), B.getY() + R.getHeight());
    }
    // Colour and font are put back for whatever is painted next with the same graphics.
    graphics->setColor(oldColor);
    graphics->setFont(oldFont);
  }
  graphics->setClip(saved);
  return false;
}

int YuxsUiLabelEx::applyFonts(TComponent* component) {
  (void)component;
  // Uses the same face rule as plain labels, so both kinds change to the application's face alike.
  return YuxsUiLabel::replaceFontFace(m_font);
}

// The font's binding differs from the others in that a null is stored too, so layout and paint
// both test the font before use.
std::span<const lookrecord::Member<YuxsUiLabelEx>> YuxsUiLabelEx::members() {
  static constexpr lookrecord::Member<YuxsUiLabelEx> kMembers[] = {
      lookrecord::bindStoredWhenNull(restab::kLabelExLook.field("font"), &YuxsUiLabelEx::m_font),
      lookrecord::bind(restab::kLabelExLook.field("focusedColor"), &YuxsUiLabelEx::m_focusedColor),
      lookrecord::bind(restab::kLabelExLook.field("focusableColor"), &YuxsUiLabelEx::m_focusableColor),
      lookrecord::bind(restab::kLabelExLook.field("disabledColor"), &YuxsUiLabelEx::m_disabledColor),
      lookrecord::bind(restab::kLabelExLook.field("lineHeight"), &YuxsUiLabelEx::m_lineHeight),
      lookrecord::bind(restab::kLabelExLook.field("lineSpacing"), &YuxsUiLabelEx::m_lineSpacing),
      lookrecord::bind(restab::kLabelExLook.field("insets"), &YuxsUiLabelEx::m_insets),
  };
  return kMembers;
}

void YuxsUiLabelEx::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiLabelEx::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kLabelExLook, this); }

int YuxsUiLabelEx::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiLabelEx*>(target);
  // A target of another type is refused with 0 before anything is copied.
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiLabelEx::initProperties() {
  lookrecord::define(this, members());
  return true;
}
