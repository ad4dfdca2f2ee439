/*
 * Fills events through each setter and reads them back through the getters. The setters share the
 * same few fields, so what the subtype, argument and component mean depends on the event's type.
 */
#include "base/TEvent.h"

#include <gtest/gtest.h>

#include "host/Host.h"

namespace {

TEST(TEvent, ClearedOnConstruction) {
  TEvent e;
  EXPECT_EQ(e.getType(), 0);
  EXPECT_EQ(e.getSubType(), 0);
  EXPECT_EQ(e.getFlags(), 0u);
  EXPECT_EQ(e.getArgument(), 0);
  EXPECT_EQ(e.getComponent(), nullptr);
}

TEST(TEvent, TouchPointPacking) {
  struct Case {
    int x, y;
    // The y coordinate goes into the high 16 bits and x into the low 16. A negative x must be cut
    // to 16 bits, or its sign would overwrite y: -3 is stored as 65533.
    uint32_t data;
  } cases[] = {
      {100, 200, (200u << 16) | 100u},
      {-3, 7, (7u << 16) | 65533u},
      {5, -1, 0xFFFF0005u},
      {-32768, 32767, (32767u << 16) | 0x8000u},
  };
  for (const auto& c : cases) {
    TEvent e;
    e.setTouchEvent(ZIM_TOUCH_RELEASE, CZimPoint(c.x, c.y));
    EXPECT_EQ(e.getType(), TEvent::TOUCH_EVENT);
    EXPECT_EQ(e.getSubType(), ZIM_TOUCH_RELEASE);
    EXPECT_EQ(static_cast<uint32_t>(e.getArgument()), c.data);
    // Reading back restores the sign of both halves, so 0xFFFF0005 gives (5, -1) again.
    EXPECT_EQ(e.getPoint(), CZimPoint(c.x, c.y));
  }
}

TEST(TEvent, KeyValueStaysInTheLowWordWithARepeatCount) {
  TEvent e;
  e.setFlags(2);
  e.setKeyEvent(TEvent::KEY_UP, ZIM_KEY_KEYPAD_CLOSED, 0xAB);
  EXPECT_EQ(e.getType(), TEvent::KEY_EVENT);
  EXPECT_EQ(e.getSubType(), TEvent::KEY_UP);
  // The key value 257 does not fit in a byte, so the whole low word is needed for it, with the
  // repeat count above.
  EXPECT_EQ(e.getKeyValue(), 257);
  EXPECT_EQ(e.getKeyRepeat(), 0xAB);
  EXPECT_EQ(e.getArgument(), (0xAB << 16) | 257);
  EXPECT_EQ(e.getFlags(), 2u);  // flags are left as they were
}

TEST(TEvent, ComponentEventCarriesAPointerSizedArgument) {
  TEvent raw;
  raw.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  TComponent* source = reinterpret_cast<TComponent*>(&raw);  // any address will do; never dereferenced
  TEvent e;
  e.setComponentEvent(source, ZIM_EVENT_RAW_INPUT, reinterpret_cast<intptr_t>(&raw));
  EXPECT_EQ(e.getType(), TEvent::COMPONENT_EVENT);
  EXPECT_EQ(e.getFlags() & 1u, 1u);
  EXPECT_EQ(e.getSubType(), ZIM_EVENT_RAW_INPUT);
  // The argument must hold a full pointer without cutting it, on 64-bit hosts too.
  EXPECT_EQ(reinterpret_cast<TEvent*>(e.getArgument()), &raw);
  EXPECT_EQ(e.getComponent(), source);

  TEvent copy;
  // Assignment has to carry the component and the wide argument along with the other fields.
  copy = e;
  EXPECT_EQ(copy.getComponent(), source);
  EXPECT_EQ(copy.getArgument(), e.getArgument());
}

TEST(TEvent, MediaAndForwardedMessages) {
  TEvent media;
  media.setMediaEvent(3, -4, 5);
  EXPECT_EQ(media.getType(), TEvent::MEDIA_EVENT);
  EXPECT_EQ(media.getSubType(), 3);
  EXPECT_EQ(media.getArgument(), -4);
  // The third media value is read through the word that otherwise holds the component.
  EXPECT_EQ(media.getComponentWord(), 5u);

  TEvent message;
  message.setMessageEvent(host::MSG_ACTIVATE, host::WA_ACTIVE, -7);
  EXPECT_EQ(message.getType(), static_cast<int>(host::MSG_ACTIVATE));
  // Forwarded messages set flag bit 0, as component events do, but name no component.
  EXPECT_EQ(message.getFlags() & 1u, 1u);
  EXPECT_EQ(message.getSubType(), 1);
  EXPECT_EQ(message.getArgument(), -7);
  EXPECT_EQ(message.getComponent(), nullptr);
}

}  // namespace
