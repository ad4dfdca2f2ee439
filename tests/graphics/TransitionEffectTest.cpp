// Screen-transition effects on synthetic frames: the pushes, the fall-back
// to the cross-fade, the flip's black middle, every effect staying inside
// its frames, the elastic slide's path, and step counts that are refused.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graphics/TTransition.h"

namespace {

// A transition whose old frame holds even and new frame odd values, both
// unique per pixel, so that every shown pixel tells where it came from.
class TransitionEffectTest : public ::testing::Test {
 protected:
  void prepare(int w, int h) {
    t_.setFrameSize(w, h);
    uint16_t* o = t_.getFromBuffer();
    uint16_t* n = t_.getToBuffer();
    for (int i = 0; i < w * h; ++i) {
      o[i] = static_cast<uint16_t>(2 * i + 2);
      n[i] = static_cast<uint16_t>(2 * i + 3);
    }
    shown_.assign(static_cast<size_t>(w) * h, 0xFFFF);
  }
  // The old or new pixel index behind a shown value (-1 for black).
  static int sourceIndex(uint16_t v) { return v == 0 ? -1 : (v - 2) / 2; }
  static bool fromNew(uint16_t v) { return v != 0 && (v & 1) != 0; }
  uint16_t at(int x, int y) const { return shown_[static_cast<size_t>(y) * t_.getWidth() + x]; }
  void renderStep(int step) {
    t_.setStep(step);
    t_.render(shown_.data());
  }

  TTransition t_;
  std::vector<uint16_t> shown_;
};

TEST_F(TransitionEffectTest, PushLeftwardAtHalfWayShowsOldRightHalfThenNewLeftHalf) {
  const int w = 480, h = 4;
  prepare(w, h);
  ASSERT_TRUE(t_.begin(14, 100, 10, false));
  renderStep(5);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint16_t v = at(x, y);
      if (x < w / 2) {
        ASSERT_FALSE(fromNew(v)) << x;
        ASSERT_EQ(sourceIndex(v), y * w + x + w / 2) << x;
      } else {
        ASSERT_TRUE(fromNew(v)) << x;
        ASSERT_EQ(sourceIndex(v), y * w + x - w / 2) << x;
      }
    }
  }
}

TEST_F(TransitionEffectTest, PushesMoveByTheStepShare) {
  const int w = 40, h = 20;
  prepare(w, h);
  // At step 3 of 10: x = 12 columns, k = 6 rows.
  struct Case {
    int code, px, py;
    bool fromNewFrame;
    int sx, sy;
  } cases[] = {
      {15, 0, 0, true, 28, 0},   {15, 12, 0, false, 0, 0},  // new's last columns, then old moved right
      {12, 0, 0, true, 0, 14},   {12, 0, 6, false, 0, 0},   // new's last rows on top, old moved down
      {13, 0, 0, false, 0, 6},   {13, 0, 14, true, 0, 0},   // old moved up, new's first rows below
      {0, 0, 5, true, 0, 5},     {0, 0, 6, false, 0, 6},    // wipe downward in place
      {8, 27, 0, false, 27, 0},  {8, 28, 0, true, 0, 0},    // cover leftward
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(t_.begin(c.code, 100, 10, false));
    renderStep(3);
    const uint16_t v = at(c.px, c.py);
    EXPECT_EQ(fromNew(v), c.fromNewFrame) << "effect " << c.code;
    EXPECT_EQ(sourceIndex(v), c.sy * w + c.sx) << "effect " << c.code;
  }
}

TEST_F(TransitionEffectTest, UnknownEffectsFallBackToTheCrossFade) {
  t_.setFrameSize(8, 2);
  for (int code : {31, -1, 30, 1000}) {
    std::fill(t_.getFromBuffer(), t_.getFromBuffer() + 16, 0x0000);
    std::fill(t_.getToBuffer(), t_.getToBuffer() + 16, 0xFFFF);
    shown_.assign(16, 0);
    ASSERT_TRUE(t_.begin(code, 100, 10, false));
    renderStep(5);
    for (uint16_t v : shown_) ASSERT_EQ(v, 0x7BEF) << "effect " << code;
  }
  // White to black goes the other way through the same blend.
  std::fill(t_.getFromBuffer(), t_.getFromBuffer() + 16, 0xFFFF);
  std::fill(t_.getToBuffer(), t_.getToBuffer() + 16, 0x0000);
  ASSERT_TRUE(t_.begin(28, 100, 10, false));
  renderStep(5);
  EXPECT_EQ(shown_[0], 0x7BEF);
}

TEST_F(TransitionEffectTest, EveryEffectShowsOldAtStartNewAtEndAndOnlyTheirPixelsBetween) {
  for (int S : {2, 3, 10}) {
    for (int code = 0; code < TTransition::EFFECT_COUNT; ++code) {
      for (auto [w, h] : {std::pair{40, 20}, std::pair{21, 33}}) {
        prepare(w, h);
        ASSERT_TRUE(t_.begin(code, 100, S, false));
        renderStep(0);
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(shown_[i], 2 * i + 2) << "effect " << code;
        for (int s = 1; s < S; ++s) {
          renderStep(s);
          for (uint16_t v : shown_) {
            ASSERT_NE(v, 0xFFFF) << "effect " << code << " left a pixel unset at step " << s;
            if (code != TTransition::EFFECT_CROSS_FADE) {
              ASSERT_LT(sourceIndex(v), w * h) << "effect " << code;
            }
          }
        }
        renderStep(S);
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(shown_[i], 2 * i + 3) << "effect " << code;
      }
    }
  }
}

TEST_F(TransitionEffectTest, FlipIsBlackHalfWayAndCubeTurnsLeaveBlackMargins) {
  prepare(40, 30);
  ASSERT_TRUE(t_.begin(29, 100, 10, false));
  renderStep(5);
  for (uint16_t v : shown_) ASSERT_EQ(v, 0);
  renderStep(2);  // the old card, narrowed and centred
  EXPECT_EQ(at(0, 15), 0);
  EXPECT_FALSE(fromNew(at(20, 15)));
  renderStep(8);
  EXPECT_TRUE(fromNew(at(20, 15)));

  ASSERT_TRUE(t_.begin(24, 100, 10, false));
  renderStep(2);  // the new face's top row is narrowed: black at its ends
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_TRUE(fromNew(at(20, 0)));
  ASSERT_TRUE(t_.begin(26, 100, 10, false));
  renderStep(8);  // the old face's left column is shortened
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_FALSE(fromNew(at(0, 15)));
}

TEST_F(TransitionEffectTest, StepCountsThatWouldDivideByZeroAreRefused) {
  prepare(8, 8);
  EXPECT_FALSE(t_.begin(14, 100, 0, false));
  EXPECT_FALSE(t_.begin(14, 100, -3, false));
  EXPECT_FALSE(t_.begin(29, 100, 1, false));  // the flip halves its steps
  EXPECT_TRUE(t_.begin(29, 100, 2, false));
  EXPECT_TRUE(t_.begin(14, 100, 1, false));
}

TEST_F(TransitionEffectTest, ElasticSlideOverShootsAndSettlesOnTheLaw) {
  prepare(240, 4);
  ASSERT_TRUE(t_.begin(14, 100, 10, true));
  const std::vector<int> expected = {10, 21, 33, 46, 60, 75, 91, 108, 126, 145, 165, 187, 211, 237, 265, 255, 245, 240};
  std::vector<int> seen;
  t_.setStep(0);
  for (int guard = 0; guard < 100 && t_.getStep() < t_.getSteps(); ++guard) {
    t_.render(shown_.data());
    seen.push_back(t_.getElasticPosition());
    // While overshooting, N has moved on past its place and the first
    // columns of O follow at the right edge.
    if (seen.back() == 265) {
      EXPECT_TRUE(fromNew(at(0, 0)));
      EXPECT_EQ(sourceIndex(at(0, 0)), 25);
      EXPECT_FALSE(fromNew(at(215, 0)));
      EXPECT_EQ(sourceIndex(at(215, 0)), 0);
    }
    if (t_.getStep() < t_.getSteps()) t_.setStep(t_.getStep() + 1);
  }
  EXPECT_EQ(seen, expected);
  for (int i = 0; i < 240; ++i) ASSERT_EQ(shown_[i], 2 * i + 3);  // settled: the new frame
}

TEST_F(TransitionEffectTest, FramesFollowTheSize) {
  t_.setFrameSize(48, 80);
  t_.getFromBuffer()[0] = 7;
  t_.setFrameSize(80, 48);  // the screen turned
  ASSERT_NE(t_.getFromBuffer(), nullptr);
  EXPECT_EQ(t_.getFromBuffer()[0], 0);
  EXPECT_EQ(t_.getWidth(), 80);
  t_.setFrameSize(0, 0);
  EXPECT_EQ(t_.getFromBuffer(), nullptr);
  std::vector<uint16_t> surface(4, 9);
  t_.render(surface.data());  // nothing to render from: the surface stays
  EXPECT_EQ(surface[0], 9);
}

}  // namespace
