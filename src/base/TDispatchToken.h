#pragma once
// The small object that a component's deliveries share (see TEventGuard).
// State bit 0: the raw input of the current dispatch was already offered to
// the component's behaviour; bits 1-8: the nesting count of deliveries in
// progress (modulo 256).
#include <cstdint>

#include "base/TObject.h"

class TDispatchToken : public TObject {
 public:
  TDispatchToken();
  ~TDispatchToken() override;

  bool isInputOffered() const { return (m_state & 1u) != 0; }
  void setInputOffered(bool offered) { m_state = offered ? (m_state | 1u) : (m_state & ~1u); }
  int getNesting() const { return static_cast<int>((m_state >> 1) & 0xFFu); }
  uint32_t getState() const { return m_state; }

  // Adds one delivery in progress.
  void enter();
  // Ends one delivery; when none is left, clears bit 0 as well.
  void leave();

 private:
  uint32_t m_state = 0;
};
