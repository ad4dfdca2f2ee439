// Label, image-label and button records compiled by the resource compiler
// and read back through the resource reader into the widget classes, with
// the values of the source.
#include <gtest/gtest.h>

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/TButton.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TTextLayout.h"
#include "widgets/WidgetFixture.h"

namespace {

// The file number and the local numbers must both match the compiled Text.xml: the reader looks
// records up by the combined id, so reordering the source means changing the constants below.
constexpr int kFile = 9;
int id(int local) { return ZimResourceId::make(kFile, local); }
// Ids in source order.
const int kFull = id(4), kInline = id(5), kPic = id(6), kBtn = id(7), kOwnBg = id(8), kWin = id(9);

// Widget text is held as CP949 bytes, so the UTF-8 literals here are converted before the
// comparison. "안녕 abc" is 10 bytes in UTF-8 but 8 in CP949, so comparing it unconverted would
// fail.
std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }

class TextWidgetReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    // The base goes first, because the reader needs the framework and the folder that it prepares.
    widgettest::WidgetFixture::SetUp();
    reader_ = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/text/Text.xml");
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    // Let go of the reader while the framework it belongs to is still up; the base takes that down
    // next.
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  // Returns a raw pointer. Each test puts it straight into a TRef, which holds the component while
  // its fields are checked.
  TComponent* read(int resourceId) { return reader_.as<TResourceReader>()->readComponent(resourceId, false); }

  TRef reader_;
};

TEST_F(TextWidgetReaderTest, LabelRecordsCarryEveryLabelTag) {
  TRef full(read(kFull));
  // The cast gives null both for a failed read and for a component of another class, so the one
  // assertion after it covers both.
  auto* label = dynamic_cast<TLabel*>(full.as<TComponent>());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getClass(), &TLabel::s_class);
  EXPECT_EQ(std::string(label->getText().c_str()), cp("영화 예매"));
  EXPECT_EQ(label->getAlignment(), 2);
  // The label hands its alignment on to its text layout, so both copies are compared.
  EXPECT_EQ(label->getTextLayout()->getAlignment(), 2);
  // The marquee values 70, 300 and 3 differ from the defaults 50, 800 and 2 checked below, so a
  // tag the reader ignored would show up here.
  EXPECT_EQ(label->getMarqueeStepInterval(), 70);
  EXPECT_EQ(label->getMarqueeStartDelay(), 300);
  EXPECT_EQ(label->getMarqueeMode(), 3);
  EXPECT_TRUE(label->isMarqueeEnteringFromRight());
  EXPECT_TRUE(label->isMultiLine());
  EXPECT_TRUE(label->isAltTextEnabled());
  TRectangle b;
  label->getBounds(b);
  EXPECT_EQ(b, TRectangle(1, 2, 100, 20));
  EXPECT_EQ(label->getTextLayout()->getBounds(), b);

  TRef inlineText(read(kInline));
  auto* plain = dynamic_cast<TLabel*>(inlineText.as<TComponent>());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::string(plain->getText().c_str()), cp("안녕 abc"));
  // Defaults where the record is silent.
  EXPECT_EQ(plain->getAlignment(), 17);
  EXPECT_EQ(plain->getMarqueeMode(), 2);
  EXPECT_EQ(plain->getMarqueeStepInterval(), 50);
  EXPECT_EQ(plain->getMarqueeStartDelay(), 800);
  EXPECT_FALSE(plain->isMultiLine());
  EXPECT_FALSE(plain->isAltTextEnabled());
}

TEST_F(TextWidgetReaderTest, ImageLabelAndButtonRecords) {
  TRef pic(read(kPic));
  auto* imageLabel = dynamic_cast<TImageLabel*>(pic.as<TComponent>());
  ASSERT_NE(imageLabel, nullptr);
  EXPECT_EQ(imageLabel->getClass(), &TImageLabel::s_class);
  EXPECT_STREQ(imageLabel->getText().c_str(), "x");
  ASSERT_NE(imageLabel->getImage(true), nullptr);
  ASSERT_NE(imageLabel->getImage(false), nullptr);
  // The two pictures have different widths, 2 and 1, so a reader that swapped the images of the
  // two states would fail.
  EXPECT_EQ(imageLabel->getImage(true)->getWidth(), 2);   // dot.png
  EXPECT_EQ(imageLabel->getImage(false)->getWidth(), 1);  // pixel.gif
  EXPECT_EQ(imageLabel->getImagePlacement(), 132);

  TRef btn(read(kBtn));
  auto* button = dynamic_cast<TButton*>(btn.as<TComponent>());
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(button->getText().c_str(), "OK");
  EXPECT_EQ(button->getAlignment(), 18);
  ASSERT_NE(button->getImage(true), nullptr);
  // A hidden background for the focused and focusable states by default.
  for (int state : {TComponent::BG_FOCUSED, TComponent::BG_FOCUSABLE}) {
    TBackground* hidden = button->getBackgroundForState(state);
    ASSERT_NE(hidden, nullptr) << state;
    EXPECT_EQ(hidden->getType(), 4);
  }
  // Pointers are compared on purpose: both states share one background object rather than holding
  // two equal ones.
  EXPECT_EQ(button->getBackgroundForState(TComponent::BG_FOCUSED),
            button->getBackgroundForState(TComponent::BG_FOCUSABLE));

  TRef own(read(kOwnBg));
  auto* ownButton = dynamic_cast<TButton*>(own.as<TComponent>());
  ASSERT_NE(ownButton, nullptr);
  // The hidden default is not given to every button: this record leaves both states without a
  // background.
  EXPECT_EQ(ownButton->getBackgroundForState(TComponent::BG_FOCUSED), nullptr);
  EXPECT_EQ(ownButton->getBackgroundForState(TComponent::BG_FOCUSABLE), nullptr);
}

TEST_F(TextWidgetReaderTest, WindowChildrenAreReadByTheirTypesReaders) {
  TRef win(read(kWin));
  auto* w = dynamic_cast<TWindow*>(win.as<TComponent>());
  ASSERT_NE(w, nullptr);
  TContainer* client = w->getClientContainer();
  // An assertion rather than an expectation, since the lines below index the children by position.
  ASSERT_EQ(client->getChildCount(), 4);
  // Comparing class pointers demands the exact class, where a dynamic_cast would also accept a
  // subclass.
  EXPECT_EQ(client->getChildAt(0)->getClass(), &TLabel::s_class);
  EXPECT_EQ(client->getChildAt(1)->getClass(), &TImageLabel::s_class);
  EXPECT_EQ(client->getChildAt(2)->getClass(), &TButton::s_class);
  EXPECT_EQ(client->getChildAt(3)->getClass(), &TContainer::s_class);
  EXPECT_STREQ(static_cast<TLabel*>(client->getChildAt(2))->getText().c_str(), "b");
}

// Records built by hand: tags the compiler would never write.
class HandRecordTest : public widgettest::WidgetFixture {
 protected:
  // Six 32-bit words, 24 bytes, come before the first tag. Only the type and the flags vary
  // between the tests here.
  static restest::Bytes header(int type, uint32_t flags) {
    restest::Bytes b;
    b.u32(0).u32(static_cast<uint32_t>(type)).u32(1).u32(0).u32(2).u32(flags);
    return b;
  }
  // Wraps the record in a one-component file, writes it to the test folder and reads it back. The
  // file number 4 is given both to the id and to the builder, and the two must agree.
  TComponent* read(const restest::Bytes& record) {
    const int rid = ZimResourceId::make(4, 1);
    folder_.write("resources/r.res",
                  restest::FileBuilder(4).add(RES_SECTION_COMPONENTS, static_cast<uint32_t>(rid), record.data()).build());
    // Drops the reader of an earlier call before a new one opens the rewritten file.
    file_ = nullptr;
    file_ = new TResourceFileReader();
    if (!file_.as<TResourceFileReader>()->open("resources\\r.res", 0, 0)) return nullptr;
    return file_.as<TResourceFileReader>()->readComponentById(rid, false);
  }
  // A member rather than a local, so that the reader outlives read() and stays open while the test
  // inspects the component.
  TRef file_;
};

TEST_F(HandRecordTest, LabelLevelStopsAtATagAboveItsRangeAndSkipsUnknownOnes) {
  // Type 10 is the label. Flag bit 11 is the only one set, and it is what makes the label
  // multi-line below.
  restest::Bytes b = header(10, 1u << 11);
  b.u32(10000).u8(0).str("Hi");
  b.u32(10007);          // unknown within the range: consumed alone
  // Proves how much the unknown tag took: had the reader also skipped a payload after 10007, this
  // tag would be lost and the alignment would not be 4.
  b.u32(10001).u8(4);
  b.u32(25000);          // above the label range: left to a level that is not there
  b.u32(10004).u8(3);    // never read
  b.u32(0xFFFFFFFFu);
  TRef held(read(b));
  auto* label = dynamic_cast<TLabel*>(held.as<TComponent>());
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->getText().c_str(), "Hi");
  EXPECT_EQ(label->getAlignment(), 4);
  EXPECT_TRUE(label->isMultiLine());
  // Still the default 2, not the 3 written after tag 25000, so reading did stop there.
  EXPECT_EQ(label->getMarqueeMode(), 2);
}

TEST_F(HandRecordTest, ShortLabelRecordYieldsNothing) {
  restest::Bytes b = header(10, 0);
  b.u32(10000).u8(0).u32(100).raw("abc");  // the text runs past the record
  TRef held(read(b));
  // A record cut short gives no component at all, not a label with part of its fields.
  EXPECT_EQ(held.get(), nullptr);
}

}  // namespace
