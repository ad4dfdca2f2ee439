#include "app/data/TReplyDispatcher.h"

#include "app/data/ReplyEncoding.h"
#include "app/data/TBookingReader.h"
#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TRequestBuilder.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TScheduleReader.h"

#include <cstdlib>
#include <string>

namespace {

// A converted reply, freed when it goes.
struct Converted {
  char* text = nullptr;
  int length = -1;
  ~Converted() { std::free(text); }
};

void replacePlayDates(TDataStore& s, const char* text, size_t length) {
  char** dates = nullptr;
  int n = TScheduleReader::readPlayDates(text, length, &dates);
  if (n <= 0) {
    std::free(dates);
    return;
  }
  s.freePlayDates();
  s.playDates = dates;
  s.playDateCount = n;
}

void replaceText(char*& field, const std::string& value) {
  TDataText::wipe(field);
  field = TDataText::copy(value.data(), value.size());
}

}  // namespace

void TDataStore::onReply(int requestType, int status, const char* body, int length, int httpCode) {
  TReplyDispatcher::dispatch(*this, requestType, status, body, length, httpCode);
}

void TReplyDispatcher::notify(TDataStore& store, int type, int status) {
  if (IRequestTarget* page = store.m_target) page->onRequestComplete(type, status);
}

int TReplyDispatcher::convert(const char* body, int length, char** out) {
  *out = nullptr;
  if (!body || length < 1) return -1;
  int size = length + kXmlToEucKrExtra;
  char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  if (!buffer) return -1;
  int n = convertXmlToEucKr(body, length, buffer, size);
  if (n < 0) {
    std::free(buffer);
    return -1;
  }
  *out = buffer;
  return n;
}

void TReplyDispatcher::dispatch(TDataStore& s, int type, int status, const char* body, int length, int httpCode) {
  if (length < 0) length = 0;
  if (status < 0) {
    if (type == REQ_POSTER_RUNNING) {
      ++s.posterIndex;
      ++s.runningPosterCounter;
    } else if (type == REQ_POSTER_COMING) {
      ++s.posterIndex;
      ++s.comingPosterCounter;
    }
    notify(s, type, status);
    return;
  }
  const size_t n = static_cast<size_t>(length);
  switch (type) {
    case REQ_AREAS: {
      Converted c;
      c.length = convert(body, length, &c.text);
      if (c.length < 0) return notify(s, type, REQUEST_REFUSED);
      s.freeAreas();
      s.areaCount = TScheduleReader::readAreas(c.text, static_cast<size_t>(c.length), &s.areas);
      return notify(s, type, REQUEST_OK);
    }
    case REQ_SCHEDULES:
    case REQ_SCHEDULES_THEATER_DATE:
    case REQ_SCHEDULES_AREA: {
      Converted c;
      c.length = convert(body, length, &c.text);
      if (c.length < 0) return notify(s, type, REQUEST_REFUSED);
      size_t cn = static_cast<size_t>(c.length);
      if (type == REQ_SCHEDULES_AREA) {
        s.freeTheaters();
        s.theaterCount = TScheduleReader::readTheaters(c.text, cn, &s.theaters);
      } else {
        s.freeMovies();
        s.movieCount = TScheduleReader::readMovies(c.text, cn, &s.movies);
      }
      replacePlayDates(s, c.text, cn);
      return notify(s, type, REQUEST_OK);
    }
    case REQ_SCHEDULES_AREA_THEATER_MOVIE:
    case REQ_ALL_SCHEDULES:
      replacePlayDates(s, body, n);
      return notify(s, type, REQUEST_OK);
    case REQ_TIMETABLE:
      s.freeTimetable();
      s.timetableCount = TScheduleReader::readTimetable(body, n, &s.timetable);
      return notify(s, type, REQUEST_OK);
    case REQ_RUNNING_MOVIES:
    case REQ_COMING_MOVIES: {
      Converted c;
      c.length = convert(body, length, &c.text);
      if (c.length >= 0) {
        size_t cn = static_cast<size_t>(c.length);
        if (type == REQ_RUNNING_MOVIES) {
          s.freeMovieIndexRows(0);
          s.runningIndexCount = TMovieListReader::readIndexRows(c.text, cn, &s.runningIndex);
          s.freeMovieDetails(0);
          s.runningMovieCount = TMovieListReader::readDetailRows(c.text, cn, &s.runningMovies);
          TMovieListReader::sortRunning(s.runningMovies, s.runningMovieCount);
        } else {
          s.freeMovieIndexRows(1);
          s.comingIndexCount = TMovieListReader::readIndexRows(c.text, cn, &s.comingIndex);
          s.freeMovieDetails(1);
          s.comingMovieCount = TMovieListReader::readDetailRows(c.text, cn, &s.comingMovies);
          TMovieListReader::sortComing(s.comingMovies, s.comingMovieCount);
        }
      }
      // The chain goes on whatever the conversion gave.
      if (type == REQ_RUNNING_MOVIES) s.requestComingMovies();
      else s.requestChart();
      return;
    }
    case REQ_CHART: {
      Converted c;
      c.length = convert(body, length, &c.text);
      int result = REQUEST_REFUSED;
      if (c.length >= 0) {
        s.freeMovieDetails(3);
        s.chartCount = TMovieListReader::readChart(c.text, static_cast<size_t>(c.length), &s.chartRows);
        TMovieListReader::completeChart(s.chartRows, s.chartCount, s.runningMovies, s.runningMovieCount,
                                        s.comingMovies, s.comingMovieCount);
        result = REQUEST_OK;
      }
      return afterChart(s, result);
    }
    case REQ_UNUSED_7:
    case REQ_UNUSED_9:
      return notify(s, type, REQUEST_OK);
    case REQ_POSTER_RUNNING:
    case REQ_POSTER_COMING:
      return afterPoster(s, type, status, body, length, httpCode);
    case REQ_POSTER:
      if (body && status == REQUEST_OK) s.storePoster(s.m_pendingPosterCode, body, length, httpCode);
      if (!s.m_target) return;
      notify(s, type, s.posterIndex);
      return notify(s, type, REQUEST_OK);
    case REQ_SEAT_MAP:
      TBookingReader::readSeatMap(body, n, s.seatMap);
      return notify(s, type, REQUEST_OK);
    case REQ_RESERVE_SEATS: {
      std::string result;
      bool found = TBookingReader::readStringResult(body, n, TRequestBuilder::serviceNamespace().c_str(), &result);
      TDataText::release(s.reservation.SeatReseserveCode);
      if (!found || result.empty()) return notify(s, type, REQUEST_REFUSED);
      s.reservation.SeatReseserveCode = TDataText::copy(result.data(), result.size());
      return notify(s, type, REQUEST_OK);
    }
    case REQ_PAYMENT: {
      TBookingReader::Payment p = TBookingReader::readPayment(body, n);
      s.setMessage(p.message.data(), p.message.size());
      if (p.answer == "error") return notify(s, type, REQUEST_REFUSED);
      TDataText::release(s.reservation.booking_no);
      if (p.hasBookingNo) s.reservation.booking_no = TDataText::copy(p.bookingNo.data(), p.bookingNo.size());
      return notify(s, type, REQUEST_OK);
    }
    case REQ_PRICE:
      TBookingReader::readPrices(body, n, &s.adultUnitPrice, &s.youthUnitPrice);
      return notify(s, type, REQUEST_OK);
    case REQ_MOBILE_AUTH: {
      TBookingReader::Certification c = TBookingReader::readCertification(body, n);
      replaceText(s.reservation.CertiResult, c.answer);
      s.setMessage(c.message.data(), c.message.size());
      replaceText(s.reservation.MobTransNo, c.mobTransNo);
      replaceText(s.reservation.PhoneId, c.phoneId);
      replaceText(s.reservation.VanCode, c.vanCode);
      return notify(s, type, c.answer == "error" ? REQUEST_REFUSED : REQUEST_OK);
    }
    case REQ_MY_RESERVATIONS: {
      std::string message;
      TMyReservationRow* rows = nullptr;
      int count = TBookingReader::readMyReservations(body, n, &rows, &message);
      s.freeMyReservations();
      s.myReservations = rows;
      s.myReservationCount = count;
      s.setMessage(message.data(), message.size());
      return notify(s, type, s.serverMessage[0] ? REQUEST_REFUSED : REQUEST_OK);
    }
    case REQ_CANCEL: {
      Converted c;
      c.length = convert(body, length, &c.text);
      s.setMessage(nullptr, 0);
      if (c.length < 0) return notify(s, type, REQUEST_REFUSED);
      std::string result;
      TBookingReader::readStringResult(c.text, static_cast<size_t>(c.length),
                                       TRequestBuilder::serviceNamespace().c_str(), &result);
      s.setMessage(result.data(), result.size());
      return notify(s, type, result.empty() ? REQUEST_OK : REQUEST_REFUSED);
    }
    default:
      return;
  }
}

bool TReplyDispatcher::nextMissingPoster(TDataStore& s, int kind) {
  bool running = kind == REQ_POSTER_RUNNING;
  TMovieDetailRow* rows = running ? s.runningMovies : s.comingMovies;
  int count = running ? s.runningMovieCount : s.comingMovieCount;
  int& counter = running ? s.runningPosterCounter : s.comingPosterCounter;
  while (s.posterIndex >= 0 && s.posterIndex < count) {
    const char* code = rows[s.posterIndex].MovieIdx;
    if (TDataStore::isSafeFileCode(code) && !s.posterFileExists(code)) {
      counter = s.posterIndex;
      s.sendPosterRequest(kind, code);
      return true;
    }
    // Stored already, or a row without a usable code: passed over.
    ++s.posterIndex;
    ++counter;
  }
  return false;
}

void TReplyDispatcher::afterChart(TDataStore& s, int chartResult) {
  notify(s, REQ_CHART, 0);
  s.runningPosterCounter = 0;
  s.posterIndex = 0;
  if (nextMissingPoster(s, REQ_POSTER_RUNNING)) return;
  s.comingPosterCounter = 0;
  s.posterIndex = 0;
  if (nextMissingPoster(s, REQ_POSTER_COMING)) return;
  s.prunePosterFolder();
  notify(s, REQ_CHART, chartResult);
}

void TReplyDispatcher::afterPoster(TDataStore& s, int kind, int status, const char* body, int length,
                                   int httpCode) {
  bool running = kind == REQ_POSTER_RUNNING;
  // A reply is stored under the code its request carried; a poster found in
  // the cache comes without a body.
  if (body && status == REQUEST_OK) s.storePoster(s.m_pendingPosterCode, body, length, httpCode);
  notify(s, kind, s.posterIndex);
  ++s.posterIndex;
  if (running) {
    ++s.runningPosterCounter;
    if (s.posterIndex < s.runningMovieCount && nextMissingPoster(s, REQ_POSTER_RUNNING)) return;
    s.comingPosterCounter = 0;
    s.posterIndex = 0;
    if (nextMissingPoster(s, REQ_POSTER_COMING)) return;
  } else {
    ++s.comingPosterCounter;
    if (s.posterIndex < s.comingMovieCount && nextMissingPoster(s, REQ_POSTER_COMING)) return;
  }
  s.prunePosterFolder();
  notify(s, kind, REQUEST_OK);
}
