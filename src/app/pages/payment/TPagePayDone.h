#pragma once
// Page 14, the payment complete: the booking that was paid (film, persons,
// booking number, how it was paid and the amount). Both its buttons and the
// back key end the booking and go home; nothing below it is uncovered, so a
// payment page can never be shown again filled in.
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TPagePayDone : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;

  TPagePayDone();
  ~TPagePayDone() override;

  void onCreate() override;
  void onShow(int arg) override;

  // The person counts ("어른:2명 청소년:1명").
  static std::string personsText(const char* adults, const char* youths);

 private:
  int onShown(TEvent& event);
  int onEnd();
  void showSummary();

  TRef m_boxFace;
  bool m_shown = false;
};
