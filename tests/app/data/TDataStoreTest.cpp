// The store's setters, clearers, flow table and look-ups.
#include "support/StoreFixture.h"
#include "app/data/TMovieListReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace datatest;

namespace {

// Checks how the store keeps a booking's texts, picks the next page of a flow and finds films
// among reply rows. The Store tests call setters and clearers, then read the raw fields of
// reservation, where null means no value. The Lookups tests first have the movie list reader fill
// the running and coming arrays, so that the look-ups work on parsed rows. The file code check is
// static and needs no store.
class Store : public StoreFixture {};

// The result tells what became of the field: 0 for a stored copy, -1 for a null that leaves the
// earlier text, -2 for an empty text that turns the field to null.
TEST_F(Store, PlainSettersCopyRefuseNullAndClearOnEmpty) {
  EXPECT_EQ(store->setMovieCode("M0001"), 0);
  EXPECT_EQ(str(store->reservation.MovieCode), "M0001");
  EXPECT_EQ(store->setMovieCode(nullptr), -1);
  EXPECT_EQ(str(store->reservation.MovieCode), "M0001");
  EXPECT_EQ(store->setMovieCode(""), -2);
  EXPECT_EQ(store->reservation.MovieCode, nullptr);
  // Every plain setter behaves alike.
  TDataStore* d = store;
  std::vector<std::function<int(const char*)>> setters = {
      [d](const char* t) { return d->setAreaCode(t); },    [d](const char* t) { return d->setAreaName(t); },
      [d](const char* t) { return d->setTheaterCode(t); }, [d](const char* t) { return d->setTheaterName(t); },
      [d](const char* t) { return d->setMovieName(t); },   [d](const char* t) { return d->setGradeCode(t); },
      [d](const char* t) { return d->setMovieDate(t); },   [d](const char* t) { return d->setMovieTime(t); },
      [d](const char* t) { return d->setTimeCode(t); },    [d](const char* t) { return d->setAdultCount(t); },
      [d](const char* t) { return d->setKidCount(t); },    [d](const char* t) { return d->setTotalMoney(t); },
      [d](const char* t) { return d->setCardCode(t); },    [d](const char* t) { return d->setCardName(t); },
      [d](const char* t) { return d->setSeatCode(t); },    [d](const char* t) { return d->setAdultCost(t); },
      [d](const char* t) { return d->setKidCost(t); },     [d](const char* t) { return d->setJumin(t); }};
  for (auto& set : setters) {
    EXPECT_EQ(set("v"), 0);
    EXPECT_EQ(set(nullptr), -1);
    EXPECT_EQ(set(""), -2);
  }
}

// Screen numbers are padded to two digits, "3" to "03", while the other two lose leading zeros,
// "02" to "2" and "003" to "3". Empty input differs too: it stores "00" or "0" with result 0, but
// clears the schedule with -2.
TEST_F(Store, ReformattingSetters) {
  TDataStore* d = store;
  auto screen = [d](const char* t) { return d->setScreenNum(t); };
  auto jojo = [d](const char* t) { return d->setJojoCode(t); };
  auto schedule = [d](const char* t) { return d->setScreenSchedule(t); };
  // The fields are read through functions after each call, because a setter may leave a new
  // pointer there and one taken beforehand would be stale.
  auto screenNum = [d] { return d->reservation.ScreenNum; };
  auto jojoCode = [d] { return d->reservation.jojoCode; };
  auto screenSchedule = [d] { return d->reservation.ScreenSchedule; };
  struct Case {
    std::function<int(const char*)> set;
    std::function<const char*()> field;
    const char* in;
    int result;
    const char* stored;
  } cases[] = {
      {screen, screenNum, "3", 0, "03"},         {screen, screenNum, "12", 0, "12"},
      {screen, screenNum, "", 0, "00"},          {jojo, jojoCode, "02", 0, "2"},
      {jojo, jojoCode, "", 0, "0"},              {schedule, screenSchedule, "003", 0, "3"},
      {schedule, screenSchedule, "07", 0, "7"},  {schedule, screenSchedule, "", -2, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.set(c.in), c.result) << c.in;
    EXPECT_EQ(str(c.field()), str(c.stored)) << c.in;
  }
  EXPECT_EQ(store->setScreenNum(nullptr), -1);
}

// Sixteen digits go in and savedJumin gives back the first thirteen. After an empty text
// savedJumin returns "", while the reservation's own field is null.
TEST_F(Store, JuminIsKeptForTheReservationList) {
  store->setJumin("8001011234567890");
  EXPECT_STREQ(store->savedJumin(), "8001011234567");
  store->setJumin("");
  EXPECT_STREQ(store->savedJumin(), "");
  EXPECT_EQ(store->reservation.jumin, nullptr);
}

// The film, theater and adult cost go, while jumin, the seat code, the card and jojoCode stay;
// jojoCode has a clearer of its own.
TEST_F(Store, ClearReservationKeepsThePaymentSide) {
  store->setMovieCode("M");
  store->setTheaterCode("T");
  store->setAdultCost("1");
  store->setJumin("8001011234567");
  store->setJojoCode("1");
  store->setCardCode("BCC");
  store->reservation.SeatReseserveCode = strdup("R1");
  EXPECT_EQ(store->clearReservation(), 0);
  EXPECT_EQ(store->reservation.MovieCode, nullptr);
  EXPECT_EQ(store->reservation.TheaterCode, nullptr);
  EXPECT_EQ(store->reservation.adultCost, nullptr);
  EXPECT_EQ(str(store->reservation.jumin), "8001011234567");
  EXPECT_EQ(str(store->reservation.SeatReseserveCode), "R1");
  EXPECT_EQ(str(store->reservation.jojoCode), "1");
  EXPECT_EQ(str(store->reservation.CardCode), "BCC");
  EXPECT_EQ(store->clearJojoCode(), 0);
  EXPECT_EQ(store->reservation.jojoCode, nullptr);
}

// In modes 4 and 2 the theater decides: 8 once it is set, 5 before. Mode 5 looks at the film: 8
// with one, else 4. Mode 7 wants both: 5 without a theater, 4 with a theater alone, 20 with the
// two. Modes 0 and 9 give 8.
TEST_F(Store, NextFlowPage) {
  struct Case {
    int mode;
    bool theater, movie;
    int page;
  } cases[] = {
      {4, true, false, 8}, {4, false, true, 5}, {5, false, true, 8}, {5, true, false, 4},
      {7, false, true, 5}, {7, true, true, 20}, {7, true, false, 4}, {2, true, false, 8},
      {2, false, false, 5}, {0, false, false, 8}, {9, true, true, 8},
  };
  for (const Case& c : cases) {
    // The codes outlive a row of the table. Without this, {4, false, true} would still hold the
    // "T" of the row before and give 8, not 5.
    store->clearTheaterCode();
    store->clearMovieCode();
    if (c.theater) store->setTheaterCode("T");
    if (c.movie) store->setMovieCode("M");
    store->setFlowMode(c.mode);
    EXPECT_EQ(store->nextFlowPage(), c.page) << c.mode << c.theater << c.movie;
  }
}

class Lookups : public StoreFixture {
 protected:
  // The base set-up comes first because the lines after it write into store. The rows must not
  // point into the local strings, which are gone when this returns.
  void SetUp() override {
    StoreFixture::SetUp();
    std::string running = cp949(readFixture("running.xml"));
    store->runningIndexCount = TMovieListReader::readIndexRows(running.data(), running.size(), &store->runningIndex);
    store->runningMovieCount =
        TMovieListReader::readDetailRows(running.data(), running.size(), &store->runningMovies);
    std::string coming = cp949(readFixture("coming.xml"));
    store->comingIndexCount = TMovieListReader::readIndexRows(coming.data(), coming.size(), &store->comingIndex);
    store->comingMovieCount = TMovieListReader::readDetailRows(coming.data(), coming.size(), &store->comingMovies);
  }
};

TEST_F(Lookups, CodesOfAFilm) {
  char** codes = store->findRunningCodes("30103");
  ASSERT_EQ(store->getRunningCodeCount(), 2);
  EXPECT_STREQ(codes[0], "010301");
  EXPECT_STREQ(codes[1], "010302");
  codes = store->findComingCodes("30201");
  ASSERT_EQ(store->getComingCodeCount(), 1);
  EXPECT_STREQ(codes[0], "020101");
  // A look-up among the coming films sets the running count back to 0, so a count must be read
  // before the next look-up of either kind.
  EXPECT_EQ(store->getRunningCodeCount(), 0);
  EXPECT_EQ(store->findComingCodes("nothing"), nullptr);
  EXPECT_EQ(store->getComingCodeCount(), 0);
  EXPECT_EQ(store->findRunningCodes(nullptr), nullptr);

  // Copying stops at an empty code, and the count says what was copied.
  // (The texts a reader put in go with their row's block; one put in later
  // is freed on its own.)
  store->runningIndex[2].QEVCode = strdup("");
  // A row without a film number must be passed over, not compared. With the code of row 2 now
  // empty, 30103 yields one code where it had two.
  store->runningIndex[0].MovieIdx = nullptr;
  codes = store->findRunningCodes("30103");
  EXPECT_EQ(store->getRunningCodeCount(), 1);
  EXPECT_STREQ(codes[0], "010301");
}

// A reservation code is sought among both the running and the coming films: 010302 leads to 30103
// and 020101 to 30201. An unknown or null code gives null.
TEST_F(Lookups, FilmByReservationCode) {
  EXPECT_EQ(str(store->findMovieIdx("010302")), "30103");
  EXPECT_EQ(str(store->findMovieIdx("020101")), "30201");
  EXPECT_EQ(store->findMovieIdx("999999"), nullptr);
  EXPECT_EQ(store->findMovieIdx(nullptr), nullptr);
  EXPECT_EQ(str(store->findMovieTitle("010101")), cp949("바람의 정원"));
  EXPECT_EQ(str(store->findMovieGrade("010101")), "231");
  EXPECT_EQ(str(store->findMovieGrade("020101")), "233");
  EXPECT_EQ(store->findMovieGrade("999999"), nullptr);
  // Success is 1 here, not the 0 of the plain setters, and a null clears the film instead of
  // leaving the earlier one.
  EXPECT_EQ(store->setCurrentMovie("30101"), 1);
  EXPECT_EQ(str(store->currentMovie), "30101");
  EXPECT_EQ(store->setCurrentMovie(nullptr), -1);
  EXPECT_EQ(store->currentMovie, nullptr);
}

// Accepted are 1 to 32 characters from letters, digits, underscore and hyphen. Dots, slashes and
// backslashes are refused, so a code cannot lead out of its folder.
TEST(SafeFileCode, OnlyPlainShortCodesNameFiles) {
  EXPECT_TRUE(TDataStore::isSafeFileCode("30101"));
  EXPECT_TRUE(TDataStore::isSafeFileCode("a_B-9"));
  EXPECT_TRUE(TDataStore::isSafeFileCode("09AZaz"));  // the ends of each range
  EXPECT_TRUE(TDataStore::isSafeFileCode("x"));
  EXPECT_TRUE(TDataStore::isSafeFileCode(std::string(32, 'x').c_str()));
  for (const char* bad : {"", "../x", "a/b", "a.gif", "a b", "%2e", "x\\y"}) EXPECT_FALSE(TDataStore::isSafeFileCode(bad)) << bad;
  EXPECT_FALSE(TDataStore::isSafeFileCode(std::string(33, 'x').c_str()));
  EXPECT_FALSE(TDataStore::isSafeFileCode(nullptr));
}

}  // namespace

// Counting stops at the first rank outside 1 to 10 or at the given count: in {1, 2, 11, 3} the 3
// is in range but comes too late.
TEST_F(Store, TheRankingShownIsTheLeadingRowsRankedOneToTen) {
  struct Case {
    std::vector<int> ranks;
    int shown;
  } cases[] = {
      {{1, 2, 3}, 3},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10},
      {{1, 2, 11, 3}, 2},  // a row ranked above ten ends the ranking
      {{0, 1, 2}, 0},      // so does an unranked one
      {{}, 0},
  };
  for (const Case& c : cases) {
    // The extra row makes room for the ranked one past the count, and keeps the allocation above
    // zero rows for the empty case.
    auto* rows = static_cast<TMovieDetailRow*>(calloc(c.ranks.size() + 1, sizeof(TMovieDetailRow)));
    for (size_t i = 0; i < c.ranks.size(); ++i) rows[i].RANK = c.ranks[i];
    rows[c.ranks.size()].RANK = 1;  // a ranked row past the count is not the chart's
    store->setChart(rows, static_cast<int>(c.ranks.size()));
    EXPECT_EQ(store->rankedChartCount(), c.shown) << c.ranks.size();
  }
  store->setChart(nullptr, 0);
  EXPECT_EQ(store->rankedChartCount(), 0);
}
