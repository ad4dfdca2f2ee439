#pragma once
// Page 13, the card payment: the card number in four groups, the expiry
// (month, year), the first two digits of the card password and, only while
// the other-number panel is open, the card holder's resident number; then
// the card payment request. A field that becomes full hands the digits on to
// the next one. A payment whose reply is lost is looked up at the service
// before anything else is offered (payflow::lookUpPayment); once a payment
// has gone out, a phone payment of the booking certified before is no longer
// under way (its marker goes). The card values and the resident numbers are
// wiped when the payment completes, when the booking is given up and when
// the page goes; none is ever logged.
//
// The digits are typed on the on-screen numeric keypad, which a tap on a
// field opens, or with the handset's keys while it is open. The masked
// fields (group 3, both password digits, the holder's number's second part)
// show one "*" per digit while the keypad keeps their digits. The pane
// scrolls so that the highlighted field stands above the keypad: it jumps to
// 15 pixels from the field's place and closes in by 5 pixels a step, the
// steps slowing down; closing the keypad takes its room below the fields
// away, and the pane glides back within them in the same way.
#include <cstddef>

#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TLabel;
class TNumberPad;

class TPageRsvCard : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kFieldCount = 10;
  static constexpr int kNoticeBox = 56005;
  static constexpr int kCancelBox = 56007;
  static constexpr int kHomeBox = 56008;
  static constexpr int kNoticeMs = 2000;
  struct Field {
    uint32_t id;
    uint32_t frame;
    int digits;
    bool masked;
    int scrollTarget;  // of the other person's fields: with their panel open
  };
  static const Field kFields[kFieldCount];

  TPageRsvCard();
  ~TPageRsvCard() override;

  void onCreate() override;
  void onShow(int arg) override;

  int getFocusIndex() const { return m_focus; }
  TNumberPad* getPad() const { return m_pad; }
  // The pane's scroll position that brings field i above the keypad (for
  // the other person's fields while their panel is closed, the password's).
  int scrollTargetOf(int i) const;
  bool isOtherPanelOpen() const;
  // The digits of field i (what is sent), into out (n bytes, terminated).
  void digitsOf(int i, char* out, size_t n) const;
  // The text field i shows.
  const char* shownText(int i) const;

 private:
  int onField(TEvent& event);
  int onToggle();
  int onPay();
  int onPrevious();
  int onCancel();
  int onHome();
  int onKey(TEvent& event);
  int onPadCommand(TEvent& event);
  // A keypad button (id) from a tap or a handset key.
  void onPadButton(TEvent& event, int id);
  void scrollToField();
  // The pane's glide to a scroll position; back within the fields when it
  // stands past their end.
  void glideTo(int target);
  void keepWithinFields();
  void onScrollStep();
  void closePad(TEvent& event);
  int onCancelClosed(TEvent& event);
  int onHomeClosed(TEvent& event);
  void onPaid(int status);
  // The look-up that follows a payment whose outcome is unknown.
  void onLookedUp(int status);
  // Paid: the payment-complete page, the payment pages closed.
  void completePayment();

  // Field i takes the digits from now on, emptied; highlighted.
  void setTarget(int i);
  void highlight(int i);
  void focusNext();
  void sendPayment(const char* otherNumber);
  void leaveForCompanies();
  // Every field emptied, the kept digits wiped.
  void wipeFields();
  TLabel* field(int i) const;
  int shownLength(int i) const;

  TRef m_frameFaces[2];
  TRef m_boxFace;
  TRef m_toggleImages[4];
  int m_focus = -1;
  TNumberPad* m_pad = nullptr;
  // The pane's scroll towards the highlighted field's target: to 15 pixels
  // from it, then 5 a step at growing intervals.
  PageTimer m_scrollTimer{this, &TPageRsvCard::onScrollStep};
  int m_scrollTarget = 0;    // where the glide ends
  int m_scrollAt = 0;        // the position the next step shows
  int m_scrollInterval = 5;  // ms to the next step
  int m_scrollFrom = 0;      // the start less the target: its sign is the way the pane moves
};
