#pragma once
// The one table of pages: a line per page number 1 to 22 with the page's
// record and what makes its object. The page manager, the application's back
// key and the tests read it; nothing else lists page numbers or root ids.
#include <cstdint>

#include "app/pages/spine/PageRecord.h"
#include "app/pages/spine/TPageNumber.h"

class TPage;

struct PageLine {
  const PageRecord* record;
  TPage* (*make)();  // null: the number names no page (16)
};

// What makes a page of class P.
template <class P>
TPage* makePage() {
  return new P();
}

// The line of page n, null outside 1 to 22.
const PageLine* pageLine(int n);
// The record of page n, null outside 1 to 22.
const PageRecord* pageRecord(int n);
// The record whose form has this root id, null when none.
const PageRecord* pageRecordOfForm(uint32_t formId);
// The root id of page n's form (16 included), 0 outside 1 to 22.
uint32_t pageRootId(int n);
// A number that names a page that can exist: 1 to 22 without 16.
bool isPageNumber(int n);
