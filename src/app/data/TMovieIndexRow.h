#pragma once
// One row of a film list's index table: the film and one of its reservation
// codes (CP949 texts owned by the store; null: absent).
#include <cstdint>

struct TMovieIndexRow {
  char* MovieIdx;
  char* QEVCode;
  char* KoreaTitle;
  uint8_t isTicket;  // 1 when the film can be booked
  uint8_t Isindi;    // 1 for an independent film
  // The block that holds the texts read with the row, shared with other rows
  // of its table (null when each text is a block of its own); let go with
  // the row, and freed with the last row that holds texts in it.
  char* textBlock;
};
