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

  TDataStore* store_ = nullptr;
};

}  // namespace pagestest
