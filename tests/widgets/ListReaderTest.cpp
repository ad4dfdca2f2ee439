// The list reader: list records compiled by the resource compiler and read
// back, each child becoming an item dressed by its template.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/StdReaderList.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace {

constexpr int kFile = 12;
int id(int local) { return ZimResourceId::make(kFile, local); }
// Ids in source order: the images first, then the list and its children.
const int kSeats = id(3), kAdult = id(4), kPlain = id(7);

class ListReaderTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    for (const TClass* record : {&TList::s_class, &StdReaderList::s_class}) TClass::registerClass(record);
    reader_ = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/list/List.xml");
    ASSERT_TRUE(reader_);
  }
  void TearDown() override {
    reader_.release();
    widgettest::WidgetFixture::TearDown();
  }
  TComponent* read(int resourceId) { return reader_.as<TResourceReader>()->readComponent(resourceId, false); }

  qevtest::TempProgramFolder folder_;
  TRef reader_;
};

TEST_F(ListReaderTest, ChildrenBecomeItemsDressedByTheirTemplates) {
  TRef holder(read(kSeats));
  auto* list = dynamic_cast<TList*>(holder.as<TComponent>());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getSelectionMode(), TList::MODE_SINGLE);
  EXPECT_TRUE(list->isDigitFocusOnly());
  EXPECT_TRUE(list->isPaged());
  EXPECT_TRUE(list->isMultiDigit());
  EXPECT_TRUE(list->isOption13());
  EXPECT_FALSE(list->isDigitJump());
  EXPECT_EQ(list->getItemsPerPage(), 3);

  ASSERT_EQ(list->getItemCount(), 3);
  ASSERT_EQ(list->getChildCount(), 3);
  auto* row = dynamic_cast<TContainer*>(list->getChildAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getId(), static_cast<uint32_t>(kAdult));
  auto* adult = dynamic_cast<TLabel*>(row->getChildAt(1));
  ASSERT_NE(adult, nullptr);
  EXPECT_EQ(adult->getText(), "adult");
  EXPECT_NE(list->getItemData(0), nullptr);  // the item image
  EXPECT_EQ(list->getItemData(1), nullptr);

  EXPECT_EQ(list->getSelectedIndex(), 1);
  EXPECT_TRUE(list->hasItemShortcut(1));
  EXPECT_FALSE(list->hasItemShortcut(0));
  EXPECT_NE(list->getItemShortcutImage(1), nullptr);
  // A disabled child gives an item that is neither enabled nor focusable.
  EXPECT_FALSE(list->getChildAt(2)->isFocusable());
  EXPECT_FALSE(list->getChildAt(2)->isEnabled());
  EXPECT_TRUE(list->getChildAt(1)->isFocusable());
}

// An uncached load leaves the item images to the items alone: they still
// draw once the reader and its templates are gone.
TEST_F(ListReaderTest, ItemImagesOutliveTheReaderOfAnUncachedLoad) {
  TRef holder(read(kSeats));
  reader_.release();
  auto* list = dynamic_cast<TList*>(holder.as<TComponent>());
  ASSERT_NE(list, nullptr);
  auto* image = static_cast<TImage*>(list->getItemData(0));
  TImage* shortcut = list->getItemShortcutImage(1);
  ASSERT_TRUE(image && shortcut);
  EXPECT_EQ(image->getWidth(), 1);
  EXPECT_EQ(shortcut->getHeight(), 2);
  TRef canvas(TImage::createImage(4, 4));
  ASSERT_TRUE(canvas);
  TRef graphics(canvas.as<TImage>()->createGraphics());
  auto* g = graphics.as<CZimGraphics>();
  ASSERT_NE(g, nullptr);
  g->reset();
  g->setClip(TRectangle(0, 0, 4, 4));
  g->drawImage(CZimPoint(0, 0), image, nullptr, 0);
  g->drawImage(CZimPoint(2, 2), shortcut, nullptr, 0);

  // Data set by hand afterwards lets the held image go with it.
  int plain = 0;
  EXPECT_TRUE(list->setItemData(0, &plain));
  EXPECT_EQ(list->getItemData(0), &plain);
}

TEST_F(ListReaderTest, AListWithoutTagsKeepsItsDefaultsExceptTheFlagBits) {
  TRef holder(read(kPlain));
  auto* list = dynamic_cast<TList*>(holder.as<TComponent>());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getItemCount(), 0);
  EXPECT_EQ(list->getSelectionMode(), TList::MODE_NONE);
  EXPECT_EQ(list->getItemsPerPage(), 6);
  EXPECT_FALSE(list->isPaged());
}

}  // namespace
