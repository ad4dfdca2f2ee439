#pragma once
// A dialog for a date from 1 January 1900 to 31 December 2099. The look
// draws the month grid around the selected date and turns a touch on the
// grid into a day. Keys step by day and week, buttons by month and year,
// typed digits pick a month or a year; every change of year, month or day
// is reported (events 163, 162, 161 in that order), a refused key step
// sends 165, and closing sends 167 (argument 0 confirmed, 1 cancelled).
// Made in code only: it has no reader and is not made by name.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "base/TTimeSpan.h"
#include "widgets/TDialog.h"

class TButton;

class TCalendar : public TDialog {
  QEV_CLASS(TCalendar, TDialog, kindOf::base | kindOf::chain);

 public:
  enum : int {
    kDayChanged = 161,
    kMonthChanged = 162,
    kYearChanged = 163,
    kStepRefused = 165,
    kClosing = 167,
  };
  enum : int { kMoved = 2, kRefused = 0 };
  // Ids of the button containers and of the buttons.
  enum : uint32_t {
    ID_YEAR_MONTH_BUTTONS = 1,
    ID_ANSWER_BUTTONS = 2,
    ID_PREV_YEAR = 3,
    ID_NEXT_YEAR = 4,
    ID_PREV_MONTH = 5,
    ID_NEXT_MONTH = 6,
    ID_OK = 7,
    ID_CANCEL = 8,
  };
  static constexpr int kFirstYear = 1900;
  static constexpr int kLastYear = 2099;
  static constexpr int kZoomFrames = 20;

  TCalendar();
  ~TCalendar() override;

  virtual int nextYear();
  virtual int prevYear();
  virtual int prevDay();
  virtual int nextDay();
  virtual int prevWeek();
  virtual int nextWeek();
  virtual int nextMonth();
  virtual int prevMonth();
  virtual int typeMonthDigit(int digit);
  virtual int typeYearDigit(int digit);
  virtual int setDay(int day);
  virtual int getStyleB();

  const TTimeSpan& getDate() const { return m_date; }
  int setDate(int year, int month, int day);
  void notifyChanges(const TTimeSpan& from, const TTimeSpan& to);
  void clearPressed();
  int getMonthEntry() const { return m_monthEntry; }
  int getYearEntry() const { return m_yearEntry; }
  bool getStyleA() const { return m_styleA != 0; }
  TButton* getButton(uint32_t id);
  TContainer* getButtonContainer(uint32_t id);

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  bool onAttached(TWindowStack* stack) override;
  bool clearShownFlag() override;
  void show(TWindowStack* stack, bool animate) override;

 private:
  // The end of every successful move: the new date, its change events.
  int moveTo(const TTimeSpan& date);
  void sendChanges(bool year, bool month, bool day);
  int stepBy(int64_t seconds);
  void close(int argument);
  void letGo();
  void repaintContainers();

  int m_monthEntry = 0;
  int m_yearEntry = 0;
  TTimeSpan m_date;
  TTimeSpan m_notifiedDate;
  uint8_t m_styleA = 1;
  uint8_t m_styleB = 0;
  TRef m_pressedButton;
};
