#pragma once
// Held on the stack by a component's key and touch handlers for the whole of
// their work: pins the component's dispatch token and counts the delivery, so
// that raw input is offered to the behaviour once per dispatch and the mark is
// reset when the outermost delivery ends.
#include "base/TDispatchToken.h"
#include "base/TRef.h"

class TEventGuard {
 public:
  // slot holds the component's TDispatchToken (or nothing: the guard then
  // does nothing).
  explicit TEventGuard(const TRef& slot);
  ~TEventGuard();
  TEventGuard(const TEventGuard&) = delete;
  TEventGuard& operator=(const TEventGuard&) = delete;

 private:
  TRef m_token;
};
