// The look classes' records: every one of the 30 answers isKindOf for its
// proper bases and nothing else, is made by name and by component type, and
// clones as its class says (shared objects, copied values, own sub-looks).
#include <gtest/gtest.h>

#include <vector>

#include "SkinFixture.h"
#include "base/TClass.h"
#include "base/TClassRegistry.h"
#include "ui/TSoftkeyPane.h"
#include "base/TFont.h"
#include "ui/TResourceFileReader.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiDialog.h"
#include "uiset/YuxsUiFrame.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiProgressBar.h"
#include "uiset/YuxsUiSoftkeyPane.h"
#include "widgets/LookProperties.h"

namespace {

using skintest::SkinFixture;
using LookClassesTest = SkinFixture;

// One row for each look class. The bases are written out by hand, so the class records are
// compared with a list of their own and not with themselves. TComponentUi and the root class are
// left out because the test adds them to every row.
struct Chain {
  const char* look;
  int typeId;
  std::vector<const char*> bases;  // proper bases, nearest first, before TComponentUi
};

// Rows run by rising type id, and each spells out its whole chain: YuxsUiMessageBox lists
// YuxsUiDialog, YuxsUiFrame and YuxsUiWindow, since the test does not follow a base to its own
// bases. A new look class needs a row here and both counts of 30 raised.
const std::vector<Chain> kChains = {
    {"YuxsUiWindow", 2, {}},
    {"YuxsUiSoftkeyPane", 3, {}},
    {"YuxsUiLabel", 10, {}},
    {"YuxsUiScrollBar", 11, {}},
    {"YuxsUiScrollPane", 12, {}},
    {"YuxsUiList", 13, {"YuxsUiScrollPane"}},
    {"YuxsUiTextField", 14, {}},
    {"YuxsUiFrame", 20, {"YuxsUiWindow"}},
    {"YuxsUiDialog", 21, {"YuxsUiFrame", "YuxsUiWindow"}},
    {"YuxsUiMenu", 22, {}},
    {"YuxsUiImageLabel", 25, {"YuxsUiLabel"}},
    {"YuxsUiButton", 26, {"YuxsUiImageLabel", "YuxsUiLabel"}},
    {"YuxsUiCheckBox", 27, {"YuxsUiImageLabel", "YuxsUiLabel"}},
    {"YuxsUiRadioButton", 28, {"YuxsUiImageLabel", "YuxsUiLabel"}},
    {"YuxsUiSpin", 29, {"YuxsUiImageLabel", "YuxsUiLabel"}},
    {"YuxsUiTextArea", 30, {"YuxsUiTextField"}},
    {"YuxsUiMessageBox", 50, {"YuxsUiDialog", "YuxsUiFrame", "YuxsUiWindow"}},
    {"YuxsUiStandardDialog", 51, {"YuxsUiDialog", "YuxsUiFrame", "YuxsUiWindow"}},
    {"YuxsUiComboBox", 52, {}},
    {"YuxsUiProgressBar", 53, {}},
    {"YuxsUiSlider", 54, {"YuxsUiProgressBar"}},
    {"YuxsUiSearchField", 71, {"YuxsUiTextField"}},
    {"YuxsUiSubTitle", 72, {}},
    {"YuxsUiTitle", 73, {"YuxsUiImageLabel", "YuxsUiLabel"}},
    {"YuxsUiMenubar", 74, {}},
    {"YuxsUiTimePicker", 76, {"YuxsUiDialog", "YuxsUiFrame", "YuxsUiWindow"}},
    {"YuxsUiTab", 77, {}},
    {"YuxsUiCalendar", 78, {"YuxsUiDialog", "YuxsUiFrame", "YuxsUiWindow"}},
    {"YuxsUiLabelEx", 100, {}},
    {"YuxsUiSlidingTab", 101, {}},
};

// Answers null when there is no registry, so the lookup itself does not dereference null and the
// checks in the tests report what is missing.
const TClass* named(const char* name) {
  TClassRegistry* registry = TClass::getRegistry();
  return registry ? registry->get(TString(name)) : nullptr;
}

// For YuxsUiDialog the expected bases are YuxsUiFrame, YuxsUiWindow, TComponentUi and the root
// record; the other 28 look records, its own among them, must answer false. Testing both ways
// catches a missing base as well as a wrong one.
TEST_F(LookClassesTest, EveryLookAnswersKindOfForItsProperBasesOnly) {
  int count = 0;
  UiSetClasses::records(count);
  EXPECT_EQ(count, 30);
  // A class left out of the table would go untested, so the table is held to the same count as the
  // records.
  ASSERT_EQ(kChains.size(), 30u);
  for (const Chain& c : kChains) {
    SCOPED_TRACE(c.look);
    const TClass* record = named(c.look);
    ASSERT_NE(record, nullptr);
    TRef look(TClass::newInstance(record, nullptr));
    auto* ui = look.as<TComponentUi>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getClass(), record);
    EXPECT_FALSE(ui->isKindOf(record)) << "its own record is no base";
    std::vector<const TClass*> expected;
    for (const char* base : c.bases) expected.push_back(named(base));
    // These two are expected of every row, also of one with no named base such as YuxsUiWindow.
    expected.push_back(&TComponentUi::s_class);
    expected.push_back(&TRootClass);
    for (const TClass* base : expected) {
      ASSERT_NE(base, nullptr);
      EXPECT_TRUE(ui->isKindOf(base)) << base->className;
    }
    // No other look class is a base of it.
    for (const Chain& other : kChains) {
      // The row's own record passes here too; it is not among the expected bases, so it must
      // answer false again.
      const TClass* o = named(other.look);
      bool isBase = false;
      for (const TClass* base : expected) isBase = isBase || base == o;
      if (!isBase) {
        EXPECT_FALSE(ui->isKindOf(o)) << other.look;
      }
    }
  }
}

// Goes from type id to component class and on to its look, once as a new object and once as the
// one the set already has. Both must carry the record named in the row. The new look is held by a
// TRef for one pass of the loop; the found one is only borrowed.
TEST_F(LookClassesTest, LooksAreMadeByTypeIdAndTheSetMapsEveryWidget) {
  for (const Chain& c : kChains) {
    SCOPED_TRACE(c.look);
    const TClass* component = TResourceFileReader::getClassForType(c.typeId);
    if (!component) continue;  // made in code only (the calendar)
    TRef made(TUiSetRegistry::createComponentUi(component, TString("yuxs")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made.as<TComponentUi>()->getClass(), named(c.look));
    TComponentUi* shared = TUiSetRegistry::findAnyComponentUi(component);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getClass(), named(c.look));
  }
}

TEST_F(LookClassesTest, CloneSharesObjectsCopiesValuesAndGivesSubLooksTheirOwn) {
  // The shared button look read from the skin.
  auto* button = static_cast<YuxsUiButton*>(TUiSetRegistry::findAnyComponentUi(named("TButton")));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->getFont(), nullptr);
  TRef copy(button->getInstance(false));  // held by the set: a copy
  auto* b2 = copy.as<YuxsUiButton>();
  ASSERT_NE(b2, nullptr);
  ASSERT_NE(b2, button);
  EXPECT_EQ(b2->getFont(), button->getFont());
  EXPECT_EQ(b2->getProperty(lookprop::kImageLabelFocusedBackground), button->getProperty(lookprop::kImageLabelFocusedBackground));  // backgrounds shared
  // A colour property answers the address of an int inside the look, hence the cast and the
  // dereference. Font and background properties answer the object itself and are compared as
  // pointers.
  EXPECT_EQ(*static_cast<int*>(b2->getProperty(lookprop::kLabelFocusedColor)), 0xFFFFFF);  // white on the pressed face
  const int red = 0xFF0000;
  ASSERT_TRUE(b2->setProperty(lookprop::kLabelFocusedColor, &red));
  // If the clone shared its storage with the source, this would now read 0xFF0000.
  EXPECT_EQ(*static_cast<int*>(button->getProperty(lookprop::kLabelFocusedColor)), 0xFFFFFF) << "the copy's colour is its own";

  // Object properties take the object itself.
  TRef font(new TFont("고딕", 30, TFont::FONT_STYLE_BOLD, 0));
  ASSERT_TRUE(b2->setProperty(lookprop::kLabelFont, font.get()));
  EXPECT_EQ(b2->getFont(), font.get());
  EXPECT_NE(button->getFont(), font.get());

  // Frames and soft-key panes clone their owned looks into the target's own.
  auto* frame = static_cast<YuxsUiFrame*>(TUiSetRegistry::findAnyComponentUi(named("TFrame")));
  ASSERT_NE(frame, nullptr);
  TRef frameCopy(frame->getInstance(true));
  auto* f2 = frameCopy.as<YuxsUiFrame>();
  // Another title look with the same font: the sub-look is cloned, while the font it refers to
  // stays shared.
  ASSERT_NE(f2->getTitleLook(), frame->getTitleLook());
  EXPECT_EQ(f2->getTitleLook()->getFont(), frame->getTitleLook()->getFont());
  EXPECT_EQ(f2->getTitleBarHeight(), 60);
  auto* pane = static_cast<YuxsUiSoftkeyPane*>(TUiSetRegistry::findAnyComponentUi(&TSoftkeyPane::s_class));
  ASSERT_NE(pane, nullptr);
  TRef paneCopy(pane->getInstance(true));
  auto* p2 = paneCopy.as<YuxsUiSoftkeyPane>();
  EXPECT_NE(p2->getKeyLook(), pane->getKeyLook());
  EXPECT_NE(p2->getProgressLook(), pane->getProgressLook());
  EXPECT_EQ(p2->getKeyLook()->getFont(), pane->getKeyLook()->getFont());
  EXPECT_EQ(p2->getHeight(), 76);
  EXPECT_EQ(p2->getProperty(lookprop::kSoftkeyPaneBackground), pane->getProperty(lookprop::kSoftkeyPaneBackground));
  // The property must lead to the copy's own key look; a pointer carried over from the source pane
  // would fail here.
  EXPECT_EQ(p2->getProperty(lookprop::kSoftkeyPaneKeyLook), p2->getKeyLook());

  // A dialog copy shares the title images.
  auto* dialog = static_cast<YuxsUiDialog*>(TUiSetRegistry::findAnyComponentUi(named("TDialog")));
  ASSERT_NE(dialog, nullptr);
  TRef dialogCopy(dialog->getInstance(true));
  auto* d2 = dialogCopy.as<YuxsUiDialog>();
  ASSERT_EQ(d2->getImageCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d2->getImage(i), dialog->getImage(i));
  EXPECT_EQ(d2->getProperty(lookprop::kDialogImages), dialog->getImage(0));
  // Each image has a property number of its own, counted on from the first one. With three images
  // held, 21005 is one past the last and must answer null.
  EXPECT_EQ(d2->getProperty(21005), nullptr) << "only the images held are properties";
}

}  // namespace
