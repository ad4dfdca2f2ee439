#pragma once
// The page numbers 1 to 22. Number 16 has no page; its form id is reserved.
// Each page's facts are in its record (PageRecord.h), one line per page in
// the page table (PageTable.h).

enum TPageNumber {
  PAGE_MOVIE_INFO = 1,  // the start page
  PAGE_MOVIE_INFO_DETAIL = 2,
  PAGE_RSV = 3,
  PAGE_RSV_MOV = 4,
  PAGE_RSV_PLACE = 5,
  PAGE_RSV_PLACE_SEL = 6,
  PAGE_RSV_DATE = 7,
  PAGE_RSV_DATE_TIME = 8,
  PAGE_RSV_COUNT = 9,
  PAGE_RSV_SEATSEL = 10,
  PAGE_RSV_PAY_INFO = 11,
  PAGE_RSV_CARD_SORT = 12,
  PAGE_RSV_CARD = 13,
  PAGE_PAY_DONE = 14,
  PAGE_RSV_LIST = 15,
  PAGE_RESERVED = 16,
  PAGE_SCRAP = 17,
  PAGE_MOVIE_WIDE_INFO = 18,
  PAGE_RSV_ID_CHECK = 19,
  PAGE_RSV_CUR_DATE_TIME = 20,
  PAGE_RSV_PHONE_STEP2 = 21,
  PAGE_QEV_INFO = 22,
};

inline constexpr int kPageCount = 23;  // entries 0 to 22; 0 and 16 stay empty
