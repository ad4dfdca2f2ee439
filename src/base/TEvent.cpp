/*
 * Lays out the same five words differently for each kind of event, so a reader must check the type
 * before using data or component. The setters write just the words they need. An event that is
 * filled again can therefore keep flags or a component from its earlier contents.
 */
#include "base/TEvent.h"

void TEvent::setKeyEvent(KeyEventType type, ZimKeyValue key, uint8_t repeat) {
  m_type = KEY_EVENT;
  m_subType = type;
  m_data = static_cast<intptr_t>((static_cast<uint32_t>(key) & 0xFFFFu) | (static_cast<uint32_t>(repeat) << 16));
}

void TEvent::setTouchEvent(ZimTouchAction action, const CZimPoint& point) {
  m_type = TOUCH_EVENT;
  m_subType = action;
  const uint32_t packed = (static_cast<uint32_t>(point.x) & 0xFFFFu) | (static_cast<uint32_t>(point.y) << 16);
  // The packed word is kept as the 32-bit value it is, so y's sign stays in bit 31.
  m_data = static_cast<intptr_t>(static_cast<int32_t>(packed));
}

void TEvent::setComponentEvent(TComponent* component, int code, intptr_t argument) {
  m_component = reinterpret_cast<uintptr_t>(component);
  m_type = COMPONENT_EVENT;
  m_flags |= FLAG_MARKED;
  m_subType = code;
  m_data = argument;
}

void TEvent::setMediaEvent(int a, int b, int c) {
  m_type = MEDIA_EVENT;
  m_subType = a;
  m_data = b;
  m_component = static_cast<uintptr_t>(static_cast<intptr_t>(c));
}

void TEvent::setMessageEvent(unsigned message, uintptr_t wParam, intptr_t lParam) {
  m_type = static_cast<int>(message);
  m_flags |= FLAG_MARKED;
  // wParam is narrowed to an int here, while lParam keeps its pointer width.
  m_subType = static_cast<int>(wParam);
  m_data = lParam;
  m_component = 0;
}

CZimPoint TEvent::getPoint() const {
  const uint32_t packed = static_cast<uint32_t>(static_cast<uintptr_t>(m_data));
  // The int16_t casts bring the sign back: a y of -2 is packed as 0xFFFE and read as -2.
  const int x = static_cast<int16_t>(packed & 0xFFFFu);
  const int y = static_cast<int16_t>(packed >> 16);
  return CZimPoint(x, y);
}
