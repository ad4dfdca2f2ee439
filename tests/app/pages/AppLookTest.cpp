// The look the pages share: the star rule of a film's score, rounded up
// where a film is shown and truncated on the favourites, never more than the
// five stars there are.
#include <gtest/gtest.h>

#include "app/pages/spine/AppLook.h"

namespace pagestest {
namespace {

using applook::StarRounding;

TEST(AppLookTest, TheStarsOfAScore) {
  const struct {
    const char* score;
    int up;    // the start page, the detail page, the landscape page
    int down;  // the favourites
  } cases[] = {{"7", 4, 3},   {"7.5", 4, 3}, {"8", 4, 4}, {"9", 5, 4},   {"10", 5, 5}, {"1", 1, 0},
               {"0", 0, 0},   {"", 0, 0},    {nullptr, 0, 0}, {"x", 0, 0}, {"-3", 0, 0}, {"12", 5, 5},
               {"99", 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score ? c.score : "null");
    EXPECT_EQ(applook::litStars(c.score), c.up);
    EXPECT_EQ(applook::litStars(c.score, StarRounding::Up), c.up);
    EXPECT_EQ(applook::litStars(c.score, StarRounding::Down), c.down);
  }
}

}  // namespace
}  // namespace pagestest
