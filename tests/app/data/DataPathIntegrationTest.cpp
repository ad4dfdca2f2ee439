// The client's whole data path against the stand-in service: areas,
// theaters, dates, timetable, seat map, seat hold, prices, card payment,
// the reservation list and the cancellation.
#include "support/StandInFixture.h"
#include "app/data/TRequestType.h"
#include "app/data/ReplyEncoding.h"
#include "app/data/TWebClient.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>


using namespace datatest;

namespace {

class DataPath : public StandInFixture {
 protected:
  DataPath() : StandInFixture(/*revealPersonal=*/true) {}
  int request(int type, const std::function<int()>& call) {
    page.calls.clear();
    if (call() != 0) return -1000;
    if (!runUntil([&] { return page.hasType(type); })) return -2000;
    return page.calls.back().second;
  }
};

TEST_F(DataPath, FromTheAreaListToACancelledBooking) {
  const char* phone = "01012345678";
  const char* jumin = "8001011234567";
  ASSERT_EQ(request(REQ_AREAS, [&] { return store->requestAreas(&page); }), 100);
  ASSERT_GE(store->areaCount, 1);
  EXPECT_EQ(str(store->areas[0].AreaName), cp949("서울"));
  store->setAreaCode(store->areas[0].AreaCd);

  ASSERT_EQ(request(REQ_SCHEDULES_AREA, [&] { return store->requestSchedulesByArea(&page, store->reservation.AreaCode); }), 100);
  ASSERT_GE(store->theaterCount, 1);
  EXPECT_EQ(str(store->theaters[0].TheaterCd), "1001");
  store->setTheaterCode(store->theaters[0].TheaterCd);

  ASSERT_EQ(request(REQ_SCHEDULES_THEATER_DATE, [&] { return store->requestMovieSchedules(&page); }), 100);
  ASSERT_EQ(store->playDateCount, 7);
  // The second show day: tomorrow, so that every show is still to come.
  std::string date = str(store->playDates[1]);
  EXPECT_EQ(date.size(), 8u);
  store->setMovieDate(date.c_str());

  ASSERT_EQ(request(REQ_TIMETABLE, [&] { return store->requestTimeTable(&page, "1001", "", date.c_str()); }), 100);
  ASSERT_GE(store->timetableCount, 1);
  TTimeTableRow* show = store->getTimetableRow(2);
  ASSERT_NE(show, nullptr);
  store->setMovieCode(show->Movie);
  store->setScreenNum(show->Screen);
  store->setScreenSchedule(show->PlayNum);
  store->setJojoCode(show->PlayCl);
  store->setTimeCode(show->StartHHMM);
  store->setAdultCount("2");
  store->setKidCount("0");

  ASSERT_EQ(request(REQ_SEAT_MAP, [&] { return store->requestSeatMap(&page); }), 100);
  ASSERT_GT(store->seatMap.rows, 0);
  std::string seats;
  int picked = 0;
  for (int r = 0; r < store->seatMap.rows && picked < 2; ++r)
    for (int c = 0; c < store->seatMap.columns && picked < 2; ++c)
      if (store->seatMap.status[r][c] == 'Y') {
        if (picked++) seats += ",";
        seats += store->seatMap.codes[r][c];
      }
  ASSERT_EQ(picked, 2);
  store->setSeatCode(seats.c_str());
  store->setJumin(jumin);

  ASSERT_EQ(request(REQ_RESERVE_SEATS, [&] { return store->requestReserveSeats(&page, seats.c_str(), 2); }), 100);
  ASSERT_NE(store->reservation.SeatReseserveCode, nullptr);

  ASSERT_EQ(request(REQ_PRICE, [&] { return store->requestPrice(&page); }), 100);
  ASSERT_GT(store->adultUnitPrice, 0);
  std::string total = std::to_string(2 * store->adultUnitPrice);
  store->setTotalMoney(total.c_str());
  store->setAdultCost(std::to_string(store->adultUnitPrice).c_str());
  store->setKidCost("0");
  store->setCardCode("BCC");

  ASSERT_EQ(request(REQ_PAYMENT, [&] {
              return store->requestCardPayment(&page, "1234567812345678", "12", "9912", total.c_str(), phone, phone,
                                               nullptr, phone);
            }),
            100)
      << store->serverMessage;
  ASSERT_NE(store->reservation.booking_no, nullptr);
  EXPECT_EQ(store->paymentKind, 13);
  // The URL with the card data is not kept once its request has ended.
  EXPECT_EQ(store->webClient->currentUrl(), "");
  std::string bookingNo = store->reservation.booking_no;

  ASSERT_EQ(request(REQ_MY_RESERVATIONS, [&] { return store->requestMyReservations(&page, phone, jumin); }), 100);
  ASSERT_EQ(store->myReservationCount, 1);
  const TMyReservationRow& mine = store->myReservations[0];
  EXPECT_EQ(str(mine.BookingNo), bookingNo);
  EXPECT_EQ(str(mine.Seats), seats);
  EXPECT_EQ(str(mine.PayTotal), total);
  std::string reserveId = mine.ReserveId, playDate = mine.PlayYMD, start = mine.StartHM;

  auto cancel = [&] {
    return store->requestCancel(&page, phone, reserveId.c_str(), bookingNo.c_str(), playDate.c_str(), start.c_str());
  };
  ASSERT_EQ(request(REQ_CANCEL, cancel), 100) << store->serverMessage;
  EXPECT_STREQ(store->serverMessage, "");
  EXPECT_EQ(request(REQ_CANCEL, cancel), -1);
  EXPECT_EQ(std::string(store->serverMessage), cp949("이미 취소된 예매입니다."));

  // What the service deciphered is what the client was given.
  for (const Json& e : logOf("/RESERVE/ticket/booking/MyReserveCancel.aspx")) {
    EXPECT_EQ(e.at("deciphered").at("juminno"), jumin);
    EXPECT_EQ(e.at("deciphered").at("userid"), phone);
  }
  // Every request was in the form the services expect.
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// The running films of a catalogue of 20000: the reply (25 MB), received by
// the web client and read where it was received, keeps the first 1000
// records of each table, the index rows in the reply's order and the detail
// rows in descending MovieIdx, exactly as the whole reply converted and
// searched record by record gives them; what the readers skip was never
// held.
class LargeReply : public StandInFixture {
 protected:
  LargeReply() : StandInFixture(false, 20000) {}
  // A body of 25 MB is over the default bound of the bodies taken.
  void SetUp() override {
    setenv("QEV_HTTP_MAX_BODY", "67108864", 1);
    StandInFixture::SetUp();
    host::reloadSettings();
  }
  void TearDown() override {
    unsetenv("QEV_HTTP_MAX_BODY");
    StandInFixture::TearDown();
  }
  // The first 1000 records open ... close between the first first and the
  // first bound of the converted text, each as the values of its fields.
  static std::vector<std::vector<std::string>> records(const std::string& text, const std::string& first,
                                                       const std::string& bound, const std::string& open,
                                                       const std::string& close,
                                                       const std::vector<std::string>& fields) {
    std::vector<std::vector<std::string>> out;
    const size_t begin = text.find(first), end = text.find(bound, begin + first.size());
    for (size_t at = begin; out.size() < 1000;) {
      at = text.find(open, at);
      const size_t stop = at < end ? text.find(close, at) : std::string::npos;
      if (stop == std::string::npos || stop > end) break;
      const std::string record = text.substr(at, stop - at);
      std::vector<std::string> values;
      for (const std::string& f : fields) {
        const size_t a = record.find("<" + f + ">") + f.size() + 2;
        values.push_back(record.substr(a, record.find("</" + f + ">", a) - a));
      }
      out.push_back(values);
      at = stop + close.size();
    }
    return out;
  }
};

TEST_F(LargeReply, TwentyThousandFilmsKeepTheThousandRecordsOfEachTableInTheirOrder) {
  int status = 0;
  const std::string reply = standin->getAsClient("/QEVWebservice/service.asmx/GetRunningMoive", &status);
  ASSERT_EQ(status, 200);
  ASSERT_GT(reply.size(), 20u << 20);
  std::vector<char> converted(reply.size() + kXmlToEucKrExtra);
  const int n = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()), converted.data(),
                                  static_cast<int>(converted.size()));
  ASSERT_GT(n, 0);
  const std::string whole(converted.data(), static_cast<size_t>(n));
  const auto index = records(whole, "<Table diffgr", "<Table1 diffgr", "<Table diffgr", "</Table>",
                             {"MovieIdx", "QEVCode", "KoreaTitle"});
  auto details = records(whole, "<Table1 diffgr", "<Table2 diffgr", "<Table1 diffgr", "</Table1>",
                         {"MovieIdx", "GroupTitle", "OpenDate", "NowTicketRank"});
  ASSERT_EQ(index.size(), 1000u);
  ASSERT_EQ(details.size(), 1000u);
  std::sort(details.begin(), details.end(), [](const auto& a, const auto& b) { return a[0] > b[0]; });

  // Asked as the start page asks; the chain's next request (the coming
  // films) follows once the list is read.
  ASSERT_EQ(store->requestRunningMovies(&page), 0);
  ASSERT_TRUE(runUntil([&] { return store->runningMovieCount > 0; }));
  const TWebClient::ReplySize size = TWebClient::getInstance()->lastReply();
  EXPECT_EQ(size.received, static_cast<int>(reply.size()));
  // The two tables' first thousand records, and the tags around them.
  EXPECT_LT(size.kept, static_cast<int>(reply.size() / 10));
  ASSERT_EQ(store->runningIndexCount, 1000);
  ASSERT_EQ(store->runningMovieCount, 1000);
  for (int i = 0; i < 1000; ++i) {
    SCOPED_TRACE(i);
    const TMovieIndexRow& r = store->runningIndex[i];
    ASSERT_EQ((std::vector<std::string>{str(r.MovieIdx), str(r.QEVCode), str(r.KoreaTitle)}), index[static_cast<size_t>(i)]);
    const TMovieDetailRow& d = store->runningMovies[i];
    ASSERT_EQ((std::vector<std::string>{str(d.MovieIdx), str(d.GroupTitle), str(d.OpenDate),
                                        std::to_string(d.NowTicketRank)}),
              details[static_cast<size_t>(i)]);
  }
}

}  // namespace
