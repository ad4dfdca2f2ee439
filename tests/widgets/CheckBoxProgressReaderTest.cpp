// Check-box, radio-button, progress-bar and slider records compiled by the
// resource compiler and read back through their readers.
#include <gtest/gtest.h>

#include "base/TClassRegistry.h"
#include "base/TRef.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "ui/TWindow.h"
#include "widgets/StdReaderCheckBox.h"
#include "widgets/StdReaderProgressBar.h"
#include "widgets/StdReaderRadioButton.h"
#include "widgets/StdReaderSlider.h"
#include "widgets/TCheckBox.h"
#include "widgets/TProgressBar.h"
#include "widgets/TRadioButton.h"
#include "widgets/TSlider.h"
#include "widgets/WidgetFixture.h"

namespace {

const int kForm = ZimResourceId::make(9, 2);
const int kJoining = ZimResourceId::make(9, 10);

class CheckBoxProgressReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    for (const TClass* record : {&TCheckBox::s_class, &StdReaderCheckBox::s_class, &TRadioButton::s_class,
                                 &StdReaderRadioButton::s_class, &TProgressBar::s_class,
                                 &StdReaderProgressBar::s_class, &TSlider::s_class, &StdReaderSlider::s_class})
      TClass::registerClass(record);
    reader_ = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/controls/Controls.xml");
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  TRef reader_;
};

TEST_F(CheckBoxProgressReaderTest, RecordsComeBackWithTheirValues) {
  TRef holder(reader_.as<TResourceReader>()->readComponent(kForm, false));
  auto* form = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(form, nullptr);
  TContainer* client = form->getClientContainer();
  ASSERT_EQ(client->getChildCount(), 7);

  auto* boxA = dynamic_cast<TCheckBox*>(client->getChildAt(0));
  auto* boxB = dynamic_cast<TCheckBox*>(client->getChildAt(1));
  ASSERT_TRUE(boxA && boxB);
  EXPECT_EQ(boxA->getState(), 1);
  EXPECT_TRUE(boxA->isSoftkeyLabelEnabled());
  EXPECT_EQ(boxA->getSoftkeyPosition(), 0);
  EXPECT_EQ(boxB->getState(), 0);
  EXPECT_FALSE(boxB->isSoftkeyLabelEnabled());
  EXPECT_EQ(boxB->getSoftkeyPosition(), 2);  // the reader's default, even without any tag of the level
  EXPECT_EQ(boxA->getImagePlacement(), TImageLabel::kDefaultPlacement);

  auto* r1 = dynamic_cast<TRadioButton*>(client->getChildAt(2));
  auto* r2 = dynamic_cast<TRadioButton*>(client->getChildAt(3));
  ASSERT_TRUE(r1 && r2);
  EXPECT_TRUE(r1->isSelected());
  EXPECT_FALSE(r2->isSelected());
  EXPECT_EQ(r2->getSoftkeyPosition(), 2);
  EXPECT_EQ(r1->getSoftkeyPosition(), 1);
  EXPECT_TRUE(r2->isSoftkeyLabelEnabled());
  EXPECT_EQ(r1->getSelectedIndexInGroup(), 2);
  // A button read as selected joins the group as a container reader adds
  // each child it reads: it wins the group and the earlier one goes off.
  TRef joiningRef(reader_.as<TResourceReader>()->readComponent(kJoining, false));
  auto* joining = dynamic_cast<TRadioButton*>(joiningRef.as<TComponent>());
  ASSERT_NE(joining, nullptr);
  EXPECT_TRUE(joining->isSelected());
  ASSERT_GE(client->add(joining), 0);
  EXPECT_FALSE(r1->isSelected());
  EXPECT_TRUE(joining->isSelected());
  EXPECT_EQ(r1->getSelectedIndexInGroup(), 7);
  ASSERT_TRUE(client->removeChild(joining));

  auto* bar = dynamic_cast<TProgressBar*>(client->getChildAt(4));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(dynamic_cast<TSlider*>(bar), nullptr);
  EXPECT_EQ(bar->getMaximum(), 10);
  EXPECT_EQ(bar->getMinimum(), 2);
  EXPECT_EQ(bar->getValue(), 7);
  EXPECT_TRUE(bar->isOption0());

  auto* slider = dynamic_cast<TSlider*>(client->getChildAt(5));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->getMaximum(), 50);
  EXPECT_EQ(slider->getValue(), 20);
  EXPECT_TRUE(slider->isKnobFollowingValue());
  EXPECT_FALSE(slider->isOption0());

  auto* refused = dynamic_cast<TProgressBar*>(client->getChildAt(6));
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->getValue(), 0);  // a value beyond the range is refused

  // The captions reach the soft key once the box is focused in a window
  // that uses the soft-key pane.
  uitest::Held<TCheckBox> keep(boxA);
  ASSERT_TRUE(client->removeChild(boxA));
  window->setUsesSoftkeyPane(true);
  window->add(boxA);
  boxA->setFocus(true);
  TString l, c, r;
  boxA->getSoftkeyTexts(l, c, r);
  EXPECT_TRUE(l.isEmpty());  // checked: a label, not a caption, went on the key
  TEvent soft1;
  soft1.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SOFT1);
  EXPECT_TRUE(boxA->processKeyEvent(soft1));
  EXPECT_EQ(boxA->getState(), 0);
  boxA->getSoftkeyTexts(l, c, r);
  EXPECT_EQ(l, TString("On"));  // unchecked: no label was given, the caption goes on
}

TEST_F(CheckBoxProgressReaderTest, ReaderClassChains) {
  StdReaderSlider slider;
  EXPECT_TRUE(slider.isKindOf(&StdReaderProgressBar::s_class));
  EXPECT_FALSE(slider.isKindOf(&StdReaderSlider::s_class));
  StdReaderRadioButton radio;
  EXPECT_TRUE(radio.isKindOf(&StdReaderImageLabel::s_class));
  EXPECT_FALSE(radio.isKindOf(&StdReaderCheckBox::s_class));
  TSlider s;
  EXPECT_TRUE(s.isKindOf(&TProgressBar::s_class));
  TCheckBox box;
  EXPECT_TRUE(box.isKindOf(&TImageLabel::s_class));
  EXPECT_FALSE(box.isKindOf(&TRadioButton::s_class));
}

}  // namespace
