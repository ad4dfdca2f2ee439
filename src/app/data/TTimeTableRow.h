#pragma once
// One show of the timetable, every value kept as the reply's text (CP949,
// owned by the store; null: absent).

struct TTimeTableRow {
  char* Movie;
  char* MovieNm;
  char* Rating;
  char* RatingNm;
  char* Screen;
  char* SeatTot;
  char* PlayNum;
  char* StartHHMM;
  char* PlayCl;
  char* SeatQty;
};
