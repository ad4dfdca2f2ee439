#pragma once
// A text inside a text rectangle whose presentation is all the look's: the
// look breaks the text into lines, keeps them here, sizes and paints the
// label. Every layout reports event 8.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponent.h"

class TStringArray;

class TLabelEx : public TComponent {
  QEV_CLASS(TLabelEx, TComponent, kindOf::root | kindOf::chain);

 public:
  TLabelEx();
  ~TLabelEx() override;

  virtual TString getText();
  // The same text again marks nothing dirty.
  virtual void setText(const TString& text);
  virtual TRectangle getRect();
  virtual void setRect(int x, int y, int width, int height);
  virtual void setRect(const TRectangle& rect);
  // Set: the look sizes the height to all wrapped lines; clear: to one.
  virtual bool isFlag0();
  virtual void setFlag0(bool on);

  void setLines(TStringArray* lines);
  TStringArray* getLines();

  bool doLayout() override;

 private:
  struct Record;
  Record* m_labelExRecord;
};
