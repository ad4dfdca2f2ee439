#pragma once
// The rows of a list of shows, shared by the theater timetable (page 8) and
// the show times (page 20): the list's look (84-pixel rows, separators), and
// per show a row with the screen's number image, the start time with the
// show number (and the early-show mark), the remaining and total seats, and
// the arrow. The texts come from the store's timetable rows.
#include <cstdint>
#include <string>

#include "base/TRef.h"

struct TTimeTableRow;
class TList;

class ShowRows {
 public:
  static constexpr int kScreenImages = 20;
  // The notice of a show without seats left (CP949).
  static const char* const kNoSeatText;
  static constexpr int kRowHeight = 84;

  // Loads the images and makes the fonts and backgrounds.
  ShowRows();
  ShowRows(const ShowRows&) = delete;
  ShowRows& operator=(const ShowRows&) = delete;

  // The caption of a show: StartHHMM(PlayNum회) or, for an early show
  // (PlayCl "2"), StartHHMM(PlayNum회 조조); CP949.
  static std::string caption(const TTimeTableRow& row);
  // The index of a screen's number image (screen 1 the first, below 1 the
  // first too), -1 for none (above 20).
  static int screenImageIndex(const char* screen);
  // The name of a weekday, 0 Sunday to 6 Saturday (CP949); "" for another number.
  static const char* weekdayName(int weekday);
  // Every row out of the list, with its children.
  static void clear(TList* list);
  // The list gets its look for show rows (once per list is enough).
  void prepare(TList* list) const;
  // Appends the row of a show with component id `id`.
  void add(TList* list, const TTimeTableRow& row, uint32_t id) const;

  // Choosing the show of row `index` of a list of `built` rows: NONE when
  // there is no such row (in the list or the store's timetable), FULL when
  // no seat is left (nothing stored), else STORED: the show is the
  // reservation's (show number, screen, start time, show class, caption as
  // MovieTime) and the resident-number check's purpose is set.
  enum Choice { NONE, FULL, STORED };
  static Choice choose(TList* list, int built, int index, int purpose);

 private:
  TRef m_screens[kScreenImages];
  TRef m_arrow;
  TRef m_timeLook;
  TRef m_seatsLook;
  TRef m_focusable;
  TRef m_focused;
};
