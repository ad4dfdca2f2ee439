/*
 * Holds a text with its style run and turns it into line records when something asks for them.
 * Setters such as setText, setFont and setBounds raise m_dirty when the lines could change, and
 * the questions about lines and paint() go through ensureLayout(), which runs layout() first. The
 * single-line path measures the runs, fills one Line and aligns it in the rectangle, while the
 * multi-line path hands over to the virtual wrapLines() and positionLines(), which do nothing
 * here. The rectangle's origin and the offsets are added later, at painting. In this class reset()
 * is what makes the first run and its font, so it comes before measuring or painting.
 */
#include "widgets/TTextLayout.h"

#include <cstring>

#include "base/TColor.h"
#include "base/TFont.h"
#include "base/ZimNew.h"
#include "graphics/CZimGraphics.h"

namespace {
inline bool isLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }
}  // namespace

// Makes no run. Until reset() adds one, firstFont() is null, so measure() answers 0, setFont()
// answers 0 and paint() draws nothing.
TTextLayout::TTextLayout() : m_lines(5), m_runs(5) {}

TTextLayout::~TTextLayout() {
  clearLines();
  clearRuns();
}

// ---------------------------------------------------------------- records

void TTextLayout::clearLines() {
  // The array holds bare pointers. Each record is freed through its real type before the list
  // forgets it.
  for (int i = 0; i < m_lines.size(); ++i) zimDelete(static_cast<Line*>(m_lines.elementAt(i)));
  m_lines.clear();
}

void TTextLayout::clearRuns() {
  // The cast matters here: a Run holds a TString and a TRef whose destructors have to run.
  for (int i = 0; i < m_runs.size(); ++i) zimDelete(static_cast<Run*>(m_runs.elementAt(i)));
  m_runs.clear();
}

TTextLayout::Run* TTextLayout::firstRun() const {
  return m_runs.size() > 0 ? static_cast<Run*>(m_runs.elementAt(0)) : nullptr;
}

TFont* TTextLayout::firstFont() const {
  Run* run = firstRun();
  return run ? run->font.as<TFont>() : nullptr;
}

TTextLayout::Line* TTextLayout::lineAt(int index) const {
  if (index < 0 || index >= m_lines.size()) return nullptr;
  return static_cast<Line*>(m_lines.elementAt(index));
}

// Answers 0 without a font or for a start outside the text, and cuts a count that runs past the
// end: with 6 bytes of text, start 4 and count 10 measure 2 bytes.
int TTextLayout::measure(int start, int count) const {
  TFont* font = firstFont();
  if (!font || count <= 0 || start < 0 || start >= m_text.length()) return 0;
  if (start + count > m_text.length()) count = m_text.length() - start;
  return font->getStringWidth(m_text.c_str() + start, count);
}

// A count of 0 gives end = start - 1, the form of an empty line. The array owns the record once it
// is inserted; if the insert fails, the record is freed here.
void TTextLayout::addLine(int start, int count, int y) {
  Line* line = zimNew<Line>();
  if (!line) return;  // the line is dropped
  line->start = start;
  line->end = start + count - 1;
  line->width = measure(start, count);
  line->y = y;
  line->height = m_lineHeight;
  if (m_lines.insertAt(m_lines.size(), line) < 0) zimDelete(line);
}

void TTextLayout::syncRunLength() {
  if (Run* run = firstRun()) run->length = m_text.length();
}

// Returns the state to its defaults and replaces all runs by one new run with its own font. The
// composed line setting is not touched. If memory for the run fails, the list stays empty, which
// is why users of firstRun() test for null.
void TTextLayout::reset() {
  m_multiLine = 0;
  m_extraFlag = 0;
  m_alignment = 0;
  m_text = TString();
  m_textWidth = 0;
  m_lineHeight = -1;
  m_lineSpacing = -1;
  m_maxLength = kDefaultMaxLength;
  m_selectionStart = 0;
  m_selectionEnd = 0;
  m_offsetX = 0;
  m_scrolling = 0;
  m_offsetY = 0;
  m_extraValue = 0;
  m_rect = TRectangle();
  clearLines();
  clearRuns();
  if (Run* run = zimNew<Run>()) {
    run->effect = EFFECT_NONE;
    auto* font = new TFont(run->face.c_str(), static_cast<TFont::FontSize>(run->size),
                           static_cast<TFont::FontStyle>(run->style));
    run->font = font;
    if (m_runs.insertAt(0, run) < 0) zimDelete(run);
  }
  m_dirty = 1;
}

// The flag is cleared even when layout() gave up for want of a font. Giving the run another font
// through setFont() raises it again.
void TTextLayout::ensureLayout() {
  if (!m_dirty) return;
  layout();
  m_dirty = 0;
}

// ---------------------------------------------------------------- plain state

TString TTextLayout::getText() const { return m_text; }

void TTextLayout::setText(const TString& text, bool dirty) {
  // Compared before the assignment below, which would make both texts equal.
  const bool changed = !(text == m_text);
  m_text = text;
  syncRunLength();
  // Extra runs go from the back, so the first one survives with its font, and its length was just
  // set to the whole text.
  while (m_runs.size() > 1) {
    zimDelete(static_cast<Run*>(m_runs.elementAt(m_runs.size() - 1)));
    m_runs.removeAt(m_runs.size() - 1);
  }
  // Lines of an older text would point past this one.
  m_dirty = (dirty || changed || m_dirty) ? 1 : 0;
}

void TTextLayout::setAlignment(int alignment) {
  if (static_cast<uint32_t>(alignment) != m_alignment) m_dirty = 1;
  m_alignment = static_cast<uint32_t>(alignment);
}

void TTextLayout::setMultiLine(bool multiLine) {
  if ((m_multiLine != 0) != multiLine) m_dirty = 1;
  m_multiLine = multiLine ? 1 : 0;
}

void TTextLayout::setBounds(const TRectangle& rect) {
  // Only the width decides the alignment of the line. The position is added when painting, so
  // moving the rectangle needs no new layout.
  if (rect.getWidth() != m_rect.getWidth()) m_dirty = 1;
  m_rect = rect;
}

// Takes the ends in either order and stores them sorted, so (7, 3) becomes 3..7. An end outside
// 0..length leaves the old selection in place. The text length itself is a valid end.
bool TTextLayout::setSelection(int a, int b) {
  const int n = m_text.length();
  if (a < 0 || a > n || b < 0 || b > n) return false;
  m_selectionStart = a < b ? a : b;
  m_selectionEnd = a < b ? b : a;
  return true;
}

// Does not raise m_dirty: the offset is added when the line is painted, so a moving text keeps its
// layout.
void TTextLayout::setOffsetX(int x, bool scrolling) {
  m_offsetX = x;
  m_scrolling = scrolling ? 1 : 0;
}

int TTextLayout::charLengthAt(int position) const {
  if (position < 0 || position >= m_text.length()) return 0;
  // A lead byte at the very end (a cut text) counts alone.
  return isLead(m_text.c_str()[position]) && position + 1 < m_text.length() ? 2 : 1;
}

// A carriage return followed by a line feed counts as one break of length 2; either byte alone is
// a break of length 1. When the answer is false, length keeps the caller's value.
bool TTextLayout::isLineBreak(char c, char next, int& length) {
  if (c == 10) {
    length = 1;
    return true;
  }
  if (c == 13) {
    length = next == 10 ? 2 : 1;
    return true;
  }
  return false;
}

void TTextLayout::setExtraValue(int value) { m_extraValue = value; }
int TTextLayout::getExtraValue() { return m_extraValue; }
void TTextLayout::setExtraFlag(bool flag) { m_extraFlag = flag ? 1 : 0; }
bool TTextLayout::getExtraFlag() { return m_extraFlag != 0; }
void TTextLayout::setDirty(bool dirty) { m_dirty = dirty ? 1 : 0; }
bool TTextLayout::isDirty() { return m_dirty != 0; }

int TTextLayout::setFont(TFont* font) {
  Run* run = firstRun();
  if (!font || !run) return 0;
  // Setting the font already in use counts as success but spares a new layout.
  if (run->font == font) return 1;
  run->font = font;
  m_dirty = 1;
  return 1;
}

int TTextLayout::getTextEffect() {
  Run* run = firstRun();
  return run ? run->effect : EFFECT_NONE;
}

void TTextLayout::setTextEffect(int effect) {
  if (Run* run = firstRun()) run->effect = effect;
}

TFont* TTextLayout::getFontAt(int index) {
  Run* run = firstRun();
  if (!run) return nullptr;
  // An empty text still answers its font at index 0, though no byte exists there.
  if ((index >= 0 && index < m_text.length()) || (index == 0 && run->length == 0)) return run->font.as<TFont>();
  return nullptr;
}

// ---------------------------------------------------------------- the base's empty slots

void TTextLayout::setLineHeight(int height) { (void)height; }
int TTextLayout::getLineHeight(int line) {
  (void)line;
  return 0;
}
void TTextLayout::setLineSpacing(int spacing) { (void)spacing; }
int TTextLayout::getLineSpacing() { return 0; }
int TTextLayout::insertText(const TString& s, int position, int length) {
  (void)s;
  (void)position;
  (void)length;
  return 0;
}
int TTextLayout::deleteText(int from, int to) {
  (void)from;
  (void)to;
  return 0;
}
TRectangle TTextLayout::getCaretRect(int position) {
  (void)position;
  return TRectangle();
}
int TTextLayout::deleteCharBefore(int position) {
  (void)position;
  return 0;
}
int TTextLayout::getTextHeight() { return 0; }
int TTextLayout::positionFromPoint(int line, int x) {
  (void)line;
  (void)x;
  return 0;
}
// The 0 tells layout() to skip positionLines(), so in this class a multi-line layout leaves the
// line records as they were.
int TTextLayout::wrapLines() { return 0; }
void TTextLayout::positionLines() {}
void TTextLayout::paintSingleLine(CZimGraphics* graphics) { (void)graphics; }
void TTextLayout::paintMultiLine(CZimGraphics* graphics) { (void)graphics; }

// ---------------------------------------------------------------- positions

int TTextLayout::prevCharPosition(int position) {
  if (position < 0 || position > m_text.length()) return position;
  if (position == 0) return 0;
  int pos = 0;
  int last = 0;
  while (pos < position) {
    last = pos;
    pos += charLengthAt(pos);
  }
  return last;
}

// The position must be the start of a character: on a second byte of 0x80 or above, charLengthAt()
// would take that byte for a lead and step too far.
int TTextLayout::nextCharPosition(int position) {
  const int n = m_text.length();
  if (position < 0 || position > n) return position;
  if (position == n) return n;
  return position + charLengthAt(position);
}

int TTextLayout::getLineCount() {
  ensureLayout();
  return m_lines.size();
}

// Answers -1 for an empty text, and the whole text's width when the index names no line.
int TTextLayout::getLineWidth(int line) {
  ensureLayout();
  if (m_text.isEmpty()) return -1;
  if (Line* l = lineAt(line)) return l->width;
  return m_textWidth;
}

int TTextLayout::getTextWidth() {
  ensureLayout();
  return m_textWidth;
}

int TTextLayout::getLineTop(int line) {
  ensureLayout();
  const int count = m_lines.size();
  if (count == 0) return 0;
  if (line < 0) line = 0;
  if (line >= count) line = count - 1;
  return lineAt(line)->y;
}

int TTextLayout::lineFromY(int y) {
  ensureLayout();
  const int count = m_lines.size();
  if (count == 0) return 0;
  const int spacing = m_lineSpacing;
  for (int i = 0; i < count; ++i) {
    Line* l = lineAt(i);
    if (l->y + l->height + spacing + m_offsetY > y) return i;
  }
  return count - 1;
}

int TTextLayout::lineOfPosition(int position) {
  ensureLayout();
  const int count = m_lines.size();
  if (count == 0) return 0;
  if (position >= m_text.length()) return count - 1;
  if (position < 0) return 0;
  const char* t = m_text.c_str();
  for (int i = 0; i < count; ++i) {
    Line* l = lineAt(i);
    if (l->start <= position && position <= l->end) return i;
    int length = 0;
    // position is below the length here, so position + 1 reads at most the terminator.
    if (l->end + 1 == position && isLineBreak(t[position], t[position + 1], length)) return i;
    // Between the two bytes of the line break that ends the line.
    if (i + 1 < count && l->end + 1 < position && position < lineAt(i + 1)->start) return i;
  }
  return 0;
}

TString TTextLayout::getLineText(int line) {
  ensureLayout();
  Line* l = lineAt(line);
  if (!l || l->end < l->start) return TString();
  // end is inclusive but substring() takes an exclusive end, hence the + 1.
  return m_text.substring(l->start, l->end + 1);
}

const TTextLayout::Line* TTextLayout::getLineRecord(int line) {
  ensureLayout();
  return lineAt(line);
}

// ---------------------------------------------------------------- single-line layout

void TTextLayout::layout() {
  TFont* font = firstFont();
  if (!font) return;
  if (m_multiLine) {
    if (wrapLines() != 0) positionLines();
    // Cleared here as well as in ensureLayout(), since layout() is public and can be called
    // directly.
    m_dirty = 0;
    return;
  }
  clearLines();
  int width = 0;
  int offset = 0;
  // Starts from the stored height, and the result is stored back below. A taller font raises the
  // height, and a smaller one set later does not lower it; reset() returns it to -1.
  int height = m_lineHeight;
  for (int i = 0; i < m_runs.size(); ++i) {
    Run* run = static_cast<Run*>(m_runs.elementAt(i));
    TFont* f = run->font.as<TFont>();
    if (!f) continue;
    width += measure(offset, run->length);
    offset += run->length;
    if (f->getHeight() > height) height = f->getHeight();
  }
  m_textWidth = width;
  m_lineHeight = height;
  // A negative spacing means unset, as reset() leaves it, and becomes 2 pixels.
  if (m_lineSpacing < 0) m_lineSpacing = 2;
  const int n = m_text.length();
  if (n > 0) {
    const char* t = m_text.c_str();
    int end = n - 1;
    for (int p = 0; p < n; ++p) {
      // Skips the second byte of a two-byte character, so it is never tested as a line break.
      if (isLead(t[p])) {
        ++p;
        continue;
      }
      if (t[p] == 10 || t[p] == 13) {
        // The line stops before the first break: "ab\ncd" gives end 1. A text that begins with a
        // break gives end -1, an empty line.
        end = p - 1;
        break;
      }
    }
    if (Line* line = zimNew<Line>()) {
      line->start = 0;
      line->end = end;
      line->width = width;
      line->height = height;
      line->y = 0;
      const int w = m_rect.getWidth();
      // Centre is tested before right, so it wins when both bits are set. In a rectangle 100 wide,
      // a text of 40 starts at 30 when centred and at 60 when right-aligned; a centred text of 120
      // starts at -10 and overhangs both sides.
      if (m_alignment & ALIGN_CENTER) line->x = (w - width) / 2;
      else if (m_alignment & ALIGN_RIGHT) line->x = w - width;
      else line->x = 0;
      if (m_lines.insertAt(0, line) < 0) zimDelete(line);
    }
  }
  m_dirty = 0;
}

// ---------------------------------------------------------------- painting

bool TTextLayout::effectFor(TFont* font, uint32_t& color, int& dy) const {
  Run* run = firstRun();
  const int effect = run ? run->effect : EFFECT_NONE;
  const int style = font ? font->getFontStyle() : 0;
  if (effect == EFFECT_OUTLINE || (style & 0x20)) {
    color = 0x0D1421;
    dy = -1;
    return true;
  }
  if (effect == EFFECT_EMBOSS || (style & 0x40)) {
    color = 0xFFFFFF;
    dy = 1;
    return true;
  }
  if (effect == EFFECT_SHADOW || (style & 0x80)) {
    color = font ? font->getShadowColor().getValue() : 0;
    dy = -1;
    return true;
  }
  return false;
}

void TTextLayout::setKeepsComposedLine(bool keep) {
  // Turning it on twice keeps the line already composed; turning it off frees it.
  if (!keep) m_composed.reset();
  else if (!m_composed) m_composed = std::make_unique<TComposedLine>();
}

void TTextLayout::paint(CZimGraphics* graphics) {
  // Tested before the layout, which needs a font to produce lines.
  if (!graphics || !firstFont()) return;
  ensureLayout();
  if (m_text.isEmpty()) return;
  if (m_multiLine) paintMultiLine(graphics);
  else paintSingleLine(graphics);
}

// Paints the line from the given run onward. The first painted run starts at the line's left edge,
// whichever index it has, and each later one follows at the width of those before it.
void TTextLayout::paintRunsOfLine(CZimGraphics* graphics, const Line* line, int run) {
  if (!graphics || !line || run < 0 || run >= m_runs.size()) return;
  int runStart = 0;
  for (int i = 0; i < run; ++i) runStart += static_cast<Run*>(m_runs.elementAt(i))->length;
  int x = m_rect.getX() + line->x + m_offsetX;
  TColor entry;
  // The caller's colour is kept here and put back at the end, since each run sets its own.
  graphics->getColor(entry);
  for (int i = run; i < m_runs.size(); ++i) {
    Run* r = static_cast<Run*>(m_runs.elementAt(i));
    const int start = runStart;
    runStart += r->length;
    if (start > line->end) break;
    TFont* font = r->font.as<TFont>();
    if (!font) continue;
    // Cuts the run to the line: a run over 0..9 on a line over 5..7 paints from 5 to 7, which is 3
    // bytes.
    const int from = start < line->start ? line->start : start;
    int to = runStart - 1 < line->end ? runStart - 1 : line->end;
    if (to >= m_text.length()) to = m_text.length() - 1;
    const int count = to - from + 1;
    if (count <= 0) continue;
    const int y = m_rect.getY() + line->y + line->height - font->getHeight() + m_offsetY;
    graphics->setFont(font);
    const char* text = m_text.c_str() + from;
    // The copy goes down first so that the text proper covers it. A shadow run gets no copy here.
    if (r->effect == EFFECT_OUTLINE || r->effect == EFFECT_EMBOSS) {
      graphics->setColor(TColor(r->effect == EFFECT_OUTLINE ? 0xC0C0C0 : 0xFFFFFF));
      graphics->drawString(CZimPoint(x, y + (r->effect == EFFECT_OUTLINE ? -1 : 1)), text, count);
    }
    graphics->setColor(TColor(r->color));
    graphics->drawString(CZimPoint(x, y), text, count);
    x += font->getStringWidth(text, count);
  }
  graphics->setColor(entry);
}

// ---------------------------------------------------------------- editing helpers

bool TTextLayout::insertString(TString& s, const TString& insert, int position, int insertLength, int maxLength) {
  const int n = s.length();
  if (insertLength < 1 || position < 0 || position > n) return false;
  // The sum is taken in 64 bits so that it cannot overflow. The limit is tested against the
  // requested insertLength, before it is cut to the real length: 5 bytes plus 3 pass a limit of 8,
  // while 5 plus 4 are refused and s stays as it was.
  if (static_cast<int64_t>(n) + insertLength > maxLength) return false;
  if (insertLength > insert.length()) insertLength = insert.length();
  if (insertLength < 1) return false;
  TString piece = insert.substring(0, insertLength);
  s = s.substring(0, position) + piece + s.substring(position);
  return true;
}

// The ends may come in either order, and the byte at the higher one stays. Equal ends remove
// nothing but still answer true; an end outside the text answers false.
bool TTextLayout::deleteRange(TString& s, int a, int b) {
  const int n = s.length();
  if (a < 0 || a > n || b < 0 || b > n) return false;
  const int from = a < b ? a : b;
  const int to = a < b ? b : a;
  if (to > from) s = s.remove(from, to - from);
  return true;
}

// Answers the number of bytes removed, 1 or 2, or 0 when nothing stands before position. It walks
// from the start as prevCharPosition() does, so a position between the two bytes of a character
// removes both. A position past the end counts as the end.
int TTextLayout::deletePrevChar(TString& s, int position) {
  const int n = s.length();
  if (n == 0 || position <= 0) return 0;
  if (position > n) position = n;
  const char* t = s.c_str();
  int pos = 0;
  int last = 0;
  while (pos < position) {
    last = pos;
    pos += isLead(t[pos]) && pos + 1 < n ? 2 : 1;
  }
  const int length = pos - last;
  s = s.remove(last, length);
  return length;
}
