#pragma once
// The framework's message dialog: a dialog whose client container holds a
// fixed set of parts chosen by one of twelve types (message text, optional
// second text, up to two buttons, a progress bar, an animation area, an
// optional check box and an optional 4-digit input field). It never blocks:
// showing it sends component event 161 and closing it sends event 160 with
// the result code of the button that closed it.
#include <cstdint>

#include "base/TClassDecl.h"
#include "widgets/TDialog.h"

class TComponent;
class TContainer;

// Result codes reported by event 160.
enum TMessageBoxResult {
  MB_RESULT_OK = 1,
  MB_RESULT_CANCEL = 2,
  MB_RESULT_YES = 3,
  MB_RESULT_NO = 4,
  MB_RESULT_DELETE = 5,
  MB_RESULT_NONE = 6,
};

class TMessageBox : public TDialog {
  QEV_CLASS(TMessageBox, TDialog, kindOf::base | kindOf::chain);

 public:
  static constexpr int kTypeCount = 12;
  static constexpr int kEventClosed = 160;
  static constexpr int kEventShown = 161;
  static constexpr int kEventPressOutsideButtons = 9;
  static constexpr int kEventReleaseOutsidePressed = 10;
  // Bit of the type word: close the box when the input field is full.
  static constexpr uint32_t kCloseWhenInputFull = 1u << 5;

  TMessageBox();
  ~TMessageBox() override;

  int brokerFunction(TString name, void* arg1, void* arg2, void* arg3) override;

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  bool clearShownFlag() override;
  bool onAttached(TWindowStack* stack) override;
  void show(TWindowStack* stack, bool animate) override;

  // Types 12 and above are ignored.
  void setType(int type);
  int getType() const;
  int getButtonCount() const;
  int getResult() const;
  bool isCloseWhenInputFull() const;
  void setCloseWhenInputFull(bool on);
  void setMessage(const TString& text);
  void setMessageAlignment(int alignment);
  void setSubMessage(const TString& text);
  bool setPartText(int part, const TString& text);
  bool focusButton(int part);
  int isChecked();
  bool setCheckText(const TString& text);
  // Parts 1 to 8 while they are children of the client container.
  TComponent* getPart(int part);

 private:
  struct Record;
  // The packed result code of the type, -1 when it has none.
  int packedCode() const;
  // Applies a part's result; true when the box closes for it.
  bool resultOfPart(TComponent* component);
  bool closeByKey();
  void clearPressedLooks();
  TComponent* buttonAt(const CZimPoint& point);
  void onZoomEnd(void* argument);
  Record* m_boxRecord;
};
