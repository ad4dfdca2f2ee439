// The framework-wide tables of component-reader creators and UI modules:
// slots, lookup order, and the assertion lines of a full or missing entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "ui/TComponentReaderCreatorTable.h"
#include "ui/TUiModuleInitializer.h"

namespace {

using Pair = TComponentReaderCreatorTable::Pair;

// The tests compare the addresses of these two functions to tell which table answered a lookup;
// what they return plays no part.
TComponentReader* creatorA() { return nullptr; }
TComponentReader* creatorB() { return nullptr; }

// Type 2 stands in both lists, so its creator shows which table won; types 1 and 3 each belong to
// one list.
const Pair kPairsA[] = {{1, &creatorA}, {2, &creatorA}};
const Pair kPairsB[] = {{2, &creatorB}, {3, &creatorB}};

using qevtest::LogCapture;

class RegistriesTest : public ::testing::Test {
 protected:
  // Tables may be registered before a test begins, so counts are checked against this starting
  // value and not against zero.
  void SetUp() override { base_ = TComponentReaderCreatorTable::getRegisteredCount(); }
  int base_ = 0;
};

TEST_F(RegistriesTest, TheTwentyFirstTableIsRefused) {
  std::vector<std::unique_ptr<TComponentReaderCreatorTable>> tables;
  // Fills the slots that are still free. With base_ 0 the package ids run from 100 to 119; with
  // base_ 1 they start at 101. The unregister(105) below needs that id among them, so base_ must
  // not exceed 5.
  for (int i = base_; i < TComponentReaderCreatorTable::kSlots; ++i) {
    tables.push_back(std::make_unique<TComponentReaderCreatorTable>(kPairsA, 2, 100 + i));
    ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(tables.back().get()));
  }
  EXPECT_EQ(TComponentReaderCreatorTable::getRegisteredCount(), 20);
  TComponentReaderCreatorTable extra(kPairsB, 2, 200);
  LogCapture log;
  EXPECT_FALSE(TComponentReaderCreatorTable::registerTable(&extra));
  std::string text = log.take();
  EXPECT_NE(text.find("[MIRSO LOG] CRCTable array is full!!!\n"), std::string::npos) << text;

  // One slot freed: the next table goes into it.
  EXPECT_TRUE(TComponentReaderCreatorTable::unregister(105));
  // The slot of 105 was emptied by the call before, so the same id is now unknown and the answer
  // is false, as it is for the negative id.
  EXPECT_FALSE(TComponentReaderCreatorTable::unregister(105));
  EXPECT_FALSE(TComponentReaderCreatorTable::unregister(-1));
  EXPECT_TRUE(TComponentReaderCreatorTable::registerTable(&extra));
  EXPECT_EQ(TComponentReaderCreatorTable::getRegisteredCount(), 20);
  EXPECT_TRUE(TComponentReaderCreatorTable::unregister(200));
  tables.clear();  // each table leaves its own slot
  EXPECT_EQ(TComponentReaderCreatorTable::getRegisteredCount(), base_);
  EXPECT_FALSE(TComponentReaderCreatorTable::registerTable(nullptr));
}

TEST_F(RegistriesTest, TheLowerSlotWinsALookup) {
  TComponentReaderCreatorTable a(kPairsA, 2, 300);
  TComponentReaderCreatorTable b(kPairsB, 2, 301);
  ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&a));
  ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&b));
  struct Case {
    int typeId;
    TComponentReaderCreatorTable::Creator creator;
  } cases[] = {{1, &creatorA}, {2, &creatorA}, {3, &creatorB}, {4, nullptr}, {-1, nullptr}};
  // With a in the lower slot, type 2 gives creatorA although b lists it too. Type 3 is missing
  // from a, so the search goes on to b; 4 and -1 are in neither and give null.
  for (const Case& c : cases) EXPECT_EQ(TComponentReaderCreatorTable::lookup(c.typeId), c.creator) << c.typeId;
  // With a out of the registry its entry no longer hides b's, and type 2 now gives creatorB.
  TComponentReaderCreatorTable::unregister(300);
  EXPECT_EQ(TComponentReaderCreatorTable::lookup(2), &creatorB);
}

TEST_F(RegistriesTest, ADestroyedTableLeavesOnlyItsOwnSlot) {
  // Two tables of one package: destroying the later one must not leave the
  // registry pointing at it.
  TComponentReaderCreatorTable first(kPairsA, 2, 400);
  ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&first));
  {
    // A second table with package id 400 is accepted, so an id does not identify one slot. The
    // destructor at the block's end therefore has to clear the slot that holds this very object:
    // going by id could remove first and leave a pointer to the dead second.
    TComponentReaderCreatorTable second(kPairsB, 2, 400);
    ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&second));
  }
  EXPECT_EQ(TComponentReaderCreatorTable::lookup(3), nullptr);
  EXPECT_EQ(TComponentReaderCreatorTable::lookup(1), &creatorA);
  EXPECT_TRUE(TComponentReaderCreatorTable::unregister(400));
  EXPECT_EQ(TComponentReaderCreatorTable::getRegisteredCount(), base_);
}

TEST_F(RegistriesTest, AModuleRemovesItselfAndItsCreatorTable) {
  const int modules = TUiModuleInitializer::getModuleCount();
  {
    TUiModuleInitializer module(kPairsB, 2, 500);
    EXPECT_EQ(module.getPackageId(), 500);
    ASSERT_TRUE(TUiModuleInitializer::add(&module));
    // Adding the module does not stand in for registering its creator table; the test does both.
    // The module's destructor undoes both, as the two checks after the block show.
    ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&module.getCreatorTable()));
    EXPECT_EQ(TComponentReaderCreatorTable::lookup(3), &creatorB);
    EXPECT_EQ(TUiModuleInitializer::getModuleCount(), modules + 1);
  }
  EXPECT_EQ(TUiModuleInitializer::getModuleCount(), modules);
  EXPECT_EQ(TComponentReaderCreatorTable::lookup(3), nullptr);

  LogCapture log;
  // The module left the list when it was destroyed, so removing its id again answers false and
  // logs a line.
  EXPECT_FALSE(TUiModuleInitializer::remove(500));
  std::string text = log.take();
  EXPECT_NE(text.find("[MIRSO LOG] The Ui Module Initializer is not exist !!!\n"), std::string::npos) << text;
  EXPECT_FALSE(TUiModuleInitializer::remove(-3));
}

}  // namespace
