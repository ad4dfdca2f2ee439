/*
 * Shows text through a lazily made text layout, sizes itself to that text and scrolls a line that
 * is too wide. Text, alignment and line settings are passed on to the layout, while doLayout()
 * fits the bounds to what the layout measures. The marquee is a small state machine driven by one
 * timer: updateMarquee() moves it from idle to waiting, onTimer() from waiting to scrolling, and
 * resetMarquee() back to idle. Mode, alignment, direction and marquee state share one flag word in
 * the record. Methods check for a missing record, so a label whose record could not be made stays
 * usable but empty.
 */
#include "widgets/TLabel.h"

#include "base/TObjTString.h"
#include "base/TRef.h"
#include "base/TTimer.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "ui/TApplication.h"
#include "ui/TComponentUi.h"
#include "widgets/LookProperties.h"
#include "widgets/TMultiLineTextLayout.h"

namespace {
constexpr uint32_t kModeMask = 0xFu;
constexpr int kAlignShift = 4;
// Six bits, 4 to 9, so alignments 0 to 63 fit and higher bits are cut off. The default 17 is
// stored as 17 << 4 = 272, above the four mode bits.
constexpr uint32_t kAlignMask = 0x3Fu << kAlignShift;
constexpr uint32_t kFixedHeight = 0x400u;
constexpr uint32_t kFixedSpacing = 0x800u;
constexpr uint32_t kAltTextEnabled = 0x1000u;
constexpr uint32_t kEntersFromRight = 0x10000u;
constexpr int kStateShift = 17;
constexpr uint32_t kStateMask = 0x3u << kStateShift;
constexpr int kDefaultAlignment = 17;
const char kOutlineMargin[] = "scrollPane.outlineMargin";
}  // namespace

struct TLabel::Record {
  TRef layout;
  TRef timer;
  uint32_t flags;
  int stepInterval;
  int startDelay;
  int offset;
  TString altText;
};

TLabel::TLabel() : m_record(zimNew<Record>()) {
  if (!m_record) return;
  m_record->flags = MARQUEE_ON_FOCUS | (static_cast<uint32_t>(kDefaultAlignment) << kAlignShift);
  m_record->stepInterval = 50;
  m_record->startDelay = 800;
  m_record->altText = "..";
}

TLabel::TLabel(const TString& text) : TLabel() {
  // The text goes straight to the layout, without the dirty marks and repaint that setText() adds
  // for a label already in use.
  if (TTextLayout* layout = getTextLayout()) layout->setText(text, false);
}

TLabel::~TLabel() {
  if (!m_record) return;
  // The timer calls back into this label, so it is stopped and detached before the record that
  // holds it is deleted.
  if (auto* timer = m_record->timer.as<TTimer>()) {
    if (timer->isRunning()) timer->resetTimer();
    timer->setRunnable(nullptr);
  }
  zimDelete(m_record);
  m_record = nullptr;
}

// ---------------------------------------------------------------- text

TTextLayout* TLabel::getTextLayout() {
  if (!m_record) return nullptr;
  // Every text method comes through here, so even a plain getText() makes the layout. Callers must
  // still expect null, which is the answer when the record or the layout could not be made.
  if (!m_record->layout) {
    TMultiLineTextLayout* layout = TMultiLineTextLayout::create();
    if (!layout) return nullptr;
    layout->setAlignment(getAlignment());
    m_record->layout = layout;
    layout->release();  // the record holds it now
  }
  return m_record->layout.as<TTextLayout>();
}

void TLabel::setText(const TString& text) {
  TTextLayout* layout = getTextLayout();
  // Setting the same text again is free: no new layout and no repaint.
  if (!layout || layout->getText() == text) return;
  layout->setText(text, true);
  setUiLayoutDirty(true);
  setLayoutDirty(true, false);
  repaint();
}

TString TLabel::getText() {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getText() : TString();
}

void TLabel::setAltText(const TString& text) {
  if (m_record) m_record->altText = text;
}

TString TLabel::getAltText() const { return m_record ? m_record->altText : TString(); }

bool TLabel::isAltTextEnabled() const { return m_record && (m_record->flags & kAltTextEnabled); }

void TLabel::setAltTextEnabled(bool enabled) {
  if (!m_record) return;
  // The layout is marked dirty only on a real change, so repeating the current setting costs no
  // new text layout.
  if (enabled != isAltTextEnabled()) {
    if (TTextLayout* layout = getTextLayout()) layout->setDirty(true);
  }
  if (enabled) m_record->flags |= kAltTextEnabled;
  else m_record->flags &= ~kAltTextEnabled;
}

int TLabel::getAlignment() const {
  return m_record ? static_cast<int>((m_record->flags & kAlignMask) >> kAlignShift) : kDefaultAlignment;
}

void TLabel::setAlignment(int alignment) {
  if (!m_record) return;
  m_record->flags = (m_record->flags & ~kAlignMask) | ((static_cast<uint32_t>(alignment) << kAlignShift) & kAlignMask);
  // The layout is given the stored value, not the argument, so both agree even when the mask cut
  // bits off.
  if (TTextLayout* layout = getTextLayout()) layout->setAlignment(getAlignment());
}

bool TLabel::isMultiLine() {
  TTextLayout* layout = getTextLayout();
  return layout && layout->isMultiLine();
}

void TLabel::setMultiLine(bool multiLine) {
  if (TTextLayout* layout = getTextLayout()) layout->setMultiLine(multiLine);
}

int TLabel::getLineWidth(int line) {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getLineWidth(line) : -1;
}

void TLabel::setLineHeight(int height, bool fixed) {
  TTextLayout* layout = getTextLayout();
  if (!m_record || !layout) return;
  if (fixed) {
    m_record->flags |= kFixedHeight;
  } else if ((m_record->flags & kFixedHeight) && layout->getLineHeightValue() >= 0) {
    return;
  }
  layout->setLineHeight(height);
  setLayoutDirty(true, false);
}

int TLabel::getLineHeight() {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getLineHeight(-1) : 0;
}

void TLabel::setLineSpacing(int spacing, bool fixed) {
  TTextLayout* layout = getTextLayout();
  if (!m_record || !layout) return;
  if (fixed) {
    m_record->flags |= kFixedSpacing;
  } else if ((m_record->flags & kFixedSpacing) && layout->getLineSpacingValue() >= 0) {
    return;
  }
  layout->setLineSpacing(spacing);
  setLayoutDirty(true, false);
}

int TLabel::getLineSpacing() {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getLineSpacing() : 0;
}

// ---------------------------------------------------------------- component

void TLabel::setBounds(const TRectangle& rect) {
  TComponent::setBounds(rect);
  // The layout must follow the label's bounds, because the marquee compares the line width with
  // the layout's own width.
  if (TTextLayout* layout = getTextLayout()) layout->setBounds(rect);
}

bool TLabel::setFocus(bool focused, const TEvent* event) {
  const bool answer = TComponent::setFocus(focused, event);
  if (focused) updateMarquee();
  else if (getMarqueeMode() != MARQUEE_ALWAYS) resetMarquee();
  return answer;
}

void TLabel::setFocusVisible(bool visible, bool notify) {
  TComponent::setFocusVisible(visible, notify);
  if (visible) updateMarquee();
  else if (getMarqueeMode() != MARQUEE_ALWAYS) resetMarquee();
}

bool TLabel::doLayout() {
  if (!isOptionFlag()) return false;
  TComponent::doLayout();
  getUi();  // made from the UI set when missing
  if (isUiLayoutDirty()) {
    layoutByUi();
    setUiLayoutDirty(false);
  }
  TTextLayout* layout = getTextLayout();
  if (!layout) return false;
  TRectangle laidOut, minimum, maximum;
  getLaidOutBounds(laidOut);
  getMinimumBounds(minimum);
  getMaximumBounds(maximum);
  int width = laidOut.getWidth();
  int height = laidOut.getHeight();
  // Only a single line sets its own width, and only if the laid-out, minimum and maximum widths
  // are not all equal. With limits 40 and 120, a line of 150 gives 120 and one of 30 gives 40. The
  // minimum is applied last, so it wins if the limits cross.
  if (!layout->isMultiLine() &&
      !(laidOut.getWidth() == minimum.getWidth() && minimum.getWidth() == maximum.getWidth())) {
    width = layout->getLineWidth(0);
    if (width > maximum.getWidth()) width = maximum.getWidth();
    if (width < minimum.getWidth()) width = minimum.getWidth();
  }
  // The height follows the text for multi-line labels too, by the same rule: three equal heights
  // mean it is fixed.
  if (!(laidOut.getHeight() == minimum.getHeight() && minimum.getHeight() == maximum.getHeight())) {
    height = layout->getTextHeight();
    if (height > maximum.getHeight()) height = maximum.getHeight();
    if (height < minimum.getHeight()) height = minimum.getHeight();
  }
  if (width == laidOut.getWidth() && height == laidOut.getHeight()) return false;
  // The mark is read before the resize and put back after it, so an outline margin already applied
  // stays marked as such. The cast relies on this property holding a TObjTString.
  auto* margin = static_cast<TObjTString*>(get(TString(kOutlineMargin)));
  const bool applied = margin && margin->getString() == "applied";
  setBounds(TRectangle(laidOut.getX(), laidOut.getY(), width, height));
  setUiLayoutDirty(true);
  if (applied) put(TString(kOutlineMargin), new TObjTString(TString("applied")));
  // Sent after the new bounds are in place, so a handler that asks for them gets the new size.
  fireEvent(ZIM_EVENT_RESIZED, 0);
  repaint();
  return true;
}

// ---------------------------------------------------------------- marquee

int TLabel::getMarqueeMode() const {
  return m_record ? static_cast<int>(m_record->flags & kModeMask) : MARQUEE_ON_FOCUS;
}

void TLabel::setMarqueeMode(int mode) {
  if (!m_record) return;
  uint32_t flags = m_record->flags & ~kModeMask;
  // Modes 0 and 1 are both stored as MARQUEE_ON_FOCUS and differ only in the direction bit, which
  // 1 sets and 0 clears. Other modes keep their low four bits and leave the direction alone.
  if (mode == 0 || mode == 1) {
    flags |= MARQUEE_ON_FOCUS;
    if (mode == 1) flags |= kEntersFromRight;
    else flags &= ~kEntersFromRight;
  } else {
    flags |= static_cast<uint32_t>(mode) & kModeMask;
  }
  m_record->flags = flags;
  // The order matters: updateMarquee() acts only on an idle marquee, so the old run has to end
  // before the new mode can start one.
  resetMarquee();
  updateMarquee();
}

void TLabel::setMarqueeEntersFromRight(bool fromRight) {
  if (!m_record) return;
  if (fromRight) m_record->flags |= kEntersFromRight;
  else m_record->flags &= ~kEntersFromRight;
}

bool TLabel::isMarqueeEnteringFromRight() const { return m_record && (m_record->flags & kEntersFromRight); }

void TLabel::setMarqueeStepInterval(int ms) {
  if (m_record) m_record->stepInterval = ms;
}
int TLabel::getMarqueeStepInterval() const { return m_record ? m_record->stepInterval : 0; }

void TLabel::setMarqueeStartDelay(int ms) {
  if (m_record) m_record->startDelay = ms;
}
int TLabel::getMarqueeStartDelay() const { return m_record ? m_record->startDelay : 0; }

int TLabel::getMarqueeState() const {
  return m_record ? static_cast<int>((m_record->flags & kStateMask) >> kStateShift) : MARQUEE_IDLE;
}

void TLabel::setMarqueeState(int state) {
  if (!m_record) return;
  m_record->flags = (m_record->flags & ~kStateMask) | ((static_cast<uint32_t>(state) << kStateShift) & kStateMask);
}

int TLabel::getMarqueeOffset() const { return m_record ? m_record->offset : 0; }

void TLabel::setMarqueeOffset(int offset) {
  if (m_record) m_record->offset = offset;
}

TTimer* TLabel::marqueeTimer() {
  if (!m_record) return nullptr;
  if (!m_record->timer) {
    auto* timer = new TTimer(true);
    if (!timer) return nullptr;
    timer->setRunnable(this);
    m_record->timer = timer;
  }
  return m_record->timer.as<TTimer>();
}

void TLabel::startMarquee() {
  TTimer* timer = marqueeTimer();
  // A timer already running is left alone, so repeated calls do not push the start further away. A
  // timer also implies a record, so the delay can be read without another check.
  if (timer && !timer->isRunning()) timer->setTimer(m_record->startDelay, nullptr);
}

void TLabel::stopMarquee() {
  auto* timer = m_record ? m_record->timer.as<TTimer>() : nullptr;
  if (timer && timer->isRunning()) timer->resetTimer();
}

void TLabel::restartMarqueeStep() {
  auto* timer = m_record ? m_record->timer.as<TTimer>() : nullptr;
  if (timer && !timer->isRunning()) timer->setTimer(m_record->stepInterval, nullptr);
}

void TLabel::resetMarquee() {
  // Leaving early when idle spares a repaint each time a label that was not scrolling loses focus.
  if (!m_record || getMarqueeState() == MARQUEE_IDLE) return;
  stopMarquee();
  setMarqueeState(MARQUEE_IDLE);
  m_record->offset = 0;
  repaint();
}

// Starts the marquee if the mode, the state, the width and the focus all allow it; otherwise it
// changes nothing, so it can be called after any change that might matter.
void TLabel::updateMarquee() {
  if (!m_record) return;
  const int mode = getMarqueeMode();
  if (mode == MARQUEE_NEVER || getMarqueeState() != MARQUEE_IDLE) return;
  TRectangle bounds;
  getBounds(bounds);
  if (bounds.getWidth() <= 0) return;
  TTextLayout* layout = getTextLayout();
  // Only the first line is measured, and it must be wider than the layout: 140 in a layout of 100
  // scrolls, 100 in 100 does not.
  if (!layout || layout->getLineWidth(0) <= layout->getBounds().getWidth()) return;
  const bool showsFocus = TApplication::isTouchMode() ? isFocusVisible() : isFocused();
  if (!(mode == MARQUEE_ALWAYS || (mode == MARQUEE_ON_FOCUS && showsFocus))) return;
  setMarqueeState(MARQUEE_WAITING);
  startMarquee();
}

void TLabel::onTimer(void* userData) {
  (void)userData;
  if (!m_record) return;
  // An event handler may let a held label go meanwhile.
  TRef keep(refCount() > 0 ? this : nullptr);
  switch (getMarqueeState()) {
    case MARQUEE_IDLE:
      stopMarquee();
      break;
    case MARQUEE_WAITING: {
      // The start delay is over, so from here the step interval applies: with the defaults, 800 ms
      // of waiting and then 50 ms per step.
      restartMarqueeStep();
      setMarqueeState(MARQUEE_SCROLLING);
      TRectangle bounds;
      getBounds(bounds);
      // Entering from the right starts one label width before the text's beginning: a label 100
      // wide starts at -100 and, with a step of 4, reaches 0 after 25 steps.
      m_record->offset = isMarqueeEnteringFromRight() ? -bounds.getWidth() : 0;
      break;
    }
    default: {
      // Without a step from the look the text cannot move: the marquee ends
      // instead of ticking in place.
      TComponentUi* look = getUi();
      const auto* step = look ? static_cast<const int*>(look->getProperty(lookprop::kLabelMarqueeStep)) : nullptr;
      if (!step || *step <= 0) {
        resetMarquee();
        return;
      }
      // Armed before the wrap event goes out, so a handler that resets the marquee also stops this
      // next tick.
      restartMarqueeStep();
      m_record->offset += *step;
      TTextLayout* layout = getTextLayout();
      // Past the end of the line the offset jumps back by the layout's width, whatever the
      // starting direction. With a line of 140, a layout of 100 and a step of 4, offset 140 is
      // still shown, and 144 becomes -100 and sends the event.
      if (layout && m_record->offset > layout->getLineWidth(0)) {
        m_record->offset = -layout->getBounds().getWidth();
        fireEvent(kEventMarqueeWrapped, 0);
      }
      break;
    }
  }
  repaint();
}
