/*
 * Lays out, paints and hit-tests a multi-line text area with an optional scroll bar, building on
 * the text field's look. layout places the text, sizes the bar from the measured text height and
 * places the text again, since showing the bar narrows the text. paint then turns alignment or
 * scroll position into the text's vertical offset and draws background, hint, caret, text and bar
 * in that order. contains goes the other way, from a point to a text position. When a skin is
 * read, the base record comes first and the area's own record follows.
 */
#include "uiset/YuxsUiTextArea.h"

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "ui/TApplication.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiScrollBar.h"
#include "widgets/LookProperties.h"
#include "widgets/TScrollBar.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextLayout.h"

// Created at once because layout, storeField and clone use the bar look without a null test.
YuxsUiTextArea::YuxsUiTextArea() : m_barLook(new YuxsUiScrollBar()) {}

YuxsUiScrollBar* YuxsUiTextArea::getScrollBarLook() const { return m_barLook.as<YuxsUiScrollBar>(); }

int YuxsUiTextArea::layout(TComponent* component) {
  auto* area = dynamic_cast<TTextArea*>(component);
  TTextLayout* text = area ? area->getTextLayout() : nullptr;
  if (!text) return 1;
  TRectangle B;
  area->getBounds(B);
  const TRectangle& I = m_insets;
  auto place = [&] {
    // Space kept free at the right for a visible bar. With gap 2, bar 6 and right margin 1 it is
    // 9, so an area 100 wide with side insets of 4 leaves 100 - 8 - 9 = 83 for the text.
    const int reserve = area->isScrollBarVisible() ? m_barGap + m_barWidth + m_barRightMargin : 0;
    const TRectangle L(B.getX() + I.getX(), B.getY() + I.getY(), B.getWidth() - I.getX() - I.getWidth() - reserve,
                       B.getHeight() - I.getY() - I.getHeight());
    text->setBounds(L);
    if (getFont()) text->setFont(getFont());
    return L;
  };
  TRectangle L = place();
  area->setLineHeight(m_lineHeight, false);
  area->setLineSpacing(m_lineSpacing, false);
  area->syncScroll();
  TScrollBar* bar = area->getScrollBar();
  if (bar && area->isScrollBarVisible() && bar->getUi() != getScrollBarLook()) bar->setUi(getScrollBarLook(), true);
  TRectangle barBounds;
  if (bar) bar->getBounds(barBounds);
  if (bar && (area->isScrollBarVisible() || area->isOptionFlag() || barBounds.getWidth() != m_barWidth)) {
    // The bar's bounds are relative to the area, while the text's include the area's origin; paint
    // bridges this by translating before it draws the bar and translating back afterwards.
    bar->setBounds(TRectangle(B.getWidth() - m_barWidth - m_barRightMargin - m_barGap, I.getY(), m_barWidth,
                              B.getHeight() - I.getY() - I.getHeight()));
    bar->setPageSize(L.getHeight());
    bar->setMaximum(text->getTextHeight());
    area->showScrollBar(L.getHeight() < text->getTextHeight());
  }
  // showScrollBar may have changed the reserve, so the text bounds are computed again and the
  // scroll position is synchronised with them.
  L = place();
  area->syncScroll();
  return 1;
}

TRectangle YuxsUiTextArea::caretRect(TComponent* component) {
  auto* area = dynamic_cast<TTextArea*>(component);
  TTextLayout* text = area ? area->getTextLayout() : nullptr;
  if (!text) return TRectangle(0, 0, 0, 0);
  const TRectangle L = text->getBounds();
  const int th = text->getTextHeight();
  const int scroll = area->getScrollPosition();
  const int line = text->lineOfPosition(area->getCaretPosition());
  TRectangle k = text->getCaretRect(area->getCaretPosition());
  k.setY(text->getLineTop(line));
  k.setHeight(text->getLineHeight(line));
  // The value "add" puts the caret at the start of the next line before its shape is chosen: a
  // line at 20, 16 high, with spacing 4 gives 20 + 4 + 16 = 40.
  auto* newline = dynamic_cast<TObjTString*>(area->get(TString("textarea.newline")));
  if (newline && newline->getString() == TString("add")) {
    k.setX(0);
    k.setY(k.getY() + m_lineSpacing + k.getHeight());
  }
  if (!area->isOption12()) {
    if (area->isEditing()) {
      k.setWidth(1);
    } else {
      k.setY(k.getY() + k.getHeight());
      k.setHeight(1);
    }
  }
  k.setX(k.getX() + L.getX());
  // Overflowing text is shifted up by the scroll position, fitting text by the layout's offset,
  // which paint sets before asking for this rectangle. With box top 10, line top 40 and scroll 30
  // the caret lands at 20.
  k.setY(k.getY() + (L.getHeight() < th ? L.getY() - scroll : L.getY() + text->getOffsetY()));
  return k;
}

bool YuxsUiTextArea::paint(TComponent* component, CZimGraphics* g) {
  auto* area = dynamic_cast<TTextArea*>(component);
  TTextLayout* text = area ? area->getTextLayout() : nullptr;
  if (!area || !g || !text) return false;
  const bool lit = area->isFocusable() && area->isEnabled() && area->isFocused();
  g->setColor(TColor(static_cast<uint32_t>(lit ? m_focusedPreColor : m_normalPreColor)));
  paintBackground(area, g);
  TFont* font = getFont();
  if (!font) return false;
  TRectangle B, saved, inB;
  area->getBounds(B);
  g->getClip(saved);
  if (!TRectangle::intersect(inB, saved, B)) return false;
  g->setClip(inB);
  const TRectangle L = text->getBounds();
  const int th = text->getTextHeight();
  const TString content = area->getText();
  const TString hint = area->getHintText();
  if (content.isEmpty() && !hint.isEmpty()) {
    const int w = font->getStringWidth(hint.c_str(), hint.length());
    const int h = font->getHeight();
    const int ha = area->getHintAlignment();
    const int dx = (ha & 2) ? (L.getWidth() - w) / 2 : (ha & 4) ? L.getWidth() - w : 0;
    const int dy = (ha & 16) ? (L.getHeight() - h) / 2 : (ha & 32) ? L.getHeight() - h : m_insets.getY() + (th - h) / 2;
    g->setFont(text->getFontAt(0) ? text->getFontAt(0) : font);
    g->setColor(TColor(static_cast<uint32_t>(m_colors[6])));
    g->drawString(CZimPoint(L.getX() + dx, L.getY() + dy), hint.c_str(), hint.length());
  }
  const int a = text->getAlignment();
  // Must come before caretRect, which reads this offset when the text fits. For overflowing text
  // the negative scroll matches the shift used there. Text 40 high in a box of 92, with neither
  // flag 8 nor 32, is centred at 26.
  if (L.getHeight() < th)
    text->setOffsetY(-area->getScrollPosition());
  else
    text->setOffsetY((a & 8) ? m_insets.getY() : (a & 32) ? L.getHeight() - th : (L.getHeight() - th) / 2);
  TRectangle wide(L.getX(), L.getY(), L.getWidth() + 1, L.getHeight()), clip;
  if (TRectangle::intersect(clip, inB, wide)) {
    g->setClip(clip);
    if (TFont* run = text->getFontAt(0)) g->setFont(run);
    if (caretShows(area)) {
      g->setColor(TColor(static_cast<uint32_t>(m_caretColor)));
      g->fillRect(caretRect(area));
    }
    g->setColor(TColor(static_cast<uint32_t>(textColor(area))));
    text->paint(g);
  }
  g->setClip(saved);
  if (area->isScrollBarVisible())
    if (TScrollBar* bar = area->getScrollBar()) {
      g->translate(B.getOrigin());
      bar->paint(g);
      g->translate(CZimPoint(-B.getX(), -B.getY()));
    }
  // False even after a full paint, so the result does not say whether anything was drawn.
  return false;
}

// The result is an index into the text, not a yes or no: 0 for empty text, the text's length where
// no closer position can be found.
int YuxsUiTextArea::contains(TComponent* component, const CZimPoint& point) {
  auto* area = dynamic_cast<TTextArea*>(component);
  TTextLayout* text = area ? area->getTextLayout() : nullptr;
  if (!text) return 0;
  const TString all = area->getText();
  const int n = all.length();
  if (n == 0) return 0;
  if (!getFont()) return n;
  const int step = m_lineHeight + m_lineSpacing;
  // Without a line step the lines cannot be told apart: the end of the text.
  if (step <= 0) return n;
  TRectangle B;
  area->getBounds(B);
  const TRectangle& I = m_insets;
  const int y = point.getY();
  const int count = text->getLineCount();
  const int visible = (B.getHeight() - I.getHeight() - I.getY() + step - 1) / step;
  int line;
  if (y <= I.getY()) {
    line = 0;
  } else if (y >= B.getHeight() - I.getHeight()) {
    if (visible > count) return n;
    // Below the box the last visible line is taken: 5 visible lines and scroll 40 with step 20
    // give 5 + 2 - 1 = 6, counted from zero.
    line = visible + area->getScrollPosition() / step - 1;
  } else {
    if (visible > count && y > count * step) return n;
    line = (y + step - 1) / step - 1;
  }
  if (line < 0) line = 0;
  if (line >= count) line = count - 1;
  const TTextLayout::Line* record = text->getLineRecord(line);
  if (!record) return n;
  const TString lineText = text->getLineText(line);
  const int width = B.getWidth() - I.getX() - I.getWidth();
  const int len = lineText.length();
  const int x = point.getX();
  // Right of the text the position goes just past the line's recorded end, capped so that it
  // cannot run beyond the whole text.
  if (x >= I.getX() + width) return record->end + 1 > n ? n : record->end + 1;
  const int at = positionInLine(lineText.c_str(), len, x, width, area->getAlignment());
  return record->start + (at > len ? len : at);
}

std::span<const lookrecord::Member<YuxsUiTextArea>> YuxsUiTextArea::members() {
  static constexpr lookrecord::Member<YuxsUiTextArea> kMembers[] = {
      lookrecord::bind(restab::kTextAreaLook.field("lineSpacing"), &YuxsUiTextArea::m_lineSpacing),
      lookrecord::bind(restab::kTextAreaLook.field("barGap"), &YuxsUiTextArea::m_barGap),
      lookrecord::bind(restab::kTextAreaLook.field("barWidth"), &YuxsUiTextArea::m_barWidth),
      lookrecord::bind(restab::kTextAreaLook.field("barRightMargin"), &YuxsUiTextArea::m_barRightMargin),
      lookrecord::bind(restab::kTextAreaLook.field("spareMetric"), &YuxsUiTextArea::m_spare),
  };
  return kMembers;
}

void YuxsUiTextArea::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kTextAreaScrollBar:
      if (!getScrollBarLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiTextArea::readSkin(TObject* stream) {
  if (!YuxsUiTextField::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kTextAreaLook, this);
}

int YuxsUiTextArea::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiTextArea*>(target);
  if (!t || !YuxsUiTextField::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  // Copied into the target's own bar look, so that each area look keeps a separate one.
  getScrollBarLook()->clone(t->getScrollBarLook());
  return 1;
}

bool YuxsUiTextArea::initProperties() {
  YuxsUiTextField::initProperties();
  lookrecord::define(this, members());
  defineProperty(lookprop::kTextAreaScrollBar, 9, &m_barLook);
  return true;
}
