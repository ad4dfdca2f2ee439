#pragma once
// Stylus input for the page tests: where a component of a page's form stands
// on the screen, and a stroke through the host's headless input with the
// virtual clock moving between its moves.
#include <cstdint>

#include "app/pages/spine/TPage.h"
#include "base/CZimPoint.h"
#include "host/Headless.h"
#include "ui/TComponent.h"
#include "ui/TWindow.h"

namespace pagestest {

// The screen position of the component `id` of the page's form ((0, 0) when
// either is missing).
inline CZimPoint screenOrigin(TPage* page, uint32_t id) {
  CZimPoint at(0, 0);
  TComponent* c = page && page->getForm() ? page->getForm()->findComponentById(id) : nullptr;
  if (c) c->getAbsolutePosition(at);
  return at;
}

// A stroke from (x0, y0) to (x1, y1) in `steps` moves, `stepMs` apart on the
// virtual clock; the release comes `restMs` after the last move (none when
// `release` is false).
inline void stylusStroke(int x0, int y0, int x1, int y1, int steps, int stepMs, int restMs = 0, bool release = true) {
  auto run = [](int ms) {
    host::headless::advance(static_cast<uint32_t>(ms));
    host::headless::pump();
  };
  host::headless::stylusDown(x0, y0);
  host::headless::pump();
  for (int i = 1; i <= steps; ++i) {
    run(stepMs);
    host::headless::stylusMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    host::headless::pump();
  }
  if (restMs) run(restMs);
  if (release) {
    host::headless::stylusUp(x1, y1);
    host::headless::pump();
  }
}

}  // namespace pagestest
