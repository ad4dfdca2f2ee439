// The client's whole data path against the stand-in service: areas,
// theaters, dates, timetable, seat map, seat hold, prices, card payment,
// the reservation list and the cancellation.
#include "support/StandInFixture.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"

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
              return store->requestCardPayment(&page, "1234567812345678", "12", "1012", total.c_str(), phone, phone,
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

}  // namespace
