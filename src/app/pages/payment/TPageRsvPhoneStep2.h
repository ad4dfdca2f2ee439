#pragma once
// Page 21, the phone-bill payment, in two steps with the service: the
// certification (the service sends a code by text message to the phone's
// own number; the store keeps the transaction's ids and writes the marker
// of a phone payment under way), then the payment with the code typed in.
// Every end of the payment request deletes the marker, and so do giving the
// booking up and going home. A payment whose reply is lost is looked up at
// the service before anything else is offered (payflow::lookUpPayment). The
// code and the certification's results are wiped when the payment completes
// and when the booking is given up.
//
// The code is typed on the on-screen numeric keypad, which a tap on the code
// field opens, or with the handset's keys while it is open.
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TLabel;
class TNumberPad;

class TPageRsvPhoneStep2 : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kNoticeBox = 56022;
  static constexpr int kCancelBox = 56024;
  static constexpr int kHomeBox = 56025;
  static constexpr int kNoticeMs = 2000;
  static constexpr int kMaxCode = 255;

  TPageRsvPhoneStep2();
  ~TPageRsvPhoneStep2() override;

  void onCreate() override;
  void onShow(int arg) override;

  const char* codeText() const;
  TNumberPad* getPad() const { return m_pad; }

 private:
  int onShown(TEvent& event);
  int onCodeField();
  int onRequestCode();
  int onPay();
  int onPrevious();
  int onCancel();
  int onHome();
  int onKey(TEvent& event);
  int onPadCommand(TEvent& event);
  int onGiveUp(TEvent& event);
  void onCertified(int status);
  void onPaid(int status);
  // The look-up that follows a payment whose outcome is unknown.
  void onLookedUp(int status);
  // Paid: the payment-complete page, the payment pages closed.
  void completePayment();

  void setCode(const char* text);
  void highlight(bool on);
  TLabel* codeField() const;

  TRef m_frameFaces[2];
  TRef m_boxFace;
  TRef m_buttonFaces[2];
  TRef m_buttonLabels[2];
  TRef m_heading;
  TNumberPad* m_pad = nullptr;
  bool m_shown = false;
};
