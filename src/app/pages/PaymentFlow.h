#pragma once
// What the payment pages (11 to 14, 21) and my reservations do alike.
#include <string>

namespace payflow {

// The month of a show date "YYYYMMDD" counted as year * 12 + month, -1 when
// the text is too short or not digits there.
int showMonth(const char* yyyymmdd);
// The current month counted the same way (the wall clock).
int currentMonth();
// The phone bill is offered only for a show in the current month or before.
bool offersPhoneBill(const char* showDate);

// "YYYY년MM월DD일" of a show date; the text itself when it is too short.
std::string compactDate(const char* yyyymmdd);

}  // namespace payflow
