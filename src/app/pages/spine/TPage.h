#pragma once
// The base of every page: the handler of one window (its form) read from the
// resource files. Component events of the form walk the page's event table
// (PageEvents.h); request completions of the data store arrive through
// onRequestComplete on the UI thread and run the table's request entries.
// The base applies the page's record (PageRecord.h: busy cover, areas above
// the bottom bar, the client container's flag) before onCreate, and carries
// what every page does alike: the busy animation, the back key's decoding,
// the failure notice, a request that could not be sent, typed component
// lookup, and the page's message box. See README.md beside this file.
//
// Pages are reference counted: the page manager holds one reference, and the
// window holds another while it hands the page an event, so that a page that
// closes itself from one of its handlers lives until that handler returns.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "app/data/IRequestTarget.h"
#include "app/pages/spine/PageEvents.h"
#include "app/pages/spine/PageRecord.h"
#include "app/pages/spine/PageTimer.h"
#include "base/Cp949Text.h"
#include "base/TEvent.h"
#include "base/TRef.h"
#include "ui/TNotificationHandler.h"

class TAppMessageBox;
class TComponent;
class TDataStore;
class TImageLabel;
class TNumberPad;
class TWindow;

class TPage : public TNotificationHandler, public IRequestTarget {
 public:
  // The busy animation's frame period and frames.
  static constexpr int kBusyPeriodMs = 100;
  static constexpr int kBusyFrameCount = 11;
  // Where the busy cover and label stand on every page that has them.
  static constexpr int kBusyLabelBounds[4] = {206, 300, 94, 132};
  // The notices of a request that failed for want of storage or of a
  // connection, and of any other failure.
  static constexpr const char* kStorageFullText =
      cp949::text<"저장공간이 부족합니다.\n저장공간 확보 후\n다시 시도하십시오.">;
  static constexpr const char* kNetworkFailureText = cp949::text<"네트워크 접속에 실패했습니다.">;
  static constexpr const char* kFailureText = cp949::text<"실패했습니다.">;
  // A request that changes what the service holds went out and its reply
  // was lost, cut short or unreadable: the service may have carried it out.
  // Each says what is unknown and where to look. A payment (looked up
  // first; this when the look-up fails too) and a cancellation can be seen
  // on my reservations; no payment follows a seat hold or a certification.
  static constexpr const char* kPaymentUnknownText =
      cp949::text<"결제 결과를\n확인하지 못했습니다.\n나의 예매내역에서\n확인해 주세요.">;
  static constexpr const char* kCancelUnknownText =
      cp949::text<"예매취소 결과를\n확인하지 못했습니다.\n나의 예매내역에서\n확인해 주세요.">;
  static constexpr const char* kHoldUnknownText =
      cp949::text<"좌석확보 결과를\n확인하지 못했습니다.\n결제는 되지 않았습니다.\n다시 시도해 주세요.">;
  static constexpr const char* kCertificationUnknownText =
      cp949::text<"인증 결과를\n확인하지 못했습니다.\n결제는 되지 않았습니다.\n인증번호를 다시 요청해 주세요.">;
  // Any other request (none changes what the service holds).
  static constexpr const char* kOutcomeUnknownText = cp949::text<"처리 결과를\n확인하지 못했습니다.">;

  TPage();
  ~TPage() override;

  // Set once, right after the page is made; the page keeps a reference.
  void setForm(TWindow* form);
  TWindow* getForm() const;
  // The page's facts applied to its form, before onCreate (the page
  // manager): the busy cover and label in place and hidden, the areas
  // stretched down to the bottom bar, the client container's flag.
  void applyRecord(const PageRecord& record);
  // The record applied, null before.
  const PageRecord* getRecord() const { return m_record; }

  virtual void onCreate() {}
  virtual void onShow(int /*arg*/) {}
  virtual void onFirstShown() {}
  // Runs the first request entry of the type (then the first for any type).
  void onRequestComplete(int requestType, int status) override;
  // The page's request table (PAGE_EVENT_TABLE); none here.
  virtual const PageRequestEntry* getRequestMap() const { return nullptr; }

  // Shared handlers: repaint the whole form and let later entries run (0);
  // consume the event and do nothing else (1).
  int onRootShown(TEvent& event);
  int swallowNotification(TEvent& event);

  // The component of the form with this id, when it is a T; null when it is
  // missing or of another class.
  template <class T = TComponent>
  T* find(uint32_t id) const {
    return dynamic_cast<T*>(findComponent(id));
  }

  // The input event that a raw-input component event (code 4) carries; null
  // for any other event.
  static const TEvent* rawInputOf(const TEvent& event);
  // True for the down stroke of the back key.
  static bool isBackKeyDown(const TEvent& keyEvent);

  // The busy animation over the record's cover and label (either may be
  // missing). Start shows the cover and ticks every 100 ms; stop ends it.
  void setBusyParts(TComponent* cover, TImageLabel* label);
  void startBusy();
  void stopBusy();
  bool isBusy() const;
  int getBusyFrame() const { return m_busyFrame; }
  // The common image of a busy frame (0 to 10).
  static int busyFrameImageId(int frame);

  // Shows the page's message box: the type picks the buttons, the id names
  // the message in the event 160 that the page's map receives when the box
  // closes; autoCloseMs above 0 closes it by itself. Returns at once.
  void showMessage(int type, int id, const char* text, int focusPart, int autoCloseMs);
  // The page's box, null before the first message.
  TAppMessageBox* getMessageBox() const;

  // The one rule of every page's failure notice: storage full (-20),
  // network failure (-22, -23), the unknown outcome of the request of this
  // type (-24: a reply lost after a request that changes the service's
  // holdings, outcomeUnknownText), else `otherwise` (the service's
  // message), else "실패했습니다.".
  static const char* failureText(int status, const char* otherwise = nullptr, int requestType = -1);
  static const char* outcomeUnknownText(int requestType);
  // The notice of a failed request: after a network failure or a lost reply
  // the web connection is closed; the page's box (type 1, id boxId) shows
  // the text and closes itself after autoCloseMs.
  void showFailureNotice(int status, int boxId, int autoCloseMs, const char* otherwise = nullptr,
                         int requestType = -1);
  // A request operation of the store answered -1: nothing was sent and no
  // completion will come. The connection is released and the request ends
  // here as refused (onRequestComplete(type, -1)); true when so.
  bool finishUnsent(int requestType, int sendResult);
  // The busy cover first, then the store's request: a completion that comes
  // while the request is being sent (storage full) finds the page busy and
  // ends it, and one that nothing sent ends as refused.
  void requestUnderBusy(int requestType, const std::function<int()>& send);

  // The one way home from any page of a booking: the booking given up (its
  // fields, the personal values and a pending phone payment's marker go,
  // TDataStore::endBooking), the connection released, every page above the
  // start page closed.
  void goHome();

  // The handset keys of a page with the numeric keypad (the raw input of its
  // form), one rule for every such page. While a request runs every key is
  // taken and does nothing. The select key and the arrows go on (they move
  // the focus and press the focused button); of any other key only the down
  // stroke is taken. With the keypad open the key goes to `typed` as the
  // keypad's button (TNumberPad::keyToButton: back is backspace, a key
  // without a button is dropped), except back on an empty field, which
  // leaves as back does with the keypad closed (`leave`); with it closed any
  // other key does nothing. Answers 1 for a key taken, 0 for one that goes on.
  int takeKeypadKey(const TEvent& event, TNumberPad* pad, const std::function<void(int button)>& typed,
                    const std::function<void()>& leave);

  // An unconsumed back key would take the form off the stack by itself: the
  // page closes through the page manager instead (TNotificationHandler).
  bool closeWindowOnBack(TWindow* window) override;

  // --- what PAGE_EVENTS builds its entries from (PageEvents.h) ---
  template <auto Handler>
  static constexpr PageEvent eventEntry(int code, uint32_t first, uint32_t last) {
    return PageEvent{TNotificationMapEntry{static_cast<TNotificationFunction>(&TPage::eventThunk<Handler>),
                                           static_cast<int32_t>(first), static_cast<int32_t>(last),
                                           static_cast<uint32_t>(code)},
                     {}};
  }
  template <auto Handler>
  static constexpr PageEvent backKeyEntry() {
    return PageEvent{TNotificationMapEntry{static_cast<TNotificationFunction>(&TPage::backKeyThunk<Handler>), -1, -1,
                                           static_cast<uint32_t>(ZIM_EVENT_RAW_INPUT)},
                     {}};
  }
  template <auto Handler>
  static constexpr PageEvent requestEntry(int type) {
    return PageEvent{{nullptr, 0, 0, 0}, PageRequestEntry{&TPage::requestThunk<Handler>, type}};
  }

 protected:
  // Stretches `area` down to the top of `bar` and sets the bar on the task
  // bar at the foot of the 800-pixel screen; answers the area's new height
  // (0, and nothing moved, when either is missing).
  int fitAboveBar(TComponent* area, TComponent* bar) const;
  // The component made the last child of its parent, so that it paints over
  // every sibling (a cover over components added after it in code).
  static void raiseToTop(TComponent* component);
  // Steps 1 to 8 of showMessage: the box made on first use and set up for
  // this message; null when it cannot be shown (no box, no stack).
  TAppMessageBox* prepareMessage(int type, int id, const char* text, int focusPart, int autoCloseMs);

  TDataStore* m_store = nullptr;

 private:
  template <class M>
  struct ClassOf;
  template <class C, class R, class... A>
  struct ClassOf<R (C::*)(A...)> {
    using type = C;
  };
  template <auto Handler>
  using PageOf = typename ClassOf<decltype(Handler)>::type;

  template <auto Handler>
  int eventThunk(TEvent& event) {
    auto* page = static_cast<PageOf<Handler>*>(this);
    if constexpr (std::is_invocable_v<decltype(Handler), PageOf<Handler>*, TEvent&>)
      return (page->*Handler)(event);
    else
      return (page->*Handler)();
  }
  template <auto Handler>
  int backKeyThunk(TEvent& event) {
    const TEvent* input = rawInputOf(event);
    if (!input || !isBackKeyDown(*input)) return 0;
    return eventThunk<Handler>(event);
  }
  template <auto Handler>
  void requestThunk(int type, int status) {
    auto* page = static_cast<PageOf<Handler>*>(this);
    if constexpr (std::is_invocable_v<decltype(Handler), PageOf<Handler>*, int, int>)
      (page->*Handler)(type, status);
    else
      (page->*Handler)(status);
  }

  TComponent* findComponent(uint32_t id) const;
  void busyTick();
  void showBusyFrame(int frame);

  TRef m_form;
  TRef m_box;
  TRef m_busyCover;
  TRef m_busyLabel;
  PageTimer m_busyTimer{this, &TPage::busyTick};
  int m_busyFrame = 0;
  const PageRecord* m_record = nullptr;
};
