/*
 * Checks rectangle geometry in whole numbers, then the conversions of rectangles and colours to
 * the platform's own forms. A rectangle is a corner with a width and height, and one without a
 * positive size counts as invalid: it contains nothing, adds nothing to a union and cannot be
 * aligned. Most cases sit on an edge or rounding limit, where an off-by-one would show. Operations
 * that can fail return a bool, and the tests also check what is left in the output.
 */
#include "base/TRectangle.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/TColor.h"

namespace {

TRectangle R(int x, int y, int w, int h) { return TRectangle(x, y, w, h); }

// The near edges belong to the rectangle and the far ones do not: with x 0 and width 10, 9 is
// inside and 10 is outside. A negative width is not turned round, so x 5 with width -3 does not
// cover 4.
TEST(TRectangle, ContainsIsHalfOpen) {
  struct Case {
    TRectangle rect;
    int x, y;
    bool inside;
  } cases[] = {
      {R(0, 0, 10, 10), 0, 0, true},   {R(0, 0, 10, 10), 9, 9, true},
      {R(0, 0, 10, 10), 10, 10, false}, {R(0, 0, 10, 10), 0, 10, false},
      {R(0, 0, 10, 10), -1, 5, false}, {R(0, 0, 0, 10), 0, 0, false},
      {R(0, 0, 10, 0), 0, 0, false},   {R(5, 5, -3, 10), 4, 6, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.rect.contains(CZimPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
  }
}

TEST(TRectangle, ContainsRectNeedsRoomBeyondTheFarCorner) {
  const TRectangle box = R(0, 0, 10, 10);
  EXPECT_FALSE(box.containsRect(box));
  EXPECT_FALSE(box.containsRect(R(2, 2, 8, 3)));  // reaches the right edge
  // The far edges must lie strictly inside: 2 + 7 = 9 is below 10, while 2 + 8 = 10 already fails.
  // By the same rule a box does not contain itself.
  EXPECT_TRUE(box.containsRect(R(2, 2, 7, 7)));
  EXPECT_FALSE(box.containsRect(R(2, 2, 0, 3)));  // invalid argument
  const TRectangle far = R(INT_MAX - 5, 0, 10, 10);  // edges beyond the int range
  EXPECT_TRUE(far.contains(CZimPoint(INT_MAX, 0)));
  // The right edge is 1 + INT_MAX. In 32-bit arithmetic it could wrap to a negative number and
  // seem to fit, so the sum needs a wider type.
  EXPECT_FALSE(box.containsRect(R(1, 1, INT_MAX, 2)));
}

TEST(TRectangle, UniteIgnoresInvalidAndAdoptsIntoEmpty) {
  // A negative size marks the rectangle as empty, so the union takes over the other one whole
  // instead of stretching to -1, -1.
  TRectangle dirty(-1, -1, -1, -1);
  EXPECT_TRUE(dirty.unite(R(3, 4, 5, 6)));
  EXPECT_EQ(dirty, R(3, 4, 5, 6));

  TRectangle a = R(0, 0, 10, 10);
  EXPECT_FALSE(a.unite(R(50, 50, 0, 5)));
  EXPECT_EQ(a, R(0, 0, 10, 10));

  EXPECT_TRUE(a.unite(R(-5, 20, 5, 5)));
  // Horizontally -5 to 10 gives width 15, vertically 0 to 25 gives height 25. The gap between the
  // two is covered as well.
  EXPECT_EQ(a, R(-5, 0, 15, 25));
  EXPECT_EQ(R(0, 0, 1, 1).united(R(4, 4, 1, 1)), R(0, 0, 5, 5));
}

TEST(TRectangle, Intersect) {
  struct Case {
    TRectangle a, b;
    bool overlaps;
    TRectangle overlap;
  } cases[] = {
      {R(0, 0, 10, 10), R(5, 5, 10, 10), true, R(5, 5, 5, 5)},
      {R(0, 0, 10, 10), R(10, 0, 5, 10), false, {}},  // touching edges only
      {R(0, 0, 10, 10), R(0, 10, 10, 5), false, {}},
      {R(0, 0, 10, 10), R(2, 2, 0, 5), false, {}},
      {R(0, 0, 10, 10), R(2, 3, 4, 5), true, R(2, 3, 4, 5)},
  };
  for (const auto& c : cases) {
    // Recognisable start values show that a failed intersect leaves the output as it was.
    TRectangle out(7, 7, 7, 7);
    EXPECT_EQ(TRectangle::intersect(out, c.a, c.b), c.overlaps);
    EXPECT_EQ(out, c.overlaps ? c.overlap : R(7, 7, 7, 7));
  }
}

TEST(TRectangle, ShrinkAndGrowByMargins) {
  TRectangle r = R(10, 20, 100, 50);
  // The argument is not an area but four margins: left, top, right, bottom. The width loses 1 + 3
  // and the height 2 + 4, giving 96 and 44.
  r.shrink(R(1, 2, 3, 4));
  EXPECT_EQ(r, R(11, 22, 96, 44));
  r.grow(R(1, 2, 3, 4));
  EXPECT_EQ(r, R(10, 20, 100, 50));
}

// Flags for the two directions combine. Centring halves each size separately: 10 / 2 - 5 / 2 = 5 -
// 2 = 3, where (10 - 5) / 2 would give 2. Far alignment is the plain difference, 10 - 5 = 5 or 20
// - 4 = 16.
TEST(TRectangle, AlignChild) {
  struct Case {
    int flags;
    int x, y;
  } cases[] = {
      {0, 0, 0}, {2, 3, 0}, {4, 5, 0}, {16, 0, 8}, {32, 0, 16}, {2 | 16, 3, 8}, {4 | 32, 5, 16},
  };
  const TRectangle box = R(0, 0, 10, 20);
  for (const auto& c : cases) {
    // Starts far away so that a coordinate left unwritten would show; the size must come through
    // unchanged.
    TRectangle child = R(99, 99, 5, 4);
    ASSERT_TRUE(box.alignChild(child, c.flags));
    EXPECT_EQ(child, R(c.x, c.y, 5, 4)) << "flags " << c.flags;
  }
  // Halves truncate toward zero: 11 / 2 - 4 / 2 = 3.
  TRectangle child = R(0, 0, 4, 1);
  R(0, 0, 11, 1).alignChild(child, 2);
  EXPECT_EQ(child.getX(), 3);
  TRectangle empty = R(0, 0, 0, 4);
  EXPECT_FALSE(box.alignChild(empty, 2));
}

// The side picks the edge to sit against and the flags align along it. Side 1 gives x = 100 - 10 =
// 90, and flag 16 then centres y at 100 + 10 - 5 = 105. Side 4 starts at 100 + 40 = 140. Side 7
// still returns true, with the child at 0, 0.
TEST(TRectangle, AlignBesideTouchesTheBox) {
  const TRectangle box = R(100, 100, 40, 20);
  struct Case {
    int side, flags;
    int x, y;
  } cases[] = {
      {1, 0, 90, 100},    {1, 16, 90, 105},   {4, 32, 140, 110},
      {8, 2, 115, 90},    {32, 4, 130, 120},  {7, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TRectangle child = R(0, 0, 10, 10);
    ASSERT_TRUE(box.alignBeside(child, c.side, c.flags));
    EXPECT_EQ(child, R(c.x, c.y, 10, 10)) << "side " << c.side << " flags " << c.flags;
  }
}

TEST(TRectangle, PlaceInBoxWritesTheOffsets) {
  TRectangle size = R(0, 0, 10, 6);
  TRectangle out;
  const TRectangle margins = R(2, 2, 2, 2);
  // Two results come back: size receives the offset inside the shrunk box, and out receives that
  // box moved by the offset, 102 + 10 and 52 + 10, with its width and height kept.
  ASSERT_TRUE(size.placeInBox(R(100, 50, 34, 20), 2 | 32, out, &margins));
  // Shrunk box (102, 52, 30, 16); free 20 x 10; centre 10, bottom 10.
  EXPECT_EQ(out, R(112, 62, 30, 16));
  EXPECT_EQ(size.getX(), 10);
  EXPECT_EQ(size.getY(), 10);

  // A larger image gets a negative offset (the part that the alignment keeps inside).
  TRectangle big = R(0, 0, 15, 4);
  ASSERT_TRUE(big.placeInBox(R(0, 0, 10, 4), 4, out));
  // Right alignment gives 10 - 15 = -5, so the right end of the image stays in the box and the
  // left end hangs out. The margins are left out here, as they are optional.
  EXPECT_EQ(big.getX(), -5);
  EXPECT_FALSE(big.placeInBox(R(0, 0, -1, 4), 4, out));
}

TEST(TRectangle, HostRectConversions) {
  // The platform form stores far edges instead of sizes, so right is 5 + 10 and bottom is 6 + 20.
  const host::Rect r = R(5, 6, 10, 20).toHostRect();
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 15);
  EXPECT_EQ(r.bottom, 26);
  EXPECT_EQ(TRectangle::fromHostRect(r), R(5, 6, 10, 20));
  // Edges that meet or are reversed give the default rectangle, not one with a zero or negative
  // size.
  EXPECT_EQ(TRectangle::fromHostRect(host::Rect{10, 10, 10, 30}), TRectangle());
  EXPECT_EQ(TRectangle::fromHostRect(host::Rect{10, 30, 20, 10}), TRectangle());
}

TEST(TColor, PlatformColourSwapsRedAndBlue) {
  const TColor c(0x123456);
  // Red is the high byte here but the low byte in the platform value; green stays in the middle.
  // Swapping twice restores the colour.
  EXPECT_EQ(c.toPlatformColor(), 0x563412u);
  EXPECT_EQ(TColor::fromPlatformColor(0x563412u), c);
  EXPECT_EQ(c.getRed(), 0x12);
  EXPECT_EQ(c.getBlue(), 0x56);
}

}  // namespace
