#pragma once
// A text field with a look of its own; the look reads the pressed flag and
// the search-button word. With the word 0 it behaves as a text field.
#include <cstdint>

#include "widgets/TTextField.h"

class TSearchField : public TTextField {
 public:
  TSearchField();
  ~TSearchField() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;
  bool isKindOf(const TClass* classRecord) override;

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;

  bool isPressed() const { return m_pressed != 0; }
  uint32_t isButtonShown() const { return m_buttonShown; }

 private:
  uint8_t m_pressed = 0;
  uint32_t m_buttonShown = 0;
};
