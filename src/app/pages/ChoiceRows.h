#pragma once
// The rows of the booking choice lists (films, areas, theaters): 480 x 84
// rows on white with 1-pixel separators, the focus tint on the focused row, a
// 28-pixel bold title and an image at the right (a rating icon or the arrow
// of a row that leads on). Rows carry ids from a page's base (5000 films,
// 20000 areas, 25000 theaters); a chosen row is found from the event's
// component id and checked against the count of the store's rows.
#include <cstdint>

#include "base/TRef.h"

class TContainer;
class TEvent;
class TImage;
class TList;

class ChoiceRows {
 public:
  static constexpr int kRowWidth = 480;
  static constexpr int kRowHeight = 84;

  // whiteFace: the rows show white when not focused (a focusable-state
  // background); the film rows of the schedule leave it out.
  explicit ChoiceRows(bool whiteFace);

  // Sets the list up for these rows: item style 3, a private look with the
  // row height and the separators.
  static void setUp(TList* list);
  // Appends a row: the title at (16, 22, titleWidth, 28) with its line
  // height, and the image (none: hidden) at the image bounds.
  void add(TList* list, int id, const char* title, int titleWidth, int lineHeight, TImage* image, int imageX,
           int imageWidth, int imageHeight) const;
  // The row of a command: its component's id less the base, when it lies
  // within 0 to count - 1; else -1.
  static int rowOf(const TEvent& event, int base, int count);

 private:
  TRef m_titleLook;
  TRef m_focusable;
  TRef m_focused;
};
