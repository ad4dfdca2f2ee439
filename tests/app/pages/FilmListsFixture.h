#pragma once
// The start page with the data-charges notice hidden and no service: the
// tests put the film lists into the store themselves.
#include "PagesFixture.h"

#include "app/data/TDataStore.h"
#include "app/pages/TPageMovieInfo.h"

namespace pagestest {

class FilmListsFixture : public PagesFixture {
 protected:
  bool recordingPages() const override { return false; }
  void prepareFolder() override { folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK"); }
  void SetUp() override {
    PagesFixture::SetUp();
    store_ = TDataStore::getInstance();
    store_->releaseConnection();
    start()->stopBusy();
  }
  TPageMovieInfo* start() const { return dynamic_cast<TPageMovieInfo*>(manager_->getPage(1)); }
  // The three lists into the store (which takes the rows) as the load leaves
  // them, every list poster fetched already, and the start page takes them.
  void putLists(TMovieDetailRow* running, int runningCount, TMovieDetailRow* coming, int comingCount,
                TMovieDetailRow* chart, int chartCount) {
    store_->setMovieList(0, nullptr, 0, running, runningCount);
    store_->setMovieList(1, nullptr, 0, coming, comingCount);
    store_->setChart(chart, chartCount);
    store_->runningPosterCounter = runningCount;
    store_->comingPosterCounter = comingCount;
    start()->takeListsFromStore();
  }

  TDataStore* store_ = nullptr;
};

}  // namespace pagestest
