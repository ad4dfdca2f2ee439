// The scroll-bar and scroll-pane readers: records compiled by the resource
// compiler and read back, and hand-made records for the level's tag rules.
#include <gtest/gtest.h>

#include "ScrollFixture.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "base/TClassRegistry.h"
#include "ui/TWindow.h"

using restest::Bytes;
using restest::FileBuilder;

namespace {

// The three records that the tests look up in the compiled Scroll.xml; renumbering one there
// breaks the lookup here.
const int kMain = ZimResourceId::make(9, 1);
const int kPlain = ZimResourceId::make(9, 7);
const int kKeys = ZimResourceId::make(9, 8);

class ScrollReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WidgetClasses::install());
    TZIM_Initialize();
    // The placeholder puts the resources folder in place before the compiler writes Scroll.res
    // into it.
    folder_.write("resources/.keep", "");
    ASSERT_EQ(restest::rescomp(QEV_FIXTURES_DIR "/widgets/scroll/Scroll.xml", folder_.path() + "resources/Scroll.res"),
              0);
    ASSERT_TRUE(app_.as<TResourceReader>()->addFile("resources\\Scroll.res", 0, 0));
  }
  // Both readers are let go here because the fixture's members are destroyed only after TearDown,
  // which would be after TZIM_Finalize.
  void TearDown() override {
    app_.release();
    file_.release();
    TZIM_Finalize();
  }
  TComponent* read(int id) { return app_.as<TResourceReader>()->readComponent(id, false); }
  // One hand-made record of the type, with the given property stream.
  TComponent* readRecord(int type, const Bytes& properties) {
    Bytes b;
    // The fourth word counts the child records that follow, 0 here; the bar record with a child
    // further down has 1. The caller's properties must bring their own 0xFFFFFFFF end mark, as
    // none is appended.
    b.u32(0).u32(static_cast<uint32_t>(type)).u32(1).u32(0).u32(2).u32(0x5);
    b.raw(properties.data());
    const int id = ZimResourceId::make(4, 1);
    folder_.write("resources/r.res", FileBuilder(4).add(RES_SECTION_COMPONENTS, id, b.data()).build());
    // Each call rewrites r.res and replaces the reader of the call before, so a test can read
    // several records in turn.
    file_ = new TResourceFileReader();
    if (!file_.as<TResourceFileReader>()->open("resources\\r.res", 0, 0)) return nullptr;
    return file_.as<TResourceFileReader>()->readComponentById(id, false);
  }

  qevtest::TempProgramFolder folder_;
  TRef app_{new TResourceReader()};
  TRef file_;
};

TEST_F(ScrollReaderTest, WindowWithAPaneOfRowsAndABar) {
  // The holder keeps the window alive; the pane, bar and client below are plain pointers into its
  // tree.
  TRef holder(read(kMain));
  auto* window = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(window, nullptr);
  TContainer* client = window->getClientContainer();
  ASSERT_EQ(client->getChildCount(), 3);

  auto* pane = dynamic_cast<TScrollPane*>(client->getChildAt(0));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->getClass(), &TScrollPane::s_class);
  TRectangle b;
  pane->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 100, 200, 200));
  EXPECT_TRUE(pane->isFocusable());
  EXPECT_TRUE(pane->isWrapFocus());
  EXPECT_EQ(pane->getOptionField2(), 2);
  ASSERT_EQ(pane->getChildCount(), 2);
  pane->getChildAt(1)->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 50, 200, 50));
  EXPECT_EQ(pane->getChildAt(1)->getParent(), pane);
  int first = -1, last = -1;
  ASSERT_TRUE(pane->getVisibleRange(first, last));  // added children mark the range dirty
  // Row 1 spans 50 to 100, well inside the pane's height of 200, so both rows are in view.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 1);

  auto* bar = dynamic_cast<TScrollBar*>(client->getChildAt(1));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible());
  bar->getBounds(b);
  EXPECT_EQ(b, TRectangle(190, 0, 10, 200));
  // The record after the bar is read as well: the bar's level kept the stream.
  client->getChildAt(2)->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 300, 10, 10));
}

TEST_F(ScrollReaderTest, APlainPaneAndASoftkeyPaneRecord) {
  TRef plain(read(kPlain));
  auto* pane = dynamic_cast<TScrollPane*>(plain.as<TComponent>());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->getOptionField2(), 0);
  EXPECT_EQ(pane->getChildCount(), 0);
  EXPECT_TRUE(pane->isScrollingEnabled());

  // Soft-key pane records share the scroll pane's reader.
  TRef keys(read(kKeys));
  // The cast accepts subclasses too, so this asks only that the result is some kind of scroll
  // pane.
  auto* softkeys = dynamic_cast<TScrollPane*>(keys.as<TComponent>());
  ASSERT_NE(softkeys, nullptr);
  EXPECT_EQ(softkeys->getOptionField2(), 1);
}

TEST_F(ScrollReaderTest, TagsOfTheLevelsRange) {
  // An unknown tag of the pane's range is consumed alone; the mode keeps its
  // two bits.
  TRef pane(readRecord(12, Bytes().u32(12005).u32(12000).u8(7).u32(0xFFFFFFFF)));
  // Tag 12005 has no payload and 12000 follows at once; a reader that skipped a value after the
  // unknown tag would swallow 12000 and lose the mode.
  ASSERT_NE(pane.get(), nullptr);
  // The stored 7 is binary 111; its low two bits give 3.
  EXPECT_EQ(pane.as<TScrollPane>()->getOptionField2(), 3);

  // A bar passes over tags of its range.
  TRef bar(readRecord(11, Bytes().u32(4).i16(1).i16(2).i16(3).i16(4).u32(11007).u32(0xFFFFFFFF)));
  // Tag 4 carries the bounds as four 16-bit numbers. Tag 11007 has no payload, so the next word
  // must be taken as the end mark.
  auto* b = dynamic_cast<TScrollBar*>(bar.as<TComponent>());
  ASSERT_NE(b, nullptr);
  TRectangle r;
  b->getBounds(r);
  EXPECT_EQ(r, TRectangle(1, 2, 3, 4));

  // A bar record cannot hold children.
  Bytes withChild;
  // The bar (type 11) announces one child, and a complete record of type 1 follows its end mark,
  // so the refusal comes from the child itself and not from a stream cut short.
  withChild.u32(0).u32(11).u32(1).u32(1).u32(2).u32(0x5).u32(0xFFFFFFFF);
  withChild.u32(0).u32(1).u32(1).u32(0).u32(2).u32(0x5).u32(0xFFFFFFFF);
  const int id = ZimResourceId::make(4, 1);
  folder_.write("resources/c.res", FileBuilder(4).add(RES_SECTION_COMPONENTS, id, withChild.data()).build());
  file_ = new TResourceFileReader();
  ASSERT_TRUE(file_.as<TResourceFileReader>()->open("resources\\c.res", 0, 0));
  EXPECT_EQ(file_.as<TResourceFileReader>()->readComponentById(id, false), nullptr);
}

TEST_F(ScrollReaderTest, ReaderClassesAreMadeByName) {
  TObject* made = TClass::newInstance(TClass::getRegistry()->get(TString("StdReaderScrollPane")), nullptr);
  TRef hold(made);
  auto* reader = dynamic_cast<StdReaderScrollPane*>(made);
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->isKindOf(&TContainerReader::s_class));
  // isKindOf answers for the ancestors but not for the object's own class record; an exact match
  // is tested through getClass, as for the pane above.
  EXPECT_FALSE(reader->isKindOf(&StdReaderScrollPane::s_class));
  TRef bar(new StdReaderScrollBar());
  // The bar's reader builds on the component reader, the pane's on the container reader, in line
  // with which of them accepts child records.
  EXPECT_TRUE(bar.as<StdReaderScrollBar>()->isKindOf(&TComponentReader::s_class));
  EXPECT_TRUE(bar.as<StdReaderScrollBar>()->isKindOf(&TRootClass));
}

}  // namespace
