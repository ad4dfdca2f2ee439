/*
 * Turns touches on a scroll bar into a new scroll offset and reports it to the owner through
 * newValue. A press asks contains for the part under the point and moves the value by a line or a
 * page, or notes where a thumb drag begins; later moves work from that note. Values from a touch
 * pass clampValue before they are stored, while setValue takes any number. The owner is only asked
 * to repaint here: applying newValue to the content is left to it.
 */
#include "widgets/TScrollBar.h"

#include <algorithm>

#include "graphics/TBackground.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/LookProperties.h"

namespace {

constexpr uint32_t kPartMask = 0xFu;
// Set while the last press hit no part, and from the start, so that a repeat without a successful
// press does nothing.
constexpr uint32_t kMissedBit = 1u << 4;

// Lengths are never negative.
int nonNegative(int v) { return std::max(v, 0); }

}  // namespace

struct TScrollBar::Record {
  // The numbers take the whole int range: content may be far longer than
  // 32767 pixels.
  int value = 0;
  int maximum = 0;
  int pageSize = 0;
  int32_t orientation = 0;
  int lineStep = 0;
  int dragStartValue = 0;
  CZimPoint dragStart;
  uint32_t flags = kMissedBit;
};

TScrollBar::TScrollBar() : m_barRecord(new Record()) {}

TScrollBar::~TScrollBar() { delete m_barRecord; }

int TScrollBar::getValue() { return m_barRecord->value; }
void TScrollBar::setValue(int value) { m_barRecord->value = value; }
int TScrollBar::getMaximum() { return m_barRecord->maximum; }

void TScrollBar::setMaximum(int maximum) {
  m_barRecord->maximum = nonNegative(maximum);
  setUiLayoutDirty(true);
}

int TScrollBar::getPageSize() { return m_barRecord->pageSize; }
void TScrollBar::setPageSize(int pageSize) { m_barRecord->pageSize = nonNegative(pageSize); }
int TScrollBar::getLineStep() { return m_barRecord->lineStep; }
void TScrollBar::setLineStep(int step) { m_barRecord->lineStep = nonNegative(step); }
int TScrollBar::getOrientation() { return m_barRecord->orientation; }
void TScrollBar::setOrientation(int orientation) { m_barRecord->orientation = orientation; }
int TScrollBar::getPressedPart() const { return static_cast<int>(m_barRecord->flags & kPartMask); }

TScrollBar* TScrollBar::getOrCreate(TRef& slot) {
  if (!slot) slot = new TScrollBar();
  return slot.as<TScrollBar>();
}

// Between 0 and maximum - page size; content that fits in one page has
// nowhere to scroll, so a page larger than the maximum gives 0, never a
// negative offset.
int TScrollBar::clampValue(int v) {
  const int limit = std::max(0, m_barRecord->maximum - m_barRecord->pageSize);
  if (v < 0) return 0;
  // With maximum 1000 and page size 300 the limit is 700, the offset at which the last page just
  // fills the view.
  if (v >= limit) return limit;
  return v;
}

void TScrollBar::repaintInOwner(TComponent* owner) {
  if (owner == nullptr) return;
  TRectangle rect;
  getBounds(rect);
  // The bar lies in the owner's own frame: an owner that scrolls its content
  // (whose offset is not its position) must not move the bar with it.
  TRectangle ownerBounds;
  owner->getBounds(ownerBounds);
  CZimPoint offset;
  owner->getOffset(offset);
  // Undoes what the owner's offset contains beyond its position. A scroll pane at y 20 scrolled by
  // 100 answers the offset -80, so the rectangle moves by 20 + 80 = 100, and the pane's
  // repaintRect takes the 100 off again.
  rect.move(CZimPoint(ownerBounds.getX() - offset.x, ownerBounds.getY() - offset.y));
  owner->repaintRect(rect);
}

int TScrollBar::handleTouch(TComponent* owner, const TEvent& event, int& newValue) {
  Record& r = *m_barRecord;
  const int action = event.getSubType();
  const CZimPoint point = event.getPoint();
  switch (action) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_REPEAT:
    case ZIM_TOUCH_DOUBLE_CLICK: {
      if (action == ZIM_TOUCH_REPEAT && (r.flags & kMissedBit)) return TOUCH_UNCHANGED;
      r.flags &= ~kMissedBit;
      // The part must fit the four bits under kPartMask; a larger answer would spill into
      // kMissedBit.
      const int part = std::clamp(contains(event), 0, 15);
      r.flags = (r.flags & ~kPartMask) | static_cast<uint32_t>(part);
      int v = r.value;
      switch (part) {
        case PART_NONE: r.flags |= kMissedBit; break;
        case PART_LINE_BACK: v -= r.lineStep; break;
        case PART_PAGE_BACK: v -= r.pageSize; break;
        case PART_PAGE_FORWARD: v += r.pageSize; break;
        case PART_LINE_FORWARD: v += r.lineStep; break;
        case PART_THUMB:
          // The drag is measured from this value and point, not from the previous move, so
          // rounding in the division does not add up over many moves.
          r.dragStartValue = r.value;
          r.dragStart = point;
          break;
        default: break;
      }
      v = clampValue(v);
      newValue = v;
      if (v == r.value) return TOUCH_UNCHANGED;
      setValue(v);
      repaintInOwner(owner);
      return part;
    }
    case ZIM_TOUCH_MOVE: {
      if ((r.flags & kPartMask) != PART_THUMB) return TOUCH_UNCHANGED;
      TRectangle bounds;
      getBounds(bounds);
      int track = bounds.getHeight();
      if (TComponentUi* look = getUi()) {
        if (auto* background = static_cast<TBackground*>(look->getProperty(lookprop::kScrollBarKeyTrack))) {
          TRectangle margins;  // left, top, right, bottom
          background->getMargins(margins);
          // Here the rectangle carries four margins, so getHeight is the bottom margin and not a
          // size.
          track -= margins.getY() + margins.getHeight();
        }
      }
      // A bar with no track left cannot be dragged (and must not divide by 0).
      if (track < 1) {
        newValue = r.value;
        return TOUCH_UNCHANGED;
      }
      // Finger travel is scaled from track to content: with maximum 1000 and a track of 200,
      // moving 20 pixels gives 1000 * 20 / 200 = 100. The product is formed in 64 bits because a
      // long content times the travel can exceed an int.
      const int64_t moved = static_cast<int64_t>(r.maximum) * (point.y - r.dragStart.y) / track;
      int v = static_cast<int>(std::clamp<int64_t>(r.dragStartValue + moved, -65536, 65536));
      v = clampValue(v);
      newValue = v;
      if (v == r.value) return TOUCH_UNCHANGED;
      setValue(v);
      TContainer* parent = owner ? owner->getParent() : nullptr;
      TWindow* window = owner ? owner->getWindow() : nullptr;
      if (parent != nullptr && window != nullptr) {
        TRectangle ownerBounds;
        owner->getBounds(ownerBounds);
        CZimPoint at;
        parent->getAbsolutePosition(at);
        TRectangle rect(bounds);
        rect.move(CZimPoint(ownerBounds.getX() + at.x, ownerBounds.getY() + at.y));
        window->repaintRect(rect);
      } else {
        repaintInOwner(owner);
      }
      return TOUCH_DRAGGED;
    }
    case ZIM_TOUCH_RELEASE:
      newValue = r.value;
      return TOUCH_RELEASED;
    default:
      return TOUCH_IGNORED;
  }
}
