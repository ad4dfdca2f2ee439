#pragma once
// The multi-line text field: its layout wraps, up and down move the caret
// between lines, a vertical scroll bar follows the caret, and a read-only
// area is a scrolling text viewer.
#include "base/TClassDecl.h"
#include "widgets/TTextField.h"

class TScrollBar;

class TTextArea : public TTextField {
  QEV_CLASS(TTextArea, TTextField, kindOf::base | kindOf::chain);

 public:
  TTextArea();
  ~TTextArea() override;

  void setLineSpacing(int spacing, bool fixed) override;
  bool moveCaret(int direction) override;
  bool processKeyEvent(TEvent& event) override;
  bool doLayout() override;
  bool processTouchEvent(TEvent& event) override;
  void updatePenSelection() override;

  int getScrollPosition() const;
  void setScrollBarEnabled(bool enabled);
  void setScrollBarAlways(bool always);
  bool isScrollBarVisible() const;
  void showScrollBar(bool needed);
  TScrollBar* getScrollBar();
  bool moveCaretToLine(int line);
  void syncScroll();

 protected:
  bool keepsLineBreaks() const override { return true; }

 private:
  struct Record;
  bool processReadOnlyKey(TEvent& event);
  bool processEditKey(TEvent& event, bool& done);
  Record* m_area;
};
