#pragma once
// Page 20, the show times of the chosen film in the chosen theater on the
// chosen date (the booking by date), from the timetable the page before has
// loaded: a caption with the date and its weekday, one row per show. A show
// with seats left is stored in the reservation and the resident-number check
// opens; the page sends no request of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class ShowRows;
class TList;

class TPageRsvCurDateTime : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kNoSeatBox = 3020;
  static constexpr int kNoShowBox = 3021;
  static constexpr int kNoticeMs = 2000;
  static constexpr uint32_t kRowIdBase = 31000;

  TPageRsvCurDateTime();
  ~TPageRsvCurDateTime() override;

  void onCreate() override;
  void onShow(int arg) override;

  // The caption of a date YYYYMMDD: "12월 25일 금요일" (CP949).
  static std::string captionOf(const char* movieDate);

 private:
  int onShown(TEvent& event);
  int onNoShowClosed();
  int onRow(TEvent& event);
  int onBack();
  int onHome();
  void buildTimeList();

  TRef m_list;
  TRef m_caption;
  std::unique_ptr<ShowRows> m_rows;
  int m_rowCount = 0;
  uint8_t m_noShowPending = 0;
};
