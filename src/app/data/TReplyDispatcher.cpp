#include "app/data/TReplyDispatcher.h"

#include "app/data/ReplyEncoding.h"
#include "app/data/TBookingReader.h"
#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TRequestBuilder.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TReplyText.h"
#include "app/data/TScheduleReader.h"

#include <cstdlib>
#include <string>

namespace {

// The play dates of a reply replace the stored ones when there are any;
// answers how many were read.
int replacePlayDates(TDataStore& s, const char* text, size_t length) {
  char** dates = nullptr;
  int n = TScheduleReader::readPlayDates(text, length, &dates);
  if (n <= 0) {
    std::free(dates);
    return 0;
  }
  s.setPlayDates(dates, n);
  return n;
}

// A reply of a list that yields nothing the request asked for (a garbled or
// foreign body among them) is a failure the page reports, never an empty
// page; the service's message of an earlier request is not its text.
int readSomething(TDataStore& s, bool read) {
  if (read) return REQUEST_OK;
  s.setMessage(nullptr, 0);
  return REQUEST_REFUSED;
}

void notify(TDataStore& s, int type, int status) { s.notifyTarget(type, status); }

// A received body read to its end is wiped and freed before the requests
// that follow it start: the next list's body is not received while this one
// is still held. Its first given bytes were given back already (zeros
// now): wiping them would only take their pages again.
void letGo(std::vector<char>* received, size_t given = 0) {
  if (!received) return;
  if (given < received->size()) TDataText::wipeBytes(received->data() + given, received->size() - given);
  std::vector<char>().swap(*received);
}

void replaceText(TDataStore& s, char* TReservation::*field, const std::string& value) {
  s.setReplyText(field, value.data(), value.size());
}

}  // namespace

TReplyText TReplyDispatcher::convert(const char* body, int length, std::vector<char>* received) {
  const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
  // A received body is converted where it stands: no second copy of a
  // reply is made.
  return received ? TReplyText::utf8InPlace(received->data(), n) : TReplyText::utf8(body, n);
}

void TReplyDispatcher::dispatch(TDataStore& s, int type, int status, const char* body, int length, int httpCode,
                                std::vector<char>* received) {
  if (length < 0) length = 0;
  if (status < 0) {
    s.passPoster(type);
    notify(s, type, status);
    return;
  }
  const size_t n = static_cast<size_t>(length);
  switch (type) {
    case REQ_AREAS: {
      TReplyText c = convert(body, length, received);
      if (!c.ok()) return notify(s, type, REQUEST_REFUSED);
      const TReplyScanner::Span text = c.whole();
      TAreaRow* rows = nullptr;
      int count = TScheduleReader::readAreas(text.begin, text.size(), &rows);
      s.setAreas(rows, count);
      return notify(s, type, readSomething(s, count > 0));
    }
    case REQ_SCHEDULES:
    case REQ_SCHEDULES_THEATER_DATE:
    case REQ_SCHEDULES_AREA: {
      TReplyText c = convert(body, length, received);
      if (!c.ok()) return notify(s, type, REQUEST_REFUSED);
      const TReplyScanner::Span text = c.whole();
      int count = 0;
      if (type == REQ_SCHEDULES_AREA) {
        TTheaterRow* rows = nullptr;
        count = TScheduleReader::readTheaters(text.begin, text.size(), &rows);
        s.setTheaters(rows, count);
      } else {
        TMovieRow* rows = nullptr;
        count = TScheduleReader::readMovies(text.begin, text.size(), &rows);
        s.setMovies(rows, count);
      }
      const int dates = replacePlayDates(s, text.begin, text.size());
      return notify(s, type, readSomething(s, count > 0 || dates > 0));
    }
    case REQ_SCHEDULES_AREA_THEATER_MOVIE:
    case REQ_ALL_SCHEDULES:
      return notify(s, type, readSomething(s, replacePlayDates(s, body, n) > 0));
    case REQ_TIMETABLE: {
      TTimeTableRow* rows = nullptr;
      int count = TScheduleReader::readTimetable(body, n, &rows);
      s.setTimetable(rows, count);
      return notify(s, type, REQUEST_OK);
    }
    case REQ_RUNNING_MOVIES:
    case REQ_COMING_MOVIES: {
      TReplyText c = convert(body, length, received);
      bool read = false;
      if (c.ok()) {
        // Converted only as far as the tables are read; a received body is
        // given back as its detail table is read, so that it is not held
        // whole beside the rows made of it.
        TMovieListReader::List list = TMovieListReader::readList(c, received != nullptr);
        read = list.isList;
        if (!read) {
          TMovieListReader::freeIndexRows(list.index, list.indexCount);
          TMovieListReader::freeDetailRows(list.details, list.detailCount);
        } else {
          if (type == REQ_RUNNING_MOVIES) TMovieListReader::sortRunning(list.details, list.detailCount);
          else TMovieListReader::sortComing(list.details, list.detailCount);
          s.setMovieList(type == REQ_RUNNING_MOVIES ? 0 : 1, list.index, list.indexCount, list.details,
                         list.detailCount);
        }
      }
      letGo(received, c.letGone());
      // A reply that is not the list asked for ends the load there: the
      // page reports it (an empty list is a list and the chain goes on).
      if (!read) return notify(s, type, readSomething(s, false));
      if (type == REQ_RUNNING_MOVIES) s.requestComingMovies();
      else s.requestChart();
      return;
    }
    case REQ_CHART: {
      TReplyText c = convert(body, length, received);
      bool read = false;
      if (c.ok()) {
        TMovieDetailRow* rows = nullptr;
        int count = TMovieListReader::readChart(c, received != nullptr, &rows, &read);
        if (!read) {
          TMovieListReader::freeDetailRows(rows, count);
        } else {
          TMovieListReader::completeChart(rows, count, s.runningMovies, s.runningMovieCount, s.comingMovies,
                                          s.comingMovieCount);
          s.setChart(rows, count);
        }
      }
      letGo(received, c.letGone());
      // No poster is fetched for a ranking that did not come.
      if (!read) return notify(s, type, readSomething(s, false));
      return afterChart(s);
    }
    case REQ_UNUSED_7:
    case REQ_UNUSED_9:
      return notify(s, type, REQUEST_OK);
    case REQ_POSTER_RUNNING:
    case REQ_POSTER_COMING:
      return afterPoster(s, type, status, body, length, httpCode);
    case REQ_POSTER:
      if (body && status == REQUEST_OK) s.storePoster(s.pendingPosterCode(), body, length, httpCode);
      if (!s.getCompletionTarget()) return;
      notify(s, type, s.posterIndex);
      return notify(s, type, REQUEST_OK);
    case REQ_SEAT_MAP: {
      TSeatMap map{};
      const bool read = TBookingReader::readSeatMap(body, n, map);
      if (read) s.setSeatMap(map);
      return notify(s, type, readSomething(s, read));
    }
    case REQ_RESERVE_SEATS: {
      std::string result;
      bool found = TBookingReader::readStringResult(body, n, TRequestBuilder::serviceNamespace().c_str(), &result);
      if (!found || result.empty()) {
        s.setReplyText(&TReservation::SeatReseserveCode, nullptr, 0);
        return notify(s, type, REQUEST_REFUSED);
      }
      replaceText(s, &TReservation::SeatReseserveCode, result);
      return notify(s, type, REQUEST_OK);
    }
    case REQ_PAYMENT: {
      // Paid only on the service's answer with the booking's number, for
      // the reservation sent; a refusal of it says so; any other reply (one
      // of another reservation among them) leaves the outcome unknown.
      TBookingReader::Payment p = TBookingReader::readPayment(body, n);
      s.setMessage(p.message.data(), p.message.size());
      s.setReplyText(&TReservation::booking_no, nullptr, 0);
      const char* sent = s.reservation.SeatReseserveCode;
      if (TBookingReader::namesAnotherReservation(p, sent)) return notify(s, type, REQUEST_OUTCOME_UNKNOWN);
      if (p.answer == "error") return notify(s, type, REQUEST_REFUSED);
      if (!TBookingReader::isPaid(p, sent)) return notify(s, type, REQUEST_OUTCOME_UNKNOWN);
      replaceText(s, &TReservation::booking_no, p.bookingNo);
      return notify(s, type, REQUEST_OK);
    }
    case REQ_PRICE: {
      int adult = 0, youth = 0;
      const bool read = TBookingReader::readPrices(body, n, &adult, &youth);
      s.setUnitPrices(adult, youth);
      s.setMessage(nullptr, 0);
      return notify(s, type, read ? REQUEST_OK : REQUEST_REFUSED);
    }
    case REQ_MOBILE_AUTH: {
      TBookingReader::Certification c = TBookingReader::readCertification(body, n);
      replaceText(s, &TReservation::CertiResult, c.answer);
      replaceText(s, &TReservation::MobTransNo, c.mobTransNo);
      replaceText(s, &TReservation::PhoneId, c.phoneId);
      replaceText(s, &TReservation::VanCode, c.vanCode);
      // A reply without the transaction a payment needs certified nothing.
      // The service's words say why only when it refused: those of any
      // other reply (that the code was sent, say) are not the failure's.
      const bool certified = TBookingReader::isCertified(c);
      if (certified || c.answer == "error") s.setMessage(c.message.data(), c.message.size());
      else s.setMessage(nullptr, 0);
      return notify(s, type, certified ? REQUEST_OK : REQUEST_REFUSED);
    }
    case REQ_MY_RESERVATIONS: {
      std::string message;
      TMyReservationRow* rows = nullptr;
      int count = TBookingReader::readMyReservations(body, n, &rows, &message);
      s.setMyReservations(rows, count < 0 ? 0 : count);
      s.setMessage(message.data(), message.size());
      // A reply that holds no list at all is no answer about the bookings.
      if (count < 0) return notify(s, type, REQUEST_REFUSED);
      return notify(s, type, s.serverMessage[0] ? REQUEST_REFUSED : REQUEST_OK);
    }
    case REQ_CANCEL: {
      TReplyText c = convert(body, length, received);
      s.setMessage(nullptr, 0);
      // A reply that cannot be read may follow a cancellation carried out.
      if (!c.ok()) return notify(s, type, REQUEST_OUTCOME_UNKNOWN);
      const TReplyScanner::Span text = c.whole();
      std::string result;
      const bool found = TBookingReader::readStringResult(text.begin, text.size(),
                                                          TRequestBuilder::serviceNamespace().c_str(), &result);
      if (!found) return notify(s, type, REQUEST_OUTCOME_UNKNOWN);
      s.setMessage(result.data(), result.size());
      return notify(s, type, result.empty() ? REQUEST_OK : REQUEST_REFUSED);
    }
    default:
      return;
  }
}

void TReplyDispatcher::afterChart(TDataStore& s) {
  notify(s, REQ_CHART, 0);
  s.restartPosterList(REQ_POSTER_RUNNING);
  if (s.requestNextMissingPoster(REQ_POSTER_RUNNING)) return;
  s.restartPosterList(REQ_POSTER_COMING);
  if (s.requestNextMissingPoster(REQ_POSTER_COMING)) return;
  s.prunePosterFolder();
  notify(s, REQ_CHART, REQUEST_OK);
}

void TReplyDispatcher::afterPoster(TDataStore& s, int kind, int status, const char* body, int length,
                                   int httpCode) {
  // A reply is stored under the code its request carried; a poster found in
  // the cache comes without a body.
  if (body && status == REQUEST_OK) s.storePoster(s.pendingPosterCode(), body, length, httpCode);
  notify(s, kind, s.posterIndex);
  s.passPoster(kind);
  if (s.requestNextMissingPoster(kind)) return;
  if (kind == REQ_POSTER_RUNNING) {
    s.restartPosterList(REQ_POSTER_COMING);
    if (s.requestNextMissingPoster(REQ_POSTER_COMING)) return;
  }
  s.prunePosterFolder();
  notify(s, kind, REQUEST_OK);
}
