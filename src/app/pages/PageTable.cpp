/*
 * Maps page numbers to their records and to the functions that make the pages. The table is
 * indexed directly by number, so the order of its lines is the numbering, and a line put in the
 * middle would shift the pages after it. pageLine does the range check for the lookups by number,
 * which all go through it. The search by form id walks the table instead. A line may have a record
 * without a maker, which is how a number can be known and still not be a page that can be opened.
 */
#include "app/pages/PageTable.h"

#include "app/pages/TPage.h"
#include "app/pages/TPageMovieInfo.h"
#include "app/pages/TPageMovieInfoDetail.h"
#include "app/pages/TPageMovieWideInfo.h"
#include "app/pages/TPageQevInfo.h"
#include "app/pages/TPageRsv.h"
#include "app/pages/TPageRsvDate.h"
#include "app/pages/TPageRsvIdCheck.h"
#include "app/pages/TPageRsvMov.h"
#include "app/pages/TPageRsvPlace.h"
#include "app/pages/TPageRsvPlaceSel.h"
#include "app/pages/TPageScrap.h"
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
// The booking steps 4 to 8 and 20 slide back whatever the close flag.
constexpr PageRecord kRsvDateTime = {
    .number = PAGE_RSV_DATE_TIME, .form = PageRsvDateTime::Form, .close = PageClose::Slide};
// Fields left out of a record, here close and back, take the defaults of PageRecord.
constexpr PageRecord kRsvCount = {.number = PAGE_RSV_COUNT, .form = PageRsvCount::Form};
constexpr PageRecord kRsvSeatsel = {.number = PAGE_RSV_SEATSEL, .form = PageRsvSeatsel::Form};
constexpr PageRecord kRsvPayInfo = {.number = PAGE_RSV_PAY_INFO, .form = PageRsvPayInfo::Form};
constexpr PageRecord kRsvCardSort = {.number = PAGE_RSV_CARD_SORT, .form = PageRsvCardSort::Form};
// Pages 13 and 21 take the back key in their own event tables.
constexpr PageRecord kRsvCard = {.number = PAGE_RSV_CARD, .form = PageRsvCard::Form, .back = PageBack::Page};
// The form comes from PageRsvMovieInfo although the number is PAGE_PAY_DONE; the lookup by form
// therefore answers this record for that form id.
constexpr PageRecord kPayDone = {.number = PAGE_PAY_DONE, .form = PageRsvMovieInfo::Form};
constexpr PageRecord kRsvList = {.number = PAGE_RSV_LIST, .form = PageRsvList::Form};
// Number 16 has no page; the application's back key on its id closes nothing.
constexpr PageRecord kReserved = {.number = PAGE_RESERVED, .form = PageRsvCancel::Form};
constexpr PageRecord kRsvCurDateTime = {
    .number = PAGE_RSV_CUR_DATE_TIME, .form = PageRsvCurDateTime::Form, .close = PageClose::Slide};
constexpr PageRecord kRsvPhoneStep2 = {
    .number = PAGE_RSV_PHONE_STEP2, .form = PageRsvPhoneStep2::Form, .back = PageBack::Page};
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
    {&plain::kRsvDateTime, &makePage<TPage>},
    {&plain::kRsvCount, &makePage<TPage>},
    {&plain::kRsvSeatsel, &makePage<TPage>},
    {&plain::kRsvPayInfo, &makePage<TPage>},
    {&plain::kRsvCardSort, &makePage<TPage>},
    {&plain::kRsvCard, &makePage<TPage>},
    {&plain::kPayDone, &makePage<TPage>},
    {&plain::kRsvList, &makePage<TPage>},
    {&plain::kReserved, nullptr},
    {&TPageScrap::kRecord, &makePage<TPageScrap>},
    {&TPageMovieWideInfo::kRecord, &makePage<TPageMovieWideInfo>},
    {&TPageRsvIdCheck::kRecord, &makePage<TPageRsvIdCheck>},
    {&plain::kRsvCurDateTime, &makePage<TPage>},
    {&plain::kRsvPhoneStep2, &makePage<TPage>},
    {&TPageQevInfo::kRecord, &makePage<TPageQevInfo>},
};

}  // namespace

// Index 0 is refused along with numbers out of range, so a caller gets null rather than the empty
// line. Number 16 does get a line, with a null maker.
const PageLine* pageLine(int n) { return n >= 1 && n < kPageCount ? &kTable[n] : nullptr; }

const PageRecord* pageRecord(int n) {
  const PageLine* line = pageLine(n);
  return line ? line->record : nullptr;
}

const PageRecord* pageRecordOfForm(uint32_t formId) {
  for (int n = 1; n < kPageCount; ++n)
    if (kTable[n].record->form == formId) return kTable[n].record;
  return nullptr;
}

// Answers 0 for a number without a record, so 0 has to stay unused as a form id.
uint32_t pageRootId(int n) {
  const PageRecord* record = pageRecord(n);
  return record ? record->form : 0;
}

// Tests the maker and not just the record: 16 has a record, so pageRecord(16) is not null, yet
// this answers false for it.
bool isPageNumber(int n) {
  const PageLine* line = pageLine(n);
  return line && line->make;
}
