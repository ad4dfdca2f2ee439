#pragma once
// One theater of a schedule reply (CP949 texts owned by the store; null: absent).

struct TTheaterRow {
  char* TheaterCd;
  char* TheaterName;
  char* AreaCd;
};
