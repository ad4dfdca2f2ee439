/*
 * Cuts the replies of the booking services into values a caller can keep: markup replies are
 * searched for tags and attributes, answer pages for key=value pairs. The payment, price and
 * certification readers go through keyValue and stop once a pair they ask for runs to the end of
 * the text, so what they return depends on the order of the pairs. isPaid, isCertified and
 * namesAnotherReservation then judge the structs without looking at the reply again. No state is
 * kept between calls; seat maps and reservation rows are heap memory that goes back through the
 * matching free method.
 */
#include "app/data/TBookingReader.h"

#include <algorithm>

#include "app/data/TDataText.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TRowReader.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

using Span = TReplyScanner::Span;

// The pointer to member lets one loop fill the texts of a row and another release them.
struct Attribute {
  const char* name;
  char* TMyReservationRow::*member;
};

// Both the row reader and clearReservation walk this table, so a text added here is filled and
// released together.
const Attribute kReservationAttributes[] = {
    {"MemberName", &TMyReservationRow::MemberName}, {"MovieCD", &TMyReservationRow::MovieCD},
    {"MovieName", &TMyReservationRow::MovieName},   {"TheaterName", &TMyReservationRow::TheaterName},
    {"TheaterCode", &TMyReservationRow::TheaterCode}, {"Screen", &TMyReservationRow::Screen},
    {"ReserveId", &TMyReservationRow::ReserveId},   {"ReserveNo", &TMyReservationRow::ReserveNo},
    {"ReserveQty", &TMyReservationRow::ReserveQty}, {"BookingNo", &TMyReservationRow::BookingNo},
    {"StartHM", &TMyReservationRow::StartHM},       {"PlayYMD", &TMyReservationRow::PlayYMD},
    {"PlayNum", &TMyReservationRow::PlayNum},       {"CancelYN", &TMyReservationRow::CancelYN},
    {"PayAmtType", &TMyReservationRow::PayAmtType}, {"PayTotal", &TMyReservationRow::PayTotal},
    {"Seats", &TMyReservationRow::Seats},           {"RatingCD", &TMyReservationRow::RatingCD},
};

void clearReservation(TMyReservationRow& row) {
  for (const Attribute& a : kReservationAttributes) TDataText::release(row.*a.member);
}

// Reads one field of a seat record; false when its closing tag is missing.
bool seatField(TReplyScanner::Fields& fields, const char* open, const char* close, Span* v, bool* found) {
  return fields.span(open, close, v, found);
}

}  // namespace

// The new map is built in a local and handed over at the very end, so an early return leaves the
// caller's map as it was.
bool TBookingReader::readSeatMap(const char* text, size_t length, TSeatMap& map) {
  Span all = TReplyScanner::whole(text, length);
  TReplyScanner::Fields head(all);
  Span v;
  bool found = false;
  if (!head.span("<NumOfRows>", "</NumOfRows>", &v, &found) || !found) return false;
  int rows = TReplyScanner::toInt(v);
  // A second reader starts again at the beginning, so the column count is found wherever the row
  // count stands.
  TReplyScanner::Fields head2(all);
  if (!head2.span("<NumOfColumns>", "</NumOfColumns>", &v, &found) || !found) return false;
  int columns = TReplyScanner::toInt(v);
  // The bounds also keep rows * columns at 256 * 256 = 65536 at most, far inside the int range.
  // Zero is accepted and gives an empty map.
  if (rows < 0 || columns < 0 || rows > kMaxSeatSide || columns > kMaxSeatSide) return false;

  // rows is set before any allocation, because freeSeatMap goes by it when a later allocation
  // fails.
  TSeatMap fresh{};
  fresh.rows = rows;
  fresh.columns = columns;
  if (rows > 0) {
    // calloc leaves the row pointers null, so freeSeatMap can walk every row even if only some
    // were allocated.
    fresh.status = static_cast<char**>(std::calloc(static_cast<size_t>(rows), sizeof(char*)));
    fresh.codes = static_cast<char(**)[4]>(std::calloc(static_cast<size_t>(rows), sizeof(char(*)[4])));
    if (!fresh.status || !fresh.codes) {
      freeSeatMap(fresh);
      return false;
    }
    for (int r = 0; r < rows; ++r) {
      // The extra byte ends each status row with a NUL and keeps the size above zero for a map
      // without columns, where calloc could answer null and look like a failure.
      fresh.status[r] = static_cast<char*>(std::calloc(static_cast<size_t>(columns) + 1, 1));
      fresh.codes[r] = static_cast<char(*)[4]>(std::calloc(static_cast<size_t>(columns) + 1, 4));
      if (!fresh.status[r] || !fresh.codes[r]) {
        freeSeatMap(fresh);
        return false;
      }
    }
  }
  // One record per cell: a large hall has more than the scanner's usual limit.
  TReplyScanner::Records records(all, "<CSeat>", "</CSeat>", std::max(rows * columns, TReplyScanner::kMaxRecords));
  Span record;
  while (records.next(&record)) {
    TReplyScanner::Fields fields(record);
    // A record without a row ends the loop but not the reading: the seats taken so far are kept
    // and the result is still true.
    if (!seatField(fields, "<Row>", "</Row>", &v, &found) || !found) break;
    // Places count from 1; widened so that the ends of the int range do not wrap.
    long long r = static_cast<long long>(TReplyScanner::toInt(v)) - 1;
    if (!seatField(fields, "<Column>", "</Column>", &v, &found)) break;
    // A record without a column is put into the first one, index 0.
    long long c = found ? static_cast<long long>(TReplyScanner::toInt(v)) - 1 : 0;
    char code[4] = {};
    if (!seatField(fields, "<SeatCd>", "</SeatCd>", &v, &found)) break;
    // At most three bytes go into four zeroed ones, so the code stays NUL-terminated; "A123" is
    // kept as "A12".
    if (found) std::memcpy(code, v.begin, v.size() < 3 ? v.size() : 3);
    if (!seatField(fields, "<Available>", "</Available>", &v, &found)) break;
    // Only the first letter counts, and in lower case: "true" is available, while "false", "True"
    // and an empty value are not.
    bool available = found && v.size() > 0 && v.begin[0] == 't';
    // Keeps the writes below inside the announced size: with 10 rows, <Row>11 gives r = 10 and is
    // skipped.
    if (r < 0 || r >= rows || c < 0 || c >= columns) continue;
    std::memcpy(fresh.codes[r][c], code, 4);
    // A cell without a seat code gets 'A' whatever its availability says; cells without any record
    // keep the 0 from calloc.
    if (code[0] == 0 || code[0] == ' ')
      fresh.status[r][c] = 'A';
    else
      fresh.status[r][c] = available ? 'Y' : 'N';
  }
  // The assignment hands over the pointers, so fresh must not be freed after it.
  freeSeatMap(map);
  map = fresh;
  return true;
}

// Accepts a partly built map, and the reset at the end lets a second call find nothing to free.
void TBookingReader::freeSeatMap(TSeatMap& map) {
  for (int r = 0; r < map.rows; ++r) {
    if (map.status) std::free(map.status[r]);
    if (map.codes) std::free(map.codes[r]);
  }
  std::free(map.status);
  std::free(map.codes);
  map = TSeatMap{};
}

// The opening tag has to match to the letter, namespace included; a null ns looks for an empty
// one. The text between the tags is copied as it stands.
bool TBookingReader::readStringResult(const char* text, size_t length, const char* ns, std::string* out) {
  out->clear();
  std::string open = "<string xmlns=\"";
  open += ns ? ns : "";
  open += "\">";
  Span all = TReplyScanner::whole(text, length);
  const char* a = TReplyScanner::find(all.begin, all.end, open.c_str());
  if (!a) return false;
  const char* inside = a + open.size();
  const char* b = TReplyScanner::find(inside, all.end, "</string>");
  if (!b) return false;
  out->assign(inside, static_cast<size_t>(b - inside));
  return true;
}

// The key must carry its "=", since the value starts right behind it. In "a=1&b=2" the key "a="
// gives "1" and result 1; "b=" gives "2" and -1, or 1 with toEnd.
int TBookingReader::keyValue(const char* text, size_t length, const char* key, bool toEnd, std::string* out,
                             size_t maxValue) {
  out->clear();
  Span all = TReplyScanner::whole(text, length);
  // A key counts only where a pair starts: at the start of the text or
  // behind an "&", never inside another pair's value.
  const char* k = TReplyScanner::find(all.begin, all.end, key);
  while (k && k != all.begin && k[-1] != '&') k = TReplyScanner::find(k + 1, all.end, key);
  if (!k) return 0;
  const char* v = k + std::strlen(key);
  const char* amp = toEnd ? nullptr : static_cast<const char*>(std::memchr(v, '&', static_cast<size_t>(all.end - v)));
  const char* end = amp ? amp : all.end;
  // A reply's trailing line end is not part of its last value.
  if (!amp)
    while (end > v && (end[-1] == '\r' || end[-1] == '\n')) --end;
  size_t n = TReplyScanner::boundedLength(v, static_cast<size_t>(end - v), maxValue);
  out->assign(v, n);
  // The result tells only how the pair ended: "msg=&" is found with an empty value, and a value
  // cut to maxValue is not reported.
  return (amp || toEnd) ? 1 : -1;
}

std::string TBookingReader::trimMessage(const std::string& text) {
  size_t n = text.size();
  while (n > 1 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// A negative result means that the pair ran to the end, so the reading stops and the later has
// flags stay false; an absent key (0) does not stop it.
TBookingReader::Payment TBookingReader::readPayment(const char* text, size_t length) {
  Payment p;
  std::string ignored;
  int r = keyValue(text, length, "answer=", false, &p.answer);
  if (r < 0) return p;
  r = keyValue(text, length, "msg=", false, &p.message);
  if (r != 0) {
    p.message = trimMessage(p.message);
    p.hasMessage = true;
  }
  if (r < 0) return p;
  r = keyValue(text, length, "reserve_id=", false, &p.reserveId);
  p.hasReserveId = r != 0;
  if (r < 0) return p;
  // The value itself is not kept; the call only ends the reading when pay_id is the last pair.
  if (keyValue(text, length, "pay_id=", false, &ignored) < 0) return p;
  // The number is read to the end of the text, so a further "&" would become part of it.
  p.hasBookingNo = keyValue(text, length, "booking_no=", true, &p.bookingNo) > 0;
  return p;
}

bool TBookingReader::readPrices(const char* text, size_t length, int* adult, int* youth) {
  std::string v;
  *adult = 0;
  *youth = 0;
  // Nine digits at most: 999999999 still fits an int.
  int r = keyValue(text, length, "generalCost0=", false, &v, 9);
  if (r != 0) *adult = TReplyScanner::toInt(v.c_str());
  // An adult price in last place is a complete answer; the youth price then stays 0.
  if (r < 0) return true;
  if (keyValue(text, length, "studentCost0=", false, &v, 9) > 0) *youth = TReplyScanner::toInt(v.c_str());
  return r > 0;
}

// An empty reserve_id names no reservation and so is not another one.
bool TBookingReader::namesAnotherReservation(const Payment& p, const char* sentReserveId) {
  return p.hasReserveId && !p.reserveId.empty() && p.reserveId != (sentReserveId ? sentReserveId : "");
}

// Stricter than namesAnotherReservation: a reserve_id that is present but empty fails here when an
// id was sent, so such a reply is neither paid nor another's.
bool TBookingReader::isPaid(const Payment& p, const char* sentReserveId) {
  return !p.answer.empty() && p.answer != "error" && !p.bookingNo.empty() &&
         (!p.hasReserveId || p.reserveId == (sentReserveId ? sentReserveId : ""));
}

bool TBookingReader::isCertified(const Certification& c) {
  return !c.answer.empty() && c.answer != "error" && !c.mobTransNo.empty() && !c.phoneId.empty();
}

// The declared destructor keeps the compiler from generating a move, so a Certification is copied
// instead and each copy wipes its own strings.
TBookingReader::Certification::~Certification() {
  for (std::string* value : {&answer, &mobTransNo, &phoneId, &vanCode})
    TDataText::wipeBytes(value->data(), value->size());
}

// Stops like readPayment. When mob_trans_no is the last pair the phone id stays empty, and
// isCertified answers false.
TBookingReader::Certification TBookingReader::readCertification(const char* text, size_t length) {
  Certification c;
  int r = keyValue(text, length, "answer=", false, &c.answer, 63);
  if (r < 0) return c;
  r = keyValue(text, length, "msg=", false, &c.message);
  if (r != 0) {
    c.message = trimMessage(c.message);
    c.hasMessage = true;
  }
  if (r < 0) return c;
  if (keyValue(text, length, "mob_trans_no=", false, &c.mobTransNo, 63) < 0) return c;
  if (keyValue(text, length, "phoneid=", false, &c.phoneId, 63) < 0) return c;
  // The result is ignored because isCertified does not ask for the VAN code.
  keyValue(text, length, "van_cd=", true, &c.vanCode, 63);
  return c;
}

int TBookingReader::readMyReservations(const char* text, size_t length, TMyReservationRow** out,
                                       std::string* message) {
  message->clear();
  Span list = TReplyScanner::enclosed(TReplyScanner::whole(text, length), "<Reserve>", "</Reserve>");
  *out = nullptr;
  if (list.empty()) return -1;
  auto readRow = [message](Span element, TMyReservationRow& row) {
    for (const Attribute& a : kReservationAttributes) row.*a.member = TReplyScanner::attribute(element, a.name);
    if (char* error = TReplyScanner::attribute(element, "Error", kMaxKeyValue)) {
      *message = trimMessage(error);
      // The attribute text belongs to this function and is freed once copied, while the texts put
      // into the row stay there until clearReservation.
      std::free(error);
    }
    return true;
  };
  return TRowReader::readWith(list, "<Movie", "/>", out, readRow, clearReservation);
}

void TBookingReader::freeMyReservations(TMyReservationRow*& rows, int& count) {
  TRowReader::releaseWith(rows, count, clearReservation);
}
