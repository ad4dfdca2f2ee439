/*
 * Follows a dispatch token while guards enter and leave deliveries on it. A guard takes a
 * reference and raises the nesting count for its scope, and undoes both at the end; when the
 * outermost one leaves, the input mark is cleared too.
 */
#include "base/TEventGuard.h"

#include <gtest/gtest.h>

namespace {

TEST(TEventGuard, CountsNestedDeliveriesAndResetsTheMarkAtTheOutermost) {
  TRef slot(new TDispatchToken());
  auto* token = slot.as<TDispatchToken>();
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->refCount(), 1);
  {
    TEventGuard outer(slot);
    EXPECT_EQ(token->getNesting(), 1);
    EXPECT_EQ(token->refCount(), 2);
    token->setInputOffered(true);
    {
      TEventGuard inner(slot);
      EXPECT_EQ(token->getNesting(), 2);
    }
    // An inner delivery's end keeps the mark.
    EXPECT_EQ(token->getNesting(), 1);
    EXPECT_TRUE(token->isInputOffered());
  }
  EXPECT_EQ(token->getNesting(), 0);
  EXPECT_FALSE(token->isInputOffered());
  EXPECT_EQ(token->refCount(), 1);
}

TEST(TEventGuard, KeepsTheTokenAliveAndWrapsTheCount) {
  TRef slot(new TDispatchToken());
  auto* token = slot.as<TDispatchToken>();
  {
    TEventGuard guard(slot);
    slot.release();  // the component lets go while a delivery runs
    // The guard now holds the last reference, so the raw pointer must not be used after this
    // block.
    EXPECT_EQ(token->refCount(), 1);
    EXPECT_EQ(token->getNesting(), 1);
  }

  TRef again(new TDispatchToken());
  auto* t = again.as<TDispatchToken>();
  for (int i = 0; i < 255; ++i) t->enter();
  EXPECT_EQ(t->getNesting(), 255);
  t->setInputOffered(true);
  {
    TEventGuard guard(again);  // 256 wraps to 0 within bits 1-8
    EXPECT_EQ(t->getNesting(), 0);
    // Nothing may carry out of the count into the bits above bit 8.
    EXPECT_EQ(t->getState() & ~0x1FFu, 0u);
  }
  // Leaving takes one from the wrapped 0, which brings back 255.
  EXPECT_EQ(t->getNesting(), 255);

  TRef empty;
  TEventGuard nothing(empty);  // no token: nothing happens
}

}  // namespace
