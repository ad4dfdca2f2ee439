#pragma once
// What the booking choice pages share. The rows of their lists (films, areas,
// theaters): 480 x 84
// rows on white with 1-pixel separators, the focus tint on the focused row, a
// 28-pixel bold title and an image at the right (a rating icon or the arrow
// of a row that leads on). Rows carry ids from a page's base (5000 films,
// 20000 areas, 25000 theaters); a chosen row is found from the event's
// component id and checked against the count of the store's rows.
#include <cstdint>

#include "base/Cp949Text.h"
#include "base/TRef.h"

class TContainer;
class TPage;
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

// The end of a choice page's request: after a failure (its notice shown) or
// a status other than success the busy state ends and the answer is false;
// on success it is true and the busy state still runs.
bool finishChoiceRequest(TPage& page, int status, int failureBox, int failureMs);
// The same, and on success the next page opens before the busy state ends.
void openAfterRequest(TPage& page, int status, int nextPage, int failureBox, int failureMs);

// The notice of a film without shows at the chosen theater and date.
inline constexpr const char* kNoShowTimesText =
    cp949::text<"선택 가능한 영화시간이 없습니다.\n다른 영화를 선택해 주세요.">;
