#pragma once
// Page 9, the ticket counts: how many adults and how many youths. Each count
// is a horizontal number wheel of nine digit labels (0 to 8) turned with the
// stylus: a drag moves the digits with the pen, a fast release flings the
// wheel on with slowing steps, and every stop settles the nearest digit into
// the middle; a digit chosen by key nudges the wheel towards it. Below the
// wheels the unit prices (from the price lookup of the resident-number
// check), counts, amounts and totals. Confirming checks the total (1 to 8),
// stores counts and amounts and loads the seat map; the seat choice opens
// when it has arrived.
#include <cstdint>

#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TLabel;

class TPageRsvCount : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The count notices and the price-failure box.
  static constexpr int kCountBox = 3000;
  static constexpr int kPriceBox = 3001;
  static constexpr int kNoticeMs = 2000;
  static constexpr int kMaxPersons = 8;
  // Wheel geometry: the current digit rests at x 82; the value changes when
  // a digit passes 146 (half a label width further).
  static constexpr int kDigitWidth = 128;
  static constexpr int kDigitHeight = 32;
  static constexpr int kRestX = 82;
  static constexpr int kChangeX = 146;
  static constexpr int kDigits = 9;
  // A drag that rests this long settles the wheel.
  static constexpr int kDragPauseMs = 600;
  enum Kind { ADULT = 0, YOUTH = 1 };

  TPageRsvCount();
  ~TPageRsvCount() override;

  void onCreate() override;
  void onShow(int arg) override;

  // What the tests read of a wheel.
  int wheelValue(int kind) const { return m_wheels[kind].value; }
  int digitX(int kind, int value) const;
  bool wheelMoving(int kind) const;
  bool isRequestRunning() const { return m_requestRunning != 0; }

 private:
  // What the wheel's timers were armed for.
  enum Action : uint8_t { NONE, FLING, SETTLE, TAP, DRAG_PAUSE };
  struct Wheel {
    int pressX = 0, pressY = 0;
    int currentX = 0, currentY = 0;
    int lastX = 0, lastY = 0;
    uint32_t pressTime = 0;
    int stepLimit = 0, stepCounter = 0;
    int settleDistance = 0, settleProgress = 0;
    int slowDownAt = 0;
    int delta = 0;
    int step = 0;
    int interval = 0;
    int speed = 0;
    int value = 1;
    uint8_t paused = 0;
    Action actionA = NONE;
    Action actionB = NONE;
  };

  int onRootShown();
  int onCommand(TEvent& event);
  int onBack();
  int onHome();
  int onConfirm();
  int onPriceBoxClosed();
  int onWheelInput(TEvent& event);
  void onSeatMap(int status);
  void onOtherRequest(int type, int status);

  TLabel* digit(int kind, int value) const;
  TComponent* wheelComponent(int kind) const;
  int unitPrice(int kind) const;
  void setDigitLook(int kind, int value, bool current);
  void updateTotals(int kind);
  void moveWheel(int delta, int kind);
  void settleWheel(int kind);
  void stepTowards(int kind, int target);
  void flingStep(int kind);
  void settleStep(int kind);
  void tapStep(int kind, bool fromA);
  void runTimer(int kind, bool timerA);
  PageTimer& timer(int kind, bool timerA);
  void armA(int kind, int ms, Action action);
  void armB(int kind, int ms, Action action);
  void stopB(int kind);
  void onAdultA() { runTimer(ADULT, true); }
  void onAdultB() { runTimer(ADULT, false); }
  void onYouthA() { runTimer(YOUTH, true); }
  void onYouthB() { runTimer(YOUTH, false); }

  TRef m_priceLabels[2];
  TRef m_countLabels[2];
  TRef m_amountLabels[2];
  TRef m_totalPersons;
  TRef m_totalAmount;
  TRef m_wheelComponents[2];
  TRef m_digits[2][kDigits];
  TRef m_digitLooks[2][kDigits];
  // Whether each digit shows the current colour (1), the other (0), or has
  // no look of its own yet (-1).
  int8_t m_digitCurrent[2][kDigits] = {{-1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}};
  Wheel m_wheels[2];
  PageTimer m_adultA{this, &TPageRsvCount::onAdultA};
  PageTimer m_adultB{this, &TPageRsvCount::onAdultB};
  PageTimer m_youthA{this, &TPageRsvCount::onYouthA};
  PageTimer m_youthB{this, &TPageRsvCount::onYouthB};
  int m_amounts[2] = {0, 0};
  int m_shown = 0;
  int m_tapSteps = 0;
  uint8_t m_requestRunning = 0;
};
