/*
 * Hands each key to the text field first, so the length test that may close the box counts the
 * character just typed.
 */
#include "widgets/TMessageBoxInput.h"

#include "widgets/TMessageBox.h"

TMessageBoxInput::TMessageBoxInput(TMessageBox* box) : m_box(box) {}

bool TMessageBoxInput::processKeyEvent(TEvent& event) {
  const bool answer = TTextField::processKeyEvent(event);
  if (m_box && getText().length() >= getMaxLength() && m_box->isCloseWhenInputFull()) m_box->close();
  return answer;
}
