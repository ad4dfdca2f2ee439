#pragma once
// The application's message box: a TMessageBox with the application's own
// look (panel and button images of the common resources, colours and fonts)
// at a fixed place, 428 x 600 at (26, 56). Every page keeps one and sets it
// up again for each message (TPage::showMessage).
#include "ids/CommonResource.h"
#include "widgets/TMessageBox.h"

class TAppMessageBox : public TMessageBox {
 public:
  // Common images of the box.
  static constexpr int kPanelImage = CommonResource::BoxPanel;
  static constexpr int kButtonImage = CommonResource::BoxButton;
  static constexpr int kButtonFocusedImage = CommonResource::BoxButtonFocused;
  static constexpr int kTitleImage = CommonResource::BoxTitle;
  static constexpr int kInsetPanelImage = CommonResource::BoxPanelInset;

  TAppMessageBox();
  ~TAppMessageBox() override;

  // The title image, then the buttons of the type.
  void setType(int type);
  // How far the inset panel keeps inside the box's left and right edges.
  static constexpr int kPanelInset = 24;
  // With `inset`, the panel is drawn kPanelInset pixels inside the box's
  // left and right edges with the content inside it (for a box as wide as
  // the screen, whose panel must not touch the screen sides); without, the
  // panel fills the box.
  void insetPanel(bool inset);
};
