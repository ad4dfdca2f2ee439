/*
 * Checks three growable arrays: one of bare pointers, one that holds a counted reference to each
 * object, and one of strings. They share the same index rules: inserting is allowed from 0 up to
 * the size, and a refused insert returns -1 and changes nothing. For the object vector the
 * reference counts matter as much as the contents, so the tests keep extra references to objects
 * they still need to inspect after the vector lets go.
 */
#include "base/TObjectVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingObject.h"
#include "base/TPtrArray.h"
#include "base/TStringArray.h"

namespace {

class TObjectVectorTest : public ::testing::Test {
 protected:
  void SetUp() override { CountingObject::deletions = 0; }
};

TEST(TPtrArray, InsertRemoveAndGrow) {
  TPtrArray a(5);
  // Only the addresses serve as elements; the ints are never read, so they need no values.
  int slots[7];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.insertAt(i, &slots[i]), i);
  EXPECT_EQ(a.capacity(), 5);
  EXPECT_EQ(a.insertAt(7, &slots[5]), -1);  // count + 1
  EXPECT_EQ(a.insertAt(-1, &slots[5]), -1);
  EXPECT_EQ(a.size(), 5);
  EXPECT_EQ(a.insertAt(5, &slots[5]), 5);  // at count: appends, doubling first
  EXPECT_EQ(a.capacity(), 10);
  // Inserting at the front moves the others up by one: slots[2] goes from index 2 to 3, which is
  // why the search from 4 below misses it.
  EXPECT_EQ(a.insertAt(0, &slots[6]), 0);
  EXPECT_EQ(a.elementAt(0), &slots[6]);
  EXPECT_EQ(a.elementAt(6), &slots[5]);
  EXPECT_EQ(a.indexOf(&slots[2]), 3);
  EXPECT_EQ(a.indexOf(&slots[2], 4), -1);
  EXPECT_FALSE(a.removeAt(7));
  EXPECT_TRUE(a.removeAt(0));
  EXPECT_EQ(a.elementAt(0), &slots[0]);
  EXPECT_EQ(a.size(), 6);
  a.clear();
  EXPECT_EQ(a.size(), 0);
  // clear gives up the grown block of 10 and goes back to a capacity of 5.
  EXPECT_EQ(a.capacity(), 5);
  EXPECT_EQ(a.elementAt(0), nullptr);
}

TEST_F(TObjectVectorTest, HoldsReferencesAndGrows) {
  auto* v = new TObjectVector();
  // The vector is itself counted. This is its one reference, so dropping it later destroys the
  // vector.
  TRef holder(v);
  std::vector<CountingObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(new CountingObject());
    EXPECT_EQ(v->add(objects.back()), i);
    EXPECT_EQ(objects.back()->refCount(), 1);
  }
  EXPECT_EQ(v->size(), 6);
  EXPECT_EQ(v->elementAt(5), objects[5]);
  EXPECT_EQ(v->elementAt(6), nullptr);
  EXPECT_EQ(v->elementAt(-1), nullptr);
  EXPECT_EQ(v->indexOf(objects[3]), 3);

  auto* stray = new CountingObject();
  // Keeps stray alive through the refused inserts and past the end of the vector, so its count can
  // still be read.
  TRef strayHolder(stray);
  EXPECT_EQ(v->insertAt(7, stray), -1);  // outside 0..size: no reference taken
  EXPECT_EQ(v->insertAt(-1, stray), -1);
  EXPECT_EQ(stray->refCount(), 1);
  EXPECT_FALSE(v->remove(stray));
  EXPECT_EQ(stray->refCount(), 1);
  EXPECT_EQ(v->insertAt(6, stray), 6);  // at size: appends
  EXPECT_EQ(stray->refCount(), 2);

  EXPECT_TRUE(v->removeAt(0));
  EXPECT_EQ(CountingObject::deletions, 1);
  // Seven elements less one leave 0 to 5 as valid indexes.
  EXPECT_FALSE(v->removeAt(6));
  EXPECT_TRUE(v->remove(objects[1]));
  EXPECT_EQ(CountingObject::deletions, 2);
  EXPECT_EQ(v->elementAt(0), objects[2]);

  holder.release();  // destroying the vector releases the rest
  // Two were deleted by the removals and four go with the vector. stray loses the vector's
  // reference but survives through strayHolder.
  EXPECT_EQ(CountingObject::deletions, 6);
  EXPECT_EQ(stray->refCount(), 1);
}

TEST_F(TObjectVectorTest, SetElementAt) {
  TObjectVector v;
  auto* a = new CountingObject();
  auto* b = new CountingObject();
  v.add(a);
  // A null is accepted by add and takes up a slot, yet setElementAt refuses to fill that slot
  // afterwards.
  v.add(nullptr);
  EXPECT_FALSE(v.setElementAt(2, b));        // outside
  EXPECT_FALSE(v.setElementAt(1, b));        // empty slot
  EXPECT_FALSE(v.setElementAt(0, nullptr));  // no null objects
  EXPECT_TRUE(v.setElementAt(0, a));         // already there
  // Setting the same object again leaves the count balanced at 1 and does not delete it.
  EXPECT_EQ(a->refCount(), 1);
  // Without this reference b would be deleted by removeAll, before its count is read.
  TRef keepB(b);
  EXPECT_TRUE(v.setElementAt(0, b));
  EXPECT_EQ(CountingObject::deletions, 1);
  EXPECT_EQ(b->refCount(), 2);
  v.removeAll();
  EXPECT_EQ(b->refCount(), 1);
}

TEST_F(TObjectVectorTest, RemoveAllReleasesFromLastToFirst) {
  // Declared before the vector so that it outlives it: the objects write their names here when
  // they are deleted.
  std::vector<std::string> log;
  TObjectVector v;
  auto* first = new CountingObject(&log, "first");
  auto* second = new CountingObject(&log, "second");
  auto* third = new CountingObject(&log, "third");
  v.add(first);
  v.add(second);
  v.add(third);
  for (int i = 0; i < 3; ++i) v.add(new CountingObject(&log, "extra"));
  // The third holds the only other reference to the first.
  third->held.assign(first);
  EXPECT_EQ(first->refCount(), 2);
  v.removeAll();
  EXPECT_EQ(log, (std::vector<std::string>{"extra", "extra", "extra", "third", "second", "first"}));
  EXPECT_EQ(v.size(), 0);
  EXPECT_EQ(v.add(new CountingObject()), 0);  // usable again
}

TEST_F(TObjectVectorTest, LazyCreate) {
  TRef slot;
  TObjectVector* made = TObjectVector::lazyCreate(slot);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(slot.get(), made);
  // The slot owns the new vector; the returned pointer adds no reference, so callers must not
  // release it.
  EXPECT_EQ(made->refCount(), 1);
  EXPECT_EQ(TObjectVector::lazyCreate(slot), made);
}

TEST(TStringArray, InsertGrowAndClear) {
  TStringArray a(2);
  EXPECT_EQ(a.append("b"), 0);
  EXPECT_EQ(a.insertAt(0, "a"), 0);
  EXPECT_EQ(a.insertAt(3, "x"), -1);
  EXPECT_EQ(a.insertAt(-1, "x"), -1);
  EXPECT_EQ(a.append("c"), 2);  // full: doubles
  EXPECT_EQ(a.capacity(), 4);
  EXPECT_EQ(a.insertAt(1, "ab"), 1);
  std::vector<std::string> got;
  for (int i = 0; i < a.size(); ++i) got.push_back(a.elementAt(i).c_str());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "ab", "b", "c"}));
  // An index past the end gives an empty string, not a failure.
  EXPECT_TRUE(a.elementAt(4).isEmpty());
  a.clear();
  EXPECT_EQ(a.size(), 0);
  // As with TPtrArray, clearing leaves a capacity of 5, whatever size was passed to the
  // constructor or reached by growing.
  EXPECT_EQ(a.capacity(), 5);
  EXPECT_EQ(a.append("again"), 0);
}

}  // namespace
