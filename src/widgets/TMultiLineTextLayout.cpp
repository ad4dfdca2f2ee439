#include "widgets/TMultiLineTextLayout.h"

#include "base/TColor.h"
#include "base/TFont.h"
#include "graphics/CZimGraphics.h"

namespace {
// The character whose width estimates how many bytes fill a line: "가".
const char kWideChar[] = "\xB0\xA1";
}  // namespace

TMultiLineTextLayout* TMultiLineTextLayout::create() {
  auto* layout = new TMultiLineTextLayout();
  if (!layout) return nullptr;
  layout->reset();
  layout->addRef();
  return layout;
}

void TMultiLineTextLayout::setLineHeight(int height) {
  if (height != m_lineHeight) m_dirty = 1;
  m_lineHeight = height;
}

int TMultiLineTextLayout::getLineHeight(int line) {
  ensureLayout();
  if (m_text.isEmpty()) return m_lineHeight;
  if (Line* l = lineAt(line)) return l->height;
  return m_lineHeight;
}

void TMultiLineTextLayout::setLineSpacing(int spacing) {
  if (spacing != m_lineSpacing) m_dirty = 1;
  m_lineSpacing = spacing;
}

int TMultiLineTextLayout::getLineSpacing() { return m_lineSpacing; }

int TMultiLineTextLayout::getTextHeight() {
  ensureLayout();
  const int count = m_lines.size() > 1 ? m_lines.size() : 1;
  return count * (m_lineHeight + m_lineSpacing) - m_lineSpacing;
}

// ---------------------------------------------------------------- wrapping

int TMultiLineTextLayout::wrapLines() {
  const int W = m_rect.getWidth();
  if (W <= 0 || m_rect.getHeight() <= 0) {
    clearLines();
    return 0;
  }
  clearLines();
  const int L = m_text.length();
  if (L == 0) return 0;
  TFont* font = firstFont();
  if (!font) return 0;
  if (m_lineHeight < 0) m_lineHeight = font->getHeight();
  if (m_lineSpacing < 0) m_lineSpacing = m_lineHeight / 5;

  const char* t = m_text.c_str();
  const int wide = font->getStringWidth(kWideChar, 2);
  int estimate = wide > 0 ? 2 * (W / wide) : L;
  if (estimate > L) estimate = L;
  if (estimate < 2) estimate = 2;

  int y = 0;
  int S = 0;
  while (S < L) {
    // The end of this paragraph: the next line break or the end of the text.
    int breakAt = L;
    int breakLength = 0;
    for (int p = S; p < L;) {
      int len = 0;
      if (isLineBreak(t[p], p + 1 < L ? t[p + 1] : 0, len)) {
        breakAt = p;
        breakLength = len;
        break;
      }
      p += charLengthAt(p);
    }
    int end;  // exclusive end of the line
    if (breakAt - S <= 2 * estimate + 2 && measure(S, breakAt - S) <= W) {
      end = breakAt;
    } else {
      // Fit: from the estimate back to a boundary that fits, then forward
      // character by character while the next one still fits.
      auto boundaryAtOrBefore = [&](int limit) {
        int p = S;
        while (p < limit) {
          const int next = p + charLengthAt(p);
          if (next > limit) break;
          p = next;
        }
        return p;
      };
      int candidate = S + estimate < breakAt ? S + estimate : breakAt;
      candidate = boundaryAtOrBefore(candidate);
      while (candidate > S && measure(S, candidate - S) > W) {
        candidate = candidate - 5 > S ? boundaryAtOrBefore(candidate - 5) : S;
      }
      while (candidate < breakAt) {
        const int next = candidate + charLengthAt(candidate);
        if (next > breakAt || measure(S, next - S) > W) break;
        candidate = next;
      }
      // A line holds at least one character, however narrow the rectangle.
      if (candidate == S) candidate = S + charLengthAt(S);
      if (candidate > L) candidate = L;
      end = wordEnd(S, candidate, breakAt);
      if (end - S > 1) estimate = end - S;
    }
    addLine(S, end - S, y);
    y += m_lineHeight + m_lineSpacing;
    S = (end == breakAt && breakAt < L) ? breakAt + breakLength : end;
  }
  return 1;
}

// Where a line that must break before `fitEnd` (the first character that no
// longer fits) ends: after the last space or slash at or before the place
// where the text stops fitting, so that words and dates stay whole; the
// spaces at the break stay at the line's end (they take no room there).
// Only a word that is wider than the whole line is split, at fitEnd.
int TMultiLineTextLayout::wordEnd(int start, int fitEnd, int paragraphEnd) const {
  const char* t = m_text.c_str();
  if (fitEnd >= paragraphEnd) return fitEnd;
  // The next word starts right where the text stopped fitting.
  if (t[fitEnd] == ' ') {
    int b = fitEnd;
    while (b < paragraphEnd && t[b] == ' ') ++b;
    return b;
  }
  // ' ' and '/' are never the second byte of a two-byte character: the
  // place after one is always a character boundary.
  for (int b = fitEnd; b > start; --b) {
    if (t[b - 1] != ' ' && t[b - 1] != '/') continue;
    for (int c = start; c < b; ++c)
      if (t[c] != ' ') return b;
    break;
  }
  return fitEnd;
}

// The width a line takes: the spaces it ends with at a break do not count.
int TMultiLineTextLayout::shownWidth(const Line& l) const {
  const char* t = m_text.c_str();
  const int L = m_text.length();
  int count = l.end - l.start + 1;
  const bool wrapped = l.end + 1 < L && t[l.end + 1] != '\n' && t[l.end + 1] != '\r';
  if (wrapped)
    while (count > 0 && t[l.start + count - 1] == ' ') --count;
  return measure(l.start, count);
}

void TMultiLineTextLayout::positionLines() {
  const int W = m_rect.getWidth();
  int y = 0;
  for (int i = 0; i < m_lines.size(); ++i) {
    Line* l = lineAt(i);
    l->y = y;
    l->height = m_lineHeight;
    y += m_lineHeight + m_lineSpacing;
    l->width = shownWidth(*l);
    if (m_alignment & ALIGN_LEFT) l->x = 0;
    else if (m_alignment & ALIGN_CENTER) l->x = (W - l->width) / 2;
    else l->x = W - l->width;
  }
}

// ---------------------------------------------------------------- positions

TRectangle TMultiLineTextLayout::getCaretRect(int p) {
  ensureLayout();
  const int n = m_text.length();
  if (p < 0 || p > n) return TRectangle();
  TFont* font = firstFont();
  const int H = font ? font->getHeight() : 0;
  if (!m_multiLine || n == 0 || m_lines.size() == 0) {
    const int W = m_rect.getWidth();
    int a = 0;
    if (m_textWidth <= W) {
      if (m_alignment & ALIGN_CENTER) a = (W - m_textWidth) / 2;
      else if (m_alignment & ALIGN_RIGHT) a = W - m_textWidth;
    }
    const int width = (n == 0 || p == n) ? H / 2 : measure(p, charLengthAt(p));
    const int lineHeight = m_lineHeight > 0 ? m_lineHeight : H;
    return TRectangle(measure(0, p) + a, (lineHeight - H) / 2, width, H);
  }
  // The caret stands on the line lineOfPosition names, so that its x and the
  // line's top agree: where a wrapped paragraph continues, the position
  // starts the next line (not the end of the one before), and a position
  // inside a two-byte line break stays at the end of the line it ends.
  const int count = m_lines.size();
  for (int i = 0; i < count; ++i) {
    Line* l = lineAt(i);
    Line* next = i + 1 < count ? lineAt(i + 1) : nullptr;
    const int after = l->end + 1;  // the position after the line's last character
    if (next && next->start == p && p == after) continue;
    const bool inBreak = next && after < p && p < next->start;
    if (l->start <= p && (p <= after || inBreak)) {
      const int width = p < n ? measure(p, charLengthAt(p)) : H / 2;
      return TRectangle(l->x + measure(l->start, (inBreak ? after : p) - l->start), l->y, width, H);
    }
  }
  Line* last = lineAt(m_lines.size() - 1);
  return TRectangle(last->x + measure(last->start, n - last->start), last->y, H / 2, H);
}

int TMultiLineTextLayout::positionFromPoint(int line, int x) {
  ensureLayout();
  const int count = m_lines.size();
  if (count == 0) return 0;
  if (line < 0) line = 0;
  if (line >= count) line = count - 1;
  Line* l = lineAt(line);
  const char* t = m_text.c_str();
  const int n = m_text.length();
  int lineBreakLength = 0;
  if (l->end <= l->start && l->start < n &&
      isLineBreak(t[l->start], l->start + 1 < n ? t[l->start + 1] : 0, lineBreakLength)) {
    return l->start;
  }
  if (l->end < l->start) return l->start;
  int runX = l->width > m_rect.getWidth() ? m_offsetX : l->x;
  int pos = l->start;
  while (pos <= l->end && pos < n) {
    const int len = charLengthAt(pos);
    const int w = measure(pos, len);
    runX += w;
    if (runX - w / 2 > x) return pos;
    pos += len;
  }
  if (line < count - 1) {
    if (pos < n && isLineBreak(t[pos], pos + 1 < n ? t[pos + 1] : 0, lineBreakLength)) return pos;
    return prevCharPosition(pos);
  }
  return pos;
}

// ---------------------------------------------------------------- editing

int TMultiLineTextLayout::insertText(const TString& s, int position, int length) {
  if (!insertString(m_text, s, position, length, m_maxLength)) return 0;
  m_dirty = 1;
  syncRunLength();
  return 1;
}

int TMultiLineTextLayout::deleteText(int from, int to) {
  if (from == to) return 0;
  if (!deleteRange(m_text, from, to)) return 0;
  m_dirty = 1;
  syncRunLength();
  return 1;
}

int TMultiLineTextLayout::deleteCharBefore(int position) {
  const int n = m_text.length();
  if (n == 0 || position <= 0) return 0;
  if (position > n) position = n;
  int pos = 0;
  int last = 0;
  while (pos < position) {
    last = pos;
    pos += charLengthAt(pos);
  }
  const int length = pos - last;
  return deleteText(last, pos) ? length : 0;
}

// ---------------------------------------------------------------- painting

void TMultiLineTextLayout::drawWithEffect(CZimGraphics* graphics, int x, int y, int start, int count,
                                          TComposedLine* composed) {
  if (count <= 0) return;
  TColor entry;
  graphics->getColor(entry);
  uint32_t color = 0;
  int dy = 0;
  const char* text = m_text.c_str() + start;
  auto draw = [&](int at) {
    if (composed) graphics->drawComposedLine(CZimPoint(x, at), text, count, *composed);
    else graphics->drawString(CZimPoint(x, at), text, count);
  };
  if (effectFor(firstFont(), color, dy)) {
    graphics->setColor(TColor(color));
    draw(y + dy);
    graphics->setColor(entry);
  }
  draw(y);
}

void TMultiLineTextLayout::paintSingleLine(CZimGraphics* graphics) {
  TFont* font = firstFont();
  Line* line = lineAt(0);
  if (!graphics || !font || !line) return;
  int x = m_rect.getX();
  if (m_alignment & ALIGN_CENTER) x += (m_rect.getWidth() - m_textWidth) / 2;
  else if (m_alignment & ALIGN_RIGHT) x += m_rect.getWidth() - m_textWidth;
  if (m_scrolling) x = m_rect.getX() + m_offsetX;
  const int y = m_rect.getY() + m_offsetY + (m_lineHeight - font->getHeight()) / 2;
  graphics->setFont(font);
  drawWithEffect(graphics, x, y, line->start, line->end - line->start + 1, m_composed.get());
}

void TMultiLineTextLayout::paintMultiLine(CZimGraphics* graphics) {
  TFont* font = firstFont();
  if (!graphics || !font) return;
  graphics->setFont(font);
  TRectangle clip;
  graphics->getClip(clip);
  const char* t = m_text.c_str();
  const int n = m_text.length();
  const int fontHeight = font->getHeight();
  for (int i = 0; i < m_lines.size(); ++i) {
    Line* l = lineAt(i);
    const int x = m_rect.getX() + l->x + m_offsetX;
    const int y = m_rect.getY() + l->y + m_offsetY;
    if (y + fontHeight < clip.getY()) continue;
    if (y >= clip.getBottom()) break;
    int len = 0;
    const bool onlyBreak = l->start == l->end && l->start < n && isLineBreak(t[l->start], 0, len) && len == 1;
    if (onlyBreak || l->end < l->start) continue;
    if (l->y + m_offsetY + l->height < 1) continue;
    drawWithEffect(graphics, x, y, l->start, l->end - l->start + 1, nullptr);
    if (l->y + m_offsetY > m_rect.getHeight()) break;
  }
}
