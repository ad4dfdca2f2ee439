#pragma once
// Every page as the application makes it (the start page aside, which only
// receives the user at the end), against the stand-in: the four booking
// paths from the reservation menu (or the detail page) to the summary, and
// the two ways to pay, driven as a user does.
#include "BookingPathsFixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/pages/spine/TNumberPad.h"
#include "base/TTimeSpan.h"
#include "app/pages/payment/TPagePayDone.h"
#include "app/pages/payment/TPageRsvList.h"
#include "app/pages/payment/TPageRsvPhoneStep2.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/browsing/TPageMovieWideInfo.h"
#include "graphics/CZimGraphics.h"
#include "ids/PageMovieInfo.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageScrap.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvList.h"
#include "ids/PageRsvMovieInfo.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"

namespace pagestest {

inline TPage* makeClientPages(int n) {
  if (n == PAGE_MOVIE_INFO) return new RecordingPage(n);
  return pageLine(n)->make();
}

enum class Path { ByFilm, ByTheater, ByDate, FromTheDetailPage };
enum class Pay { Card, PhoneBill };

constexpr const char* kJuminTyped = "9001011234568";  // what fromTheCheckToSeatsHeld types

class ClientPathsFixture : public BookingPathsFixture {
 protected:
  TPageManager::PageFactory pageFactory() const override { return &makeClientPages; }
  bool revealPersonal() const override { return true; }  // the texted code in the log

  int top() const { return stackPages().back(); }
  bool reach(int page) { return until([&] { return top() == page; }); }

  // From the reservation menu (or the detail page) to the summary with the
  // seats held.
  void book(Path path) {
    switch (path) {
      case Path::ByFilm:
        startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
        choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_PLACE);
        choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
        choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
        ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
        break;
      case Path::ByTheater:
        startPath(PageRsv::ByTheater, PAGE_RSV_PLACE);
        choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
        choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_MOV);
        choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_DATE_TIME);
        ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
        break;
      case Path::ByDate: {
        // Today on the month shown: chosen, then pressed again.
        startPath(PageRsv::ByDate, PAGE_RSV_DATE);
        const uint32_t cell = PageRsvDate::Day0 + static_cast<uint32_t>(todayCell());
        tap(PAGE_RSV_DATE, cell);
        settle(100);
        tap(PAGE_RSV_DATE, cell);
        ASSERT_TRUE(reach(PAGE_RSV_PLACE));
        reached(PAGE_RSV_PLACE);
        choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
        choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_MOV);
        choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_CUR_DATE_TIME);
        ASSERT_NO_FATAL_FAILURE(chooseShowRow(PAGE_RSV_CUR_DATE_TIME, TPageRsvCurDateTime::kRowIdBase, 20));
        break;
      }
      case Path::FromTheDetailPage: {
        // The film lists loaded as the start page leaves them; the detail
        // page of a running film, its reserve button.
        datatest::Recorder lists;
        store()->requestRunningMovies(&lists);
        ASSERT_TRUE(datatest::runUntil([&] { return lists.hasType(REQ_CHART); }));
        store()->clearCompletionTarget(&lists);
        store()->setCurrentMovie("30103");
        show(PAGE_MOVIE_INFO_DETAIL);
        tap(PAGE_MOVIE_INFO_DETAIL, PageMovieInfoDetail::Reserve);
        ASSERT_TRUE(reach(PAGE_RSV_MOV));
        reached(PAGE_RSV_MOV);
        choose(PAGE_RSV_MOV, 0, PAGE_RSV_PLACE);
        choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
        choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
        ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
        break;
      }
    }
    ASSERT_NO_FATAL_FAILURE(fromTheCheckToSeatsHeld());
    ASSERT_TRUE(reach(PAGE_RSV_PAY_INFO));
    reached(PAGE_RSV_PAY_INFO);
  }
  // The index of today's cell on the date page (weeks from Sunday), by the
  // clock the pages read.
  static int todayCell() {
    const TTimeSpan now = TTimeSpan::now();
    const int day = now.getDay();
    return ((now.getDayOfWeek() - (day - 1) % 7) + 7) % 7 + day - 1;
  }

  // From the summary to the payment-complete page.
  void pay(Pay way) {
    if (way == Pay::Card) {
      tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
      ASSERT_TRUE(reach(PAGE_RSV_CARD_SORT));
      reached(PAGE_RSV_CARD_SORT);
      tap(PAGE_RSV_CARD_SORT, 57000);  // the first company, BC
      ASSERT_TRUE(reach(PAGE_RSV_CARD));
      reached(PAGE_RSV_CARD);
      tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
      settle(600);  // the keypad slides up
      typeKeys("1234567812345678129912");
      tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
      settle(600);
      tap(PAGE_RSV_CARD, PageRsvCard::Pay);
    } else {
      tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
      ASSERT_TRUE(reach(PAGE_RSV_PHONE_STEP2));
      reached(PAGE_RSV_PHONE_STEP2);
      auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
      tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
      ASSERT_TRUE(until([&] { return !phone->isBusy(); }));
      ASSERT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
      const std::string code = textedCode();
      ASSERT_EQ(code.size(), 6u);
      tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
      settle(600);
      typeKeys(code.c_str());
      tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
      settle(600);
      tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
    }
    ASSERT_TRUE(reach(PAGE_PAY_DONE)) << store()->serverMessage;
    reached(PAGE_PAY_DONE);
    // The choices stay below the result; no payment page does (nothing
    // filled in is kept), nor any page after the theater's.
    for (int n : stackPages())
      EXPECT_TRUE(n == PAGE_MOVIE_INFO || n == PAGE_MOVIE_INFO_DETAIL || (n >= PAGE_RSV && n <= PAGE_RSV_DATE) ||
                  n == PAGE_PAY_DONE)
          << n;
    EXPECT_EQ(store()->paymentKind, way == Pay::Card ? PAGE_RSV_CARD : PAGE_RSV_PHONE_STEP2);
    ASSERT_NE(store()->reservation.booking_no, nullptr);
  }
  // The code of the last certification, as the handset shows it.
  std::string textedCode() const {
    std::string code;
    for (const datatest::Json& e : logOf(kBookingPath))
      if (e.contains("note") && e.at("note").is_object() && e.at("note").contains("sms_code"))
        code = e.at("note").at("sms_code").get<std::string>();
    return code;
  }
  std::map<std::string, std::string> serviceBookings() const { return standin->bookings(); }
  // Booked and paid along a path; the booking number.
  std::string bookAndPay(Path path, Pay way) {
    book(path);
    if (HasFatalFailure()) return "";
    pay(way);
    if (HasFatalFailure()) return "";
    const std::string no = store()->reservation.booking_no;
    EXPECT_EQ(serviceBookings()[no], "paid");
    EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
    return no;
  }
  // Reservation menu, my reservations, the resident number the bookings
  // were made with: the list.
  void openMyReservations() {
    show(PAGE_RSV);
    tap(PAGE_RSV, PageRsv::MyReservations);
    ASSERT_TRUE(reach(PAGE_RSV_ID_CHECK));
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(reach(PAGE_RSV_LIST));
  }
  // The question on top answered yes by the select key, as a user does.
  void answerYes() {
    settle(1000);  // the box's opening zoom
    TAppMessageBox* box = boxOnTop();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->focusButton(3));
    press(ZIM_KEY_SELECT);
  }
  // The payment-complete page left by its button; the start page.
  void leavePayDone() {
    tap(PAGE_PAY_DONE, PageRsvMovieInfo::Done);
    ASSERT_TRUE(reach(PAGE_MOVIE_INFO));
  }
};

}  // namespace pagestest
