#pragma once
// A page's named event table. In the class (header):
//
//     class TPageRsv : public TPage {
//       PAGE_EVENT_TABLE();
//       ...
//     };
//
// and in its source file, one entry per thing the page reacts to, in the
// order the map walk tries them:
//
//     PAGE_EVENTS(TPageRsv,
//         ON_WINDOW_CLOSED(PageRsvMov::Form, &TPageRsv::onPathClosed),
//         ON_SELECT(PageRsv::Home, &TPageRsv::onHome),
//         ON_SELECT(kAnyId, &TPageRsv::onCommand),
//         ON_BACK_KEY(&TPageRsv::onBack),
//         ON_REQUEST(REQ_AREAS, &TPageRsv::onAreasLoaded));
//
// Component events walk the entries in order: an entry matches the event's
// code and its component's id (kAnyId: every id); the first matching handler
// that answers non-zero ends the walk, 0 lets later entries run (the walk of
// TNotificationHandler, over the table's notification map). Event handlers
// are `int handler(TEvent& event)` or `int handler()`. Request completions
// (onRequestComplete) run the first ON_REQUEST entry of their type, or the
// first ON_ANY_REQUEST; request handlers are `void handler(int status)`
// (`void handler(int type, int status)` for ON_ANY_REQUEST).
#include <cstddef>
#include <cstdint>

#include "base/ZimCodes.h"
#include "ui/TNotificationMapEntry.h"
#include "widgets/TMessageBox.h"

class TPage;

// The id of an entry that matches every component.
inline constexpr uint32_t kAnyId = 0xFFFFFFFFu;

// One request-table record: the first one of the completion's type (-1: any)
// runs; a null handler ends the table.
using PageRequestFunction = void (TPage::*)(int type, int status);
struct PageRequestEntry {
  PageRequestFunction handler;
  int type;
};

// One entry of PAGE_EVENTS: a notification-map record or a request record.
struct PageEvent {
  TNotificationMapEntry map{nullptr, 0, 0, 0};
  PageRequestEntry request{nullptr, 0};
};

// The two tables of a page class, split from its entries at compile time.
template <size_t N>
struct PageEventTable {
  TNotificationMapEntry map[N + 1] = {};
  PageRequestEntry requests[N + 1] = {};
  constexpr explicit PageEventTable(const PageEvent (&events)[N]) {
    size_t m = 0;
    size_t r = 0;
    for (const PageEvent& e : events) {
      if (e.map.handler) map[m++] = e.map;
      if (e.request.handler) requests[r++] = e.request;
    }
    map[m] = TNotificationMapEntry{nullptr, 0, 0, 0};
    requests[r] = PageRequestEntry{nullptr, 0};
  }
};

struct PageEventTables {
  const TNotificationMapEntry* map;
  const PageRequestEntry* requests;
};

// In the page class: declares the table that PAGE_EVENTS defines.
#define PAGE_EVENT_TABLE()                                                                      \
 public:                                                                                        \
  const TNotificationMapEntry* getNotificationMap() override { return pageEvents().map; }       \
  const PageRequestEntry* getRequestMap() const override { return pageEvents().requests; }      \
  static const PageEventTables& pageEvents();                                                   \
                                                                                                \
 private:                                                                                       \
  static_assert(true, "")

// In the page's source file: the page's entries, in walk order.
#define PAGE_EVENTS(Page, ...)                                                                  \
  const PageEventTables& Page::pageEvents() {                                                   \
    static constexpr PageEvent kEntries[] = {__VA_ARGS__};                                      \
    static constexpr PageEventTable<sizeof(kEntries) / sizeof(kEntries[0])> kTable{kEntries};   \
    static constexpr PageEventTables kTables{kTable.map, kTable.requests};                      \
    return kTables;                                                                             \
  }                                                                                             \
  static_assert(true, "")

// Any component event: code, first and last id (kAnyId for any), handler.
#define ON_EVENT(code, first, last, handler) (TPage::eventEntry<handler>((code), (first), (last)))
// A component selected (select key or tap): one id or kAnyId.
#define ON_SELECT(id, handler) ON_EVENT(ZIM_EVENT_SELECT, (id), (id), handler)
// Selected: any id from first to last.
#define ON_SELECT_RANGE(first, last, handler) ON_EVENT(ZIM_EVENT_SELECT, (first), (last), handler)
// The window above this page's form left the stack: a page's form id or a
// box's id (or kAnyId).
#define ON_WINDOW_CLOSED(id, handler) ON_EVENT(ZIM_EVENT_WINDOW_ABOVE_CLOSED, (id), (id), handler)
// A window's show transition ended with it on top (the form's own id).
#define ON_SHOWN(id, handler) ON_EVENT(ZIM_EVENT_TRANSITION_DONE, (id), (id), handler)
// A message box closed; the event's argument is the result.
#define ON_MESSAGE_CLOSED(id, handler) ON_EVENT(TMessageBox::kEventClosed, (id), (id), handler)
// Raw key or touch input passed on by a component (argument: the input event).
#define ON_RAW_INPUT(id, handler) ON_EVENT(ZIM_EVENT_RAW_INPUT, (id), (id), handler)
// The down stroke of the back key, as raw input of any component of the
// form (the form must pass its raw input on: TComponent::setHasBehavior).
#define ON_BACK_KEY(handler) (TPage::backKeyEntry<handler>())
// A completed request of one type (TRequestType); handler(int status).
#define ON_REQUEST(type, handler) (TPage::requestEntry<handler>((type)))
// A completed request of any type; handler(int type, int status).
#define ON_ANY_REQUEST(handler) (TPage::requestEntry<handler>(-1))
