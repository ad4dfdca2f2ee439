#pragma once
// The look of message boxes: a dialog look that sizes and places the box's
// parts (message and sub-message labels, one or two buttons, a progress bar
// or an animation pane, a check box and an input field) from the skin's
// metrics, grows the box when its content does not fit (never past the
// screen) and gives the buttons and the check box looks of its own.
#include <vector>

#include "base/TClassDecl.h"
#include "uiset/LookRecord.h"
#include "uiset/YuxsUiDialog.h"

class TMessageBox;
class YuxsUiButton;
class YuxsUiCheckBox;

class YuxsUiMessageBox : public YuxsUiDialog {
  QEV_CLASS(YuxsUiMessageBox, YuxsUiDialog, kindOf::base | kindOf::chain);

 public:
  YuxsUiMessageBox();

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  YuxsUiButton* getButtonLook() const;
  YuxsUiCheckBox* getCheckLook() const;
  int getFrameCount() const { return static_cast<int>(m_frames.size()); }

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiMessageBox>> members();
  // Gives a message label its look copy and text metrics; answers the height
  // of its laid-out text.
  int dressLabel(TComponent* part, int width, TFont* font, int lineHeight, int lineSpacing, int color);

  TRef m_buttonLook;
  TRef m_checkLook;
  int m_buttonHeight = 0;
  int m_twoButtonWidth = 0;
  int m_oneButtonWidth = 0;
  int m_buttonGap = 0;
  int m_spareMetric = 0;
  int m_inputWidth = 0;
  int m_inputHeight = 0;
  int m_inputGap = 0;
  int m_messageLineHeight = 0;
  int m_messageLineSpacing = 0;
  int m_messageColor = 0xFFFFFF;
  TRef m_messageFont;
  int m_messageGap = 0;
  int m_subLineHeight = 0;
  int m_subLineSpacing = 0;
  int m_subColor = 0;
  TRef m_subFont;
  int m_indicatorGap = 0;
  int m_indicatorWidth = 0;
  int m_indicatorHeight = 0;
  std::vector<TRef> m_frames;
  int m_checkRowHeight = 40;
  int m_checkX = 0;
};
