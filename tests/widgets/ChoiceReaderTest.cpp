// Menu, combo-box, spin and tab records compiled by the resource compiler and
// read back through the resource reader: the menu's item tree and its shared
// background, the combo box's items and drop-down height, the spin box's
// items and wrap flag, and the tab strip's names and limit in tag order.
#include <gtest/gtest.h>

#include <string>

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "host/CodePage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "base/TClassRegistry.h"
#include "ui/TContainerReader.h"
#include "widgets/StdReaderComboBox.h"
#include "widgets/StdReaderDialog.h"
#include "widgets/StdReaderFrame.h"
#include "widgets/StdReaderImageLabel.h"
#include "widgets/StdReaderLabel.h"
#include "widgets/StdReaderMenu.h"
#include "widgets/StdReaderSpin.h"
#include "widgets/StdReaderTab.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TComboBox.h"
#include "widgets/TList.h"
#include "widgets/TMenu.h"
#include "widgets/TSpin.h"
#include "widgets/TTab.h"
#include "widgets/WidgetFixture.h"
#include "ChoiceWidgets.h"

namespace {

// Reads compiled menu, combo-box, spin and tab records by id and checks the widgets they become.
// SetUp compiles and opens the fixture file once the base fixture stands, and read() then fetches
// a single record from it. The record tests keep the result in a TRef, cast it to the expected
// class and go down into its sub-menus, lists, rows or spin box. The last two tests read no
// record: one makes classes by name and asks them for their ancestors, the other runs the compiler
// on a file it must refuse.
constexpr int kFile = 22;
// The file number has to be the one Menus.xml is compiled under, or none of the ids below would
// find its record.
int id(int local) { return ZimResourceId::make(kFile, local); }
const int kTree = id(10), kPlain = id(11), kForm = id(20), kBareCombo = id(22), kDays = id(30), kOnce = id(31),
          kRowTabs = id(40), kSpunTabs = id(41);

using widgettest::Held;

// The literals here are UTF-8 while the widgets hold code page 949 bytes, so an expected Korean
// text must be converted before it is compared.
std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }
std::string str(const TString& s) { return s.c_str(); }

class ChoiceReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    // The result is null when the compiler fails or the file cannot be opened; the check after it
    // stops the test before read() would use the reader.
    reader_ = menutest::openMenusFile(folder_);
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    // Let go while the base fixture still stands. Left to the member's destructor, the reader
    // would outlive the base TearDown.
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  // The caller puts the result in a TRef and casts it. A dynamic_cast of null gives null, so a
  // failed read and a widget of the wrong class both stop at the caller's null check.
  TComponent* read(int resourceId) { return reader_.as<TResourceReader>()->readComponent(resourceId, false); }
  // Lists the item ids in index order, so one comparison checks which items a menu level has and
  // how they are ordered.
  std::vector<int> ids(TMenu* menu) {
    std::vector<int> out;
    for (int i = 0; i < menu->getItemCount(); ++i) out.push_back(menu->getItemId(i));
    return out;
  }

  TRef reader_;
};

TEST_F(ChoiceReaderTest, MenuEntriesBuildTheTreeByTheirParentIds) {
  TRef holder(read(kTree));
  auto* top = dynamic_cast<TMenu*>(holder.as<TComponent>());
  ASSERT_NE(top, nullptr);
  // The cast would also accept a derived class; this pins the exact one.
  EXPECT_EQ(top->getClass(), &TMenu::s_class);
  EXPECT_EQ(ids(top), (std::vector<int>{10, 13}));  // parent 99 does not exist: the top menu
  // Sub-menus are asked for by item index, not by id: index 0 is item 10, whose menu holds 11,
  // whose menu in turn holds 12.
  TMenu* second = top->getSubMenu(0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ids(second), (std::vector<int>{11}));
  TMenu* third = second->getSubMenu(0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(ids(third), (std::vector<int>{12}));
  // An item that no entry names as its parent has no sub-menu at all, rather than an empty one.
  EXPECT_EQ(top->getSubMenu(1), nullptr);
  EXPECT_EQ(third->getSubMenu(0), nullptr);

  EXPECT_EQ(top->getLevel(), 1);
  EXPECT_EQ(second->getLevel(), 2);
  EXPECT_EQ(third->getLevel(), 3);
  EXPECT_EQ(third->getParentMenu(), second);
  EXPECT_EQ(second->getParentMenu(), top);
  // Sides alternate from the record's right side; the closing key follows the top.
  EXPECT_TRUE(top->isRightSide());
  EXPECT_TRUE(top->isCloseOnRightKey());
  EXPECT_FALSE(second->isRightSide());
  EXPECT_TRUE(third->isRightSide());
  EXPECT_TRUE(third->isCloseOnRightKey());
  // The fit flag has to reach the third level too, not just the menu the record describes.
  EXPECT_TRUE(third->isFitToItems());

  EXPECT_EQ(str(top->getItemText(0)), cp("영화"));
  EXPECT_EQ(str(third->getItemText(0)), cp("예매 순위"));
  EXPECT_TRUE(top->isItemEnabled(0));
  EXPECT_FALSE(top->isItemEnabled(1));
  // The shortcut of item 13: "#" jumps to it.
  EXPECT_TRUE(top->getList()->isShortcutKeys());
  // Index 1 is item 13 and index 0 is item 10.
  EXPECT_TRUE(top->getList()->hasItemShortcut(1));
  EXPECT_NE(top->getItemShortcutImage(1), nullptr);
  EXPECT_FALSE(top->getList()->hasItemShortcut(0));

  // The record's background is the list's; the sub-menus take it for their normal state.
  TBackground* background = top->getBackgroundForState(TComponent::BG_NORMAL);
  ASSERT_NE(background, nullptr);
  // These checks compare pointers: the list, the reader's shared background and both sub-menus
  // must hold the very same object, not an equal copy.
  EXPECT_EQ(top->getList()->getBackgroundForState(TComponent::BG_NORMAL), background);
  EXPECT_EQ(StdReaderMenu::getSharedBackground(), background);
  EXPECT_EQ(second->getBackgroundForState(TComponent::BG_NORMAL), background);
  EXPECT_EQ(third->getBackgroundForState(TComponent::BG_NORMAL), background);
}

TEST_F(ChoiceReaderTest, MenuWithoutFlagsShortcutsOrASide) {
  TRef holder(read(kPlain));
  auto* menu = dynamic_cast<TMenu*>(holder.as<TComponent>());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ids(menu), (std::vector<int>{20, 21}));
  EXPECT_FALSE(menu->isFitToItems());  // the record's flag bit is clear
  EXPECT_FALSE(menu->isRightSide());   // 7 is not the right side
  EXPECT_FALSE(menu->isCloseOnRightKey());
  EXPECT_FALSE(menu->isDimBackground());
  EXPECT_FALSE(menu->getList()->hasItemShortcut(0));
  EXPECT_EQ(menu->getItemShortcutImage(0), nullptr);
  // With no shortcut on either item the list's shortcut keys stay off; in the tree menu a single
  // item with one is enough to turn them on.
  EXPECT_FALSE(menu->getList()->isShortcutKeys());
  // A menu record's softkey tags are its own: it keeps them (empty here).
  EXPECT_NE(menu->get(TString("softkey.left")), nullptr);
}

TEST_F(ChoiceReaderTest, ComboBoxItemsAndDropDownHeight) {
  TRef holder(read(kForm));
  auto* form = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->getClientContainer()->getChildCount(), 1);
  auto* combo = dynamic_cast<TComboBox*>(form->getClientContainer()->getChildAt(0));
  ASSERT_NE(combo, nullptr);
  // Equal to the item count below only by chance: the items are rows of the drop-down list and do
  // not count as children of the combo box.
  EXPECT_EQ(combo->getChildCount(), 3);  // its own parts only
  EXPECT_EQ(combo->getDropDownHeight(), 180);
  ASSERT_EQ(combo->getItemCount(), 3);
  // The casts are unchecked and rely on the row's layout: a list row is a container with the text
  // label as child 1. Row 1 is the second item.
  auto* row = static_cast<TContainer*>(combo->getList()->getChildAt(1));
  EXPECT_EQ(str(static_cast<TLabel*>(row->getChildAt(1))->getText()), cp("청소년"));
  // Adding items selects none of them, unlike in the spin box, which shows its first.
  EXPECT_EQ(combo->getSelectedIndex(), -1);
  EXPECT_TRUE(combo->isWrapFocus());  // the container flag reaches the list
  EXPECT_TRUE(combo->getList()->isWrapFocus());

  TRef bare(read(kBareCombo));
  auto* plain = dynamic_cast<TComboBox*>(bare.as<TComponent>());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getDropDownHeight(), 0);  // a negative height is ignored
  EXPECT_EQ(plain->getItemCount(), 0);
  EXPECT_FALSE(plain->getList()->isWrapFocus());
}

TEST_F(ChoiceReaderTest, SpinItemsAndWrapFlag) {
  TRef days(read(kDays));
  auto* spin = dynamic_cast<TSpin*>(days.as<TComponent>());
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->getItemCount(), 3);
  EXPECT_EQ(spin->getSelectedIndex(), 0);  // the first item added is shown
  // The box's own text is that of the selected item, here index 0.
  EXPECT_EQ(str(spin->getText()), cp("월"));
  EXPECT_EQ(str(spin->getItemText(2)), cp("수"));
  EXPECT_TRUE(spin->isWrap());

  TRef once(read(kOnce));
  auto* single = dynamic_cast<TSpin*>(once.as<TComponent>());
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(single->isWrap());  // the record's flag bit is clear
  EXPECT_EQ(single->getItemCount(), 1);
}

TEST_F(ChoiceReaderTest, TabNamesAndLimitInTagOrder) {
  TRef rowHolder(read(kRowTabs));
  auto* row = dynamic_cast<TTab*>(rowHolder.as<TComponent>());
  ASSERT_NE(row, nullptr);
  // The fourth name made a spin box; the later limit of 5 brought the row back.
  EXPECT_FALSE(row->isSpinMode());
  EXPECT_EQ(row->getMaxTabs(), 5);
  // Both holders are checked, so that the move back neither loses a name nor leaves one behind in
  // the spin box.
  EXPECT_EQ(row->getTabRow()->getChildCount(), 4);
  EXPECT_EQ(row->getSpin()->getItemCount(), 0);
  EXPECT_EQ(str(row->getTabText(3)), cp("관심 영화"));
  EXPECT_FALSE(row->isWrap());
  EXPECT_FALSE(row->getTabRow()->isWrapFocus());

  TRef spunHolder(read(kSpunTabs));
  auto* spun = dynamic_cast<TTab*>(spunHolder.as<TComponent>());
  ASSERT_NE(spun, nullptr);
  // Four names again, but this strip stays a spin box. Count, selection and text are asked of the
  // tab itself, which answers in either mode.
  EXPECT_TRUE(spun->isSpinMode());
  EXPECT_EQ(spun->getTabCount(), 4);
  EXPECT_EQ(spun->getSelectedIndex(), 0);
  EXPECT_EQ(str(spun->getTabText(0)), cp("서울"));
  EXPECT_TRUE(spun->isWrap());
}

TEST_F(ChoiceReaderTest, ClassesAreMadeByNameAndAnswerForTheirAncestors) {
  TClassRegistry* registry = TClass::getRegistry();
  ASSERT_NE(registry, nullptr);
  for (const char* name : {"TMenu", "TComboBox", "TSpin", "TTab", "StdReaderMenu", "StdReaderComboBox",
                           "StdReaderSpin", "StdReaderTab"}) {
    const TClass* record = registry->get(TString(name));
    ASSERT_NE(record, nullptr) << name;
    TRef made(TClass::newInstance(record, nullptr));
    ASSERT_TRUE(made) << name;
    // The object must report the same record it was made from, so a class whose record creates
    // some other type fails here.
    EXPECT_EQ(made->getClass(), record) << name;
  }
  struct Case {
    TObject* object;
    const TClass* record;
    bool kind;
  };
  // The holders keep the objects alive for the table below, whose rows store bare pointers.
  Held<TMenu> menu(new TMenu());
  Held<TComboBox> combo(new TComboBox());
  Held<TSpin> spin(new TSpin());
  Held<TTab> tab(new TTab());
  Held<StdReaderMenu> menuReader(new StdReaderMenu());
  Held<StdReaderComboBox> comboReader(new StdReaderComboBox());
  Held<StdReaderSpin> spinReader(new StdReaderSpin());
  Held<StdReaderTab> tabReader(new StdReaderTab());
  // isKindOf answers for ancestors only, so a class's own record gives false. Parts do not count
  // either: a tab contains a spin box and a row, yet is neither a TSpin nor a TContainer.
  const Case cases[] = {
      {menu, &TDialog::s_class, true},          {menu, &TFrame::s_class, true},
      {menu, &TContainer::s_class, true},       {menu, &TMenu::s_class, false},
      {combo, &TContainer::s_class, true},      {combo, &TRootClass, true},
      {combo, &TComboBox::s_class, false},      {spin, &TImageLabel::s_class, true},
      {spin, &TLabel::s_class, true},           {spin, &TRootClass, true},
      {spin, &TSpin::s_class, false},           {tab, &TRootClass, true},
      {tab, &TSpin::s_class, false},            {tab, &TContainer::s_class, false},
      {menuReader, &StdReaderDialog::s_class, true}, {menuReader, &StdReaderFrame::s_class, true},
      {menuReader, &StdReaderMenu::s_class, false},  {comboReader, &TContainerReader::s_class, true},
      {comboReader, &TRootClass, true},         {spinReader, &StdReaderImageLabel::s_class, true},
      {spinReader, &StdReaderLabel::s_class, true},  {tabReader, &TRootClass, true},
      {tabReader, &StdReaderLabel::s_class, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.object->isKindOf(c.record), c.kind) << c.record->className;
}

TEST_F(ChoiceReaderTest, TheCompilerRefusesChildrenOfAComboBox) {
  // The XML is well formed and uses its own file number, 23, leaving the nested Label as the thing
  // to refuse. SetUp has already created the resources folder, so a missing output folder cannot
  // be what makes the compiler fail.
  folder_.write("src/Bad.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources fileId=\"23\">\n"
                "  <ComboBox name=\"C\" bounds=\"0 0 10 10\"><Label name=\"L\" text=\"a\"/></ComboBox>\n"
                "</resources>\n");
  EXPECT_EQ(restest::rescomp(folder_.path() + "src/Bad.xml", folder_.path() + "resources/Bad.res"), 1);
}

}  // namespace
