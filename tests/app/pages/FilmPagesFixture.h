/*
 * Turns short film descriptions into the row arrays the data store works with, and gives tests the
 * means to read back what the pages show. The fixture first brings up the start page with its
 * connection released and its busy state stopped, then a test calls setLists and writePoster
 * before opening the page it examines. Rows pass from the two builders into the singleton store,
 * which the pages share, and teardown empties its lists again. setLists does not itself tell the
 * start page to take the new lists.
 */
#pragma once
// The film detail and favourites pages over the real start page, window
// stack and resource files, with the film lists put into the store by the
// test (no service answers) and poster files of chosen sizes.
#include "PagesFixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "host/PngDump.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace pagestest {

inline std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }

// The last two members have defaults, so five braced strings describe a film whose ranking does
// not matter.
struct FilmSpec {
  const char* code;
  const char* title;
  const char* grade;
  const char* score;
  const char* openDate;
  int rank = 0;
  const char* rate = "12.5";
};

inline TMovieDetailRow* makeFilmRows(const std::vector<FilmSpec>& films) {
  // One zeroed row more than needed, so an empty list still asks for a non-zero size; members not
  // set below stay null or 0.
  auto* rows = static_cast<TMovieDetailRow*>(std::calloc(films.size() + 1, sizeof(TMovieDetailRow)));
  for (size_t i = 0; i < films.size(); ++i) {
    const FilmSpec& f = films[i];
    TMovieDetailRow& r = rows[i];
    r.MovieIdx = TDataText::copy(f.code);
    // Titles are converted to CP949, while code, grade, score, date and rate are copied byte for
    // byte and should therefore be ASCII.
    r.GroupTitle = TDataText::copy(cp(f.title).c_str());
    r.Genre = TDataText::copy(cp("드라마").c_str());
    r.NationName = TDataText::copy(cp("한국").c_str());
    r.RunningTime = 112;
    r.HeroName = TDataText::copy(cp("배우 하나, 배우 둘").c_str());
    r.DirectorName = TDataText::copy(cp("감독 하나").c_str());
    r.Synopsis = TDataText::copy(cp("줄거리 첫 줄입니다. 줄거리는 여러 줄로 이어집니다.").c_str());
    r.Grade = TDataText::copy(f.grade);
    r.AverageSpoint = TDataText::copy(f.score);
    r.OpenDate = TDataText::copy(f.openDate);
    r.TICKETRATE = TDataText::copy(f.rate);
    r.RANK = f.rank;
    // The two ranks differ within a row, so a mix-up shows: the first film gets 1 and 2, the
    // second 2 and 3.
    r.NowTicketRank = static_cast<int>(i) + 1;
    r.NowViewerRank = static_cast<int>(i) + 2;
  }
  return rows;
}

// The index rows of a film list: one reservation code per film.
inline TMovieIndexRow* makeIndexRows(const std::vector<FilmSpec>& films) {
  auto* rows = static_cast<TMovieIndexRow*>(std::calloc(films.size() + 1, sizeof(TMovieIndexRow)));
  for (size_t i = 0; i < films.size(); ++i) {
    rows[i].MovieIdx = TDataText::copy(films[i].code);
    // Film code "123" gets reservation code "Q123", and index row i belongs to film row i.
    rows[i].QEVCode = TDataText::copy(("Q" + std::string(films[i].code)).c_str());
    rows[i].isTicket = 1;
  }
  return rows;
}

class FilmPagesFixture : public PagesFixture {
 protected:
  bool recordingPages() const override { return false; }
  void prepareFolder() override { folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK"); }
  void SetUp() override {
    PagesFixture::SetUp();
    store_ = TDataStore::getInstance();
    store_->releaseConnection();
    if (auto* start = dynamic_cast<TPageMovieInfo*>(manager_->getPage(1))) start->stopBusy();
  }
  void TearDown() override {
    // The lists are emptied before the base fixture is torn down.
    store_->setMovieList(0, nullptr, 0, nullptr, 0);
    store_->setMovieList(1, nullptr, 0, nullptr, 0);
    store_->setChart(nullptr, 0);
    PagesFixture::TearDown();
  }
  void setLists(const std::vector<FilmSpec>& running, const std::vector<FilmSpec>& coming,
                const std::vector<FilmSpec>& chart) {
    const int r = static_cast<int>(running.size()), c = static_cast<int>(coming.size());
    store_->setMovieList(0, makeIndexRows(running), r, makeFilmRows(running), r);
    store_->setMovieList(1, makeIndexRows(coming), c, makeFilmRows(coming), c);
    store_->setChart(makeFilmRows(chart), static_cast<int>(chart.size()));
    // The counters equal the list sizes, as if every poster had been fetched: three running films
    // give 3.
    store_->runningPosterCounter = static_cast<int>(running.size());
    store_->comingPosterCounter = static_cast<int>(coming.size());
  }
  // A poster file of w x h in one colour (a PNG, which the store reads like
  // a GIF), below "PosterImage" or "ScrapData".
  void writePoster(const char* code, int w, int h, bool favourite = false, uint16_t colour = 0x7BEF) const {
    // One 16-bit RGB565 value per pixel, rows without padding; the default colour is a mid grey.
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, colour);
    const std::string path = folder_.path() + (favourite ? "ScrapData/" : "PosterImage/") + code + ".gif";
    ASSERT_TRUE(host::writePng565(path, pixels.data(), w, h, w)) << path;
  }
  TAppMessageBox* boxOnTop() const { return dynamic_cast<TAppMessageBox*>(stack_->getTopWindow()); }
  // The text comes back in CP949, so expected Korean text must go through cp(); "<no box>" also
  // stands for a box whose part 1 is no label.
  std::string boxText() const {
    TAppMessageBox* box = boxOnTop();
    auto* message = box ? dynamic_cast<TLabel*>(box->getPart(1)) : nullptr;
    return message ? std::string(message->getText().c_str()) : "<no box>";
  }
  static TImage* common(int id) {
    // The static list keeps a reference to each image handed out, so the raw pointers stay valid
    // after the call.
    static std::vector<TRef> held;
    held.emplace_back(TAppResources::getInstance()->getImage(id, 0));
    return held.back().as<TImage>();
  }
  // Common images are read afresh each time: compare their pixels.
  static bool sameImage(TImage* a, TImage* b) {
    if (!a || !b) return a == b;
    // Sizes are compared first, so memcmp never reads past the smaller image; at two bytes a
    // pixel, 100 x 140 compares 28000 bytes.
    return a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight() &&
           std::memcmp(a->getPixels(), b->getPixels(), static_cast<size_t>(a->getWidth()) * a->getHeight() * 2) == 0;
  }
  static std::string textOf(TComponent* c) {
    auto* label = dynamic_cast<TLabel*>(c);
    return label ? std::string(label->getText().c_str()) : "<none>";
  }
  static TRectangle boundsOf(TComponent* c) {
    // A null component yields the default rectangle.
    TRectangle b;
    if (c) c->getBounds(b);
    return b;
  }
  void pressKey(unsigned vk) {
    host::headless::key(vk);
    host::headless::pump();
  }
  TDataStore* store_ = nullptr;
};

}  // namespace pagestest
