/*
 * Holds a size in two plain public integers, zero by default; no range is checked, so negative
 * values are stored and compared as given.
 */
#pragma once
// An integer size: width and height.

class TDimension {
 public:
  TDimension() = default;
  TDimension(int w, int h) : width(w), height(h) {}

  void setSize(int w, int h) {
    width = w;
    height = h;
  }
  int getWidth() const { return width; }
  int getHeight() const { return height; }

  bool operator==(const TDimension& other) const {
    return width == other.width && height == other.height;
  }
  bool operator!=(const TDimension& other) const { return !(*this == other); }

  int width = 0;
  int height = 0;
};
