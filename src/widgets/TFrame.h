#pragma once
// A window with a title bar: a small container, made on first use as a
// direct child of the frame, holding one image label that shows the frame's
// title text and title image. Text and image are kept as the frame's
// properties "frame.text" and "frame.image"; the look lays the bar out.
#include "base/TClassDecl.h"
#include "base/TString.h"
#include "ui/TWindow.h"

class TImage;
class TImageLabel;

class TFrame : public TWindow {
  QEV_CLASS(TFrame, TWindow, kindOf::base | kindOf::chain);

 public:
  static constexpr const char* kTextProperty = "frame.text";
  static constexpr const char* kImageProperty = "frame.image";

  TFrame();
  ~TFrame() override;

  int brokerFunction(TString name, void* arg1, void* arg2, void* arg3) override;

  // Both made on first use; null only when memory ran out.
  TContainer* getTitleBar();
  TImageLabel* getTitleLabel();
  void setTitle(const TString& title);
  // Empty when the frame has no title.
  TString getTitle() const;
  // A null image removes it.
  void setImage(TImage* image);
  TImage* getImage() const;

 private:
  void buildTitleBar();
  struct Record;
  Record* m_frameRecord;
};
