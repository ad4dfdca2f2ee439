#pragma once
// An integer rectangle {x, y, width, height}. Valid when width and height are
// both positive; containment is half-open (x <= px < x + width). A rectangle
// also carries margins, its four words then meaning left, top, right, bottom.
//
// Alignment flags (alignChild, alignBeside, placeInBox): horizontal flags & 7
// (2 centre, 4 right, else left), vertical flags & 0x38 (16 centre, 32
// bottom, else top).
#include <cstdint>

#include "base/CZimPoint.h"
#include "base/TDimension.h"
#include "host/Host.h"

class TRectangle {
 public:
  enum Align {
    ALIGN_LEFT = 1,
    ALIGN_HCENTER = 2,
    ALIGN_RIGHT = 4,
    ALIGN_TOP = 8,
    ALIGN_VCENTER = 16,
    ALIGN_BOTTOM = 32,
    ALIGN_HMASK = 7,
    ALIGN_VMASK = 0x38,
  };
  // Sides of alignBeside.
  enum Side { SIDE_LEFT = 1, SIDE_RIGHT = 4, SIDE_ABOVE = 8, SIDE_BELOW = 32 };

  TRectangle() = default;
  TRectangle(int x, int y, int width, int height) : m_x(x), m_y(y), m_width(width), m_height(height) {}
  TRectangle(const CZimPoint& origin, const TDimension& size)
      : m_x(origin.x), m_y(origin.y), m_width(size.width), m_height(size.height) {}

  int getX() const { return m_x; }
  int getY() const { return m_y; }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  void setX(int x) { m_x = x; }
  void setY(int y) { m_y = y; }
  void setWidth(int width) { m_width = width; }
  void setHeight(int height) { m_height = height; }
  // Right and bottom edges (exclusive).
  int getRight() const { return m_x + m_width; }
  int getBottom() const { return m_y + m_height; }

  void moveTo(const CZimPoint& point) {
    m_x = point.x;
    m_y = point.y;
  }
  void move(const CZimPoint& delta) {
    m_x += delta.x;
    m_y += delta.y;
  }
  TDimension getSize() const { return TDimension(m_width, m_height); }
  CZimPoint getOrigin() const { return CZimPoint(m_x, m_y); }

  bool isValid() const { return m_width > 0 && m_height > 0; }
  bool operator==(const TRectangle& other) const {
    return m_x == other.m_x && m_y == other.m_y && m_width == other.m_width && m_height == other.m_height;
  }
  bool operator!=(const TRectangle& other) const { return !(*this == other); }

  // Half-open test; a rectangle with a negative or zero extent contains nothing.
  bool contains(const CZimPoint& point) const { return contains(point.x, point.y); }
  bool contains(int px, int py) const;
  // True when both the top-left and the far corner (x + width, y + height) of
  // a valid rectangle pass contains(): so never for an equal rectangle.
  bool containsRect(const TRectangle& other) const;

  // Margins: x += left, y += top, width -= left + right, height -= top + bottom.
  void shrink(const TRectangle& margins);
  void grow(const TRectangle& margins);

  // Grows to hold other. An invalid other changes nothing (false); an invalid
  // self becomes other.
  bool unite(const TRectangle& other);
  TRectangle united(const TRectangle& other) const;
  // The overlap of a and b into out; false when either is invalid or they
  // do not overlap (touching edges do not).
  static bool intersect(TRectangle& out, const TRectangle& a, const TRectangle& b);

  // Moves child (its size kept) inside this box by the alignment flags.
  bool alignChild(TRectangle& child, int flags) const;
  // Moves child outside this box, touching the given side, aligned along it.
  bool alignBeside(TRectangle& child, int side, int flags) const;
  // Places this rectangle's size inside box (less the margins): out is the
  // shrunk box moved by the alignment offset, which is also written into this
  // rectangle's x and y. Nothing happens (false) for a box of negative extent.
  bool placeInBox(const TRectangle& box, int flags, TRectangle& out, const TRectangle* margins = nullptr);

  // The host's {left, top, right, bottom}.
  host::Rect toHostRect() const;
  // All zero unless right > left and bottom > top.
  static TRectangle fromHostRect(const host::Rect& rect);

 private:
  bool containsWide(int64_t px, int64_t py) const;

  int m_x = 0;
  int m_y = 0;
  int m_width = 0;
  int m_height = 0;
};
