// The class declaration forms: QEV_CLASS (record with creator),
// QEV_ABSTRACT_CLASS (record without creator), QEV_CLASS_RECORD (record and
// getClass only), and the isKindOf answer of every kind-of flag.
#include "base/TClassDecl.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/TObject.h"

namespace {

// This is the parent the other test classes build on. It sits directly under TObject and accepts
// only its own record, so an answer that reaches a subclass through the chain can be told from one
// given by the subclass's own flags.
class TDeclBase : public TObject {
  QEV_CLASS(TDeclBase, TObject, kindOf::self);
};
class TDeclNone : public TDeclBase {
  // With no flag set, isKindOf answers false even for the class's own record, and TDeclBase is not
  // asked.
  QEV_CLASS(TDeclNone, TDeclBase, kindOf::none);
};
class TDeclSelf : public TDeclBase {
  // Only the own record counts here. The record of TDeclBase is refused although it is the C++
  // base class.
  QEV_CLASS(TDeclSelf, TDeclBase, kindOf::self);
};
class TDeclOfBase : public TDeclBase {
  // The base's record is compared directly and the own record is refused, since self is not set.
  QEV_CLASS(TDeclOfBase, TDeclBase, kindOf::base);
};
class TDeclOfRoot : public TDeclBase {
  // Only TRootClass is accepted, neither the own record nor the base's.
  QEV_CLASS(TDeclOfRoot, TDeclBase, kindOf::root);
};
class TDeclChain : public TDeclBase {
  // The question is handed on to TDeclBase's isKindOf, which accepts its own record. The result
  // equals that of the base flag, but by a call instead of a comparison.
  QEV_CLASS(TDeclChain, TDeclBase, kindOf::chain);
};
class TDeclAll : public TDeclBase {
  QEV_CLASS(TDeclAll, TDeclBase, kindOf::self | kindOf::base | kindOf::root | kindOf::chain);
};
// Two levels of chain: the base's own answers come through.
class TDeclChained : public TDeclAll {
  // The base flag contributes TDeclAll, and the chain brings TDeclBase and TRootClass from
  // TDeclAll's answers. The own record stays refused because self is missing.
  QEV_CLASS(TDeclChained, TDeclAll, kindOf::base | kindOf::chain);
};
class TDeclAbstract : public TDeclBase {
  QEV_ABSTRACT_CLASS(TDeclAbstract, TDeclBase, kindOf::base | kindOf::chain);

 public:
  // The only constructor needs a value, so an instance is made by naming the class, not through
  // its record.
  explicit TDeclAbstract(int value) : value(value) {}
  int value;
};
// Keeps its base's isKindOf: TDeclChain accepts TDeclBase's record only.
class TDeclRecordOnly : public TDeclChain {
  // This form supplies no creator, so newInstance on the record gives null although the class can
  // be default-constructed.
  QEV_CLASS_RECORD(TDeclRecordOnly);
};

TEST(TClassDecl, RecordsCreatorsAndGetClass) {
  struct Case {
    const TClass* record;
    const char* name;
    bool creatable;
  } cases[] = {
      {&TDeclBase::s_class, "TDeclBase", true},        {&TDeclNone::s_class, "TDeclNone", true},
      {&TDeclSelf::s_class, "TDeclSelf", true},        {&TDeclOfBase::s_class, "TDeclOfBase", true},
      {&TDeclOfRoot::s_class, "TDeclOfRoot", true},    {&TDeclChain::s_class, "TDeclChain", true},
      {&TDeclAll::s_class, "TDeclAll", true},          {&TDeclChained::s_class, "TDeclChained", true},
      {&TDeclAbstract::s_class, "TDeclAbstract", false}, {&TDeclRecordOnly::s_class, "TDeclRecordOnly", false},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.record->className, c.name);
    // Each record is asked for an object by the same call. A null result is right only where
    // creatable is false, and a made object belongs to this test, which deletes it.
    TObject* made = TClass::newInstance(c.record, nullptr);
    EXPECT_EQ(made != nullptr, c.creatable) << c.name;
    if (made == nullptr) continue;
    EXPECT_EQ(made->getClass(), c.record) << c.name;  // the creator makes the class itself
    delete made;
  }
  // The creator is reachable as the class's create.
  TObject* direct = TDeclSelf::create(&TDeclSelf::s_class, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->getClass(), &TDeclSelf::s_class);
  delete direct;

  // Classes without a creator are built directly, to show that getClass still answers their own
  // record and not the inherited one.
  TDeclAbstract abstractOne(7);
  EXPECT_EQ(abstractOne.getClass(), &TDeclAbstract::s_class);
  TDeclRecordOnly recordOnly;
  EXPECT_EQ(recordOnly.getClass(), &TDeclRecordOnly::s_class);
}

TEST(TClassDecl, KindOfFlags) {
  // The null entry checks that isKindOf copes with a null record and answers false for it.
  const TClass* const records[] = {nullptr,
                                   &TRootClass,
                                   &TDeclBase::s_class,
                                   &TDeclNone::s_class,
                                   &TDeclSelf::s_class,
                                   &TDeclOfBase::s_class,
                                   &TDeclOfRoot::s_class,
                                   &TDeclChain::s_class,
                                   &TDeclAll::s_class,
                                   &TDeclChained::s_class,
                                   &TDeclAbstract::s_class,
                                   &TDeclRecordOnly::s_class};
  TDeclBase base;
  TDeclNone none;
  TDeclSelf self;
  TDeclOfBase ofBase;
  TDeclOfRoot ofRoot;
  TDeclChain chain;
  TDeclAll all;
  TDeclChained chained;
  TDeclAbstract abstractOne(1);
  TDeclRecordOnly recordOnly;
  struct Case {
    TObject* object;
    const char* name;
    // This is the complete list of records the object accepts. A record left out of it must be
    // refused, so a flag that accepts too much fails as well as one that accepts too little.
    std::vector<const TClass*> accepted;
  } cases[] = {
      {&base, "base", {&TDeclBase::s_class}},
      {&none, "none", {}},
      {&self, "self", {&TDeclSelf::s_class}},
      {&ofBase, "base flag", {&TDeclBase::s_class}},
      {&ofRoot, "root flag", {&TRootClass}},
      {&chain, "chain flag", {&TDeclBase::s_class}},
      {&all, "all flags", {&TDeclAll::s_class, &TDeclBase::s_class, &TRootClass}},
      {&chained, "chained", {&TDeclAll::s_class, &TDeclBase::s_class, &TRootClass}},
      {&abstractOne, "abstract", {&TDeclBase::s_class}},
      {&recordOnly, "record only", {&TDeclBase::s_class}},
  };
  for (const Case& c : cases) {
    for (const TClass* record : records) {
      // The expected answer is membership in the list. For "chained" and TDeclChained's own record
      // nothing matches, so false is expected, while TDeclAll's record gives true.
      bool expected = false;
      for (const TClass* a : c.accepted) expected = expected || a == record;
      EXPECT_EQ(c.object->isKindOf(record), expected)
          << c.name << " isKindOf " << (record ? record->className : "null");
    }
  }
  // A plain object answers false for every record.
  TObject plain;
  for (const TClass* record : records) EXPECT_FALSE(plain.isKindOf(record));
}

}  // namespace
