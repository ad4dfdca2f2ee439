#pragma once
// One parameter of a component animation: an integer, a float or an object
// under an id. Id 0 with an integer is the frame count of every kind.
#include <cstdint>

#include "base/TObject.h"

class TAnimationParam : public TObject {
 public:
  enum : int { TYPE_INTEGER = 0, TYPE_FLOAT = 1, TYPE_OBJECT = 4 };

  TAnimationParam(int id, int value);
  TAnimationParam(int id, float value);
  TAnimationParam(int id, TObject* value);

  virtual int getType() const { return m_type; }
  int getId() const { return m_id; }
  int getInt() const { return m_int; }
  float getFloat() const { return m_float; }
  // Not held: the caller keeps the object alive while it passes it.
  TObject* getObject() const { return m_object; }

 private:
  int m_type;
  int m_id;
  int m_int = 0;
  float m_float = 0.0f;
  TObject* m_object = nullptr;
};
