// Framework start and stop: counted starts, the version text, the default UI
// set over the skin file with the looks that the registrars put in the class
// registry, and the standard reader table.
#include <gtest/gtest.h>

#include <cstring>

#include "base/TClass.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "ui/TZimFramework.h"

using restest::Bytes;
using restest::FileBuilder;

namespace {

// A window look that reads one word of its record.
extern const TClass kTestWindowLook;
// The class and its record kTestWindowLook need each other: getClass hands out the record's
// address, and the record holds the address of create. So the record is declared before the class
// and defined after it.
class TestWindowLook : public TComponentUi {
 public:
  const TClass* getClass() const override { return &kTestWindowLook; }
  static TObject* create(const TClass*, void*) { return new TestWindowLook(); }
  int readSkin(TObject* stream) override {
    // The stream comes as a plain TObject and the cast is unchecked, so the caller must pass a
    // TResourceFileReader or an object derived from it.
    word = static_cast<TResourceFileReader*>(stream)->readU32();
    return 1;
  }
  // Without forceNew the caller shares this object and its word; with it the caller gets a
  // separate look that starts with the same word.
  TComponentUi* getInstance(bool forceNew) override {
    if (!forceNew) return this;
    auto* look = new TestWindowLook();
    look->word = word;
    return look;
  }
  uint32_t word = 0;
};
const TClass kTestWindowLook = {"YuxsUiWindow", &TestWindowLook::create};
void registerTestLooks() { TClass::registerClass(&kTestWindowLook); }

TEST(FrameworkStart, CountedStartAndStop) {
  // A stop with no start before it answers 0 and does not push the count below zero, so the next
  // start answers 1.
  EXPECT_EQ(TZIM_Finalize(), 0);
  EXPECT_EQ(TZIM_Initialize(), 1);
  EXPECT_EQ(TZIM_Initialize(), 2);
  EXPECT_NE(TUiSetRegistry::findByName(TString("yuxs")), nullptr);
  EXPECT_EQ(TZIM_Finalize(), 1);
  EXPECT_NE(TUiSetRegistry::findByName(TString("yuxs")), nullptr);  // still started
  EXPECT_EQ(TZIM_Finalize(), 0);
  EXPECT_EQ(TUiSetRegistry::findByName(TString("yuxs")), nullptr);
  EXPECT_EQ(TClass::getRegistry(), nullptr);
  EXPECT_EQ(TZIM_Finalize(), 0);
}

TEST(FrameworkStart, WindowStacksGetTheirTransitionPlayer) {
  ASSERT_EQ(TZIM_Initialize(), 1);
  {
    // The block drops the stack before TZIM_Finalize, so the stack does not outlive the framework
    // it was made under.
    TRef stack;
    stack.assign(new TWindowStack());
    EXPECT_NE(static_cast<TWindowStack*>(stack.get())->getTransitionAnimator(), nullptr);
  }
  EXPECT_EQ(TZIM_Finalize(), 0);
}

TEST(FrameworkStart, VersionTextIsCutToTheBuffer) {
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  TZIM_getZimVersion(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "2.0 (Jan 14 2010 14:44:36)");
  std::memset(buffer, 'x', sizeof buffer);
  // The size counts the closing null: with 5, four characters go to buffer[0] to buffer[3] and the
  // null to buffer[4]. The refill with x lets buffer[5] show that nothing was written past the
  // size.
  TZIM_getZimVersion(buffer, 5);
  EXPECT_STREQ(buffer, "2.0 ");
  EXPECT_EQ(buffer[5], 'x');
  TZIM_getZimVersion(buffer, 1);
  EXPECT_STREQ(buffer, "");
}

TEST(FrameworkStart, DefaultUiSetReadsLooksFromTheSkinFile) {
  qevtest::TempProgramFolder folder;
  FileBuilder skin(1);
  // The record is two words. The 2 is the type that getClassForType maps to TWindow below; it is
  // consumed before readSkin runs, so the look's single readU32 gets 0xC0FFEE.
  skin.add(RES_SECTION_UIS, 0x400002, Bytes().u32(2).u32(0xC0FFEE).data());
  folder.write("resources/yuxs30.res", skin.build());
  ASSERT_TRUE(TZIM_addClassRegistrar(&registerTestLooks));

  ASSERT_EQ(TZIM_Initialize(), 1);
  TUiSet* set = TUiSetRegistry::getDefault();
  ASSERT_NE(set, nullptr);
  EXPECT_STREQ(set->getName().c_str(), "yuxs");
  EXPECT_NE(TUiSetRegistry::findAnyComponentUi(&TContainer::s_class), nullptr);
  // dynamic_cast gives null for a look of another class, so the next check also fails when the
  // wrong window look is found.
  auto* look = dynamic_cast<TestWindowLook*>(TUiSetRegistry::findAnyComponentUi(&TWindow::s_class));
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->word, 0xC0FFEEu);
  // Readers of the framework's own types come by class name too.
  EXPECT_EQ(TResourceFileReader::getClassForType(2), &TWindow::s_class);
  EXPECT_EQ(TResourceFileReader::getClassForType(999), nullptr);
  EXPECT_EQ(TZIM_Finalize(), 0);
}

TEST(FrameworkStart, StandardReaderTableAndAssertions) {
  TComponentReaderCreatorTable* table = TZIM_getStandardReaderTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getPackageId(), 1);
  EXPECT_EQ(table->getCount(), 30);
  EXPECT_EQ(TComponentReaderCreatorTable::lookup(10), nullptr);
  EXPECT_EQ(TZIM_assert("%s %d", "value", 3), 0);
}

}  // namespace
