#pragma once
// Page 6, the theater choice: the theaters of the chosen area from the last
// schedule reply. Choosing one stores it and starts the request of the page
// the flow names next: the play dates of the timetable, the theater's films,
// or (booking by date with a film chosen) the timetable of the show times.
// An empty list says so, and its notice leads back to the areas.
#include "app/pages/booking/TPlaceChoicePage.h"

class TPageRsvPlaceSel : public TPlaceChoicePage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kRowBase = 25000;
  static constexpr int kNoTheaterBox = 3020;
  static constexpr int kNoTimesBox = 3021;

  TPageRsvPlaceSel();
  ~TPageRsvPlaceSel() override;

 protected:
  int storeCount() const override;
  const char* rowText(int row) const override;
  void onEmpty() override;

 private:
  int onRow(TEvent& event);
  int onBack();
  int onHome();
  int onNoTheatersClosed();
  void onDatesLoaded(int status);
  void onMoviesLoaded(int status);
  void onTimetableLoaded(int status);
  void onOtherRequest(int type, int status);
  // Back to the areas, the theater forgotten.
  void backToAreas();
};
