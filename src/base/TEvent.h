#pragma once
// The event record that carries keys, touches, media notices, component
// notifications and forwarded window messages. Five words, copied by value;
// the data and component words are pointer-sized because data may carry an
// address (the raw input event, a text).
#include <cstdint>

#include "base/CZimPoint.h"
#include "base/ZimCodes.h"

class TComponent;

class TEvent {
 public:
  enum EventType { KEY_EVENT = 0, TOUCH_EVENT = 1, MEDIA_EVENT = 2, COMPONENT_EVENT = 3 };
  // Key-down and key-up come from the window procedure; a key repeat (a long
  // press) only from the framework's own code.
  enum KeyEventType : int { KEY_DOWN = 0, KEY_UP = 1, KEY_REPEAT = 2 };
  // Flag bit 0: a component event, a forwarded window message, or an event
  // that the window stack dropped.
  enum : uint32_t { FLAG_MARKED = 1u, FLAG_RESERVED = 2u };

  TEvent() = default;
  TEvent(const TEvent&) = default;
  TEvent& operator=(const TEvent&) = default;

  // Type 0; data = key value in bits 0-15, repeat count in bits 16-23.
  // Flags and component are kept.
  void setKeyEvent(KeyEventType type, ZimKeyValue key, uint8_t repeat = 0);
  // Type 1; data = x in bits 0-15, y in bits 16-31 (each signed 16-bit).
  void setTouchEvent(ZimTouchAction action, const CZimPoint& point);
  // Type 3, flag bit 0 set.
  void setComponentEvent(TComponent* component, int code, intptr_t argument);
  // Type 2: sub-type a, data b, component word c.
  void setMediaEvent(int a, int b, int c);
  // A window message passed on as it came: type = message number, flag bit 0,
  // sub-type = wParam, data = lParam, no component.
  void setMessageEvent(unsigned message, uintptr_t wParam, intptr_t lParam);

  int getType() const { return m_type; }
  int getSubType() const { return m_subType; }
  uint32_t getFlags() const { return m_flags; }
  void setFlags(uint32_t flags) { m_flags = flags; }
  int getKeyValue() const { return static_cast<int>(static_cast<uintptr_t>(m_data) & 0xFFFFu); }
  int getKeyRepeat() const { return static_cast<int>((static_cast<uintptr_t>(m_data) >> 16) & 0xFFu); }
  CZimPoint getPoint() const;
  intptr_t getArgument() const { return m_data; }
  TComponent* getComponent() const { return reinterpret_cast<TComponent*>(m_component); }
  // The component word as a value (media events keep a number there).
  uintptr_t getComponentWord() const { return m_component; }

 private:
  int m_type = 0;
  uint32_t m_flags = 0;
  int m_subType = 0;
  intptr_t m_data = 0;
  uintptr_t m_component = 0;
};
