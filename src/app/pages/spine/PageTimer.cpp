/*
 * Runs a page's member function from a TTimer that is created on the first start and reused by
 * later ones.
 */
#include "app/pages/spine/PageTimer.h"

#include "app/pages/spine/TPage.h"
#include "base/TTimer.h"

PageTimer::~PageTimer() {
  if (auto* timer = m_timer.as<TTimer>()) {
    timer->resetTimer();
    // Detached too, so a TTimer that outlives this object holds no pointer to it.
    timer->setRunnable(nullptr);
  }
}

void PageTimer::start(int ms) {
  if (!m_timer) {
    auto* timer = new TTimer(true);
    timer->setRunnable(this);
    m_timer.assign(timer);
  }
  m_timer.as<TTimer>()->setTimer(ms, nullptr);
}

void PageTimer::stop() {
  if (auto* timer = m_timer.as<TTimer>(); timer && timer->isRunning()) timer->resetTimer();
}

bool PageTimer::isRunning() const {
  auto* timer = m_timer.as<TTimer>();
  return timer && timer->isRunning();
}

void PageTimer::onTimer(void*) { (m_page->*m_onFire)(); }
