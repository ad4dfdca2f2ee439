// The URL of every request type, as a golden string and as the stand-in
// service received it.
#include "support/StandInFixture.h"
#include "support/StoreFixture.h"
#include "app/data/ReplyEncoding.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TRequestType.h"
#include "app/data/TSeedCipher.h"
#include "app/data/TWebClient.h"
#include "host/Host.h"
#include "host/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace datatest;

namespace {

// What the client sends for an enciphered value.
std::string enc(const char* plain) {
  // The cipher's Base64 output can hold plus, slash and equals signs, so it is percent-encoded
  // before it goes into a query. The expected text comes from the same cipher class the client's
  // code base uses; the golden strings therefore check which values are enciphered and where they
  // stand, while the service tests below check what they decipher to.
  TSeedCipher cipher;
  return urlEncode(cipher.encryptToBase64(plain)).c_str();
}

// One row of the shared table. The call starts a request on a prepared store and returns its
// result, and url builds the expected text only when a test asks for it. A key listed in plain is
// compared by its deciphered value when the service's log is read; a key not listed there is
// compared as an ordinary query value.
struct UrlCase {
  const char* name;
  int type;
  std::function<int(TDataStore*, IRequestTarget*)> call;
  std::function<std::string()> url;  // with R (reserve), M (movie) and P (poster) as host placeholders
  std::map<std::string, std::string> plain;  // enciphered keys and their plain values
};

// Gives the store a complete booking, so that a case which needs a value to be absent has to clear
// it inside its own call. Some values change form on the way out: screen "3" is expected as 03 and
// schedule "002" as play number 2, while theater "0012" keeps its zeros.
void fillReservation(TDataStore* s) {
  s->setTheaterCode("0012");
  s->setScreenNum("3");
  s->setMovieCode("M0001");
  s->setMovieDate("20090515");
  s->setScreenSchedule("002");
  s->setAdultCount("2");
  s->setKidCount("1");
  s->setJojoCode("1");
  s->setTimeCode("T1");
  s->setSeatCode("A01,A02");
  s->setTotalMoney("25000");
  s->setCardCode("BCC");
  s->setAdultCost("18000");
  s->setKidCost("7000");
  s->setJumin("8001011234567");
  s->setAreaCode("01");
  // These fields are raw C strings without a setter used here. The old string is freed before the
  // new copy takes its place, so filling the same store again does not leak; free accepts a null
  // field.
  auto put = [](char*& field, const char* value) {
    free(field);
    field = strdup(value);
  };
  put(s->reservation.SeatReseserveCode, "R77");
  put(s->reservation.MobTransNo, "MT1");
  put(s->reservation.PhoneId, "PID");
  // The amounts agree with the costs above: 2 adults at 9000 make 18000, 1 youth at 7000 makes
  // 7000, together 25000. The card payment sends the two costs, the phone payment sends these unit
  // prices.
  s->adultUnitPrice = 9000;
  s->youthUnitPrice = 7000;
}

// The fixture below also exports this number as the handset's own, which is why it turns up in
// URLs whose calls never pass it.
const char kPhone[] = "01012345678";
// Must stay equal to the number fillReservation sets, because several expected URLs take it from
// the store and not from an argument.
const char kJumin[] = "8001011234567";
// The leading letter is the host placeholder that withHosts replaces, so it has to stay the first
// character of every expected URL.
const char kSched[] = "R/RESERVE/SrvGetinfo.asmx/GetSchedules?";
const char kBook[] = "R/RESERVE/ticket/booking/booking2.aspx?pageCode=";

// The part of a card payment after the page code. With other set to false the key for the second
// resident number is missing altogether, not sent empty. Key order counts, since the golden test
// compares the whole string.
std::string cardTail(bool other) {
  return std::string("&booking_type=t&reserve_id=R77&cardNum=1234567812345678&cardPwd=12&validPeriod=1012") +
         "&creditCode=BCC&creditCost=25000&userId=" + enc("user1") + "&userName=" + enc("Hong") +
         "&juminNum=" + enc(kJumin) + (other ? "&otherJuminNum=7001011234567" : "") +
         "&phone_mobile=01099998888&generalCnt=2&generalCost=18000&studentCnt=1&studentCost=7000" +
         "&totalCost=25000&thearterCode=0012&screenCode=03&movieCode=M0001&qevYMD=20090515&playNum=2" +
         "&jojoCode=1&timeCode=T1&req_site=YUX";
}

// The rows are used by one test that gives each row a new store and by others that refill one
// store between rows. A call may therefore change the store freely, but it must not rely on what
// an earlier row left behind. The area requests also show that only their arguments count:
// theater, film and date are set in the store, yet go out empty unless passed.
std::vector<UrlCase> cases() {
  // The url functions that use this string capture it by copy, because they run after this
  // function has returned and its locals are gone.
  const std::string auth = "&BookingType=&AuthKey=ticket_mole";
  return {
      {"areas", REQ_AREAS, [](TDataStore* s, IRequestTarget* p) { return s->requestAreas(p); },
       [] { return std::string("R/RESERVE/SCHEDULE_XML/areas.xml"); }, {}},
      {"schedules without filter", REQ_SCHEDULES,
       [](TDataStore* s, IRequestTarget* p) {
         // The same store method serves several types and chooses by what is set. With neither
         // theater nor date it becomes the unfiltered type; the next row keeps the date and gets
         // the theater-and-date type.
         s->clearTheaterCode();
         s->clearMovieDate();
         return s->requestMovieSchedules(p);
       },
       [=] { return kSched + std::string("AreaCd=&TheaterCd=&MovieCd=&PlayYMD=") + auth; }, {}},
      {"schedules of a date", REQ_SCHEDULES_THEATER_DATE,
       [](TDataStore* s, IRequestTarget* p) {
         // A date alone is enough for the theater-and-date type; the theater key is still sent,
         // with an empty value.
         s->clearTheaterCode();
         return s->requestMovieSchedules(p);
       },
       [=] { return kSched + std::string("AreaCd=&TheaterCd=&MovieCd=&PlayYMD=20090515") + auth; }, {}},
      {"schedules of a theater and date", REQ_SCHEDULES_THEATER_DATE,
       [](TDataStore* s, IRequestTarget* p) { return s->requestMovieSchedules(p); },
       [=] { return kSched + std::string("AreaCd=&TheaterCd=0012&MovieCd=&PlayYMD=20090515") + auth; }, {}},
      {"schedules of an area", REQ_SCHEDULES_AREA,
       [](TDataStore* s, IRequestTarget* p) { return s->requestSchedulesByArea(p, "01"); },
       [=] { return kSched + std::string("AreaCd=01&TheaterCd=&MovieCd=&PlayYMD=") + auth; }, {}},
      {"schedules of an area and film", REQ_SCHEDULES_AREA,
       [](TDataStore* s, IRequestTarget* p) { return s->requestSchedulesByAreaMovie(p, "01", "M0001"); },
       [=] { return kSched + std::string("AreaCd=01&TheaterCd=&MovieCd=M0001&PlayYMD=") + auth; }, {}},
      {"schedules of an area and date", REQ_SCHEDULES_AREA,
       [](TDataStore* s, IRequestTarget* p) { return s->requestSchedulesByAreaDate(p, "20090515", "01"); },
       [=] { return kSched + std::string("AreaCd=01&TheaterCd=&MovieCd=&PlayYMD=20090515") + auth; }, {}},
      {"schedules of area, theater and film", REQ_SCHEDULES_AREA_THEATER_MOVIE,
       [](TDataStore* s, IRequestTarget* p) { return s->requestSchedulesAreaTheaterMovie(p); },
       [=] { return kSched + std::string("AreaCd=01&TheaterCd=0012&MovieCd=M0001&PlayYMD=") + auth; }, {}},
      {"all schedules", REQ_ALL_SCHEDULES, [](TDataStore* s, IRequestTarget* p) { return s->requestAllSchedules(p); },
       [=] { return kSched + std::string("AreaCd=&TheaterCd=&MovieCd=&PlayYMD=") + auth; }, {}},
      {"timetable", REQ_TIMETABLE,
       [](TDataStore* s, IRequestTarget* p) { return s->requestTimeTable(p, "0012", "M0001", "20090515"); },
       [=] { return std::string("R/RESERVE/SrvGetinfo.asmx/GetTimeTable?TheaterCd=0012&MovieCd=M0001&PlayYMD=20090515") + auth; },
       {}},
      {"running films", REQ_RUNNING_MOVIES, [](TDataStore* s, IRequestTarget* p) { return s->requestRunningMovies(p); },
       [] { return std::string("M/QEVWebservice/service.asmx/GetRunningMoive"); }, {}},
      {"coming films", REQ_COMING_MOVIES, [](TDataStore* s, IRequestTarget*) { return s->requestComingMovies(); },
       [] { return std::string("M/QEVWebservice/service.asmx/GetNextMovie"); }, {}},
      {"chart", REQ_CHART, [](TDataStore* s, IRequestTarget*) { return s->requestChart(); },
       [] { return std::string("M/qevwebservice/service.asmx/GetMovieChart?ChartType=R"); }, {}},
      {"running poster", REQ_POSTER_RUNNING,
       [](TDataStore* s, IRequestTarget* p) {
         // The fixture text is converted to CP949 before the reader parses it. The earlier details
         // are released before the list pointer is overwritten. Index 1 means the second row,
         // whose film code is the 30103 in the expected path.
         std::string running = cp949(readFixture("running.xml"));
         s->freeMovieDetails(0);
         s->runningMovieCount = TMovieListReader::readDetailRows(running.data(), running.size(), &s->runningMovies);
         return s->requestPosterByIndex(p, REQ_POSTER_RUNNING, 1);
       },
       [] { return std::string("P/Upload/Movie/30103/bp.gif"); }, {}},
      {"poster of one film", REQ_POSTER,
       [](TDataStore* s, IRequestTarget* p) { return s->requestPoster(p, REQ_POSTER, 4, "30101"); },
       [] { return std::string("P/Upload/Movie/30101/bp.gif"); }, {}},
      {"seat map", REQ_SEAT_MAP, [](TDataStore* s, IRequestTarget* p) { return s->requestSeatMap(p); },
       [] {
         // Both the screen and the play number appear in their changed form here, 03 and 2.
         return std::string(
             "R/RESERVE/SrvGetinfo.asmx/GetMap?TheaterCd=0012&ScreenCd=03&MovieCd=M0001&PlayYMD=20090515&PlayNum=2"
             "&SeatQty=2&AuthKey=ticket_mole");
       },
       {}},
      {"seat hold", REQ_RESERVE_SEATS,
       [](TDataStore* s, IRequestTarget* p) { return s->requestReserveSeats(p, "ignored", 9); },
       [] {
         // Neither the text nor the 9 passed to the call shows up in the URL: user id and user
         // name are both the handset's number, and the seats come from the store. The comma
         // between the seats must arrive as %2C.
         return "R/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX?UserId=" + enc(kPhone) + "&UserName=" + enc(kPhone) +
                "&JuminNo=" + enc(kJumin) +
                "&Theater=0012&Screen=03&PlayYMD=20090515&PlayNum=2&Seats=A01%2CA02&PlayCl=1&AuthKey=ticket_mole";
       },
       {{"UserId", kPhone}, {"UserName", kPhone}, {"JuminNo", kJumin}}},
      {"card payment", REQ_PAYMENT,
       [](TDataStore* s, IRequestTarget* p) {
         // Nearly all arguments are strings of digits, so the compiler cannot notice two of them
         // swapped. Distinct values make a swap visible: "12" must end up as cardPwd and "1012" as
         // validPeriod.
         return s->requestCardPayment(p, "1234567812345678", "12", "1012", "25000", "user1", "Hong",
                                      "7001011234567", "01099998888");
       },
       [] { return kBook + std::string("FINALEX") + cardTail(true); },
       {{"userId", "user1"}, {"userName", "Hong"}, {"juminNum", kJumin}}},
      {"card payment without another resident number", REQ_PAYMENT,
       [](TDataStore* s, IRequestTarget* p) {
         // A null second resident number drops its key. Compare the certification without a number
         // below, where the key stays and its value is empty.
         return s->requestCardPayment(p, "1234567812345678", "12", "1012", "25000", "user1", "Hong", nullptr,
                                      "01099998888");
       },
       [] { return kBook + std::string("FINALEX") + cardTail(false); },
       {{"userId", "user1"}, {"userName", "Hong"}, {"juminNum", kJumin}}},
      {"phone payment", REQ_PAYMENT,
       [](TDataStore* s, IRequestTarget* p) {
         // With no youth ticket both the count and the price of that kind must go out as 0,
         // although the store still holds a youth price of 7000.
         s->setKidCount("0");
         return s->requestPhonePayment(p, "123456");
       },
       [] {
         // generalCost is the price of one ticket here, 9000 and not 18000. The total is sent as
         // it was set and is not recomputed: 2 adults at 9000 would be 18000, yet 25000 is
         // expected.
         return kBook + std::string("FINALEX&booking_type=t&reserve_id=R77&hpnum=01012345678&hpjuminnum=") +
                enc(kJumin) + "&commid=YUX&hpprice=25000&mob_trans_no=MT1&hpsmsval=123456&phoneid=PID&userId=" +
                enc(kPhone) + "&userName=" + enc(kPhone) + "&juminNum=" + enc(kJumin) +
                "&phone_mobile=01012345678&generalCnt=2&generalCost=9000&studentCnt=0&studentCost=0"
                "&totalCost=25000&thearterCode=0012&screenCode=03&movieCode=M0001&qevYMD=20090515&playNum=2"
                "&jojoCode=1&timeCode=T1&req_site=YUX";
       },
       {{"hpjuminnum", kJumin}, {"userId", kPhone}, {"userName", kPhone}, {"juminNum", kJumin}}},
      {"unit prices", REQ_PRICE, [](TDataStore* s, IRequestTarget* p) { return s->requestPrice(p); },
       [] {
         // The stored date 20090515 is cut into year 2009, month 05 and day 15, with the zero of
         // the month kept.
         return kBook + std::string("PM&qevDay=15&qevMonth=05&qevYear=2009&jojoCode=1&juminNum=") + enc(kJumin) +
                "&movieCode=M0001&playNum=2&req_site=YUX&screenCode=03&thearterCode=0012&timeCode=T1";
       },
       {{"juminNum", kJumin}}},
      {"certification with the resident number", REQ_MOBILE_AUTH,
       [](TDataStore* s, IRequestTarget* p) { return s->requestMobileAuth(p, 1); },
       [] { return kBook + std::string("MOB&hpnum=01012345678&JuminNum=8001011234567&Commid=YUX&hpprice=25000"); },
       {}},
      {"certification without it", REQ_MOBILE_AUTH,
       [](TDataStore* s, IRequestTarget* p) { return s->requestMobileAuth(p, 0); },
       [] { return kBook + std::string("MOB&hpnum=01012345678&JuminNum=&Commid=YUX&hpprice=25000"); }, {}},
      {"reservation list", REQ_MY_RESERVATIONS,
       [](TDataStore* s, IRequestTarget* p) { return s->requestMyReservations(p, "user1", "8001011234567999"); },
       [] {
         // The call passes 16 digits and the URL carries only the first 13, so the trailing 999
         // must be gone before the value is enciphered.
         return "R/RESERVE/ticket/booking/MyReserveList.aspx?userId=" + enc("user1") + "&juminNo=" + enc(kJumin);
       },
       {{"userId", "user1"}, {"juminNo", kJumin}}},
      {"cancellation", REQ_CANCEL,
       [](TDataStore* s, IRequestTarget* p) { return s->requestCancel(p, "user1", "R77", "B 1&x=2", "20090515", "1340"); },
       [] {
         // The resident number is taken from the store, as the call has no argument for it. The
         // booking number holds a space, an ampersand and an equals sign to show that each is
         // escaped, the space as %20 and not as a plus.
         return "R/RESERVE/ticket/booking/MyReserveCancel.aspx?juminno=" + enc(kJumin) + "&userid=" + enc("user1") +
                "&reserve_id=R77&booking_no=B%201%26x%3D2&play_ymd=20090515&start_hm=1340";
       },
       {{"juminno", kJumin}, {"userid", "user1"}}},
  };
}

std::string withHosts(std::string url, const std::string& r, const std::string& m, const std::string& p) {
  char h = url[0];
  return "http://" + (h == 'R' ? r : h == 'M' ? m : p) + url.substr(1);
}

// Gives each of the three services a host name of its own, so a request built for the wrong one
// differs from its golden string. The reservation host has a port as well, which must survive into
// the URL.
class RequestUrls : public StoreFixture {
 protected:
  void SetUp() override {
    // The environment is set before the base set-up runs, so that whatever is created there
    // already finds these values. The last argument, 1, replaces a value that is already present.
    setenv("QEV_PHONE_NUMBER", kPhone, 1);
    setenv("QEV_RESERVE_HOST", "r.example:81", 1);
    setenv("QEV_MOVIE_HOST", "m.example", 1);
    setenv("QEV_POSTER_HOST", "p.example", 1);
    StoreFixture::SetUp();
  }
  void TearDown() override {
    StoreFixture::TearDown();
    datatest::StandIn::pointClientAway();
  }
};

TEST_F(RequestUrls, EveryTypeAsAGoldenString) {
  for (const UrlCase& c : cases()) {
    // Each row starts from a new singleton, so nothing a previous call cleared or sent can leak
    // into it. The fixture's pointer has to be fetched again, because the old object is gone.
    TDataStore::destroyInstance();
    store = TDataStore::getInstance();
    fillReservation(store);
    EXPECT_EQ(c.call(store, &page), 0) << c.name;
    EXPECT_EQ(store->webClient->getRequestType(), c.type) << c.name;
    // Not yet sent: no connection stands, the connect delay runs.
    EXPECT_EQ(store->webClient->currentUrl(), withHosts(c.url(), "r.example:81", "m.example", "p.example")) << c.name;
    // The calls for the coming films and the chart take no target, so on a new store the
    // completion target is still null after them.
    EXPECT_EQ(store->getCompletionTarget(), c.type == REQ_COMING_MOVIES || c.type == REQ_CHART ? nullptr : &page);
  }
}

TEST_F(RequestUrls, MissingRequiredValuesSendNothing) {
  fillReservation(store);
  // Seven digits: a date that is set but incomplete is refused just like the cleared one that
  // follows.
  store->setMovieDate("2009051");
  EXPECT_EQ(store->requestPrice(&page), -1);
  store->clearMovieDate();
  EXPECT_EQ(store->requestPrice(&page), -1);
  EXPECT_EQ(store->requestSeatMap(&page), -1);
  // This type is refused here even though a code is passed; the plain poster type took the same
  // code in the table above.
  EXPECT_EQ(store->requestPoster(&page, REQ_POSTER_RUNNING, 0, "30101"), -1);
  EXPECT_EQ(store->requestPoster(&page, REQ_POSTER, 0, nullptr), -1);
  // The code becomes a part of the path, so one containing slashes is refused outright instead of
  // being escaped.
  EXPECT_EQ(store->requestPoster(&page, REQ_POSTER, 0, "../../etc"), -1);
  EXPECT_EQ(store->requestPosterByIndex(&page, REQ_POSTER_RUNNING, 0), -1);  // no list
  // After all the refusals no URL stands, so none of them got as far as a request. The page is
  // nevertheless left as the completion target, so a refused call still changes that much.
  EXPECT_EQ(store->webClient->currentUrl(), "");
  EXPECT_EQ(store->getCompletionTarget(), &page);
}

TEST_F(RequestUrls, ValuesCannotAddKeysAndLongUrlsAreRefused) {
  // The ampersand and the equals sign go out as %26 and %3D, which keeps the whole text inside the
  // value of AreaCd.
  EXPECT_EQ(store->requestSchedulesByArea(&page, "01&AuthKey=evil"), 0);
  EXPECT_EQ(store->webClient->currentUrl(),
            "http://r.example:81/RESERVE/SrvGetinfo.asmx/GetSchedules?AreaCd=01%26AuthKey%3Devil&TheaterCd=&MovieCd="
            "&PlayYMD=&BookingType=&AuthKey=ticket_mole");
  // Drops the accepted request first; otherwise its URL could still stand and hide what the
  // refused one leaves.
  store->releaseConnection();
  std::string longArea(1000, 'a');
  EXPECT_EQ(store->requestSchedulesByArea(&page, longArea.c_str()), -1);
  EXPECT_EQ(store->webClient->currentUrl(), "");
}

// The longest URL the HTTP layer takes (1023 characters) is sent; one
// character more is refused before anything goes out.
TEST_F(RequestUrls, AUrlOfTheLimitIsSentAndOneCharacterMoreRefused) {
  ASSERT_EQ(store->requestSchedulesByArea(&page, ""), 0);
  // An empty area gives the length of the fixed part, 126 characters with this host. Each letter a
  // needs no escaping and adds exactly one, so areas of 897 and 898 letters reach 1023 and 1024.
  const size_t base = store->webClient->currentUrl().size();
  store->releaseConnection();
  for (size_t length : {size_t{1023}, size_t{1024}}) {
    SCOPED_TRACE(length);
    const std::string area(length - base, 'a');
    EXPECT_EQ(store->requestSchedulesByArea(&page, area.c_str()), length <= 1023 ? 0 : -1);
    EXPECT_EQ(store->webClient->currentUrl().size(), length <= 1023 ? length : 0u);
    store->releaseConnection();
  }
}

// The client itself takes a URL and a "HOST" value of up to 1023 characters
// each and refuses one more, whoever built them.
TEST_F(RequestUrls, TheClientTakesAUrlAndAHostOfTheLimitAndRefusesOneMore) {
  // These 17 characters count towards the length, so a URL of 1023 is filled up with 1006 letters.
  // No row may ask for fewer than 17, as the subtraction is unsigned.
  const std::string head = "http://r.example/";
  // Only one of the two lengths is at its limit in each row, so a refusal can be traced to the URL
  // or to the host.
  struct Case {
    size_t url, host;
    int result;
  } cases[] = {{1023, 9, 0}, {1024, 9, -1}, {30, 1023, 0}, {30, 1024, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "URL " << c.url << ", host " << c.host);
    const std::string url = head + std::string(c.url - head.size(), 'a');
    const std::string host(c.host, 'h');
    EXPECT_EQ(store->webClient->send(url.c_str(), host.c_str()), c.result);
    EXPECT_EQ(store->webClient->currentUrl(), c.result == 0 ? url : "");
    store->releaseConnection();
  }
}

// The phone-bill payment sends a unit price for every kind of ticket of
// which at least one is booked, down to exactly one, and "0" for none.
TEST_F(RequestUrls, PhonePaymentSendsTheUnitPriceFromOneTicketOn) {
  // Each expected fragment ends with an ampersand, so that a cost of 0 or 7000 cannot match the
  // beginning of a longer number. The row with 2 and 3 tickets shows that the price is not
  // multiplied by the count.
  struct Case {
    const char* adults;
    const char* youths;
    const char* costs;
  } cases[] = {
      {"1", "0", "&generalCnt=1&generalCost=9000&studentCnt=0&studentCost=0&"},
      {"0", "1", "&generalCnt=0&generalCost=0&studentCnt=1&studentCost=7000&"},
      {"1", "1", "&generalCnt=1&generalCost=9000&studentCnt=1&studentCost=7000&"},
      {"0", "0", "&generalCnt=0&generalCost=0&studentCnt=0&studentCost=0&"},
      {"2", "3", "&generalCnt=2&generalCost=9000&studentCnt=3&studentCost=7000&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.adults << " adults, " << c.youths << " youths");
    TDataStore::destroyInstance();
    store = TDataStore::getInstance();
    fillReservation(store);
    store->setAdultCount(c.adults);
    store->setKidCount(c.youths);
    ASSERT_EQ(store->requestPhonePayment(&page, "123456"), 0);
    EXPECT_NE(store->webClient->currentUrl().find(c.costs), std::string::npos) << store->webClient->currentUrl();
  }
}

// A unit price not read yet (0) stops a payment for that kind of ticket from
// one ticket on; a kind with no ticket pays nothing and needs no price.
TEST_F(RequestUrls, PhonePaymentNeedsTheUnitPriceOfEveryKindBooked) {
  // A price of 1 is the smallest that must pass, next to 0, which must not. In the accepted rows
  // the kind without a ticket has price 0 and does no harm.
  struct Case {
    const char* adults;
    const char* youths;
    int adultPrice, youthPrice;
    int result;
  } cases[] = {
      {"1", "0", 0, 7000, -1}, {"1", "0", 1, 0, 0},  {"0", "0", 0, 0, 0},
      {"0", "1", 9000, 0, -1}, {"0", "1", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.adults << " adults at " << c.adultPrice << ", " << c.youths
                                    << " youths at " << c.youthPrice);
    TDataStore::destroyInstance();
    store = TDataStore::getInstance();
    fillReservation(store);
    store->setAdultCount(c.adults);
    store->setKidCount(c.youths);
    // Has to come after fillReservation, which sets both prices to 9000 and 7000.
    store->adultUnitPrice = c.adultPrice;
    store->youthUnitPrice = c.youthPrice;
    EXPECT_EQ(store->requestPhonePayment(&page, "123456"), c.result);
    // Ties the two outcomes together: a URL stands exactly when the call returned 0.
    EXPECT_EQ(store->webClient->currentUrl().empty(), c.result != 0);
  }
}

// A poster by its list index: the first and the last row of the list are
// asked for, the places before and after it are refused.
TEST_F(RequestUrls, APosterByIndexIsAskedOnlyInsideItsList) {
  const int count = 3;
  // One row more than the count is allocated and given a valid code, 30103. Should the upper bound
  // slip by one, the call would build a real URL and fail the comparison instead of reading
  // outside the array. calloc leaves the other fields zero.
  auto* rows = static_cast<TMovieDetailRow*>(calloc(count + 1, sizeof(TMovieDetailRow)));
  for (int i = 0; i <= count; ++i) rows[i].MovieIdx = strdup(("3010" + std::to_string(i)).c_str());
  store->runningMovies = rows;
  store->runningMovieCount = count;
  for (int index : {-1, 0, count - 1, count}) {
    SCOPED_TRACE(index);
    const bool inside = index >= 0 && index < count;
    EXPECT_EQ(store->requestPosterByIndex(&page, REQ_POSTER_RUNNING, index), inside ? 0 : -1);
    EXPECT_EQ(store->webClient->currentUrl(),
              inside ? "http://p.example/Upload/Movie/3010" + std::to_string(index) + "/bp.gif" : "");
    store->releaseConnection();
  }
  // The count handed to the store is 3, so this extra row lies outside its list. Setting the
  // pointer to null keeps the freed string from being reached through the array, which stays with
  // the store.
  free(rows[count].MovieIdx);  // the row past the count is the test's own
  rows[count].MovieIdx = nullptr;
}

// What the client sent, deciphered values included.
class RequestUrlsAtTheStandIn : public StandInFixture {
 protected:
  // With personal values revealed, the log entries carry the deciphered values that the comparison
  // below reads.
  RequestUrlsAtTheStandIn() : StandInFixture(/*revealPersonal=*/true) {}
};

// Splits "path?k=v&k=v" into the path and the pairs.
void splitUrl(const std::string& url, std::string* path, std::vector<std::pair<std::string, std::string>>* pairs) {
  size_t start = url.find('/', 7);
  size_t q = url.find('?', start);
  *path = url.substr(start, q == std::string::npos ? std::string::npos : q - start);
  if (q == std::string::npos) return;
  std::string query = url.substr(q + 1);
  size_t pos = 0;
  // The position may equal the length when the query is empty or ends in an ampersand; the piece
  // is then empty and is skipped. Values stay percent-encoded, the caller decodes them.
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    // Splits at the first equals sign only, so later ones belong to the value. A piece without one
    // becomes a key with an empty value.
    size_t eq = pair.find('=');
    if (!pair.empty()) pairs->emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    if (amp == std::string::npos) break;
    pos = amp + 1;
  }
}

TEST_F(RequestUrlsAtTheStandIn, TheServiceReceivesTheSameKeysAndValues) {
  // A single service plays all three hosts here, so every placeholder is replaced by the same
  // address.
  const std::string h = standin->hostPort();
  for (const UrlCase& c : cases()) {
    if (c.type == REQ_RUNNING_MOVIES || c.type == REQ_COMING_MOVIES || c.type == REQ_CHART ||
        c.type == REQ_POSTER_RUNNING)
      continue;  // they start the film-list chain: see the poster chain tests
    // The log and the page's calls are emptied for each row. Several rows share a type, such as
    // the three area schedules, and an old call would otherwise end the wait at once.
    standin->clearLog();
    page.calls.clear();
    // The store is kept from row to row in this test, so this also restores what an earlier call
    // cleared or changed, such as the youth count of the phone payment.
    fillReservation(store);
    ASSERT_EQ(c.call(store, &page), 0) << c.name;
    ASSERT_TRUE(runUntil([&] { return page.hasType(c.type); })) << c.name;
    std::vector<Json> log = standin->log();
    ASSERT_EQ(log.size(), 1u) << c.name;
    const Json& e = log[0];
    std::string path;
    std::vector<std::pair<std::string, std::string>> pairs;
    splitUrl(withHosts(c.url(), h, h, h), &path, &pairs);
    EXPECT_EQ(e.at("path"), path) << c.name;
    // The card payments carry a user id and a user name apart, to tell
    // their keys apart; the service takes both only as the handset's
    // number, and refuses them for it once it has read them.
    const auto id = c.plain.find("userId"), name = c.plain.find("userName");
    // Only the card rows, with "user1" and "Hong", take this branch. The phone payment has the
    // same number under both keys, and the seat hold spells its keys with a capital U, so find
    // does not match them; both must show no deviation.
    if (id != c.plain.end() && name != c.plain.end() && id->second != name->second) {
      EXPECT_EQ(e.at("deviation"), "userName differs from userId: both carry the handset's number") << c.name;
    } else {
      EXPECT_TRUE(e.at("deviation").is_null()) << c.name << ": " << e.at("deviation");
    }
    const Json& keys = e.at("keys");
    // Equal sizes are required before the loop, as it reads both lists by one index. Comparing
    // place by place also checks the order of the keys.
    ASSERT_EQ(keys.size(), pairs.size()) << c.name;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const std::string& key = pairs[i].first;
      EXPECT_EQ(keys.at(i), key) << c.name;
      if (key == "cardNum" || key == "cardPwd") continue;  // masked in the log
      // An enciphered key is checked by its plain value; any other is percent-decoded first, so
      // that A01%2CA02 is compared as "A01,A02".
      auto plain = c.plain.find(key);
      if (plain != c.plain.end())
        EXPECT_EQ(e.at("deciphered").at(key), plain->second) << c.name << " " << key;
      else
        EXPECT_EQ(e.at("query").at(key), percentDecode(pairs[i].second)) << c.name << " " << key;
    }
  }
}

// Every request type the client sends, as it sends it: the requests above
// (the card payment with the handset's number as user id and user name, as
// the card page gives them), then the film lists with their chain, the
// posters of both lists and one poster by its code. None deviates from the
// form the services expect.
TEST_F(RequestUrlsAtTheStandIn, EveryRequestTypeAsTheClientSendsItPassesEveryCheck) {
  std::set<int> sent;
  for (const UrlCase& c : cases()) {
    if (c.type == REQ_RUNNING_MOVIES || c.type == REQ_COMING_MOVIES || c.type == REQ_CHART ||
        c.type == REQ_POSTER_RUNNING || c.type == REQ_PAYMENT)
      continue;
    page.calls.clear();
    fillReservation(store);
    ASSERT_EQ(c.call(store, &page), 0) << c.name;
    ASSERT_TRUE(runUntil([&] { return page.hasType(c.type); })) << c.name;
    sent.insert(c.type);
  }
  // Sends the card payment once with and once without a second resident number, so both forms of
  // the request go through the service's checks.
  for (bool other : {true, false}) {
    page.calls.clear();
    fillReservation(store);
    ASSERT_EQ(store->requestCardPayment(&page, "1234567812345678", "12", "9912", "25000", kPhone, kPhone,
                                        other ? "7001011234567" : nullptr, kPhone),
              0);
    ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_PAYMENT); }));
  }
  sent.insert(REQ_PAYMENT);
  // The chain: both lists, the chart, every poster of the two lists.
  page.calls.clear();
  // This one call sets off the whole chain; the test makes no separate request for the coming
  // films, the chart or the posters of the lists.
  ASSERT_EQ(store->requestRunningMovies(&page), 0);
  ASSERT_TRUE(runUntil([&] { return page.has(REQ_POSTER_COMING, 100) || page.has(REQ_CHART, 100); }));
  // The types of the chain are entered by hand, so the set alone does not prove that they were
  // sent. The poster checks that follow give evidence from the page and from the log.
  for (int type : {REQ_RUNNING_MOVIES, REQ_COMING_MOVIES, REQ_CHART, REQ_POSTER_RUNNING, REQ_POSTER_COMING})
    sent.insert(type);
  EXPECT_TRUE(page.has(REQ_POSTER_RUNNING, 0));
  EXPECT_TRUE(page.has(REQ_POSTER_COMING, 0));
  // Every type there is but the two unused ones.
  std::set<int> all;
  // Relies on the types being numbered without gaps from 0 up to REQ_ALL_SCHEDULES as the last. A
  // type added below that end makes the comparison fail until a request of it is sent above; one
  // added after it would go unnoticed.
  for (int type = 0; type <= REQ_ALL_SCHEDULES; ++type)
    if (type != REQ_UNUSED_7 && type != REQ_UNUSED_9) all.insert(type);
  EXPECT_EQ(sent, all);
  size_t posters = 0;
  // rfind with position 0 can match only at the beginning, so this counts the paths that start
  // with the poster folder; each true adds 1.
  for (const Json& e : standin->log())
    posters += e.at("path").get<std::string>().rfind("/Upload/Movie/", 0) == 0;
  EXPECT_GE(posters, 12u);  // both lists' (one of them perhaps fetched by its code before)
  // The log is not cleared during this test, and comparing with an empty list makes a failure
  // print the deviations themselves.
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

}  // namespace
