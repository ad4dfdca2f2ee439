#pragma once
// A horizontal strip of text tabs between two arrow buttons. Only a window
// of the strip shows; it slides 10 pixels every 20 ms to bring the selected
// tab into view or to show the tabs beyond an arrow. The tabs are image
// labels in an inner scroll pane that can also be dragged and flung; at
// rest it snaps so that no tab is cut at the edge it moved towards. Every
// selection sends event 33 with the selected index. The look places the
// arrows and the pane.
#include "base/ITimer.h"
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponent.h"
#include "widgets/TScrollPane.h"

class TImageLabel;
class TSlidingTab;

// The strip's inner pane: not a child of the strip, which holds it and
// lends it its window, repaints and screen position.
class TSlidingTabPane : public TScrollPane {
 public:
  explicit TSlidingTabPane(TSlidingTab* owner);
  ~TSlidingTabPane() override;

  TWindow* getWindow() override;
  void repaint() override;
  void repaintRect(const TRectangle& rect) override;
  void getAbsolutePosition(CZimPoint& out) override;
  bool layoutByUi() override;
  bool processTouchEvent(TEvent& event) override;
  void startKineticScroll(int speed) override;
  void onTimer(void* userData) override;

  // Snaps the view so that the tab at the edge it moved towards is either
  // wholly shown or wholly hidden.
  void snap();
  void forgetOwner() { m_owner = nullptr; }

 private:
  TSlidingTab* m_owner;
  uint8_t m_flingStarted = 0;
  int m_pressOffset = 0;
};

class TSlidingTab : public TComponent, public ITimer {
  QEV_CLASS(TSlidingTab, TComponent, kindOf::root | kindOf::chain);

 public:
  enum : int { kSelectedEvent = 33, kSlideStep = 10, kStepIntervalMs = 20 };

  TSlidingTab();
  ~TSlidingTab() override;

  virtual int getSelectedIndex();
  virtual bool selectTab(int index);
  virtual int getTabCount();
  virtual TString getTabText(int index);
  virtual bool setTabText(int index, const TString& text);
  virtual void addTab(const TString& text);
  virtual bool insertTab(int index, const TString& text);
  virtual bool removeTab(int index);
  virtual bool removeAllTabs();

  TImageLabel* getArrowLabel(bool left);
  TSlidingTabPane* getPane();
  bool startSlide(bool towardsEnd, bool byTabWidth);
  void notifySelection();
  static bool rectWithin(const TRectangle& outer, const TRectangle& inner);
  int getSlideRemaining() const;

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  void onTimer(void* userData) override;

 private:
  // The pane's visible window in its content: the scroll offset, the page.
  TRectangle visibleWindow();
  bool touchArrow(TEvent& event, bool left);

  struct Record;
  Record* m_tabRecord;
};
