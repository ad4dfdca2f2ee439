// The timetable's date strip in the program's window, driven by real X
// input: strokes that rest before the release and quick flicks, up and
// down. When the strip stops, the date under the box is the chosen one, and
// it is the date the stroke brought there (a rest snaps that date in; the
// release after it flings nothing back), or further on the way the flick
// went.
#include "PagesWindow.h"

#include <string>

#include "BookingPagesFixture.h"
#include "app/pages/booking/TPageRsvDateTime.h"
#include "ids/PageRsvDateTime.h"

namespace pagestest {
namespace {

constexpr int kChosenY = 112;  // the box's place in the strip

void strokesOnTheStrip(const std::string& display) {
  PagesWindow w(display);
  ASSERT_TRUE(w.start());
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(w.until([&] { return s->runningMovieCount > 0; }, 60000));
  w.pumpFor(1500);
  // A theater and film chosen with seven play dates, today the third.
  s->releaseConnection();
  s->setAreaCode("01");
  s->setTheaterCode(BookingState::kTheater);
  s->setMovieCode(BookingState::kFilm);
  std::string body = "<PlayYYYYMMDD>";
  for (const char* d : {"20271228", "20271229", "20271230", "20271231", "20280101", "20280102", "20280103"})
    body += std::string("<string>") + d + "</string>";
  body += "</PlayYYYYMMDD>";
  s->setCompletionTarget(nullptr);
  s->freePlayDates();
  s->onReply(REQ_ALL_SCHEDULES, 100, body.data(), static_cast<int>(body.size()));
  ASSERT_NE(w.app->showPage(PAGE_RSV_DATE_TIME, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_DATE_TIME));
  auto* page = dynamic_cast<TPageRsvDateTime*>(w.page(PAGE_RSV_DATE_TIME));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->getSelectedDate(), 2);
  CZimPoint strip;
  page->getForm()->findComponentById(PageRsvDateTime::DateStrip)->getAbsolutePosition(strip);

  struct Case {
    const char* name;
    int dy, steps, stepMs, restMs;
    int from, to;  // the chosen date before and after
  };
  // Each stroke starts on the chosen date in the box; the moves within that
  // date's label stay with it, so the strip follows the pen by less than
  // the whole stroke.
  const Case cases[] = {
      {"up 100 pixels, resting before the release", -10, 10, 10, 300, 2, 3},
      {"again up, from the next date", -10, 10, 10, 300, 3, 4},
      {"down 100 pixels, resting before the release", 10, 10, 10, 300, 4, 3},
      {"a slow stroke up, released at once", -10, 10, 60, 0, 3, 4},
      {"a quick flick down goes on down", 12, 10, 8, 0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(page->getSelectedDate(), c.from);
    w.drag(strip.x + 195, strip.y + 140, 0, c.dy, c.steps, c.stepMs, c.restMs);
    ASSERT_TRUE(w.until([&] { return !page->isStripMoving(); }));
    const int chosen = page->getSelectedDate();
    if (c.to >= 0)
      EXPECT_EQ(chosen, c.to);
    else
      EXPECT_LT(chosen, c.from) << "the flick went down: an earlier date";
    EXPECT_EQ(page->labelY(chosen), kChosenY) << "the chosen date stands in the box";
  }
  w.stop();
}

TEST(DateStripWindowTest, TheDateAStrokeBringsUnderTheBoxIsTheChosenOne) {
  if (!PagesWindow::toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start("640x900x24", {"-wr"}));
  qevtest::TempProgramFolder standinFolder;
  datatest::StandIn standin(standinFolder.path(), false, BookingState::kToday);
  ASSERT_TRUE(standin.running());
  standin.pointClientHere();
  qevtest::runInChild([&] {
    qevtest::TestClock clock{{.year = 2027, .month = 12, .day = 30, .hour = 7, .minute = 0}};
    strokesOnTheStrip(xvfb.display());
  });
  datatest::StandIn::pointClientAway();
}

}  // namespace
}  // namespace pagestest
