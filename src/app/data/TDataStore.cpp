/*
 * Keeps the state the pages share: the reservation being put together, the lists read from the
 * services, the favourites, the poster files and the marker of an unfinished booking. A request
 * method given a page makes it the target, builds a URL and hands it to the web client with a
 * request type; the reply goes through onReply or onReceived to the dispatcher, and notifyTarget
 * tells the target. The set methods for lists take over the rows they are given and free the old
 * ones. Reservation texts are owned copies, the personal ones being wiped before they are freed.
 * endBooking brings the marker, the booking and the personal values to the state that each way of
 * ending calls for.
 */
#include "app/data/TDataStore.h"

#include "app/data/CacheFiles.h"
#include "app/data/TBookingReader.h"
#include "app/data/TDataText.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TReplyDispatcher.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TRequestBuilder.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "base/TTimeSpan.h"
#include "app/data/TScheduleReader.h"
#include "app/data/TWebClient.h"
#include "gup/GupDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Made by the first getInstance; after destroyInstance the next call makes a new one.
TDataStore* g_store = nullptr;

const char kSchedulesPath[] = "/RESERVE/SrvGetinfo.asmx/GetSchedules?";
// Ends in an open parameter, so a caller appends its page code first: "FINALEX", "PM&" or "MOB".
const char kBookingPath[] = "/RESERVE/ticket/booking/booking2.aspx?pageCode=";

// The handset's own number (empty when none is known).
struct PhoneNumber {
  // Zeroed beforehand, so the number reads as empty when the call writes nothing.
  char text[32] = {};
  PhoneNumber() { GUPDev_getPhoneNumber(text); }
  // The number lasts as long as the request method's local, so the URL has to be built within that
  // scope.
  ~PhoneNumber() { TDataText::wipeBytes(text, sizeof text); }
};

// Every personal field of the reservation, wiped when freed.
char* TReservation::*const kPersonalFields[] = {&TReservation::jumin, &TReservation::CardCode,
                                                 &TReservation::MobTransNo, &TReservation::PhoneId,
                                                 &TReservation::CertiResult, &TReservation::VanCode};

// Decides for setReplyText and freeReservation whether an old text is wiped or merely released.
bool isPersonal(char* TReservation::*field) {
  for (auto f : kPersonalFields)
    if (f == field) return true;
  return false;
}

// freeReservation and the scratch copies of the saved booking are cleaned up by this table, so a
// text field added to TReservation has to be added here too.
char* TReservation::*const kAllFields[] = {
    &TReservation::MovieCode,   &TReservation::MovieName,      &TReservation::TheaterCode,
    &TReservation::TheaterName, &TReservation::AreaCode,       &TReservation::AreaName,
    &TReservation::GradeCode,   &TReservation::GradeName,      &TReservation::MovieDate,
    &TReservation::MovieTime,   &TReservation::ScreenNum,      &TReservation::ScreenSchedule,
    &TReservation::SeatCode,    &TReservation::AdultCount,     &TReservation::KidCount,
    &TReservation::TotalMoney,  &TReservation::jojoCode,       &TReservation::TimeCode,
    &TReservation::SeatReseserveCode, &TReservation::jumin,    &TReservation::CardCode,
    &TReservation::CardName,    &TReservation::CertiResult,    &TReservation::MobTransNo,
    &TReservation::PhoneId,     &TReservation::VanCode,        &TReservation::booking_no,
    &TReservation::adultCost,   &TReservation::kidCost};

// Formats the decimal value of the text's leading digits.
int setFormatted(char*& field, const char* text, const char* format, const char* whenEmpty) {
  // Null leaves the field alone, whereas an empty text replaces it with whenEmpty.
  if (!text) return -1;
  // The longest int, "-2147483648", takes 12 bytes with its NUL; the formats used here add nothing
  // beyond padding to two digits.
  char buffer[16];
  if (!*text) {
    TDataText::release(field);
    field = TDataText::copy(whenEmpty);
    return 0;
  }
  // Formatted before the old text is released, so text may be the field's own.
  std::snprintf(buffer, sizeof buffer, format, TReplyScanner::toInt(text));
  TDataText::release(field);
  field = TDataText::copy(buffer);
  return 0;
}

}  // namespace

TDataStore* TDataStore::getInstance() {
  if (!g_store) {
    g_store = new TDataStore();
    // g_store is set before init runs, so a getInstance call made during init gets this store
    // instead of starting another.
    g_store->init();
  }
  return g_store;
}

void TDataStore::destroyInstance() {
  if (!g_store) return;
  TDataStore* store = g_store;
  // The connection is closed first, while the store a reply would go to still exists.
  if (store->webClient) store->webClient->close();
  g_store = nullptr;
  delete store;
}

TDataStore::TDataStore() = default;

// The lists and reservation texts go through their own free methods; the arrays inside the object
// are only wiped.
TDataStore::~TDataStore() {
  freeAreas();
  freeTheaters();
  freeMovies();
  freeTimetable();
  freeMovieIndexRows(0);
  freeMovieIndexRows(1);
  // The chart first: it may hold texts the lists lent it.
  freeMovieDetails(3);
  freeMovieDetails(0);
  freeMovieDetails(1);
  freePlayDates();
  freeMyReservations();
  freeFavourites();
  freeSeatMap();
  freeReservation();
  TDataText::release(singlePosterCode);
  TDataText::release(currentMovie);
  TDataText::release(m_pendingPosterCode);
  // A null code searches for nothing and just frees the array left by the last code search.
  findRunningCodes(nullptr);
  TDataText::wipeBytes(m_savedJumin, sizeof m_savedJumin);
  TDataText::wipeBytes(serverMessage, sizeof serverMessage);
}

// Runs once for each store, called by getInstance right after construction.
void TDataStore::init() {
  createCacheFolders();
  webClient = TWebClient::getInstance();
  readFavourites();
  myReservationCount = 0;
}

// --- Requests ------------------------------------------------------------

namespace {

int sendUrl(TDataStore* store, int type, const TRequestBuilder::Url& url, const std::string& hostHeader) {
  // Refused before the client is touched, so a request that is too long does not change the
  // client's request type.
  if (url.str().size() > static_cast<size_t>(TWebClient::kMaxUrl)) return -1;
  TWebClient* client = store->webClient ? store->webClient : TWebClient::getInstance();
  // send takes only the URL and the host, so the type has to be set before it.
  client->setRequestType(type);
  int r = client->send(url.str().c_str(), hostHeader.c_str());
  // Any result of send other than -1 counts as sent.
  return r == -1 ? -1 : 0;
}

// The schedule requests differ only in their type and in which of the four filters are null.
int sendSchedules(TDataStore* store, int type, const char* area, const char* theater, const char* movie,
                  const char* date) {
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, kSchedulesPath);
  TRequestBuilder::schedules(url, area, theater, movie, date);
  return sendUrl(store, type, url, host);
}

}  // namespace

// As in the other request methods that take a page, the page becomes the target before anything
// can fail, and it stays the target when -1 is returned.
int TDataStore::requestAreas(IRequestTarget* page) {
  m_target = page;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, "/RESERVE/SCHEDULE_XML/areas.xml");
  return sendUrl(this, REQ_AREAS, url, host);
}

int TDataStore::requestMovieSchedules(IRequestTarget* page) {
  m_target = page;
  const char* theater = reservation.TheaterCode;
  const char* date = reservation.MovieDate;
  // Either one of theater and date is enough for the filtered type; both may be set.
  int type = (theater || date) ? REQ_SCHEDULES_THEATER_DATE : REQ_SCHEDULES;
  return sendSchedules(this, type, nullptr, theater, nullptr, date);
}

int TDataStore::requestAllSchedules(IRequestTarget* page) {
  m_target = page;
  return sendSchedules(this, REQ_ALL_SCHEDULES, nullptr, nullptr, nullptr, nullptr);
}

// This and the two requests below use one type, so the page sees the same type on completion
// whichever it called.
int TDataStore::requestSchedulesByArea(IRequestTarget* page, const char* area) {
  m_target = page;
  return sendSchedules(this, REQ_SCHEDULES_AREA, area, nullptr, nullptr, nullptr);
}

int TDataStore::requestSchedulesByAreaMovie(IRequestTarget* page, const char* area, const char* movie) {
  m_target = page;
  return sendSchedules(this, REQ_SCHEDULES_AREA, area, nullptr, movie, nullptr);
}

// The date comes before the area here, unlike in requestSchedulesByAreaMovie, where the area is
// first; both are plain texts, so swapped arguments still compile.
int TDataStore::requestSchedulesByAreaDate(IRequestTarget* page, const char* date, const char* area) {
  m_target = page;
  return sendSchedules(this, REQ_SCHEDULES_AREA, area, nullptr, nullptr, date);
}

// Takes its filters from the reservation and leaves the date out even when one has been chosen.
int TDataStore::requestSchedulesAreaTheaterMovie(IRequestTarget* page) {
  m_target = page;
  return sendSchedules(this, REQ_SCHEDULES_AREA_THEATER_MOVIE, reservation.AreaCode, reservation.TheaterCode,
                       reservation.MovieCode, nullptr);
}

int TDataStore::requestTimeTable(IRequestTarget* page, const char* theater, const char* movie, const char* date) {
  m_target = page;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, "/RESERVE/SrvGetinfo.asmx/GetTimeTable?");
  TRequestBuilder::timetable(url, theater, movie, date);
  return sendUrl(this, REQ_TIMETABLE, url, host);
}

int TDataStore::requestRunningMovies(IRequestTarget* page) {
  m_target = page;
  std::string host = TRequestBuilder::movieHost();
  TRequestBuilder::Url url(host, "/QEVWebservice/service.asmx/GetRunningMoive");
  return sendUrl(this, REQ_RUNNING_MOVIES, url, host);
}

// Takes no page: the target stays whoever made the last request, and that page is told of the end.
// requestChart works the same way.
int TDataStore::requestComingMovies() {
  std::string host = TRequestBuilder::movieHost();
  TRequestBuilder::Url url(host, "/QEVWebservice/service.asmx/GetNextMovie");
  return sendUrl(this, REQ_COMING_MOVIES, url, host);
}

int TDataStore::requestChart() {
  std::string host = TRequestBuilder::movieHost();
  TRequestBuilder::Url url(host, "/qevwebservice/service.asmx/GetMovieChart?ChartType=R");
  return sendUrl(this, REQ_CHART, url, host);
}

int TDataStore::sendPosterRequest(int kind, const char* movieCode) {
  // The code becomes part of the URL and of a file name, so it is checked before either is built.
  if (!isSafeFileCode(movieCode)) return -1;
  // Remembered before sending, because the request type alone does not tell which movie a poster
  // belongs to.
  setPendingPosterCode(movieCode);
  TRequestBuilder::Url url(TRequestBuilder::posterHost(), "/Upload/Movie/");
  url.value(movieCode).text("/bp.gif");
  // The Host header names the movie host although the URL is built on the poster host.
  return sendUrl(this, kind, url, TRequestBuilder::movieHost());
}

int TDataStore::requestSeatMap(IRequestTarget* page) {
  m_target = page;
  const TReservation& r = reservation;
  // These six fields must have been chosen before; the youth count may be missing. Otherwise
  // nothing is sent.
  if (!r.TheaterCode || !r.ScreenNum || !r.MovieCode || !r.MovieDate || !r.ScreenSchedule || !r.AdultCount)
    return -1;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, "/RESERVE/SrvGetinfo.asmx/GetMap?");
  TRequestBuilder::seatMap(url, r);
  return sendUrl(this, REQ_SEAT_MAP, url, host);
}

// The URL is built from the reservation and the handset's number, so the seats and counts must be
// stored in the reservation before the call.
int TDataStore::requestReserveSeats(IRequestTarget* page, const char* /*seats*/, int /*count*/) {
  m_target = page;
  PhoneNumber phone;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, "/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX?");
  TRequestBuilder::reserveSeats(url, reservation, phone.text);
  return sendUrl(this, REQ_RESERVE_SEATS, url, host);
}

int TDataStore::requestCardPayment(IRequestTarget* page, const char* cardNumber, const char* cardPassword,
                                   const char* validity, const char* amount, const char* userId,
                                   const char* userName, const char* otherJumin, const char* mobile) {
  m_target = page;
  // Card and phone payments both go out as REQ_PAYMENT; paymentKind (13 here, 21 for the phone)
  // keeps them apart.
  paymentKind = 13;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, kBookingPath);
  url.text("FINALEX");
  // An empty number is turned into null, so the builder sees only one form of "not given".
  const char* other = (otherJumin && *otherJumin) ? otherJumin : nullptr;
  TRequestBuilder::cardPayment(url, reservation, cardNumber, cardPassword, validity, amount, userId, userName,
                               other, mobile);
  return sendUrl(this, REQ_PAYMENT, url, host);
}

int TDataStore::requestPhonePayment(IRequestTarget* page, const char* certificationCode) {
  m_target = page;
  // Never a payment with the booking's fields empty (a booking resumed from
  // the marker before its number and prices were taken again, say).
  auto filled = [](const char* t) { return t && *t; };
  // A missing count is taken as 0, so it asks for no unit price.
  auto counted = [](const char* t) { return t ? std::atoi(t) : 0; };
  // With AdultCount "2" and no adult price the payment is refused; with KidCount "0" a missing
  // youth price does not matter.
  if (!filled(reservation.jumin) || !filled(reservation.SeatReseserveCode) || !filled(reservation.TotalMoney) ||
      (counted(reservation.AdultCount) > 0 && adultUnitPrice <= 0) ||
      (counted(reservation.KidCount) > 0 && youthUnitPrice <= 0))
    return -1;
  // Set only once the checks have passed, so a refused call leaves the kind of the previous
  // payment.
  paymentKind = 21;
  PhoneNumber phone;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, kBookingPath);
  url.text("FINALEX");
  TRequestBuilder::phonePayment(url, reservation, certificationCode, phone.text, adultUnitPrice, youthUnitPrice);
  return sendUrl(this, REQ_PAYMENT, url, host);
}

int TDataStore::requestPrice(IRequestTarget* page) {
  m_target = page;
  // Only the length of the date is checked here, not that its eight characters are digits.
  if (!reservation.MovieDate || std::strlen(reservation.MovieDate) != 8) return -1;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, kBookingPath);
  url.text("PM&");
  TRequestBuilder::price(url, reservation);
  return sendUrl(this, REQ_PRICE, url, host);
}

int TDataStore::requestMobileAuth(IRequestTarget* page, int withJumin) {
  m_target = page;
  PhoneNumber phone;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, kBookingPath);
  url.text("MOB");
  TRequestBuilder::mobileAuth(url, reservation, phone.text, withJumin != 0);
  return sendUrl(this, REQ_MOBILE_AUTH, url, host);
}

// The number is kept in m_savedJumin beyond this call, because requestCancel sends it again.
int TDataStore::requestMyReservations(IRequestTarget* page, const char* userId, const char* jumin) {
  m_target = page;
  // Through a copy: the number given may be the one kept here.
  char number[sizeof m_savedJumin] = {};
  // At most 13 characters are taken; with a null jumin the copy stays zeroed and the saved number
  // is emptied.
  if (jumin) std::strncpy(number, jumin, 13);
  std::memcpy(m_savedJumin, number, sizeof m_savedJumin);
  TDataText::wipeBytes(number, sizeof number);
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, "/RESERVE/ticket/booking/MyReserveList.aspx?");
  TRequestBuilder::myReservations(url, userId, m_savedJumin);
  return sendUrl(this, REQ_MY_RESERVATIONS, url, host);
}

// Looks the bookings up by the handset's number, which stands in for the user id.
int TDataStore::requestBookingLookup(IRequestTarget* page, const char* jumin) {
  PhoneNumber phone;
  return requestMyReservations(page, phone.text, jumin);
}

// Has no parameter for the personal number: it sends the one saved by requestMyReservations or
// setJumin, so one of them must have run first.
int TDataStore::requestCancel(IRequestTarget* page, const char* userId, const char* reserveId,
                              const char* bookingNo, const char* playDate, const char* startTime) {
  m_target = page;
  std::string host = TRequestBuilder::reserveHost();
  TRequestBuilder::Url url(host, "/RESERVE/ticket/booking/MyReserveCancel.aspx?");
  TRequestBuilder::cancel(url, m_savedJumin, userId, reserveId, bookingNo, playDate, startTime);
  return sendUrl(this, REQ_CANCEL, url, host);
}

int TDataStore::requestPosterByIndex(IRequestTarget* page, int kind, int index) {
  m_target = page;
  // A kind that is neither poster list leaves rows null and is refused below, so the count chosen
  // for it is not used.
  TMovieDetailRow* rows = kind == REQ_POSTER_RUNNING ? runningMovies : kind == REQ_POSTER_COMING ? comingMovies : nullptr;
  int count = kind == REQ_POSTER_RUNNING ? runningMovieCount : comingMovieCount;
  if (!rows || index < 0 || index >= count) return -1;
  posterIndex = index;
  const char* code = rows[index].MovieIdx;
  if (!isSafeFileCode(code)) return -1;
  // A stored poster needs no connection: the dispatcher runs inside this call, with the index in
  // place of a status and no body.
  if (posterFileExists(code)) {
    onReply(kind, index, nullptr, 0);
    return 0;
  }
  // The list's own counter is brought level with posterIndex, as passPoster later moves the two
  // together.
  if (kind == REQ_POSTER_RUNNING) runningPosterCounter = index;
  else comingPosterCounter = index;
  return sendPosterRequest(kind, code);
}

// Serves single posters only; the kinds of the two lists go through requestPosterByIndex.
int TDataStore::requestPoster(IRequestTarget* page, int kind, int index, const char* movieCode) {
  m_target = page;
  if (kind != REQ_POSTER || !movieCode) return -1;
  if (!isSafeFileCode(movieCode)) return -1;
  singlePosterKind = kind;
  TDataText::release(singlePosterCode);
  // Copied after the old code is released, so movieCode must not be singlePosterCode itself.
  singlePosterCode = TDataText::copy(movieCode);
  posterIndex = index;
  return sendPosterRequest(kind, movieCode);
}

void TDataStore::releaseConnection() {
  if (webClient) webClient->close();
  // With no target left, a completion that still comes in tells nobody.
  m_target = nullptr;
}

// Does nothing unless the page is still the target, so a page that leaves late does not cut off
// the one that has taken over.
void TDataStore::clearCompletionTarget(IRequestTarget* page) {
  if (m_target == page) m_target = nullptr;
}

// --- Replies -------------------------------------------------------------

void TDataStore::onReply(int requestType, int status, const char* body, int length, int httpCode) {
  TReplyDispatcher::dispatch(*this, requestType, status, body, length, httpCode);
}

void TDataStore::onReceived(int requestType, std::vector<char>& body, int httpCode) {
  // The vector's last byte is not part of the text: 11 bytes give a length of 10. An empty vector
  // gives 0, not -1.
  const int length = body.empty() ? 0 : static_cast<int>(body.size()) - 1;
  TReplyDispatcher::dispatch(*this, requestType, REQUEST_OK, body.data(), length, httpCode, &body);
}

void TDataStore::notifyTarget(int requestType, int status) {
  if (requestType == REQ_PAYMENT) {
    // A payment whose outcome is unknown is looked up before it may be
    // sent again; any other end of it is known.
    const char* hold = reservation.SeatReseserveCode;
    // The hold's code is kept instead of a plain flag, so the mark belongs to one reservation.
    // Without a hold, or after any other outcome, it is emptied.
    m_unknownPayment = status == REQUEST_OUTCOME_UNKNOWN && hold ? hold : "";
  }
  // Called last, so that a page asking paymentOutcomeUnknown from its callback already gets the
  // new answer.
  if (m_target) m_target->onRequestComplete(requestType, status);
}

// True only while the reservation still has the hold whose payment was in doubt; once another hold
// is stored the mark no longer applies.
bool TDataStore::paymentOutcomeUnknown() const {
  const char* hold = reservation.SeatReseserveCode;
  return !m_unknownPayment.empty() && hold && m_unknownPayment == hold;
}

// The row belongs to myReservations, so the pointer ends with the next setMyReservations or
// freeMyReservations.
const TMyReservationRow* TDataStore::findBooking(const char* reserveId, bool cancelledToo) const {
  if (!reserveId || !*reserveId) return nullptr;
  for (int i = 0; i < myReservationCount; ++i) {
    const TMyReservationRow& row = myReservations[i];
    if (!TDataText::equals(row.ReserveId, reserveId)) continue;
    if (!cancelledToo && TDataText::equals(row.CancelYN, "Y")) continue;
    return &row;
  }
  return nullptr;
}

// Needs the reservation list read after the payment. 1 means that the booking was found and its
// number stored, 0 that no live booking with a number is listed; the mark is cleared either way.
int TDataStore::settlePaymentOutcome() {
  m_unknownPayment.clear();
  const TMyReservationRow* row = findBooking(reservation.SeatReseserveCode, false);
  if (!row || !row->BookingNo || !*row->BookingNo) return 0;
  setReplyText(&TReservation::booking_no, row->BookingNo, std::strlen(row->BookingNo));
  return 1;
}

namespace {

// Frees the rows a list holds (with its reader's free) and takes others.
template <class Row>
void replaceRows(Row*& list, int& count, Row* rows, int n, void (*freeRows)(Row*&, int&)) {
  // The old rows are freed before the new ones are taken, so rows must not be the list already
  // held.
  freeRows(list, count);
  list = rows;
  count = n;
}

}  // namespace

// The rows belong to the store from here on, as with the list setters below; the caller must not
// free them.
void TDataStore::setAreas(TAreaRow* rows, int n) {
  replaceRows(areas, areaCount, rows, n, TScheduleReader::freeAreas);
}

void TDataStore::setTheaters(TTheaterRow* rows, int n) {
  replaceRows(theaters, theaterCount, rows, n, TScheduleReader::freeTheaters);
}

void TDataStore::setMovies(TMovieRow* rows, int n) {
  replaceRows(movies, movieCount, rows, n, TScheduleReader::freeMovies);
}

void TDataStore::setTimetable(TTimeTableRow* rows, int n) {
  replaceRows(timetable, timetableCount, rows, n, TScheduleReader::freeTimetable);
}

void TDataStore::setPlayDates(char** dates, int n) {
  replaceRows(playDates, playDateCount, dates, n, TScheduleReader::freePlayDates);
}

void TDataStore::setMovieList(int which, TMovieIndexRow* index, int indexCount, TMovieDetailRow* details,
                              int detailCount) {
  const bool running = which == 0;
  // The rows have been handed over, so for an unknown list number they are freed here instead of
  // being left without an owner.
  if (!running && which != 1) {
    TMovieListReader::freeIndexRows(index, indexCount);
    TMovieListReader::freeDetailRows(details, detailCount);
    return;
  }
  replaceRows(running ? runningIndex : comingIndex, running ? runningIndexCount : comingIndexCount, index,
              indexCount, TMovieListReader::freeIndexRows);
  // Must come before the old details are freed: the chart may still point at texts lent by this
  // list and needs its own first.
  TMovieListReader::ownDetails(chartRows, chartCount,
                               running ? TMovieListReader::kLentByRunning : TMovieListReader::kLentByComing);
  replaceRows(running ? runningMovies : comingMovies, running ? runningMovieCount : comingMovieCount, details,
              detailCount, TMovieListReader::freeDetailRows);
}

void TDataStore::setChart(TMovieDetailRow* rows, int n) {
  replaceRows(chartRows, chartCount, rows, n, TMovieListReader::freeDetailRows);
}

void TDataStore::setMyReservations(TMyReservationRow* rows, int n) {
  replaceRows(myReservations, myReservationCount, rows, n, TBookingReader::freeMyReservations);
}

// Takes over the map's pointers, so the caller must not free them afterwards, nor pass the store's
// own seatMap, which is freed first.
void TDataStore::setSeatMap(const TSeatMap& map) {
  freeSeatMap();
  seatMap = map;
}

void TDataStore::setUnitPrices(int adult, int youth) {
  adultUnitPrice = adult;
  youthUnitPrice = youth;
}

// A null text only empties the field. The old text goes before the copy is made, so text must not
// point into the field.
void TDataStore::setReplyText(char* TReservation::*field, const char* text, size_t n) {
  if (isPersonal(field)) TDataText::wipe(reservation.*field);
  else TDataText::release(reservation.*field);
  if (text) reservation.*field = TDataText::copy(text, n);
}

// --- The poster chain ------------------------------------------------------

namespace {

// Keeps the poster chain to the two lists: the three methods below do nothing for a single poster.
bool isPosterList(int kind) { return kind == REQ_POSTER_RUNNING || kind == REQ_POSTER_COMING; }

}  // namespace

// posterIndex is shared by both lists, so only one of them can be worked through at a time.
void TDataStore::restartPosterList(int kind) {
  if (!isPosterList(kind)) return;
  (kind == REQ_POSTER_RUNNING ? runningPosterCounter : comingPosterCounter) = 0;
  posterIndex = 0;
}

// Moves past one row, whether its poster was stored, unusable or already there.
void TDataStore::passPoster(int kind) {
  if (!isPosterList(kind)) return;
  ++posterIndex;
  ++(kind == REQ_POSTER_RUNNING ? runningPosterCounter : comingPosterCounter);
}

bool TDataStore::requestNextMissingPoster(int kind) {
  if (!isPosterList(kind)) return false;
  bool running = kind == REQ_POSTER_RUNNING;
  TMovieDetailRow* rows = running ? runningMovies : comingMovies;
  int count = running ? runningMovieCount : comingMovieCount;
  int& counter = running ? runningPosterCounter : comingPosterCounter;
  // Each pass without a request moves posterIndex on by one, so the loop ends. With the posters of
  // rows 0 and 1 stored and that of row 2 missing, it goes from 0 to 2 and asks for row 2.
  while (posterIndex >= 0 && posterIndex < count) {
    const char* code = rows[posterIndex].MovieIdx;
    if (isSafeFileCode(code) && !posterFileExists(code)) {
      counter = posterIndex;
      sendPosterRequest(kind, code);
      // Says that a missing poster was found and a request tried; the result of sending is not
      // looked at.
      return true;
    }
    // Stored already, or a row without a usable code: passed over.
    passPoster(kind);
  }
  // False means that the list is worked through.
  return false;
}

void TDataStore::setPendingPosterCode(const char* code) {
  TDataText::release(m_pendingPosterCode);
  // The old code is already gone here, so code must not be m_pendingPosterCode.
  m_pendingPosterCode = TDataText::copy(code);
}

void TDataStore::setMessage(const char* text, size_t n) {
  // The old message goes even when the new text is null, which makes a null text the way to clear
  // it.
  TDataText::wipeBytes(serverMessage, sizeof serverMessage);
  if (!text) return;
  // One byte is held back for the closing NUL.
  n = TReplyScanner::boundedLength(text, n, kMessageSize - 1);
  std::memcpy(serverMessage, text, n);
  serverMessage[n] = 0;
}

// --- Setters -------------------------------------------------------------

int TDataStore::setText(char*& field, const char* text, bool personal) {
  // Three outcomes: -1 for null with the field unchanged, -2 for an empty text with the field
  // cleared, 0 for a stored copy. The old text is dropped before the copy, so text must not be the
  // field's own.
  if (!text) return -1;
  if (personal) TDataText::wipe(field);
  else TDataText::release(field);
  if (!*text) return -2;
  field = TDataText::copy(text);
  return 0;
}

int TDataStore::setAreaCode(const char* t) { return setText(reservation.AreaCode, t); }
int TDataStore::setAreaName(const char* t) { return setText(reservation.AreaName, t); }
int TDataStore::setTheaterCode(const char* t) { return setText(reservation.TheaterCode, t); }
int TDataStore::setTheaterName(const char* t) { return setText(reservation.TheaterName, t); }
int TDataStore::setMovieCode(const char* t) { return setText(reservation.MovieCode, t); }
int TDataStore::setMovieName(const char* t) { return setText(reservation.MovieName, t); }
int TDataStore::setGradeCode(const char* t) { return setText(reservation.GradeCode, t); }
int TDataStore::setMovieDate(const char* t) { return setText(reservation.MovieDate, t); }
int TDataStore::setMovieTime(const char* t) { return setText(reservation.MovieTime, t); }
int TDataStore::setTimeCode(const char* t) { return setText(reservation.TimeCode, t); }
int TDataStore::setAdultCount(const char* t) { return setText(reservation.AdultCount, t); }
int TDataStore::setKidCount(const char* t) { return setText(reservation.KidCount, t); }
int TDataStore::setTotalMoney(const char* t) { return setText(reservation.TotalMoney, t); }
// Marked as personal, so the old value is wiped and not just released.
int TDataStore::setCardCode(const char* t) { return setText(reservation.CardCode, t, true); }
int TDataStore::setCardName(const char* t) { return setText(reservation.CardName, t); }
int TDataStore::setSeatCode(const char* t) { return setText(reservation.SeatCode, t); }
int TDataStore::setAdultCost(const char* t) { return setText(reservation.adultCost, t); }
int TDataStore::setKidCost(const char* t) { return setText(reservation.kidCost, t); }

// Keeps the number twice: in the reservation for payments and in m_savedJumin for the reservation
// list and cancelling. Null changes neither; an empty text clears both.
int TDataStore::setJumin(const char* t) {
  if (t) {
    TDataText::wipeBytes(m_savedJumin, sizeof m_savedJumin);
    std::strncpy(m_savedJumin, t, 13);
  }
  return setText(reservation.jumin, t, true);
}

// "3" is stored as "03", and an empty text as "00", not as a cleared field.
int TDataStore::setScreenNum(const char* t) { return setFormatted(reservation.ScreenNum, t, "%02d", "00"); }
int TDataStore::setJojoCode(const char* t) { return setFormatted(reservation.jojoCode, t, "%01d", "0"); }

int TDataStore::setScreenSchedule(const char* t) {
  if (!t) return -1;
  // Handled here because setFormatted would store an empty string; a cleared field is what
  // requestSeatMap's null test recognises as missing.
  if (!*t) {
    TDataText::release(reservation.ScreenSchedule);
    return -2;
  }
  return setFormatted(reservation.ScreenSchedule, t, "%d", "");
}

// The clear methods leave a null field, which nextFlowPage and requestSeatMap read as "not chosen
// yet".
int TDataStore::clearAreaCode() { TDataText::release(reservation.AreaCode); return 0; }
int TDataStore::clearAreaName() { TDataText::release(reservation.AreaName); return 0; }
int TDataStore::clearTheaterCode() { TDataText::release(reservation.TheaterCode); return 0; }
int TDataStore::clearTheaterName() { TDataText::release(reservation.TheaterName); return 0; }
int TDataStore::clearMovieCode() { TDataText::release(reservation.MovieCode); return 0; }
int TDataStore::clearMovieName() { TDataText::release(reservation.MovieName); return 0; }
int TDataStore::clearMovieDate() { TDataText::release(reservation.MovieDate); return 0; }
int TDataStore::clearScreenNum() { TDataText::release(reservation.ScreenNum); return 0; }
int TDataStore::clearJojoCode() { TDataText::release(reservation.jojoCode); return 0; }
int TDataStore::clearScreenSchedule() { TDataText::release(reservation.ScreenSchedule); return 0; }
int TDataStore::clearAdultCount() { TDataText::release(reservation.AdultCount); return 0; }
int TDataStore::clearKidCount() { TDataText::release(reservation.KidCount); return 0; }
int TDataStore::clearTotalMoney() { TDataText::release(reservation.TotalMoney); return 0; }
int TDataStore::clearSeatCode() { TDataText::release(reservation.SeatCode); return 0; }
int TDataStore::clearTimeCode() { TDataText::release(reservation.TimeCode); return 0; }

// Drops the choices but leaves the personal fields, the seat hold, the booking number, the card
// name, jojoCode and TimeCode. The personal ones are left to wipePersonalValues, which endBooking
// calls separately.
int TDataStore::clearReservation() {
  char* TReservation::*cleared[] = {
      &TReservation::MovieCode,  &TReservation::MovieName,   &TReservation::TheaterCode, &TReservation::TheaterName,
      &TReservation::AreaCode,   &TReservation::AreaName,    &TReservation::GradeCode,   &TReservation::GradeName,
      &TReservation::MovieDate,  &TReservation::MovieTime,   &TReservation::ScreenNum,   &TReservation::ScreenSchedule,
      &TReservation::SeatCode,   &TReservation::AdultCount,  &TReservation::KidCount,    &TReservation::TotalMoney,
      &TReservation::adultCost,  &TReservation::kidCost};
  for (auto f : cleared) TDataText::release(reservation.*f);
  return 0;
}

// Covers both places where the personal number is kept, the reservation and m_savedJumin.
void TDataStore::wipePersonalValues() {
  for (auto f : kPersonalFields) TDataText::wipe(reservation.*f);
  TDataText::wipeBytes(m_savedJumin, sizeof m_savedJumin);
  // Comes last, so that it also covers what the calls above left on the stack.
  TDataText::wipeSpentStackAndRegisters();
}

// Unlike clearReservation it takes every text field, the hold and the booking number included.
void TDataStore::freeReservation() {
  for (auto f : kAllFields) {
    if (isPersonal(f)) TDataText::wipe(reservation.*f);
    else TDataText::release(reservation.*f);
  }
}

// --- Lists ---------------------------------------------------------------

void TDataStore::freeAreas() { TScheduleReader::freeAreas(areas, areaCount); }
void TDataStore::freeTheaters() { TScheduleReader::freeTheaters(theaters, theaterCount); }
void TDataStore::freeMovies() { TScheduleReader::freeMovies(movies, movieCount); }
void TDataStore::freeTimetable() { TScheduleReader::freeTimetable(timetable, timetableCount); }
void TDataStore::freePlayDates() { TScheduleReader::freePlayDates(playDates, playDateCount); }
void TDataStore::freeMyReservations() { TBookingReader::freeMyReservations(myReservations, myReservationCount); }
void TDataStore::freeSeatMap() { TBookingReader::freeSeatMap(seatMap); }

// 0 is the running list, 1 the coming list; any other number does nothing.
void TDataStore::freeMovieIndexRows(int which) {
  if (which == 0) TMovieListReader::freeIndexRows(runningIndex, runningIndexCount);
  else if (which == 1) TMovieListReader::freeIndexRows(comingIndex, comingIndexCount);
}

void TDataStore::freeMovieDetails(int which) {
  // The chart keeps its details when the list that lent them goes.
  if (which == 0 || which == 1)
    TMovieListReader::ownDetails(chartRows, chartCount,
                                 which == 0 ? TMovieListReader::kLentByRunning : TMovieListReader::kLentByComing);
  // Numbered like freeMovieIndexRows, with 3 for the chart; any other number frees nothing.
  if (which == 0) TMovieListReader::freeDetailRows(runningMovies, runningMovieCount);
  else if (which == 1) TMovieListReader::freeDetailRows(comingMovies, comingMovieCount);
  else if (which == 3) TMovieListReader::freeDetailRows(chartRows, chartCount);
}

// --- Flow and look-ups ---------------------------------------------------

int TDataStore::nextFlowPage() const {
  bool theater = reservation.TheaterCode != nullptr;
  bool movie = reservation.MovieCode != nullptr;
  // Page 5 is answered where the theater is missing and 4 where the movie is. Mode 7 needs both:
  // without a theater 5, with a theater but no movie 4, with both 20.
  switch (flowMode) {
    case 4: return theater ? 8 : 5;
    case 5: return movie ? 8 : 4;
    case 7: return !theater ? 5 : movie ? 20 : 4;
    case 2: return theater ? 8 : 5;
    default: return 8;
  }
}

// The pointer leads into the store's own list and ends with the next setTimetable or
// freeTimetable.
TTimeTableRow* TDataStore::getTimetableRow(int index) const {
  if (!timetable || index < 0 || index >= timetableCount) return nullptr;
  return &timetable[index];
}

int TDataStore::isFavourite(const char* code) const {
  if (!code) return 0;
  for (int i = 0; i < favouriteCount; ++i)
    if (favourites[i] && TDataText::equals(favourites[i]->MovieIdx, code)) return 1;
  return 0;
}

// Counts the leading rows ranked 1 to 10 and stops at the first one outside: ranks 1, 2, 3, 0, 4
// give 3.
int TDataStore::rankedChartCount() const {
  int n = 0;
  while (chartRows && n < chartCount && chartRows[n].RANK >= 1 && chartRows[n].RANK <= 10) ++n;
  return n;
}

namespace {

// Copies the QEVCodes of the rows with this MovieIdx until the first empty
// one; answers the number copied.
int collectCodes(const TMovieIndexRow* rows, int count, const char* movieIdx, char**& out, int& slots) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (!TDataText::equals(rows[i].MovieIdx, movieIdx)) continue;
    if (TDataText::isEmpty(rows[i].QEVCode)) break;
    if (n >= slots) {
      // The array doubles from 4 to 8 to 16 and so on; slots carries its size back to the caller.
      int grown = slots ? slots * 2 : 4;
      // The result goes into its own variable first: if realloc fails, out still holds the old
      // array and the codes collected so far remain usable.
      auto* bigger = static_cast<char**>(std::realloc(out, sizeof(char*) * static_cast<size_t>(grown)));
      if (!bigger) break;
      out = bigger;
      slots = grown;
    }
    out[n++] = TDataText::copy(rows[i].QEVCode);
  }
  return n;
}

}  // namespace

// Shares one array with findComingCodes, so a result lasts only until either is called again. The
// number of entries is in m_runningCodeCount, as the array has no end mark.
char** TDataStore::findRunningCodes(const char* movieIdx) {
  // At most one of the two counts is above zero, so their sum is the length of whichever list was
  // filled last.
  for (int i = 0; i < m_runningCodeCount + m_comingCodeCount; ++i) TDataText::release(m_codes[i]);
  std::free(m_codes);
  m_codes = nullptr;
  m_codeSlots = 0;
  m_runningCodeCount = 0;
  m_comingCodeCount = 0;
  if (!movieIdx) return nullptr;
  m_runningCodeCount = collectCodes(runningIndex, runningIndexCount, movieIdx, m_codes, m_codeSlots);
  return m_runningCodeCount ? m_codes : nullptr;
}

char** TDataStore::findComingCodes(const char* movieIdx) {
  // Frees the previous result and sets both counts to zero before the coming list is searched.
  findRunningCodes(nullptr);
  if (!movieIdx) return nullptr;
  m_comingCodeCount = collectCodes(comingIndex, comingIndexCount, movieIdx, m_codes, m_codeSlots);
  return m_comingCodeCount ? m_codes : nullptr;
}

namespace {

// The first match wins; a null code matches nothing.
const TMovieIndexRow* findByCode(const TMovieIndexRow* rows, int count, const char* code) {
  if (!code) return nullptr;
  for (int i = 0; i < count; ++i)
    if (TDataText::equals(rows[i].QEVCode, code)) return &rows[i];
  return nullptr;
}

const TMovieDetailRow* findDetail(const TMovieDetailRow* rows, int count, const char* movieIdx) {
  if (!movieIdx) return nullptr;
  for (int i = 0; i < count; ++i)
    if (TDataText::equals(rows[i].MovieIdx, movieIdx)) return &rows[i];
  return nullptr;
}

}  // namespace

// The running list is asked first, so it decides for a code that stands in both. The text still
// belongs to the list row and goes with it.
const char* TDataStore::findMovieIdx(const char* code) const {
  const TMovieIndexRow* row = findByCode(runningIndex, runningIndexCount, code);
  if (!row) row = findByCode(comingIndex, comingIndexCount, code);
  return row ? row->MovieIdx : nullptr;
}

const char* TDataStore::findMovieTitle(const char* code) const {
  const TMovieIndexRow* row = findByCode(runningIndex, runningIndexCount, code);
  if (!row) row = findByCode(comingIndex, comingIndexCount, code);
  return row ? row->KoreaTitle : nullptr;
}

const char* TDataStore::findMovieGrade(const char* code) const {
  // Two steps: the code leads to a MovieIdx, and that to the detail row with the grade. If the
  // running list knows the code but has no detail row for it, the coming list is still tried.
  if (const TMovieIndexRow* row = findByCode(runningIndex, runningIndexCount, code))
    if (const TMovieDetailRow* d = findDetail(runningMovies, runningMovieCount, row->MovieIdx)) return d->Grade;
  if (const TMovieIndexRow* row = findByCode(comingIndex, comingIndexCount, code))
    if (const TMovieDetailRow* d = findDetail(comingMovies, comingMovieCount, row->MovieIdx)) return d->Grade;
  return nullptr;
}

// Answers 1 on success, not 0 like the other setters. Null clears the movie and gives -1.
int TDataStore::setCurrentMovie(const char* code) {
  TDataText::release(currentMovie);
  if (!code) return -1;
  currentMovie = TDataText::copy(code);
  return 1;
}

// --- Cached files ------------------------------------------------------------

bool TDataStore::isSafeFileCode(const char* code) {
  // Letters, digits, '_' and '-' only: a code without dots or slashes cannot lead out of the
  // folder it is joined to.
  if (!code) return false;
  size_t n = 0;
  for (const char* p = code; *p; ++p, ++n) {
    char c = *p;
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    // n counts the characters already accepted, so 32 pass and the 33rd is refused.
    if (!ok || n >= 32) return false;
  }
  return n >= 1;
}

bool TDataStore::posterFileExists(const char* code) const {
  return isSafeFileCode(code) && programFileExists(posterFileName(kPosterFolder, code));
}

int TDataStore::writeCacheFile(const void* body, int length, const char* folder, const char* name) {
  if (!body || length < 0 || !folder || !name) return 0;
  std::string path = std::string(folder) + "/" + name;
  // An existing file is left as it is, so a new body for the same name does not replace it.
  if (!programFileExists(path)) writeProgramFile(path, body, static_cast<size_t>(length));
  return 0;
}

bool TDataStore::storePoster(const char* code, const char* body, int length, int httpCode) {
  // Only an image that the service sent as such becomes a cached poster.
  if (httpCode != 200 || !isImageData(body, length) || !isSafeFileCode(code)) return false;
  writeCacheFile(body, length, kPosterFolder, (std::string(code) + ".gif").c_str());
  // True says that the reply was a usable poster, including when the file was there before and
  // nothing was written.
  return true;
}

TImage* TDataStore::loadPoster(const char* movieCode, int width, int height) {
  if (!isSafeFileCode(movieCode)) return nullptr;
  return loadFittedImage(posterFileName(kPosterFolder, movieCode).c_str(), width, height);
}

bool TDataStore::posterSize(const char* movieCode, bool favourite, int* width, int* height) const {
  // Zeroed before the code is checked, so a refused code reports a size of 0 by 0.
  if (width) *width = 0;
  if (height) *height = 0;
  if (!isSafeFileCode(movieCode)) return false;
  return imageFileSize(posterFileName(favourite ? kScrapFolder : kPosterFolder, movieCode).c_str(), width, height);
}

// Reads the favourites' own copy, which prunePosterFolder does not touch.
TImage* TDataStore::loadFavouritePoster(const char* movieCode, int width, int height) {
  if (!isSafeFileCode(movieCode)) return nullptr;
  return loadFittedImage(posterFileName(kScrapFolder, movieCode).c_str(), width, height);
}

// Needs both movie lists loaded: a file is kept only if a row claims it, so with empty lists the
// whole folder is emptied.
void TDataStore::prunePosterFolder() {
  for (const std::string& name : listProgramFolder(kPosterFolder)) {
    // The first five characters of the file name are compared with the whole MovieIdx: "12345.gif"
    // stays while a row has "12345".
    std::string head = name.substr(0, 5);
    bool listed = false;
    for (int i = 0; i < runningMovieCount && !listed; ++i)
      listed = TDataText::equals(runningMovies[i].MovieIdx, head.c_str());
    for (int i = 0; i < comingMovieCount && !listed; ++i)
      listed = TDataText::equals(comingMovies[i].MovieIdx, head.c_str());
    if (!listed) removeProgramFile(std::string(kPosterFolder) + "/" + name);
  }
}

// Goes over all slots, not just the first favouriteCount.
void TDataStore::freeFavourites() {
  for (int i = 0; i < kMaxFavourites; ++i) freeFavourite(favourites[i]);
  favouriteCount = 0;
}

void TDataStore::readFavourites() {
  // Read into a local array first, so a failed reading leaves the present favourites alone; the
  // records are then handed over without copying.
  TFavouriteRecord* read[kMaxFavourites] = {};
  int n = readScrapFile(read, kMaxFavourites);
  if (n < 0) return;
  freeFavourites();
  for (int i = 0; i < n; ++i) favourites[i] = read[i];
  favouriteCount = n;
}

// Keeps a copy, so the caller's record remains its own. Repeated movies are not looked for;
// isFavourite tells beforehand.
int TDataStore::addFavourite(const TFavouriteRecord* record) {
  if (!record || favouriteCount >= kMaxFavourites) return -1;
  TFavouriteRecord* fav = copyFavourite(record);
  if (!fav) return -1;
  if (isSafeFileCode(fav->MovieIdx)) {
    std::string poster;
    // The poster is copied so that the favourite keeps it when the poster folder is pruned.
    // Without a stored poster the favourite is added all the same.
    if (readProgramFile(posterFileName(kPosterFolder, fav->MovieIdx).c_str(), &poster))
      writeProgramFile(posterFileName(kScrapFolder, fav->MovieIdx), poster.data(), poster.size());
  }
  favourites[favouriteCount++] = fav;
  // The file is written anew from the whole list after each change.
  writeScrapFile(favourites, favouriteCount);
  return 0;
}

// Removes the first match only, and answers 0 even when no record matches; -1 means that there
// were no favourites.
int TDataStore::removeFavourite(const char* movieCode) {
  if (favouriteCount <= 0) return -1;
  for (int i = 0; i < favouriteCount; ++i) {
    if (!favourites[i] || !TDataText::equals(favourites[i]->MovieIdx, movieCode)) continue;
    // Comes before the record is freed, since movieCode may be that record's own text.
    if (isSafeFileCode(movieCode)) removeProgramFile(posterFileName(kScrapFolder, movieCode));
    freeFavourite(favourites[i]);
    // Closes the gap so that the used slots stay in front: A B C D without B becomes A C D and an
    // empty slot.
    for (int j = i; j + 1 < favouriteCount; ++j) favourites[j] = favourites[j + 1];
    favourites[--favouriteCount] = nullptr;
    break;
  }
  writeScrapFile(favourites, favouriteCount);
  return 0;
}

int TDataStore::removeAllFavourites() {
  if (favouriteCount <= 0) return -1;
  // The poster files go first, as their names come from the records freed below.
  for (int i = 0; i < favouriteCount; ++i)
    if (favourites[i] && isSafeFileCode(favourites[i]->MovieIdx))
      removeProgramFile(posterFileName(kScrapFolder, favourites[i]->MovieIdx));
  freeFavourites();
  writeScrapFile(favourites, 0);
  return 0;
}

// endBooking carries out a row's columns from left to right. No row both writes and deletes the
// marker.
const BookingEndRule TDataStore::kBookingEnds[kBookingEndCount] = {
    // end                            writes deletes clears wipes
    {BookingEnd::PhoneCertified,     true,  false,  false, false},
    {BookingEnd::PhonePaymentEnded,  false, true,   false, false},
    {BookingEnd::Paid,               false, true,   false, true},
    {BookingEnd::GivenUp,            false, true,   true,  true},
    {BookingEnd::ResumeDeclined,     false, true,   false, false},
    {BookingEnd::ResumeLeft,         false, false,  true,  true},
    {BookingEnd::PersonalDone,       false, false,  false, true},
};

const BookingEndRule& TDataStore::bookingEndRule(BookingEnd end) {
  for (const BookingEndRule& rule : kBookingEnds)
    if (rule.end == end) return rule;
  // An end without a row would be treated like the first one, which writes the marker, so each new
  // BookingEnd needs its own row.
  return kBookingEnds[0];
}

void TDataStore::endBooking(BookingEnd end) {
  const BookingEndRule& rule = bookingEndRule(end);
  // The doubt about a payment goes with the booking or the personal values; ends that touch only
  // the marker keep it.
  if (rule.clearsBooking || rule.wipesPersonal) m_unknownPayment.clear();
  // The marker is written from the booking's fields before anything goes.
  if (rule.writesMarker) saveReservation();
  if (rule.deletesMarker) removeSavedReservation();
  if (rule.clearsBooking) clearReservation();
  if (rule.wipesPersonal) wipePersonalValues();
}

int TDataStore::saveReservation() { return writeReserveFile(reservation); }

int TDataStore::hasSavedReservation() const { return programFileExists(kReserveFile) ? 1 : 0; }

void TDataStore::removeSavedReservation() { removeProgramFile(kReserveFile); }

int TDataStore::readSavedReservation(TReservation* into) {
  const TTimeSpan now = TTimeSpan::now();
  // One number that orders like the calendar: year 2030, month 3, day 7 give 20300307.
  const int today = now.getYear() * 10000 + now.getMonth() * 100 + now.getDay();
  const int read = readReserveFile(into, today);
  // A marker that cannot be used is removed at once, so the next start does not come upon it
  // again.
  if (read < 0) removeSavedReservation();
  return read;
}

int TDataStore::restoreSavedReservation() { return readSavedReservation(&reservation); }

// Reads into a scratch copy, so the current reservation stays untouched; a marker that cannot be
// used is still removed on the way.
int TDataStore::checkSavedReservation() {
  TReservation scratch{};
  const int read = readSavedReservation(&scratch);
  // The scratch struct does not free its own texts, and they may be personal, so every field is
  // wiped, not just the personal ones.
  for (auto f : kAllFields) TDataText::wipe(scratch.*f);
  return read;
}

// Compares the marker with myReservations, so the list should have been read before; with an empty
// list a readable marker remains pending.
int TDataStore::settleSavedReservation() {
  TReservation scratch{};
  int pending = readSavedReservation(&scratch) == 1 ? 1 : 0;
  // Paid (or paid and cancelled since): nothing is left to finish.
  if (pending && findBooking(scratch.SeatReseserveCode, true)) {
    removeSavedReservation();
    pending = 0;
  }
  for (auto f : kAllFields) TDataText::wipe(scratch.*f);
  return pending;
}

// Removes the marker only if it belongs to this reservation: a marker holding another code stays
// for its own booking.
void TDataStore::endPhonePaymentOf(const char* reserveId) {
  if (!reserveId || !*reserveId || !hasSavedReservation()) return;
  TReservation scratch{};
  if (readSavedReservation(&scratch) == 1 && TDataText::equals(scratch.SeatReseserveCode, reserveId))
    removeSavedReservation();
  for (auto f : kAllFields) TDataText::wipe(scratch.*f);
}
