#pragma once
// Debugging aid kept for its call sites; it records nothing.

class TStackTracer {
 public:
  TStackTracer(const char* function, int line) {
    (void)function;
    (void)line;
  }
  ~TStackTracer() {}
};
