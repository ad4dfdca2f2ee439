#pragma once
// A container whose children together are longer than the pane along one
// axis. The pane shows them through a window that starts at a scroll offset,
// keeps the range of children in view, moves the focus with the arrow keys
// while keeping the focused child visible, scrolls by line steps where no
// child takes the focus, and follows the stylus: a drag scrolls the content,
// a flick keeps it moving and slowing down, and content dragged or flung
// past an end springs back. Its scroll bar shows the position.
#include <cstdint>

#include "base/ITimer.h"
#include "base/TClassDecl.h"
#include "base/TColor.h"
#include "base/TRef.h"
#include "ui/TContainer.h"

class TImage;
class TScrollBar;
class TTimer;

class TScrollPane : public TContainer, public ITimer {
  QEV_CLASS(TScrollPane, TContainer, kindOf::base | kindOf::root | kindOf::chain);

 public:
  // Flag bits of the pane.
  enum : uint32_t {
    SFLAG_DIRECTION_MASK = 3u,        // 0 vertical, 1 horizontal
    SFLAG_KEY_MODE_SHIFT = 2,         // bits 2-3: key scrolling mode 0, 1 or 2
    SFLAG_KEY_MODE_MASK = 3u << 2,
    SFLAG_OPTION4 = 1u << 4,          // page keys take part in key scrolling
    SFLAG_SCROLLING = 1u << 5,
    SFLAG_OPTION6 = 1u << 6,
    SFLAG_SCROLL_BAR = 1u << 16,
    SFLAG_RANGE_DIRTY = 1u << 17,
    SFLAG_OPTION18 = 1u << 18,
    SFLAG_TAP_PENDING = 1u << 19,
    SFLAG_BAR_ALWAYS = 1u << 20,
    SFLAG_KINETIC = 1u << 21,
    SFLAG_TOUCH_ACTIVE = 1u << 22,
    SFLAG_TOUCH_SCROLLING = 1u << 23,
  };
  // Component event of the pane: a kinetic scroll ended, or a press stopped it.
  static constexpr int EVENT_SCROLL_ENDED = 64;
  // How far a press may move along the axis and stay a tap.
  static constexpr int kTapSlop = 20;
  static constexpr int kKineticTickMs = 20;
  static constexpr int kHideBarDelayMs = 700;

  TScrollPane();
  ~TScrollPane() override;

  virtual bool isOption4();
  virtual void setOption4(bool on);
  virtual void getScrollPosition(CZimPoint& out);
  virtual void scrollToChild(int index, bool alignStart);
  // Stores the offset when scrolling is enabled; nothing else.
  virtual void setScrollPosition(const CZimPoint& position);
  // Recomputes a dirty range first; false when that fails.
  virtual bool getVisibleRange(int& first, int& last);
  virtual bool setVisibleRange(int first, int last);
  virtual void setScrollingEnabled(bool on);
  virtual bool isScrollingEnabled();
  virtual void stopKineticScroll();
  virtual void setScrollBarEnabled(bool on);
  virtual bool isScrollBarEnabled();
  // Made with the defaults on first use.
  virtual TScrollBar* getScrollBar();
  virtual bool isVisibleRangeDirty();
  virtual void setVisibleRangeDirty(bool dirty);
  // The children in view around child anchor: from it onwards (fromEnd
  // false) or from it backwards. False with scrolling off, without the
  // child, or while a child still waits for its automatic bounds.
  virtual bool computeVisibleRange(int anchor, bool fromEnd);
  virtual bool isOption18();
  virtual void setOption18(bool on);
  virtual bool isOption6();
  virtual void setOption6(bool on);
  virtual bool isTapPending();
  virtual void setTapPending(bool on);
  virtual bool isScrollBarAlwaysVisible();
  // Setting shows the bar at once; clearing hides it 700 ms later.
  virtual void setScrollBarAlwaysVisible(bool on);
  virtual bool isKineticScrolling();
  virtual void setTouchScrolling(bool on);
  virtual bool isTouchScrolling();
  virtual void setKineticScrolling(bool on);
  virtual bool isTouchActive();
  // While set, keys are ignored; passed on to the pressed list.
  virtual void setTouchActive(bool on);
  // Moves the offset along the axis by delta, unclamped, and repaints.
  virtual void scrollBy(int delta);
  // Speed in pixels per second; 0 only lets an overscrolled pane spring back.
  virtual void startKineticScroll(int speed);
  virtual void setSnapshotOptions(bool enabled, TColor color, bool keep);
  virtual void createSnapshot();
  virtual void releaseSnapshot();
  virtual bool isSnapshotEnabled();
  virtual TImage* getSnapshot();
  // Starts a spring-back when the content lies past an end; true then.
  virtual bool bounceBackIfOverscrolled();
  // The kinetic timer, made on first use.
  virtual TTimer* getScrollTimer();

  void getOffset(CZimPoint& out) override;
  // The pane's own screen position: its content moves with the scroll
  // offset, the pane does not (touch grabs and captures are placed by it).
  void getAbsolutePosition(CZimPoint& out) override;
  // rect is in content coordinates, as the children's bounds are.
  void repaintRect(const TRectangle& rect) override;
  void setOptionFlag(bool option) override;
  void setUiLayoutDirty(bool dirty) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  int add(TComponent* child) override;
  void setFocusedChild(TComponent* child) override;
  void setFocusIndex(int index) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  // The look paints the pane; a look that leaves the children to the pane
  // gets them drawn shifted by the scroll offset inside the visible area,
  // then the scroll bar.
  bool paint(CZimGraphics* graphics) override;
  void onTimer(void* userData) override;

  int getScrollDirection();
  // Only for an exact scroll pane; the bar's orientation follows.
  void setScrollDirection(int direction);
  // The key scrolling mode; stored only for an exact scroll pane.
  void setOptionField2(int mode);
  int getOptionField2();
  // Margins of the visible area from the look: x left, y top, width right,
  // height bottom; all 0 when the look has none.
  void getUiMargins(TRectangle& out);
  // The children drawn shifted by the scroll offset, clipped to the visible
  // area (graphics origin at the pane's parent); for looks that paint the
  // pane themselves.
  void paintContent(CZimGraphics* graphics);
  // The pane's flags word.
  uint32_t getScrollFlags() const;

 protected:
  bool isScrollingContainer() override { return true; }
  CZimPoint getLayoutScrollOffset() override;
  void setLayoutScrollOffset(const CZimPoint& offset) override;
  // Lists show and hide their focus bar here; a plain pane has none.
  virtual void setListFocusBarVisible(bool shown) { (void)shown; }
  // Whether this pane is exactly a list (the class named "TList").
  bool isExactList() const;

 private:
  struct Axis;
  bool vertical();
  int along(const CZimPoint& p);
  int lead(const TRectangle& r);
  int length(const TRectangle& r);
  int scrollPos();
  int startMargin();
  int visibleLength();
  int contentEnd();
  int limit();
  // A component's rectangle in content coordinates.
  bool contentRect(TComponent* component, TRectangle& out);
  void setPos(int pos);
  void recomputeRangeAt();
  bool keyScroll(bool back);
  bool focusKey(TEvent& event, bool back, int mode);
  bool afterFocusMove(bool back, int mode, int oldIndex, TComponent* oldComponent);
  void setFlag32(uint32_t flag, bool on);
  bool hasFlag32(uint32_t flag) const;
  bool touchPress(TEvent& event, const CZimPoint& point);
  bool touchMove(TEvent& event, const CZimPoint& point, int action);
  bool touchRelease(TEvent& event, const CZimPoint& point);
  bool touchCommon(TEvent& event, const CZimPoint& point, int action, bool stoppedKinetic);
  void leaveOutside();
  void clearPressedLooks(TComponent* from, bool takeList);
  void hideBar();
  void kineticStep();
  bool insidePane(const CZimPoint& point);

  struct Record;
  Record* m_paneRecord;
};
