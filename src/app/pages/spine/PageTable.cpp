/*
 * Holds the page table, indexed directly by page number, and answers look-ups by number or by form
 * id. Each line pairs a pointer to the page's record with the function that creates the page, so
 * the facts stay in the page classes and the table just points at them. Look-ups by number go
 * through pageLine, which does the range check, while the look-up by form walks the table itself.
 * A line's position is its number, so a new page has to go in at the index its record states.
 */
#include "app/pages/spine/PageTable.h"

#include "app/pages/spine/TPage.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/browsing/TPageMovieInfoDetail.h"
#include "app/pages/browsing/TPageMovieWideInfo.h"
#include "app/pages/payment/TPagePayDone.h"
#include "app/pages/browsing/TPageQevInfo.h"
#include "app/pages/booking/TPageRsv.h"
#include "app/pages/payment/TPageRsvCard.h"
#include "app/pages/payment/TPageRsvCardSort.h"
#include "app/pages/booking/TPageRsvCount.h"
#include "app/pages/booking/TPageRsvCurDateTime.h"
#include "app/pages/booking/TPageRsvDate.h"
#include "app/pages/booking/TPageRsvDateTime.h"
#include "app/pages/payment/TPageRsvIdCheck.h"
#include "app/pages/payment/TPageRsvList.h"
#include "app/pages/booking/TPageRsvMov.h"
#include "app/pages/payment/TPageRsvPayInfo.h"
#include "app/pages/payment/TPageRsvPhoneStep2.h"
#include "app/pages/booking/TPageRsvPlace.h"
#include "app/pages/booking/TPageRsvPlaceSel.h"
#include "app/pages/booking/TPageRsvSeatsel.h"
#include "app/pages/browsing/TPageScrap.h"
#include "ids/PageRsvCancel.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvCardSort.h"
#include "ids/PageRsvCount.h"
#include "ids/PageRsvCurDateTime.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvDateTime.h"
#include "ids/PageRsvIdCheck.h"
#include "ids/PageRsvList.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvMovieInfo.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"
#include "ids/PageRsvPlace.h"
#include "ids/PageRsvPlaceSel.h"
#include "ids/PageRsvSeatsel.h"

namespace {

// The pages that are still plain forms over a TPage. A page that gets its
// class moves its record into the class (kRecord) and its line below points
// there.
namespace plain {
// Number 16 has no page; the application's back key on its id closes nothing.
constexpr PageRecord kReserved = {.number = PAGE_RESERVED, .form = PageRsvCancel::Form};
}  // namespace plain

// Index n is page n; index 0 is empty.
const PageLine kTable[kPageCount] = {
    {nullptr, nullptr},
    {&TPageMovieInfo::kRecord, &makePage<TPageMovieInfo>},
    {&TPageMovieInfoDetail::kRecord, &makePage<TPageMovieInfoDetail>},
    {&TPageRsv::kRecord, &makePage<TPageRsv>},
    {&TPageRsvMov::kRecord, &makePage<TPageRsvMov>},
    {&TPageRsvPlace::kRecord, &makePage<TPageRsvPlace>},
    {&TPageRsvPlaceSel::kRecord, &makePage<TPageRsvPlaceSel>},
    {&TPageRsvDate::kRecord, &makePage<TPageRsvDate>},
    {&TPageRsvDateTime::kRecord, &makePage<TPageRsvDateTime>},
    {&TPageRsvCount::kRecord, &makePage<TPageRsvCount>},
    {&TPageRsvSeatsel::kRecord, &makePage<TPageRsvSeatsel>},
    {&TPageRsvPayInfo::kRecord, &makePage<TPageRsvPayInfo>},
    {&TPageRsvCardSort::kRecord, &makePage<TPageRsvCardSort>},
    {&TPageRsvCard::kRecord, &makePage<TPageRsvCard>},
    {&TPagePayDone::kRecord, &makePage<TPagePayDone>},
    {&TPageRsvList::kRecord, &makePage<TPageRsvList>},
    {&plain::kReserved, nullptr},
    {&TPageScrap::kRecord, &makePage<TPageScrap>},
    {&TPageMovieWideInfo::kRecord, &makePage<TPageMovieWideInfo>},
    {&TPageRsvIdCheck::kRecord, &makePage<TPageRsvIdCheck>},
    {&TPageRsvCurDateTime::kRecord, &makePage<TPageRsvCurDateTime>},
    {&TPageRsvPhoneStep2::kRecord, &makePage<TPageRsvPhoneStep2>},
    {&TPageQevInfo::kRecord, &makePage<TPageQevInfo>},
};

}  // namespace

// Index 0 is refused although the table has an entry there, because its pointers are null. So 0,
// negative numbers and kPageCount itself give null, and a caller with a non-null line can count on
// its record being set.
const PageLine* pageLine(int n) { return n >= 1 && n < kPageCount ? &kTable[n] : nullptr; }

const PageRecord* pageRecord(int n) {
  const PageLine* line = pageLine(n);
  return line ? line->record : nullptr;
}

// A linear walk that returns the first match, so form ids must differ between pages for the later
// one to be found. The reserved number 16 takes part, which lets its form be recognised though no
// page can be made for it.
const PageRecord* pageRecordOfForm(uint32_t formId) {
  // Starting at 0 would dereference the null record of the empty first line.
  for (int n = 1; n < kPageCount; ++n)
    if (kTable[n].record->form == formId) return kTable[n].record;
  return nullptr;
}

// The 0 for a bad number is no form id, so callers should test for it before using the result as
// one.
uint32_t pageRootId(int n) {
  const PageRecord* record = pageRecord(n);
  return record ? record->form : 0;
}

// Having a record is not enough: for 16 pageRecord returns a record and pageRootId its form id,
// yet this is false because the line has no make function. Test this before calling make.
bool isPageNumber(int n) {
  const PageLine* line = pageLine(n);
  return line && line->make;
}
