#pragma once
// One area of the area list (CP949 texts owned by the store; null: absent).

struct TAreaRow {
  char* AreaCd;
  char* AreaName;
};
