#pragma once
// The seats of one show: a status byte per seat ('A' no seat, 'Y' free, 'N'
// taken, 0 no record) and a seat code of up to three characters per seat,
// both indexed [row][column] from 0.

struct TSeatMap {
  int rows;
  int columns;
  char** status;       // rows arrays of columns bytes
  char (**codes)[4];   // rows arrays of columns NUL-terminated codes
};
