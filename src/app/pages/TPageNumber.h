#pragma once
// The page numbers 1 to 22 and the root component id of each page's form:
// (form file number << 22) | 2. Number 16 has no page; its id is reserved.
#include <cstdint>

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

// The root id of page n's form (16 included); 0 outside 1 to 22.
inline constexpr int32_t pageRootId(int n) {
  constexpr int32_t ids[kPageCount] = {
      0,          0x26000002, 0x26400002, 0x26800002, 0x26c00002, 0x27000002, 0x2a400002, 0x27400002,
      0x27800002, 0x27c00002, 0x28000002, 0x28400002, 0x2ac00002, 0x28800002, 0x29000002, 0x29400002,
      0x29800002, 0x29c00002, 0x2a800002, 0x2b000002, 0x2b400002, 0x2b800002, 0x2bc00002};
  return n >= 1 && n < kPageCount ? ids[n] : 0;
}

// A number that names a page that can exist: 1 to 22 without 16.
inline constexpr bool isPageNumber(int n) { return n >= 1 && n < kPageCount && n != PAGE_RESERVED; }
