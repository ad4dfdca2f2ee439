/*
 * Enter and leave both go through the guard's own reference, so they reach the same token even if
 * the slot changes meanwhile.
 */
#include "base/TEventGuard.h"

TEventGuard::TEventGuard(const TRef& slot) : m_token(slot) {
  if (TDispatchToken* token = m_token.as<TDispatchToken>()) token->enter();
}

TEventGuard::~TEventGuard() {
  if (TDispatchToken* token = m_token.as<TDispatchToken>()) token->leave();
  // m_token releases its reference afterwards.
}
