// The menu and combo box looks with the real skin: a menu's width, height
// and place per level on the upright and on the turned screen (on the
// soft-key bar, beside the parent's focused row, pushed up onto the bar but
// never above the parent, never taller than the room between), the sub-menu
// arrows, and the combo box's three parts closed and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SkinFixture.h"
#include "graphics/CZimGraphics.h"
#include "support/Golden.h"
#include "base/TFont.h"
#include "base/ZimCodes.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/TApplication.h"
#include "ui/TSoftkeyPane.h"
#include "uiset/YuxsUiComboBox.h"
#include "uiset/YuxsUiList.h"
#include "uiset/YuxsUiMenu.h"
#include "uiset/YuxsUiTextField.h"
#include "widgets/LookProperties.h"
#include "widgets/TComboBox.h"
#include "widgets/TImageLabel.h"
#include "widgets/TList.h"
#include "widgets/TMenu.h"
#include "widgets/TTextField.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

class MenuComboLookTest : public skintest::SkinFixture {
 protected:
  void SetUp() override {
    skintest::SkinFixture::SetUp();
    window_ = new TWindow();
    hold_ = window_;
    stack_.pushWindow(window_, nullptr);
  }
  void TearDown() override {
    stack_.removeAllWindows();
    run(0);
    menus_.clear();
    skintest::SkinFixture::TearDown();
  }
  void paint() {
    TRectangle screen;
    stack_.getScreenRect(screen);
    stack_.paint(screen, false, false);
  }
  TMenu* build(const std::vector<const char*>& texts) {
    auto* menu = new TMenu();
    menus_.emplace_back(menu);
    int id = 100;
    for (const char* t : texts) EXPECT_TRUE(menu->addTextItem(cp(t), id++, true));
    return menu;
  }
  void key(int k) {
    TEvent down = uitest::keyEvent(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(k));
    stack_.processEvent(down);
    TEvent up = uitest::keyEvent(TEvent::KEY_UP, static_cast<ZimKeyValue>(k));
    stack_.processEvent(up);
  }
  TRectangle softkeys() {
    TRectangle S;
    if (TSoftkeyPane* pane = stack_.getSoftkeyPane()) pane->getBounds(S);
    return S;
  }
  // The width the skin's sizing gives for these texts: the widest text in
  // the item font, the text gap, the list insets and the arrow with its
  // margin and gap (the skin has no icon sheet and no outline insets).
  static int expectedWidth(YuxsUiMenu* look, TMenu* menu, const std::vector<const char*>& texts) {
    YuxsUiList* list = look->listLookFor(menu);
    auto* font = static_cast<TFont*>(list->getProperty(lookprop::kListFont));
    int widest = 0;
    for (const char* t : texts) {
      const TString s = cp(t);
      widest = std::max(widest, font->getStringWidth(s.c_str(), s.length()));
    }
    auto* arrow = static_cast<TImage*>(look->getProperty(lookprop::kMenuArrow));
    const auto* in = static_cast<const TRectangle*>(look->getProperty(menu->getLevel() == 1 ? 22015 : 22016));
    int w = *static_cast<const int*>(list->getProperty(lookprop::kListTextGap)) + in->getX() + in->getWidth() + arrow->getWidth() +
            *static_cast<const int*>(look->getProperty(lookprop::kMenuArrowMargin)) + *static_cast<const int*>(look->getProperty(lookprop::kMenuArrowGap)) +
            widest;
    if (!TApplication::isTouchMode())
      w += *static_cast<const int*>(list->getProperty(lookprop::kScrollPaneBarWidth)) + *static_cast<const int*>(list->getProperty(lookprop::kScrollPaneBarGap));
    return w;
  }

  TWindowStack stack_;
  TWindow* window_ = nullptr;
  TRef hold_;
  std::vector<TRef> menus_;
};

const std::vector<const char*> kTop = {"예매하기", "영화 정보", "극장 찾기", "나의 예매 내역", "설정"};
const std::vector<const char*> kFilms = {"현재 상영작", "상영 예정작", "박스오피스 순위"};

// Menus on the upright and on the turned screen.
using MenuOnBothScreensTest = skintest::InBothOrientations<MenuComboLookTest>;
QEV_BOTH_SCREENS(MenuOnBothScreensTest);

TEST_P(MenuOnBothScreensTest, MenuSizeAndPlacePerLevel) {
  const int rowHeight = 64, insetsV = 12, minWidth = 200, maxHeight = 648;
  struct Case {
    const char* what;
    bool rightSide;
    int parentFocus;  // -1: the top-level menu itself
    std::vector<const char*> items;
  } cases[] = {
      {"top level at the left", false, -1, kTop},
      {"top level at the right", true, -1, kTop},
      {"sub-menu beside the first row", false, 0, kFilms},
      {"sub-menu pushed up onto the bar", false, 4, kFilms},
      {"short texts take the minimum width", false, -1, {"가", "나"}},
      {"many rows stop at the maximum height or the bar", false, -1,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {"a sub-menu of many rows stops at the bar", false, 4,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool sub = c.parentFocus >= 0;
    TMenu* top = build(sub ? kTop : c.items);
    top->setRightSide(c.rightSide ? 1 : 0);
    TMenu* menu = top;
    if (sub) {
      menu = top->getOrCreateSubMenu(c.parentFocus);
      ASSERT_NE(menu, nullptr);
      int id = 200;
      for (const char* t : c.items) ASSERT_TRUE(menu->addTextItem(cp(t), id++, true));
    }
    top->layoutByUi();
    top->show(&stack_, false);
    paint();
    if (sub) {
      for (int i = 0; i < c.parentFocus; ++i) key(ZIM_KEY_DOWN);
      key(ZIM_KEY_SELECT);
      ASSERT_EQ(stack_.getTopWindow(), menu);
      paint();
    }
    auto* look = dynamic_cast<YuxsUiMenu*>(menu->getUi());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(menu->getLevel(), sub ? 2 : 1);
    const TRectangle S = softkeys();
    ASSERT_GT(S.getY(), 0);
    TRectangle B;
    menu->getBounds(B);
    const int n = static_cast<int>(c.items.size());
    EXPECT_EQ(B.getWidth(), std::max(minWidth, expectedWidth(look, menu, c.items)));
    // The room above the bar, below the parent's top for a sub-menu.
    TRectangle parent;
    if (sub) top->getBounds(parent);
    const int room = S.getY() - parent.getY();
    EXPECT_EQ(B.getHeight(), std::min({maxHeight, insetsV + n * rowHeight, room}));
    EXPECT_GE(B.getY(), 0) << "on screen";
    if (!sub) {
      EXPECT_EQ(B.getX(), c.rightSide ? S.getWidth() - B.getWidth() : 0);
      EXPECT_EQ(B.getY(), S.getY() - B.getHeight());
    } else {
      TRectangle P, R;
      top->getBounds(P);
      top->getList()->getChildAt(c.parentFocus)->getBounds(R);
      // A sub-menu takes the side opposite its parent's.
      ASSERT_TRUE(menu->isRightSide());
      const int overlap = *static_cast<const int*>(look->getProperty(lookprop::kMenuOverlap));
      EXPECT_EQ(B.getX(), std::min(S.getWidth() - B.getWidth(), P.getX() - overlap + B.getWidth()));
      int y = P.getY() + R.getY();
      if (y + B.getHeight() > S.getY()) y = S.getY() - B.getHeight();
      EXPECT_EQ(B.getY(), std::max(y, P.getY()));
      EXPECT_LE(B.getBottom(), S.getY());
    }
    // The list fills the menu inside the level's insets.
    TRectangle L;
    menu->getList()->getBounds(L);
    EXPECT_EQ(L, TRectangle(4, 6, B.getWidth() - 8, B.getHeight() - 12));
    while (stack_.getWindowCount() > 1) stack_.removeWindow(nullptr, false);
    run(0);
  }
}

TEST_F(MenuComboLookTest, RowsWithASubMenuGetAnArrowAndLoseItWithTheirSubMenu) {
  TMenu* top = build(kTop);
  TMenu* films = top->getOrCreateSubMenu(1);
  ASSERT_NE(films, nullptr);
  ASSERT_TRUE(films->addTextItem(cp("현재 상영작"), 200, true));
  top->setFocusIndex(1);
  top->layoutByUi();
  top->show(&stack_, false);
  paint();
  auto* look = dynamic_cast<YuxsUiMenu*>(top->getUi());
  ASSERT_NE(look, nullptr);
  auto* arrow = static_cast<TImage*>(look->getProperty(lookprop::kMenuArrow));
  auto* lit = static_cast<TImage*>(look->getProperty(lookprop::kMenuFocusedArrow));
  const int margin = *static_cast<const int*>(look->getProperty(lookprop::kMenuArrowMargin));
  TList* list = top->getList();
  for (int i = 0; i < list->getChildCount(); ++i) {
    SCOPED_TRACE(i);
    auto* row = dynamic_cast<TContainer*>(list->getChildAt(i));
    ASSERT_NE(row, nullptr);
    auto* mark = dynamic_cast<TImageLabel*>(row->getChildAt(2));
    if (i != 1) {
      EXPECT_EQ(mark, nullptr);
      continue;
    }
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getImage(false), lit) << "the focused row shows the focused arrow";
    TRectangle rb, ab;
    row->getBounds(rb);
    mark->getBounds(ab);
    EXPECT_EQ(ab.getX(), rb.getWidth() - arrow->getWidth() - margin);
    EXPECT_EQ(ab.getWidth(), arrow->getWidth());
  }
  ASSERT_TRUE(top->removeItem(1));
  top->layoutByUi();
  look->layout(top);
  for (int i = 0; i < list->getChildCount(); ++i) {
    auto* row = dynamic_cast<TContainer*>(list->getChildAt(i));
    EXPECT_EQ(row->getChildAt(2), nullptr) << i;
  }
}

TEST_F(MenuComboLookTest, AnEmptyMenuLaysOutNothingAndStandsAtTheOrigin) {
  TRef look(new YuxsUiMenu());
  TMenu* menu = build({});
  EXPECT_EQ(look.as<YuxsUiMenu>()->layout(menu), 0);
  const CZimPoint at = look.as<YuxsUiMenu>()->computePosition(menu, 100, 100);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
}

// The title height counts from 1 pixel; a title bar without title text or
// image adds nothing.
TEST_F(MenuComboLookTest, ATitleOfOnePixelCountsAndAnEmptyTitleAddsNothing) {
  TMenu* menu = build(kTop);
  TRef copy(menu->getUi()->getInstance(true));
  auto* look = copy.as<YuxsUiMenu>();
  ASSERT_NE(look, nullptr);
  const int one = 1;
  ASSERT_TRUE(look->setProperty(lookprop::kMenuTitleHeight, &one));
  menu->setUi(look, true);
  ASSERT_NE(menu->getTitleBar(), nullptr);
  auto height = [&] {
    look->layout(menu);
    TRectangle b;
    menu->getBounds(b);
    return b.getHeight();
  };
  height();  // a first layout sizes the rows' labels; the height stands all the same
  const int bare = height();
  menu->setTitle(cp("메뉴"));
  EXPECT_EQ(height(), bare + 1);
  menu->setTitle(TString());
  EXPECT_EQ(height(), bare);
}

TEST_F(MenuComboLookTest, ComboBoxPartsClosedAndOpen) {
  auto* box = new TComboBox();
  box->setBounds(TRectangle(20, 100, 300, 56));
  window_->add(box);
  ASSERT_TRUE(box->addItem(cp("서울")));
  ASSERT_TRUE(box->addItem(cp("부산")));
  auto* look = dynamic_cast<YuxsUiComboBox*>(box->getUi());
  ASSERT_NE(look, nullptr);
  auto* button = static_cast<TImage*>(look->getProperty(lookprop::kComboBoxButtonImage));
  ASSERT_NE(button, nullptr);
  const int bw = button->getWidth();
  const int dropDown = *static_cast<const int*>(look->getProperty(lookprop::kComboDropDownHeight));

  EXPECT_EQ(look->layout(box), 1);
  EXPECT_EQ(box->getTextField()->getUi(), static_cast<TComponentUi*>(look->getTextFieldLook()));
  EXPECT_EQ(box->getList()->getUi(), static_cast<TComponentUi*>(look->getListLook()));
  struct Case {
    bool open;
    int height;
  } cases[] = {{false, 56}, {true, 56 + dropDown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    if (c.open) box->open();
    TRectangle B;
    box->getBounds(B);
    ASSERT_EQ(B.getHeight(), c.height);
    EXPECT_EQ(look->layout(box), 1);
    const int lh = c.open ? dropDown : 0;
    TRectangle F, A, L;
    box->getTextField()->getBounds(F);
    box->getChildAt(2)->getBounds(A);
    EXPECT_EQ(F, TRectangle(0, 0, B.getWidth() - bw, B.getHeight() - lh));
    EXPECT_EQ(A, TRectangle(B.getWidth() - bw, 0, bw, B.getHeight() - lh));
    if (c.open) {
      box->getList()->getBounds(L);
      EXPECT_EQ(L, TRectangle(0, B.getHeight() - lh, B.getWidth(), lh));
    }
  }
  auto* arrow = dynamic_cast<TImageLabel*>(box->getChildAt(2));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->getImage(false), button);
  EXPECT_EQ(arrow->getImage(true), look->getProperty(lookprop::kComboBoxActiveButtonImage));
}

TEST_F(MenuComboLookTest, AComboBoxWithoutAButtonImageStopsAfterTheLooks) {
  TRef look(new YuxsUiComboBox());
  auto* box = new TComboBox();
  box->setBounds(TRectangle(0, 0, 200, 50));
  window_->add(box);
  EXPECT_EQ(look.as<YuxsUiComboBox>()->layout(box), 0);
  EXPECT_EQ(box->getTextField()->getUi(), static_cast<TComponentUi*>(look.as<YuxsUiComboBox>()->getTextFieldLook()));
}

}  // namespace

namespace {

// An open menu with its second level over a plain window, drawn by the skin
// and placed by the menu look on the upright and on the turned screen.
TEST_P(MenuOnBothScreensTest, AnOpenMenuWithASecondLevel) {
  TMenu* top = build(kTop);
  TMenu* films = top->getOrCreateSubMenu(1);
  ASSERT_NE(films, nullptr);
  int id = 200;
  for (const char* t : kFilms) ASSERT_TRUE(films->addTextItem(cp(t), id++, true));
  films->setDimBackground(false);
  top->setItemEnabled(4, false);
  top->layoutByUi();
  top->show(&stack_, false);
  paint();
  key(ZIM_KEY_DOWN);
  key(ZIM_KEY_SELECT);
  ASSERT_EQ(stack_.getTopWindow(), films);
  key(ZIM_KEY_DOWN);
  EXPECT_TRUE(skintest::screenMatches(stack_, picture("skin_menu_second_level", "skin_menu_second_level_800x480")));
}

// Painting: outside the clip nothing is drawn and the origin stays; inside,
// the idle button image and the field's idle background are put in place
// and the field look's text colour is its own again afterwards.
TEST_F(MenuComboLookTest, AComboBoxPaintsItsPartsAndLeavesTheGraphicsAsFound) {
  auto* box = new TComboBox();
  box->setBounds(TRectangle(20, 100, 300, 56));
  window_->add(box);
  ASSERT_TRUE(box->addItem(cp("서울")));
  auto* look = dynamic_cast<YuxsUiComboBox*>(box->getUi());
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(look->layout(box), 1);
  CZimGraphics* g = stack_.getGraphics();
  ASSERT_NE(g, nullptr);
  TRectangle clip0;
  stack_.getScreenRect(clip0);
  g->setClip(clip0);
  CZimPoint origin0;
  g->getOrigin(origin0);

  g->setClip(TRectangle(0, 300, 100, 100));
  EXPECT_FALSE(look->paint(box, g));
  CZimPoint origin;
  g->getOrigin(origin);
  EXPECT_EQ(origin.x, origin0.x);
  EXPECT_EQ(origin.y, origin0.y);

  g->setClip(clip0);
  const int colour = *static_cast<const int*>(look->getTextFieldLook()->getProperty(lookprop::kTextFieldColor));
  EXPECT_TRUE(look->paint(box, g));
  g->getOrigin(origin);
  EXPECT_EQ(origin.x, origin0.x);
  EXPECT_EQ(origin.y, origin0.y);
  TRectangle clip;
  g->getClip(clip);
  EXPECT_EQ(clip, clip0);
  EXPECT_EQ(*static_cast<const int*>(look->getTextFieldLook()->getProperty(lookprop::kTextFieldColor)), colour);
  auto* arrow = dynamic_cast<TImageLabel*>(box->getChildAt(2));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->getImage(false), look->getProperty(lookprop::kComboBoxButtonImage));
  EXPECT_EQ(box->getTextField()->getBackgroundForState(TComponent::BG_FOCUSABLE),
            look->getTextFieldLook()->getProperty(lookprop::kTextFieldNormalBackground));
}

TEST_F(MenuComboLookTest, ADropDownOfOnePixelKeepsItsHeight) {
  auto* box = new TComboBox();
  box->setBounds(TRectangle(20, 100, 300, 56));
  window_->add(box);
  ASSERT_TRUE(box->addItem(cp("서울")));
  auto* look = dynamic_cast<YuxsUiComboBox*>(box->getUi());
  ASSERT_NE(look, nullptr);
  box->setDropDownHeight(1);  // the least height of its own; 0 takes the look's
  box->open();
  EXPECT_EQ(look->layout(box), 1);
  TRectangle L, F;
  box->getList()->getBounds(L);
  EXPECT_EQ(L, TRectangle(0, 56, 300, 1));
  box->getTextField()->getBounds(F);
  EXPECT_EQ(F.getHeight(), 56);
}

}  // namespace

namespace {

// An open menu laid out again keeps a row of the row height per item: after
// a change of its title, of an item, a new item, or a plain new layout, on
// the upright and on the turned screen.
TEST_P(MenuOnBothScreensTest, AnOpenMenuLaidOutAgainKeepsItsRows) {
  const int rowHeight = 64;
  const struct {
    const char* what;
    void (*change)(TMenu*);
    int addedRows;
  } cases[] = {
      {"title", [](TMenu* m) { m->setTitle(cp("영화")); }, 0},
      {"item text", [](TMenu* m) { m->setTextItem(0, cp("상영 시간표"), true); }, 0},
      {"item added", [](TMenu* m) { m->addTextItem(cp("예고편"), 300, true); }, 1},
      {"laid out again", [](TMenu* m) { m->setUiLayoutDirty(true); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMenu* menu = build(kFilms);
    menu->layoutByUi();
    menu->show(&stack_, false);
    paint();
    TRectangle before, after;
    menu->getBounds(before);
    c.change(menu);
    paint();
    menu->getBounds(after);
    EXPECT_EQ(after.getHeight(), before.getHeight() + c.addedRows * rowHeight);
    EXPECT_EQ(after.getBottom(), softkeys().getY());
    stack_.removeWindow(nullptr, false);
    run(0);
  }
}

}  // namespace
