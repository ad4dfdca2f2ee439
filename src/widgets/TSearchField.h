#pragma once
// A text field with a look of its own; the look reads the pressed flag and
// the search-button word. With the word 0 it behaves as a text field.
#include <cstdint>

#include "base/TClassDecl.h"
#include "widgets/TTextField.h"

class TSearchField : public TTextField {
  QEV_CLASS(TSearchField, TTextField, kindOf::base | kindOf::chain);

 public:
  TSearchField();
  ~TSearchField() override;

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;

  bool isPressed() const { return m_pressed != 0; }
  uint32_t isButtonShown() const { return m_buttonShown; }
  // 1 shows the search icons (and the button's hit area); 0 a plain field.
  void setButtonShown(uint32_t shown) { m_buttonShown = shown; }

 private:
  uint8_t m_pressed = 0;
  uint32_t m_buttonShown = 0;
};
