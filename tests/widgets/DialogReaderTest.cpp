// Frame and dialog records compiled by the resource compiler and read back
// through the resource reader: every frame and dialog tag, the defaults of a
// silent record, and the children landing in the client container.
#include <gtest/gtest.h>

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/StdReaderDialog.h"
#include "widgets/StdReaderFrame.h"
#include "widgets/TButton.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TLabel.h"
#include "widgets/WidgetFixture.h"

namespace {

// The file number goes into every id below and the locals are fixed by hand, so both have to stay
// in step with Dialogs.xml. The gaps at 4 and 7 come right after the two records in which the
// tests find one child.
constexpr int kFile = 11;
int id(int local) { return ZimResourceId::make(kFile, local); }
// Ids in source order.
const int kTitled = id(3), kBare = id(5), kFull = id(6), kPlain = id(8), kFlag3Off = id(9);

class DialogReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    // The classes and their readers are registered before anything is compiled or read, because
    // records name their classes and the registry has to know them by then.
    for (const TClass* record : {&TFrame::s_class, &TDialog::s_class, &StdReaderFrame::s_class,
                                 &StdReaderDialog::s_class})
      TClass::registerClass(record);
    reader_ = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/dialogs/Dialogs.xml");
    // A fatal failure in SetUp makes the framework skip the test body, so read() never runs on an
    // empty reader.
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    // Let go of the reader while the base fixture is still up; left to the member's destructor,
    // this would happen only after the base TearDown.
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  TComponent* read(int resourceId) { return reader_.as<TResourceReader>()->readComponent(resourceId, false); }

  TRef reader_;
};

TEST_F(DialogReaderTest, FrameRecordsCarryTitleImageWindowTagsAndChildren) {
  TRef titled(read(kTitled));
  // The cast answers null for a missing component as well as for one of another type, so the
  // assertion below covers both.
  auto* frame = dynamic_cast<TFrame*>(titled.as<TComponent>());
  ASSERT_NE(frame, nullptr);
  // A dialog would pass the cast too, since it is a kind of frame; comparing the class record pins
  // the exact type.
  EXPECT_EQ(frame->getClass(), &TFrame::s_class);
  // The title is held in code page 949 while this source is UTF-8, so the expected text is
  // converted first.
  EXPECT_EQ(std::string(frame->getTitle().c_str()), host::utf8ToCp949("좌석 선택"));
  ASSERT_NE(frame->getImage(), nullptr);
  EXPECT_EQ(frame->getImage()->getWidth(), 2);
  TWindowTransition transition;
  frame->getTransition(transition);
  EXPECT_EQ(transition.showEffect, 3);  // the window level ran below the frame level
  TContainer* client = frame->getClientContainer();
  // Fatal on a wrong count, because the next line reads child 0.
  ASSERT_EQ(client->getChildCount(), 1);
  EXPECT_NE(dynamic_cast<TLabel*>(client->getChildAt(0)), nullptr);

  TRef bare(read(kBare));
  auto* plain = dynamic_cast<TFrame*>(bare.as<TComponent>());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::string(plain->getTitle().c_str()), "");
  EXPECT_EQ(plain->getImage(), nullptr);
}

TEST_F(DialogReaderTest, DialogRecordsSetEverySwitch) {
  TRef full(read(kFull));
  auto* dialog = dynamic_cast<TDialog*>(full.as<TComponent>());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getClass(), &TDialog::s_class);
  EXPECT_EQ(std::string(dialog->getTitle().c_str()), "Notice");
  EXPECT_EQ(dialog->getTimeout(), 700);
  EXPECT_TRUE(dialog->isAutoClose());
  EXPECT_TRUE(dialog->isFlag3());
  EXPECT_TRUE(dialog->isFlag2());  // flag3 after flag2 = false sets it again
  EXPECT_FALSE(dialog->isDimBackground());
  EXPECT_TRUE(dialog->isCloseOnOutsideTouch());
  EXPECT_EQ(dialog->getValue(), 4);
  TContainer* client = dialog->getClientContainer();
  ASSERT_EQ(client->getChildCount(), 1);
  EXPECT_NE(dynamic_cast<TButton*>(client->getChildAt(0)), nullptr);

  TRef silent(read(kPlain));
  auto* plain = dynamic_cast<TDialog*>(silent.as<TComponent>());
  ASSERT_NE(plain, nullptr);
  // The setter drops values of zero or less, so the default of 1500 stays.
  EXPECT_EQ(plain->getTimeout(), 1500);  // a zero timeout is ignored
  EXPECT_FALSE(plain->isAutoClose());
  EXPECT_TRUE(plain->isDimBackground());
  EXPECT_FALSE(plain->isCloseOnOutsideTouch());
  EXPECT_EQ(plain->getValue(), -2);

  TRef off(read(kFlag3Off));
  auto* cleared = dynamic_cast<TDialog*>(off.as<TComponent>());
  ASSERT_NE(cleared, nullptr);
  // Flag2 is on by default, so false shows that the record cleared it and that turning flag3 off
  // did not set it again.
  EXPECT_FALSE(cleared->isFlag2());
  EXPECT_FALSE(cleared->isFlag3());
}

}  // namespace
