#pragma once
// An integer point of the screen or of a component.

class CZimPoint {
 public:
  CZimPoint() = default;
  CZimPoint(int px, int py) : x(px), y(py) {}

  int getX() const { return x; }
  int getY() const { return y; }
  void setX(int px) { x = px; }
  void setY(int py) { y = py; }

  bool operator==(const CZimPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const CZimPoint& other) const { return !(*this == other); }

  int x = 0;
  int y = 0;
};
