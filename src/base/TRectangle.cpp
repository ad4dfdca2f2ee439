/*
 * Does the arithmetic of layout: edge tests, margins, union and overlap, and the placing of one
 * box inside or beside another. Placing beside a box is reduced to placing inside a strip laid
 * along it, so both share alignOffset, while placeInBox works out its own offsets. Coordinates are
 * plain ints; only the containment tests widen them to 64 bits.
 */
#include "base/TRectangle.h"

#include <algorithm>

namespace {

// Offset of an extent of size inside a range of length by the mode
// (centre or far end); halves truncate toward zero.
int alignOffset(int mode, int centre, int farEnd, int length, int size) {
  // Length 10 and size 5 give 5 - 2 = 3, where placeInBox halves the difference and gets 2. Length
  // 5 and size 10 give -3, so the child overhangs both ends.
  if (mode == centre) return length / 2 - size / 2;
  if (mode == farEnd) return length - size;
  return 0;
}

}  // namespace

// Sums of the edges are taken in 64 bits so that far-out rectangles cannot
// overflow.
bool TRectangle::containsWide(int64_t px, int64_t py) const {
  // A zero extent passes this guard but leaves the half-open range below empty.
  if (m_width < 0 || m_height < 0) return false;
  return px >= m_x && px < static_cast<int64_t>(m_x) + m_width && py >= m_y &&
         py < static_cast<int64_t>(m_y) + m_height;
}

bool TRectangle::contains(int px, int py) const { return containsWide(px, py); }

bool TRectangle::containsRect(const TRectangle& other) const {
  if (!other.isValid()) return false;
  // In a box {0, 0, 10, 10}, {2, 2, 7, 7} passes with its far corner at 9, 9, while {2, 2, 8, 8}
  // reaches 10, 10 and fails.
  return containsWide(other.m_x, other.m_y) &&
         containsWide(static_cast<int64_t>(other.m_x) + other.m_width, static_cast<int64_t>(other.m_y) + other.m_height);
}

void TRectangle::shrink(const TRectangle& margins) {
  m_x += margins.m_x;
  m_y += margins.m_y;
  // Nothing is clamped: {10, 10, 100, 50} less {1, 2, 3, 4} becomes {11, 12, 96, 44}, and margins
  // wider than the box leave a negative width.
  m_width -= margins.m_x + margins.m_width;
  m_height -= margins.m_y + margins.m_height;
}

void TRectangle::grow(const TRectangle& margins) {
  m_x -= margins.m_x;
  m_y -= margins.m_y;
  m_width += margins.m_x + margins.m_width;
  m_height += margins.m_y + margins.m_height;
}

bool TRectangle::unite(const TRectangle& other) {
  if (!other.isValid()) return false;
  if (!isValid()) {
    *this = other;
    return true;
  }
  // The result is the bounding box, gaps included: {0, 0, 10, 10} with {20, 5, 10, 10} gives {0,
  // 0, 30, 15}.
  const int left = std::min(m_x, other.m_x);
  const int top = std::min(m_y, other.m_y);
  const int right = std::max(getRight(), other.getRight());
  const int bottom = std::max(getBottom(), other.getBottom());
  *this = TRectangle(left, top, right - left, bottom - top);
  return true;
}

TRectangle TRectangle::united(const TRectangle& other) const {
  TRectangle result = *this;
  result.unite(other);
  return result;
}

bool TRectangle::intersect(TRectangle& out, const TRectangle& a, const TRectangle& b) {
  if (!a.isValid() || !b.isValid()) return false;
  const int left = std::max(a.m_x, b.m_x);
  const int top = std::max(a.m_y, b.m_y);
  const int width = std::min(a.getRight(), b.getRight()) - left;
  const int height = std::min(a.getBottom(), b.getBottom()) - top;
  if (width <= 0 || height <= 0) return false;
  // Written only on success and from locals, so out may be the same object as a or b.
  out = TRectangle(left, top, width, height);
  return true;
}

bool TRectangle::alignChild(TRectangle& child, int flags) const {
  if (!child.isValid()) return false;
  child.m_x = m_x + alignOffset(flags & ALIGN_HMASK, ALIGN_HCENTER, ALIGN_RIGHT, m_width, child.m_width);
  child.m_y = m_y + alignOffset(flags & ALIGN_VMASK, ALIGN_VCENTER, ALIGN_BOTTOM, m_height, child.m_height);
  return true;
}

bool TRectangle::alignBeside(TRectangle& child, int side, int flags) const {
  if (!child.isValid()) return false;
  // The strip beside the box is as wide (left, right) or as high (above,
  // below) as the child, so only the alignment along the box matters.
  TRectangle strip;
  switch (side) {
    case SIDE_LEFT:
      strip = TRectangle(m_x - child.m_width, m_y, child.m_width, m_height);
      // Together with a horizontal flag of the caller this may match neither mode; the offset is
      // then 0, which is also what the strip of the child's own width gives.
      flags |= ALIGN_RIGHT;
      break;
    case SIDE_RIGHT:
      strip = TRectangle(getRight(), m_y, child.m_width, m_height);
      flags |= ALIGN_LEFT;
      break;
    case SIDE_ABOVE:
      strip = TRectangle(m_x, m_y - child.m_height, m_width, child.m_height);
      flags |= ALIGN_BOTTOM;
      break;
    case SIDE_BELOW:
      strip = TRectangle(m_x, getBottom(), m_width, child.m_height);
      flags |= ALIGN_TOP;
      break;
    default:
      flags |= ALIGN_LEFT;
      break;
  }
  return strip.alignChild(child, flags);
}

bool TRectangle::placeInBox(const TRectangle& box, int flags, TRectangle& out, const TRectangle* margins) {
  if (box.m_width < 0 || box.m_height < 0) return false;
  out = box;
  if (margins) out.shrink(*margins);
  const int freeWidth = out.m_width - m_width;
  const int freeHeight = out.m_height - m_height;
  const int h = flags & ALIGN_HMASK;
  const int v = flags & ALIGN_VMASK;
  const int offsetX = h == ALIGN_HCENTER ? freeWidth / 2 : (h == ALIGN_RIGHT ? freeWidth : 0);
  const int offsetY = v == ALIGN_VCENTER ? freeHeight / 2 : (v == ALIGN_BOTTOM ? freeHeight : 0);
  // The offset counts from the shrunk box: a rectangle 20 wide, centred in a box at x 5 and 100
  // wide, gets m_x 40, while out.m_x becomes 45 and out keeps its width of 100.
  out.m_x += offsetX;
  out.m_y += offsetY;
  m_x = offsetX;
  m_y = offsetY;
  return true;
}

host::Rect TRectangle::toHostRect() const {
  host::Rect r;
  r.left = m_x;
  r.top = m_y;
  r.right = m_x + m_width;
  r.bottom = m_y + m_height;
  return r;
}

TRectangle TRectangle::fromHostRect(const host::Rect& rect) {
  // An empty rectangle loses its position on a round trip: {5, 5, 0, 0} comes back as all zero.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return TRectangle();
  return TRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}
