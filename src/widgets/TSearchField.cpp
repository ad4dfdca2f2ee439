#include "widgets/TSearchField.h"

const TClass TSearchField::s_class = {"TSearchField", &TSearchField::create};

TObject* TSearchField::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new TSearchField();
}

TSearchField::TSearchField() = default;
TSearchField::~TSearchField() = default;

const TClass* TSearchField::getClass() const { return &s_class; }

bool TSearchField::isKindOf(const TClass* classRecord) {
  return classRecord == &TTextField::s_class || TTextField::isKindOf(classRecord);
}

bool TSearchField::processKeyEvent(TEvent& event) {
  m_pressed = 0;
  return TTextField::processKeyEvent(event);
}

bool TSearchField::processTouchEvent(TEvent& event) {
  m_pressed = 0;
  return TTextField::processTouchEvent(event);
}
