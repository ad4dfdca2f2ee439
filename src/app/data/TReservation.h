#pragma once
// The reservation in progress, built up page by page (CP949 texts owned by
// the store; null: unset). jumin, CardCode and the payment values are
// personal: the store wipes them when it frees them.

struct TReservation {
  char* MovieCode;
  char* MovieName;
  char* TheaterCode;
  char* TheaterName;
  char* AreaCode;
  char* AreaName;
  char* GradeCode;
  char* GradeName;
  char* MovieDate;  // YYYYMMDD
  char* MovieTime;
  char* ScreenNum;
  char* ScreenSchedule;
  char* SeatCode;
  char* AdultCount;
  char* KidCount;
  char* TotalMoney;
  char* jojoCode;
  char* TimeCode;
  char* SeatReseserveCode;
  char* jumin;
  char* CardCode;
  char* CardName;
  char* CertiResult;
  char* MobTransNo;
  char* PhoneId;
  char* VanCode;
  char* booking_no;
  char* adultCost;
  char* kidCost;
};
