#pragma once
// The behaviour of a look class whose skin record is not written yet: it
// has its class record and its place in the look hierarchy, and draws its
// widget plainly (the widget's own background, no layout of its parts)
// until its own look is built.
#include "ui/TComponentUi.h"

#define QEV_PLAIN_FALLBACK_LOOK()                                                                 \
 public:                                                                                          \
  int layout(TComponent* component) override { return TComponentUi::layout(component); }          \
  bool paint(TComponent* component, CZimGraphics* graphics) override {                            \
    return TComponentUi::paint(component, graphics);                                              \
  }                                                                                               \
  TBackground* getBackground(TComponent* component) override {                                    \
    return TComponentUi::getBackground(component);                                                \
  }                                                                                               \
  int readSkin(TObject* stream) override { return TComponentUi::readSkin(stream); }               \
  int contains(TComponent* component, const CZimPoint& point) override {                          \
    return TComponentUi::contains(component, point);                                              \
  }                                                                                               \
                                                                                                  \
 private:                                                                                         \
  static_assert(true, "")
