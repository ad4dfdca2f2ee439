#pragma once
// Page 8, the theater timetable: the date and the show of a booking whose
// theater and film are known. The play dates form a vertical strip of labels
// that the stylus drags, flings (by release speed) and that snaps the chosen
// date into the band at y 112; a tap on a date chooses it. In date mode the
// confirm button asks for that date's timetable; in timetable mode the list
// shows its shows, and choosing one with seats left stores it and hands over
// to the resident-number check. Any change of the date returns to date mode.
// A move of the strip repaints only the columns its texts cover: the labels
// keep their glyphs composed, the panel's fill and band are one picture
// painted once, and the form's white lies on the timetable area alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/pages/spine/TPage.h"
#include "base/TRef.h"
#include "base/TTimeSpan.h"

class ShowRows;
class TList;

class TPageRsvDateTime : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kNoSeatBox = 3005;
  static constexpr int kNoShowBox = 3006;
  static constexpr int kFailureBox = 3007;
  static constexpr int kNoticeMs = 2000;
  static constexpr int kFailureMs = 3000;
  static constexpr uint32_t kShowIdBase = 30000;
  static constexpr uint32_t kDateIdBase = 35000;
  // The strip: the chosen date rests at y 112, dates follow every 62 pixels.
  static constexpr int kChosenY = 112;
  static constexpr int kPitch = 62;
  static constexpr int kLabelWidth = 390;
  static constexpr int kLabelHeight = 56;
  static constexpr int kDragPauseMs = 200;

  TPageRsvDateTime();
  ~TPageRsvDateTime() override;

  void onCreate() override;
  void onShow(int arg) override;

  // What the tests read.
  int getDateCount() const { return static_cast<int>(m_playDates.size()); }
  int getSelectedDate() const { return m_selDate; }
  bool isDateMode() const { return m_dateMode != 0; }
  int labelY(int i) const;
  bool isStripMoving() const;
  // The text of a date label: "12월 5일 일요일" (CP949, no leading zeros).
  static std::string dateText(int month, int day, int weekday);

 private:
  enum Action : uint8_t { NONE, FLING, SNAP };

  int onMessageClosed();
  int onStripTouch(TEvent& event);
  int onCommand(TEvent& event);
  int onRootShown();
  void onTimetable(int status);
  void onOtherRequest(int type, int status);

  void composePanelBackdrop();
  void setDateMode(int on);
  void loadPlayDates();
  void buildDateStrip();
  int scrollDates(int direction);
  void startSnap();
  void buildTimetable();
  void clearTimetable();
  void onFlingTimer();
  void onDragTimer();
  int chooseShow(uint32_t id);
  void confirmDate();
  void armFling(int ms, Action action);
  int speedClass() const;

  TRef m_list;
  TRef m_strip;
  TRef m_confirm;
  TRef m_hint;
  TRef m_area;
  std::unique_ptr<ShowRows> m_rows;
  int m_showCount = 0;
  std::vector<TTimeSpan> m_playDates;
  std::vector<TRef> m_dateLabels;
  // The columns of the strip that its date texts cover (what a move repaints).
  int m_inkLeft = 0, m_inkRight = kLabelWidth;
  int m_todayYear = 0, m_todayMonth = 0, m_todayDay = 0;
  PageTimer m_flingTimer{this, &TPageRsvDateTime::onFlingTimer};
  PageTimer m_dragTimer{this, &TPageRsvDateTime::onDragTimer};
  Action m_flingAction = NONE;
  uint32_t m_pressTime = 0;
  int m_selDate = 0;
  int m_flingSpeed = 0;
  int m_delta = 0;
  int m_flingSteps = 0, m_flingDone = 0;
  int m_snapDistance = 0, m_snapDone = 0;
  int m_period = 0;
  int m_step = 0;
  int m_slowDownAt = 0;
  uint8_t m_dragPaused = 0;
  uint8_t m_dateMode = 0;
  int m_pressX = 0, m_pressY = 0, m_prevX = 0, m_prevY = 0, m_lastX = 0, m_lastY = 0;
  int m_initialised = 0;
};
