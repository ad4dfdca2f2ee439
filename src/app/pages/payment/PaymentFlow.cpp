/*
 * Settles payments whose outcome is unknown, reads show dates and supplies film pictures for the
 * pages that deal with a booking. lookUpPayment only sends the list request; the reply reaches the
 * page as a request event, and the page passes its status to paymentLookedUp to learn whether to
 * complete the payment. FilmPictures takes its icons, placeholder and backing once, when
 * constructed, while a poster is loaded at each showPoster.
 */
#include "app/pages/payment/PaymentFlow.h"

#include <cctype>
#include <cstring>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TPage.h"
#include "base/Cp949Text.h"
#include "base/TString.h"
#include "base/TTimeSpan.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "widgets/TImageLabel.h"

namespace payflow {

namespace {
// The caller must have checked that s holds at least from + n characters. The cast keeps bytes
// above 127, as in Korean text, from reaching isdigit as negative values.
bool digitsAt(const char* s, int from, int n) {
  for (int i = from; i < from + n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
}  // namespace

void lookUpPayment(TPage& page) {
  TDataStore* store = TDataStore::getInstance();
  page.requestUnderBusy(REQ_MY_RESERVATIONS,
                        [&] { return store->requestBookingLookup(&page, store->reservation.jumin); });
}

bool paymentLookedUp(TPage& page, int status, int boxId, int autoCloseMs) {
  page.stopBusy();
  if (status != REQUEST_OK) {
    page.showMessage(1, boxId, TPage::kPaymentUnknownText, 1, autoCloseMs);
    return false;
  }
  // The store is asked to settle the outcome only after a successful list reply, so a failed
  // look-up leaves it unknown and the next Pay press asks again.
  if (TDataStore::getInstance()->settlePaymentOutcome() == 1) return true;
  page.showMessage(1, boxId, kNotPaidText, 1, autoCloseMs);
  return false;
}

// Consecutive months differ by 1 across a year's end: "20241231" gives 2024 * 12 + 12 = 24300 and
// "20250101" gives 24301. The month's range is not checked.
int showMonth(const char* d) {
  if (!d || std::strlen(d) < 6 || !digitsAt(d, 0, 6)) return -1;
  const int year = (d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0');
  const int month = (d[4] - '0') * 10 + (d[5] - '0');
  return year * 12 + month;
}

int currentMonth() {
  const TTimeSpan now = TTimeSpan::now();
  return now.getYear() * 12 + now.getMonth();
}

// A date that cannot be read (-1) does not withhold the phone bill.
bool offersPhoneBill(const char* showDate) {
  const int show = showMonth(showDate);
  return show < 0 || show <= currentMonth();
}

std::string compactDate(const char* d) {
  if (!d) return "";
  if (std::strlen(d) < 8) return d;
  return std::string(d, 4) + cp949::text<"년"> + std::string(d + 4, 2) + cp949::text<"월"> + std::string(d + 6, 2) +
         cp949::text<"일">;
}

const char* residentNumberNotice(int check) {
  if (check == -1) return cp949::text<"주민등록번호의 길이가 맞지 않습니다.">;
  if (check == -2) return cp949::text<"잘못된 문자가 입력되었습니다.">;
  return cp949::text<"유효하지 못한 주민등록번호 입니다.">;
}

FilmPictures::FilmPictures(int placeholderImage, int posterWidth, int posterHeight)
    : m_posterWidth(posterWidth), m_posterHeight(posterHeight) {
  TAppResources* resources = TAppResources::getInstance();
  for (int i = 0; i < 4; ++i) m_grades[i] = TRef(resources->getImage(CommonResource::Grade0 + i, 0));
  m_placeholder = TRef(resources->getImage(placeholderImage, 0));
  m_backing.assign(applook::colourFace(0x808080));
}

void FilmPictures::placePoster(TImageLabel* label) const {
  if (!label) return;
  label->setBackgroundForState(m_backing.as<TBackground>(), TComponent::BG_NORMAL);
  label->setAlignment(18);
}

void FilmPictures::showPoster(TImageLabel* label, const char* movieCode) const {
  if (!label) return;
  TDataStore* store = TDataStore::getInstance();
  const char* idx = movieCode ? store->findMovieIdx(movieCode) : nullptr;
  TRef poster(idx ? store->loadPoster(idx, m_posterWidth, m_posterHeight) : nullptr);
  applook::showImage(label, poster ? poster.as<TImage>() : m_placeholder.as<TImage>());
}

void FilmPictures::showGrade(TImageLabel* label, const char* gradeCode) const {
  if (!label) return;
  // An index of 0 or more picks one of the four icons, so ratingIndex must stay below 4.
  const int grade = ratingIndex(TString(gradeCode ? gradeCode : ""));
  applook::showImage(label, grade >= 0 ? m_grades[grade].as<TImage>() : nullptr);
  label->setVisible(grade >= 0);
}

}  // namespace payflow
