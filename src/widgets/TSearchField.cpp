/*
 * Key and touch events both clear the pressed flag before the text field's own handling runs.
 */
#include "widgets/TSearchField.h"

TSearchField::TSearchField() = default;
TSearchField::~TSearchField() = default;

bool TSearchField::processKeyEvent(TEvent& event) {
  m_pressed = 0;
  return TTextField::processKeyEvent(event);
}

bool TSearchField::processTouchEvent(TEvent& event) {
  m_pressed = 0;
  return TTextField::processTouchEvent(event);
}
