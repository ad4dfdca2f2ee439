#pragma once
// The program with its own pages against the stand-in service (started for
// the test, its catalogue counted from 2026-06-01), the data-charges notice
// seen unless a test wants it; every request the client made must have been
// in the form the services expect.
#include "PagesFixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/browsing/TPageMovieInfo.h"
#include "graphics/CZimGraphics.h"
#include "host/Settings.h"
#include "support/Golden.h"
#include "support/StandIn.h"

namespace pagestest {

class StandInPagesFixture : public PagesFixture {
 protected:
  bool recordingPages() const override { return false; }
  void prepareFolder() override {
    if (!withNotice()) folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK");
    standin_ = std::make_unique<datatest::StandIn>(folder_.path(), false, "20260601", films());
    ASSERT_TRUE(standin_->running());
    standin_->pointClientHere();
    armFaults();
  }
  virtual bool withNotice() const { return false; }
  // The stand-in's running films (0: its own catalogue).
  virtual int films() const { return 0; }
  // Faults of the stand-in before the client starts.
  virtual void armFaults() {}
  void TearDown() override {
    PagesFixture::TearDown();
    if (standin_) {
      EXPECT_EQ(standin_->deviations(), std::vector<std::string>{});
    }
    standin_.reset();
    datatest::StandIn::pointClientAway();
  }
  TPageMovieInfo* start() const { return dynamic_cast<TPageMovieInfo*>(manager_->getPage(1)); }
  // The screen once the transient parts (scroll bars) have gone, against its
  // reference.
  ::testing::AssertionResult screen(const char* name) {
    settle(1000);
    beforeScreen();
    stack_->paint(TRectangle(0, 0, 480, 800), false, false);
    return qevtest::matchesGolden(name, stack_->getGraphics()->lockBuffer(), 480, 800, 480);
  }
  // What a test settles on the screen before it is compared.
  virtual void beforeScreen() {}
  std::unique_ptr<datatest::StandIn> standin_;
};

}  // namespace pagestest
