// The poster carousel by tables and pixels: slot geometry between slots, the
// pixel helpers and their clipping, the first frame with one, two and many
// items (item 0 centred, slots past the ends empty), the reflection, taps by
// slot, drag steps by distance, fling steps by release speed, glide and
// wobble to rest on the settable clock, the freeze under another window,
// writes clipped to the real target, and reference frames at rest and
// mid-glide.
#include "PagesFixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TCoverFlow.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "graphics/TRgb565.h"
#include "support/CarouselScene.h"
#include "support/Golden.h"
#include "support/TestClock.h"

namespace pagestest {
namespace {

using Scene = qevtest::CarouselScene;
constexpr const uint32_t* kTop = Scene::kTop;
constexpr const uint32_t* kBottom = Scene::kBottom;

class CoverFlowTest : public PagesFixture {
 protected:
  static constexpr uint32_t kSlowMs = Scene::kSlowMs;
  void SetUp() override {
    PagesFixture::SetUp();
    CZimGraphics::setRotateGraphics(true, false);
  }
  void TearDown() override {
    scene_.reset();
    CZimGraphics::setRotateGraphics(false, false);
    PagesFixture::TearDown();
  }
  // A landscape window with a carousel of n posters on top of the stack.
  TCoverFlow* make(int n) {
    scene_.reset();
    scene_ = std::make_unique<Scene>(stack_, n);
    flow_ = scene_->flow();
    return flow_;
  }
  const uint16_t* frame() { return scene_->frame(); }
  static uint16_t at(const uint16_t* f, int x, int y) { return f[static_cast<size_t>(y) * 800 + x]; }
  bool touch(ZimTouchAction action, int x, int y) { return scene_->touch(action, x, y); }
  void drag(int x, int y, const std::vector<int>& steps, uint32_t ms) { scene_->drag(x, y, steps, ms); }
  void tap(int x, int y) { scene_->tap(x, y); }
  int place() const { return scene_->place(); }
  static void advance(uint32_t ms) { Scene::advance(ms); }
  void runToRest(uint32_t ms = 5000) { scene_->runToRest(ms); }
  std::vector<int>& tapped() { return scene_->taps(); }
  Scene::Owner& owner() { return scene_->owner(); }

  qevtest::TestClock clock_{{.year = 2027, .month = 3, .day = 1, .hour = 12}};
  std::unique_ptr<Scene> scene_;
  TCoverFlow* flow_ = nullptr;
};

TEST(CoverFlowGeometry, SlotsBetweenTwoPositionsStepBySeventhsRoundedTowardsZero) {
  struct Case {
    int slot, phase, x, y, w, h;
  };
  const Case cases[] = {
      {0, 0, 12, 60, 114, 160},   {2, 0, 312, 14, 180, 260},  {5, 0, -86, 86, 80, 112},
      {0, 3, 68, 50, 128, 180},   {1, 3, 216, 27, 161, 230},  {2, 3, 396, 23, 167, 238},
      {3, 3, 579, 46, 134, 188},  {4, 3, 733, 71, 99, 138},   {5, 3, -44, 75, 94, 132},
      {2, 6, 480, 32, 153, 216},  {4, 6, 792, 82, 84, 116},   {5, 6, -2, 64, 109, 153},
  };
  for (const Case& c : cases) {
    const TRectangle g = TCoverFlow::slotGeometry(c.slot, c.phase);
    EXPECT_EQ((std::vector<int>{g.getX(), g.getY(), g.getWidth(), g.getHeight()}),
              (std::vector<int>{c.x, c.y, c.w, c.h}))
        << "slot " << c.slot << " phase " << c.phase;
  }
}

TEST(CoverFlowPixels, ScalingSamplesTheNearestPixelFromHalfAStepIn) {
  const uint16_t src[4 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  uint16_t half[2 * 2] = {};
  TCoverFlow::scaleImage(src, 4, 4, half, 2, 2);
  EXPECT_EQ((std::vector<uint16_t>(half, half + 4)), (std::vector<uint16_t>{6, 8, 14, 16}));
  uint16_t wide[8 * 2] = {};
  TCoverFlow::scaleImage(src, 4, 4, wide, 8, 2);
  EXPECT_EQ((std::vector<uint16_t>(wide, wide + 8)), (std::vector<uint16_t>{5, 5, 6, 6, 7, 7, 8, 8}));
  uint16_t same[16] = {};
  TCoverFlow::scaleImage(src, 4, 4, same, 4, 4);
  EXPECT_EQ((std::vector<uint16_t>(same, same + 16)), (std::vector<uint16_t>(src, src + 16)));
}

// Every form the frames write a poster's rows in (word permutes into
// aligned stores, paired and single byte shuffles, runs of copied pixels)
// against scaleImage and its mirror rows: every width from narrow (where the
// wider forms' windows do not reach and the next form down takes the row) to
// full, the whole row and its first columns, rows starting at every place
// within a 64-byte line, at every vector level the processor has. Nothing is
// written beside the poster's columns.
TEST(CoverFlowPixels, PosterRowsAtEveryLevelAreScaleImagesRowsAndTheirMirrors) {
  constexpr int PW = TCoverFlow::kPosterWidth, PH = TCoverFlow::kPosterHeight;
  constexpr int kStride = 800, kMirror = 48;
  constexpr uint16_t kUntouched = 0xA5A5;
  std::vector<uint16_t> poster(static_cast<size_t>(PW) * PH);
  for (size_t i = 0; i < poster.size(); ++i) poster[i] = static_cast<uint16_t>(i * 2654435761u >> 13);
  std::vector<uint16_t> scaled, out;
  for (const int level : {TRgb565::VECTOR_AVX512, TRgb565::VECTOR_AVX2, TRgb565::VECTOR_BASE}) {
    if (TRgb565::limitVectorLevel(level) != level) continue;
    for (int w = 40; w <= PW; ++w) {
      const int h = 80 + (w * 7) % 181;  // heights from 80 to 260, changing with the width
      scaled.assign(static_cast<size_t>(w) * h, 0);
      TCoverFlow::scaleImage(poster.data(), PW, PH, scaled.data(), w, h);
      for (const int columns : {w, 48, 17, 5}) {
        if (columns > w) continue;
        const int x = (w * 5 + columns) % 64;  // the row's place in its line
        out.assign(static_cast<size_t>(kStride) * (h + kMirror + 1), kUntouched);
        TCoverFlow::scalePoster(poster.data(), w, h, columns, kMirror, out.data() + x, kStride);
        SCOPED_TRACE("level " + std::to_string(level) + " width " + std::to_string(w) + " columns " +
                     std::to_string(columns));
        for (int r = 0; r <= h + kMirror; ++r) {
          const uint16_t* row = out.data() + static_cast<size_t>(r) * kStride;
          const int shown = r < h ? r : 2 * h - 1 - r;
          for (int c = 0; c < kStride; ++c) {
            const bool inside = r < h + kMirror && c >= x && c < x + columns;
            const uint16_t expected = inside ? scaled[static_cast<size_t>(shown) * w + (c - x)] : kUntouched;
            ASSERT_EQ(row[c], expected) << "row " << r << " column " << c - x;
          }
        }
      }
    }
  }
  TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
}

TEST(CoverFlowPixels, BlitsClipToAllFourSidesOfTheTarget) {
  // A 3 x 3 source (rows 10.., 20.., 30..) into a 4 x 3 target of zeros.
  const uint16_t src[9] = {11, 12, 13, 21, 22, 23, 31, 32, 33};
  struct Case {
    int x, y;
    bool mirrored;
    std::vector<uint16_t> expect;  // the target, row by row
  };
  const Case cases[] = {
      {-1, -1, false, {22, 23, 0, 0, 32, 33, 0, 0, 0, 0, 0, 0}},
      {2, 1, false, {0, 0, 0, 0, 0, 0, 11, 12, 0, 0, 21, 22}},
      {-2, 0, true, {33, 0, 0, 0, 23, 0, 0, 0, 13, 0, 0, 0}},
      {3, -2, true, {0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0}},
      {4, 0, false, std::vector<uint16_t>(12, 0)},
      {0, 3, true, std::vector<uint16_t>(12, 0)},
  };
  for (const Case& c : cases) {
    uint16_t target[12] = {};
    const TCoverFlow::Target t{target, 4, 3};
    if (c.mirrored) TCoverFlow::blitMirrored(src, 0, 3, 3, t, c.x, c.y, 3, 3);
    else TCoverFlow::blit(src, 0, 0, 3, t, c.x, c.y, 3, 3);
    EXPECT_EQ((std::vector<uint16_t>(target, target + 12)), c.expect) << c.x << "," << c.y << " " << c.mirrored;
  }
}

TEST_F(CoverFlowTest, TheFirstFrameCentresItemZeroAndLeavesSlotsPastTheEndsEmpty) {
  struct Case {
    int items;
    std::vector<bool> drawn;  // slots 0 to 4
  };
  const uint16_t white = TRgb565::fromColor(0xFFFFFF);
  for (const Case& c : {Case{1, {false, false, true, false, false}}, Case{2, {false, false, true, true, false}},
                        Case{3, {false, false, true, true, true}}, Case{8, {false, false, true, true, true}}}) {
    SCOPED_TRACE(c.items);
    make(c.items);
    const uint16_t* f = frame();
    EXPECT_EQ(flow_->findCurrentIndex(), 0);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(flow_->isSlotDrawn(k), c.drawn[k]) << k;
      // The upper part of a drawn slot shows its item's colour, an empty one
      // the white of the stage.
      const TRectangle g = TCoverFlow::slotAt(k);
      const uint16_t pixel = at(f, g.getX() + g.getWidth() / 2, 60 + g.getY() + 10);
      const int item = k - 2;
      EXPECT_EQ(pixel, c.drawn[k] ? TRgb565::fromColor(kTop[item]) : white) << k;
    }
    stack_->removeWindow(nullptr, true);
  }
}

TEST_F(CoverFlowTest, AReflectionMirrorsThePostersLowerPartUnderItsShade) {
  make(8);
  const uint16_t* f = frame();
  const TRectangle centre = TCoverFlow::slotAt(2);
  const TRectangle r = flow_->reflectionRect(2);
  EXPECT_EQ((std::vector<int>{r.getX(), r.getY(), r.getWidth(), r.getHeight()}),
            (std::vector<int>{312, 274, 180, TCoverFlow::kCentreReflectionRows}));
  EXPECT_EQ(flow_->reflectionRect(3).getHeight(), TCoverFlow::kReflectionRows);
  EXPECT_EQ(flow_->reflectionRect(0).getWidth(), 0);  // slot 0 is empty
  // Under the centre poster: item 0's lower part mirrored (its last rows
  // first) under the shade, which lightens it more and more downwards; the
  // upper part would give other pixels.
  const int x = centre.getX() + 90;
  const uint16_t stage = at(f, 10, 60 + 300);
  auto shadeOver = [&](uint32_t rgb, uint16_t p) {
    for (int k = 0; k <= 32; ++k)
      if (TRgb565::blend(stage, TRgb565::fromColor(rgb), k) == p) return k;
    return -1;
  };
  int previous = -1;
  for (int row : {0, 10, 20, 34}) {
    const uint16_t p = at(f, x, 60 + 274 + row);
    const int k = shadeOver(kBottom[0], p);
    EXPECT_GT(k, previous) << row;
    EXPECT_LT(k, 32) << row;
    EXPECT_EQ(shadeOver(kTop[0], p), -1) << row;
    previous = k;
  }
  // Below the reflection the stage floor again.
  EXPECT_EQ(at(f, x, 60 + 274 + 40), stage);
}

// The shade blended row by row gives the pixels of the shade image drawn
// over them, at every vector level, inside the surface and the clip, with
// the graphics' origin moved.
TEST_F(CoverFlowTest, TheShadeByRowsIsTheShadeImageDrawnOver) {
  make(8);
  ASSERT_TRUE(flow_->shadesByRows());
  TRef shade(TAppResources::getInstance()->getImage(CommonResource::ReflectionShade, 0));
  ASSERT_NE(shade.as<TImage>(), nullptr);
  constexpr int W = 240, H = 90;
  CZimGraphics* ours = CZimGraphics::getGraphics(W, H);
  CZimGraphics* theirs = CZimGraphics::getGraphics(W, H);
  TRef held[] = {TRef(ours), TRef(theirs)};
  ASSERT_TRUE(ours && theirs);
  struct Case {
    int x, y, w, h;
    bool clipped;
    TRectangle clip;
    CZimPoint origin;
  };
  const Case cases[] = {
      {10, 5, 180, 50, false, {}, {0, 0}},
      {3, 7, 77, 35, false, {}, {0, 0}},
      {-40, -12, 180, 50, false, {}, {0, 0}},    // over the top left corner
      {150, 60, 180, 50, false, {}, {0, 0}},     // over the bottom right one
      {20, 10, 400, 90, false, {}, {0, 0}},      // more than the shade
      {5, 5, 180, 50, true, {30, 12, 61, 17}, {0, 0}},
      {0, 0, 180, 50, true, {0, 0, 0, 0}, {0, 0}},
      {-9, 4, 180, 48, false, {}, {17, -6}},
  };
  for (const int level : {TRgb565::VECTOR_AVX512, TRgb565::VECTOR_AVX2, TRgb565::VECTOR_BASE}) {
    if (TRgb565::limitVectorLevel(level) != level) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
      for (CZimGraphics* g : {ours, theirs}) {
        uint16_t* p = g->lockBuffer();
        for (int i = 0; i < W * H; ++i) p[i] = static_cast<uint16_t>(i * 2654435761u >> 11);
        g->reset();
        g->translate(c.origin);
        g->setClip(c.clipped ? c.clip : TRectangle(-c.origin.x, -c.origin.y, W, H));
        g->setAlpha(255);
      }
      flow_->drawShade(ours, TCoverFlow::Target{ours->lockBuffer(), W, H}, c.x, c.y, c.w, c.h);
      theirs->drawImageRect(CZimPoint(c.x, c.y), shade.as<TImage>(), TRectangle(0, 0, c.w, c.h), 0, false);
      ASSERT_EQ(std::vector<uint16_t>(ours->lockBuffer(), ours->lockBuffer() + W * H),
                std::vector<uint16_t>(theirs->lockBuffer(), theirs->lockBuffer() + W * H));
    }
  }
  TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
}

TEST_F(CoverFlowTest, TapsGiveTheIndexOfTheSlotTapped) {
  struct Case {
    int items;
    int centred;  // reached by dragging left
    std::vector<std::pair<int, int>> taps;  // x, index (-1: nothing sent)
  };
  const int y = 200;
  const Case cases[] = {
      {8, 5, {{69, 3}, {218, 4}, {402, 5}, {582, 6}, {731, 7}, {135, -1}, {500, -1}}},
      {8, 0, {{69, -1}, {218, -1}, {402, 0}, {582, 1}, {731, 2}}},
      {1, 0, {{402, 0}, {582, -1}, {218, -1}}},
      {2, 1, {{218, 0}, {402, 1}, {582, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    make(c.items);
    frame();
    // Whole slots to the left: moves of 150 pixels step four sub-steps, the
    // last one the rest, and a slow release rests there.
    std::vector<int> moves;
    int sub = 7 * c.centred;
    for (; sub >= 4; sub -= 4) moves.push_back(-150);
    if (sub > 0) moves.push_back(sub == 1 ? -30 : sub == 2 ? -60 : -100);
    if (!moves.empty()) drag(760, y, moves, kSlowMs);
    runToRest();
    ASSERT_EQ(flow_->findCurrentIndex(), c.centred);
    ASSERT_EQ(flow_->getPhase(), 0);
    for (const auto& [x, index] : c.taps) {
      tapped().clear();
      tap(x, y);
      EXPECT_EQ(tapped(), index < 0 ? std::vector<int>{} : std::vector<int>{index}) << x;
    }
    // Above and below the posters' rows, and a press held too long: nothing.
    tapped().clear();
    tap(402, 70);
    tap(402, 330);
    touch(ZIM_TOUCH_PRESS, 402, y);
    advance(300);
    touch(ZIM_TOUCH_RELEASE, 402, y);
    EXPECT_EQ(tapped(), std::vector<int>{});
    stack_->removeWindow(nullptr, true);
  }
}

TEST_F(CoverFlowTest, AMoveStepsTheRowByItsDistance) {
  struct Case {
    int distance;
    int steps;  // 0: ignored
  };
  for (const Case& c : {Case{19, 0}, Case{20, 1}, Case{47, 1}, Case{48, 2}, Case{95, 2}, Case{96, 3}, Case{143, 3},
                        Case{144, 4}, Case{150, 4}}) {
    make(8);
    frame();
    const int before = place();
    touch(ZIM_TOUCH_PRESS, 500, 200);
    // Leftward: the posters follow the finger to the left.
    EXPECT_EQ(touch(ZIM_TOUCH_MOVE, 500 - c.distance, 200), c.steps == 0) << c.distance;
    EXPECT_EQ(place() - before, c.steps) << c.distance;
    // Rightward from here: the same steps back.
    if (c.steps) {
      touch(ZIM_TOUCH_MOVE, 500, 200);
      EXPECT_EQ(place(), before) << c.distance;
    }
    stack_->removeWindow(nullptr, true);
  }
  // Nothing passes item 0 to the right, and the last item stops a sub-step
  // short of the centre.
  make(2);
  frame();
  touch(ZIM_TOUCH_PRESS, 500, 200);
  EXPECT_TRUE(touch(ZIM_TOUCH_MOVE, 650, 200));
  EXPECT_EQ(place(), 0);
  EXPECT_FALSE(touch(ZIM_TOUCH_MOVE, 350, 200));
  EXPECT_EQ(place(), 4);
  EXPECT_FALSE(touch(ZIM_TOUCH_MOVE, 290, 200));
  EXPECT_EQ(place(), 6);
  EXPECT_TRUE(touch(ZIM_TOUCH_MOVE, 260, 200));
  EXPECT_TRUE(touch(ZIM_TOUCH_MOVE, 110, 200));
  EXPECT_EQ(place(), 6);
}

TEST_F(CoverFlowTest, AReleaseFlingsByItsSpeed) {
  struct Case {
    int distance;  // leftward, in one move
    uint32_t ms;   // from the press to the release
    int speed;     // 0: no fling
    int firstTickSteps;
  };
  const Case cases[] = {
      {21, 100, 840, 2},  {20, 100, 0, 0},     {30, 100, 1200, 3}, {40, 100, 1600, 4},
      {50, 100, 2000, 5}, {21, 300, 0, 0},     {30, 1, 60000, 5},  {25, 2, 50000, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " px in " + std::to_string(c.ms) + " ms");
    make(8);
    frame();
    touch(ZIM_TOUCH_PRESS, 500, 200);
    touch(ZIM_TOUCH_MOVE, 500 - c.distance, 200);
    advance(c.ms);
    const int before = place();
    touch(ZIM_TOUCH_RELEASE, 500 - c.distance, 200);
    EXPECT_EQ(flow_->getSpeed(), c.speed);
    if (c.speed) {
      EXPECT_TRUE(flow_->isMoving());
      advance(10);
      EXPECT_EQ(place() - before, c.firstTickSteps);
    }
    runToRest();
    EXPECT_FALSE(flow_->isMoving());
    EXPECT_EQ(flow_->getPhase(), 0);
    stack_->removeWindow(nullptr, true);
  }
}

TEST_F(CoverFlowTest, AFlingGlidesWobblesAndTellsTheOwnerOnceAtRest) {
  make(20);
  frame();
  owner().rests.clear();
  drag(500, 200, {-60}, 40);  // 60 px in 40 ms: 6000 a second
  ASSERT_TRUE(flow_->isMoving());
  std::vector<int> places{place()};
  bool settled = false;
  for (int t = 0; t < 5000 && flow_->isMoving(); t += 5) {
    advance(5);
    if (places.back() != place()) places.push_back(place());
    settled = settled || flow_->isSettling();
  }
  EXPECT_TRUE(settled);
  EXPECT_FALSE(flow_->isMoving());
  EXPECT_EQ(flow_->getPhase(), 0);
  ASSERT_EQ(owner().rests.size(), 1u);
  EXPECT_EQ(owner().rests[0], flow_->findCurrentIndex());
  EXPECT_GT(owner().rests[0], 2);
  // The glide only moves on; the wobble ends where the glide ended: three
  // sub-steps on, five back, three on, one back.
  const int end = 7 * owner().rests[0];
  const std::vector<int> wobble{end + 1, end + 2, end + 3, end + 2, end + 1, end, end - 1,
                                end - 2, end - 1, end,     end + 1, end};
  ASSERT_GT(places.size(), wobble.size());
  EXPECT_EQ(std::vector<int>(places.end() - wobble.size(), places.end()), wobble);
  for (size_t i = 1; i + wobble.size() < places.size(); ++i) EXPECT_GT(places[i], places[i - 1]) << i;
}

TEST_F(CoverFlowTest, FlingsBrakeAtBothEndsAndRestOnTheEndItems) {
  struct Case {
    int items;
    bool leftward;
    int rest;
  };
  for (const Case& c : {Case{5, true, 4}, Case{2, true, 1}, Case{8, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.items) + (c.leftward ? " leftward" : " rightward"));
    make(c.items);
    frame();
    if (!c.leftward) {
      // Two items along first, then a quick flick back to the right.
      drag(700, 200, {-150, -150, -150, -150}, kSlowMs);
      runToRest();
      ASSERT_EQ(flow_->findCurrentIndex(), 2);
    }
    owner().rests.clear();
    drag(c.leftward ? 700 : 100, 200, {c.leftward ? -100 : 100}, 40);
    runToRest();
    EXPECT_EQ(flow_->findCurrentIndex(), c.rest);
    EXPECT_EQ(flow_->getPhase(), 0);
    EXPECT_EQ(owner().rests, std::vector<int>{c.rest});
    stack_->removeWindow(nullptr, true);
  }
}

TEST_F(CoverFlowTest, AReleaseBetweenSlotsSnapsToTheNearerOne) {
  struct Case {
    int distance;  // leftward from item 3 centred
    int rest;
  };
  for (const Case& c : {Case{30, 3}, Case{60, 3}, Case{100, 3}, Case{150, 4}}) {
    make(8);
    frame();
    drag(760, 200, {-150, -150, -150, -150, -150, -30}, kSlowMs);  // 3 items: 21 sub-steps
    ASSERT_EQ(place(), 21);
    owner().rests.clear();
    // Steps of 1, 2, 3 and 4 sub-steps, released slowly.
    drag(500, 200, {-c.distance}, kSlowMs);
    EXPECT_NE(flow_->getPhase(), 0);
    runToRest();
    EXPECT_EQ(place(), 7 * c.rest) << c.distance;
    EXPECT_EQ(owner().rests, std::vector<int>{c.rest}) << c.distance;
    stack_->removeWindow(nullptr, true);
  }
}

// Halted mid-glide (its owner's tab shown pressed), the row ends at once on
// the nearer slot: no sub-step left, no speed, the owner told the poster in
// the middle, and a tap on it chooses at once. At item 0 the end braking's
// state is left whole: the row goes on from there as from any rest.
TEST_F(CoverFlowTest, AHaltEndsTheGlideAtOnceOnTheNearerSlot) {
  for (int glideMs : {10, 25, 40, 60, 90}) {
    SCOPED_TRACE(glideMs);
    make(20);
    frame();
    drag(500, 200, {-60}, 40);
    advance(static_cast<uint32_t>(glideMs));
    ASSERT_TRUE(flow_->isMoving());
    const int before = place();
    owner().rests.clear();
    flow_->halt();
    EXPECT_FALSE(flow_->isMoving());
    EXPECT_EQ(flow_->getPhase(), 0);
    EXPECT_EQ(flow_->getSpeed(), 0);
    const int centred = flow_->findCurrentIndex();
    EXPECT_LE(std::abs(place() - before), 3) << "not the nearer slot";
    EXPECT_EQ(owner().rests, std::vector<int>{centred});
    advance(500);
    EXPECT_EQ(flow_->findCurrentIndex(), centred);
    tapped().clear();
    tap(402, 200);
    EXPECT_EQ(tapped(), std::vector<int>{centred});
    stack_->removeWindow(nullptr, true);
  }
  // Back to item 0 by a rightward flick, halted when a tick has carried the
  // row past it and while the end braking eases it back (the first index
  // then stands one before item 0's own).
  for (bool braking : {false, true}) {
    SCOPED_TRACE(braking ? "braking" : "past item 0");
    make(8);
    frame();
    drag(700, 200, {-150, -150, -150, -150}, kSlowMs);
    runToRest();
    ASSERT_EQ(flow_->findCurrentIndex(), 2);
    drag(100, 200, {100}, 40);
    bool there = false;
    for (int t = 0; t < 2000 && !there && flow_->isMoving(); t += 5) {
      advance(5);
      there = flow_->ringItem(2) == 0 && flow_->getPhase() != 0 && (flow_->getFirstIndex() == 7) == braking;
    }
    ASSERT_TRUE(there);
    flow_->halt();
    EXPECT_EQ(flow_->findCurrentIndex(), 0);
    EXPECT_EQ(flow_->getPhase(), 0);
    // No further right than item 0: a move to the right steps nothing; one
    // slot to the left is item 1.
    touch(ZIM_TOUCH_PRESS, 100, 200);
    touch(ZIM_TOUCH_MOVE, 250, 200);
    EXPECT_EQ(flow_->getPhase(), 0);
    touch(ZIM_TOUCH_RELEASE, 250, 200);
    runToRest();
    EXPECT_EQ(flow_->findCurrentIndex(), 0);
    drag(700, 200, {-150, -150}, kSlowMs);
    runToRest();
    EXPECT_EQ(flow_->findCurrentIndex(), 1);
    stack_->removeWindow(nullptr, true);
  }
}

TEST_F(CoverFlowTest, AGlideFreezesWhileAnotherWindowCoversTheCarousel) {
  make(20);
  frame();
  drag(500, 200, {-60}, 40);
  advance(20);
  ASSERT_TRUE(flow_->isMoving());
  TRef cover(new TWindow());
  stack_->pushWindow(cover.as<TWindow>(), nullptr);
  advance(20);
  const int frozen = place();
  EXPECT_FALSE(flow_->isMoving());
  advance(500);
  EXPECT_EQ(place(), frozen);
  stack_->removeWindow(nullptr, true);
  // The next press starts afresh.
  EXPECT_FALSE(flow_->isMoving());
}

TEST_F(CoverFlowTest, WritesStayInsideTheTargetAndNothingIsDrawnWithoutABuffer) {
  make(8);
  const uint16_t* painted = frame();
  const std::vector<uint16_t> full(painted, painted + 800 * 480);
  // The carousel partly off every side of a smaller target: what lands
  // inside is the frame shifted, and nothing is written outside (the
  // sanitizers watch the buffer's ends).
  struct Case {
    int x, y, width, height;
  };
  for (const Case& c : {Case{-100, -40, 800, 480}, Case{40, 100, 600, 300}, Case{-300, 60, 400, 200}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    TRef held(CZimGraphics::getGraphics(c.width, c.height));
    auto* g = held.as<CZimGraphics>();
    ASSERT_NE(g, nullptr);
    flow_->setBounds(c.x, c.y, 800, 320);
    EXPECT_TRUE(flow_->paint(g));
    const uint16_t* p = g->lockBuffer();
    int compared = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int fx = x - c.x, fy = y - c.y + 60;
        if (fx < 0 || fx >= 800 || fy < 60 || fy >= 380) continue;
        ASSERT_EQ(p[static_cast<size_t>(y) * c.width + x], full[static_cast<size_t>(fy) * 800 + fx]) << x << "," << y;
        ++compared;
      }
    EXPECT_GT(compared, 10000);
  }
  flow_->setBounds(0, 60, 800, 320);
  // No buffer to lock, or hidden: nothing drawn, nothing rendered.
  flow_->reset();
  TRef plain(new CZimGraphics());
  EXPECT_FALSE(flow_->paint(plain.as<CZimGraphics>()));
  EXPECT_FALSE(flow_->isCaptured());
  flow_->setVisible(false);
  TRef offscreen(CZimGraphics::getGraphics(800, 480));
  EXPECT_FALSE(flow_->paint(offscreen.as<CZimGraphics>()));
  EXPECT_FALSE(flow_->isCaptured());
}

TEST_F(CoverFlowTest, ReferenceFramesAtRestAndMidGlide) {
  make(8);
  frame();
  drag(760, 200, {-150, -150, -150, -150, -100}, kSlowMs);
  runToRest();
  ASSERT_EQ(flow_->findCurrentIndex(), 3);
  EXPECT_TRUE(qevtest::matchesGolden("carousel_rest_800x480", frame(), 800, 480, 800));
  make(8);
  // 19 sub-steps, released slowly: the snap centres item 3; then a flick:
  // one sub-step, then five and four in the first two ticks.
  scene_->toMidGlide();
  ASSERT_TRUE(flow_->isMoving());
  ASSERT_EQ(place(), 31);
  ASSERT_EQ(flow_->getPhase(), 4);
  EXPECT_TRUE(qevtest::matchesGolden("carousel_glide_800x480", frame(), 800, 480, 800));
  // At AVX2 (rows by byte shuffles) and at the plain vector level (rows
  // copied without shuffles, shades blended without vectors) the frame comes
  // out the same.
  TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX2);
  EXPECT_TRUE(qevtest::matchesGolden("carousel_glide_800x480", frame(), 800, 480, 800));
  TRgb565::limitVectorLevel(TRgb565::VECTOR_BASE);
  EXPECT_TRUE(qevtest::matchesGolden("carousel_glide_800x480", frame(), 800, 480, 800));
  TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
}

}  // namespace
}  // namespace pagestest
