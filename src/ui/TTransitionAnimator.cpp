/*
 * Blends from a saved picture of the old screen to the newly painted one, driven by a timer.
 * captureFromFrame has to run before the windows change and start after it; start paints and
 * copies the new screen, then each tick of onTimer advances the step and renderFrame composes and
 * presents it. The frames are built in the same surface the stack paints to, so both pictures are
 * copied out of it before the first frame is drawn.
 */
#include "ui/TTransitionAnimator.h"

#include <cstring>

#include "base/TEvent.h"
#include "base/TRef.h"
#include "base/TTimer.h"
#include "base/ZimCodes.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TTransition.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {
ITransitionAnimator* makeAnimator(TWindowStack* stack) { return new TTransitionAnimator(stack); }
}  // namespace

TTransitionAnimator::TTransitionAnimator(TWindowStack* stack) : m_transition(new TTransition()), m_stack(stack) {
  m_transition->addRef();
}

// The timer is stopped before it is released, so that no tick reaches the destroyed animator.
TTransitionAnimator::~TTransitionAnimator() {
  if (m_timer) {
    m_timer->resetTimer();
    m_timer->release();
  }
  m_transition->release();
}

void TTransitionAnimator::install() { TWindowStack::setTransitionAnimatorFactory(&makeAnimator); }

// Called before each copy or render, so that the transition's buffers match the byte count
// computed from the same width and height. An empty screen answers false and the caller gives up.
bool TTransitionAnimator::syncFrameSize(int& width, int& height) {
  TRectangle screen;
  m_stack->getScreenRect(screen);
  width = screen.getWidth();
  height = screen.getHeight();
  if (width <= 0 || height <= 0) return false;
  m_transition->setFrameSize(width, height);
  return true;
}

void TTransitionAnimator::captureFromFrame() {
  CZimGraphics* graphics = m_stack ? m_stack->getGraphics() : nullptr;
  int w = 0, h = 0;
  if (!graphics || !syncFrameSize(w, h)) return;
  // A turned picture is not what the windows showed: no frame of it is
  // composed with the new screen.
  m_oldFrameMissing = CZimGraphics::isPictureTurned();
  if (m_oldFrameMissing) return;
  uint16_t* surface = graphics->lockBuffer();
  uint16_t* old = m_transition->getFromBuffer();
  if (surface && old) std::memcpy(old, surface, static_cast<size_t>(w) * h * sizeof(uint16_t));
}

// Whole milliseconds, rounded down: 500 ms in 12 steps gives 41, so the ticks add up to 492. Zero
// steps give 0 instead of a division by zero.
int TTransitionAnimator::getPeriod() const {
  const int steps = m_transition->getSteps();
  return steps > 0 ? m_transition->getDuration() / steps : 0;
}

void TTransitionAnimator::start(TWindow* /*window*/, int effect, int duration, int steps, int elastic) {
  if (!m_stack) return;
  // A transition still running is cut off here, without its done event.
  stop();
  if (!m_transition->begin(effect, duration, steps, elastic != 0)) return;
  CZimGraphics* graphics = m_stack->getGraphics();
  int w = 0, h = 0;
  if (!graphics || !syncFrameSize(w, h)) return;
  m_stack->markAllDirty();
  TRectangle screen;
  m_stack->getScreenRect(screen);
  m_stack->paint(screen, false, false);
  if (!m_timer) {
    m_timer = new TTimer(true);
    m_timer->addRef();
    m_timer->setRunnable(this);
  }
  m_timer->setTimer(getPeriod(), nullptr);
  uint16_t* surface = graphics->lockBuffer();
  uint16_t* next = m_transition->getToBuffer();
  const size_t bytes = static_cast<size_t>(w) * h * sizeof(uint16_t);
  // This copy must come before renderFrame, which overwrites the surface with the first composed
  // frame.
  if (surface && next) std::memcpy(next, surface, bytes);
  // Without an old frame every frame shows the new screen; the transition
  // keeps its time, so the new top window still hears its end.
  m_newScreenOnly = m_oldFrameMissing;
  m_oldFrameMissing = false;
  renderFrame();
}

void TTransitionAnimator::stop() {
  if (m_timer) m_timer->resetTimer();
}

bool TTransitionAnimator::isRunning() { return m_timer && m_timer->isRunning(); }

void TTransitionAnimator::renderFrame() {
  CZimGraphics* graphics = m_stack->getGraphics();
  int w = 0, h = 0;
  if (!graphics || !syncFrameSize(w, h)) return;
  uint16_t* surface = graphics->lockBuffer();
  const uint16_t* next = m_newScreenOnly ? m_transition->getToBuffer() : nullptr;
  if (next && surface)
    std::memcpy(surface, next, static_cast<size_t>(w) * h * sizeof(uint16_t));
  else
    m_transition->render(surface);
  TRectangle screen;
  m_stack->getScreenRect(screen);
  graphics->present(screen);
}

void TTransitionAnimator::onTimer(void*) {
  // The event handler below may drop the last other reference to this animator.
  TRef hold(this);
  m_transition->setStep(m_transition->getStep() + 1);
  renderFrame();
  // The test follows the drawing, so the final step is shown too. Until then each tick arms the
  // next one.
  if (m_transition->getStep() < m_transition->getSteps()) {
    m_timer->setTimer(getPeriod(), nullptr);
    return;
  }
  // Stopped before the event, so that a window pushed from its handler
  // starts a transition of its own that nothing here cuts short.
  stop();
  m_stack->clearDirtyRect();
  if (TWindow* top = m_stack->getTopWindow()) {
    // The handler may close the window, which must live until handleEvent returns.
    TRef holdTop(top);
    TEvent done;
    done.setComponentEvent(top, ZIM_EVENT_TRANSITION_DONE, 0);
    top->handleEvent(done);
  }
}
