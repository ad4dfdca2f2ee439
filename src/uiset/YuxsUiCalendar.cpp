/*
 * Lays out and paints a month calendar on top of the dialog look, and maps points to days. layout
 * places the header, grid, arrows and buttons and stores the row height and digit positions that
 * painting relies on, so it has to run before paint. paint builds the 42 cells with monthGrid and
 * draws them from glyph strips; contains applies the same weekday offset in reverse to find the
 * day under a point. The sizes and images come from the skin record through storeField.
 */
#include "uiset/YuxsUiCalendar.h"

#include <algorithm>
#include <ctime>

#include "base/Cp949Text.h"
#include "base/TFont.h"
#include "base/TTimeSpan.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiImageLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TCalendar.h"
#include "widgets/TImageLabel.h"

namespace {

TRectangle boundsOf(TComponent* c) {
  TRectangle r;
  if (c) c->getBounds(r);
  return r;
}

// A scoped origin shift of the graphics, undone when it ends.
class TTranslateGuard {
 public:
  TTranslateGuard(CZimGraphics* g, int dx, int dy) : m_g(g), m_dx(dx), m_dy(dy) { m_g->translate(CZimPoint(dx, dy)); }
  ~TTranslateGuard() { m_g->translate(CZimPoint(-m_dx, -m_dy)); }
  // A copy would undo the same shift a second time.
  TTranslateGuard(const TTranslateGuard&) = delete;
  TTranslateGuard& operator=(const TTranslateGuard&) = delete;

 private:
  CZimGraphics* m_g;
  int m_dx;
  int m_dy;
};

// Day of week (0 Sunday) of the first of the month.
int firstWeekday(int year, int month) {
  // Sakamoto's rule.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as part of the previous year, so a leap day takes effect only from
  // March on. For February 2024, y is 2023 and the sum 2023 + 505 - 20 + 5 + 3 + 1 = 2517 leaves
  // 4, a Thursday. The month must be 1 to 12, as it indexes the table.
  int y = year;
  if (month < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[month - 1] + 1) % 7;
}

// The weekday row under the year and month, Sunday first as the grid's
// columns, Sunday in the colour of the Sunday glyphs.
constexpr const char* kWeekdays[] = {cp949::text<"일">, cp949::text<"월">, cp949::text<"화">, cp949::text<"수">,
                                     cp949::text<"목">, cp949::text<"금">, cp949::text<"토">};
constexpr uint32_t kWeekdayColor = 0x666666;
constexpr uint32_t kSundayColor = 0xD62828;

}  // namespace

// Fills the 7 x 6 cells row by row: the tail of the previous month, the month itself, then the
// start of the next. A month outside 1 to 12 gives the grid as constructed. A selected day that
// the month does not have marks no cell.
YuxsUiCalendar::Grid YuxsUiCalendar::monthGrid(int year, int month, int selected) {
  Grid grid;
  if (month < 1 || month > 12) return grid;
  const int w = firstWeekday(year, month);
  const int D = TTimeSpan::getDaysInMonth(year, month);
  // January borrows its leading days from December of the year before.
  const int P = month == 1 ? TTimeSpan::getDaysInMonth(year - 1, 12) : TTimeSpan::getDaysInMonth(year, month - 1);
  int i = 0;
  // For February 2024, w is 4 and P is 31, so the first cells hold 28, 29, 30 and 31. The month
  // then takes cells 4 to 32, and days 1 to 9 of March fill cells 33 to 41.
  for (int c = 0; c < w; ++c) grid[static_cast<size_t>(i++)] = {P - w + 1 + c, Cell::PREVIOUS};
  // At most 6 leading cells and 31 days make 37, so the month always fits and at least 5 cells
  // remain for the next one.
  for (int d = 1; d <= D && i < kColumns * kRows; ++d)
    grid[static_cast<size_t>(i++)] = {d, d == selected ? Cell::SELECTED : Cell::SHOWN};
  for (int d = 1; i < kColumns * kRows; ++d) grid[static_cast<size_t>(i++)] = {d, Cell::NEXT};
  return grid;
}

// Draws one frame of a strip whose frames run left to right, then down. Returns false without
// drawing when the strip is missing, a frame size is not positive or the index lies beyond the
// last whole frame.
bool YuxsUiCalendar::drawGlyph(CZimGraphics* graphics, const CZimPoint& at, TImage* strip, int frameWidth,
                               int frameHeight, int index) {
  if (!graphics || !strip || frameWidth <= 0 || frameHeight <= 0 || index < 0) return false;
  const int columns = strip->getWidth() / frameWidth;
  const int rows = strip->getHeight() / frameHeight;
  if (columns <= 0 || rows <= 0 || index > columns * rows - 1) return false;
  // With frames 10 wide in a strip 70 wide there are 7 columns, so index 12 is column 5 of row 1
  // and its source starts at x 50, one frame height down.
  const TRectangle source((index % columns) * frameWidth, (index / columns) * frameHeight, frameWidth, frameHeight);
  graphics->drawImageRect(at, strip, source, 0, false);
  return true;
}

int YuxsUiCalendar::layout(TComponent* component) {
  auto* calendar = dynamic_cast<TCalendar*>(component);
  if (!calendar) return YuxsUiDialog::layout(component);
  // This has to come first, since the client container's bounds read below are the basis of the
  // whole arrangement.
  layoutAtBox(calendar);

  const TRectangle CB = boundsOf(calendar->getClientContainer());
  TComponent* header = calendar->findComponentById(TCalendar::ID_YEAR_MONTH_BUTTONS);
  TComponent* grid = calendar->findComponentById(TCalendar::ID_ANSWER_BUTTONS);
  // Without both parts, or with a header taller than the client area, none of the calendar's own
  // parts is moved.
  if (!header || !grid || m_headerHeight > CB.getHeight()) return 0;
  header->setBounds(TRectangle(0, 0, CB.getWidth(), m_headerHeight));
  const TRectangle G(0, m_headerHeight, CB.getWidth(), CB.getHeight() - m_headerHeight);
  grid->setBounds(G);
  // Six rows must end above the buttons. With a grid part 200 high, buttons 30 high and cells 32
  // high, (200 - 30) / 6 gives rows of 28; a part lower than the buttons gives 0, not a negative
  // height.
  m_rowHeight = std::max(0, std::min(m_cellSize.height, (G.getHeight() - m_buttonHeight) / kRows));

  auto* previous = m_previousArrow.as<TImage>();
  // Each arrow button is twice as wide as the previous-arrow image, and the next arrows use the
  // same width. Without that image the width is 0.
  const int aw = previous ? 2 * previous->getWidth() : 0;
  TRectangle H(0, 0, CB.getWidth(), m_headerHeight);
  H.shrink(m_headerInsets);
  const int yearX = H.getX();
  // The block holds arrow, gap, four digits, gap, arrow. With gap 4, digits 10 wide and aw 16 it
  // is 80 wide: digits from 20 to 60, next arrow from 64 to 80.
  const int yearWidth = 2 * (m_arrowGap + 2 * m_yearSize.width + aw);
  const int yy = H.getY() + (H.getHeight() - m_yearSize.height) / 2;
  m_yearAt = CZimPoint(H.getX() + m_arrowGap + aw, yy);
  const int monthX = H.getX() + m_blockGap + yearWidth;
  // Built like the year block but with two digits, so one digit width in each half.
  const int monthWidth = 2 * (m_arrowGap + m_monthSize.width + aw);
  const int my = H.getY() + (H.getHeight() - m_monthSize.height) / 2;
  m_monthAt = CZimPoint(monthX + m_arrowGap + aw, my);
  const auto place = [&](uint32_t id, const TRectangle& r) {
    if (TComponent* arrow = calendar->findComponentById(id)) arrow->setBounds(r);
  };
  place(TCalendar::ID_PREV_YEAR, TRectangle(yearX, yy, aw, m_yearSize.height));
  place(TCalendar::ID_NEXT_YEAR, TRectangle(yearX + yearWidth - aw, yy, aw, m_yearSize.height));
  place(TCalendar::ID_PREV_MONTH, TRectangle(monthX, my, aw, m_monthSize.height));
  place(TCalendar::ID_NEXT_MONTH, TRectangle(monthX + monthWidth - aw, my, aw, m_monthSize.height));

  TComponent* ok = calendar->findComponentById(TCalendar::ID_OK);
  TComponent* cancel = calendar->findComponentById(TCalendar::ID_CANCEL);
  if (!ok || !cancel) return 0;
  // Only when OK still has the registry's look is a separate instance prepared with the calendar's
  // button font. A look set specially on the button is left alone, and the test is skipped once
  // m_buttonLook exists.
  if (!m_buttonLook && ok->getUi() && ok->getUi() == TUiSetRegistry::findComponentUi(ok->getClass(), TString("yuxs"))) {
    TRef copy(ok->getUi()->getInstance(true));
    if (auto* look = copy.as<TComponentUi>()) {
      if (m_buttonFont) look->setProperty(lookprop::kLabelFont, m_buttonFont.get());
      m_buttonLook = copy;
    }
  }
  // OK and Cancel share this one look, and it is set on both again at each layout that gets here.
  if (auto* look = m_buttonLook.as<TComponentUi>()) {
    ok->setUi(look, true);
    cancel->setUi(look, true);
  }
  // The buttons sit either side of the middle, half the gap away from it. With width 200, gap 10
  // and buttons 80 wide, OK spans 15 to 95 and Cancel 105 to 185. Positions count from the grid
  // part's own corner.
  const int m = G.getWidth() / 2;
  const int half = m_buttonGap / 2;
  const int by = G.getHeight() - m_buttonHeight;
  int x = m - half - m_buttonWidth;
  int w = m_buttonWidth;
  // A narrow grid cuts the outer side of each button so that half a gap remains at the edge. With
  // width 160, OK would start at -5; it becomes 70 wide from 5, and Cancel 70 wide from 85.
  if (x < half) {
    w -= half - x;
    x = half;
  }
  ok->setBounds(TRectangle(x, by, w, m_buttonHeight));
  x = m + half;
  w = m_buttonWidth;
  if (x + w > G.getWidth()) w = G.getWidth() - half - x;
  cancel->setBounds(TRectangle(x, by, w, m_buttonHeight));
  return 1;
}

// Gives an arrow button the shared arrow look and the image for its focus state. The look is made
// once, from the first arrow that has one, with state backgrounds cleared and insets at zero so
// that only the arrow image shows; the other arrows then reuse it.
void YuxsUiCalendar::dressArrow(TComponent* button, TImage* plain, TImage* pressed) {
  auto* arrow = dynamic_cast<TImageLabel*>(button);
  if (!arrow) return;
  if (!m_arrowLook && arrow->getUi()) {
    TRef copy(arrow->getUi()->getInstance(true));
    if (auto* look = copy.as<YuxsUiImageLabel>()) {
      look->clearStateBackgrounds();
      const TRectangle none;
      look->setProperty(lookprop::kImageLabelInsets, &none);
      m_arrowLook = copy;
    }
  }
  if (auto* look = m_arrowLook.as<TComponentUi>()) arrow->setUi(look, true);
  arrow->setImagePlacement(18);
  arrow->setImageOffset(CZimPoint(0, 0));
  // The pressed image marks the arrow that has visible focus, not one being pushed. If the skin
  // gave no pressed image, the plain one stays.
  arrow->setImage(arrow->isFocusVisible() && arrow->isFocused() && pressed ? pressed : plain, true, false);
}

// Paints the background, dresses the four arrows, then draws digits, weekday names and days
// directly. The result is false on every path, also after a complete paint.
bool YuxsUiCalendar::paint(TComponent* component, CZimGraphics* graphics) {
  auto* calendar = dynamic_cast<TCalendar*>(component);
  if (!calendar || !graphics) return false;
  // The background is painted before the origin is shifted, while the graphics still use the
  // coordinates the caller set.
  paintBackground(calendar, graphics);
  auto* previous = m_previousArrow.as<TImage>();
  auto* next = m_nextArrow.as<TImage>();
  dressArrow(calendar->findComponentById(TCalendar::ID_PREV_YEAR), previous, m_previousArrowPressed.as<TImage>());
  dressArrow(calendar->findComponentById(TCalendar::ID_NEXT_YEAR), next, m_nextArrowPressed.as<TImage>());
  dressArrow(calendar->findComponentById(TCalendar::ID_PREV_MONTH), previous, m_previousArrowPressed.as<TImage>());
  dressArrow(calendar->findComponentById(TCalendar::ID_NEXT_MONTH), next, m_nextArrowPressed.as<TImage>());

  const TRectangle B = boundsOf(calendar);
  const TRectangle CB = boundsOf(calendar->getClientContainer());
  // The shifts nest: calendar, then client area, then header or grid, so each part draws from its
  // own corner. The guards undo them in reverse order, and the header's shift ends before the
  // grid's begins.
  TTranslateGuard atCalendar(graphics, B.getX(), B.getY());
  TTranslateGuard atClient(graphics, CB.getX(), CB.getY());
  const TTimeSpan& date = calendar->getDate();
  const int year = date.getYear();
  const int month = date.getMonth();
  if (TComponent* header = calendar->findComponentById(TCalendar::ID_YEAR_MONTH_BUTTONS)) {
    const TRectangle HB = boundsOf(header);
    TTranslateGuard atHeader(graphics, HB.getX(), HB.getY());
    // Year 2024 gives 2, 0, 2, 4, each used directly as a frame index; shorter years get leading
    // zeros, and month 3 is drawn as 03.
    const int yearDigits[] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
    for (int i = 0; i < 4; ++i)
      drawGlyph(graphics, CZimPoint(m_yearAt.x + i * m_yearSize.width, m_yearAt.y), m_yearDigits.as<TImage>(),
                m_yearSize.width, m_yearSize.height, yearDigits[i]);
    const int monthDigits[] = {month / 10, month % 10};
    for (int i = 0; i < 2; ++i)
      drawGlyph(graphics, CZimPoint(m_monthAt.x + i * m_monthSize.width, m_monthAt.y), m_monthDigits.as<TImage>(),
                m_monthSize.width, m_monthSize.height, monthDigits[i]);
    paintWeekdays(graphics, HB.getHeight());
  }
  if (TComponent* gridPart = calendar->findComponentById(TCalendar::ID_ANSWER_BUTTONS)) {
    const TRectangle GB = boundsOf(gridPart);
    TTranslateGuard atGrid(graphics, GB.getX(), GB.getY());
    const Grid grid = monthGrid(year, month, date.getDay());
    const int rowHeight = getRowHeight();
    // Centres a glyph in its cell: a cell 40 wide with a glyph 20 wide gives an offset of 10.
    const int dx = (m_cellSize.width - m_daySize.width) / 2;
    const int dy = (rowHeight - m_daySize.height) / 2;
    for (int i = 0; i < kColumns * kRows; ++i) {
      const Cell& cell = grid[static_cast<size_t>(i)];
      const int column = i % kColumns;
      const int x = column * m_cellSize.width;
      const int y = (i / kColumns) * rowHeight;
      TImage* strip = nullptr;
      switch (cell.kind) {
        case Cell::PREVIOUS:
        case Cell::NEXT:
          // Column 0 is Sunday, so it takes the Sunday strips, both here and for the days of the
          // shown month.
          strip = column == 0 ? m_otherSundayGlyphs.as<TImage>() : m_otherDayGlyphs.as<TImage>();
          break;
        case Cell::SHOWN: strip = column == 0 ? m_sundayGlyphs.as<TImage>() : m_dayGlyphs.as<TImage>(); break;
        case Cell::SELECTED:
          // A positive edge shift moves the mark inwards: to the right in the first column, to the
          // left in the last. The mark is drawn before the glyph so that the number lies on top.
          if (auto* highlight = m_highlight.as<TImage>()) {
            // Centred on a row lower than the mark.
            const int shift = column == 0 ? m_edgeShift : column == kColumns - 1 ? -m_edgeShift : 0;
            // A mark 36 high on a row of 28 moves up by 4; one that fits in the row starts at the
            // row's top edge.
            const int lift = std::min(0, (rowHeight - highlight->getHeight()) / 2);
            graphics->drawImage(CZimPoint(x + shift, y + lift), highlight, nullptr, 0);
          }
          strip = m_selectedDayGlyphs.as<TImage>();
          break;
      }
      // The day number itself is the frame index, so day 1 uses frame 1 and frame 0 is not used
      // for days. A strip the skin did not give simply draws nothing.
      drawGlyph(graphics, CZimPoint(x + dx, y + dy), strip, m_daySize.width, m_daySize.height, cell.day);
    }
  }
  return false;
}

void YuxsUiCalendar::paintWeekdays(CZimGraphics* graphics, int headerHeight) {
  // The row fills the header's bottom inset, one name centred over each
  // column of the grid; a header without room for the font shows none.
  auto* font = m_buttonFont.as<TFont>();
  // Insets are kept as left, top, right, bottom in a rectangle, so its height is the bottom inset.
  const int band = m_headerInsets.getHeight();
  if (!font || m_cellSize.width <= 0 || band < font->getHeight()) return;
  graphics->setFont(font);
  // With a header 80 high, a band of 20 and a font of 12, the text starts at 60 + 4 = 64.
  const int y = headerHeight - band + (band - font->getHeight()) / 2;
  for (int c = 0; c < kColumns; ++c) {
    const char* name = kWeekdays[c];
    // The length is in bytes of the encoded name, not in characters, and both the width and the
    // drawing use it.
    const int n = static_cast<int>(std::char_traits<char>::length(name));
    graphics->setColor(TColor(c == 0 ? kSundayColor : kWeekdayColor));
    graphics->drawString(CZimPoint(c * m_cellSize.width + (m_cellSize.width - font->getStringWidth(name, n)) / 2, y),
                         name, n);
  }
}

// Returns the day of the shown month under the point, or -1 for cells of the neighbouring months
// and points off the grid. The point counts from the corner of the first cell.
int YuxsUiCalendar::contains(TComponent* component, const CZimPoint& point) {
  auto* calendar = dynamic_cast<TCalendar*>(component);
  if (!calendar) return YuxsUiDialog::contains(component, point);
  // Only the 7 x 6 cells of the grid hold days; a zero cell size holds none.
  const int rowHeight = getRowHeight();
  // Negative points are refused before the division, which rounds towards zero and would put x -1
  // into column 0.
  if (m_cellSize.width <= 0 || rowHeight <= 0 || point.x < 0 || point.y < 0) return -1;
  const int column = point.x / m_cellSize.width;
  const int row = point.y / rowHeight;
  if (column >= kColumns || row >= kRows) return -1;
  const TTimeSpan& date = calendar->getDate();
  const int w = firstWeekday(date.getYear(), date.getMonth());
  // In February 2024, w is 4: row 0, column 4 gives day 1, row 1, column 0 gives day 4, and row 0,
  // column 3 gives 0, which becomes -1.
  const int d = row * kColumns - w + column + 1;
  return d >= 1 && d <= TTimeSpan::getDaysInMonth(date.getYear(), date.getMonth()) ? d : -1;
}

void YuxsUiCalendar::storeField(const restab::LookField& f, lookrecord::Value& v) {
  // Fields are matched by their layout names, so renaming one in the layout needs the same change
  // here; a name without a match is dropped silently.
  const std::string_view name = f.name;
  // Object fields are handled apart because their value is in v.object, while the metrics below
  // use v.word or v.rect.
  if (f.form == restab::Form::ImageRef || f.form == restab::Form::FontRef) {
    TRef* target = nullptr;
    if (name == "dayGlyphs") target = &m_dayGlyphs;
    else if (name == "otherDayGlyphs") target = &m_otherDayGlyphs;
    else if (name == "selectedDayGlyphs") target = &m_selectedDayGlyphs;
    else if (name == "sundayGlyphs") target = &m_sundayGlyphs;
    else if (name == "otherSundayGlyphs") target = &m_otherSundayGlyphs;
    else if (name == "yearDigits") target = &m_yearDigits;
    else if (name == "monthDigits") target = &m_monthDigits;
    else if (name == "previousArrow") target = &m_previousArrow;
    else if (name == "previousArrowPressed") target = &m_previousArrowPressed;
    else if (name == "nextArrow") target = &m_nextArrow;
    else if (name == "nextArrowPressed") target = &m_nextArrowPressed;
    else if (name == "highlight") target = &m_highlight;
    if (target) lookrecord::keep(*target, v);  // images only when given
    else if (name == "buttonFont") m_buttonFont = v.object;  // the font as read
    return;
  }
  if (name == "dayGlyphWidth") m_daySize.width = v.word;
  else if (name == "dayGlyphHeight") m_daySize.height = v.word;
  else if (name == "yearDigitWidth") m_yearSize.width = v.word;
  else if (name == "yearDigitHeight") m_yearSize.height = v.word;
  else if (name == "monthDigitWidth") m_monthSize.width = v.word;
  else if (name == "monthDigitHeight") m_monthSize.height = v.word;
  else if (name == "cellWidth") m_cellSize.width = v.word;
  else if (name == "cellHeight") m_cellSize.height = v.word;
  else if (name == "buttonWidth") m_buttonWidth = v.word;
  else if (name == "buttonHeight") m_buttonHeight = v.word;
  else if (name == "buttonGap") m_buttonGap = v.word;
  else if (name == "headerHeight") m_headerHeight = v.word;
  else if (name == "headerInsets") m_headerInsets = v.rect;
  else if (name == "blockGap") m_blockGap = v.word;
  else if (name == "arrowGap") m_arrowGap = v.word;
  else if (name == "box") setBoxRect(v.rect);
  else if (name == "edgeShift") m_edgeShift = v.word;
}

int YuxsUiCalendar::readSkin(TObject* stream) {
  // The dialog's part precedes the calendar's own fields in the stream, so it must be read first.
  if (!YuxsUiDialog::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kCalendarLook, this);
}

// The type codes must suit the members: 10 for images, 6 for sizes, 5 for insets, 0 for plain
// numbers. The glyphs of the neighbouring months, the button font and the edge shift get no
// property here.
bool YuxsUiCalendar::initProperties() {
  YuxsUiDialog::initProperties();
  defineProperty(lookprop::kCalendarDayGlyphs, 10, &m_dayGlyphs);
  defineProperty(lookprop::kCalendarSelectedDayGlyphs, 10, &m_selectedDayGlyphs);
  defineProperty(lookprop::kCalendarSundayGlyphs, 10, &m_sundayGlyphs);
  defineProperty(lookprop::kCalendarYearDigits, 10, &m_yearDigits);
  defineProperty(lookprop::kCalendarMonthDigits, 10, &m_monthDigits);
  defineProperty(lookprop::kCalendarDayGlyphSize, 6, &m_daySize);
  defineProperty(lookprop::kCalendarYearDigitSize, 6, &m_yearSize);
  defineProperty(lookprop::kCalendarMonthDigitSize, 6, &m_monthSize);
  defineProperty(lookprop::kCalendarCellSize, 6, &m_cellSize);
  defineProperty(lookprop::kCalendarButtonWidth, 0, &m_buttonWidth);
  defineProperty(lookprop::kCalendarButtonHeight, 0, &m_buttonHeight);
  defineProperty(lookprop::kCalendarButtonGap, 0, &m_buttonGap);
  defineProperty(lookprop::kCalendarHeaderHeight, 0, &m_headerHeight);
  defineProperty(lookprop::kCalendarHeaderInsets, 5, &m_headerInsets);
  defineProperty(lookprop::kCalendarBlockGap, 0, &m_blockGap);
  defineProperty(lookprop::kCalendarArrowGap, 0, &m_arrowGap);
  defineProperty(lookprop::kCalendarPreviousArrow, 10, &m_previousArrow);
  defineProperty(lookprop::kCalendarPreviousArrowPressed, 10, &m_previousArrowPressed);
  defineProperty(lookprop::kCalendarNextArrow, 10, &m_nextArrow);
  defineProperty(lookprop::kCalendarNextArrowPressed, 10, &m_nextArrowPressed);
  defineProperty(lookprop::kCalendarHighlight, 10, &m_highlight);
  return true;
}
