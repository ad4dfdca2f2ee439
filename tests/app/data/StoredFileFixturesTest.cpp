// The two files the store keeps of the user's own, pinned against fixtures
// (tests/fixtures/data) that hold every tag in the order the files store
// them: read into the right fields, and written byte for byte. A round trip
// alone would not see two fields that change places on both ways.
#include "support/StoreFixture.h"
#include "app/data/CacheFiles.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <string>

using namespace datatest;

namespace {

struct FavouriteValue {
  const char* tag;
  char* TFavouriteRecord::*member;
  const char* value;  // UTF-8; CP949 in the file
};

// The two records of scrap.dat, tag by tag in the file's order.
const FavouriteValue kFavourites[2][9] = {
    {
        {"MovieIdx", &TFavouriteRecord::MovieIdx, "30101"},
        {"GroupTitle", &TFavouriteRecord::GroupTitle, "바람의 정원"},
        {"Info", &TFavouriteRecord::Info, "231 | 118"},
        {"Synopsis", &TFavouriteRecord::Synopsis, "산골 마을의 정원사가\n잃어버린 바람을 찾아 나선다."},
        {"DirectorName", &TFavouriteRecord::DirectorName, "김감독"},
        {"HeroName", &TFavouriteRecord::HeroName, "이배우, 박배우"},
        {"AverageSpoint", &TFavouriteRecord::AverageSpoint, "8.7"},
        {"NowTicketRank", &TFavouriteRecord::NowTicketRank, "3"},
        {"NowViewerRank", &TFavouriteRecord::NowViewerRank, "5"},
    },
    {
        {"MovieIdx", &TFavouriteRecord::MovieIdx, "30204"},
        {"GroupTitle", &TFavouriteRecord::GroupTitle, "그림자 사냥꾼"},
        {"Info", &TFavouriteRecord::Info, "232 | 125"},
        {"Synopsis", &TFavouriteRecord::Synopsis, "밤의 도시에서\n\n그림자를 쫓는다."},
        {"DirectorName", &TFavouriteRecord::DirectorName, "최연출"},
        {"HeroName", &TFavouriteRecord::HeroName, "정주연"},
        {"AverageSpoint", &TFavouriteRecord::AverageSpoint, "6.0"},
        {"NowTicketRank", &TFavouriteRecord::NowTicketRank, "12"},
        {"NowViewerRank", &TFavouriteRecord::NowViewerRank, "1"},
    },
};

struct MarkerValue {
  const char* tag;
  char* TReservation::*member;
  const char* value;  // UTF-8; CP949 in the file
};

// myReserveInfo.dat after its time line, field by field in the file's order.
const MarkerValue kMarker[] = {
    {"MovieCode", &TReservation::MovieCode, "010301"},
    {"MovieName", &TReservation::MovieName, "별빛 항해"},
    {"TheaterCode", &TReservation::TheaterCode, "1001"},
    {"TheaterName", &TReservation::TheaterName, "큐브시네마 강남"},
    {"AreaCode", &TReservation::AreaCode, "01"},
    {"AreaName", &TReservation::AreaName, "서울"},
    {"GradeCode", &TReservation::GradeCode, "03"},
    {"GradeName", &TReservation::GradeName, "12세 관람가"},
    {"MovieDate", &TReservation::MovieDate, "20270320"},
    {"MovieTime", &TReservation::MovieTime, "08:50"},
    {"ScreenNum", &TReservation::ScreenNum, "02"},
    {"ScreenSchedule", &TReservation::ScreenSchedule, "1"},
    {"SeatCode", &TReservation::SeatCode, "E05,E06,E07,E08"},
    {"AdultCount", &TReservation::AdultCount, "3"},
    {"KidCount", &TReservation::KidCount, "1"},
    {"TotalMoney", &TReservation::TotalMoney, "23000"},
    {"jojoCode", &TReservation::jojoCode, "2"},
    {"TimeCode", &TReservation::TimeCode, "0850"},
    {"SeatReseserveCode", &TReservation::SeatReseserveCode, "R20270320-0042"},
    {"CardCode", &TReservation::CardCode, "BCC"},
    {"CardName", &TReservation::CardName, "BC카드"},
    {"CertiResult", &TReservation::CertiResult, "ok"},
    {"MobTransNo", &TReservation::MobTransNo, "M7700123"},
    {"PhoneId", &TReservation::PhoneId, "PID4411"},
    {"VanCode", &TReservation::VanCode, "VAN01"},
    {"adultCost", &TReservation::adultCost, "6000"},
    {"kidCost", &TReservation::kidCost, "5000"},
};

// The marker's time line is the UTC minute: 07:30 in Seoul on the 15th is
// 22:30 UTC on the 14th, as the fixture has it.
const host::headless::ClockStart kMarkerWritten = {.year = 2027, .month = 3, .day = 15, .hour = 7, .minute = 30};

class StoredFiles : public StoreFixture {
 protected:
  void restart() {
    TDataStore::destroyInstance();
    store = TDataStore::getInstance();
  }
  static void expectFavourite(const TFavouriteRecord* read, const FavouriteValue (&values)[9]) {
    ASSERT_NE(read, nullptr);
    for (const FavouriteValue& v : values) EXPECT_EQ(str(read->*v.member), cp949(v.value)) << v.tag;
  }
};

TEST_F(StoredFiles, TheFavouritesFileReadsIntoItsFieldsAndIsWrittenAsItsFixture) {
  const std::string fixture = readFixture("scrap.dat");
  ASSERT_FALSE(fixture.empty());
  // Read at the start, every tag into its own field.
  folder->write("ScrapData/scrap.dat", fixture);
  restart();
  ASSERT_EQ(store->favouriteCount, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    expectFavourite(store->favourites[i], kFavourites[i]);
  }
  // What was read is written back as it stood (a removal of no favourite
  // rewrites the file).
  EXPECT_EQ(store->removeFavourite("none"), 0);
  EXPECT_EQ(folder->read("ScrapData/scrap.dat"), fixture);

  // Favourites added one by one make the same file.
  EXPECT_EQ(store->removeAllFavourites(), 0);
  for (const auto& values : kFavourites) {
    std::string texts[9];
    TFavouriteRecord r{};
    for (size_t k = 0; k < 9; ++k) {
      texts[k] = cp949(values[k].value);
      r.*values[k].member = texts[k].data();
    }
    ASSERT_EQ(store->addFavourite(&r), 0);
  }
  EXPECT_EQ(folder->read("ScrapData/scrap.dat"), fixture);
}

// The director and the cast are two fields in a fixed order: a file with
// their lines swapped is not the same film's record. Each tag is searched
// behind the one before it, so the cast standing before the director is
// not found.
TEST_F(StoredFiles, TheDirectorAndTheCastAreNotInterchangeable) {
  std::string swapped = readFixture("scrap.dat");
  for (const auto& values : kFavourites) {
    const std::string director = "<DirectorName>" + cp949(values[4].value) + "</DirectorName>\r\n";
    const std::string cast = "<HeroName>" + cp949(values[5].value) + "</HeroName>\r\n";
    const size_t at = swapped.find(director + cast);
    ASSERT_NE(at, std::string::npos);
    swapped.replace(at, director.size() + cast.size(), cast + director);
  }
  folder->write("ScrapData/scrap.dat", swapped);
  restart();
  ASSERT_EQ(store->favouriteCount, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TFavouriteRecord* read = store->favourites[i];
    EXPECT_EQ(str(read->DirectorName), cp949(kFavourites[i][4].value));
    EXPECT_EQ(read->HeroName, nullptr);
    EXPECT_EQ(str(read->AverageSpoint), kFavourites[i][6].value);
  }
}

TEST_F(StoredFiles, ThePendingPaymentMarkerReadsIntoItsFieldsAndIsWrittenAsItsFixture) {
  qevtest::TestClock clock(kMarkerWritten);
  const std::string fixture = readFixture("myReserveInfo.dat");
  ASSERT_FALSE(fixture.empty());

  // Written from the booking's fields: every field in its place, and
  // neither the resident number nor a booking number.
  store->setJumin("8001011234567");
  store->setReplyText(&TReservation::booking_no, "B20270320001", 12);
  for (const MarkerValue& v : kMarker) {
    const std::string text = cp949(v.value);
    store->setReplyText(v.member, text.data(), text.size());
  }
  ASSERT_EQ(store->saveReservation(), 0);
  EXPECT_EQ(folder->read("Reserve/myReserveInfo.dat"), fixture);

  // Read back by a store that holds nothing of the booking: every tag into
  // its own field; written again, the same bytes.
  restart();
  folder->write("Reserve/myReserveInfo.dat", fixture);
  ASSERT_EQ(store->restoreSavedReservation(), 1);
  for (const MarkerValue& v : kMarker) EXPECT_EQ(str(store->reservation.*v.member), cp949(v.value)) << v.tag;
  EXPECT_EQ(store->reservation.jumin, nullptr);
  EXPECT_EQ(store->reservation.booking_no, nullptr);
  ASSERT_EQ(store->saveReservation(), 0);
  EXPECT_EQ(folder->read("Reserve/myReserveInfo.dat"), fixture);
}

}  // namespace
