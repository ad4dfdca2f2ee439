#pragma once
// Value types by which typed look properties are read and copied: one
// process-wide object per type id 0..12, made at framework start.
//   0, 3, 4  a 32-bit word        1  a byte (flag)        2  a TString
//   5, 7     four 32-bit words    6  two 32-bit words
//   8-12     an object reference (a TRef field)
// get answers the field's address, for references the object held; copy
// copies the value from source field to destination field.

class TTypeID {
 public:
  virtual ~TTypeID() = default;
  virtual void* get(void* field) const = 0;
  virtual void copy(void* destination, const void* source) const = 0;
  virtual int typeId() const = 0;

  static void* operator new(decltype(sizeof 0) size) noexcept;
  static void operator delete(void* p) noexcept;
};

// Makes the 13 singletons (one that cannot be made stays null); answers 1.
int initTypeIDs();
// The singleton of id 0..12; null for other ids and before initTypeIDs.
TTypeID* getTypeID(int id);
// Frees the singletons; answers 1.
int finalizeTypeIDs();
