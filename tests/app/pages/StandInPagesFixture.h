#pragma once
// The program started against the stand-in service (its films, posters and
// schedules), the data-charges notice hidden unless a test wants it; a test
// may arm the stand-in's faults before the start. Requests that deviate from
// what the services expect fail the test.
#include "PagesFixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/TPageMovieInfo.h"
#include "host/Settings.h"
#include "support/StandIn.h"

namespace pagestest {

class StandInPagesFixture : public PagesFixture {
 protected:
  bool recordingPages() const override { return false; }
  void prepareFolder() override {
    if (!withNotice()) folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK");
    standin_ = std::make_unique<datatest::StandIn>(folder_.path(), false, "20260601");
    ASSERT_TRUE(standin_->running());
    standin_->pointClientHere();
    armFaults();
  }
  virtual bool withNotice() const { return false; }
  virtual void armFaults() {}
  void TearDown() override {
    PagesFixture::TearDown();
    if (standin_) {
      EXPECT_EQ(standin_->deviations(), std::vector<std::string>{});
    }
    standin_.reset();
    for (const char* k : {"QEV_PHONE_NUMBER", "QEV_RESERVE_HOST", "QEV_MOVIE_HOST", "QEV_POSTER_HOST"}) unsetenv(k);
    host::reloadSettings();
  }
  TPageMovieInfo* start() const { return dynamic_cast<TPageMovieInfo*>(manager_->getPage(1)); }

  std::unique_ptr<datatest::StandIn> standin_;
};

}  // namespace pagestest
