#pragma once
// Page 13, the card payment: the card number in four groups, the expiry
// (month, year), the first two digits of the card password and, only while
// the other-number panel is open, the card holder's resident number; then
// the card payment request. A field that becomes full hands the digits on to
// the next one. The card values and the resident numbers are wiped when the
// payment completes, when the booking is given up and when the page goes;
// none is ever logged.
//
// The digits are typed on the on-screen numeric keypad, which a tap on a
// field opens, or with the handset's keys while it is open. The masked
// fields (group 3, both password digits, the holder's number's second part)
// show one "*" per digit while the keypad keeps their digits. The pane
// scrolls so that the highlighted field stands above the keypad.
#include <cstddef>

#include "app/pages/TPage.h"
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
    int scrollTarget;  // with the other-number panel closed
  };
  static const Field kFields[kFieldCount];

  TPageRsvCard();
  ~TPageRsvCard() override;

  void onCreate() override;
  void onShow(int arg) override;

  int getFocusIndex() const { return m_focus; }
  TNumberPad* getPad() const { return m_pad; }
  // The pane's scroll position that brings field i above the keypad.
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
  void onPadButton(TEvent& event, int id, bool fromKey);
  void scrollToField();
  void closePad(TEvent& event);
  int onCancelClosed(TEvent& event);
  int onHomeClosed(TEvent& event);
  void onPaid(int status);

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
};
