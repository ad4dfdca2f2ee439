/*
 * Counts deliveries in bits 1-8 and leaves bit 0 alone until the count returns to zero: leave
 * turns state 3 into 0.
 */
#include "base/TDispatchToken.h"

TDispatchToken::TDispatchToken() = default;

TDispatchToken::~TDispatchToken() = default;

void TDispatchToken::enter() {
  const uint32_t nesting = (((m_state >> 1) & 0xFFu) + 1u) & 0xFFu;
  m_state = (m_state & ~0x1FEu) | (nesting << 1);
}

void TDispatchToken::leave() {
  const uint32_t nesting = (((m_state >> 1) & 0xFFu) - 1u) & 0xFFu;
  m_state = (m_state & ~0x1FEu) | (nesting << 1);
  if (nesting == 0) m_state &= ~1u;
}
