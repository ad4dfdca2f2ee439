#pragma once
// A frame shown on top of the current window: it dims what lies below, can
// close itself after a timeout and is closed by taking it off the window
// stack. Showing never blocks; results travel as component events.
#include <cstdint>

#include "base/ITimer.h"
#include "base/TClassDecl.h"
#include "widgets/TFrame.h"

class TTimer;
class TWindowStack;

class TDialog : public TFrame, public ITimer {
  QEV_CLASS(TDialog, TFrame, kindOf::base | kindOf::chain);

 public:
  // Dialog flag bits.
  enum : uint32_t {
    DFLAG_DIM_BACKGROUND = 1u << 0,
    DFLAG_AUTO_CLOSE = 1u << 1,
    DFLAG_CENTRED = 1u << 2,
    DFLAG_SIZED_TO_CONTENT = 1u << 3,
  };
  static constexpr int kDefaultTimeout = 1500;
  static constexpr int kDefaultValue = -2;

  TDialog();
  ~TDialog() override;

  int brokerFunction(TString name, void* arg1, void* arg2, void* arg3) override;

  bool isDimBackground() override;
  void setDimBackground(bool dim) override;
  // Taken off the stack: the timer stops and the touch capture goes.
  bool clearShownFlag() override;
  bool hide() { return clearShownFlag(); }
  // The stack took the dialog: an auto-closing dialog arms its timer.
  bool onAttached(TWindowStack* stack) override;
  // Setting it also sets centring.
  virtual void setFlag3(bool on);
  // Pushes the dialog on the stack and returns at once; this form shows it
  // without animation.
  virtual void show(TWindowStack* stack, bool animate);

  void onTimer(void* userData) override;

  // Takes the dialog off its stack when it is the top window there.
  void close();
  // Kept only when above 0.
  void setTimeout(int ms);
  int getTimeout() const;
  void setAutoClose(bool on);
  bool isAutoClose() const;
  void setFlag2(bool on);
  bool isFlag2() const;
  bool isFlag3() const;
  void setValue(int value);
  int getValue() const;
  uint32_t getDialogFlags() const;

 private:
  void setDialogFlag(uint32_t flag, bool on);
  void stopTimer();
  struct Record;
  Record* m_dialogRecord;
};
