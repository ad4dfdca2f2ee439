// Reference screenshots with the real skin: a gallery window of the skinned
// widgets (labels, image labels, buttons, check boxes, radio buttons,
// title, sub-title, progress bar, slider, frame and soft-key pane) in
// portrait and in landscape, and a dialog over the dimmed gallery.
//
// With QEV_GALLERY_SHOW=1 (scripts/run --gallery) the portrait gallery is
// also shown in a window of the sdl backend until it is closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SkinFixture.h"
#include "graphics/CZimGraphics.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "ids/yuxs30.h"
#include "support/Golden.h"
#include "ui/TResourceReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TProgressBar.h"
#include "widgets/TRadioButton.h"
#include "widgets/TSlider.h"
#include "widgets/TSubTitle.h"
#include "widgets/TTitle.h"

namespace {

using skintest::Held;

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

TImage* skinImage(int id) {
  TUiSet* set = TUiSetRegistry::findByName(TString("yuxs"));
  auto* reader = set ? static_cast<TResourceReader*>(set->getResourceReader()) : nullptr;
  return reader ? reader->readImage(id, true, -1, -1) : nullptr;
}

class GalleryTest : public skintest::SkinFixture {
 protected:
  // Places c at the next cell of the column flow and adds it to the frame.
  template <class T>
  T* put(T* c, int height, int width = 0) {
    if (y_ + height > columnHeight_) {
      y_ = 8;
      x_ += columnWidth_ + 16;
    }
    c->setBounds(TRectangle(x_, y_, width ? width : columnWidth_, height));
    frame_->add(c);
    y_ += height + 6;
    return c;
  }

  void build() {
    TRectangle screen;
    stack_.getScreenRect(screen);
    frame_ = new TFrame();
    hold_ = frame_;
    frame_->setTitle(cp("상영 시간표"));
    frame_->setUsesSoftkeyPane(true);
    const bool wide = screen.getWidth() > screen.getHeight();
    columnWidth_ = wide ? 368 : 448;
    columnHeight_ = screen.getHeight() - 60 - 76;
    x_ = 16;
    y_ = 8;

    auto* subTitle = put(new TSubTitle(), 44, columnWidth_);
    auto* subLabel = new TLabel(cp("오늘 예매 가능한 영화"));
    subLabel->setBounds(TRectangle(12, 0, columnWidth_ - 24, 44));
    subLabel->setAlignment(17);
    subTitle->add(subLabel);
    put(new TLabel(cp("영화를 고르고 좌석을 선택하세요.")), 32);
    auto* shortened = put(new TLabel(cp("아주 긴 영화 제목은 줄임표로 끝이 잘려서 보입니다")), 32);
    shortened->setAltTextEnabled(true);
    auto* info = put(new TImageLabel(cp("예매 안내")), 40);
    info->setImage(skinImage(yuxs30::DialogInfo), false, false);
    info->setAlignment(17);

    auto* normal = put(new TButton(), 56, wide ? 176 : 216);
    normal->setText(cp("취소"));
    normal->setAlignment(18);
    normal->setFocusable(true);
    y_ -= 62;
    x_ += wide ? 192 : 232;
    auto* focused = put(new TButton(), 56, wide ? 176 : 216);
    focused->setText(cp("예매하기"));
    focused->setAlignment(18);
    focused->setFocusable(true);
    x_ -= wide ? 192 : 232;
    auto* disabled = put(new TButton(), 56);
    disabled->setText(cp("매진"));
    disabled->setAlignment(18);
    disabled->setFocusable(true);
    disabled->setEnabled(false);

    auto* off = put(new TCheckBox(), 44);
    off->setText(cp("자동 로그인"));
    off->setFocusable(true);
    off->setAlignment(17);
    auto* on = put(new TCheckBox(), 44);
    on->setText(cp("할인 쿠폰 사용"));
    on->setFocusable(true);
    on->setAlignment(17);
    on->setState(1);
    auto* first = put(new TRadioButton(), 44);
    first->setText(cp("신용카드"));
    first->setFocusable(true);
    first->setAlignment(17);
    auto* second = put(new TRadioButton(), 44);
    second->setText(cp("휴대폰 결제"));
    second->setFocusable(true);
    second->setAlignment(17);
    second->setSelected(true);
    auto* title = put(new TTitle(), 52);
    title->setText(cp("좌석 선택"));
    auto* progress = put(new TProgressBar(100, 0, 60), 28);
    (void)progress;
    auto* slider = put(new TSlider(), 36);
    slider->setMaximum(100);
    slider->setValue(30);
    slider->setFocusable(true);

    stack_.pushWindow(frame_, nullptr);
    focused->requestFocus(0);
    focused->setFocusVisible(true, false);
    stack_.getSoftkeyPane()->setTexts(cp("메뉴"), cp("선택"), cp("닫기"));
  }

  bool paint() {
    TRectangle screen;
    stack_.getScreenRect(screen);
    // Layouts settle in the first paint; the second shows the result.
    stack_.paint(screen, false, false);
    return stack_.paint(screen, false, false);
  }

  ::testing::AssertionResult matches(const char* name) {
    TRectangle screen;
    stack_.getScreenRect(screen);
    CZimGraphics* g = stack_.getGraphics();
    return qevtest::matchesGolden(name, g->lockBuffer(), screen.getWidth(), screen.getHeight(), screen.getWidth());
  }

  // With QEV_GALLERY_SHOW=1 (and the sdl backend) the screen is shown in
  // its window until the window is closed.
  void showWhileOpen() {
    const char* show = std::getenv("QEV_GALLERY_SHOW");
    if (!show || std::string(show) != "1") return;
    TRectangle screen;
    stack_.getScreenRect(screen);
    host::showWindow(window_, host::SW_SHOW);
    while (host::isWindowVisible(window_)) {
      stack_.getGraphics()->present(screen);
      host::Message m;
      while (host::peekMessage(&m, true)) host::dispatchMessage(&m);
      if (!host::isWindowVisible(window_)) break;
      host::waitMessage();
    }
  }

  void TearDown() override {
    stack_.removeAllWindows();
    CZimGraphics::setRotateGraphics(false, false);
    skintest::SkinFixture::TearDown();
  }

  TWindowStack stack_;
  TFrame* frame_ = nullptr;
  TRef hold_;
  int x_ = 16, y_ = 8, columnWidth_ = 448, columnHeight_ = 600;
};

TEST_F(GalleryTest, PortraitGallery) {
  build();
  ASSERT_TRUE(paint());
  EXPECT_TRUE(matches("skin_gallery_480x800"));
  showWhileOpen();
}

TEST_F(GalleryTest, LandscapeGallery) {
  CZimGraphics::setRotateGraphics(true, false);
  build();
  ASSERT_TRUE(paint());
  EXPECT_TRUE(matches("skin_gallery_800x480"));
}

TEST_F(GalleryTest, DialogOverTheDimmedGallery) {
  build();
  auto* dialog = new TDialog();
  TRef holdDialog(dialog);
  dialog->setTitle(cp("예매 확인"));
  dialog->setValue(0);
  dialog->setDimBackground(true);
  dialog->setFlag2(true);
  dialog->setBounds(TRectangle(0, 0, 400, 300));
  auto* message = new TLabel(cp("선택한 좌석으로 예매할까요?"));
  message->setBounds(TRectangle(8, 16, 336, 40));
  message->setAlignment(18);
  TRef white(message->getUi()->getInstance(true));
  const int whiteColor = 0xFFFFFF;
  white.as<TComponentUi>()->setProperty(10006, &whiteColor);
  message->setUi(white.as<TComponentUi>(), true);
  dialog->add(message);
  auto* yes = new TButton();
  yes->setText(cp("예"));
  yes->setAlignment(18);
  yes->setFocusable(true);
  yes->setBounds(TRectangle(8, 104, 160, 56));
  dialog->add(yes);
  auto* no = new TButton();
  no->setText(cp("아니요"));
  no->setAlignment(18);
  no->setFocusable(true);
  no->setBounds(TRectangle(184, 104, 160, 56));
  dialog->add(no);
  stack_.pushWindow(dialog, nullptr);
  yes->requestFocus(0);
  yes->setFocusVisible(true, false);
  ASSERT_TRUE(paint());
  EXPECT_TRUE(matches("skin_dialog_over_dimmed_window"));
}

}  // namespace
