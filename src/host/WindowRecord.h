#pragma once
// The record behind a window handle. Records live until shutdown() even after
// their window is destroyed, so that a stale handle is recognised as dead
// instead of pointing at freed memory.
#include "host/Host.h"

#include <memory>
#include <string>

namespace host {

class SingleInstance;

struct WindowRecord {
  enum class Kind { Normal, Desktop, TaskBar, Proxy };

  Kind kind = Kind::Normal;
  std::u16string className;
  std::u16string title;
  WindowProc proc = nullptr;
  Rect rect;  // screen coordinates
  bool alive = true;
  bool destroying = false;
  bool visible = false;
  bool enabled = true;

  // Painting: the union of invalidated rectangles (client coordinates).
  bool invalid = false;
  bool erase = false;
  Rect invalidRect;

  // A top-level window announced to other processes (Normal), or the
  // address of the announcing process (Proxy).
  std::unique_ptr<SingleInstance> announcer;
  std::string peerAddress;

  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
};

}  // namespace host
