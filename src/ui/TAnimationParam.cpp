/*
 * Each constructor tags the parameter with the type of its one value; the other two value fields
 * keep their defaults.
 */
#include "ui/TAnimationParam.h"

TAnimationParam::TAnimationParam(int id, int value) : m_type(TYPE_INTEGER), m_id(id), m_int(value) {}

TAnimationParam::TAnimationParam(int id, float value) : m_type(TYPE_FLOAT), m_id(id), m_float(value) {}

TAnimationParam::TAnimationParam(int id, TObject* value) : m_type(TYPE_OBJECT), m_id(id), m_object(value) {}
