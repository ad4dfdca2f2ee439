#pragma once
// The look of windows: sizes the client container between the task bar and
// the soft-key pane and paints the window background, also when the window
// itself says "bg.shows" = "false". Frames, dialogs and the sub-title look
// share that background rule.
#include "base/TClassDecl.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TWindow;

class YuxsUiWindow : public TComponentUi {
  QEV_CLASS(YuxsUiWindow, TComponentUi, kindOf::base | kindOf::chain);

 public:
  TBackground* getBackground(TComponent* component) override;
  int layout(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The screen of the window's stack; the task-bar height when the window
  // shows the task bar; the soft-key pane height when it uses the pane.
  static TRectangle screenOf(TWindow* window);
  static int taskBarOf(TWindow* window);
  static int softkeyPaneOf(TWindow* window);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiWindow>> members();
  TRef m_background;
};
