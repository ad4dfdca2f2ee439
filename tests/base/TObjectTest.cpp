#include "base/TObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "CountingObject.h"
#include "base/TClass.h"
#include "base/TCppSysHeapScope.h"
#include "base/TRef.h"
#include "platform/ZimPlatform.h"

namespace {

class TObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { CountingObject::deletions = 0; }
};

TEST_F(TObjectTest, CountsAndDeletesAtZero) {
  auto* o = new CountingObject();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->refCount(), 0);
  EXPECT_EQ(o->addRef(), 1);
  EXPECT_EQ(o->addRef(), 2);
  EXPECT_EQ(o->release(), 1);
  EXPECT_EQ(CountingObject::deletions, 0);
  EXPECT_EQ(o->release(), 0);
  EXPECT_EQ(CountingObject::deletions, 1);
}

TEST_F(TObjectTest, ReleaseAtZeroWrapsAndDeletesNothing) {
  CountingObject o;
  EXPECT_EQ(o.release(), 0x7FFFFF);
  EXPECT_EQ(CountingObject::deletions, 0);
  EXPECT_TRUE(o.isSystemObject());  // the flag bit survives the wrap
  EXPECT_EQ(o.addRef(), 0);         // and the count wraps back to 0
}

TEST_F(TObjectTest, IdentityAndSystemFlag) {
  CountingObject a, b;
  EXPECT_TRUE(a.equals(&a));
  EXPECT_FALSE(a.equals(&b));
  EXPECT_FALSE(a.equals(nullptr));
  EXPECT_TRUE(a.isSystemObject());
  EXPECT_EQ(a.getClass(), nullptr);
}

// A class with a record, to see the class name in toString.
class Named : public TObject {
 public:
  const TClass* getClass() const override { return &s_class; }
  static const TClass s_class;
};
const TClass Named::s_class = {"TNamed", nullptr};

TEST_F(TObjectTest, ToStringGivesClassNameAndFullAddress) {
  Named named;
  CountingObject anonymous;
  char expected[64];
  std::snprintf(expected, sizeof expected, "TNamed@0x%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&named)));
  EXPECT_STREQ(named.toString().c_str(), expected);
  std::string text = anonymous.toString().c_str();
  ASSERT_EQ(text.size(), 3u + 16u);
  EXPECT_EQ(text.substr(0, 3), "@0x");
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF", 3), std::string::npos);
}

// Fields that the constructor leaves alone.
class Untouched : public TObject {
 public:
  Untouched() {}
  int words[16];
};

TEST_F(TObjectTest, ObjectsAreZeroFilled) {
  // Leave a dirty block of the same size behind for the allocator to reuse.
  void* dirty = std::malloc(sizeof(Untouched));
  std::memset(dirty, 0xAB, sizeof(Untouched));
  std::free(dirty);
  auto* o = new Untouched();
  ASSERT_NE(o, nullptr);
  for (int w : o->words) EXPECT_EQ(w, 0);
  delete o;
  EXPECT_EQ(ZIMPL_memCallocApp(0), nullptr);
}

TEST_F(TObjectTest, RefHoldsOneReference) {
  auto* o = new CountingObject();
  {
    TRef a(o);
    EXPECT_EQ(o->refCount(), 1);
    TRef b(a);
    EXPECT_EQ(o->refCount(), 2);
    b = a;  // the object already held
    EXPECT_EQ(o->refCount(), 2);
    TRef& same = a;
    a = same;  // self-assignment
    EXPECT_EQ(o->refCount(), 2);
    EXPECT_EQ(a.assign(o), o);
    EXPECT_EQ(o->refCount(), 2);
    EXPECT_EQ(b.assign(nullptr), nullptr);
    EXPECT_EQ(o->refCount(), 1);
    EXPECT_FALSE(b);
    EXPECT_EQ(CountingObject::deletions, 0);
  }
  EXPECT_EQ(CountingObject::deletions, 1);
}

TEST_F(TObjectTest, AssignTakesTheNewReferenceBeforeReleasingTheOld) {
  // The old object holds the only reference to the new one: releasing the
  // old one first would delete the new one under the assignment.
  auto* outer = new CountingObject();
  auto* inner = new CountingObject();
  outer->held.assign(inner);
  TRef slot(outer);
  slot.assign(inner);
  EXPECT_EQ(CountingObject::deletions, 1);  // outer only
  EXPECT_EQ(slot.get(), inner);
  EXPECT_EQ(inner->refCount(), 1);
}

TEST_F(TObjectTest, ReleaseForgetsAndInitNullKeeps) {
  auto* o = new CountingObject();
  TRef a(o), b(o);
  a.release();
  EXPECT_FALSE(a);
  EXPECT_EQ(o->refCount(), 1);
  a.release();  // nothing held: nothing happens
  EXPECT_EQ(o->refCount(), 1);
  b.initNull();
  EXPECT_EQ(o->refCount(), 1);  // the reference now belongs to the caller
  EXPECT_EQ(o->release(), 0);
  EXPECT_EQ(CountingObject::deletions, 1);
}

TEST(TCppSysHeapScope, SetsOnlyWhenClearAndClearsOnlyWhatItSet) {
  ASSERT_EQ(ZIMPL_memGetCppSysHeap(), 0);
  {
    TCppSysHeapScope outer(true);
    EXPECT_EQ(ZIMPL_memGetCppSysHeap(), 1);
    {
      TCppSysHeapScope inner(true);
      TCppSysHeapScope idle(false);
    }
    EXPECT_EQ(ZIMPL_memGetCppSysHeap(), 1);  // the inner scope did not set it
  }
  EXPECT_EQ(ZIMPL_memGetCppSysHeap(), 0);
  {
    TCppSysHeapScope idle(false);
    EXPECT_EQ(ZIMPL_memGetCppSysHeap(), 0);
  }
}

}  // namespace
