#pragma once
// Page 19, the resident-number check: the user types the 13-digit resident
// registration number (six digits, then seven shown masked) on the page's
// numeric keypad; a valid number then either lists the user's reservations
// (purpose 3, from the reservation menu and the film detail page) or becomes
// the booking's number for the price lookup that leads to the ticket counts
// (the timetable's purpose 8 and the show times' 20). The purpose is the
// store's idCheckPurpose, set by the opening page. For the reservation list
// it offers to finish a phone payment left pending, once the bookings have
// come in: only when its marker reads back whole and valid and the service
// holds no payment of its booking (one paid or cancelled since ends the
// marker without a question). After a yes the number the bookings were
// asked for, the booking read back from the marker and its unit prices
// fetched anew make the phone-bill payment page whole.
// The page takes the handset's keys itself: digits and back type and erase
// while the keypad is open; with it closed back leaves for the opener (never
// for the reservation list, which is left by its button).
#include "app/pages/spine/TPage.h"

class TLabel;
class TNumberPad;

class TPageRsvIdCheck : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The purpose that lists the user's reservations.
  static constexpr int kReservationList = 3;
  // Boxes: the pending-payment question, the notices, the price failure.
  static constexpr int kPendingBox = 56003;
  static constexpr int kNoticeBox = 56001;
  static constexpr int kPriceBox = 3000;
  static constexpr int kNoticeMs = 2000;
  // The lengths of the two fields.
  static constexpr int kFirstLength = 6;
  static constexpr int kSecondLength = 7;

  TPageRsvIdCheck();
  ~TPageRsvIdCheck() override;

  void onCreate() override;
  void onShow(int arg) override;

  TNumberPad* getPad() const;
  int getPurpose() const { return m_purpose; }
  // 0 while the first field takes the digits, 1 for the second.
  int getFocusIndex() const { return m_focusIndex; }

 private:
  int onPendingAnswered(TEvent& event);
  int onShown();
  int onKey(TEvent& event);
  int onFirstField();
  int onSecondField();
  int onPadCommand(TEvent& event);
  int onConfirm();
  int onPrevious();
  int onHome();
  void onPricesLoaded(int status);
  void onReservationsLoaded(int status);
  void onOtherRequest(int type, int status);

  // A keypad button (id) from a tap or a handset key.
  void onPadButton(const TEvent& event, int id);
  // Field index becomes the keypad's target (emptied) and the current field.
  void chooseField(int index);
  // The frame of field index shows the highlight, the other the normal face
  // (-1: both normal).
  void highlight(int index);
  // The pending payment with the number the bookings were asked for: its
  // booking from the marker, the prices fetched; false when the marker is
  // no longer valid.
  bool resume();
  // The bookings that came in: my reservations, or the notice of none.
  void showReservations();
  // Back to the page that opened this one.
  void leave();
  // The failure of a request: the busy state ends, then the notice.
  void fail(int type, int status);
  TLabel* field(int index) const;

  TNumberPad* m_pad = nullptr;
  TRef m_fields[2];
  TRef m_frames[2];
  TRef m_normalFrame;
  TRef m_highlightedFrame;
  int m_focusIndex = 0;
  int m_purpose = 0;
  bool m_shown = false;
  // A yes to the pending payment: its prices are fetched.
  bool m_resuming = false;
  // The bookings shown after the question has gone.
  PageTimer m_afterQuestion{this, &TPageRsvIdCheck::showReservations};
};
