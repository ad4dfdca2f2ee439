#pragma once
// The details of one film (running, coming or chart list). CP949 texts owned
// by the store; null: absent. TICKETRATE and RANK are filled by the chart.

struct TMovieDetailRow {
  char* MovieIdx;
  char* GroupTitle;
  char* Genre;  // genre names joined by ","
  char* Grade;
  int RunningTime;
  char* OpenDate;  // YYYYMMDD
  char* MakingYear;
  char* HomepageURL;
  char* Synopsis;
  char* DirectorName;
  char* HeroName;
  char* NationName;
  char* AverageSpoint;
  int NowTicketRank;
  int NowViewerRank;
  char* TICKETRATE;
  int RANK;
  // A chart row's film details (GroupTitle to AverageSpoint) may be the very
  // texts of a film list's row (1 the running list's, 2 the coming list's;
  // 0: its own): they are then not freed with it, and the list's rows give
  // them over before they go (TMovieListReader::ownDetails).
  int lentBy;
  // The block that holds the texts read with the row, shared with other rows
  // of its table (null when each text is a block of its own; texts put in
  // later, as the chart's, are each their own); let go with the row, and
  // freed with the last row that holds texts in it.
  char* textBlock;
};
