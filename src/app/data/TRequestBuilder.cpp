/*
 * Builds request URLs piece by piece. A caller makes a Url from a host and a path, passes it to
 * the function for the request at hand, and reads the finished text with str(). Those functions
 * hold no state: they append key literals and values to the Url in a fixed order, so running two
 * of them on one Url joins their queries. Literals go in as they stand, values are
 * percent-encoded, and enciphered values pass through TSeedCipher before the same encoding.
 */
#include "app/data/TRequestBuilder.h"

#include "app/data/ReplyEncoding.h"
#include "app/data/TDataText.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TSeedCipher.h"
#include "host/Settings.h"

#include <cstring>
#include <vector>

namespace {

const char kDefaultHost[] = "127.0.0.1:18080";

// A count as a number: a unit price is sent only for persons booked.
int priceFor(const char* count, int unitPrice) { return TReplyScanner::toInt(count) >= 1 ? unitPrice : 0; }

}  // namespace

std::string TRequestBuilder::reserveHost() { return host::setting("reserve_host", kDefaultHost); }
std::string TRequestBuilder::movieHost() { return host::setting("movie_host", kDefaultHost); }
std::string TRequestBuilder::posterHost() { return host::setting("poster_host", kDefaultHost); }
std::string TRequestBuilder::accessKey() { return host::setting("access_key", "ticket_mole"); }
std::string TRequestBuilder::serviceNamespace() { return host::setting("service_namespace", "http://tempuri.org/"); }

TRequestBuilder::Url::Url(const std::string& host, const char* path) {
  // Room for the longest URL sent, so that no personal value is left behind
  // in a buffer given up while growing.
  m_text.reserve(2048);
  // Assigning into the reserved string keeps its room, so the pieces that follow are appended in
  // place. Host and path are taken as given, without encoding.
  m_text = "http://";
  m_text += host;
  m_text += path;
}

// Clears the text held here and nothing else: a string copied from str() has to be wiped by
// whoever made the copy.
TRequestBuilder::Url::~Url() { TDataText::wipeBytes(m_text.data(), m_text.size()); }

TRequestBuilder::Url& TRequestBuilder::Url::text(const char* literal) {
  m_text += literal;
  return *this;
}

// A null or empty value adds nothing, so the key written just before it stays in the query with an
// empty value.
TRequestBuilder::Url& TRequestBuilder::Url::value(const char* value) {
  if (!value || !*value) return *this;
  size_t n = std::strlen(value);
  // Percent-encoding turns one byte into at most three characters, and one more is kept for a
  // terminator: a value of 4 bytes gets a buffer of 13.
  std::vector<char> out(3 * n + 1, 0);
  int written = urlEncode(value, out.data(), static_cast<int>(out.size()));
  if (written > 0) m_text.append(out.data(), static_cast<size_t>(written));
  // The buffer held the value in readable form, so it is cleared before the vector gives its
  // memory back.
  TDataText::wipeBytes(out.data(), out.size());
  return *this;
}

TRequestBuilder::Url& TRequestBuilder::Url::enciphered(const char* value) {
  TSeedCipher cipher;
  // The result points into the cipher's own string, which is wiped when the cipher goes at the end
  // of this function; value copies it before that. A 13-byte text is padded to one 16-byte block
  // and comes out as 24 Base64 characters.
  const char* base64 = cipher.encryptToBase64(value ? value : "");
  // Base64 may hold '+', '/' and '=', which have meanings of their own in a URL, so the enciphered
  // text still needs percent-encoding.
  return this->value(base64);
}

// Decimal digits and a minus sign may stand in a query as they are, so no encoding is needed.
TRequestBuilder::Url& TRequestBuilder::Url::number(int value) {
  m_text += std::to_string(value);
  return *this;
}

void TRequestBuilder::schedules(Url& url, const char* area, const char* theater, const char* movie, const char* date) {
  url.text("AreaCd=").value(area).text("&TheaterCd=").value(theater).text("&MovieCd=").value(movie);
  // The string from accessKey() is a temporary that lives until the end of this statement; value
  // has copied its characters by then. Keeping the c_str() pointer for a later statement would
  // leave it dangling.
  url.text("&PlayYMD=").value(date).text("&BookingType=&AuthKey=").value(accessKey().c_str());
}

void TRequestBuilder::timetable(Url& url, const char* theater, const char* movie, const char* date) {
  url.text("TheaterCd=").value(theater).text("&MovieCd=").value(movie).text("&PlayYMD=").value(date);
  url.text("&BookingType=&AuthKey=").value(accessKey().c_str());
}

void TRequestBuilder::seatMap(Url& url, const TReservation& r) {
  url.text("TheaterCd=").value(r.TheaterCode).text("&ScreenCd=").value(r.ScreenNum);
  url.text("&MovieCd=").value(r.MovieCode).text("&PlayYMD=").value(r.MovieDate);
  url.text("&PlayNum=").value(r.ScreenSchedule).text("&SeatQty=").value(r.AdultCount);
  url.text("&AuthKey=").value(accessKey().c_str());
}

void TRequestBuilder::reserveSeats(Url& url, const TReservation& r, const char* phone) {
  // The phone number serves as both user id and user name, each enciphered on its own.
  url.text("UserId=").enciphered(phone).text("&UserName=").enciphered(phone);
  url.text("&JuminNo=").enciphered(r.jumin).text("&Theater=").value(r.TheaterCode);
  url.text("&Screen=").value(r.ScreenNum).text("&PlayYMD=").value(r.MovieDate);
  url.text("&PlayNum=").value(r.ScreenSchedule).text("&Seats=").value(r.SeatCode);
  url.text("&PlayCl=").value(r.jojoCode).text("&AuthKey=").value(accessKey().c_str());
}

void TRequestBuilder::cardPayment(Url& url, const TReservation& r, const char* cardNumber, const char* cardPassword,
                                  const char* validity, const char* amount, const char* userId,
                                  const char* userName, const char* otherJumin, const char* mobile) {
  // Starts with '&', unlike schedules or seatMap, so it can follow a path that already carries a
  // pair.
  url.text("&booking_type=t&reserve_id=").value(r.SeatReseserveCode);
  url.text("&cardNum=").value(cardNumber).text("&cardPwd=").value(cardPassword);
  url.text("&validPeriod=").value(validity).text("&creditCode=").value(r.CardCode);
  url.text("&creditCost=").value(amount).text("&userId=").enciphered(userId);
  url.text("&userName=").enciphered(userName).text("&juminNum=").enciphered(r.jumin);
  // The one key here that is left out altogether when its value is null; the others are sent with
  // an empty value.
  if (otherJumin) url.text("&otherJuminNum=").value(otherJumin);
  url.text("&phone_mobile=").value(mobile).text("&generalCnt=").value(r.AdultCount);
  url.text("&generalCost=").value(r.adultCost).text("&studentCnt=").value(r.KidCount);
  // The same amount goes out as creditCost and totalCost, while generalCost and studentCost are
  // the texts stored in the reservation.
  url.text("&studentCost=").value(r.kidCost).text("&totalCost=").value(amount);
  // Keys are sent exactly as spelled here, so correcting a spelling changes the request.
  url.text("&thearterCode=").value(r.TheaterCode).text("&screenCode=").value(r.ScreenNum);
  url.text("&movieCode=").value(r.MovieCode).text("&qevYMD=").value(r.MovieDate);
  url.text("&playNum=").value(r.ScreenSchedule).text("&jojoCode=").value(r.jojoCode);
  url.text("&timeCode=").value(r.TimeCode).text("&req_site=YUX");
}

void TRequestBuilder::phonePayment(Url& url, const TReservation& r, const char* code, const char* phone,
                                   int adultPrice, int youthPrice) {
  url.text("&booking_type=t&reserve_id=").value(r.SeatReseserveCode);
  url.text("&hpnum=").value(phone).text("&hpjuminnum=").enciphered(r.jumin);
  // TotalMoney is sent twice, here as hpprice and below as totalCost, so the two agree.
  url.text("&commid=YUX&hpprice=").value(r.TotalMoney).text("&mob_trans_no=").value(r.MobTransNo);
  url.text("&hpsmsval=").value(code).text("&phoneid=").value(r.PhoneId);
  url.text("&userId=").enciphered(phone).text("&userName=").enciphered(phone);
  url.text("&juminNum=").enciphered(r.jumin).text("&phone_mobile=").value(phone);
  // The cost is the price of one person, not multiplied by the count: AdultCount "2" with a price
  // of 8000 sends generalCost=8000, and a count of "0" sends 0.
  url.text("&generalCnt=").value(r.AdultCount).text("&generalCost=").number(priceFor(r.AdultCount, adultPrice));
  url.text("&studentCnt=").value(r.KidCount).text("&studentCost=").number(priceFor(r.KidCount, youthPrice));
  url.text("&totalCost=").value(r.TotalMoney).text("&thearterCode=").value(r.TheaterCode);
  url.text("&screenCode=").value(r.ScreenNum).text("&movieCode=").value(r.MovieCode);
  url.text("&qevYMD=").value(r.MovieDate).text("&playNum=").value(r.ScreenSchedule);
  url.text("&jojoCode=").value(r.jojoCode).text("&timeCode=").value(r.TimeCode).text("&req_site=YUX");
}

void TRequestBuilder::price(Url& url, const TReservation& r) {
  const std::string date(r.MovieDate ? r.MovieDate : "");
  // MovieDate must be a full YYYYMMDD text, as it is cut by position: "20300524" gives qevDay=24,
  // qevMonth=05 and, below, qevYear=2030.
  url.text("qevDay=").value(date.substr(6, 2).c_str()).text("&qevMonth=").value(date.substr(4, 2).c_str());
  url.text("&qevYear=").value(date.substr(0, 4).c_str()).text("&jojoCode=").value(r.jojoCode);
  url.text("&juminNum=").enciphered(r.jumin).text("&movieCode=").value(r.MovieCode);
  url.text("&playNum=").value(r.ScreenSchedule).text("&req_site=YUX&screenCode=").value(r.ScreenNum);
  url.text("&thearterCode=").value(r.TheaterCode).text("&timeCode=").value(r.TimeCode);
}

void TRequestBuilder::mobileAuth(Url& url, const TReservation& r, const char* phone, bool withJumin) {
  // Without jumin the key JuminNum still goes out, with nothing behind the "=".
  url.text("&hpnum=").value(phone).text("&JuminNum=").value(withJumin ? r.jumin : nullptr);
  url.text("&Commid=YUX&hpprice=").value(r.TotalMoney);
}

// Takes userId before jumin, while cancel takes jumin first; all are plain char pointers, so the
// compiler does not notice a swap.
void TRequestBuilder::myReservations(Url& url, const char* userId, const char* jumin) {
  url.text("userId=").enciphered(userId).text("&juminNo=").enciphered(jumin);
}

// Works from its arguments alone, so it does not depend on what the reservation in progress holds.
void TRequestBuilder::cancel(Url& url, const char* jumin, const char* userId, const char* reserveId,
                             const char* bookingNo, const char* playDate, const char* startTime) {
  url.text("juminno=").enciphered(jumin).text("&userid=").enciphered(userId);
  url.text("&reserve_id=").value(reserveId).text("&booking_no=").value(bookingNo);
  url.text("&play_ymd=").value(playDate).text("&start_hm=").value(startTime);
}
