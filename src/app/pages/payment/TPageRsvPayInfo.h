#pragma once
// Page 11, the summary and the way to pay: the booking summed up from the
// store's reservation at every show, and the buttons to pay by card (the
// card company, page 12) or on the phone bill (page 21). The phone bill is
// not offered for a show in a later month than the current one. Back to
// the seats asks first, since the seats held cannot be kept. Keys are
// taken and dropped: the page is worked by touch.
#include <optional>

#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TPageRsvPayInfo : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kBackToSeatsBox = 56300;
  static constexpr int kPosterWidth = 138;
  static constexpr int kPosterHeight = 196;

  TPageRsvPayInfo();
  ~TPageRsvPayInfo() override;

  void onCreate() override;
  void onShow(int arg) override;

 private:
  int onShown(TEvent& event);
  int onRawInput(TEvent& event);
  int onBackToSeats();
  int onPhoneBill();
  int onCard();
  int onHome();
  int onBackToSeatsClosed(TEvent& event);

  void showSummary();

  // Made with the page's form.
  std::optional<payflow::FilmPictures> m_pictures;
  TRef m_buttonFaces[2];
  bool m_shown = false;
};
