#pragma once
// Page 5, the area choice: the areas of the last areas reply. Choosing one
// stores it and asks for the schedules of the area (by the film or the date
// the booking holds already); the theater choice opens with its theaters, or
// a notice says the area has none. Back in the booking by date reloads the
// play dates before the page closes over the date choice.
#include "app/pages/booking/TPlaceChoicePage.h"

class TPageRsvPlace : public TPlaceChoicePage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kRowBase = 20000;
  static constexpr int kNoTheaterBox = 3019;

  TPageRsvPlace();
  ~TPageRsvPlace() override;

 protected:
  int storeCount() const override;
  const char* rowText(int row) const override;

 private:
  int onRow(TEvent& event);
  int onBack();
  int onHome();
  void onTheatersLoaded(int status);
  void onDatesReloaded(int status);
  void onOtherRequest(int type, int status);
};
