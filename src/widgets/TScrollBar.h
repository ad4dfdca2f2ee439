#pragma once
// The scroll position indicator of a scroll pane or a multi-line text area.
// It holds the scroll offset (value), the content length (maximum), the
// visible length (page size), a line step and an orientation. It is not a
// child in the component tree: its owner keeps it, places it relative to
// itself, sets its numbers and hands it the touches meant for it. The look
// draws it and answers which part of it lies under a point.
#include <cstdint>

#include "base/CZimPoint.h"
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponent.h"

class TScrollBar : public TComponent {
  QEV_CLASS(TScrollBar, TComponent, kindOf::root | kindOf::chain);

 public:
  // Parts of the bar as the look's hit test answers them.
  enum Part { PART_NONE = 0, PART_LINE_BACK = 1, PART_PAGE_BACK = 2, PART_PAGE_FORWARD = 3, PART_LINE_FORWARD = 4,
              PART_THUMB = 5 };
  // Results of handleTouch besides the part codes 1 to 4.
  enum TouchResult { TOUCH_IGNORED = 0, TOUCH_DRAGGED = 6, TOUCH_RELEASED = 7, TOUCH_UNCHANGED = 8 };

  TScrollBar();
  ~TScrollBar() override;

  virtual int getValue();
  // Stores the value; nothing repaints.
  virtual void setValue(int value);
  virtual int getMaximum();
  // The thumb's length depends on it: the look lays the bar out again.
  virtual void setMaximum(int maximum);
  virtual int getPageSize();
  virtual void setPageSize(int pageSize);
  virtual int getLineStep();
  virtual void setLineStep(int step);
  // Moves the value by line, by page or by dragging the thumb. The event's
  // point is in the bar's coordinates; newValue receives the resulting
  // value. Answers a part code 1-4 or a TouchResult.
  virtual int handleTouch(TComponent* owner, const TEvent& event, int& newValue);
  // Has the owner repaint the bar's rectangle.
  virtual void repaintInOwner(TComponent* owner);

  int getOrientation();
  void setOrientation(int orientation);
  // The part hit by the last press (0 when it hit none).
  int getPressedPart() const;

  // The bar held by the slot, made with the defaults into it on first use.
  static TScrollBar* getOrCreate(TRef& slot);

 private:
  int clampValue(int v);

  struct Record;
  Record* m_barRecord;
};
