// Text field, text area and search field records compiled by the resource
// compiler and read back through the resource reader.
#include <gtest/gtest.h>

#include "base/TRef.h"
#include "host/CodePage.h"
#include "platform/ZimPlatform.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/StdReaderSearchField.h"
#include "widgets/StdReaderTextArea.h"
#include "widgets/StdReaderTextField.h"
#include "widgets/TSearchField.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
#include "widgets/TTextLayout.h"
#include "widgets/WidgetFixture.h"

namespace {

constexpr int kFile = 9;
int id(int local) { return ZimResourceId::make(kFile, local); }
// Ids in source order (the string takes the first).
const int kFull = id(2), kSecret = id(3), kPlain = id(4), kArea = id(5), kSearch = id(6), kPin = id(7),
          kDevicePin = id(8);

std::string str(const TString& s) { return std::string(s.c_str()); }

class TextFieldReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    for (const TClass* c : {&TTextField::s_class, &TTextArea::s_class, &TSearchField::s_class,
                            &StdReaderTextField::s_class, &StdReaderTextArea::s_class, &StdReaderSearchField::s_class})
      TClass::registerClass(c);
    reader_ = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/textfield/TextField.xml");
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  TComponent* read(int resourceId) { return reader_.as<TResourceReader>()->readComponent(resourceId, false); }

  TRef reader_;
};

TEST_F(TextFieldReaderTest, FieldRecordCarriesEveryTagAndFlag) {
  TRef ref(read(kFull));
  auto* field = dynamic_cast<TTextField*>(ref.as<TComponent>());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getClass(), &TTextField::s_class);
  EXPECT_EQ(str(field->getText()), "0123456789");  // cut to the limit of 10
  EXPECT_EQ(field->getMaxLength(), 10);
  EXPECT_EQ(field->getCaretPosition(), 4);
  EXPECT_EQ(str(field->getHintText()), host::utf8ToCp949("이름 입력"));
  EXPECT_EQ(field->getAlignment(), 2);
  EXPECT_EQ(field->getHintAlignment(), 17);
  EXPECT_EQ(field->getOptionField6(), 28);
  EXPECT_EQ(field->getInputMode(), 3);
  EXPECT_TRUE(field->isOption16());
  EXPECT_TRUE(field->isReadOnly());
  EXPECT_FALSE(field->isOption17());  // the inverse of read-only
  EXPECT_TRUE(field->isOption18());
  EXPECT_TRUE(field->isOption12());
  EXPECT_TRUE(field->isCaretAlwaysShown());
  EXPECT_TRUE(field->isSideImageShown());
  EXPECT_FALSE(field->isMasked());
}

TEST_F(TextFieldReaderTest, DefaultsMaskingAndTheDerivedClasses) {
  TRef plainRef(read(kPlain));
  auto* plain = dynamic_cast<TTextField*>(plainRef.as<TComponent>());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getMaxLength(), 20);
  EXPECT_EQ(plain->getOptionField6(), 31);
  EXPECT_TRUE(plain->isOption17());
  EXPECT_FALSE(plain->isReadOnly());

  TRef secretRef(read(kSecret));
  auto* secret = dynamic_cast<TTextField*>(secretRef.as<TComponent>());
  ASSERT_NE(secret, nullptr);
  // The text was set before masking: it stays plain, and masking is then refused.
  EXPECT_FALSE(secret->isMasked());

  TRef areaRef(read(kArea));
  auto* area = dynamic_cast<TTextArea*>(areaRef.as<TComponent>());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(str(area->getText()), "a\nb");
  EXPECT_EQ(area->getMaxLength(), 1024);
  EXPECT_TRUE(area->isScrollBarVisible() == false);  // enabled flag clear in this record

  TRef searchRef(read(kSearch));
  auto* search = dynamic_cast<TSearchField*>(searchRef.as<TComponent>());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(str(search->getText()), "x y");
  EXPECT_EQ(search->getMaxLength(), 5);
}

// Masking alone makes a password field that keeps what is typed; only the
// record's own flag makes a device-password field.
TEST_F(TextFieldReaderTest, ADevicePasswordFieldIsOneOnlyByItsOwnFlag) {
  TRef pinRef(read(kPin));
  auto* pin = dynamic_cast<TTextField*>(pinRef.as<TComponent>());
  ASSERT_NE(pin, nullptr);
  EXPECT_TRUE(pin->isMasked());
  EXPECT_FALSE(pin->isDevicePassword());
  pin->setText("1234");
  EXPECT_EQ(str(pin->getText()), "1234");

  TRef deviceRef(read(kDevicePin));
  auto* device = dynamic_cast<TTextField*>(deviceRef.as<TComponent>());
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->isMasked());
  EXPECT_TRUE(device->isDevicePassword());
  device->setText("1234");  // no device password is set
  EXPECT_EQ(str(device->getText()), "");
}

}  // namespace
