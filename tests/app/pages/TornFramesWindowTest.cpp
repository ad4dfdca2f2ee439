// Frame by frame in the program's window, driven by real X input: every
// frame presented while my reservations slide to the next booking, while the
// cancellation's done box opens, and while a poster of the landscape
// carousel opens the film's page in portrait, held against the whole
// repaints of the screen before and after. No frame shows two states at
// once: the slide is the old booking's picture and the new one's side by
// side, the page stays dimmed from the question's yes to the done box, which
// zooms over it and stands with its buttons, and the turn shows the
// landscape page or the portrait one.
#include "PagesWindow.h"

#include <string>
#include <vector>

#include "PaymentPagesFixture.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/spine/TCoverFlow.h"
#include "app/pages/browsing/TPageMovieWideInfo.h"
#include "app/pages/payment/TPageRsvList.h"
#include "ids/PageMovieInfo.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageRsvList.h"
#include "ui/IAnimationManager.h"

namespace pagestest {
namespace {

constexpr const char* kJumin = "8001011234567";
constexpr int kWidth = 480, kHeight = 800;

uint16_t at(const Frame& f, int x, int y) { return f[static_cast<size_t>(y) * kWidth + x]; }

// Whether the rectangle of two frames is the same, the first difference in *why.
bool sameIn(const Frame& a, const Frame& b, const TRectangle& r, std::string* why = nullptr) {
  for (int y = r.getY(); y < r.getBottom(); ++y)
    for (int x = r.getX(); x < r.getRight(); ++x)
      if (at(a, x, y) != at(b, x, y)) {
        if (why) *why = "differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return false;
      }
  return true;
}
// Whether the frame equals b outside the rectangle r.
bool sameOutside(const Frame& a, const Frame& b, const TRectangle& r, std::string* why = nullptr) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (!r.contains(CZimPoint(x, y)) && at(a, x, y) != at(b, x, y)) {
        if (why) *why = "differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return false;
      }
  return true;
}

// Whether the panel area of the frame is the push of the new picture in
// from the right over the old one going out to the left, at one offset:
// each column the new picture's column `dx` to its left or the old one's.
bool isPushFrame(const Frame& f, const Frame& before, const Frame& after, const TRectangle& panel) {
  const int w = panel.getWidth();
  for (int dx = 0; dx <= w; ++dx) {
    bool fits = true;
    for (int y = panel.getY(); fits && y < panel.getBottom(); ++y)
      for (int c = 0; fits && c < w; ++c) {
        const int x = panel.getX() + c;
        const uint16_t want = c >= dx ? at(after, x - dx, y) : at(before, x - dx + w, y);
        fits = at(f, x, y) == want;
      }
    if (fits) return true;
  }
  return false;
}

// Whether the frame shows, centred in the box's place, the box as it stands
// scaled down to k / count of its height (nearest pixel, 16.16 steps), for
// some k: one frame of the zoom that opens it.
bool isZoomFrame(const Frame& f, const Frame& standing, const TRectangle& box, int count) {
  const int w = box.getWidth(), h = box.getHeight();
  for (int k = 1; k <= count; ++k) {
    const float share = static_cast<float>(k) / static_cast<float>(count);
    const int dh = static_cast<int>(static_cast<float>(h) * share);
    const int dw = w * dh / h;
    if (dw <= 0 || dh <= 0) continue;
    const int dx = box.getX() + (w - dw) / 2, dy = box.getY() + (h - dh) / 2;
    const int64_t stepX = (static_cast<int64_t>(w) << 16) / dw, stepY = (static_cast<int64_t>(h) << 16) / dh;
    bool fits = true;
    for (int y = dy; fits && y < dy + dh; ++y) {
      const int sy = box.getY() + static_cast<int>(((y - dy) * stepY) >> 16);
      for (int x = dx; fits && x < dx + dw; ++x) {
        const int sx = box.getX() + static_cast<int>(((x - dx) * stepX) >> 16);
        fits = at(f, x, y) == at(standing, sx, sy);
      }
    }
    if (fits) return true;
  }
  return false;
}

CZimPoint absolute(TComponent* c) {
  CZimPoint p;
  c->getAbsolutePosition(p);
  return p;
}
TRectangle onScreen(TComponent* c) {
  TRectangle b;
  c->getBounds(b);
  const CZimPoint p = absolute(c);
  return TRectangle(p.x, p.y, b.getWidth(), b.getHeight());
}

// Two paid bookings of the resident number, listed for my reservations.
void twoBookingsListed() {
  datatest::Recorder target;
  TDataStore* s = TDataStore::getInstance();
  for (int show = 2; show <= 3; ++show) ASSERT_TRUE(payByCardAt(target, kJumin, 1, 1, show));
  ASSERT_TRUE(listMineAt(target, kJumin));
  ASSERT_EQ(s->myReservationCount, 2);
  s->setCompletionTarget(nullptr);
}

bool animating(PagesWindow& w) {
  TWindow* top = w.app->getWindowStack()->getTopWindow();
  IAnimationManager* m = top ? top->getAnimationManager() : nullptr;
  return w.app->getWindowStack()->isTransitionRunning() || (m && m->countActive() > 0);
}
// The screen has stood still for a while: what a whole repaint shows.
Frame settledScreen(PagesWindow& w) {
  w.until([&] { return !animating(w); });
  w.pumpFor(300);
  TRectangle screen;
  w.app->getWindowStack()->getScreenRect(screen);
  w.app->getWindowStack()->paint(screen, true, false);
  w.pumpFor(50);
  return PagesWindow::screen();
}

void slideAndCancelBox(const std::string& display) {
  PagesWindow w(display);
  ASSERT_TRUE(w.start());
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(w.until([&] { return s->runningMovieCount > 0; }, 60000));
  w.pumpFor(1500);
  s->releaseConnection();
  ASSERT_NO_FATAL_FAILURE(twoBookingsListed());
  ASSERT_NE(w.app->showPage(PAGE_RSV_LIST, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_LIST));
  auto* page = dynamic_cast<TPageRsvList*>(w.page(PAGE_RSV_LIST));
  ASSERT_NE(page, nullptr);

  // The slide: a stroke to the left over the booking.
  const TRectangle panel = onScreen(page->find(PageRsvList::PanelA));
  const Frame before = settledScreen(w);
  w.recordFrames();
  w.drag(panel.getX() + 300, panel.getY() + 300, -12, 0, 5, 15);
  const Frame after = settledScreen(w);
  std::vector<Frame> frames = w.stopFrames();
  ASSERT_EQ(page->getShownIndex(), 1);
  ASSERT_FALSE(sameIn(before, after, panel)) << "the slide changed nothing";
  int pushes = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string why;
    EXPECT_TRUE(sameOutside(frames[i], before, panel, &why)) << "frame " << i << " outside the booking: " << why;
    const bool pushed = isPushFrame(frames[i], before, after, panel);
    EXPECT_TRUE(pushed) << "frame " << i << " is no push of the two bookings: "
                        << PagesWindow::keep(frames[i], "slide_frame_" + std::to_string(i));
    pushes += pushed && !sameIn(frames[i], before, panel) && !sameIn(frames[i], after, panel);
  }
  EXPECT_GE(pushes, 5) << "the slide's frames in between";

  // The cancellation, answered yes: its done box zooms open.
  w.clickOn(PAGE_RSV_LIST, PageRsvList::Cancel);
  ASSERT_TRUE(w.until(
      [&] { return dynamic_cast<TAppMessageBox*>(w.app->getWindowStack()->getTopWindow()) && !animating(w); }));
  auto* ask = dynamic_cast<TAppMessageBox*>(w.app->getWindowStack()->getTopWindow());
  const TRectangle yes = onScreen(ask->getPart(3));
  w.recordFrames();
  w.click(yes.getX() + yes.getWidth() / 2, yes.getY() + yes.getHeight() / 2);
  // The page's one box, now the notice that the cancellation is done.
  TAppMessageBox* done = nullptr;
  ASSERT_TRUE(w.until([&] {
    auto* box = dynamic_cast<TAppMessageBox*>(w.app->getWindowStack()->getTopWindow());
    if (box && static_cast<int>(box->getId()) == TPageRsvList::kDoneBox) done = box;
    return done != nullptr;
  }));
  const TRectangle box = onScreen(done);
  const Frame standing = settledScreen(w);
  frames = w.stopFrames();
  // From the yes to the done box standing the page stays dimmed all over:
  // no frame shows it undimmed between the two boxes (while the service
  // answers, the busy cover dims it as the boxes do).
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string why;
    EXPECT_TRUE(sameOutside(frames[i], standing, box, &why))
        << "frame " << i << " outside the boxes: " << why << " "
        << PagesWindow::keep(frames[i], "between_boxes_" + std::to_string(i));
  }
  // The done box's frames end the run: the box growing inside its place,
  // and from the zoom's last frame on the box as it stands, buttons and all.
  size_t first = frames.size();
  while (first > 0 && (isZoomFrame(frames[first - 1], standing, box, 20) || sameIn(frames[first - 1], standing, box)))
    --first;
  ASSERT_LT(first, frames.size()) << "no frame of the done box";
  size_t standsFrom = frames.size();
  for (size_t i = first; i < frames.size(); ++i) {
    std::string why;
    if (standsFrom == frames.size() && sameIn(frames[i], standing, box)) standsFrom = i;
    if (standsFrom < i) {
      EXPECT_TRUE(sameIn(frames[i], standing, box, &why))
          << "frame " << i << " after the box stood: " << why << " "
          << PagesWindow::keep(frames[i], "box_frame_" + std::to_string(i));
    }
  }
  EXPECT_GT(standsFrom, first) << "the box zooms";
  EXPECT_LT(standsFrom, frames.size()) << "the zoom's last frame is the box as it stands";
  w.stop();
}

void posterToDetail(const std::string& display) {
  PagesWindow w(display);
  ASSERT_TRUE(w.start());
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(w.until([&] { return s->runningMovieCount > 0 && s->chartCount > 0; }, 60000));
  // The start page's posters and its progress dialog are done.
  ASSERT_TRUE(w.until(
      [&] {
        return w.manager->pageOfWindow(w.app->getWindowStack()->getTopWindow()) == PAGE_MOVIE_INFO && !animating(w);
      },
      60000));
  w.pumpFor(1500);
  w.clickOn(PAGE_MOVIE_INFO, PageMovieInfo::Landscape);
  ASSERT_TRUE(w.until([&] { return w.page(PAGE_MOVIE_WIDE_INFO) != nullptr; }));
  auto* wide = dynamic_cast<TPageMovieWideInfo*>(w.page(PAGE_MOVIE_WIDE_INFO));
  ASSERT_TRUE(w.until([&] {
    const int tab = s->detailListKind;
    return !wide->isBuilding() && wide->getItemCount(tab) > 0 && wide->getCarousel(tab)->isVisible();
  }));
  const Frame landscape = settledScreen(w);
  // The centre poster, at (400, 204) of the turned screen: the window's
  // (480 - 1 - 204, 400).
  w.recordFrames();
  w.click(kWidth - 1 - (TCoverFlow::kTop + 144), 400);
  ASSERT_TRUE(w.until([&] { return w.page(PAGE_MOVIE_INFO_DETAIL) != nullptr; }));
  ASSERT_TRUE(w.ready(PAGE_MOVIE_INFO_DETAIL));
  const Frame portrait = settledScreen(w);
  std::vector<Frame> frames = w.stopFrames();
  ASSERT_FALSE(frames.empty());
  for (size_t i = 0; i < frames.size(); ++i) {
    const bool one = frames[i] == landscape || frames[i] == portrait;
    EXPECT_TRUE(one) << "frame " << i << " is neither the landscape page nor the film's page: "
                     << PagesWindow::keep(frames[i], "turn_frame_" + std::to_string(i));
  }
  w.stop();
}

class TornFramesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PagesWindow::toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(xvfb_.start("640x900x24", {"-wr"}));
    standin_ = std::make_unique<datatest::StandIn>(standinFolder_.path(), true);
    ASSERT_TRUE(standin_->running());
    standin_->pointClientHere();
  }
  void TearDown() override {
    standin_.reset();
    datatest::StandIn::pointClientAway();
  }
  qevtest::XvfbServer xvfb_;
  qevtest::TempProgramFolder standinFolder_;
  std::unique_ptr<datatest::StandIn> standin_;
};

TEST_F(TornFramesWindowTest, MyReservationsSlideAndTheCancelDoneBox) {
  qevtest::runInChild([&] { slideAndCancelBox(xvfb_.display()); });
}

TEST_F(TornFramesWindowTest, APosterOfTheLandscapeCarouselOpensTheFilmsPage) {
  qevtest::runInChild([&] { posterToDetail(xvfb_.display()); });
}

}  // namespace
}  // namespace pagestest
