// Message-box records compiled by the resource compiler and read back: the
// collected texts, image and placement applied after the type was built, and
// the defaults of a silent record.
#include <gtest/gtest.h>

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/StdReaderDialog.h"
#include "widgets/StdReaderFrame.h"
#include "widgets/StdReaderMessageBox.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TMessageBox.h"
#include "widgets/WidgetFixture.h"

namespace {

// Reads two message-box records through the resource reader and checks the widgets that result.
// Each record becomes a TMessageBox whose parts are fetched by number and compared with what the
// record says, or with the defaults where it says nothing. The records must be registered and the
// reader opened, both in SetUp, before a test can read a component.
constexpr int kFile = 12;
int id(int local) { return ZimResourceId::make(kFile, local); }
const int kAsk = id(2), kDefault = id(3);

class MessageBoxReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    // The box is registered together with the frame and dialog classes and their readers, because
    // a message-box record is also read at the dialog level.
    for (const TClass* record : {&TFrame::s_class, &TDialog::s_class, &TMessageBox::s_class,
                                 &StdReaderFrame::s_class, &StdReaderDialog::s_class,
                                 &StdReaderMessageBox::s_class})
      TClass::registerClass(record);
    reader_ = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/dialogs/MessageBoxes.xml");
    // A failed assertion here keeps the test body from running, so read can use reader_ without a
    // check.
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  TComponent* read(int resourceId) { return reader_.as<TResourceReader>()->readComponent(resourceId, false); }
  static std::string text(TMessageBox* box, int part) {
    auto* label = dynamic_cast<TLabel*>(box->getPart(part));
    return label ? std::string(label->getText().c_str()) : "<none>";
  }

  TRef reader_;
};

TEST_F(MessageBoxReaderTest, CollectedValuesLandOnTheBuiltParts) {
  TRef ask(read(kAsk));
  auto* box = dynamic_cast<TMessageBox*>(ask.as<TComponent>());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getClass(), &TMessageBox::s_class);
  EXPECT_EQ(box->getType(), 2);
  EXPECT_EQ(box->getTimeout(), 900);  // the dialog level ran below
  // The first button's text survives the rebuild of the type; the second
  // keeps its caption.
  EXPECT_EQ(text(box, 3), "Book");
  EXPECT_EQ(text(box, 4), host::utf8ToCp949("취소"));
  EXPECT_EQ(text(box, 1), host::utf8ToCp949("예매할까요?"));
  EXPECT_EQ(text(box, 2), "2 seats");
  auto* message = dynamic_cast<TImageLabel*>(box->getPart(1));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getAlignment(), 2);
  EXPECT_EQ(message->getImagePlacement(), 132);
  // Asserted rather than expected, since the next line reads the width through this pointer.
  ASSERT_NE(message->getImage(true), nullptr);
  EXPECT_EQ(message->getImage(true)->getWidth(), 2);

  TRef plain(read(kDefault));
  auto* silent = dynamic_cast<TMessageBox*>(plain.as<TComponent>());
  ASSERT_NE(silent, nullptr);
  // The record names no type and still gets a working box: type 1, with a captioned button as part
  // 3.
  EXPECT_EQ(silent->getType(), 1);
  EXPECT_EQ(text(silent, 3), host::utf8ToCp949("확인"));
  EXPECT_EQ(text(silent, 1), "");
  EXPECT_EQ(text(silent, 2), "<none>");
  auto* label = dynamic_cast<TImageLabel*>(silent->getPart(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getImage(true), nullptr);
  // The placement differs from the 132 of the first record, so that value came from the record and
  // was not the default.
  EXPECT_EQ(label->getImagePlacement(), 416);
}

}  // namespace
