#pragma once
// Readers of the schedule service's replies: the area list, the films and
// theaters of the schedule replies, their play dates and the timetable.
#include "app/data/TAreaRow.h"
#include "app/data/TMovieRow.h"
#include "app/data/TTheaterRow.h"
#include "app/data/TTimeTableRow.h"

#include <cstddef>

class TScheduleReader {
 public:
  // Each answers the number of rows read into *out (null when none).
  static int readAreas(const char* text, size_t length, TAreaRow** out);
  static int readTheaters(const char* text, size_t length, TTheaterRow** out);
  static int readMovies(const char* text, size_t length, TMovieRow** out);
  static int readTimetable(const char* text, size_t length, TTimeTableRow** out);
  // The "<string>" values inside the first "<PlayYYYYMMDD>" element.
  static int readPlayDates(const char* text, size_t length, char*** out);

  static void freeAreas(TAreaRow*& rows, int& count);
  static void freeTheaters(TTheaterRow*& rows, int& count);
  static void freeMovies(TMovieRow*& rows, int& count);
  static void freeTimetable(TTimeTableRow*& rows, int& count);
  static void freePlayDates(char**& dates, int& count);
};
