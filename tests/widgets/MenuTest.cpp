// Menus on a real window stack with test looks: levels opened and closed by
// keys and the stylus, the item reported as event 160 by key and as event 1
// by stylus, soft keys, digits, disabled items, the sub-menus' sides and
// sizing, and a reference screenshot of an open menu with a second level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChoiceWidgets.h"
#include "WidgetFixture.h"
#include "base/TObjTString.h"
#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "host/CodePage.h"
#include "support/Golden.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/LookProperties.h"
#include "widgets/TList.h"
#include "widgets/TMenu.h"

namespace {

using menutest::MenuLook;
using widgettest::Held;
using widgettest::RecordingHandler;

// Drives menu trees on a window stack and checks which levels open and close and which events come
// out. A test assembles a tree with build and sub, or loads one with readTree, then passes the top
// level to show. Keys and taps go in through the stack, and the outcome is read from the stack's
// top window, the menus' own state and the events one shared handler recorded. That record grows
// through a test unless it is cleared, so event counts are totals since the start or the last
// clear.
std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }
std::string str(const TString& s) { return s.c_str(); }

// Top-level menus live in menus_ until TearDown, so the plain pointers the helpers return stay
// usable for a whole test, even after the menu has closed. Lower levels are not in that list: they
// go with the item they hang on.
class MenuTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    look = new MenuLook();
    look->addRef();
    events = new RecordingHandler();
    events->addRef();
  }
  // Open levels are taken off the stack first, down to the base window, and only then are the
  // menus, the reader, the look and the handler let go. The base fixture comes last because the
  // stack is still needed until then.
  void TearDown() override {
    while (stack.getWindowCount() > 1) stack.removeWindow(nullptr, false);
    run(0);
    for (TRef& menu : menus_) menu.release();
    reader_.release();
    look->release();
    events->release();
    widgettest::WidgetFixture::TearDown();
  }
  // A top-level menu of text items with ids firstId + i, held by the test.
  TMenu* build(const std::vector<const char*>& texts, int firstId = 100) {
    auto* menu = new TMenu();
    menus_.emplace_back(menu);
    for (size_t i = 0; i < texts.size(); ++i)
      EXPECT_TRUE(menu->addTextItem(TString(texts[i]), firstId + static_cast<int>(i), true));
    return menu;
  }
  // Adds a level under the item at index, which must exist in parent. Nested calls give deeper
  // levels, and each call needs its own firstId range if the test is to tell the items apart by
  // id.
  TMenu* sub(TMenu* parent, int index, const std::vector<const char*>& texts, int firstId) {
    TMenu* menu = parent->getOrCreateSubMenu(index);
    EXPECT_NE(menu, nullptr);
    for (size_t i = 0; i < texts.size(); ++i)
      EXPECT_TRUE(menu->addTextItem(TString(texts[i]), firstId + static_cast<int>(i), true));
    return menu;
  }
  // Looks on every level, the test's handler on the top, laid out, pushed
  // and painted.
  void show(TMenu* menu) {
    // The looks go on before the layout that depends on them. Only levels that exist at this
    // moment are dressed, so a test adds its sub-menus before calling show. The same menu may be
    // shown again after it has closed.
    menutest::dress(menu, look);
    menu->layoutByUi();
    menu->setNotificationHandler(events);
    menu->show(&stack, false);
    paint();
  }
  void paint() {
    TRectangle screen;
    stack.getScreenRect(screen);
    stack.paint(screen, false, false);
  }
  bool key(int k) { return menutest::pressKey(stack, k); }
  // Presses and releases at one point, the middle of row i, so the gesture is a tap and not a
  // drag. A row at x 10 with width 101 is touched at 10 + 50 = 60.
  void tapRow(TMenu* menu, int i) {
    const TRectangle row = MenuLook::rowOnScreen(menu, i, look->listLook()->margins);
    const int x = row.getX() + row.getWidth() / 2, y = row.getY() + row.getHeight() / 2;
    for (ZimTouchAction action : {ZIM_TOUCH_PRESS, ZIM_TOUCH_RELEASE}) menutest::touchAt(stack, action, x, y);
  }
  // Returns copies in the order of arrival, so a result taken earlier is unaffected when
  // events->seen is cleared.
  std::vector<uitest::Seen> seen(int code) const {
    std::vector<uitest::Seen> out;
    for (const uitest::Seen& s : events->seen)
      if (s.code == code) out.push_back(s);
    return out;
  }
  // Caption by position: 0 left, 1 middle, 2 right. Other values of which would read outside the
  // array.
  TString softkey(TMenu* menu, int which) {
    TString texts[3];
    menu->getSoftkeyTexts(texts[0], texts[1], texts[2]);
    return texts[which];
  }
  // Returns null if the file did not open, so callers assert on the result before using it. The
  // reader stays in reader_ until TearDown, after the menus have been released.
  TMenu* readTree() {
    reader_ = menutest::openMenusFile(folder_);
    EXPECT_TRUE(reader_);
    if (!reader_) return nullptr;
    auto* menu = static_cast<TMenu*>(reader_.as<TResourceReader>()->readComponent(ZimResourceId::make(22, 10), false));
    menus_.emplace_back(menu);
    return menu;
  }

  MenuLook* look = nullptr;
  RecordingHandler* events = nullptr;

 private:
  std::vector<TRef> menus_;
  TRef reader_;
};

TEST_F(MenuTest, LevelsOfARecordOpenOneByOneAndALeafClosesThemAll) {
  TMenu* top = readTree();
  ASSERT_NE(top, nullptr);
  // Both lower levels come with the record and exist before anything is shown, so these pointers
  // can be compared with the stack's top window later.
  TMenu* second = top->getSubMenu(0);
  TMenu* third = second->getSubMenu(0);
  show(top);
  ASSERT_EQ(stack.getTopWindow(), top);
  EXPECT_TRUE(top->isOpen());

  key(ZIM_KEY_SELECT);  // item 10 opens its sub-menu
  ASSERT_EQ(stack.getTopWindow(), second);
  // The base window counts too: base, top and second make three.
  EXPECT_EQ(stack.getWindowCount(), 3);
  EXPECT_EQ(str(static_cast<TObjTString*>(top->get(TString(lookprop::kMenuRefreshKey)))->getString()), "inside");
  // A sub-menu takes its parent's soft keys (the record's own).
  EXPECT_EQ(str(softkey(second, 0)), cp("닫기"));
  EXPECT_EQ(str(softkey(second, 1)), cp("선택"));

  key(ZIM_KEY_SELECT);  // item 11 opens the third level
  ASSERT_EQ(stack.getTopWindow(), third);
  EXPECT_EQ(stack.getWindowCount(), 4);
  // Opening a level is not a choice, so no item has been reported up to here.
  EXPECT_TRUE(events->seen.empty() || seen(TMenu::kEventItemChosen).empty());

  key(ZIM_KEY_SELECT);  // item 12 is a leaf: three windows go, the third level reports
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_FALSE(top->isOpen());
  EXPECT_FALSE(second->isOpen());
  EXPECT_FALSE(third->isOpen());
  const auto chosen = seen(TMenu::kEventItemChosen);
  ASSERT_EQ(chosen.size(), 1u);
  // Only the top menu was given a handler, yet the component names the level that held the chosen
  // item. The argument is the index within that level, not an item id.
  EXPECT_EQ(chosen[0].component, third);  // through the top menu's handler
  EXPECT_EQ(chosen[0].argument, 0);
}

TEST_F(MenuTest, SoftKeysDefaultToCloseAndTheClosingKeyClosesEveryLevel) {
  TMenu* left = build({"a", "b"});
  TMenu* inner = sub(left, 0, {"a1", "a2"}, 200);
  show(left);
  EXPECT_EQ(str(softkey(left, 0)), "Close");
  EXPECT_EQ(str(softkey(left, 1)), "OK");
  EXPECT_EQ(str(softkey(left, 2)), "");
  key(ZIM_KEY_RIGHT);
  ASSERT_EQ(stack.getTopWindow(), inner);
  EXPECT_EQ(str(softkey(inner, 0)), "Close");  // copied from the parent
  // Pressed on the second level, the closing key takes the first level away as well, unlike the
  // left and back keys, which close one level at a time.
  EXPECT_TRUE(key(ZIM_KEY_SOFT1));
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_FALSE(left->isOpen());
  EXPECT_TRUE(seen(TMenu::kEventItemChosen).empty());

  // On the right side the captions and the closing key swap sides; soft
  // key 1 goes to the list then, whose item reports it.
  TMenu* right = build({"x", "y"}, 300);
  // On a top-level menu this one call moves the closing key too; nothing else is set before the
  // check below.
  right->setRightSide(1);
  EXPECT_TRUE(right->isCloseOnRightKey());
  show(right);
  EXPECT_EQ(str(softkey(right, 0)), "");
  EXPECT_EQ(str(softkey(right, 2)), "Close");
  key(ZIM_KEY_SOFT1);
  EXPECT_EQ(stack.getTopWindow(), right);
  // The count covers the whole test, so it also shows that the earlier soft key 1, which closed
  // the left menu, was not reported as an event.
  EXPECT_EQ(seen(ZIM_EVENT_SOFTKEY1).size(), 1u);
  key(ZIM_KEY_SOFT2);
  EXPECT_EQ(stack.getTopWindow(), window);

  // Captions the owner gave a top-level menu stay.
  TMenu* owned = build({"p"}, 400);
  owned->setSoftkeyTexts(TString("Back"), TString(), TString());
  show(owned);
  EXPECT_EQ(str(softkey(owned, 0)), "Back");
  // One caption from the owner is enough to keep the defaults out: the middle one stays empty and
  // does not become "OK".
  EXPECT_EQ(str(softkey(owned, 1)), "");
}

TEST_F(MenuTest, AKeyReports160FromTheMenuAndATapReportsEvent1FromTheItem) {
  TMenu* menu = build({"a", "b", "c"});
  show(menu);
  key(ZIM_KEY_DOWN);
  EXPECT_EQ(menu->getFocusIndex(), 1);
  key(ZIM_KEY_SELECT);
  EXPECT_EQ(stack.getTopWindow(), window);
  auto chosen = seen(TMenu::kEventItemChosen);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].component, menu);
  EXPECT_EQ(chosen[0].argument, 1);
  EXPECT_TRUE(seen(ZIM_EVENT_SELECT).empty());

  // Cleared so that the checks after the tap do not count the event the key produced.
  events->seen.clear();
  show(menu);
  tapRow(menu, 2);
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_TRUE(seen(TMenu::kEventItemChosen).empty());
  const auto selected = seen(ZIM_EVENT_SELECT);
  ASSERT_EQ(selected.size(), 1u);
  ASSERT_NE(selected[0].component, nullptr);
  // A tap is reported with the item itself as the component, so it is recognised by its id, 100 +
  // 2, and not by an index argument.
  EXPECT_EQ(selected[0].component->getId(), 102u);

  // The tap ended the gesture: shown again, the menu takes keys.
  show(menu);
  // The tap left the focus on row 2, and closing and showing the menu again did not reset it.
  EXPECT_EQ(menu->getFocusIndex(), 2);
  key(ZIM_KEY_UP);
  EXPECT_EQ(menu->getFocusIndex(), 1);
}

TEST_F(MenuTest, ATapOnAnItemWithASubMenuOpensIt) {
  TMenu* menu = build({"a", "b"});
  TMenu* inner = sub(menu, 1, {"b1"}, 200);
  show(menu);
  tapRow(menu, 1);
  ASSERT_EQ(stack.getTopWindow(), inner);
  EXPECT_TRUE(menu->isOpen());
  // The sub-menu opened after show had painted, so it is painted here before one of its rows is
  // tapped.
  paint();
  tapRow(inner, 0);
  EXPECT_EQ(stack.getTopWindow(), window);
  const auto selected = seen(ZIM_EVENT_SELECT);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].component->getId(), 200u);
}

TEST_F(MenuTest, AnEmptyMenuIsRefusedAndStopsDimming) {
  TMenu* empty = build({});
  ASSERT_TRUE(empty->isDimBackground());
  // The refusal happens inside show; the helper still paints afterwards, with just the base window
  // on the stack.
  show(empty);
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_EQ(stack.getWindowCount(), 1);
  EXPECT_FALSE(empty->isDimBackground());
  EXPECT_FALSE(empty->isOpen());
}

TEST_F(MenuTest, LeftRightAndBackOpenAndCloseOneLevel) {
  TMenu* menu = build({"a", "b"});
  TMenu* inner = sub(menu, 0, {"a1", "a2"}, 200);
  show(menu);
  EXPECT_TRUE(key(ZIM_KEY_RIGHT));
  ASSERT_EQ(stack.getTopWindow(), inner);
  EXPECT_TRUE(key(ZIM_KEY_LEFT));  // a sub-menu: only that level closes
  EXPECT_EQ(stack.getTopWindow(), menu);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_FALSE(inner->isOpen());

  key(ZIM_KEY_DOWN);
  // A false result means that no window used the key. On an item without a sub-menu the right key
  // does nothing and the menu stays open.
  EXPECT_FALSE(key(ZIM_KEY_RIGHT));  // no sub-menu on b
  EXPECT_EQ(stack.getTopWindow(), menu);

  // With the switch off, the left key is not used on the top level; with it on, the same key
  // closes the menu.
  menu->setLeftKeyClosing(false);
  EXPECT_FALSE(key(ZIM_KEY_LEFT));
  EXPECT_EQ(stack.getTopWindow(), menu);
  menu->setLeftKeyClosing(true);
  EXPECT_TRUE(key(ZIM_KEY_LEFT));
  EXPECT_EQ(stack.getTopWindow(), window);

  show(menu);
  // The focus is still on b from the earlier down key, so one step up returns to a, the item with
  // the sub-menu.
  key(ZIM_KEY_UP);
  key(ZIM_KEY_SELECT);
  ASSERT_EQ(stack.getTopWindow(), inner);
  EXPECT_TRUE(key(ZIM_KEY_BACK));
  EXPECT_EQ(stack.getTopWindow(), menu);
  EXPECT_TRUE(key(ZIM_KEY_BACK));
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_TRUE(seen(TMenu::kEventItemChosen).empty());
}

// The last digit key chooses the ninth item directly.
TEST_F(MenuTest, NineChoosesTheNinthItem) {
  TMenu* menu = build({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  show(menu);
  EXPECT_TRUE(key('9'));
  const auto chosen = seen(TMenu::kEventItemChosen);
  ASSERT_EQ(chosen.size(), 1u);
  // Digits count from one and indexes from zero, so key 9 gives index 8.
  EXPECT_EQ(chosen[0].argument, 8);
}

TEST_F(MenuTest, ADigitOpensASubMenuPaintingOnlyItsAreaAndReportsALeafOnce) {
  TMenu* menu = build({"a", "b", "c"});
  TMenu* inner = sub(menu, 1, {"b1", "b2"}, 200);
  // Without dimming, opening the sub-menu has no reason to touch the screen outside its own
  // bounds, which the comparison of rectangles below relies on.
  inner->setDimBackground(false);
  show(menu);
  // Cleared after show and before the key, so that the dirty area read below comes from opening
  // the sub-menu alone.
  stack.clearDirtyRect();
  EXPECT_TRUE(key('2'));
  ASSERT_EQ(stack.getTopWindow(), inner);
  EXPECT_TRUE(menu->isDirectSelect());
  TRectangle dirty, bounds;
  stack.getDirtyRect(dirty);
  inner->getBounds(bounds);
  // Two empty rectangles would also compare equal, so the bounds are first shown to have a width.
  EXPECT_GT(bounds.getWidth(), 0);
  EXPECT_EQ(dirty, bounds);
  EXPECT_FALSE(inner->isUiLayoutDirty());

  key('2');  // b2, a leaf of the sub-menu
  EXPECT_EQ(stack.getTopWindow(), window);
  const auto chosen = seen(TMenu::kEventItemChosen);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].component, inner);
  EXPECT_EQ(chosen[0].argument, 1);
  // Reported once: the item's row does not report a select of its own.
  EXPECT_TRUE(seen(ZIM_EVENT_SELECT).empty());
  EXPECT_TRUE(seen(ZIM_EVENT_CHILD_SELECTED).empty());
  // The direct selection lasts only for the digit's own choice: both the menu's flag and the
  // list's focus-only mode are off again afterwards.
  EXPECT_FALSE(inner->isDirectSelect());
  EXPECT_FALSE(inner->getList()->isDigitFocusOnly());

  show(menu);
  EXPECT_FALSE(key('9'));  // no ninth item
  EXPECT_EQ(stack.getTopWindow(), menu);
}

TEST_F(MenuTest, DisablingTheFocusedItemMovesTheFocus) {
  TMenu* menu = build({"a", "b", "c"});
  show(menu);
  menu->setFocusIndex(1);
  menu->setItemEnabled(1, false);
  EXPECT_EQ(menu->getFocusIndex(), 2);  // the next one below
  EXPECT_FALSE(menu->isItemEnabled(1));
  // The focused row is compared as well as the index, since the two could disagree after the focus
  // has moved.
  EXPECT_FALSE(menu->getFocusedRow() == menu->getList()->getChildAt(1));
  menu->setItemEnabled(2, false);
  EXPECT_EQ(menu->getFocusIndex(), 0);  // none below: the list wraps to the top
  menu->setItemEnabled(0, false);
  // With every item disabled no index is left to focus, which reads as -1.
  EXPECT_EQ(menu->getFocusIndex(), -1);
  EXPECT_FALSE(key(ZIM_KEY_SELECT));  // nothing to choose
  EXPECT_EQ(stack.getTopWindow(), menu);
  menu->setItemEnabled(2, true);  // nothing has the focus: the item takes it
  EXPECT_EQ(menu->getFocusIndex(), 2);
  key(ZIM_KEY_SELECT);
  const auto chosen = seen(TMenu::kEventItemChosen);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].argument, 2);
}

TEST_F(MenuTest, SubMenusTakeTheOtherSideAndTheTopMenusSwitches) {
  TMenu* menu = build({"a", "b", "c"});
  // The side and the pane switch are set before the first sub-menu is made, and the lower levels
  // are then expected to show them without being told. Sides alternate: right, left, right.
  menu->setRightSide(1);
  menu->setUsesSoftkeyPane(true);
  TMenu* second = sub(menu, 0, {"a1"}, 200);
  TMenu* third = sub(second, 0, {"a11"}, 300);
  // A second call for the same item returns the existing level. Index 3 lies past the last of the
  // three items and gives null.
  EXPECT_EQ(menu->getOrCreateSubMenu(0), second);
  EXPECT_EQ(menu->getOrCreateSubMenu(3), nullptr);
  EXPECT_FALSE(second->isRightSide());
  EXPECT_TRUE(third->isRightSide());
  EXPECT_TRUE(second->isCloseOnRightKey());
  EXPECT_TRUE(second->usesSoftkeyPane());
  EXPECT_TRUE(second->isDimBackground());
  EXPECT_EQ(third->getLevel(), 3);
  second->setRightSide(1);  // below the top level the closing key stays
  EXPECT_TRUE(second->isCloseOnRightKey());

  EXPECT_TRUE(third->isFitToItems());
  // Set once on the top level, this reaches the levels that already exist below it, here two deep.
  menu->setFitToItems(false);
  EXPECT_FALSE(second->isFitToItems());
  EXPECT_FALSE(third->isFitToItems());

  // Sub-menus stay with their items as items come and go.
  TMenu* last = sub(menu, 2, {"c1"}, 400);
  Held<TMenu> holdSecond(second), holdLast(last);  // they outlive their items here
  // The order is now z, a, b, c, so second moves from index 0 to 1 and last from 2 to 3.
  EXPECT_TRUE(menu->insertTextItem(0, TString("z"), 99, true));
  EXPECT_EQ(menu->getSubMenu(1), second);
  EXPECT_EQ(menu->getSubMenu(3), last);
  EXPECT_FALSE(menu->insertTextItem(4, TString("end"), 98, true));  // only before an item
  // Taking out a leaves z, b, c: last is back at index 2 with item id 102, and index 3 no longer
  // exists.
  EXPECT_TRUE(menu->removeItem(1));
  EXPECT_EQ(second->getItemCount(), 0);  // emptied with its item
  EXPECT_EQ(menu->getSubMenu(2), last);
  EXPECT_EQ(menu->getSubMenu(0), nullptr);
  EXPECT_EQ(menu->getItemId(2), 102);
  EXPECT_EQ(menu->getItemId(3), -1);
  EXPECT_TRUE(menu->removeAllItems());
  EXPECT_EQ(last->getItemCount(), 0);
  EXPECT_EQ(menu->getItemCount(), 0);
  EXPECT_TRUE(menu->addTextItem(TString("new"), 1, true));
  // The new item takes index 0 but starts without a sub-menu; nothing is left over from the items
  // removed before it.
  EXPECT_EQ(menu->getSubMenu(0), nullptr);
}

TEST_F(MenuTest, ChildrenGoThroughTheItemOperationsOnly) {
  TMenu* menu = build({"a"});
  auto* stray = new TComponent();
  // The menu refuses the component, so the test keeps hold of it itself.
  Held<TComponent> hold(stray);
  EXPECT_EQ(menu->add(stray), -1);
  EXPECT_FALSE(menu->insertChild(0, stray));
  EXPECT_FALSE(menu->removeAllChildren());
  EXPECT_EQ(menu->getItemCount(), 1);
  // Items are not direct children of the menu's client area. Its one child is the list, and the
  // rows sit inside that.
  EXPECT_EQ(menu->getClientContainer()->getChildCount(), 1);
  EXPECT_EQ(menu->getClientContainer()->getChildAt(0), menu->getList());
  EXPECT_FALSE(menu->addItem(nullptr, 5, true));
  EXPECT_TRUE(menu->isKindOf(&TDialog::s_class));
  EXPECT_TRUE(menu->isKindOf(&TWindow::s_class));
  EXPECT_FALSE(menu->isKindOf(&TMenu::s_class));
}

TEST_F(MenuTest, UpAndDownWithAScrollBarReportTheMoveAndTheScroll) {
  TMenu* menu = build({"a", "b", "c", "d", "e"});
  // Fitting is switched off before the bounds are set, since a menu sized to its five items would
  // have nothing to scroll.
  menu->setFitToItems(false);
  menu->setBounds(TRectangle(0, 0, MenuLook::kWidth, 2 * MenuLook::kRowHeight + 16));  // two rows in view
  menu->getList()->setScrollBarEnabled(true);
  show(menu);
  menu->getList()->setVisibleRangeDirty(true);
  key(ZIM_KEY_DOWN);
  EXPECT_EQ(menu->getFocusIndex(), 1);
  EXPECT_EQ(seen(TMenu::kEventFocusMoved).size(), 1u);
  // The step from row 0 to row 1 stays within the two visible rows, so the move is reported
  // without a scroll.
  EXPECT_FALSE(menu->isListScrolled());
  key(ZIM_KEY_DOWN);  // row 2 lies below the view: the list scrolls
  EXPECT_EQ(menu->getFocusIndex(), 2);
  // Two in total: the first move and this one.
  EXPECT_EQ(seen(TMenu::kEventFocusMoved).size(), 2u);
  EXPECT_TRUE(menu->isListScrolled());
}

TEST_F(MenuTest, AnOpenMenuWithASecondLevel) {
  TColor grey(0xF2F3F5);
  window->setUi(new uitest::FillLook(grey, grey), true);
  TMenu* menu = build({});
  // The ids run on across both levels: 100 to 104 on the first, 105 to 107 on the second.
  int id = 100;
  // The literals are UTF-8 and pass through cp because the widgets take their text in code page
  // 949.
  for (const char* text : {"예매하기", "영화 정보", "극장 찾기", "나의 예매 내역", "설정"})
    ASSERT_TRUE(menu->addTextItem(TString(cp(text).c_str()), id++, true));
  TMenu* films = menu->getOrCreateSubMenu(1);
  ASSERT_NE(films, nullptr);
  for (const char* text : {"현재 상영작", "상영 예정작", "박스오피스 순위"})
    ASSERT_TRUE(films->addTextItem(TString(cp(text).c_str()), id++, true));
  films->setDimBackground(false);
  menu->setItemEnabled(4, false);
  show(menu);
  // Down reaches index 1, the item that owns the films level, and select opens it. The next down
  // puts the focus on that level's second row.
  key(ZIM_KEY_DOWN);
  key(ZIM_KEY_SELECT);
  ASSERT_EQ(stack.getTopWindow(), films);
  key(ZIM_KEY_DOWN);
  // The keys changed the screen after show had painted it, so it is painted once more before the
  // buffer is compared with the reference image.
  paint();
  TRectangle screen;
  stack.getScreenRect(screen);
  CZimGraphics* g = stack.getGraphics();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(qevtest::matchesGolden("menu_second_level", g->lockBuffer(), screen.getWidth(), screen.getHeight(),
                                     screen.getWidth()));
}

}  // namespace
