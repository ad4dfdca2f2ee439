#pragma once
// Receives timer calls: classes that want them mix this interface in and are
// called on the UI thread when a TTimer they are the runnable of expires.

class ITimer {
 public:
  virtual ~ITimer() = default;
  // userData is the value given to TTimer::setTimer.
  virtual void onTimer(void* userData) { (void)userData; }
};
