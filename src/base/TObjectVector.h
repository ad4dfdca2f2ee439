#pragma once
// A vector of object references: every element holds one reference to its
// object. Base of the window stack and of the child and item lists.
#include "base/TObject.h"
#include "base/TRef.h"

class TPtrArray;

class TObjectVector : public TObject {
 public:
  TObjectVector();
  ~TObjectVector() override;

  // Inserts at 0..size taking a reference; -1 outside (no reference taken).
  virtual int insertAt(int index, TObject* object);
  // Appends; answers the index.
  virtual int add(TObject* object);
  // Removes the first slot holding the object and releases it; false when
  // the object is not there.
  virtual bool remove(TObject* object);
  // Removes the slot and releases its element; false outside the range.
  virtual bool removeAt(int index);
  // Releases every element from the last to the first; back to 5 slots.
  virtual void removeAll();

  // The element (no reference added); null outside 0..size-1.
  TObject* elementAt(int index) const;
  int size() const;
  int indexOf(const TObject* object) const;
  // Replaces the element of an occupied slot; false outside the range, for
  // an empty slot or a null object.
  bool setElementAt(int index, TObject* object);

  // The vector held in the slot, made on first use (null when it cannot be).
  static TObjectVector* lazyCreate(TRef& slot);

 private:
  TPtrArray* array() const;

  TRef m_array;
};
