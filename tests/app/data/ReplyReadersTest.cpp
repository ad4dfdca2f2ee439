// The readers of every reply format, fed through the reply dispatcher the
// way the web client hands bodies over.
#include "support/StoreFixture.h"
#include "app/data/TBookingReader.h"
#include "app/data/TDataText.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace datatest;

namespace {

class ReplyReaders : public StoreFixture {};

std::string repeatRecords(const std::string& record, int n) {
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?><List>";
  for (int i = 0; i < n; ++i) s += record;
  return s + "</List>";
}

TEST_F(ReplyReaders, AreasAreConvertedAndReadWithMissingFieldsNull) {
  reply(REQ_AREAS, readFixture("areas.xml"));
  ASSERT_EQ(store->areaCount, 3);
  EXPECT_EQ(str(store->areas[0].AreaCd), "01");
  EXPECT_EQ(str(store->areas[0].AreaName), cp949("서울"));
  EXPECT_EQ(str(store->areas[1].AreaName), cp949("경기"));
  EXPECT_EQ(store->areas[2].AreaName, nullptr);
  EXPECT_TRUE(page.has(REQ_AREAS, 100));

  // An empty body cannot be converted: refused, the old rows stay.
  store->onReply(REQ_AREAS, 100, "", 0);
  EXPECT_TRUE(page.has(REQ_AREAS, -1));
  EXPECT_EQ(store->areaCount, 3);
}

// A reply that converts to no text at all (one character neither ASCII nor
// Hangul) was converted, but it answers nothing: a list that yields no row
// and no date is refused, so that the page says so, and so is the chart; a
// cancellation whose result cannot be found may have been carried out
// (outcome unknown).
TEST_F(ReplyReaders, AReplyConvertedToNothingAnswersNothing) {
  const std::pair<int, int> cases[] = {{REQ_AREAS, -1},          {REQ_SCHEDULES, -1}, {REQ_SCHEDULES_AREA, -1},
                                       {REQ_SCHEDULES_THEATER_DATE, -1}, {REQ_CHART, -1},  {REQ_CANCEL, -24}};
  for (auto [type, status] : cases) {
    SCOPED_TRACE(type);
    page.calls.clear();
    reply(type, "\xE2\x80\xA2");  // a bullet
    ASSERT_FALSE(page.calls.empty());
    EXPECT_EQ(page.calls.back(), std::make_pair(type, status));
  }
  EXPECT_EQ(store->areaCount, 0);
  // The shortest reply, one byte, is converted too.
  reply(REQ_AREAS, "x");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), -1));
  // A film list converted to nothing is no list either: refused, and the
  // list read before stays.
  reply(REQ_RUNNING_MOVIES, readFixture("running.xml"));
  ASSERT_EQ(store->runningMovieCount, 3);
  store->releaseConnection();
  store->setCompletionTarget(&page);
  reply(REQ_RUNNING_MOVIES, "\xE2\x80\xA2");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_RUNNING_MOVIES), -1));
  EXPECT_EQ(store->runningMovieCount, 3);
  EXPECT_EQ(store->runningIndexCount, 3);
  store->releaseConnection();
}

// The start's three lists: the service's DataSet diffgram with its rows, or
// with none (an empty list: its records left out, or the diffgram empty, as
// a DataSet without rows is written). A body that is no reply of the
// service, another service's list, or the service's other list in place of
// the one asked for is a failure of the request, and the load goes no
// further: no next list is asked for, no poster fetched.
TEST_F(ReplyReaders, TheFilmListsAndTheChartAreTheirListsOrAFailure) {
  const std::string running = readFixture("running.xml"), coming = readFixture("coming.xml");
  const std::string chart = readFixture("chart.xml");
  const std::string noRowsRunning =
      withoutRecords(running, {{"<Table diffgr", "</Table>"}, {"<Table1 diffgr", "</Table1>"}});
  const std::string noRowsChart = withoutRecords(chart, {{"<Table diffgr", "</Table>"}});
  const std::string emptyDiffgram =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DataSet xmlns=\"http://tempuri.org/\">\r\n"
      "  <xs:schema id=\"NewDataSet\"><xs:element name=\"NewDataSet\" /></xs:schema>\r\n"
      "  <diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
      "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\" />\r\n</DataSet>";
  // The stand-in's garbage: a 200 reply whose body is no reply of the service.
  static const char kGarbage[] = "\x00\xff<html>gateway \x8f\xa1</html>&&==\r\n";
  const std::string garbage(kGarbage, sizeof kGarbage - 1);
  // A record of a list cut before its end: records, no row.
  const std::string cut = running.substr(0, running.find("</KoreaTitle>"));
  struct Case {
    const char* what;
    int type;
    std::string body;
    int rows;  // the rows of the list taken; -1: a failure
  };
  const Case cases[] = {
      {"running films", REQ_RUNNING_MOVIES, running, 3},
      {"running films, no rows", REQ_RUNNING_MOVIES, noRowsRunning, 0},
      {"running films, an empty diffgram", REQ_RUNNING_MOVIES, emptyDiffgram, 0},
      {"garbage for the running films", REQ_RUNNING_MOVIES, garbage, -1},
      {"the chart for the running films", REQ_RUNNING_MOVIES, chart, -1},
      {"the areas for the running films", REQ_RUNNING_MOVIES, readFixture("areas.xml"), -1},
      {"running films cut in their first record", REQ_RUNNING_MOVIES, cut, -1},
      {"coming films", REQ_COMING_MOVIES, coming, 3},
      {"coming films, an empty diffgram", REQ_COMING_MOVIES, emptyDiffgram, 0},
      {"garbage for the coming films", REQ_COMING_MOVIES, garbage, -1},
      {"the chart for the coming films", REQ_COMING_MOVIES, chart, -1},
      {"the chart", REQ_CHART, chart, 3},
      {"the chart, no rows", REQ_CHART, noRowsChart, 0},
      {"the chart, an empty diffgram", REQ_CHART, emptyDiffgram, 0},
      {"garbage for the chart", REQ_CHART, garbage, -1},
      {"the running films for the chart", REQ_CHART, running, -1},
      {"the seat map for the chart", REQ_CHART, readFixture("seatmap.xml"), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page.calls.clear();
    reply(c.type, c.body);
    const std::string next = store->webClient->currentUrl();
    if (c.rows < 0) {
      EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{c.type, -1}}));
      EXPECT_EQ(next, "");
      continue;
    }
    if (c.type == REQ_CHART) {
      // The chart's first call, then the posters (none: the lists are
      // empty here) and the final call.
      EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_CHART, 0}, {REQ_CHART, 100}}));
      EXPECT_EQ(store->chartCount, c.rows);
    } else {
      EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{}));
      EXPECT_NE(next.find(c.type == REQ_RUNNING_MOVIES ? "/GetNextMovie" : "/GetMovieChart"), std::string::npos)
          << next;
      EXPECT_EQ(c.type == REQ_RUNNING_MOVIES ? store->runningMovieCount : store->comingMovieCount, c.rows);
      // Emptied again, so that the chart finds no film to fetch a poster of.
      store->setMovieList(c.type == REQ_RUNNING_MOVIES ? 0 : 1, nullptr, 0, nullptr, 0);
    }
    store->releaseConnection();
    store->setCompletionTarget(&page);
  }
}

// The chart's rows show their films' details from the lists' own rows: when
// a list is read again, emptied or refused, and when the chart is read
// again, every row of the chart and of the lists keeps its own texts, and
// the store frees each text once.
TEST_F(ReplyReaders, TheChartKeepsItsFilmsDetailsWhenTheListsAreReadAgain) {
  const std::string running = readFixture("running.xml"), coming = readFixture("coming.xml");
  const std::string chart = readFixture("chart.xml");
  auto load = [&](int type, const std::string& body) {
    reply(type, body);
    store->releaseConnection();
    store->setCompletionTarget(&page);
  };
  auto detailsOf = [](const TMovieDetailRow* rows, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      const TMovieDetailRow& r = rows[i];
      for (const char* t : {r.MovieIdx, r.GroupTitle, r.Genre, r.Grade, r.OpenDate, r.Synopsis, r.DirectorName,
                            r.HeroName, r.AverageSpoint, r.TICKETRATE})
        texts.push_back(str(t));
    }
    return texts;
  };
  load(REQ_RUNNING_MOVIES, running);
  load(REQ_COMING_MOVIES, coming);
  load(REQ_CHART, chart);
  ASSERT_EQ(store->chartCount, 3);
  const std::vector<std::string> shown = detailsOf(store->chartRows, store->chartCount);
  ASSERT_EQ(shown[1], cp949("별빛 항해"));  // from the running list
  ASSERT_EQ(shown[11], cp949("겨울 왈츠"));  // from the coming list

  // The running list again with other texts of the same lengths, so that
  // they are likely to take the places of the old ones.
  std::string renamed = running;
  for (const std::string tag : {"<GroupTitle>", "<Synopsis>"})
    for (size_t at = 0; (at = renamed.find(tag, at)) != std::string::npos; at += tag.size())
      renamed.replace(at + tag.size(), 3, "ZZZ");  // the first syllable
  load(REQ_RUNNING_MOVIES, renamed);
  ASSERT_EQ(store->runningMovieCount, 3);
  EXPECT_EQ(detailsOf(store->chartRows, store->chartCount), shown);
  // Emptied, refused, the other list emptied: the chart stays as shown.
  load(REQ_RUNNING_MOVIES, withoutRecords(running, {{"<Table diffgr", "</Table>"}, {"<Table1 diffgr", "</Table1>"}}));
  EXPECT_EQ(store->runningMovieCount, 0);
  EXPECT_EQ(detailsOf(store->chartRows, store->chartCount), shown);
  load(REQ_COMING_MOVIES, "\xE2\x80\xA2");
  EXPECT_EQ(detailsOf(store->chartRows, store->chartCount), shown);
  store->setMovieList(1, nullptr, 0, nullptr, 0);
  EXPECT_EQ(detailsOf(store->chartRows, store->chartCount), shown);

  // The chart read again from lists read again: the lists keep their rows
  // when the chart's go.
  load(REQ_RUNNING_MOVIES, renamed);
  load(REQ_COMING_MOVIES, coming);
  load(REQ_CHART, chart);
  const std::vector<std::string> again = detailsOf(store->chartRows, store->chartCount);
  EXPECT_NE(again, shown);
  const std::vector<std::string> lists = detailsOf(store->runningMovies, store->runningMovieCount);
  load(REQ_CHART, chart);
  EXPECT_EQ(detailsOf(store->chartRows, store->chartCount), again);
  load(REQ_CHART, withoutRecords(chart, {{"<Table diffgr", "</Table>"}}));
  EXPECT_EQ(store->chartCount, 0);
  EXPECT_EQ(detailsOf(store->runningMovies, store->runningMovieCount), lists);
  load(REQ_CHART, chart);
  // The store goes with the chart's rows and the lists' (at the end).
}

TEST_F(ReplyReaders, ListsStopAtAThousandRecords) {
  reply(REQ_AREAS, repeatRecords("<CArea><AreaCd>01</AreaCd><AreaName>x</AreaName></CArea>", 1500));
  EXPECT_EQ(store->areaCount, 1000);
  // Lists read by counting first, at the limit and one past it.
  for (int n : {1000, 1001}) {
    SCOPED_TRACE(n);
    std::string dates = "<PlayYYYYMMDD>", movies = "<Reserve>";
    for (int i = 0; i < n; ++i) {
      dates += "<string>20090515</string>";
      movies += "<Movie MovieCD=\"" + std::to_string(i) + "\" />";
    }
    reply(REQ_ALL_SCHEDULES, dates + "</PlayYYYYMMDD>");
    EXPECT_EQ(store->playDateCount, 1000);
    reply(REQ_MY_RESERVATIONS, movies + "</Reserve>");
    ASSERT_EQ(store->myReservationCount, 1000);
    EXPECT_EQ(str(store->myReservations[999].MovieCD), "999");
  }
}

TEST_F(ReplyReaders, ValuesAreKeptUpTo1023BytesAndCutBeyond) {
  std::string v1023(1023, 'a'), v1500(1500, 'b');
  reply(REQ_AREAS, repeatRecords("<CArea><AreaCd>" + v1023 + "</AreaCd><AreaName>" + v1500 + "</AreaName></CArea>", 1));
  ASSERT_EQ(store->areaCount, 1);
  EXPECT_EQ(str(store->areas[0].AreaCd), v1023);
  EXPECT_EQ(str(store->areas[0].AreaName), std::string(1023, 'b'));
}

// A record whose last field is empty is a complete record: it is counted,
// and the field holds the empty text (not null, which means absent).
TEST_F(ReplyReaders, ALastFieldThatIsEmptyIsKeptAsAnEmptyText) {
  struct Case {
    const char* name;
    int type;
    std::string body;
    std::function<const char*()> field;
    std::function<int()> count;
    // A payment without a booking number is no payment the client can show.
    int status = 100;
    const char* kept = "";
  };
  const Case cases[] = {
      {"area", REQ_AREAS, repeatRecords("<CArea><AreaCd>01</AreaCd><AreaName></AreaName></CArea>", 1),
       [&] { return store->areas[0].AreaName; }, [&] { return store->areaCount; }},
      {"theater", REQ_SCHEDULES_AREA,
       repeatRecords("<CTheater><TheaterCd>1</TheaterCd><TheaterName>x</TheaterName><AreaCd></AreaCd></CTheater>", 1),
       [&] { return store->theaters[0].AreaCd; }, [&] { return store->theaterCount; }},
      {"film", REQ_SCHEDULES,
       repeatRecords("<CMovie><MovieCd>9</MovieCd><MovieName>m</MovieName><RatingCd>1</RatingCd><RatingName></RatingName></CMovie>", 1),
       [&] { return store->movies[0].RatingName; }, [&] { return store->movieCount; }},
      {"timetable", REQ_TIMETABLE,
       "<A><CTimeTable><Movie>1</Movie><MovieNm>m</MovieNm><Rating>1</Rating><RatingNm>r</RatingNm><Screen>1</Screen>"
       "<SeatTot>100</SeatTot><PlayNum>1</PlayNum><StartHHMM>0900</StartHHMM><PlayCl>1</PlayCl><SeatQty></SeatQty>"
       "</CTimeTable></A>",
       [&] { return store->getTimetableRow(0)->SeatQty; }, [&] { return store->timetableCount; }},
      {"play date", REQ_ALL_SCHEDULES, "<PlayYYYYMMDD><string>20090601</string><string></string></PlayYYYYMMDD>",
       [&] { return store->playDates[1]; }, [&] { return store->playDateCount - 1; }},
      {"reservation", REQ_MY_RESERVATIONS, "<Reserve><Movie MovieCD=\"1\" Seats=\"A01\" RatingCD=\"\"/></Reserve>",
       [&] { return store->myReservations[0].RatingCD; }, [&] { return store->myReservationCount; }},
      {"payment", REQ_PAYMENT, "answer=ok&msg=done&reserve_id=R1&pay_id=P1&booking_no=",
       [&] { return store->reservation.booking_no; }, [] { return 1; }, -24, "(null)"},
      {"certification", REQ_MOBILE_AUTH, "answer=ok&msg=sent&mob_trans_no=T1&phoneid=P1&van_cd=",
       [&] { return store->reservation.VanCode; }, [] { return 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reply(c.type, c.body);
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(page.calls.back(), std::make_pair(c.type, c.status));
    EXPECT_EQ(str(c.field()), c.kept);
  }
}

// Each bounded value at its bound and one byte past it: kept whole, then
// cut to the bound.
TEST_F(ReplyReaders, BoundedValuesAreKeptAtTheirBoundAndCutOnePast) {
  const std::string open = "<?xml version=\"1.0\"?><string xmlns=\"http://tempuri.org/\">";
  struct Case {
    const char* name;
    size_t bound;
    std::function<std::string(const std::string&)> body;
    int type;
    std::function<std::string()> value;
  };
  const Case cases[] = {
      {"play date", 255, [](const std::string& v) { return "<PlayYYYYMMDD><string>" + v + "</string></PlayYYYYMMDD>"; },
       REQ_ALL_SCHEDULES, [&] { return str(store->playDates[0]); }},
      {"payment message", 255, [](const std::string& v) { return "answer=ok&msg=" + v + "&booking_no=B1"; },
       REQ_PAYMENT, [&] { return std::string(store->serverMessage); }},
      {"booking number", 255, [](const std::string& v) { return "answer=ok&msg=m&reserve_id=&pay_id=&booking_no=" + v; },
       REQ_PAYMENT, [&] { return str(store->reservation.booking_no); }},
      {"certification number", 63,
       [](const std::string& v) { return "answer=ok&msg=m&mob_trans_no=" + v + "&phoneid=P&van_cd=V"; },
       REQ_MOBILE_AUTH, [&] { return str(store->reservation.MobTransNo); }},
      {"van code", 63, [](const std::string& v) { return "answer=ok&msg=m&mob_trans_no=T&phoneid=P&van_cd=" + v; },
       REQ_MOBILE_AUTH, [&] { return str(store->reservation.VanCode); }},
      {"cancellation text", 255, [&](const std::string& v) { return open + v + "</string>"; }, REQ_CANCEL,
       [&] { return std::string(store->serverMessage); }},
  };
  for (const Case& c : cases) {
    for (size_t extra : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << " of " << c.bound + extra);
      reply(c.type, c.body(std::string(c.bound, 'v') + std::string(extra, 'w')));
      EXPECT_EQ(c.value(), std::string(c.bound, 'v'));
    }
  }
  // The unit prices: nine digits are read, a tenth is not.
  reply(REQ_PRICE, "generalCost0=123456789&studentCost0=1234567890&");
  EXPECT_EQ(store->adultUnitPrice, 123456789);
  EXPECT_EQ(store->youthUnitPrice, 123456789);
}

TEST_F(ReplyReaders, SchedulesGiveFilmsTheatersAndTheFirstDateList) {
  std::string body = readFixture("schedules.xml");
  reply(REQ_SCHEDULES, body);
  ASSERT_EQ(store->movieCount, 2);
  EXPECT_EQ(str(store->movies[0].MovieName), cp949("바람의 정원"));
  EXPECT_EQ(str(store->movies[0].RatingName), cp949("15세 관람가"));
  EXPECT_EQ(store->movies[1].RatingName, nullptr);
  ASSERT_EQ(store->playDateCount, 3);
  EXPECT_EQ(str(store->playDates[0]), "20090515");
  EXPECT_EQ(str(store->playDates[2]), "20090517");

  // A reply without dates keeps the earlier ones.
  reply(REQ_SCHEDULES_THEATER_DATE, "<?xml version=\"1.0\"?><CMovie><MovieCd>9</MovieCd></CMovie>");
  EXPECT_EQ(store->movieCount, 1);
  EXPECT_EQ(store->playDateCount, 3);

  reply(REQ_SCHEDULES_AREA, body);
  ASSERT_EQ(store->theaterCount, 1);
  EXPECT_EQ(str(store->theaters[0].TheaterName), cp949("큐브시네마 강남"));
  EXPECT_EQ(str(store->theaters[0].AreaCd), "01");
  EXPECT_TRUE(page.has(REQ_SCHEDULES, 100) && page.has(REQ_SCHEDULES_AREA, 100));
}

TEST_F(ReplyReaders, DateOnlyRepliesReadTheBodyAsItIs) {
  reply(REQ_ALL_SCHEDULES, "<PlayYYYYMMDD><string>20090601</string></PlayYYYYMMDD>");
  ASSERT_EQ(store->playDateCount, 1);
  EXPECT_TRUE(page.has(REQ_ALL_SCHEDULES, 100));
  // A reply without a date answers nothing: refused, the dates kept.
  reply(REQ_SCHEDULES_AREA_THEATER_MOVIE, "<nothing/>");
  EXPECT_EQ(store->playDateCount, 1);
  EXPECT_TRUE(page.has(REQ_SCHEDULES_AREA_THEATER_MOVIE, -1));
}

TEST_F(ReplyReaders, TimetableCountsOnlyCompleteRecords) {
  reply(REQ_TIMETABLE, readFixture("timetable.xml"));
  ASSERT_EQ(store->timetableCount, 2);
  TTimeTableRow* row = store->getTimetableRow(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(str(row->MovieNm), cp949("고양이 탐정 나비"));
  EXPECT_EQ(str(row->StartHHMM), "0850");
  EXPECT_EQ(str(row->SeatQty), "85");
  EXPECT_EQ(store->getTimetableRow(2), nullptr);
  EXPECT_EQ(store->getTimetableRow(-1), nullptr);

  reply(REQ_TIMETABLE, "<ArrayOfCTimeTable/>");
  EXPECT_EQ(store->timetableCount, 0);
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_TIMETABLE), 100));
}

class FilmLists : public ReplyReaders {
 protected:
  void SetUp() override {
    ReplyReaders::SetUp();
    std::string running = cp949(readFixture("running.xml"));
    std::string coming = cp949(readFixture("coming.xml"));
    runningIndexCount = TMovieListReader::readIndexRows(running.data(), running.size(), &runningIndex);
    runningCount = TMovieListReader::readDetailRows(running.data(), running.size(), &running_);
    TMovieListReader::sortRunning(running_, runningCount);
    comingCount = TMovieListReader::readDetailRows(coming.data(), coming.size(), &coming_);
    TMovieListReader::sortComing(coming_, comingCount);
  }
  void TearDown() override {
    TMovieListReader::freeIndexRows(runningIndex, runningIndexCount);
    TMovieListReader::freeDetailRows(running_, runningCount);
    TMovieListReader::freeDetailRows(coming_, comingCount);
    ReplyReaders::TearDown();
  }
  TMovieIndexRow* runningIndex = nullptr;
  int runningIndexCount = 0;
  TMovieDetailRow* running_ = nullptr;
  int runningCount = 0;
  TMovieDetailRow* coming_ = nullptr;
  int comingCount = 0;
};

TEST_F(FilmLists, IndexRowsKeepTheReplyOrderAndTheirFlags) {
  ASSERT_EQ(runningIndexCount, 3);
  EXPECT_EQ(str(runningIndex[1].QEVCode), "010301");
  EXPECT_EQ(str(runningIndex[2].KoreaTitle), cp949("별빛 항해 3D"));
  EXPECT_EQ(runningIndex[0].isTicket, 1);
  EXPECT_EQ(runningIndex[2].isTicket, 0);
  EXPECT_EQ(runningIndex[1].Isindi, 1);
}

TEST_F(FilmLists, DetailRowsAreCleanedAndSortedByDescendingMovieIdx) {
  ASSERT_EQ(runningCount, 3);
  EXPECT_EQ(str(running_[0].MovieIdx), "30103");
  EXPECT_EQ(str(running_[1].MovieIdx), "30102");
  EXPECT_EQ(str(running_[2].MovieIdx), "30101");
  const TMovieDetailRow& wind = running_[2];
  const TMovieDetailRow& star = running_[0];
  const TMovieDetailRow& night = running_[1];
  // Genres: known codes by name, unknown ones skipped.
  EXPECT_EQ(str(wind.Genre), cp949("드라마"));
  EXPECT_EQ(str(star.Genre), cp949("SF,어드벤처"));
  EXPECT_EQ(str(night.Genre), cp949("액션,범죄"));
  // Name lists: the text after the last "^" is dropped; no "^" keeps it.
  EXPECT_EQ(str(wind.HeroName), cp949("배우1,배우2"));
  EXPECT_EQ(str(wind.DirectorName), cp949("김감독"));
  EXPECT_EQ(str(star.DirectorName), cp949("이감독,박감독"));
  EXPECT_EQ(str(star.HeroName), cp949("한배우"));
  EXPECT_EQ(str(night.DirectorName), cp949("최감독"));
  // Scores keep one digit behind the point; numbers are numbers.
  EXPECT_EQ(str(wind.AverageSpoint), "8.7");
  EXPECT_EQ(str(star.AverageSpoint), "7.5");
  EXPECT_EQ(str(night.AverageSpoint), "9");
  EXPECT_EQ(wind.RunningTime, 118);
  EXPECT_EQ(wind.NowTicketRank, 3);
  EXPECT_EQ(wind.NowViewerRank, 2);
  EXPECT_EQ(str(wind.NationName), cp949("한국"));
  // Synopses lose the service's escaped markup.
  EXPECT_EQ(str(wind.Synopsis), cp949("첫줄둘째줄") + "\n\n");
  EXPECT_EQ(str(star.Synopsis), cp949("그s 여행... 끝") + "\n\n");
  EXPECT_EQ(str(night.Synopsis), "\n\"" + cp949("질주") + "\n\"\n " + cp949("시작") + "\n\n");
}

// The film tables stop at a thousand records like every list.
TEST(FilmValues, TablesStopAtAThousandRecords) {
  for (int n : {1000, 1001}) {
    SCOPED_TRACE(n);
    std::string text = "<NewDataSet>";
    for (int i = 0; i < n; ++i) text += "<Table diffgr:id=\"T\"><MovieIdx>" + std::to_string(i) + "</MovieIdx></Table>";
    for (int i = 0; i < n; ++i) text += "<Table1 diffgr:id=\"D\"><MovieIdx>" + std::to_string(i) + "</MovieIdx></Table1>";
    text += "<Table2 diffgr:id=\"E\"></Table2></NewDataSet>";
    TMovieIndexRow* index = nullptr;
    TMovieDetailRow* details = nullptr;
    int indexCount = TMovieListReader::readIndexRows(text.data(), text.size(), &index);
    int detailCount = TMovieListReader::readDetailRows(text.data(), text.size(), &details);
    EXPECT_EQ(indexCount, 1000);
    ASSERT_EQ(detailCount, 1000);
    EXPECT_EQ(str(details[999].MovieIdx), "999");
    TMovieListReader::freeIndexRows(index, indexCount);
    TMovieListReader::freeDetailRows(details, detailCount);
  }
}

// A table's rows keep their texts in blocks they share: each row's texts
// stay as read until that row goes, whichever of its neighbours went before
// it, and the memory its neighbours gave back is taken again meanwhile.
TEST(FilmValues, RowsKeepTheirTextsUntilTheyGoWhateverGoesBefore) {
  constexpr int kRows = 300;
  std::string text = "<NewDataSet>";
  for (int i = 0; i < kRows; ++i) {
    const std::string idx = std::to_string(20000 + i);
    text += "<Table1 diffgr:id=\"D\"><MovieIdx>" + idx + "</MovieIdx><GroupTitle>G" + idx +
            "</GroupTitle><Synopsis>" + std::string(static_cast<size_t>(40 + (i * 37) % 600), static_cast<char>('a' + i % 26)) +
            "</Synopsis></Table1>";
  }
  text += "<Table2 diffgr:id=\"E\"></Table2></NewDataSet>";
  TMovieDetailRow* rows = nullptr;
  const int count = TMovieListReader::readDetailRows(text.data(), text.size(), &rows);
  ASSERT_EQ(count, kRows);
  auto textsOf = [](const TMovieDetailRow& r) { return str(r.MovieIdx) + "|" + str(r.GroupTitle) + "|" + str(r.Synopsis); };
  std::vector<std::string> read;
  for (int i = 0; i < count; ++i) read.push_back(textsOf(rows[i]));
  ASSERT_EQ(read[7], "20007|G20007|" + std::string(40 + 7 * 37, 'h') + "\n\n");
  // The rows go in a scattered order (a step prime to their count).
  std::vector<bool> gone(kRows, false);
  for (int k = 0; k < kRows; ++k) {
    const int i = (k * 7919) % kRows;
    TMovieListReader::clearDetailRow(rows[i]);
    gone[i] = true;
    std::vector<std::vector<char>> taken;
    for (int n = 0; n < 4; ++n) taken.emplace_back(8 * 1024, 'x');
    for (int n = 0; n < 8; ++n) taken.emplace_back(static_cast<size_t>(48 + 100 * n), 'y');
    for (int j = 0; j < kRows; ++j) {
      if (gone[j]) continue;
      ASSERT_EQ(textsOf(rows[j]), read[j]) << "after " << k + 1 << " rows went";
    }
  }
  std::free(rows);
}

TEST(FilmValues, GenreNamesAndNameLists) {
  struct Case {
    const char* value;
    std::string genres;
    std::string names;
  } cases[] = {
      {"224^723^", cp949("액션,드라마"), "224,723"},
      {"224^999^723", cp949("액션"), "224,999"},
      {"723", "723", "723"},
      {"", "", ""},
      {"^", "", ""},
      // Both ends of each run of codes and one past them; codes with a 9.
      {"216^217^228^229^", cp949("호러,느와르"), "216,217,228,229"},
      {"720^721^732^733^", cp949("SF,코미디"), "720,721,732,733"},
      {"1227^1228^1229^", cp949("멜로"), "1227,1228,1229"},
      {"219^729^", cp949("미스터리,에로"), "219,729"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TMovieListReader::genreNames(c.value, strlen(c.value)), c.genres) << c.value;
    EXPECT_EQ(TMovieListReader::nameList(c.value, strlen(c.value)), c.names) << c.value;
  }
  // The genre text holds at most 99 bytes, whole names only.
  std::string many;
  for (int i = 0; i < 40; ++i) many += "727^";
  std::string g = TMovieListReader::genreNames(many.data(), many.size());
  EXPECT_LE(g.size(), 99u);
  EXPECT_EQ(g.size() % 11, 10u);  // n names of 10 bytes and n - 1 commas
  // Ten names that make exactly 99 bytes are kept; the next one is not.
  std::string full;
  for (int i = 0; i < 8; ++i) full += "727^";
  full += "730^217^721^";
  g = TMovieListReader::genreNames(full.data(), full.size());
  EXPECT_EQ(g.size(), 99u);
  EXPECT_EQ(g.substr(g.size() - 4), cp949("호러"));
}

TEST(FilmValues, SynopsisSteps) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a&lt;br&gt;b", "ab\n\n"},
      {"a&lt;unclosed b", "aunclosed b\n\n"},
      {"x&amp;nbsp;y", "x\n y\n\n"},
      {"it&amp;rsquo;s", "its\n\n"},
      {"&amp;lsquo;q", "q\n\n"},
      {"wait&amp;hellip;", "wait...\n\n"},
      {"1 gt; 2 lt; 3", "1  2  3\n\n"},
      {"", "\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(TMovieListReader::cleanSynopsis(c.in, strlen(c.in)), c.out) << c.in;
}

TEST_F(FilmLists, ComingFilmsSortByOpenDateWithTheExchangeRule) {
  ASSERT_EQ(comingCount, 3);
  // June, empty, May in the reply: May, the empty one, June.
  EXPECT_EQ(str(coming_[0].OpenDate), "20090520");
  EXPECT_EQ(str(coming_[1].OpenDate), "");
  EXPECT_EQ(str(coming_[2].OpenDate), "20090610");

  TMovieDetailRow rows[3] = {};
  rows[0].OpenDate = strdup("20090703");
  rows[1].OpenDate = strdup("20090601");
  rows[2].OpenDate = nullptr;  // missing: never compared as text
  TMovieListReader::sortComing(rows, 3);
  EXPECT_EQ(rows[0].OpenDate, nullptr);
  EXPECT_EQ(str(rows[1].OpenDate), "20090601");
  EXPECT_EQ(str(rows[2].OpenDate), "20090703");
  for (auto& r : rows) free(r.OpenDate);
}

// Both sorts give exactly the order of the exchange rule written out, for
// lists of distinct keys (sorted fast) and for lists with ties, missing and
// empty keys (where the rule's own placing of them matters); each row is
// told apart by its GroupTitle.
TEST(FilmValues, SortsKeepTheExchangeRulesOrderWithTiesAndEmptyKeys) {
  struct Rule {
    bool coming;
    bool exchange(const TMovieDetailRow& i, const TMovieDetailRow& j) const {
      if (!coming) return TDataText::compare(i.MovieIdx, j.MovieIdx) < 0;
      const char* a = i.OpenDate ? i.OpenDate : "";
      const char* b = j.OpenDate ? j.OpenDate : "";
      return !*a || strcmp(a, b) > 0;
    }
  };
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (bool coming : {false, true}) {
    for (int trial = 0; trial < 60; ++trial) {
      const int count = 1 + static_cast<int>(next() % 40);
      // Few keys: ties; many: mostly distinct. Some trials add missing and empty keys.
      const int keys = trial % 3 == 0 ? 5 : 100000;
      const bool holes = trial % 2 == 1;
      // Some trials make keys longer than eight bytes, some with bytes of 0x80 and more.
      const bool longer = trial % 4 == 2;
      const char* const tails[] = {"", "0", "z", "\x80", "\xB0\xA1"};
      std::vector<TMovieDetailRow> rows(static_cast<size_t>(count)), expected;
      for (int i = 0; i < count; ++i) {
        const int pick = static_cast<int>(next() % 12);
        char* key = holes && pick == 0 ? nullptr
                    : holes && pick == 1 ? strdup("")
                                         : strdup((std::to_string(20090000 + next() % keys) +
                                                   (longer ? tails[next() % 5] : ""))
                                                      .c_str());
        (coming ? rows[i].OpenDate : rows[i].MovieIdx) = key;
        rows[i].GroupTitle = strdup(std::to_string(i).c_str());
      }
      expected = rows;
      const Rule rule{coming};
      for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
          if (rule.exchange(expected[i], expected[j])) std::swap(expected[i], expected[j]);
      if (coming)
        TMovieListReader::sortComing(rows.data(), count);
      else
        TMovieListReader::sortRunning(rows.data(), count);
      for (int i = 0; i < count; ++i)
        EXPECT_STREQ(rows[i].GroupTitle, expected[i].GroupTitle) << "coming " << coming << ", trial " << trial;
      for (auto& r : rows) {
        free(r.MovieIdx);
        free(r.OpenDate);
        free(r.GroupTitle);
      }
    }
  }
}

TEST(FilmValues, DiffgramBoundariesBoundTheTables) {
  std::string noDetails =
      "<Table diffgr:id=\"Table1\"><MovieIdx>1</MovieIdx><QEVCode>2</QEVCode></Table>"
      "<Table1 diffgr:id=\"x\"><MovieIdx>1</MovieIdx></Table1>";
  TMovieIndexRow* index = nullptr;
  TMovieDetailRow* details = nullptr;
  // Without "<Table1 diffgr" there is no index table; without "<Table2
  // diffgr" no detail table.
  std::string onlyTable = "<Table diffgr:id=\"Table1\"><MovieIdx>1</MovieIdx></Table>";
  EXPECT_EQ(TMovieListReader::readIndexRows(onlyTable.data(), onlyTable.size(), &index), 0);
  EXPECT_EQ(TMovieListReader::readDetailRows(onlyTable.data(), onlyTable.size(), &details), 0);
  EXPECT_EQ(TMovieListReader::readIndexRows(noDetails.data(), noDetails.size(), &index), 1);
  EXPECT_EQ(TMovieListReader::readDetailRows(noDetails.data(), noDetails.size(), &details), 0);
  int n = 1;
  TMovieListReader::freeIndexRows(index, n);
  // A field outside its record is not taken.
  std::string outside =
      "<Table diffgr:id=\"1\"><MovieIdx>1</MovieIdx></Table><QEVCode>stray</QEVCode><Table1 diffgr";
  EXPECT_EQ(TMovieListReader::readIndexRows(outside.data(), outside.size(), &index), 1);
  EXPECT_EQ(index[0].QEVCode, nullptr);
  n = 1;
  TMovieListReader::freeIndexRows(index, n);
}

TEST_F(FilmLists, ChartRowsAreCompletedFromTheFilmLists) {
  std::string chart = cp949(readFixture("chart.xml"));
  TMovieDetailRow* rows = nullptr;
  int count = TMovieListReader::readChart(chart.data(), chart.size(), &rows);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(str(rows[0].TICKETRATE), "31.2");
  EXPECT_EQ(rows[2].RANK, 3);
  TMovieListReader::completeChart(rows, count, running_, runningCount, coming_, comingCount);
  // From the running list, which takes the chart's rate and rank.
  EXPECT_EQ(str(rows[0].GroupTitle), cp949("별빛 항해"));
  EXPECT_EQ(str(rows[0].AverageSpoint), "7.5");
  EXPECT_EQ(str(running_[0].TICKETRATE), "31.2");
  EXPECT_EQ(running_[0].RANK, 1);
  // From the coming list.
  EXPECT_EQ(str(rows[1].GroupTitle), cp949("겨울 왈츠"));
  EXPECT_EQ(str(coming_[0].TICKETRATE), "12");
  // In neither list: empty texts and zeros.
  EXPECT_EQ(str(rows[2].GroupTitle), "");
  EXPECT_EQ(str(rows[2].Synopsis), "");
  EXPECT_EQ(str(rows[2].AverageSpoint), "0");
  EXPECT_EQ(rows[2].RunningTime, 0);
  TMovieListReader::freeDetailRows(rows, count);

  // A chart row without MOVIEIDX matches no film (and no row without one).
  running_[1].MovieIdx = nullptr;  // its text goes with the row's block
  std::string bare = "<NewDataSet><Table diffgr:id=\"1\"><RANK>4</RANK></Table></NewDataSet>";
  count = TMovieListReader::readChart(bare.data(), bare.size(), &rows);
  ASSERT_EQ(count, 1);
  TMovieListReader::completeChart(rows, count, running_, runningCount, coming_, comingCount);
  EXPECT_EQ(str(rows[0].AverageSpoint), "0");
  TMovieListReader::freeDetailRows(rows, count);
}

TEST_F(ReplyReaders, SeatMapStatusesAndBounds) {
  reply(REQ_SEAT_MAP, readFixture("seatmap.xml"));
  EXPECT_TRUE(page.has(REQ_SEAT_MAP, 100));
  const TSeatMap& m = store->seatMap;
  ASSERT_EQ(m.rows, 10);
  ASSERT_EQ(m.columns, 12);
  EXPECT_EQ(m.status[0][0], 'Y');
  EXPECT_STREQ(m.codes[0][0], "A01");
  EXPECT_EQ(m.status[0][1], 'N');
  EXPECT_EQ(m.status[0][2], 'A');  // a blank code is no seat, whatever Available says
  EXPECT_EQ(m.status[1][0], 'Y');
  EXPECT_STREQ(m.codes[1][0], "B01");  // three characters kept
  EXPECT_EQ(m.status[9][11], 'Y');     // the record after the out-of-map row 11 is read
  EXPECT_EQ(m.status[2][11], 0);       // column 13 skipped
  EXPECT_EQ(m.status[3][3], 0);        // after a record without Row nothing is read
  EXPECT_STREQ(m.codes[3][3], "");

  // Without its size the reply is ignored; so is a size out of bounds.
  reply(REQ_SEAT_MAP, "<NumOfColumns>3</NumOfColumns>");
  EXPECT_EQ(store->seatMap.rows, 10);
  reply(REQ_SEAT_MAP, "<NumOfRows>100000</NumOfRows><NumOfColumns>100000</NumOfColumns>");
  EXPECT_EQ(store->seatMap.rows, 10);
  reply(REQ_SEAT_MAP, "<NumOfRows>2</NumOfRows><NumOfColumns>3</NumOfColumns>");
  EXPECT_EQ(store->seatMap.rows, 2);
  EXPECT_EQ(store->seatMap.status[1][2], 0);
  // Places at the ends of the int range are out of the map, not wrapped.
  reply(REQ_SEAT_MAP,
        "<NumOfRows>2</NumOfRows><NumOfColumns>3</NumOfColumns>"
        "<CSeat><Row>-2147483648</Row><Column>1</Column><SeatCd>A01</SeatCd><Available>true</Available></CSeat>"
        "<CSeat><Row>1</Row><Column>-2147483648</Column><SeatCd>A02</SeatCd><Available>true</Available></CSeat>"
        "<CSeat><Row>2</Row><Column>3</Column><SeatCd>B03</SeatCd><Available>true</Available></CSeat>");
  EXPECT_EQ(store->seatMap.status[0][0], 0);
  EXPECT_EQ(store->seatMap.status[1][2], 'Y');
  // A hall of more seats than the lists' thousand records is read whole.
  std::string big = "<NumOfRows>25</NumOfRows><NumOfColumns>99</NumOfColumns>";
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 99; ++c)
      big += "<CSeat><Row>" + std::to_string(r) + "</Row><Column>" + std::to_string(c) +
             "</Column><SeatCd>X01</SeatCd><Available>true</Available></CSeat>";
  reply(REQ_SEAT_MAP, big);
  ASSERT_EQ(store->seatMap.rows, 25);
  EXPECT_EQ(store->seatMap.status[24][98], 'Y');
  store->freeSeatMap();
  EXPECT_EQ(store->seatMap.rows, 0);
}

// The size a seat map may have (either side 0 to 256) and the places of a
// 2 x 3 map, each at its ends and one past them.
TEST_F(ReplyReaders, SeatMapSizesAndPlacesAtTheirEnds) {
  auto size = [](int rows, int columns) {
    return "<NumOfRows>" + std::to_string(rows) + "</NumOfRows><NumOfColumns>" + std::to_string(columns) +
           "</NumOfColumns>";
  };
  struct Size {
    int rows, columns;
    bool taken;
  } sizes[] = {{0, 5, true}, {5, 0, true}, {256, 1, true}, {257, 1, false}, {1, 256, true}, {1, 257, false}};
  for (const Size& c : sizes) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    reply(REQ_SEAT_MAP, size(7, 7));
    reply(REQ_SEAT_MAP, size(c.rows, c.columns));
    EXPECT_EQ(store->seatMap.rows, c.taken ? c.rows : 7);
    EXPECT_EQ(store->seatMap.columns, c.taken ? c.columns : 7);
  }
  struct Place {
    int row, column;
    bool inMap;
  } places[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 3, true}, {3, 1, false}, {1, 4, false}};
  for (const Place& c : places) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
    reply(REQ_SEAT_MAP, size(2, 3) + "<CSeat><Row>" + std::to_string(c.row) + "</Row><Column>" +
                            std::to_string(c.column) + "</Column><SeatCd>X01</SeatCd><Available>true</Available></CSeat>");
    int seats = 0;
    for (int r = 0; r < 2; ++r) {
      for (int col = 0; col < 3; ++col) seats += store->seatMap.status[r][col] == 'Y';
      EXPECT_EQ(store->seatMap.status[r][3], 0);  // nothing behind a row's last seat
    }
    EXPECT_EQ(seats, c.inMap ? 1 : 0);
    if (c.inMap) {
      EXPECT_EQ(store->seatMap.status[c.row - 1][c.column - 1], 'Y');
    }
  }
}

TEST_F(ReplyReaders, StringResultsOfTheSeatHoldAndTheCancellation) {
  const std::string open = "<?xml version=\"1.0\"?><string xmlns=\"http://tempuri.org/\">";
  reply(REQ_RESERVE_SEATS, open + "R12345</string>");
  EXPECT_EQ(str(store->reservation.SeatReseserveCode), "R12345");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_RESERVE_SEATS), 100));
  reply(REQ_RESERVE_SEATS, open + "</string>");
  EXPECT_EQ(store->reservation.SeatReseserveCode, nullptr);
  EXPECT_EQ(page.calls.back().second, -1);
  // Another namespace is not the service's result.
  reply(REQ_RESERVE_SEATS, "<string xmlns=\"urn:other\">R1</string>");
  EXPECT_EQ(page.calls.back().second, -1);

  reply(REQ_CANCEL, open + "</string>");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_CANCEL), 100));
  EXPECT_STREQ(store->serverMessage, "");
  reply(REQ_CANCEL, open + "이미 시작된 상영입니다</string>");
  EXPECT_EQ(page.calls.back().second, -1);
  EXPECT_EQ(std::string(store->serverMessage), cp949("이미 시작된 상영입니다"));
}

TEST_F(ReplyReaders, PaymentReplies) {
  struct Case {
    std::string body;
    int status;
    std::string message;
    std::string bookingNo;
  } cases[] = {
      {"answer=ok&msg=done&reserve_id=R1&pay_id=P1&booking_no=B77", 100, "done", "B77"},
      {"answer=ok&msg=done   &reserve_id=R1&pay_id=P1&booking_no=B78&", 100, "done", "B78&"},
      // A refusal keeps no booking number, not even an earlier one.
      {"answer=error&msg=declined&reserve_id=&pay_id=&booking_no=", -1, "declined", "(null)"},
      // Paid only on an answer with a booking number: anything else leaves
      // the outcome unknown, never "paid".
      {"answer=ok&msg=   ", -24, " ", "(null)"},  // msg without "&": booking_no unread
      {"answer=ok&booking_no=B9", 100, "", "B9"},
      {"msg=paid&booking_no=B10", -24, "paid", "(null)"},  // no answer
      {"answer=ok&msg=m&", -24, "m", "(null)"},            // no booking_no
      {"<html>502 Bad Gateway</html>", -24, "", "(null)"},
      {"", -24, "", "(null)"},
      // Keys count only where a pair starts, never inside another's value.
      {"xanswer=ok&booking_no=B11", -24, "", "(null)"},
      {"answer=ok&msg=see booking_no=B12&reserve_id=R1&pay_id=P1", -24, "see booking_no=B12", "(null)"},
      // A reply of another reservation than the one sent is no answer to
      // this payment, paid or refused; one that names none is taken.
      {"answer=ok&msg=done&reserve_id=R2&pay_id=P1&booking_no=B13", -24, "done", "(null)"},
      {"answer=error&msg=declined&reserve_id=R2&pay_id=&booking_no=", -24, "declined", "(null)"},
      {"answer=ok&msg=done&reserve_id=&pay_id=P1&booking_no=B14", -24, "done", "(null)"},
      {"answer=ok&msg=done&pay_id=P1&booking_no=B15", 100, "done", "B15"},
  };
  store->setReplyText(&TReservation::SeatReseserveCode, "R1", 2);
  for (const Case& c : cases) {
    reply(REQ_PAYMENT, c.body);
    EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_PAYMENT), c.status)) << c.body;
    EXPECT_EQ(std::string(store->serverMessage), c.message) << c.body;
    EXPECT_EQ(str(store->reservation.booking_no), c.bookingNo) << c.body;
  }
}

TEST_F(ReplyReaders, PriceAndCertificationReplies) {
  reply(REQ_PRICE, "generalCost0=9000&studentCost0=7000&");
  EXPECT_EQ(store->adultUnitPrice, 9000);
  EXPECT_EQ(store->youthUnitPrice, 7000);
  reply(REQ_PRICE, "generalCost0=6000&studentCost0=5000");
  EXPECT_EQ(store->adultUnitPrice, 6000);
  EXPECT_EQ(store->youthUnitPrice, 0);  // read only when an "&" follows
  EXPECT_TRUE(page.has(REQ_PRICE, 100));
  // A reply without the adult price is not the price reply: refused.
  reply(REQ_PRICE, "nothing");
  EXPECT_EQ(store->adultUnitPrice, 0);
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_PRICE), -1));
  // An absent key ends nothing: only a present one without its "&" does.
  reply(REQ_PRICE, "studentCost0=5000&");
  EXPECT_EQ(store->adultUnitPrice, 0);
  EXPECT_EQ(store->youthUnitPrice, 5000);

  reply(REQ_MOBILE_AUTH, "answer=ok&msg=sent  &mob_trans_no=T123&phoneid=PH9&van_cd=V1");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_MOBILE_AUTH), 100));
  EXPECT_EQ(str(store->reservation.CertiResult), "ok");
  EXPECT_EQ(str(store->reservation.MobTransNo), "T123");
  EXPECT_EQ(str(store->reservation.PhoneId), "PH9");
  EXPECT_EQ(str(store->reservation.VanCode), "V1");
  EXPECT_STREQ(store->serverMessage, "sent");
  reply(REQ_MOBILE_AUTH, "answer=error&msg=bad number&");
  EXPECT_EQ(page.calls.back().second, -1);
  EXPECT_EQ(str(store->reservation.MobTransNo), "");
  reply(REQ_MOBILE_AUTH, "answer=ok&van_cd=V6");  // absent keys end nothing
  EXPECT_EQ(str(store->reservation.MobTransNo), "");
  EXPECT_EQ(str(store->reservation.VanCode), "V6");
  // ... but without the transaction a payment needs, nothing was certified.
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_MOBILE_AUTH), -1));
  reply(REQ_MOBILE_AUTH, "msg=sent&mob_trans_no=T5&phoneid=PH5&van_cd=V5");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_MOBILE_AUTH), -1));  // no answer
  EXPECT_EQ(str(store->reservation.CertiResult), "");
  EXPECT_EQ(str(store->reservation.MobTransNo), "T5");
  EXPECT_EQ(str(store->reservation.VanCode), "V5");
  // The answer is read to its whole bound of 63 characters: a longer word
  // that begins with "error" is no refusal, and the 64th character is cut.
  const std::string answer = "error" + std::string(59, 'x');
  reply(REQ_MOBILE_AUTH, "answer=" + answer + "&msg=m&mob_trans_no=T6&phoneid=PH6&van_cd=V6");
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_MOBILE_AUTH), 100));
  EXPECT_EQ(str(store->reservation.CertiResult), answer.substr(0, 63));
}

TEST(CertificationValues, AreWipedWhenTheReadingGoes) {
  // Short values live inside the reading itself: after it goes, its storage
  // must not hold them any more.
  const char reply[] = "answer=ok&msg=sent&mob_trans_no=T7700123&phoneid=01098765432&van_cd=V15&";
  alignas(TBookingReader::Certification) unsigned char storage[sizeof(TBookingReader::Certification)];
  auto* c = new (storage) TBookingReader::Certification(TBookingReader::readCertification(reply, sizeof reply - 1));
  ASSERT_EQ(c->phoneId, "01098765432");
  c->~Certification();
  const std::string left(reinterpret_cast<const char*>(storage), sizeof storage);
  for (const char* value : {"T7700123", "01098765432", "V15"}) EXPECT_EQ(left.find(value), std::string::npos) << value;
}

TEST_F(ReplyReaders, ReservationListAndItsErrorText) {
  reply(REQ_MY_RESERVATIONS, readFixture("myreserve.xml"));
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_MY_RESERVATIONS), 100));
  ASSERT_EQ(store->myReservationCount, 2);
  const TMyReservationRow& a = store->myReservations[0];
  EXPECT_EQ(str(a.MemberName), cp949("홍길동"));
  EXPECT_EQ(str(a.MovieCD), "010101");
  EXPECT_EQ(str(a.TheaterName), cp949("큐브시네마 강남"));
  EXPECT_EQ(str(a.Seats), "A01,A02");
  EXPECT_EQ(str(a.RatingCD), "02");
  EXPECT_EQ(str(store->myReservations[1].CancelYN), "Y");
  EXPECT_EQ(str(store->myReservations[1].PayTotal), "9000");

  reply(REQ_MY_RESERVATIONS, "<Reserve><Movie Error=\" \" /></Reserve>");
  EXPECT_EQ(page.calls.back().second, -1);
  EXPECT_STREQ(store->serverMessage, " ");
  EXPECT_EQ(store->myReservationCount, 1);
  reply(REQ_MY_RESERVATIONS, "<Reserve></Reserve>");
  EXPECT_EQ(page.calls.back().second, 100);
  EXPECT_EQ(store->myReservationCount, 0);
}

TEST_F(ReplyReaders, NoTargetStillStoresAndReportsNothing) {
  store->setCompletionTarget(nullptr);
  reply(REQ_AREAS, readFixture("areas.xml"));
  EXPECT_EQ(store->areaCount, 3);
  EXPECT_TRUE(page.calls.empty());
}

}  // namespace
