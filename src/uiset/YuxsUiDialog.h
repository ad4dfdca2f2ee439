#pragma once
// The look of dialogs: a frame look that sizes a dialog to its content when
// asked, centres it on the screen when asked, and picks the title image by
// the dialog's value. The message-box and standard-dialog looks derive
// from it.
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiFrame.h"

class TDialog;

class YuxsUiDialog : public YuxsUiFrame {
  QEV_CLASS(YuxsUiDialog, YuxsUiFrame, kindOf::base | kindOf::chain);

 public:
  static constexpr int kMaxImages = restab::kDialogImageCount;

  int layout(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  int getImageCount() const { return m_imageCount; }
  TImage* getImage(int index) const;
  const TRectangle& getClientMargins() const { return m_clientMargins; }
  // The box rectangle of the message-box and standard-dialog looks.
  const TRectangle& getBoxRect() const { return m_insets; }
  void setBoxRect(const TRectangle& box) { m_insets = box; }
  // The height of the windows' title bar, which a box on the turned screen
  // leaves clear.
  static constexpr int kTitleBarClearance = 60;
  // The box rectangle placed on the window's screen (see fitBox); a box
  // moved onto the turned screen lies below the title bar.
  TRectangle getBoxOnScreen(TWindow* window) const;
  // A box as given when it lies on the screen; otherwise (a box laid out
  // for the upright screen shown on the turned one) no larger than the
  // screen and centred on it. An empty box or screen leaves it as given.
  static TRectangle fitBox(const TRectangle& box, const TRectangle& screen);

 protected:
  // The dialog look's layout with the dialog held at its box on the screen
  // (when the skin gives a box): neither fitting to content nor centring
  // moves it off the box.
  void layoutAtBox(TDialog* dialog);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiDialog>> members();
  int m_imageCount = 0;
  TRef m_images[kMaxImages];
  TRectangle m_titleImageMargins;
  TRectangle m_clientMargins;
  TRectangle m_insets;
};
