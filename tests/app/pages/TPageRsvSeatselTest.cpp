// The seat page against the stand-in: the overview built from the service's
// seat map, the zoom view opened by a short stroke at its offset, seats
// chosen and dropped by stylus up to the person count, the information text
// of both views, the confirmation and the hold at the service, the reload
// after going back to the seats (the hold replaced), a sold-out show, the
// failures, and the screenshots of both views.
#include "BookingPagesFixture.h"

#include <string>
#include <vector>

#include "app/data/TBookingReader.h"
#include "app/data/TSeatMap.h"
#include "app/pages/booking/TPageRsvCount.h"
#include "app/pages/booking/TPageRsvSeatsel.h"
#include "graphics/TImage.h"
#include "graphics/TRgb565.h"
#include "host/Host.h"
#include "ids/PageRsvSeatsel.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

struct Cell {
  int row, column;
  std::string code;
};

class TPageRsvSeatselTest : public BookingPagesFixture {
 protected:
  TPageRsvSeatsel* seats() const { return pageAs<TPageRsvSeatsel>(PAGE_RSV_SEATSEL); }
  std::string text(uint32_t id) const {
    auto* label = dynamic_cast<TLabel*>(seats()->getForm()->findComponentById(id));
    return label ? std::string(label->getText().c_str()) : std::string("?");
  }
  bool shown(uint32_t id) const { return seats()->getForm()->findComponentById(id)->isVisible(); }
  TRectangle boundsOf(uint32_t id) const {
    TRectangle r;
    seats()->getForm()->findComponentById(id)->getBounds(r);
    return r;
  }
  // The counts page has stored the persons; the seat page opens and loads.
  void openSeats(int playNum = 2, const char* adults = "2", const char* youths = "1") {
    chooseShow(playNum);
    store()->setAdultCount(adults);
    store()->setKidCount(youths);
    open(PAGE_RSV_SEATSEL);
    ASSERT_NE(seats(), nullptr);
    ASSERT_TRUE(datatest::runUntil([&] { return !seats()->isBusy(); }));
  }
  // The cells of the store's map with this status, row by row.
  std::vector<Cell> cells(char status) const {
    std::vector<Cell> out;
    const TSeatMap& m = store()->seatMap;
    for (int i = 0; i < m.rows; ++i)
      for (int j = 0; j < m.columns; ++j)
        if (m.status[i][j] == status) out.push_back({i, j, m.codes[i][j]});
    return out;
  }
  // The free cells that the zoom view opened on the top left of the hall
  // shows below its header.
  std::vector<Cell> shownFree() const {
    std::vector<Cell> out;
    for (const Cell& c : cells('Y'))
      if (c.row >= 2 && c.row <= 7 && c.column <= 5) out.push_back(c);
    return out;
  }
  // A short stroke on the overview square of a cell.
  void tapOverview(int row, int column, int dx = 0, int dy = 0) {
    const CZimPoint g = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
    const int x = g.x + 16 * column + 7;
    const int y = g.y + 16 * row + 7;
    stroke(x, y, x + dx, y + dy, dx || dy ? 4 : 0, 10);
  }
  // A tap on a cell of the zoom view where it stands now.
  void tapZoom(int row, int column) {
    const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
    const int x = v.x + 76 * column + 38;
    const int y = v.y + 72 * row + 36;
    stroke(x, y, x, y, 0, 0);
  }
  // The zoom view opened on the top left of the hall.
  void openZoom(int row = 0, int column = 0) {
    tapOverview(row, column);
    ASSERT_TRUE(seats()->isZoomMode());
  }
};

TEST_F(TPageRsvSeatselTest, TheOverviewShowsTheServicesSeatMap) {
  openSeats();
  const TSeatMap& m = store()->seatMap;
  ASSERT_EQ(m.rows, 12);
  ASSERT_EQ(m.columns, 18);
  EXPECT_EQ(seats()->getPersonCount(), 3);
  const TRectangle g = boundsOf(PageRsvSeatsel::SeatGrid);
  EXPECT_EQ(g, TRectangle(240 - 288 / 2, 132, 288, 16 * 12 + 40));
  int k = 0;
  for (int i = 0; i < m.rows; ++i) {
    for (int j = 0; j < m.columns; ++j) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      TComponent* seat = seats()->overviewSeat(i, j);
      const bool aisle = j == 4 || j == 13;
      if (aisle) {
        EXPECT_EQ(seat, nullptr);
        continue;
      }
      ASSERT_NE(seat, nullptr);
      EXPECT_EQ(seat->getId(), static_cast<uint32_t>(2000 + k++));
      TRectangle b;
      seat->getBounds(b);
      EXPECT_EQ(b, TRectangle(16 * j, 16 * i, 14, 14));
      EXPECT_EQ(seats()->overviewSeatKind(i, j), m.status[i][j]);
    }
  }
  EXPECT_FALSE(cells('N').empty());
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), cp949("좌석을 선택해 주세요"));
  EXPECT_TRUE(shown(PageRsvSeatsel::SeatGrid));
  EXPECT_FALSE(shown(PageRsvSeatsel::ZoomView));
  EXPECT_TRUE(screenMatches("page_rsv_seatsel_480x800"));
}

TEST_F(TPageRsvSeatselTest, AShortStrokeOpensTheZoomViewAtItsOffsetALongOneDoesNot) {
  openSeats();
  // 50 pixels away in both directions: no zoom.
  tapOverview(2, 2, 50, 50);
  EXPECT_FALSE(seats()->isZoomMode());
  EXPECT_FALSE(seats()->isZoomBuilt());
  // 100 to the right and 10 down: one of the two is short enough.
  tapOverview(3, 6, 100, 10);
  ASSERT_TRUE(seats()->isZoomMode());
  EXPECT_EQ(seats()->getZoomWidth(), 18 * 76);
  EXPECT_EQ(seats()->getZoomHeight(), 12 * 72);
  ASSERT_NE(seats()->getZoomImage(), nullptr);
  EXPECT_EQ(seats()->getZoomImage()->getWidth(), 18 * 76);
  // The release point in the grid: x 16 * 6 + 7 + 100, y 16 * 3 + 7 + 10.
  int ox = 0, oy = 0;
  seats()->zoomOffsetFor(203, 65, &ox, &oy);
  EXPECT_EQ(ox, std::min(609, 1368 - 480));
  EXPECT_EQ(oy, std::min(195, 864 - 580));
  EXPECT_EQ(boundsOf(PageRsvSeatsel::ZoomView), TRectangle(-ox, -oy, 1368, 864));
  for (uint32_t id : {PageRsvSeatsel::ZoomView, PageRsvSeatsel::ZoomBar, PageRsvSeatsel::ZoomHeader})
    EXPECT_TRUE(shown(id)) << std::hex << id;
  for (uint32_t id : {PageRsvSeatsel::SeatGrid, PageRsvSeatsel::OverviewBar, PageRsvSeatsel::OverviewHint,
                      PageRsvSeatsel::ScreenMark, PageRsvSeatsel::Legend})
    EXPECT_FALSE(shown(id)) << std::hex << id;
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), "");
  EXPECT_EQ(text(PageRsvSeatsel::PersonCount), cp949("인원 0/3명"));
  // The offset of a small hall has no lower bound.
  seats()->zoomOffsetFor(10, 20, &ox, &oy);
  EXPECT_EQ(ox, 30);
  EXPECT_EQ(oy, 60);
}

TEST_F(TPageRsvSeatselTest, TheStrokeLimitsOfTheOverviewAndTheZoomView) {
  openSeats();
  // The overview opens the zoom view when the stroke is shorter than 40
  // pixels in either direction.
  struct Overview {
    int dx, dy;
    bool zoom;
  };
  for (const Overview& o : {Overview{40, 40, false}, Overview{39, 40, true}, Overview{40, 39, true}}) {
    SCOPED_TRACE(std::to_string(o.dx) + "," + std::to_string(o.dy));
    tapOverview(2, 2, o.dx, o.dy);
    EXPECT_EQ(seats()->isZoomMode(), o.zoom);
    if (seats()->isZoomMode()) tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
    settle(600);
  }
  // A tap right after a long stroke, where it began, comes as a double
  // click: it is a press like any other and opens the zoom view.
  tapOverview(2, 2, 50, 50);
  ASSERT_FALSE(seats()->isZoomMode());
  tapOverview(2, 2);
  EXPECT_TRUE(seats()->isZoomMode());

  // The zoom view follows moves of 15 pixels or more in either direction.
  struct Zoom {
    int dx, dy;
    bool moves;
  };
  for (const Zoom& z : {Zoom{14, 14, false}, Zoom{-15, 0, true}, Zoom{0, -15, true}}) {
    SCOPED_TRACE(std::to_string(z.dx) + "," + std::to_string(z.dy));
    const TRectangle before = boundsOf(PageRsvSeatsel::ZoomView);
    const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
    const int x = v.x + 76 * 3 + 38, y = v.y + 72 * 4 + 36;
    stroke(x, y, x + z.dx, y + z.dy, 1, 10, 0, false);
    const TRectangle after = boundsOf(PageRsvSeatsel::ZoomView);
    EXPECT_EQ(after.getX(), before.getX() + (z.moves ? z.dx : 0));
    EXPECT_EQ(after.getY(), before.getY() + (z.moves ? z.dy : 0));
    host::headless::stylusUp(x + z.dx, y + z.dy);
    host::headless::pump();
    settle(600);
  }
}

TEST_F(TPageRsvSeatselTest, TheFirstRowAndTheFirstColumnOfTheHallCanBeChosen) {
  openSeats();
  openZoom();
  // The view dragged down and right: the top left corner of the hall shows.
  const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
  stroke(v.x + 300, v.y + 400, v.x + 400, v.y + 600, 4, 10);
  std::vector<Cell> corner;
  for (const Cell& c : cells('Y'))
    if ((c.row == 0 && c.column <= 3) || (c.column == 0 && c.row <= 4)) corner.push_back(c);
  ASSERT_FALSE(corner.empty());
  std::vector<std::string> chosen;
  for (const Cell& c : corner) {
    if (chosen.size() == 3) break;
    SCOPED_TRACE(c.code);
    tapZoom(c.row, c.column);
    chosen.push_back(c.code);
    EXPECT_EQ(seats()->chosenCodes(), chosen);
    settle(600);
  }
}

// Each move of a drag paints only what it changes: what the screen shows
// after it is what a paint of the whole screen shows, also where the view
// stops covering the main area (the form's own fill shows there again) and
// when it covers it once more, with seats chosen in the header's text.
TEST_F(TPageRsvSeatselTest, EveryMoveOfADragShowsWhatAWholePaintShows) {
  openSeats();
  openZoom(5, 8);
  const std::vector<Cell> free = shownFree();
  ASSERT_GE(free.size(), 2u);
  tapZoom(free[0].row, free[0].column);
  tapZoom(free[1].row, free[1].column);
  settle(600);
  auto shownScreen = [] {
    const uint16_t* p = host::primarySurface();
    return std::vector<uint16_t>(p, p + static_cast<size_t>(host::primaryWidth()) * host::primaryHeight());
  };
  TRectangle screen;
  stack_->getScreenRect(screen);
  int x = 240, y = 400;
  host::headless::stylusDown(x, y);
  host::headless::pump();
  // Down until the view covers the main area, small and large moves both
  // ways, then far enough right that the view's left edge shows, and back.
  const int moves[][2] = {{0, 150}, {-40, -30}, {60, 20}, {-16, -16}, {16, 16}, {200, 0}, {200, 0},
                          {200, 40}, {-300, 0}, {-300, -40}, {0, 300}, {0, -300}};
  bool covering = false, uncovered = false;
  for (const auto& m : moves) {
    SCOPED_TRACE(std::to_string(m[0]) + "," + std::to_string(m[1]));
    x += m[0];
    y += m[1];
    host::headless::advance(40);
    host::headless::stylusMove(x, y);
    host::headless::pump();
    host::headless::advance(40);
    host::headless::pump();
    const std::vector<uint16_t> shown = shownScreen();
    const TRectangle view = boundsOf(PageRsvSeatsel::ZoomView);
    const int viewX = view.getX();
    covering = covering || (viewX <= 0 && view.getY() <= 0 && view.getRight() >= 480 &&
                            view.getBottom() >= boundsOf(PageRsvSeatsel::MainArea).getHeight());
    if (viewX > 76) {
      // Left of the view, below the header, the form's white fill shows
      // (wider than a cell, so no picture of cells left there passes).
      uncovered = true;
      const CZimPoint area = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::MainArea);
      const TRectangle main = boundsOf(PageRsvSeatsel::MainArea);
      const uint16_t* back = stack_->getGraphics()->lockBuffer();
      size_t notWhite = 0;
      for (int row = area.y + 80; row < area.y + main.getHeight(); ++row)
        for (int column = area.x; column < area.x + viewX; ++column)
          notWhite += back[static_cast<size_t>(row) * screen.getWidth() + column] != 0xFFFF;
      EXPECT_EQ(notWhite, 0u);
    }
    stack_->paint(screen, true, false);
    const std::vector<uint16_t> whole = shownScreen();
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != whole[i];
    EXPECT_EQ(differ, 0u);
  }
  EXPECT_TRUE(covering);
  EXPECT_TRUE(uncovered);
  host::headless::stylusUp(x, y);
  host::headless::pump();
}

// While the picture covers the main area before and after a move, the move
// takes the pixels already painted along (a mark scribbled into them moves
// with the view) and paints only the exposed edge: what is shown is then
// what a whole paint shows. A repaint waiting there, or a view that stops
// covering, paints the area again instead (the mark is gone).
TEST_F(TPageRsvSeatselTest, ADragOverTheCoveredAreaMovesThePaintedPixelsElseRepaints) {
  openSeats();
  openZoom(5, 8);
  TRectangle screen;
  stack_->getScreenRect(screen);
  const int width = screen.getWidth();
  uint16_t* back = stack_->getGraphics()->lockBuffer();
  const CZimPoint area = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::MainArea);
  const int mainHeight = boundsOf(PageRsvSeatsel::MainArea).getHeight();
  auto covers = [&](const TRectangle& v) {
    return v.getX() <= 0 && v.getY() <= 0 && v.getRight() >= 480 && v.getBottom() >= mainHeight;
  };
  constexpr uint16_t kMark = 0x1234;
  const int mx = area.x + 200, my = area.y + 300;
  auto scribble = [&] {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) back[static_cast<size_t>(my + r) * width + mx + c] = kMark;
  };
  auto markAt = [&](int x, int y) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        if (back[static_cast<size_t>(y + r) * width + x + c] != kMark) return false;
    return true;
  };
  auto shownScreen = [] {
    const uint16_t* p = host::primarySurface();
    return std::vector<uint16_t>(p, p + static_cast<size_t>(host::primaryWidth()) * host::primaryHeight());
  };
  int x = 240, y = 400;
  host::headless::stylusDown(x, y);
  host::headless::pump();
  auto move = [&](int dx, int dy) {
    x += dx;
    y += dy;
    host::headless::advance(40);
    host::headless::stylusMove(x, y);
    host::headless::pump();
  };
  // Down until the view covers the main area with room to move both ways.
  for (int i = 0; i < 20 && !covers(boundsOf(PageRsvSeatsel::ZoomView)); ++i) move(0, 40);
  TRectangle view = boundsOf(PageRsvSeatsel::ZoomView);
  ASSERT_TRUE(covers(view));
  ASSERT_LE(view.getX(), -20);
  ASSERT_LE(view.getY(), -20);
  host::headless::advance(40);
  host::headless::pump();
  // Right and down, then back: the mark moves with each, at every vector
  // level the processor has (the exposed edges are painted at it).
  const int steps[][2] = {{16, 16}, {-16, -16}, {0, 20}, {-20, 0}};
  for (int level : {TRgb565::VECTOR_AVX512, TRgb565::VECTOR_AVX2, TRgb565::VECTOR_BASE}) {
    if (TRgb565::limitVectorLevel(level) != level) continue;
    for (const auto& s : steps) {
      SCOPED_TRACE("level " + std::to_string(level) + ": " + std::to_string(s[0]) + "," + std::to_string(s[1]));
      scribble();
      move(s[0], s[1]);
      EXPECT_TRUE(markAt(mx + s[0], my + s[1]));
      EXPECT_FALSE(markAt(mx, my));
      const std::vector<uint16_t> shown = shownScreen();
      stack_->paint(screen, true, false);
      const std::vector<uint16_t> whole = shownScreen();
      size_t differ = 0, marks = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        marks += shown[i] == kMark && whole[i] != kMark;
        differ += shown[i] != whole[i] && shown[i] != kMark;
      }
      EXPECT_EQ(marks, 16u);  // the moved mark itself, shown
      EXPECT_EQ(differ, 0u);
    }
  }
  TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
  // A repaint waiting in the area: the whole area is painted.
  scribble();
  stack_->addDirtyRect(TRectangle(0, area.y + 500, 10, 10));
  move(16, 16);
  EXPECT_FALSE(markAt(mx + 16, my + 16));
  EXPECT_FALSE(markAt(mx, my));
  // A move past the left edge of the hall: painted whole, the form's fill
  // showing where the view no longer is.
  view = boundsOf(PageRsvSeatsel::ZoomView);
  scribble();
  move(-view.getX() + 100, 0);
  ASSERT_GT(boundsOf(PageRsvSeatsel::ZoomView).getX(), 0);
  EXPECT_FALSE(markAt(mx - view.getX() + 100, my));
  EXPECT_FALSE(markAt(mx, my));
  host::headless::stylusUp(x, y);
  host::headless::pump();
}

TEST_F(TPageRsvSeatselTest, SeatsAreChosenAndDroppedUpToThePersonCountAndHeldOnConfirm) {
  openSeats();
  openZoom();
  // Free seats in the rows the view shows below its header.
  const std::vector<Cell> free = shownFree();
  ASSERT_GE(free.size(), 5u);
  for (int i = 0; i < 3; ++i) tapZoom(free[i].row, free[i].column);
  EXPECT_EQ(seats()->chosenCodes(), (std::vector<std::string>{free[0].code, free[1].code, free[2].code}));
  EXPECT_EQ(seats()->overviewSeatKind(free[1].row, free[1].column), 'C');
  EXPECT_EQ(text(PageRsvSeatsel::PersonCount), cp949("인원 3/3명"));
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), free[0].code + " " + free[1].code + " " + free[2].code);
  // A fourth is refused without a word.
  tapZoom(free[3].row, free[3].column);
  EXPECT_EQ(seats()->getChosenCount(), 3);
  EXPECT_EQ(boxOnTop(), nullptr);
  // Dropping the middle one keeps the others in order.
  tapZoom(free[1].row, free[1].column);
  EXPECT_EQ(seats()->chosenCodes(), (std::vector<std::string>{free[0].code, free[2].code}));
  EXPECT_EQ(seats()->overviewSeatKind(free[1].row, free[1].column), 'Y');
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), free[0].code + " " + free[2].code);
  // Taken seats and aisles take no choice.
  for (const Cell& c : cells('N'))
    if (c.row >= 2 && c.row <= 7 && c.column <= 5) {
      tapZoom(c.row, c.column);
      break;
    }
  tapZoom(3, 4);
  EXPECT_EQ(seats()->getChosenCount(), 2);
  // A drag moves the view, and its release chooses nothing.
  const TRectangle before = boundsOf(PageRsvSeatsel::ZoomView);
  const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
  const int x = v.x + 76 * free[3].column + 38, y = v.y + 72 * free[3].row + 36;
  stroke(x, y, x - 40, y - 20, 2, 10);
  const TRectangle after = boundsOf(PageRsvSeatsel::ZoomView);
  EXPECT_EQ(after.getX(), before.getX() - 40);
  EXPECT_EQ(after.getY(), before.getY() - 20);
  EXPECT_EQ(seats()->getChosenCount(), 2);

  // Back to the overview with the seats kept; confirming with two of three
  // seats sends nothing.
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  EXPECT_FALSE(seats()->isZoomMode());
  EXPECT_EQ(seats()->overviewSeatKind(free[0].row, free[0].column), 'C');
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), free[0].code + " " + free[2].code);
  standin->clearLog();
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("인원수와 선택 좌석수가\n같아야 합니다."));
  settle(TPageRsvSeatsel::kSeatNoticeMs + 200);
  EXPECT_TRUE(standin->log().empty());

  // The third seat, then the hold.
  openZoom();
  tapZoom(free[4].row, free[4].column);
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  const std::string held = free[0].code + "," + free[2].code + "," + free[4].code;
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
  EXPECT_TRUE(seats()->isBusy());
  EXPECT_STREQ(store()->reservation.SeatCode, held.c_str());
  ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(PAGE_RSV_PAY_INFO) != nullptr; }));
  EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
  const auto holds = logOf("/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX");
  ASSERT_EQ(holds.size(), 1u);
  EXPECT_EQ(holds[0].at("query").at("Seats").get<std::string>(), held);
  EXPECT_TRUE(holds[0].at("note").contains("reserve_id"));
  std::set<std::string> taken = takenSeats();
  for (int i : {0, 2, 4}) EXPECT_EQ(taken.count(free[i].code), 1u) << free[i].code;
  EXPECT_EQ(taken.count(free[1].code), 0u);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});

  // The summary sends the user back to the seats: the map is loaded again,
  // the choice starts over, and a new hold replaces the old one.
  manager_->closePage(PAGE_RSV_PAY_INFO, 0);
  store()->backToSeats = 1;
  CZimGraphics* screen = stack_->getGraphics();
  open(PAGE_RSV_SEATSEL);
  ASSERT_TRUE(datatest::runUntil([&] { return !seats()->isBusy() && seats()->overviewSeat(0, 0); }));
  EXPECT_EQ(store()->backToSeats, 0);
  // The reset of the seat views leaves the screen's own graphics alone.
  EXPECT_EQ(stack_->getGraphics(), screen);
  EXPECT_EQ(store()->reservation.SeatCode, nullptr);
  EXPECT_EQ(seats()->getChosenCount(), 0);
  // Its own seats are taken now, as the service shows them.
  EXPECT_EQ(seats()->overviewSeatKind(free[0].row, free[0].column), 'N');
  openZoom();
  ASSERT_GE(free.size(), 6u);
  for (int i : {1, 3, 5}) tapZoom(free[i].row, free[i].column);
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  ASSERT_EQ(seats()->getChosenCount(), 3);
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
  ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(PAGE_RSV_PAY_INFO) != nullptr; }));
  taken = takenSeats();
  for (int i : {1, 3, 5}) EXPECT_EQ(taken.count(free[i].code), 1u) << free[i].code;
  for (int i : {0, 2, 4}) EXPECT_EQ(taken.count(free[i].code), 0u) << free[i].code;
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvSeatselTest, EightSeatsBreakTheLineAndLeavingTheZoomDropsOrKeepsThem) {
  openSeats(2, "5", "3");
  openZoom();
  const std::vector<Cell> free = shownFree();
  ASSERT_GE(free.size(), 8u);
  std::string expected;
  for (int i = 0; i < 8; ++i) {
    tapZoom(free[i].row, free[i].column);
    expected += (i ? " " : "") + free[i].code;
  }
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), expected + "\n");
  EXPECT_EQ(text(PageRsvSeatsel::PersonCount), cp949("인원 8/8명"));
  EXPECT_TRUE(screenMatches("page_rsv_seatsel_zoom_480x800"));
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  EXPECT_EQ(seats()->getChosenCount(), 8);
  EXPECT_EQ(seats()->overviewSeatKind(free[7].row, free[7].column), 'C');
  openZoom();
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::DropSeats);
  EXPECT_FALSE(seats()->isZoomMode());
  EXPECT_EQ(seats()->getChosenCount(), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seats()->overviewSeatKind(free[i].row, free[i].column), 'Y');
  EXPECT_EQ(text(PageRsvSeatsel::SeatList), cp949("좌석을 선택해 주세요"));
}

TEST_F(TPageRsvSeatselTest, AWindowAboveClosingReloadsOnlyWhileTheBackToSeatsFlagIsSet) {
  openSeats();
  openZoom();
  const Cell c = shownFree().at(0);
  tapZoom(c.row, c.column);
  ASSERT_EQ(seats()->getChosenCount(), 1);
  standin->clearLog();
  // A notice over the page closes: the flag is clear, nothing changes.
  seats()->showMessage(1, 1, "x", 1, 100);
  settle(400);
  EXPECT_EQ(seats()->getChosenCount(), 1);
  EXPECT_TRUE(logOf("/RESERVE/SrvGetinfo.asmx/GetMap").empty());
  // With the flag set the map is loaded again and the choice starts over.
  store()->backToSeats = 1;
  seats()->showMessage(1, 1, "x", 1, 100);
  settle(400);
  ASSERT_TRUE(datatest::runUntil([&] { return !seats()->isBusy() && seats()->overviewSeat(0, 0); }));
  EXPECT_EQ(seats()->getChosenCount(), 0);
  EXPECT_FALSE(seats()->isZoomMode());
  EXPECT_EQ(store()->backToSeats, 0);
  EXPECT_EQ(logOf("/RESERVE/SrvGetinfo.asmx/GetMap").size(), 1u);
  EXPECT_EQ(seats()->overviewSeatKind(c.row, c.column), 'Y');
}

TEST_F(TPageRsvSeatselTest, ASoldOutShowHasOnlyTakenSeats) {
  openSeats(6);
  EXPECT_GT(cells('N').size(), 0u);
  EXPECT_TRUE(cells('Y').empty());
  openZoom();
  tapZoom(2, 2);
  EXPECT_EQ(seats()->getChosenCount(), 0);
}

TEST_F(TPageRsvSeatselTest, FailuresShowTheirBoxesAndNeverAnEmptyHallAsAMap) {
  // The map cannot be loaded: the network notice.
  standin->fault("/RESERVE/SrvGetinfo.asmx/GetMap", "404");
  openSeats();
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("네트워크 접속에 실패했습니다."));
  EXPECT_EQ(seats()->overviewSeat(0, 0), nullptr);
  settle(TPageRsvSeatsel::kFailureMs + 200);
  EXPECT_EQ(boxOnTop(), nullptr);

  // A hall larger than the seat codes can name is refused.
  struct Hall {
    int rows, columns;
    bool shown;
  };
  for (const Hall& h : {Hall{26, 10, false}, Hall{10, 100, false}, Hall{0, 0, false}, Hall{25, 99, true}}) {
    SCOPED_TRACE(std::to_string(h.rows) + "x" + std::to_string(h.columns));
    // The reply as the service would send it, read by the store's reader.
    std::string xml = "<NumOfRows>" + std::to_string(h.rows) + "</NumOfRows><NumOfColumns>" +
                      std::to_string(h.columns) + "</NumOfColumns>";
    for (int i = 0; i < h.rows; ++i)
      for (int j = 0; j < h.columns; ++j) {
        char code[8];
        std::snprintf(code, sizeof code, "%c%02d", 'A' + i % 25, (j + 1) % 100);
        xml += "<CSeat><Row>" + std::to_string(i + 1) + "</Row><Column>" + std::to_string(j + 1) +
               "</Column><SeatCd>" + code + "</SeatCd><Available>true</Available></CSeat>";
      }
    TSeatMap map{};
    ASSERT_TRUE(TBookingReader::readSeatMap(xml.data(), xml.size(), map));
    store()->setSeatMap(map);
    seats()->onRequestComplete(REQ_SEAT_MAP, 100);
    if (h.shown) {
      EXPECT_EQ(boxOnTop(), nullptr);
      EXPECT_EQ(store()->seatMap.rows, 25);
      EXPECT_EQ(store()->seatMap.columns, 99);
      EXPECT_NE(seats()->overviewSeat(0, 0), nullptr);
      EXPECT_NE(seats()->overviewSeat(h.rows - 1, h.columns - 1), nullptr);
      // The middle of the wide hall is on the screen.
      openZoom(0, 40);
      EXPECT_EQ(seats()->getZoomWidth(), 99 * 76);
      EXPECT_EQ(seats()->getZoomHeight(), 25 * 72);
      continue;
    }
    ASSERT_NE(boxOnTop(), nullptr);
    EXPECT_EQ(messageOf(boxOnTop()), cp949("실패했습니다."));
    EXPECT_EQ(seats()->overviewSeat(0, 0), nullptr);
    EXPECT_EQ(store()->seatMap.rows, 0);
    settle(TPageRsvSeatsel::kFailureMs + 200);
  }
}

TEST_F(TPageRsvSeatselTest, ARefusedHoldShowsTheFallbackAndKeepsTheChoice) {
  openSeats(2, "1", "0");
  openZoom();
  const Cell c = shownFree().at(0);
  tapZoom(c.row, c.column);
  ASSERT_EQ(seats()->getChosenCount(), 1);
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  // The service refuses a hold for a resident number it cannot read.
  store()->setJumin("12345");
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
  ASSERT_TRUE(datatest::runUntil([&] { return boxOnTop() != nullptr; }));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("좌석확보에 실패했습니다.\n다시 시도해 주십시오"));
  EXPECT_FALSE(seats()->isBusy());
  EXPECT_EQ(seats()->getChosenCount(), 1);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_PAY_INFO), nullptr);
}

TEST_F(TPageRsvSeatselTest, TheButtonsLeadBackToTheCountsOrHome) {
  openSeats();
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Back);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
  EXPECT_NE(pageAs<TPageRsvCount>(PAGE_RSV_COUNT), nullptr);
  manager_->closePage(PAGE_RSV_COUNT, 0);
  open(PAGE_RSV_SEATSEL);
  EXPECT_TRUE(backKey());
  EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
  EXPECT_STREQ(store()->reservation.AdultCount, "2");
  open(PAGE_RSV_SEATSEL);
  ASSERT_TRUE(datatest::runUntil([&] { return !seats()->isBusy(); }));
  tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
}

}  // namespace
}  // namespace pagestest
