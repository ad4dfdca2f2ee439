#pragma once
// A one-shot timer owned by a page and bound to one of its member functions:
//
//     PageTimer m_step{this, &TPageMovieInfo::onStep};
//     ...
//     m_step.start(100);   // onStep runs once, 100 ms later, on the UI thread
//
// Each timer is its own object, so timers of one page (and the base's busy
// animation) never share a tick number. Destroying the timer (with its page)
// stops it.
#include "base/ITimer.h"
#include "base/TRef.h"

class TPage;

class PageTimer : private ITimer {
 public:
  template <class Page>
  PageTimer(Page* page, void (Page::*onFire)())
      : m_page(page), m_onFire(static_cast<void (TPage::*)()>(onFire)) {}
  ~PageTimer() override;
  PageTimer(const PageTimer&) = delete;
  PageTimer& operator=(const PageTimer&) = delete;

  // Arms the timer; a timer that runs already keeps its countdown (TTimer).
  void start(int ms);
  // Stops it when it runs.
  void stop();
  bool isRunning() const;

 private:
  void onTimer(void* userData) override;

  TPage* m_page;
  void (TPage::*m_onFire)();
  TRef m_timer;  // the TTimer, made on the first start
};
