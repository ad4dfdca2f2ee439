#pragma once
// Page 3, the reservation menu: the entry to booking and to the user's own
// reservations. Each of its three booking paths (by movie, by theater, by
// date) first loads what its first choice needs under the busy animation,
// then sets the store's flow mode and opens the path's first page (4, 5 or
// 7). The back key abandons a running request, and otherwise closes the
// menu. Every arrival on the menu starts from an empty reservation.
#include "app/pages/TPage.h"

class TPageRsv : public TPage {
 public:
  // The notices of a failed request close themselves after this time.
  static constexpr int kNoticeMs = 3000;

  TPageRsv();
  ~TPageRsv() override;

  const TNotificationMapEntry* getNotificationMap() override;
  void onCreate() override;
  void onShow(int arg) override;
  void onRequestComplete(int requestType, int status) override;

  // The first page of a path closed back to this one.
  int onChildClosed(TEvent& event);
  // The menu's buttons.
  int onCommand(TEvent& event);
  // Raw input of the form: the handset's back key.
  int onKey(TEvent& event);

  // 1: the cover and the busy animation shown; 0: hidden.
  void setBusy(int on);
  bool isRequestRunning() const { return m_busy != 0; }

 private:
  // Starts the request of a booking path (the button's id).
  void startPath(uint32_t id);
  // The store forgets the running request; the animation stops.
  void abandonRequest();
  // The auto-closing notice of a failed request.
  void showFailure(int status);

  uint8_t m_busy = 0;
};
