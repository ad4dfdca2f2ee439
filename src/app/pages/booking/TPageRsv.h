#pragma once
// Page 3, the reservation menu: the entry to booking and to the user's own
// reservations. Each of its three booking paths (by movie, by theater, by
// date) first loads what its first choice needs under the busy animation,
// then sets the store's flow mode and opens the path's first page (4, 5 or
// 7). The back key abandons a running request, and otherwise closes the
// menu. Every arrival on the menu starts from an empty reservation.
#include "app/pages/spine/TPage.h"

class TPageRsv : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The notices of a failed request close themselves after this time.
  static constexpr int kNoticeMs = 3000;
  // The id of those notices.
  static constexpr int kNoticeBox = 3001;

  TPageRsv();
  ~TPageRsv() override;

  void onCreate() override;
  void onShow(int arg) override;

  // 1: the cover and the busy animation shown; 0: hidden.
  void setBusy(int on);
  bool isRequestRunning() const { return m_busy != 0; }

 private:
  // The first page of a path closed back to this one.
  int onPathClosed();
  // The menu's buttons.
  int onHome();
  int onFavourites();
  int onBookingPath(TEvent& event);
  int onMyReservations();
  int onBack();
  // Completions: the first page of a path opens, or the notice of a failure.
  void onMoviesLoaded(int status);
  void onAreasLoaded(int status);
  void onDatesLoaded(int status);
  void onOtherRequest(int type, int status);
  // Ends the busy state; on success first sets the flow mode and opens the
  // path's first page.
  void finishPath(int status, int flowMode, int page);

  // Starts the request of a booking path (the button's id).
  void startPath(uint32_t id);
  // The store forgets the running request; the animation stops.
  void abandonRequest();

  uint8_t m_busy = 0;
};
