#pragma once
// Debugging aid kept for its call sites; it checks nothing.

class TSystemHeapChecker {
 public:
  TSystemHeapChecker() {}
  ~TSystemHeapChecker() {}
};
