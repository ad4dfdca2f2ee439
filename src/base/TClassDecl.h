#pragma once
// One declaration per class: inside the class body,
//
//     class TButton : public TImageLabel {
//       QEV_CLASS(TButton, TImageLabel, kindOf::base | kindOf::chain);
//      public:
//       ...
//
// gives the class its record s_class (named after the class, creating it with
// its default constructor), the creator create, getClass and isKindOf.
// QEV_ABSTRACT_CLASS gives a record whose creator is null, for classes that
// are never made from their record. QEV_CLASS_RECORD gives only a record
// without creator and getClass: the class keeps its base's isKindOf.
//
// The kind-of answers are each class's own and are kept as the class defines
// them: the flags say which records isKindOf accepts, and chain adds whatever
// the base's isKindOf accepts.
#include "base/TClass.h"

namespace kindOf {
inline constexpr unsigned none = 0;
inline constexpr unsigned self = 1u << 0;   // the class's own record
inline constexpr unsigned base = 1u << 1;   // the base class's record
inline constexpr unsigned root = 1u << 2;   // the root record, TRootClass
inline constexpr unsigned chain = 1u << 3;  // what the base's isKindOf accepts

template <unsigned Kinds, class Base, class Self>
bool answer(Self* self, const TClass* record) {
  if constexpr ((Kinds & kindOf::self) != 0)
    if (record == &Self::s_class) return true;
  if constexpr ((Kinds & kindOf::base) != 0)
    if (record == &Base::s_class) return true;
  if constexpr ((Kinds & kindOf::root) != 0)
    if (TClass::isRootClass(record)) return true;
  if constexpr ((Kinds & kindOf::chain) != 0) return self->Base::isKindOf(record);
  (void)self;
  return false;
}
}  // namespace kindOf

#define QEV_CLASS_COMMON_(Cls, Base, kinds)                                                   \
 public:                                                                                     \
  const TClass* getClass() const override { return &s_class; }                               \
  bool isKindOf(const TClass* classRecord) override {                                        \
    return ::kindOf::answer<(kinds), Base>(this, classRecord);                               \
  }                                                                                          \
                                                                                             \
 private:                                                                                    \
  static_assert(true, "")

#define QEV_CLASS(Cls, Base, kinds)                                                          \
 public:                                                                                     \
  static TObject* create(const TClass* record, void* argument) {                            \
    (void)record;                                                                            \
    (void)argument;                                                                          \
    return new Cls();                                                                        \
  }                                                                                          \
  static inline const TClass s_class = {#Cls, &Cls::create};                                 \
  QEV_CLASS_COMMON_(Cls, Base, kinds)

#define QEV_ABSTRACT_CLASS(Cls, Base, kinds)                                                 \
 public:                                                                                     \
  static inline const TClass s_class = {#Cls, nullptr};                                      \
  QEV_CLASS_COMMON_(Cls, Base, kinds)

#define QEV_CLASS_RECORD(Cls)                                                                \
 public:                                                                                     \
  static inline const TClass s_class = {#Cls, nullptr};                                      \
  const TClass* getClass() const override { return &s_class; }                               \
                                                                                             \
 private:                                                                                    \
  static_assert(true, "")
