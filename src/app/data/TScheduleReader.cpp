/*
 * Turns schedule replies into arrays of rows and frees them again. For areas, theaters, movies and
 * the timetable, a field table names the tags and the member each text goes to; TRowReader uses it
 * to fill the rows, and the matching free function uses the same table to release them. Play dates
 * are bare strings rather than records with fields, so they are read and freed by hand. The caller
 * owns what a reader hands out and must pass the returned count back when freeing.
 */
#include "app/data/TScheduleReader.h"

#include "app/data/TRowReader.h"

namespace {

using Span = TReplyScanner::Span;

// The table drives both reading and release: a member not listed stays zero from the allocation,
// and a text put there by other code would not be freed.
const TRowReader::Field<TAreaRow> kAreaFields[] = {
    {"<AreaCd>", "</AreaCd>", &TAreaRow::AreaCd},
    {"<AreaName>", "</AreaName>", &TAreaRow::AreaName},
};

const TRowReader::Field<TTheaterRow> kTheaterFields[] = {
    {"<TheaterCd>", "</TheaterCd>", &TTheaterRow::TheaterCd},
    {"<TheaterName>", "</TheaterName>", &TTheaterRow::TheaterName},
    {"<AreaCd>", "</AreaCd>", &TTheaterRow::AreaCd},
};

const TRowReader::Field<TMovieRow> kMovieFields[] = {
    {"<MovieCd>", "</MovieCd>", &TMovieRow::MovieCd},
    {"<MovieName>", "</MovieName>", &TMovieRow::MovieName},
    {"<RatingCd>", "</RatingCd>", &TMovieRow::RatingCd},
    {"<RatingName>", "</RatingName>", &TMovieRow::RatingName},
};

// The tags include their closing '>', which keeps "<Movie>" from matching the start of
// "<MovieNm>", and likewise Rating and RatingNm.
const TRowReader::Field<TTimeTableRow> kTimetableFields[] = {
    {"<Movie>", "</Movie>", &TTimeTableRow::Movie},
    {"<MovieNm>", "</MovieNm>", &TTimeTableRow::MovieNm},
    {"<Rating>", "</Rating>", &TTimeTableRow::Rating},
    {"<RatingNm>", "</RatingNm>", &TTimeTableRow::RatingNm},
    {"<Screen>", "</Screen>", &TTimeTableRow::Screen},
    {"<SeatTot>", "</SeatTot>", &TTimeTableRow::SeatTot},
    {"<PlayNum>", "</PlayNum>", &TTimeTableRow::PlayNum},
    {"<StartHHMM>", "</StartHHMM>", &TTimeTableRow::StartHHMM},
    {"<PlayCl>", "</PlayCl>", &TTimeTableRow::PlayCl},
    {"<SeatQty>", "</SeatQty>", &TTimeTableRow::SeatQty},
};

}  // namespace

// Reading stops at the first record with an incomplete field: if the third of three lacks
// "</AreaName>", the answer is 2 and the third is released. An answer of 0 can mean no records or
// a failed allocation.
int TScheduleReader::readAreas(const char* text, size_t length, TAreaRow** out) {
  return TRowReader::read(TReplyScanner::whole(text, length), "<CArea>", "</CArea>", kAreaFields, out);
}

int TScheduleReader::readTheaters(const char* text, size_t length, TTheaterRow** out) {
  return TRowReader::read(TReplyScanner::whole(text, length), "<CTheater>", "</CTheater>", kTheaterFields, out);
}

int TScheduleReader::readMovies(const char* text, size_t length, TMovieRow** out) {
  return TRowReader::read(TReplyScanner::whole(text, length), "<CMovie>", "</CMovie>", kMovieFields, out);
}

int TScheduleReader::readTimetable(const char* text, size_t length, TTimeTableRow** out) {
  return TRowReader::read(TReplyScanner::whole(text, length), "<CTimeTable>", "</CTimeTable>", kTimetableFields,
                          out);
}

int TScheduleReader::readPlayDates(const char* text, size_t length, char*** out) {
  *out = nullptr;
  // Narrows the search first, so that "<string>" elements elsewhere in the reply are not taken for
  // dates.
  Span dates = TReplyScanner::enclosed(TReplyScanner::whole(text, length), "<PlayYYYYMMDD>", "</PlayYYYYMMDD>");
  int count = TReplyScanner::countRecords(dates, "<string>", "</string>");
  if (count <= 0) return 0;
  char** list = static_cast<char**>(std::calloc(static_cast<size_t>(count), sizeof(char*)));
  if (!list) return 0;
  // A second walk over the same span, since the first one only counted; the bound n < count keeps
  // it inside the array.
  TReplyScanner::Records records(dates, "<string>", "</string>");
  Span value;
  int n = 0;
  while (n < count && records.next(&value)) {
    // An overlong value is cut at kMaxShortValue rather than refused.
    size_t len = TReplyScanner::boundedLength(value.begin, value.size(), TReplyScanner::kMaxShortValue);
    list[n++] = TDataText::copy(value.begin, len);
  }
  *out = list;
  return n;
}

// Rows must be released with the table they were read with. The pointer is nulled and the count
// zeroed, so a repeated call does nothing.
void TScheduleReader::freeAreas(TAreaRow*& rows, int& count) { TRowReader::release(rows, count, kAreaFields); }
void TScheduleReader::freeTheaters(TTheaterRow*& rows, int& count) {
  TRowReader::release(rows, count, kTheaterFields);
}
void TScheduleReader::freeMovies(TMovieRow*& rows, int& count) { TRowReader::release(rows, count, kMovieFields); }
void TScheduleReader::freeTimetable(TTimeTableRow*& rows, int& count) {
  TRowReader::release(rows, count, kTimetableFields);
}

void TScheduleReader::freePlayDates(char**& dates, int& count) {
  // Each text is released before the array that holds the pointers to them; a null list skips the
  // loop whatever the count says.
  if (dates)
    for (int i = 0; i < count; ++i) TDataText::release(dates[i]);
  std::free(dates);
  dates = nullptr;
  count = 0;
}
