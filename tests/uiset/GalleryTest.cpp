// Reference screenshots with the real skin: a gallery of every widget of the
// widget set on three pages, in portrait and in landscape, and a dialog over
// the dimmed gallery. Page 1: frame, soft-key pane, sub-title, labels, image
// label, buttons, check boxes, radio buttons, title, progress bar, slider.
// Page 2: search field, text fields, spin, tab strips (row and spin mode),
// sliding tab, extended label. Page 3: combo box, text area, list (a scroll
// pane with its scroll bar), menu bar and the media component's place.
//
// With QEV_GALLERY_SHOW=1 (scripts/run --gallery) each portrait page is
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
#include "FilmRows.h"
#include "widgets/LookProperties.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TComboBox.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TLabelEx.h"
#include "widgets/TMedia.h"
#include "widgets/TMenubar.h"
#include "widgets/TProgressBar.h"
#include "widgets/TRadioButton.h"
#include "widgets/TSearchField.h"
#include "widgets/TSlider.h"
#include "widgets/TSlidingTab.h"
#include "widgets/TSpin.h"
#include "widgets/TSubTitle.h"
#include "widgets/TTab.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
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

  // The frame of a gallery page; true in landscape.
  bool startPage(const char* title) {
    TRectangle screen;
    stack_.getScreenRect(screen);
    frame_ = new TFrame();
    hold_ = frame_;
    frame_->setTitle(cp(title));
    frame_->setUsesSoftkeyPane(true);
    const bool wide = screen.getWidth() > screen.getHeight();
    columnWidth_ = wide ? 368 : 448;
    columnHeight_ = screen.getHeight() - 60 - 76;
    x_ = 16;
    y_ = 8;
    return wide;
  }

  void showPage(TComponent* focused) {
    stack_.pushWindow(frame_, nullptr);
    if (focused) {
      focused->requestFocus(0);
      focused->setFocusVisible(true, false);
    }
    stack_.getSoftkeyPane()->setTexts(cp("메뉴"), cp("선택"), cp("닫기"));
  }

  void build(int page = 1) {
    if (page == 2) return buildInputs();
    if (page == 3) return buildLists();
    const bool wide = startPage("상영 시간표");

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

    showPage(focused);
  }

  // Page 2: the fields and choosers.
  void buildInputs() {
    const bool wide = startPage("예매 정보 입력");
    auto* search = put(new TSearchField(), 56);
    search->setButtonShown(1);
    search->setFocusable(true);
    search->setHintText(cp("영화 제목 검색"));
    const int half = (columnWidth_ - 16) / 2;
    auto* place = put(new TTextField(), 56, half);
    place->setFocusable(true);
    place->setText(cp("강남역 영화관"));
    y_ -= 62;
    x_ += half + 16;
    auto* fixed = put(new TTextField(), 56, half);
    fixed->setText(cp("좌석 2매"));
    fixed->setEnabled(false);
    x_ -= half + 16;
    auto* spin = put(new TSpin(), 56);
    spin->setFocusable(true);
    for (const char* t : {"성인 1명", "성인 2명", "성인 3명"}) spin->addItem(cp(t));
    spin->setSelectedIndex(1);
    auto* closed = put(new TSpin(), 56);
    closed->addItem(cp("청소년 0명"));
    closed->setEnabled(false);
    auto* tabs = put(new TTab(), 56);
    tabs->setFocusable(true);
    for (const char* t : {"상영작", "예정작", "예매 순위"}) tabs->addTab(cp(t));
    tabs->setSelectedIndex(1);
    auto* days = put(new TTab(), 56);
    days->setFocusable(true);
    for (const char* t : {"12월 19일 (토)", "12월 20일 (일)", "12월 21일 (월)", "12월 22일 (화)"}) days->addTab(cp(t));
    days->setSelectedIndex(0);
    auto* genres = put(new TSlidingTab(), 56);
    genres->setFocusable(true);
    for (const char* t : {"전체", "액션", "코미디", "드라마", "공포", "애니"}) genres->addTab(cp(t));
    genres->selectTab(0);
    // The extended label keeps its top-left corner free for the badge and
    // sizes itself to its lines.
    auto* note = put(new TLabelEx(), 34);
    note->setText(cp("티켓은 상영 30분 전까지\n취소할 수 있습니다.\n취소 수수료는 없습니다."));
    note->setRect(0, 0, 44, 34);
    note->getUi()->layout(note);
    TRectangle noteBounds;
    note->getBounds(noteBounds);
    y_ += noteBounds.getHeight() - 34;
    auto* badge = new TImageLabel();
    badge->setImage(skinImage(yuxs30::DialogInfo), false, false);
    badge->setBounds(TRectangle(noteBounds.getX(), noteBounds.getY() + 4, 32, 32));
    frame_->add(badge);
    auto* seats = put(new TLabelEx(), 38);
    seats->setFlag0(false);
    seats->setText(cp("3관 · 좌석 G12, G13"));
    (void)wide;
    showPage(spin);
  }

  // Page 3: the combo box, text area, list, menu bar and media.
  void buildLists() {
    const bool wide = startPage("영화 목록");
    auto* box = put(new TComboBox(), 56);
    for (const char* t : {"서울", "경기", "부산"}) box->addItem(cp(t));
    box->setSelectedIndex(0);
    auto* area = put(new TTextArea(), 120);
    area->setFocusable(true);
    area->setScrollBarEnabled(true);
    area->setText(cp("한밤의 질주\n감독: 김하늘\n출연: 이서준, 박민지\n상영 시간: 134분\n관람 등급: 15세 관람가"));
    area->setCaretPosition(0);
    auto* bar = put(new TMenubar(), 56);
    bar->addItem(skinImage(yuxs30::DialogInfo), skinImage(yuxs30::DialogOk));
    bar->addItem(skinImage(yuxs30::DialogAlert), skinImage(yuxs30::DialogOk));
    bar->addItem(skinImage(yuxs30::DialogOk), skinImage(yuxs30::DialogInfo));
    bar->setMoreButton(true);
    // The media component draws nothing of its own: its place is shown by
    // the sub-title box behind it.
    const int stageHeight = wide ? 64 : 84;
    auto* stage = put(new TSubTitle(), stageHeight);
    auto* caption = new TLabel(cp("동영상 (재생 준비 중)"));
    caption->setBounds(TRectangle(0, 0, columnWidth_, stageHeight));
    caption->setAlignment(18);
    stage->add(caption);
    auto* media = new TMedia();
    media->setBounds(TRectangle(0, 0, columnWidth_, stageHeight));
    stage->add(media);
    // The list takes whole rows of the rest of the column (a column of its
    // own in landscape).
    const int listHeight = (wide ? columnHeight_ - 8 : columnHeight_ - y_) / 84 * 84;
    put(filmlist::filmList(6, TRectangle(0, 0, columnWidth_, listHeight)), listHeight);
    showPage(nullptr);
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

  // Page of the gallery against its reference; a portrait page is also
  // shown in the window when asked.
  void showsPage(int page, bool landscape, const char* name) {
    if (landscape) CZimGraphics::setRotateGraphics(true, false);
    build(page);
    ASSERT_TRUE(paint());
    EXPECT_TRUE(matches(name));
    if (!landscape) showWhileOpen();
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

TEST_F(GalleryTest, PortraitGalleryPage2) { showsPage(2, false, "skin_gallery_2_480x800"); }
TEST_F(GalleryTest, LandscapeGalleryPage2) { showsPage(2, true, "skin_gallery_2_800x480"); }
TEST_F(GalleryTest, PortraitGalleryPage3) { showsPage(3, false, "skin_gallery_3_480x800"); }
TEST_F(GalleryTest, LandscapeGalleryPage3) { showsPage(3, true, "skin_gallery_3_800x480"); }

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
  white.as<TComponentUi>()->setProperty(lookprop::kLabelDisabledColor, &whiteColor);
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
