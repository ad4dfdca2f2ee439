#pragma once
// Page 7, the date choice, the first page of the booking by date: a month of
// 6 x 7 day cells, Sunday first, with the last days of the month before and
// the first of the month after, in which only the play dates of the last
// play-date reply can take the focus and be chosen. The user pages through
// the months; a day chosen and pressed again (or OK) becomes the booking's
// date, and the area choice opens with the areas. Today's date stands in the
// caption; the calendar marks no day as today.
#include <vector>

#include "app/data/AppHelpers.h"
#include "app/pages/spine/TPage.h"
#include "base/TTimeSpan.h"

class TImage;
class TImageLabel;
class TLabel;

class TPageRsvDate : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kCells = 42;
  static constexpr int kNoticeBox = 6000;
  static constexpr int kNoticeMs = 2000;
  // The months the calendar pages through.
  static constexpr int kFirstYear = kFirstPlayYear;
  static constexpr int kLastYear = kLastPlayYear;

  struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
  };

  TPageRsvDate();
  ~TPageRsvDate() override;

  void onCreate() override;

  int shownYear() const { return m_shownYear; }
  int shownMonth() const { return m_shownMonth; }
  Date selected() const { return m_selected; }
  int selectedCell() const { return m_selIndex; }
  Date cellDate(int cell) const { return cell >= 0 && cell < kCells ? m_cells[cell] : Date{}; }
  const std::vector<Date>& playDates() const { return m_playDates; }
  // Which day image a cell shows: 0 a play date, 1 not one (Monday to
  // Saturday), 2 and 3 the same on Sundays, 4 selected; -1 none.
  enum DayImage { PLAY_DAY, OTHER_DAY, PLAY_SUNDAY, OTHER_SUNDAY, SELECTED_DAY };
  int cellImage(int cell) const { return cell >= 0 && cell < kCells ? m_cellImages[cell] : -1; }
  bool isPlayDate(const Date& d) const;
  // The date's text as the booking stores it ("YYYYMMDD").
  static bool formatDate(const Date& d, char* out, size_t size);
  // A play date of the store as a date: 8 digits and a real day; false
  // otherwise.
  static bool parsePlayDate(const char* text, Date* out);

 private:
  int onShown();
  int onCell(TEvent& event);
  int onOk();
  int onPreviousMonth();
  int onNextMonth();
  int onBack();
  int onHome();
  void onAreasLoaded(int status);
  void onOtherRequest(int type, int status);

  void loadPlayDates();
  void buildMonth(int year, int month);
  void showMonthDigits();
  void showCaption();
  // The chosen day becomes the booking's date and the areas are asked for,
  // under the busy state.
  void confirm();
  void unmarkSelected();
  // The table of a cell's day (DayImage) and its image.
  static int dayTable(int cell, bool play);
  TImage* dayImage(int table, const Date& d) const;
  TImage* digit(int n) const;
  TImageLabel* cell(int i) const;

  TRef m_caption;
  TRef m_yearDigits[4];
  TRef m_monthDigits[2];
  TRef m_cellLabels[kCells];
  TRef m_mainArea;
  TRef m_digitImages[10];
  // Days 1 to 31: play date, not a play date (Monday to Saturday), the same
  // on Sundays, and selected.
  TRef m_dayImages[5][31];
  TRef m_savedImage;
  TRef m_selectionBackground;
  TTimeSpan m_today;
  Date m_selected;
  int m_selIndex = -1;
  int m_shownYear = 0;
  int m_shownMonth = 0;
  Date m_cells[kCells];
  int m_cellImages[kCells] = {};
  std::vector<Date> m_playDates;
  bool m_initialised = false;
  bool m_requesting = false;
};
