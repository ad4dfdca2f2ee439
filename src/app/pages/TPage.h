#pragma once
// The base of every page: the handler of one window (its form) read from the
// resource files. Component events of the form reach the page's static
// notification map; request completions of the data store arrive through
// onRequestComplete on the UI thread. The base also runs the busy animation
// of pages that make requests and shows the page's message boxes.
//
// Pages are reference counted: the page manager holds one reference, and the
// window holds another while it hands the page an event, so that a page that
// closes itself from one of its handlers lives until that handler returns.
#include "app/data/IRequestTarget.h"
#include "base/Cp949Text.h"
#include "base/ITimer.h"
#include "base/TRef.h"
#include "ui/TNotificationHandler.h"

class TAppMessageBox;
class TComponent;
class TDataStore;
class TImageLabel;
class TWindow;

class TPage : public TNotificationHandler, public IRequestTarget, public ITimer {
 public:
  // The busy animation's timer argument, and its frame period.
  static constexpr int kBusyTick = 1000;
  static constexpr int kBusyPeriodMs = 100;
  static constexpr int kBusyFrameCount = 11;
  // The notices of a request that failed for want of storage or of a connection.
  static constexpr const char* kStorageFullText =
      cp949::text<"저장공간이 부족합니다.\n저장공간 확보 후\n다시 시도하십시오.">;
  static constexpr const char* kNetworkFailureText = cp949::text<"네트워크 접속에 실패했습니다.">;

  TPage();
  ~TPage() override;

  // Set once, right after the page is made; the page keeps a reference.
  void setForm(TWindow* form);
  TWindow* getForm() const;

  virtual void onCreate() {}
  virtual void onShow(int /*arg*/) {}
  virtual void onFirstShown() {}
  void onRequestComplete(int /*requestType*/, int /*status*/) override {}

  // Shared handlers: repaint the whole form and let later records run (0);
  // consume the event and do nothing else (1).
  int onRootShown(TEvent& event);
  int swallowNotification(TEvent& event);

  // The busy animation over the given cover and image label (either may be
  // null). Start shows the cover and ticks every 100 ms; stop ends it.
  void setBusyParts(TComponent* cover, TImageLabel* label);
  void startBusy();
  void stopBusy();
  bool isBusy() const;
  int getBusyFrame() const { return m_busyFrame; }
  // The common image of a busy frame (0 to 10).
  static int busyFrameImageId(int frame);

  // kBusyTick advances the busy animation; pages that use other timer
  // arguments override this and pass kBusyTick on.
  void onTimer(void* arg) override;

  // Shows the page's message box: the type picks the buttons, the id names
  // the message in the event 160 that the page's map receives when the box
  // closes; autoCloseMs above 0 closes it by itself. Returns at once.
  void showMessage(int type, int id, const char* text, int focusPart, int autoCloseMs);
  // The page's box, null before the first message.
  TAppMessageBox* getMessageBox() const;

 protected:
  // Steps 1 to 8 of showMessage: the box made on first use and set up for
  // this message; null when it cannot be shown (no box, no stack).
  TAppMessageBox* prepareMessage(int type, int id, const char* text, int focusPart, int autoCloseMs);

  // The page's one-shot timers call the page back (onTimer) with their tick
  // as the argument. Starting one makes it into its slot when the slot holds
  // none; stopping leaves it there; dropping unhooks the page and lets it go.
  void startPageTimer(TRef& slot, int ms, int tick);
  static void stopPageTimer(const TRef& slot);
  static void dropPageTimer(TRef& slot);

  // Stretches `area` down to the top of `bar` and sets the bar on the task
  // bar at the foot of the 800-pixel screen; answers the area's new height
  // (0, and nothing moved, when either is missing).
  int fitAboveBar(TComponent* area, TComponent* bar) const;

  TDataStore* m_store = nullptr;

 private:
  void busyTick();

  TRef m_form;
  TRef m_box;
  TRef m_busyCover;
  TRef m_busyLabel;
  TRef m_busyTimer;
  int m_busyFrame = 0;
};

// A map record for a handler of a page class.
template <class Page>
constexpr TNotificationMapEntry pageMapEntry(int (Page::*handler)(TEvent&), int32_t firstId, int32_t lastId,
                                             uint32_t code) {
  return TNotificationMapEntry{static_cast<TNotificationFunction>(handler), firstId, lastId, code};
}
// The record that ends a map.
inline constexpr TNotificationMapEntry kPageMapEnd{nullptr, 0, 0, 0};
