// The favourites file, the reservation marker and posters in the program
// folder: exact bytes, read back by a new store over the same folder.
#include "support/StoreFixture.h"
#include "app/data/CacheFiles.h"
#include "graphics/TImage.h"
#include "host/PngDump.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sys/stat.h>

using namespace datatest;
namespace fs = std::filesystem;

namespace {

// The favourites file and the reservation marker both start with these bytes, so a change here
// must match both writers.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<MovieTable>\r\n";

// Builds a record that borrows its strings: the pointers are stored as given, so the strings must
// outlive the record. Fields not passed stay null through the value initialisation. The casts are
// needed because the record's members are plain char pointers.
TFavouriteRecord favourite(const char* idx, const char* title, const char* synopsis = nullptr) {
  TFavouriteRecord r{};
  r.MovieIdx = const_cast<char*>(idx);
  r.GroupTitle = const_cast<char*>(title);
  r.Synopsis = const_cast<char*>(synopsis);
  return r;
}

// Adds a restart to the store fixture, so that a test can tell what reached the disk from what the
// store merely holds in memory.
class CacheFiles : public StoreFixture {
 protected:
  // Destroys the single store and takes a new one over the same folder. The fixture's pointer must
  // be replaced in the same step, since the old one no longer points to a live store, and rows
  // taken from the old store must not be used afterwards.
  void restart() {
    TDataStore::destroyInstance();
    store = TDataStore::getInstance();
  }
};

TEST_F(CacheFiles, FoldersAreCreated) {
  for (const char* f : {"PosterImage", "Reserve", "MovieInfo", "ScrapData"})
    EXPECT_TRUE(fs::is_directory(folder->path() + f)) << f;
}

TEST_F(CacheFiles, OneFavouriteGivesTheFileLayout) {
  TFavouriteRecord r{};
  std::string title = cp949("바람의 정원");
  r.MovieIdx = const_cast<char*>("30101");
  r.GroupTitle = title.data();
  r.Info = const_cast<char*>("231 | 118");
  // The two line feeds at the end are deliberate: they must come back unchanged, neither trimmed
  // nor turned into CR LF like the line ends of the file itself.
  r.Synopsis = const_cast<char*>("line one\nline two\n\n");
  r.AverageSpoint = const_cast<char*>("8.7");
  r.NowTicketRank = const_cast<char*>("3");
  EXPECT_EQ(store->addFavourite(&r), 0);
  // Fields left null in the record get no element at all in the file, which is why DirectorName
  // comes back as null below and not as an empty string.
  std::string expected = std::string(kHeader) + "<root>\r\n<Movie num=0>\r\n<MovieIdx>30101</MovieIdx>\r\n<GroupTitle>" +
                         title + "</GroupTitle>\r\n<Info>231 | 118</Info>\r\n<Synopsis>line one\nline two\n\n"
                         "</Synopsis>\r\n<AverageSpoint>8.7</AverageSpoint>\r\n<NowTicketRank>3</NowTicketRank>\r\n"
                         "</Movie>\r\n</root>\r\n</MovieTable>\r\n";
  EXPECT_EQ(folder->read("ScrapData/scrap.dat"), expected);
  EXPECT_EQ(std::string(kHeader).size(), 56u);

  restart();
  ASSERT_EQ(store->favouriteCount, 1);
  TFavouriteRecord* back = store->favourites[0];
  EXPECT_EQ(str(back->GroupTitle), title);
  EXPECT_EQ(str(back->Synopsis), "line one\nline two\n\n");
  EXPECT_EQ(str(back->Info), "231 | 118");
  EXPECT_EQ(back->DirectorName, nullptr);
  EXPECT_EQ(store->isFavourite("30101"), 1);
  EXPECT_EQ(store->isFavourite("30102"), 0);
  EXPECT_EQ(store->isFavourite(nullptr), 0);
}

TEST_F(CacheFiles, FavouritesAddRemoveAndRestart) {
  const char* ids[] = {"30101", "30102", "30103"};
  for (const char* id : ids) {
    TFavouriteRecord r = favourite(id, id);
    ASSERT_EQ(store->addFavourite(&r), 0);
  }
  EXPECT_EQ(store->removeFavourite("30102"), 0);
  // An unknown code is not an error while the list holds something. Once the list is empty the
  // same call returns -1, as the last lines of this test show.
  EXPECT_EQ(store->removeFavourite("nothing"), 0);
  restart();
  ASSERT_EQ(store->favouriteCount, 2);
  EXPECT_EQ(str(store->favourites[0]->MovieIdx), "30101");
  EXPECT_EQ(str(store->favourites[1]->MovieIdx), "30103");
  EXPECT_EQ(store->removeAllFavourites(), 0);
  // An emptied list leaves a file with the header and the closing tag, not a missing or
  // zero-length file.
  EXPECT_EQ(folder->read("ScrapData/scrap.dat"), std::string(kHeader) + "</MovieTable>\r\n");
  EXPECT_EQ(store->removeAllFavourites(), -1);
  EXPECT_EQ(store->removeFavourite("30101"), -1);
}

TEST_F(CacheFiles, FiftyFavouritesAtMost) {
  std::vector<std::string> ids;
  for (int i = 0; i < 50; ++i) ids.push_back("F" + std::to_string(i));
  for (const std::string& id : ids) {
    TFavouriteRecord r = favourite(id.c_str(), "t");
    ASSERT_EQ(store->addFavourite(&r), 0);
  }
  std::string before = folder->read("ScrapData/scrap.dat");
  TFavouriteRecord r = favourite("F50", "t");
  EXPECT_EQ(store->addFavourite(&r), -1);
  // The refused fifty-first record must not cause a rewrite: the bytes on disk stay those of the
  // fifty accepted ones.
  EXPECT_EQ(folder->read("ScrapData/scrap.dat"), before);
  restart();
  EXPECT_EQ(store->favouriteCount, 50);
  // A file of fifty-one records (not written by the program) gives the first fifty.
  std::string more = before;
  // Goes in front of the closing tag, so the file stays well formed and the limit is the only
  // reason for F50 to be left out. The reader keeps F0 to F49, which puts F49 at index 49.
  more.insert(more.rfind("</MovieTable>"), "<root>\r\n<MovieIdx>F50</MovieIdx>\r\n</root>\r\n");
  folder->write("ScrapData/scrap.dat", more);
  restart();
  ASSERT_EQ(store->favouriteCount, 50);
  EXPECT_EQ(str(store->favourites[49]->MovieIdx), "F49");
}

TEST_F(CacheFiles, ScoresAreCutWhenReadBackAndBadRecordsEndTheList) {
  // Two cases share one file. The score 8.75 is cut to one decimal and not rounded, giving 8.7
  // where rounding would give 8.8. The second record never closes its GroupTitle, so reading stops
  // there with one favourite kept.
  folder->write("ScrapData/scrap.dat",
                std::string(kHeader) +
                    "<root>\r\n<Movie num=0>\r\n<MovieIdx>1</MovieIdx>\r\n<AverageSpoint>8.75</AverageSpoint>\r\n"
                    "</Movie>\r\n</root>\r\n<root><MovieIdx>2</MovieIdx><GroupTitle>open</root>\r\n</MovieTable>\r\n");
  restart();
  ASSERT_EQ(store->favouriteCount, 1);
  EXPECT_EQ(str(store->favourites[0]->AverageSpoint), "8.7");
}

TEST_F(CacheFiles, FavouritesCopyTheirPoster) {
  std::string gif = readFixture("../images/opaque.gif");
  folder->write("PosterImage/30101.gif", gif);
  // The code ../x would name a file outside the poster folder. It is still accepted as a
  // favourite; only the copying of a poster is left out.
  TFavouriteRecord a = favourite("30101", "a"), b = favourite("../x", "b");
  EXPECT_EQ(store->addFavourite(&a), 0);
  EXPECT_EQ(store->addFavourite(&b), 0);  // kept, without a poster copy
  EXPECT_EQ(folder->read("ScrapData/30101.gif"), gif);
  // The caller owns the returned image and must delete it.
  TImage* image = store->loadFavouritePoster("30101", 50, 50);
  ASSERT_NE(image, nullptr);
  delete image;
  EXPECT_EQ(store->removeFavourite("30101"), 0);
  // Removing a favourite deletes only the copy in ScrapData. The original in PosterImage stays, as
  // it does not belong to the favourite.
  EXPECT_FALSE(fs::exists(folder->path() + "ScrapData/30101.gif"));
  EXPECT_TRUE(fs::exists(folder->path() + "PosterImage/30101.gif"));
}

TEST_F(CacheFiles, APosterSizeIsReadOnlyFromASafelyNamedDecodableFile) {
  std::string gif = readFixture("../images/opaque.gif");
  folder->write("PosterImage/30101.gif", gif);
  folder->write("ScrapData/30102.gif", gif);
  folder->write("PosterImage/30103.gif", "not an image");
  // This is the file that ../x would reach from either folder. Because it exists and decodes, the
  // refusal below can only come from the name.
  folder->write("x.gif", gif);
  int w = 0, h = 0;
  ASSERT_TRUE(store->posterSize("30101", false, &w, &h));
  int fw = 0, fh = 0;
  ASSERT_TRUE(imageFileSize("PosterImage/30101.gif", &fw, &fh));
  EXPECT_GT(w, 0);
  EXPECT_EQ(w, fw);
  EXPECT_EQ(h, fh);
  EXPECT_TRUE(store->posterSize("30102", true, &w, &h));
  struct Case {
    const char* code;
    // Chooses the folder, ScrapData when true and PosterImage when false. The first two rows ask
    // for an existing poster in the wrong folder, which shows that neither folder stands in for
    // the other.
    bool favourite;
  } refused[] = {{"30102", false}, {"30101", true}, {"30103", false}, {"../x", false}, {"", false}, {nullptr, true}};
  for (const Case& c : refused) {
    // Starts from a value that is not zero, so the checks prove that a refusal writes zeros and
    // does not just leave the outputs alone.
    w = h = 7;
    EXPECT_FALSE(store->posterSize(c.code, c.favourite, &w, &h)) << str(c.code);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
}

TEST_F(CacheFiles, ReservationMarker) {
  EXPECT_EQ(store->hasSavedReservation(), 0);
  store->setMovieCode("M0001");
  store->setAdultCount("2");
  // This number and the booking number set next are there to be missed: the pattern below matches
  // the whole file and has no place for either.
  store->setJumin("8001011234567");
  store->reservation.booking_no = strdup("B1");
  // The stamp in the file counts only to the minute, and a minute may end during the save. Reading
  // the clock on both sides gives the two stamps that can be right.
  std::time_t before = static_cast<std::time_t>(qevtest::systemSeconds());
  EXPECT_EQ(store->saveReservation(), 0);
  std::time_t after = static_cast<std::time_t>(qevtest::systemSeconds());
  EXPECT_EQ(store->hasSavedReservation(), 1);
  std::string text = folder->read("Reserve/myReserveInfo.dat");
  std::smatch m;
  // A match of the entire text, not a search, so an extra element would fail. It also fixes that
  // the marker ends after the record, without the closing MovieTable tag that the favourites file
  // has.
  ASSERT_TRUE(std::regex_match(text, m,
                               std::regex("<\\?xml version=\"1.0\" encoding=\"euc-kr\" \\?>\r\n<MovieTable>\r\n<root>\r\n"
                                          "<CurTime>([0-9]{12})</CurTime>\r\n<MovieCode>M0001</MovieCode>\r\n"
                                          "<AdultCount>2</AdultCount>\r\n</root>\r\n")))
      << text;
  auto stamp = [](std::time_t t) {
    std::tm u{};
    // The marker's time is in UTC, so the expected stamp must not go through the local zone.
    gmtime_r(&t, &u);
    char b[16];
    std::strftime(b, sizeof b, "%Y%m%d%H%M", &u);
    return std::string(b);
  };
  EXPECT_TRUE(m[1] == stamp(before) || m[1] == stamp(after)) << m[1];
  struct stat st {};
  ASSERT_EQ(stat((folder->path() + "Reserve/myReserveInfo.dat").c_str(), &st), 0);
  // Only the owner may read or write the marker; the mask drops the file type bits before
  // comparing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FitImage, TheImageStaysInsideItsBox) {
  struct Case {
    int iw, ih, w, h;
    // The expected place and size inside the box, with divisions rounded down. For 200x300 in
    // 100x100 the height limits: the width is 200 * 100 / 300 = 66 and x is (100 - 66) / 2 = 17.
    // Small images are enlarged: 60x10 in 100x50 becomes 100 wide and 10 * 100 / 60 = 16 high,
    // with y at (50 - 16) / 2 = 17.
    int x, y, fw, fh;
  } cases[] = {
      {200, 300, 100, 100, 17, 0, 66, 100},
      {300, 100, 100, 100, 0, 33, 100, 33},
      {60, 10, 100, 50, 0, 17, 100, 16},  // a wide image in a box with room left both ways
      {100, 100, 100, 100, 0, 0, 100, 100},
      {0, 10, 100, 100, 0, 0, 0, 0},
      {10, 0, 100, 100, 0, 0, 0, 0},  // no size either way, or no box, fits nothing
      {10, 10, 0, 100, 0, 0, 0, 0},
      {10, 10, 100, 0, 0, 0, 0, 0},
      {1, 1, 1, 1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    TRectangle r = fitImageSize(c.iw, c.ih, c.w, c.h);
    EXPECT_EQ(r.getX(), c.x) << c.iw << "x" << c.ih;
    EXPECT_EQ(r.getY(), c.y) << c.iw << "x" << c.ih;
    EXPECT_EQ(r.getWidth(), c.fw) << c.iw << "x" << c.ih;
    EXPECT_EQ(r.getHeight(), c.fh) << c.iw << "x" << c.ih;
  }
}

TEST_F(CacheFiles, PostersLoadFittedAndNeverOverwritten) {
  std::string gif = readFixture("../images/opaque.gif");
  EXPECT_EQ(store->loadPoster("30101", 100, 100), nullptr);
  EXPECT_EQ(store->writeCacheFile(gif.data(), static_cast<int>(gif.size()), "PosterImage", "30101.gif"), 0);
  // A file that already exists counts as success, but its content stays: the next line still reads
  // the first bytes.
  EXPECT_EQ(store->writeCacheFile("other", 5, "PosterImage", "30101.gif"), 0);
  EXPECT_EQ(folder->read("PosterImage/30101.gif"), gif);
  TRectangle fit = fitImageFile("PosterImage/30101.gif", 40, 40);
  TImage* image = store->loadPoster("30101", 40, 40);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), fit.getWidth());
  EXPECT_EQ(image->getHeight(), fit.getHeight());
  EXPECT_LE(image->getWidth(), 40);
  delete image;
  folder->write("PosterImage/bad.gif", "not an image");
  EXPECT_EQ(store->loadPoster("bad", 40, 40), nullptr);
  EXPECT_EQ(fitImageFile("PosterImage/bad.gif", 40, 40).getWidth(), 0);
  // The path leads to a poster that exists and loads under its plain code, so it is the folder
  // part of the name that is refused.
  EXPECT_EQ(store->loadPoster("../PosterImage/30101", 40, 40), nullptr);
  // An image so thin that it fits the box zero pixels wide gives no image.
  std::vector<uint16_t> pixels(200, 0xF800);
  // A PNG under a .gif name; it loads further down, so the content decides and not the extension.
  // In a 40x40 box the height limits, and the width is 1 * 40 / 200 = 0.
  ASSERT_TRUE(host::writePng565(folder->path() + "PosterImage/thin.gif", pixels.data(), 1, 200, 1));
  EXPECT_EQ(fitImageFile("PosterImage/thin.gif", 40, 40).getWidth(), 0);
  EXPECT_EQ(store->loadPoster("thin", 40, 40), nullptr);
  image = store->loadPoster("thin", 40, 200);
  ASSERT_NE(image, nullptr);  // one pixel wide at 200 pixels high
  EXPECT_EQ(image->getWidth(), 1);
  delete image;
  // So does one so flat that it fits zero pixels high.
  ASSERT_TRUE(host::writePng565(folder->path() + "PosterImage/flat.gif", pixels.data(), 200, 1, 200));
  EXPECT_EQ(store->loadPoster("flat", 40, 40), nullptr);
}

// A body is taken for an image by its signature: the eight bytes of a PNG's
// are enough, seven are not.
TEST(ImageData, IsKnownByItsWholeSignature) {
  const char png[] = "\x89PNG\r\n\x1A\n";
  EXPECT_TRUE(isImageData(png, 8));
  EXPECT_FALSE(isImageData(png, 7));
  // The GIF signature is six bytes long, yet the seven bytes of the next line are refused, so the
  // minimum of eight holds for this format too.
  EXPECT_TRUE(isImageData("GIF89a\x01\x00", 8));
  EXPECT_FALSE(isImageData("GIF89a\x01", 7));
}

}  // namespace

TEST_F(CacheFiles, TheMarkerReadsBackOnlyWholeAndValid) {
  // Writes the header and the opening root tag only. Each case supplies the rest, its closing tag
  // included, so that a case can leave the record unfinished.
  auto marker = [&](const std::string& inside) {
    folder->write("Reserve/myReserveInfo.dat",
                  "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<MovieTable>\r\n<root>\r\n" + inside);
  };
  const std::string good = "<MovieCode>M0001</MovieCode>\r\n<MovieDate>20261228</MovieDate>\r\n"
                           "<TotalMoney>18000</TotalMoney>\r\n<SeatReseserveCode>R77</SeatReseserveCode>\r\n"
                           "<MobTransNo>T1</MobTransNo>\r\n";
  // The record's inside, blanks before its end making a file of the given size.
  const size_t head = std::strlen(kHeader) + std::strlen("<root>\r\n");
  // The blanks take up what the other parts leave of fileSize. The subtraction is unsigned, so
  // fileSize must be at least the sum of head, inside and the nine bytes of the end; less would
  // wrap to a huge count.
  auto padded = [&](const std::string& inside, size_t fileSize) {
    const std::string end = "</root>\r\n";
    return inside + std::string(fileSize - head - inside.size() - end.size(), ' ') + end;
  };
  struct Case {
    const char* name;
    std::string inside;
    // The current day as the number yyyymmdd. A show on that very day still counts as to come. The
    // rows with 0 make every date lie ahead, so their refusal must come from the other fault in
    // the record.
    int today;
    int result;
  };
  const Case cases[] = {
      {"whole, the show to come", good + "</root>\r\n", 20261220, 1},
      {"whole, the show today", good + "</root>\r\n", 20261228, 1},
      {"the show passed", good + "</root>\r\n", 20261229, -1},
      {"cut short", good.substr(0, good.size() - 10), 20261220, -1},
      {"no end of the record", good, 20261220, -1},
      {"a date of seven digits",
       "<MovieDate>2026122</MovieDate>\r\n<TotalMoney>18000</TotalMoney>\r\n<SeatReseserveCode>R</SeatReseserveCode>\r\n"
       "</root>\r\n",
       0, -1},
      {"no seat hold", "<MovieDate>20261228</MovieDate>\r\n<TotalMoney>18000</TotalMoney>\r\n</root>\r\n", 0, -1},
      {"an amount that is not a number",
       "<MovieDate>20261228</MovieDate>\r\n<TotalMoney>1,000</TotalMoney>\r\n<SeatReseserveCode>R</SeatReseserveCode>\r\n"
       "</root>\r\n",
       0, -1},
      {"too large", good + std::string(9000, ' ') + "</root>\r\n", 20261220, -1},
      {"exactly the largest file", padded(good, kReserveFileMax), 20261220, 1},
      {"one byte past the largest file", padded(good, kReserveFileMax + 1), 20261220, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TReservation r{};
    marker(c.inside);
    EXPECT_EQ(readReserveFile(&r, c.today), c.result);
    if (c.result == 1) {
      EXPECT_EQ(str(r.MovieCode), "M0001");
      EXPECT_EQ(str(r.SeatReseserveCode), "R77");
      EXPECT_EQ(str(r.MobTransNo), "T1");
      EXPECT_EQ(r.jumin, nullptr);  // never in the marker
    } else {
      EXPECT_EQ(r.MovieCode, nullptr);  // the reservation untouched
    }
    // The strings read are the caller's to free, with free and not delete. Fields left null by a
    // refusal need no test, since free accepts null.
    for (char* TReservation::*f : {&TReservation::MovieCode, &TReservation::MovieDate, &TReservation::TotalMoney,
                                   &TReservation::SeatReseserveCode, &TReservation::MobTransNo})
      std::free(r.*f);
  }
  std::filesystem::remove(folder->path() + "Reserve/myReserveInfo.dat");
  TReservation none{};
  // No marker at all gives 0, kept apart from the -1 of a marker that exists but cannot be used.
  EXPECT_EQ(readReserveFile(&none, 0), 0);
}

TEST_F(CacheFiles, WhatTheStoreSavesItRestores) {
  store->setMovieCode("M0001");
  // Far enough ahead that the restore, which compares with the current day, does not refuse it as
  // past.
  store->setMovieDate("20991231");
  store->setTotalMoney("18000");
  store->setReplyText(&TReservation::SeatReseserveCode, "R77", 3);
  store->setReplyText(&TReservation::MobTransNo, "T9", 2);
  ASSERT_EQ(store->saveReservation(), 0);
  // Both the booking's fields and the personal values are emptied first, so whatever is found
  // after the restore was read from the file.
  store->clearReservation();
  store->wipePersonalValues();
  EXPECT_EQ(store->restoreSavedReservation(), 1);
  EXPECT_EQ(str(store->reservation.MovieCode), "M0001");
  EXPECT_EQ(str(store->reservation.MovieDate), "20991231");
  EXPECT_EQ(str(store->reservation.MobTransNo), "T9");
  // A marker of a show that has passed is offered no more, and deleted.
  store->setMovieDate("20000101");
  ASSERT_EQ(store->saveReservation(), 0);
  EXPECT_EQ(store->restoreSavedReservation(), -1);
  EXPECT_EQ(store->hasSavedReservation(), 0);
}

// Every end of a booking and of a phone payment, from a booking certified on
// the phone bill: what becomes of the marker, the booking's fields and the
// personal values. The one place that decides it is the store's table.
TEST_F(CacheFiles, EveryEndOfABookingDecidesTheMarkerTheFieldsAndThePersonalValues) {
  // One row for each way a booking can end, with what must be left afterwards. Only ResumeLeft
  // keeps the marker while emptying both groups in memory, so that booking can still be offered
  // again.
  struct End {
    BookingEnd end;
    const char* name;
    bool marker;    // the marker exists afterwards (it did before)
    bool booking;   // the booking's fields are kept
    bool personal;  // the personal values are kept
  } ends[] = {
      {BookingEnd::PhoneCertified, "certified", true, true, true},
      {BookingEnd::PhonePaymentEnded, "phone payment ended unpaid", false, true, true},
      {BookingEnd::Paid, "paid", false, true, false},
      {BookingEnd::GivenUp, "given up", false, false, false},
      {BookingEnd::ResumeDeclined, "resume declined", false, true, true},
      {BookingEnd::ResumeLeft, "resume left", true, false, false},
      {BookingEnd::PersonalDone, "personal values done with", true, true, false},
  };
  // Ties the table to the store's own count: a new kind of end fails here until it gets a row.
  ASSERT_EQ(std::size(ends), static_cast<size_t>(TDataStore::kBookingEndCount));
  for (const End& e : ends) {
    SCOPED_TRACE(e.name);
    store->setMovieCode("M0001");
    store->setTotalMoney("9000");
    store->setJumin("8001011234567");
    store->setReplyText(&TReservation::MobTransNo, "M0000000001", 11);
    store->setReplyText(&TReservation::PhoneId, "PH00000001", 10);
    ASSERT_EQ(store->saveReservation(), 0);
    store->endBooking(e.end);
    EXPECT_EQ(store->hasSavedReservation(), e.marker ? 1 : 0);
    EXPECT_EQ(store->reservation.MovieCode != nullptr, e.booking);
    // A personal value counts as gone when it is null or an empty string, so the check holds
    // whichever way it is wiped. The booking's own field is tested for null alone.
    EXPECT_EQ(store->reservation.jumin != nullptr && *store->reservation.jumin, e.personal);
    EXPECT_EQ(store->reservation.MobTransNo != nullptr && *store->reservation.MobTransNo, e.personal);
    EXPECT_EQ(*store->savedJumin() != 0, e.personal);
    // Giving up clears the marker and both groups of values, so the next row starts from nothing
    // and cannot pass on what this one left.
    store->endBooking(BookingEnd::GivenUp);
  }
  // The certification writes the marker from the booking's fields.
  store->setMovieCode("M0002");
  store->endBooking(BookingEnd::PhoneCertified);
  // The last pass of the loop deleted the marker, so this text can only come from the
  // certification just above, with no separate save.
  EXPECT_NE(folder->read("Reserve/myReserveInfo.dat").find("<MovieCode>M0002</MovieCode>"), std::string::npos);
}
