// Damaged skins (tests/fixtures/skins): look records whose sizes, insets and
// counts lie far beyond any screen. Every value read is held to the metric
// range, and laying out and painting the widgets that use those looks makes
// no arithmetic overflow (the sanitizer build stops on one).
#include <gtest/gtest.h>

#include <string>

#include "SkinFixture.h"
#include "host/CodePage.h"
#include "graphics/CZimGraphics.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TSoftkeyPane.h"
#include "uiset/LookRecord.h"
#include "widgets/LookProperties.h"
#include "widgets/TButton.h"
#include "widgets/TDialog.h"
#include "widgets/TImageLabel.h"
#include "widgets/TList.h"
#include "widgets/TMessageBox.h"

namespace {

using lookrecord::kMaxMetric;
using skintest::Held;

// Literals in this source are UTF-8, but widgets are given their text as CP949 bytes, so each one
// is converted here.
TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

// A null look or an unset property comes back as -1. None of the tests here expects that value, so
// a lookup that finds nothing fails its comparison instead of dereferencing null. The id must
// belong to an int property, since getProperty carries no type.
int intOf(TComponentUi* look, int id) {
  const auto* value = look ? static_cast<const int*>(look->getProperty(id)) : nullptr;
  return value ? *value : -1;
}

TRectangle rectOf(TComponentUi* look, int id) {
  const auto* value = look ? static_cast<const TRectangle*>(look->getProperty(id)) : nullptr;
  return value ? *value : TRectangle(-1, -1, -1, -1);
}

// The skin fixture over one damaged skin source, compiled into the program
// folder's yuxs30.res.
class DamagedSkinTest : public skintest::SkinWindowFixture {
 protected:
  explicit DamagedSkinTest(const char* source) : source_(source) {}
  // Runs before any test body can use the skin. A compile error is reported with the compiler's
  // own output; ADD_FAILURE is used because the ASSERT macros return without a value and cannot
  // stand in a function that returns a string.
  std::string skinFile() override {
    const std::string out = folder_.path() + "damaged.res";
    const std::string errors = folder_.path() + "rescomp.err";
    if (restest::rescomp(QEV_FIXTURES_DIR "/skins/" + source_ + ".xml", out, errors) != 0) {
      ADD_FAILURE() << folder_.read("rescomp.err");
      return "";
    }
    return skintest::readFile(out);
  }
  // The windows leave the stack first, while what the base fixture set up is still there.
  void TearDown() override {
    stack_.removeAllWindows();
    SkinWindowFixture::TearDown();
  }
  std::string source_;
};

// Ties the bound to the graphics limit: kMaxMetric is accepted as a side and one more is refused.
// The smallest int, written as a difference because 2147483648 is no int literal, must become
// -kMaxMetric, although its own negation would overflow. Ordinary negative values such as -76 pass
// unchanged.
TEST(MetricRange, IsTheLongestSideOfAnOffscreenSurface) {
  EXPECT_TRUE(CZimGraphics::isAllowedSize(kMaxMetric, 1));
  EXPECT_FALSE(CZimGraphics::isAllowedSize(kMaxMetric + 1, 1));
  EXPECT_EQ(lookrecord::boundMetric(-2147483647 - 1), -kMaxMetric);
  EXPECT_EQ(lookrecord::boundMetric(2147483647), kMaxMetric);
  EXPECT_EQ(lookrecord::boundMetric(-76), -76);
}

class SoftkeyPaneSkin : public DamagedSkinTest {
 protected:
  SoftkeyPaneSkin() : DamagedSkinTest("SoftkeyPane") {}
};

// The first paint lays out the pane with a height at the negative bound; the second does so again
// with a window on the stack that uses the pane.
TEST_F(SoftkeyPaneSkin, HeightAndKeyInsetsAreHeldAndThePaneAndWindowsLayOut) {
  TSoftkeyPane* pane = stack_.getSoftkeyPane();
  ASSERT_NE(pane, nullptr);
  TComponentUi* look = pane->getUi();
  EXPECT_EQ(intOf(look, lookprop::kSoftkeyPaneHeight), -kMaxMetric);
  EXPECT_EQ(rectOf(look, lookprop::kSoftkeyPaneKeyInsets), TRectangle(kMaxMetric, kMaxMetric, kMaxMetric, kMaxMetric));
  auto* keyLook = static_cast<TComponentUi*>(look->getProperty(lookprop::kSoftkeyPaneKeyLook));
  EXPECT_EQ(rectOf(keyLook, lookprop::kImageLabelInsets), TRectangle(kMaxMetric, kMaxMetric, kMaxMetric, kMaxMetric));
  pane->setTexts(cp("확인"), cp("메뉴"), cp("취소"));
  paint();
  Held<TWindow> window(new TWindow());
  window->setUsesSoftkeyPane(true);
  stack_.pushWindow(window, nullptr);
  paint();
}

class ImageLabelSkin : public DamagedSkinTest {
 protected:
  ImageLabelSkin() : DamagedSkinTest("ImageLabel") {}
};

// Insets and margins are left, top, right, bottom in the four fields of a rectangle. The signs
// differ between the label and the button, so sums and differences are both driven to the ends of
// the range.
TEST_F(ImageLabelSkin, InsetsAndImageMarginsAreHeldAndLabelsAndButtonsPaint) {
  auto* label = place(new TImageLabel(), TRectangle(10, 10, 200, 60));
  label->setText(cp("예매 순위"));
  auto* button = place(new TButton(), TRectangle(10, 100, 200, 60));
  button->setText(cp("확인"));
  button->setFocusable(true);
  button->requestFocus(0);
  EXPECT_EQ(rectOf(label->getUi(), lookprop::kImageLabelInsets),
            TRectangle(kMaxMetric, kMaxMetric, kMaxMetric, kMaxMetric));
  EXPECT_EQ(rectOf(label->getUi(), lookprop::kImageLabelImageMargins),
            TRectangle(-kMaxMetric, kMaxMetric, kMaxMetric, -kMaxMetric));
  EXPECT_EQ(intOf(label->getUi(), lookprop::kLabelLineHeight), kMaxMetric);
  EXPECT_EQ(rectOf(button->getUi(), lookprop::kImageLabelInsets),
            TRectangle(-kMaxMetric, -kMaxMetric, kMaxMetric, kMaxMetric));
  paint();
}

class ListSheetSkin : public DamagedSkinTest {
 protected:
  ListSheetSkin() : DamagedSkinTest("ListSheet") {}
};

// The cell count is columns times rows. With both factors at the bound the product must still fit
// an int, so bounding each factor is enough to keep the multiplication from overflowing.
TEST_F(ListSheetSkin, SheetColumnsAndRowsAreHeldAndTheirCellCountFits) {
  auto* list = place(new TList(), TRectangle(0, 0, 480, 600));
  for (int i = 0; i < 3; ++i) list->addTextItem(cp("상영 시간표"), nullptr, i, true);
  list->setItemStyle(0);
  TComponentUi* look = list->getUi();
  EXPECT_EQ(intOf(look, lookprop::kListSheetColumns), kMaxMetric);
  EXPECT_EQ(intOf(look, lookprop::kListSheetRows), kMaxMetric);
  EXPECT_EQ(intOf(look, lookprop::kListCellCount), kMaxMetric * kMaxMetric);
  paint();
}

class MessageBoxSkin : public DamagedSkinTest {
 protected:
  MessageBoxSkin() : DamagedSkinTest("MessageBox") {}
};

TEST_F(MessageBoxSkin, SizesAreHeldAndEveryKindOfBoxLaysOut) {
  // Each pass uses a new box and takes it off the stack at the end, so a box is laid out with no
  // earlier one beneath it. Only type 7 is given a check text.
  for (int type : {1, 2, 3, 6, 7, 10}) {
    SCOPED_TRACE(type);
    auto* box = new TMessageBox();
    Held<TMessageBox> held(box);
    box->setType(type);
    box->setTitle(cp("알림"));
    box->setMessage(cp("좌석을 선택해 주세요.\n다시 시도해 주세요."));
    if (type == 7) box->setCheckText(cp("다시 보지 않기"));
    stack_.pushWindow(box, nullptr);
    TComponentUi* look = box->getUi();
    EXPECT_EQ(intOf(look, lookprop::kFrameTitleBarHeight), kMaxMetric);
    EXPECT_EQ(intOf(look, lookprop::kMessageBoxTwoButtonWidth), kMaxMetric);
    EXPECT_EQ(rectOf(look, lookprop::kDialogClientMargins), TRectangle(kMaxMetric, kMaxMetric, kMaxMetric, kMaxMetric));
    EXPECT_EQ(rectOf(look, lookprop::kDialogBox), TRectangle(kMaxMetric, kMaxMetric, kMaxMetric, kMaxMetric));
    paint();
    stack_.removeWindow(nullptr, false);
  }
}

class DialogSkin : public DamagedSkinTest {
 protected:
  DialogSkin() : DamagedSkinTest("Dialog") {}
};

TEST_F(DialogSkin, TitleBarAndMarginsAreHeldAndTheClientContainerLaysOut) {
  auto* dialog = new TDialog();
  Held<TDialog> held(dialog);
  dialog->setTitle(cp("알림"));
  dialog->setBounds(TRectangle(20, 100, 440, 400));
  // A row with a label inside it carries the layout below the client container, where negative
  // left and top margins meet positive right and bottom ones.
  auto* row = new TContainer();
  row->setBounds(TRectangle(0, 0, 400, 80));
  auto* label = new TImageLabel();
  label->setText(cp("상영관"));
  label->setBounds(TRectangle(0, 0, 200, 40));
  row->add(label);
  dialog->getClientContainer()->add(row);
  stack_.pushWindow(dialog, nullptr);
  TComponentUi* look = dialog->getUi();
  EXPECT_EQ(intOf(look, lookprop::kFrameTitleBarHeight), -kMaxMetric);
  EXPECT_EQ(rectOf(look, lookprop::kDialogClientMargins), TRectangle(-kMaxMetric, -kMaxMetric, kMaxMetric, kMaxMetric));
  paint();
}

}  // namespace
