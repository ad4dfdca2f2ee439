#pragma once
// The application's model: every parsed reply of the web services, the
// reservation in progress, the favourites, the last message of the services
// and the page that waits for a reply. Pages set fields through the setters,
// start requests through the request methods and read the lists after their
// completion call. Process-wide, created on first use, UI thread only.
#include "app/data/IRequestTarget.h"
#include "app/data/TAreaRow.h"
#include "app/data/TFavouriteRecord.h"
#include "app/data/TMovieDetailRow.h"
#include "app/data/TMovieIndexRow.h"
#include "app/data/TMovieRow.h"
#include "app/data/TMyReservationRow.h"
#include "app/data/TReservation.h"
#include "app/data/TSeatMap.h"
#include "app/data/TTheaterRow.h"
#include "app/data/TTimeTableRow.h"
#include "base/ITimer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TImage;
class TWebClient;

// The ends of a booking and of a phone payment under way. What each does to
// the booking's fields, to the personal values and to the marker of a phone
// payment lives in one table (TDataStore::kBookingEnds), so that no page
// writes its own sequence.
enum class BookingEnd : uint8_t {
  PhoneCertified,     // the certification went through: the marker is written
  PhonePaymentEnded,  // a phone payment went out and was not paid (refused, failed, unknown): the marker goes
  Paid,               // paid, by card or phone: the marker goes, the personal values are wiped (the
                      // booking's fields stay for the receipt)
  GivenUp,            // home from a booking, a cancel question answered yes: everything goes
  ResumeDeclined,     // the offer to finish a pending phone payment declined: the marker goes
  ResumeLeft,         // the booking read back to finish it left before paying: its fields and the
                      // personal values go, the marker stays for a later resume
  PersonalDone,       // the pages that need the personal values were left (backing out of a booking,
                      // my reservations left, the program's end): they are wiped; the marker stays
};

struct BookingEndRule {
  BookingEnd end;
  bool writesMarker;
  bool deletesMarker;
  bool clearsBooking;
  bool wipesPersonal;
};

class TDataStore : public ITimer {
 public:
  static constexpr int kMaxFavourites = 50;
  static constexpr int kMessageSize = 256;

  static TDataStore* getInstance();
  // Frees every list, field and favourite (wiping personal values) and
  // forgets the instance; the next getInstance() starts over from the
  // program folder. For tests and the end of the program.
  static void destroyInstance();

  TDataStore(const TDataStore&) = delete;
  TDataStore& operator=(const TDataStore&) = delete;

  // --- Request methods: each records the page as the one that waits, then
  // builds and sends. 0 sent; -1 a required value is missing or the URL
  // would be too long (nothing sent; the page stays recorded).
  int requestAreas(IRequestTarget* page);
  int requestMovieSchedules(IRequestTarget* page);
  int requestAllSchedules(IRequestTarget* page);
  int requestSchedulesByArea(IRequestTarget* page, const char* area);
  int requestSchedulesByAreaMovie(IRequestTarget* page, const char* area, const char* movie);
  int requestSchedulesByAreaDate(IRequestTarget* page, const char* date, const char* area);
  int requestSchedulesAreaTheaterMovie(IRequestTarget* page);
  int requestTimeTable(IRequestTarget* page, const char* theater, const char* movie, const char* date);
  int requestRunningMovies(IRequestTarget* page);
  int requestSeatMap(IRequestTarget* page);
  int requestReserveSeats(IRequestTarget* page, const char* seats, int count);
  int requestCardPayment(IRequestTarget* page, const char* cardNumber, const char* cardPassword,
                         const char* validity, const char* amount, const char* userId, const char* userName,
                         const char* otherJumin, const char* mobile);
  // -1, nothing sent, while the resident number, the seat hold, the amount
  // or the unit price of a kind of ticket counted is missing.
  int requestPhonePayment(IRequestTarget* page, const char* certificationCode);
  int requestPrice(IRequestTarget* page);
  int requestMobileAuth(IRequestTarget* page, int withJumin);
  int requestMyReservations(IRequestTarget* page, const char* userId, const char* jumin);
  // The same for a look-up of what the service holds (a payment or a
  // cancellation whose reply was lost): the handset's number as the user id,
  // with the resident number given (the booking's, or the one kept for the
  // list).
  int requestBookingLookup(IRequestTarget* page, const char* jumin);
  int requestCancel(IRequestTarget* page, const char* userId, const char* reserveId, const char* bookingNo,
                    const char* playDate, const char* startTime);
  // Posters: one of a film list (kind 8 running, 10 coming) by its row, and
  // the chain from there; or one film's poster (kind 19) by its code.
  int requestPosterByIndex(IRequestTarget* page, int kind, int index);
  int requestPoster(IRequestTarget* page, int kind, int index, const char* movieCode);

  // The end of every request (UI thread): a body with status 100, or a
  // failure status. httpCode is the reply's status line code (200 or 400).
  void onReply(int requestType, int status, const char* body, int length, int httpCode = 200);
  // The same for a received body (status 100; its bytes and a NUL) whose
  // buffer the store may rewrite and let go of: a UTF-8 reply is converted
  // where it stands, and a film list's body is wiped and freed once read,
  // before the requests that follow it start (so that two lists' bodies are
  // never held at once).
  void onReceived(int requestType, std::vector<char>& body, int httpCode = 200);

  // Closes the web connection and forgets the waiting page.
  void releaseConnection();
  // Forgets the waiting page when it is this one (a page going away).
  void clearCompletionTarget(IRequestTarget* page);
  IRequestTarget* getCompletionTarget() const { return m_target; }

  // --- Setters of the reservation: 0 stored; -1 null (field kept); -2 empty
  // (field cleared).
  int setAreaCode(const char* text);
  int setAreaName(const char* text);
  int setTheaterCode(const char* text);
  int setTheaterName(const char* text);
  int setMovieCode(const char* text);
  int setMovieName(const char* text);
  int setGradeCode(const char* text);
  int setMovieDate(const char* text);
  int setMovieTime(const char* text);
  int setTimeCode(const char* text);
  int setAdultCount(const char* text);
  int setKidCount(const char* text);
  int setTotalMoney(const char* text);
  int setCardCode(const char* text);
  int setCardName(const char* text);
  int setSeatCode(const char* text);
  int setAdultCost(const char* text);
  int setKidCost(const char* text);
  int setJumin(const char* text);
  int setScreenNum(const char* text);       // "%02d" of its value
  int setJojoCode(const char* text);        // "%01d" of its value
  int setScreenSchedule(const char* text);  // "%d" of its value

  int clearAreaCode();
  int clearAreaName();
  int clearTheaterCode();
  int clearTheaterName();
  int clearMovieCode();
  int clearMovieName();
  int clearMovieDate();
  int clearScreenNum();
  int clearJojoCode();
  int clearScreenSchedule();
  int clearAdultCount();
  int clearKidCount();
  int clearTotalMoney();
  int clearSeatCode();
  int clearTimeCode();
  // Clears the film, theater, show, seat and count fields; the payment
  // fields, jumin and the seat hold keep their values.
  int clearReservation();
  // Wipes every personal value the store holds: the resident numbers (the
  // reservation's and the one kept for the list and the cancellation), the
  // card company code and the phone certification's results. Run when a
  // payment completes or is given up, when the user leaves the reservation
  // list and on the way home; the card values themselves are never stored.
  void wipePersonalValues();

  void freeAreas();
  void freeTheaters();
  void freeMovies();
  void freeTimetable();
  void freeMovieIndexRows(int which);  // 0 running, 1 coming
  void freeMovieDetails(int which);    // 0 running, 1 coming, 3 chart
  void freePlayDates();
  void freeMyReservations();
  void freeFavourites();
  void freeSeatMap();

  // --- Flow and look-ups.
  void setFlowMode(int mode) { flowMode = mode; }
  int getFlowMode() const { return flowMode; }
  int nextFlowPage() const;
  TTimeTableRow* getTimetableRow(int index) const;
  int isFavourite(const char* code) const;
  // The ranking as the pages show it: the leading chart rows ranked 1 to 10,
  // up to the first row ranked otherwise.
  int rankedChartCount() const;
  // The QEVCodes of the index rows with this MovieIdx, in an array the store
  // owns until the next look-up; the count is the number of codes copied.
  char** findRunningCodes(const char* movieIdx);
  char** findComingCodes(const char* movieIdx);
  int getRunningCodeCount() const { return m_runningCodeCount; }
  int getComingCodeCount() const { return m_comingCodeCount; }
  const char* findMovieIdx(const char* code) const;
  const char* findMovieTitle(const char* code) const;
  const char* findMovieGrade(const char* code) const;
  int setCurrentMovie(const char* code);

  // --- Cached files below the program folder.
  int writeCacheFile(const void* body, int length, const char* folder, const char* name);
  TImage* loadPoster(const char* movieCode, int width, int height);
  TImage* loadFavouritePoster(const char* movieCode, int width, int height);
  // The natural size of a stored poster ("ScrapData" for a favourite, else
  // "PosterImage"); false, and 0 x 0, for a code that may not name a file or
  // a poster that is missing or cannot be decoded.
  bool posterSize(const char* movieCode, bool favourite, int* width, int* height) const;
  void prunePosterFolder();
  int addFavourite(const TFavouriteRecord* record);
  int removeFavourite(const char* movieCode);
  int removeAllFavourites();
  // The one way a booking or a phone payment ends (kBookingEnds).
  static constexpr int kBookingEndCount = 7;
  static const BookingEndRule kBookingEnds[kBookingEndCount];
  static const BookingEndRule& bookingEndRule(BookingEnd end);
  void endBooking(BookingEnd end);

  int saveReservation();
  int hasSavedReservation() const;
  // Deletes the marker of a phone payment under way (none: nothing to do).
  void removeSavedReservation();
  // Deletes the marker when it is of this seat hold: a payment of the same
  // booking went out (by card, say), whatever its reply.
  void endPhonePaymentOf(const char* reserveId);
  // After the reservation list came in: 1 when a marker is whole and valid
  // and its booking is not among the list's (the service holds no payment
  // of it: a resume may be offered); 0 when there is none, or its booking is
  // there, paid or cancelled since (the marker is deleted then; so is one
  // that is not whole and valid).
  int settleSavedReservation();
  // The reservation fields back from the marker, to finish its payment:
  // 1 when the marker was whole and valid (a show not passed yet, the amount
  // and the seat hold present); 0 when there is none; -1 when it was not,
  // and it is deleted. The resident number and the unit prices are not in
  // the marker: the caller takes them anew.
  int restoreSavedReservation();
  // The same test of the marker without taking its fields: 1 when a resume
  // may be offered; 0 when there is none; -1 when it was not whole and
  // valid, and it is deleted.
  int checkSavedReservation();
  // Reads the favourites file again (done at creation).
  void readFavourites();

  // The resident number kept for the reservation list and cancellation.
  const char* savedJumin() const { return m_savedJumin; }

  // A payment whose outcome is unknown (its reply lost, cut short or
  // unreadable) for the seat hold in hand: until the service's bookings
  // have been looked up (requestBookingLookup), no page sends it again.
  bool paymentOutcomeUnknown() const;
  // After that look-up: 1 when the list holds the booking of the seat hold
  // in hand (paid; its number becomes booking_no), else 0; either way the
  // outcome is known from then on.
  int settlePaymentOutcome();
  // The row of the reservation list with this reservation id (cancelled
  // ones only with cancelledToo); null when there is none.
  const TMyReservationRow* findBooking(const char* reserveId, bool cancelledToo) const;

  // --- Fields the pages read (and some they write).
  TWebClient* webClient = nullptr;
  TAreaRow* areas = nullptr;
  int areaCount = 0;
  TTheaterRow* theaters = nullptr;
  int theaterCount = 0;
  TMovieRow* movies = nullptr;
  int movieCount = 0;
  TTimeTableRow* timetable = nullptr;
  int timetableCount = 0;
  TMovieIndexRow* runningIndex = nullptr;
  int runningIndexCount = 0;
  TMovieDetailRow* runningMovies = nullptr;
  int runningMovieCount = 0;
  TMovieDetailRow* chartRows = nullptr;
  int chartCount = 0;
  TMovieIndexRow* comingIndex = nullptr;
  int comingIndexCount = 0;
  TMovieDetailRow* comingMovies = nullptr;
  int comingMovieCount = 0;
  char** playDates = nullptr;
  int playDateCount = 0;
  TSeatMap seatMap{};
  int adultUnitPrice = 0;
  int youthUnitPrice = 0;
  TReservation reservation{};
  TMyReservationRow* myReservations = nullptr;
  int myReservationCount = 0;
  int paymentStep = 0;
  int resumeFlag = 0;
  int singlePosterKind = 0;
  char* singlePosterCode = nullptr;
  int flowMode = 0;
  int favouriteCount = 0;
  int runningPosterCounter = 0;
  int comingPosterCounter = 0;
  int posterIndex = 0;
  uint8_t backToSeats = 0;
  TFavouriteRecord* favourites[kMaxFavourites] = {};
  char serverMessage[kMessageSize] = {};
  char* currentMovie = nullptr;
  // Page-to-page values.
  int detailListKind = 0;   // 0 running, 1 coming, 2 chart, 3 favourites
  int detailIndex = 0;
  int idCheckPurpose = 0;   // 3 reservation list, 8 timetable, 20 show times
  uint8_t keepListPosition = 0;
  int paymentKind = 0;      // 13 card, 21 phone bill

  // --- What the reply dispatcher hands over. Each list setter frees the
  // list held and takes the rows (and their texts) given.
  void setAreas(TAreaRow* rows, int count);
  void setTheaters(TTheaterRow* rows, int count);
  void setMovies(TMovieRow* rows, int count);
  void setTimetable(TTimeTableRow* rows, int count);
  void setPlayDates(char** dates, int count);
  void setMovieList(int which, TMovieIndexRow* index, int indexCount, TMovieDetailRow* details,
                    int detailCount);  // 0 running, 1 coming
  void setChart(TMovieDetailRow* rows, int count);
  void setMyReservations(TMyReservationRow* rows, int count);
  void setSeatMap(const TSeatMap& map);  // takes the map's arrays
  void setUnitPrices(int adult, int youth);
  // A reservation field becomes n bytes of a reply's text (null: cleared);
  // a personal field's old value is wiped.
  void setReplyText(char* TReservation::*field, const char* text, size_t n);
  // Tells the waiting page, if any, how a request ended.
  void notifyTarget(int requestType, int status);

  // The follow-ups of the film lists, started by the reply handlers.
  int requestComingMovies();
  int requestChart();
  // The poster chain over a film list (kind REQ_POSTER_RUNNING or
  // REQ_POSTER_COMING): back to its first row; on past the current row;
  // from the current row on, the request of the first poster not stored yet
  // (true when one was sent; rows without a usable code are passed over).
  void restartPosterList(int kind);
  void passPoster(int kind);
  bool requestNextMissingPoster(int kind);
  // A film code that may name a file: [0-9A-Za-z_-]{1,32}.
  static bool isSafeFileCode(const char* code);
  // Stores a poster reply under the code it was requested for: only a 200
  // reply whose body is a GIF or PNG image; false otherwise.
  bool storePoster(const char* code, const char* body, int length, int httpCode);
  // True when the poster of this code is stored in "PosterImage".
  bool posterFileExists(const char* code) const;

  // The MovieIdx of the poster request in flight (its reply is stored under it).
  const char* pendingPosterCode() const { return m_pendingPosterCode; }
  void setPendingPosterCode(const char* code);

  // Sets the target without sending (the reply dispatcher's tests).
  void setCompletionTarget(IRequestTarget* page) { m_target = page; }
  void setMessage(const char* text, size_t n);

 private:
  TDataStore();
  ~TDataStore() override;
  void init();
  int setText(char*& field, const char* text, bool personal = false);
  int sendPosterRequest(int kind, const char* movieCode);
  void freeReservation();
  // The marker read into a reservation, deleted when it is not whole and valid.
  int readSavedReservation(TReservation* into);

  IRequestTarget* m_target = nullptr;
  char m_savedJumin[14] = {};
  char** m_codes = nullptr;
  int m_codeSlots = 0;
  int m_runningCodeCount = 0;
  int m_comingCodeCount = 0;
  char* m_pendingPosterCode = nullptr;
  // The seat hold whose payment's outcome is unknown (empty: none).
  std::string m_unknownPayment;
};
