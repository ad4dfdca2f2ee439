/*
 * Checks creation of objects through class records, the registry that finds records by name, and
 * the type ids that get and copy values of differing kinds. The registry tests use both the
 * process-wide registry, which has to be set up and finalized around its use, and a local one
 * filled until it grows. The type-id tests run between initTypeIDs and finalizeTypeIDs, and count
 * deletions to see that references are released.
 */
#include "base/TClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "CountingObject.h"
#include "base/TClassRegistry.h"
#include "base/TTypeID.h"

namespace {

// Stands in as a creator that needs neither the record nor the argument. The caller owns the new
// object.
TObject* createCounting(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new CountingObject();
}

const TClass kCountingClass = {"TCounting", &createCounting};
// Shares the name of the record above but has another address, so a lookup by name shows which of
// the two the registry kept.
const TClass kLaterCountingClass = {"TCounting", &createCounting};
const TClass kNoCreator = {"TNoCreator", nullptr};

TEST(TClass, NewInstanceAndRoot) {
  TObject* made = TClass::newInstance(&kCountingClass, nullptr);
  ASSERT_NE(made, nullptr);
  delete made;
  EXPECT_EQ(TClass::newInstance(&kNoCreator, nullptr), nullptr);
  EXPECT_EQ(TClass::newInstance(&TRootClass, nullptr), nullptr);
  EXPECT_STREQ(TRootClass.className, "TRootClass");
  EXPECT_TRUE(TClass::isRootClass(&TRootClass));
  EXPECT_FALSE(TClass::isRootClass(&kCountingClass));
}

TEST(TClass, RegistryLifecycle) {
  // The test relies on no registry existing yet in this process, otherwise the ignored
  // registration below could not be shown.
  ASSERT_EQ(TClass::getRegistry(), nullptr);
  TClass::registerClass(&kCountingClass);  // no registry: ignored
  ASSERT_EQ(TClass::initRegistry(), 1);
  TClassRegistry* registry = TClass::getRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->refCount(), 1);
  EXPECT_EQ(registry->bucketCount(), 31);
  TClass::registerClass(&kCountingClass);
  TClass::registerClass(&kLaterCountingClass);  // same name: the later record
  EXPECT_EQ(registry->get("TCounting"), &kLaterCountingClass);
  EXPECT_EQ(registry->get("TCalendar"), nullptr);
  // The size is compared with its earlier value, so the check does not depend on how many records
  // the registry already held.
  int before = registry->size();
  TClass::registerClass(&kNoCreator);
  EXPECT_EQ(registry->size(), before + 1);
  TClass::finalizeRegistry();
  EXPECT_EQ(TClass::getRegistry(), nullptr);
}

TEST(TClassRegistry, GrowsAsTheHashTables) {
  TClassRegistry registry;
  // Static storage keeps names and records valid until after the local registry is destroyed.
  static TClass records[40];
  static char names[40][8];
  for (int i = 0; i < 40; ++i) {
    std::snprintf(names[i], sizeof names[i], "T%d", i);
    records[i] = {names[i], nullptr};
  }
  for (int i = 0; i < 23; ++i) registry.put(names[i], &records[i]);
  EXPECT_EQ(registry.bucketCount(), 31);  // 31 * 750 / 1024 = 22 entries before growth
  // The 24th entry triggers the growth, from 31 buckets to 2 * 31 + 1 = 63.
  registry.put(names[23], &records[23]);
  EXPECT_EQ(registry.bucketCount(), 63);
  for (int i = 24; i < 40; ++i) registry.put(names[i], &records[i]);
  // Entries put before the growth must still be found after the buckets were rearranged.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(registry.get(names[i]), &records[i]) << i;
  EXPECT_EQ(registry.size(), 40);
}

class TTypeIDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is static and shared by all CountingObjects, so each test starts it at zero.
    CountingObject::deletions = 0;
    ASSERT_EQ(initTypeIDs(), 1);
  }
  void TearDown() override { EXPECT_EQ(finalizeTypeIDs(), 1); }
};

TEST_F(TTypeIDTest, IdsAndRange) {
  for (int id = 0; id <= 12; ++id) {
    ASSERT_NE(getTypeID(id), nullptr) << id;
    EXPECT_EQ(getTypeID(id)->typeId(), id);
  }
  EXPECT_EQ(getTypeID(13), nullptr);
  EXPECT_EQ(getTypeID(-1), nullptr);
}

TEST_F(TTypeIDTest, PlainValuesCopyTheirWidthOnly) {
  struct Case {
    int id;
    size_t bytes;
  } cases[] = {{0, 4}, {1, 1}, {3, 4}, {4, 4}, {5, 16}, {6, 8}, {7, 16}};
  for (const auto& c : cases) {
    // The buffers are longer than the widest value, 16 bytes, so a copy that writes too far shows
    // up in the tail.
    uint8_t source[20], destination[20];
    std::memset(source, 0x11, sizeof source);
    std::memset(destination, 0xEE, sizeof destination);
    TTypeID* type = getTypeID(c.id);
    EXPECT_EQ(type->get(destination), destination);
    type->copy(destination, source);
    for (size_t i = 0; i < sizeof destination; ++i) {
      // For id 1, byte 0 becomes 0x11 and bytes 1 to 19 keep 0xEE.
      EXPECT_EQ(destination[i], i < c.bytes ? 0x11 : 0xEE) << "id " << c.id << " byte " << i;
    }
  }
}

TEST_F(TTypeIDTest, StringsShareAndReferencesAssign) {
  TString from("text"), to;
  getTypeID(2)->copy(&to, &from);
  // Equal addresses, not just equal text, prove that the copy shares the characters.
  EXPECT_EQ(to.c_str(), from.c_str());

  for (int id = 8; id <= 12; ++id) {
    auto* first = new CountingObject();
    auto* second = new CountingObject();
    TRef source(first), destination(second);
    EXPECT_EQ(getTypeID(id)->get(&source), first);
    // The assignment drops the only reference to second, which is deleted here, and gives first
    // its second reference.
    getTypeID(id)->copy(&destination, &source);
    EXPECT_EQ(destination.get(), first);
    EXPECT_EQ(first->refCount(), 2);
  }
  // Each of the five ids deletes two objects, second on the copy and first when both references
  // leave scope.
  EXPECT_EQ(CountingObject::deletions, 10);
}

}  // namespace
