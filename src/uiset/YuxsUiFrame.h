#pragma once
// The look of frames: a window look that adds a title bar with a title
// label, the label drawn by an image-label look the frame look owns.
#include "uiset/YuxsUiImageLabel.h"
#include "uiset/YuxsUiWindow.h"

class TFrame;
class TImage;

class YuxsUiFrame : public YuxsUiWindow {
  QEV_CLASS(YuxsUiFrame, YuxsUiWindow, kindOf::base | kindOf::chain);

 public:
  YuxsUiFrame();
  int layout(TComponent* component) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  YuxsUiImageLabel* getTitleLook() const { return m_titleLook.as<YuxsUiImageLabel>(); }
  int getTitleBarHeight() const { return m_titleBarHeight; }
  const TRectangle& getTitleInsets() const { return m_titleInsets; }
  TBackground* getTitleBarBackground() const;

 protected:
  // Gives the title label the title look, the frame's text and image.
  void dressTitle(TFrame* frame, TImage* fallbackImage);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiFrame>> members();
  int m_titleBarHeight = 0;
  TRef m_titleBarBackground;
  TRectangle m_titleInsets;
  TRef m_titleLook;
};
