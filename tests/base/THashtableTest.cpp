/*
 * Checks chained hash tables, from the string-keyed table through the property store built on it
 * to the two int-keyed ones, by watching both lookups and object lifetimes. Values are put in with
 * a reference count of 0, so the table's reference is what keeps them alive, and a shared deletion
 * counter shows when that reference is dropped. Keys built to collide in an 11-bucket table make
 * chain order predictable. Several expectations depend on the exact number of puts, because growth
 * reorders the buckets.
 */
#include "base/THashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CountingObject.h"
#include "base/TIntHash.h"
#include "base/TIntStringHash.h"
#include "base/TObjTCoord.h"
#include "base/TObjTString.h"
#include "base/TObjectHash.h"

namespace {

class THashtableTest : public ::testing::Test {
 protected:
  // The counter is static and shared by the tests, so without this reset the exact deletion totals
  // would include objects from earlier tests.
  void SetUp() override { CountingObject::deletions = 0; }

  // Keys in the order getKeys gives them.
  static std::vector<std::string> keysOf(const THashtable& t) {
    // getKeys allocates the array and hands it to the caller, who must delete[] it. An empty table
    // gives null and 0, which skips the loop and makes the delete[] a no-op.
    TString* keys = nullptr;
    int n = t.getKeys(keys);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(keys[i].c_str());
    delete[] keys;
    return out;
  }

  // Keys of the table that fall into the given bucket of an 11-bucket table.
  static std::vector<std::string> keysInBucket(uint32_t bucket, int count) {
    // Tries k0, k1, k2 and so on, keeping the names that hash to the bucket, so the result is
    // distinct and in order of discovery. The bucket must be below 11, or the loop would not end.
    // The collisions hold only while the table has 11 buckets.
    std::vector<std::string> out;
    for (int i = 0; static_cast<int>(out.size()) < count; ++i) {
      std::string key = "k" + std::to_string(i);
      if (THashtable::indexOf(TString(key.c_str()), 11) == bucket) out.push_back(key);
    }
    return out;
  }
};

TEST_F(THashtableTest, HashString) {
  EXPECT_EQ(THashtable::hashString(TString()), 0u);
  EXPECT_EQ(THashtable::hashString("ab"), 97u * 5 + 98);
  // Bytes of 0x80 and above count as negative values.
  EXPECT_EQ(THashtable::hashString("\xC7\xD1"), static_cast<uint32_t>(-57 * 5 + -47));
  // The sum is -332. Taken as unsigned before the remainder it gives bucket 2, while a signed
  // remainder would give -2, which is no valid index.
  EXPECT_EQ(THashtable::indexOf("\xC7\xD1", 11), static_cast<uint32_t>(-57 * 5 + -47) % 11);
}

TEST_F(THashtableTest, GrowsOnTheTenthKeyAndKeepsEveryKey) {
  THashtable t;
  EXPECT_EQ(t.bucketCount(), 11);
  EXPECT_EQ(t.threshold(), 8);
  // The size is compared with the threshold before the new key is added. The ninth put sees 8
  // entries and leaves the table alone; the tenth sees 9, and the table goes from 11 to 2 * 11 + 1
  // = 23 buckets.
  for (int i = 0; i < 9; ++i) t.put(TString::valueOf(i), new CountingObject());
  EXPECT_EQ(t.bucketCount(), 11);  // 8 entries were not more than 8
  t.put("9", new CountingObject());
  EXPECT_EQ(t.bucketCount(), 23);
  EXPECT_EQ(t.threshold(), 16);
  EXPECT_EQ(t.size(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(t.containsKey(TString::valueOf(i))) << i;
  for (int i = 10; i < 30; ++i) t.put(TString::valueOf(i), new CountingObject());
  // The threshold is buckets * 750 / 1024 in whole numbers: 8 for 11, 16 for 23 and 34 for 47. The
  // eighteenth key therefore brings 47 buckets, and 30 keys still fit.
  EXPECT_EQ(t.bucketCount(), 47);
  EXPECT_EQ(t.threshold(), 47 * 750 / 1024);
  for (int i = 0; i < 30; ++i) EXPECT_NE(t.lookup(TString::valueOf(i)), nullptr) << i;
  // Growing relinks the entries without dropping a value.
  EXPECT_EQ(CountingObject::deletions, 0);
}

// A key given as bytes (or hashed at compile time) finds what its string
// finds: keys sharing a chain, one the start of another, bytes of 0x80 and
// above, the empty key (which a null key stands for), before and after the
// table grows.
TEST_F(THashtableTest, KeysGivenAsBytesFindWhatTheirStringsFind) {
  THashtable t;
  EXPECT_EQ(t.lookup(static_cast<const char*>("x")), nullptr);  // no buckets yet
  // Four colliding keys and the five below make nine, the most that an 11-bucket table takes
  // before growing, so the first check runs on real chains.
  std::vector<std::string> keys = keysInBucket(3, 4);
  for (const char* k : {"ab", "abc", "\xC7\xD1\xB1\xDB", "bg.focused", "fontInfo.focusedFont"}) keys.push_back(k);
  // Near misses: one byte shorter or longer than a stored key, or the first half of one. A
  // comparison that ignored the length would find some of them. The empty key has to stay absent
  // until both checks are done.
  const std::vector<std::string> absent = {"a", "abcd", "\xC7\xD1", "bg.focuse", "", "k"};
  auto check = [&] {
    for (const std::string& k : keys) {
      EXPECT_NE(t.lookup(k.c_str()), nullptr) << k;
      EXPECT_EQ(t.lookup(k.c_str()), t.lookup(TString(k.c_str()))) << k;
    }
    for (const std::string& k : absent) EXPECT_EQ(t.lookup(k.c_str()), nullptr) << k;
    // constexpr forces these hashes to be computed at compile time. They must agree with the
    // run-time hash, also for bytes of 0x80 and above, or a fixed key would search the wrong
    // bucket.
    static constexpr THashtable::Key kFixed[] = {THashtable::Key("bg.focused"), THashtable::Key("\xC7\xD1\xB1\xDB"),
                                                 THashtable::Key("abc"), THashtable::Key("bg.focuse")};
    for (const THashtable::Key& k : kFixed) {
      EXPECT_EQ(k.hash, THashtable::hashBytes(k.bytes, k.length)) << k.bytes;
      EXPECT_EQ(t.lookup(k), t.lookup(TString(k.bytes))) << k.bytes;
    }
    // The loop would also accept two equal wrong answers for this absent key, so null is demanded
    // here.
    EXPECT_EQ(t.lookup(kFixed[3]), nullptr);
  };
  for (const std::string& k : keys) t.put(TString(k.c_str()), new CountingObject());
  check();
  for (int i = 0; i < 40; ++i) t.put(TString(("grow" + std::to_string(i)).c_str()), new CountingObject());
  check();
  EXPECT_GT(t.bucketCount(), 11);
  t.put(TString(), new CountingObject());
  EXPECT_NE(t.lookup(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(t.lookup(static_cast<const char*>(nullptr)), t.lookup(TString()));
  EXPECT_EQ(t.lookup(""), t.lookup(TString()));
}

TEST_F(THashtableTest, GetKeysInBucketAndChainOrder) {
  THashtable empty;
  // A non-null start value that is never dereferenced; it proves that getKeys itself writes the
  // null.
  TString* keys = reinterpret_cast<TString*>(1);
  EXPECT_EQ(empty.getKeys(keys), 0);
  EXPECT_EQ(keys, nullptr);

  THashtable t;
  std::vector<std::string> low = keysInBucket(1, 2);
  std::vector<std::string> high = keysInBucket(7, 3);
  // This table stores a null value as an ordinary entry, and its key is listed. TObjectHash treats
  // null as a removal instead.
  for (const auto& k : high) t.put(k.c_str(), nullptr);
  for (const auto& k : low) t.put(k.c_str(), nullptr);
  // Bucket 1 before bucket 7; within a bucket the newest key first.
  EXPECT_EQ(keysOf(t), (std::vector<std::string>{low[1], low[0], high[2], high[1], high[0]}));
}

TEST_F(THashtableTest, RemoveAtChainFrontAndEnd) {
  THashtable t;
  std::vector<std::string> chain = keysInBucket(3, 4);
  // Plain pointers without a reference: each is usable only while the table or a TRef still holds
  // the object.
  std::vector<CountingObject*> values;
  for (const auto& k : chain) {
    values.push_back(new CountingObject());
    t.put(k.c_str(), values.back());
  }
  // The chain is chain[3], chain[2], chain[1], chain[0].
  TRef out;
  EXPECT_TRUE(t.remove(chain[3].c_str(), out));  // front
  EXPECT_EQ(out.get(), values[3]);
  EXPECT_EQ(values[3]->refCount(), 1);  // the table's reference went to out
  // removeKey has no output to pass the value to, so the table's reference is dropped and the
  // object is deleted.
  EXPECT_TRUE(t.removeKey(chain[0].c_str()));  // end
  EXPECT_EQ(CountingObject::deletions, 1);
  EXPECT_FALSE(t.removeKey(chain[0].c_str()));
  EXPECT_EQ(t.size(), 2);
  EXPECT_EQ(keysOf(t), (std::vector<std::string>{chain[2], chain[1]}));
  TRef got;
  EXPECT_TRUE(t.get(chain[1].c_str(), got));
  EXPECT_EQ(got.get(), values[1]);
  // One reference is the table's and one is got's, as get shares the value where remove hands it
  // over.
  EXPECT_EQ(values[1]->refCount(), 2);
  EXPECT_FALSE(t.get("absent", got));
  EXPECT_EQ(got.get(), values[1]);  // untouched when absent

  THashtable fresh;
  EXPECT_FALSE(fresh.remove("x", out));
}

TEST_F(THashtableTest, PutReplacesAndClearReleases) {
  THashtable t;
  auto* first = new CountingObject();
  auto* second = new CountingObject();
  t.put("key", first);
  // Storing the object already held must leave its count at 1. Releasing the old value before
  // taking the new reference would drop it to 0 and delete it.
  t.put("key", first);
  EXPECT_EQ(first->refCount(), 1);
  t.put("key", second);
  EXPECT_EQ(CountingObject::deletions, 1);
  EXPECT_EQ(t.size(), 1);
  t.put("other", new CountingObject());
  t.clear();
  // One deletion came from the replacement; clear adds second and the value of "other".
  EXPECT_EQ(CountingObject::deletions, 3);
  EXPECT_EQ(t.size(), 0);
  EXPECT_FALSE(t.containsKey("key"));
  t.put("key", new CountingObject());  // the buckets stayed
  EXPECT_TRUE(t.containsKey("key"));
}

TEST_F(THashtableTest, ObjectHashIsThePropertyStore) {
  TObjectHash props;
  props.put("missing", nullptr);  // null for a missing key: nothing happens
  EXPECT_EQ(props.getHashtable()->size(), 0);
  EXPECT_EQ(props.get("missing"), nullptr);

  // The pointer stays usable after put because the store now holds the object.
  auto* label = new TObjTString("text");
  props.put("frame.text", label);
  props.put("bg.alpha", new TObjTCoord(128));
  EXPECT_EQ(props.get("frame.text"), label);
  EXPECT_EQ(label->refCount(), 1);  // get adds no reference
  EXPECT_STREQ(static_cast<TString>(*label).c_str(), "text");
  // get returns the base type, so the cast is correct only because the test knows which type it
  // stored under this key.
  EXPECT_EQ(static_cast<int>(*static_cast<TObjTCoord*>(props.get("bg.alpha"))), 128);

  auto* watched = new CountingObject();
  props.put("watched", watched);
  props.put("watched", nullptr);  // null removes and releases
  EXPECT_EQ(CountingObject::deletions, 1);
  EXPECT_EQ(props.get("watched"), nullptr);
  props.put("watched", new CountingObject());
  props.remove("watched");
  EXPECT_EQ(CountingObject::deletions, 2);
}

TEST_F(THashtableTest, IntHashGrowsAndKeepsEveryKey) {
  TIntHash t;
  EXPECT_EQ(t.findEntry(4), nullptr);  // before any bucket exists
  // Multiples of 11 all fall into bucket 0 of 11. Growing to 23 spreads them over nine different
  // buckets (33 goes to 10, 44 to 21), so the lookups below fail if an entry is not moved.
  for (int key = 0; key < 9; ++key) t.put(key * 11, new CountingObject());  // one chain
  EXPECT_EQ(t.bucketCount(), 11);
  t.put(-5, new CountingObject());  // the tenth key; negative keys are fine
  EXPECT_EQ(t.bucketCount(), 23);
  EXPECT_EQ(t.threshold(), 16);
  for (int key = 0; key < 9; ++key) {
    TRef out;
    EXPECT_TRUE(t.get(key * 11, out)) << key;
    EXPECT_NE(out.get(), nullptr);
  }
  int bucket = -1;
  ASSERT_NE(t.findEntry(-5, &bucket), nullptr);
  // The key is reduced as unsigned: 4294967291 % 23 = 7. A signed remainder would give -5.
  EXPECT_EQ(bucket, static_cast<int>(static_cast<uint32_t>(-5) % 23));

  auto* replaced = new CountingObject();
  t.put(7, replaced);
  t.put(7, new CountingObject());
  EXPECT_EQ(CountingObject::deletions, 1);
  t.removeAll();
  // The replaced object makes 1, and the 11 keys still stored (nine multiples of 11, -5 and 7)
  // make the rest.
  EXPECT_EQ(CountingObject::deletions, 12);
  EXPECT_EQ(t.size(), 0);
  TRef out;
  EXPECT_FALSE(t.get(0, out));
}

TEST_F(THashtableTest, IntStringHash) {
  TIntStringHash t;
  int* keys = reinterpret_cast<int*>(1);
  EXPECT_EQ(t.getKeys(keys), 0);
  EXPECT_EQ(keys, nullptr);
  for (int key = 0; key < 12; ++key) t.put(key, TString::valueOf(key * 10));
  EXPECT_EQ(t.bucketCount(), 23);
  // Replaces the text under an existing key, so the size stays 12 and the later count comes to 12
  // - 2 = 10.
  t.put(3, "thirty");
  TString out;
  EXPECT_TRUE(t.get(3, out));
  EXPECT_STREQ(out.c_str(), "thirty");
  EXPECT_FALSE(t.get(99, out));
  EXPECT_TRUE(t.remove(5, out));
  EXPECT_STREQ(out.c_str(), "50");
  EXPECT_FALSE(t.remove(5, out));
  EXPECT_TRUE(t.removeKey(0));
  int n = t.getKeys(keys);
  ASSERT_EQ(n, 10);
  std::vector<int> got(keys, keys + n);
  delete[] keys;
  // With 23 buckets each key from 0 to 11 has the bucket of its own number, so walking the buckets
  // gives ascending order. With 11 buckets, 0 and 11 would share a chain.
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));  // one key per bucket
  t.removeAll();
  EXPECT_EQ(t.size(), 0);
  EXPECT_FALSE(t.get(1, out));
}

}  // namespace
