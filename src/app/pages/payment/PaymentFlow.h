#pragma once
// What the payment pages (11 to 14, 21) and my reservations do alike.
#include <string>

#include "base/Cp949Text.h"
#include "base/TRef.h"

class TImageLabel;
class TPage;

namespace payflow {

// The question before a booking is given up, or cancelled on my
// reservations.
inline constexpr const char* kCancelQuestion = cp949::text<"예매를\n취소하시겠습니까?">;
// The notice of a resident number that checkResidentNumber refused: its
// length (-1), a character that is not a digit (-2), the check digit (0).
const char* residentNumberNotice(int check);

// A payment whose reply was lost, cut short or unreadable is looked up
// before anything else is offered: the user's bookings are asked for (under
// the page's busy cover, with the booking's resident number), and a Pay
// pressed while the outcome is still unknown asks again instead of paying.
void lookUpPayment(TPage& page);
// The end of that look-up (the list request): true when the service holds
// the booking paid (its number taken; the page completes the payment as on
// its success). Otherwise the page's box (id, autoCloseMs) says that it is
// not paid, and it may be paid again, or, the look-up failing too, that the
// outcome is still unknown and where to look.
bool paymentLookedUp(TPage& page, int status, int boxId, int autoCloseMs);
// Not paid, as the service's bookings show after an unknown outcome.
inline constexpr const char* kNotPaidText = cp949::text<"결제되지 않았습니다.\n다시 결제해 주세요.">;

// The month of a show date "YYYYMMDD" counted as year * 12 + month, -1 when
// the text is too short or not digits there.
int showMonth(const char* yyyymmdd);
// The current month counted the same way (the wall clock).
int currentMonth();
// The phone bill is offered only for a show in the current month or before.
bool offersPhoneBill(const char* showDate);

// "YYYY년MM월DD일" of a show date; the text itself when it is too short.
std::string compactDate(const char* yyyymmdd);

// The film's pictures on the summary of a booking and on my reservations:
// its poster, fitted into the page's poster size, on a grey backing and
// centred (the page's placeholder when the poster folder has none), and its
// age-grade icon, hidden for a grade that has none.
class FilmPictures {
 public:
  FilmPictures(int placeholderImage, int posterWidth, int posterHeight);
  // The poster label gets the backing and the centring.
  void placePoster(TImageLabel* label) const;
  // The poster of the film of this code (the reservation's film code).
  void showPoster(TImageLabel* label, const char* movieCode) const;
  // The icon of a grade code (ratingIndex).
  void showGrade(TImageLabel* label, const char* gradeCode) const;

 private:
  TRef m_grades[4];
  TRef m_placeholder;
  TRef m_backing;
  int m_posterWidth;
  int m_posterHeight;
};

}  // namespace payflow
