#pragma once
// The look of the soft-key pane: the bar of three keys along the bottom of
// the screen. It fixes the bar's height (which windows using the pane leave
// free), splits it into three cells (the centre one takes the odd pixels),
// lays a progress bar across the centre and right cells, and gives the keys
// and the bar looks of its own.
#include "base/TClassDecl.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class YuxsUiButton;
class YuxsUiProgressBar;

class YuxsUiSoftkeyPane : public TComponentUi {
  QEV_CLASS(YuxsUiSoftkeyPane, TComponentUi, kindOf::base | kindOf::chain);

 public:
  YuxsUiSoftkeyPane();

  TBackground* getBackground(TComponent* component) override;
  int layout(TComponent* component) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  int getHeight() const { return m_height; }
  YuxsUiButton* getKeyLook() const;
  YuxsUiProgressBar* getProgressLook() const;
  // The three cells of a pane of that width and height: left, centre, right.
  static void cells(int width, int height, TRectangle out[3]);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiSoftkeyPane>> members();
  TRef m_background;
  TRectangle m_keyInsets;
  int m_height = 0;
  TRef m_keyLook;
  TRef m_progressLook;
};
