/*
 * Flips through its children by a timer that each tick arms again, while paint applies the current
 * index by showing that one child.
 */
#include "widgets/TAnimationPane.h"

#include "base/TTimer.h"

TAnimationPane::TAnimationPane() {
  m_timer = new TTimer();
  if (m_timer) {
    m_timer->addRef();
    m_timer->setRunnable(this);
  }
}

TAnimationPane::~TAnimationPane() {
  if (m_timer) {
    // Stopped and detached before release, so a timer still referenced elsewhere cannot call a
    // destroyed pane.
    m_timer->resetTimer();
    m_timer->setRunnable(nullptr);
    m_timer->release();
    m_timer = nullptr;
  }
}

bool TAnimationPane::paint(CZimGraphics* graphics) {
  const int count = getChildCount();
  TRectangle bounds;
  getBounds(bounds);
  for (int i = 0; i < count; ++i) {
    TComponent* child = getChildAt(i);
    if (!child) continue;
    child->setVisible(i == m_frame);
    if (i == m_frame) child->setBounds(TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()));
  }
  return TContainer::paint(graphics);
}

void TAnimationPane::onTimer(void* userData) {
  (void)userData;
  const int count = getChildCount();
  // An empty pane returns before arming again, so ticking ends until start().
  if (count <= 0) return;
  // Wraps: with three children, 2 is followed by 0.
  m_frame = (m_frame + 1) % count;
  if (m_timer) m_timer->setTimer(m_interval, nullptr);
  repaint();
}

void TAnimationPane::start() {
  if (m_timer) m_timer->setTimer(m_interval, nullptr);
}

void TAnimationPane::stop() {
  if (m_timer && m_timer->isRunning()) m_timer->resetTimer();
}

bool TAnimationPane::isRunning() const { return m_timer && m_timer->isRunning(); }
