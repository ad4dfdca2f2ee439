#pragma once
// The look of calendars: places the header (year and month with their four
// arrow buttons) and the day grid (with OK and Cancel), draws the year and
// month digits and the 6 x 7 grid of days (the shown month's and the
// neighbour months' leading and trailing days) from image strips, marks the
// selected day and turns a point on the grid into a day.
#include <array>

#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "uiset/LookRecord.h"
#include "uiset/YuxsUiDialog.h"

class TImage;

class YuxsUiCalendar : public YuxsUiDialog {
  QEV_CLASS(YuxsUiCalendar, YuxsUiDialog, kindOf::base | kindOf::chain);

 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 6;
  // One cell of the month grid: its day number and whose it is.
  struct Cell {
    enum Kind { PREVIOUS, SHOWN, SELECTED, NEXT };
    int day = 0;
    Kind kind = SHOWN;
  };
  using Grid = std::array<Cell, kColumns * kRows>;
  // The month grid of (year, month 1-12) with the day `selected` marked,
  // row by row from Sunday.
  static Grid monthGrid(int year, int month, int selected);
  // Frame `index` of a strip cut into frames of (frameWidth, frameHeight),
  // read row by row, drawn with its top-left at `at`; an index past the
  // strip's frames or a zero frame size draws nothing. Answers whether a
  // frame was drawn.
  static bool drawGlyph(CZimGraphics* graphics, const CZimPoint& at, TImage* strip, int frameWidth, int frameHeight,
                        int index);

  // The height of a grid row: the cell height, or less where the box (a
  // box shrunk to a turned screen) leaves less than six cells above the
  // buttons.
  int getRowHeight() const { return m_rowHeight >= 0 ? m_rowHeight : m_cellSize.height; }

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 private:
  struct Size {
    int width = 0;
    int height = 0;
  };
  void dressArrow(TComponent* button, TImage* plain, TImage* pressed);
  // The weekday names (Sunday to Saturday) in the header's bottom inset.
  void paintWeekdays(CZimGraphics* graphics, int headerHeight);

  TRef m_dayGlyphs;
  TRef m_otherDayGlyphs;
  TRef m_selectedDayGlyphs;
  TRef m_sundayGlyphs;
  TRef m_otherSundayGlyphs;
  TRef m_yearDigits;
  TRef m_monthDigits;
  Size m_daySize;
  Size m_yearSize;
  Size m_monthSize;
  Size m_cellSize{30, 30};
  int m_buttonWidth = 0;
  int m_buttonHeight = 0;
  int m_buttonGap = 0;
  TRef m_buttonFont;
  int m_headerHeight = 0;
  TRectangle m_headerInsets;
  int m_blockGap = 0;
  int m_arrowGap = 0;
  TRef m_previousArrow;
  TRef m_previousArrowPressed;
  TRef m_nextArrow;
  TRef m_nextArrowPressed;
  TRef m_highlight;
  int m_edgeShift = 0;
  // Layout results: where the year and month digits start, the row height
  // (-1 before the first layout).
  CZimPoint m_yearAt;
  CZimPoint m_monthAt;
  int m_rowHeight = -1;
  TRef m_arrowLook;
  TRef m_buttonLook;
};
