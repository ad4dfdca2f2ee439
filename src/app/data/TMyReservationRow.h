#pragma once
// One booking of the user's reservation list (CP949 texts owned by the
// store; null: absent).

struct TMyReservationRow {
  char* MemberName;
  char* MovieCD;
  char* MovieName;
  char* TheaterName;
  char* TheaterCode;
  char* Screen;
  char* ReserveId;
  char* ReserveNo;
  char* ReserveQty;
  char* BookingNo;
  char* StartHM;
  char* PlayYMD;
  char* PlayNum;
  char* CancelYN;
  char* PayAmtType;
  char* PayTotal;
  char* Seats;
  char* RatingCD;
};
