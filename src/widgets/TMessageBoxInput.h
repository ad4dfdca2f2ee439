#pragma once
// The 4-digit masked input field of a message box: a text field that closes
// its box once it is full, when the box asks for that. It answers the text
// field's class record.
#include "widgets/TTextField.h"

class TMessageBox;

class TMessageBoxInput : public TTextField {
 public:
  explicit TMessageBoxInput(TMessageBox* box);
  bool processKeyEvent(TEvent& event) override;
  // The box going away: the field no longer names it.
  void forgetBox() { m_box = nullptr; }

 private:
  TMessageBox* m_box;
};
