// The list pages as a user of the keys meets them, on the walk of every page
// (EveryPageWalk.h): on the film, area, theater and card-company choices,
// the show times and the favourites the focus starts on the first row and
// shows there (the row's focus tint on the screen), the arrows move it and
// its tint from row to row, and a press of the stylus takes the tint away
// (a finger shows its own pressed row).
#include "EveryPageWalk.h"

#include <map>
#include <set>
#include <vector>

#include "ids/PageRsvCardSort.h"
#include "ids/PageRsvCurDateTime.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvPlace.h"
#include "ids/PageRsvPlaceSel.h"
#include "ids/PageScrap.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

const std::map<int, uint32_t> kLists = {
    {PAGE_RSV_MOV, PageRsvMov::FilmList},          {PAGE_RSV_PLACE, PageRsvPlace::AreaList},
    {PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::TheaterList}, {PAGE_RSV_CARD_SORT, PageRsvCardSort::Companies},
    {PAGE_RSV_CUR_DATE_TIME, PageRsvCurDateTime::TimeList}, {PAGE_SCRAP, PageScrap::FavouriteList},
};

// The page's own row of list row i (the item's content).
TComponent* rowOf(TList* list, int i) {
  auto* item = dynamic_cast<TContainer*>(list->getChildAt(i));
  return item ? item->getFocusedChild() : nullptr;
}

class ListPagesWalk : public EveryPageWalk {
 protected:
  // Pixels of row i on the screen in the focus tint (white under
  // 0x56BDFF at alpha 60: blue well above red, red below white).
  int tinted(TList* list, int i) {
    TRectangle screen;
    stack_->getScreenRect(screen);
    stack_->paint(screen, false, false);
    const uint16_t* p = stack_->getGraphics()->lockBuffer();
    TComponent* row = list->getChildAt(i);
    CZimPoint at;
    row->getAbsolutePosition(at);
    TRectangle b;
    row->getBounds(b);
    int n = 0;
    for (int y = std::max(0, at.y); y < std::min(screen.getHeight(), at.y + b.getHeight()); ++y)
      for (int x = at.x; x < at.x + b.getWidth(); ++x) {
        const uint16_t v = p[static_cast<size_t>(y) * screen.getWidth() + x];
        const int r = (v >> 11) & 31, bl = v & 31;
        n += bl == 31 && r >= 22 && r <= 28;
      }
    return n;
  }
  void atPage(int page) override {
    const auto found = kLists.find(page);
    if (found == kLists.end()) return;
    SCOPED_TRACE("page " + std::to_string(page));
    checked_.insert(page);
    auto* list = manager_->getPage(page)->find<TList>(found->second);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->getChildCount(), 0);
    // The focus on the first row, shown.
    EXPECT_TRUE(list->isFocused());
    EXPECT_EQ(list->getFocusIndex(), 0);
    ASSERT_NE(rowOf(list, 0), nullptr);
    EXPECT_TRUE(rowOf(list, 0)->isFocusVisible());
    TRectangle first;
    list->getChildAt(0)->getBounds(first);
    const int area = first.getWidth() * first.getHeight();
    EXPECT_GT(tinted(list, 0), area / 3) << "no focus tint on the first row";
    if (list->getChildCount() < 2) return;
    // Down: the focus and its tint on the second row; up: back.
    press(ZIM_KEY_DOWN);
    EXPECT_EQ(list->getFocusIndex(), 1);
    EXPECT_FALSE(rowOf(list, 0)->isFocusVisible());
    EXPECT_TRUE(rowOf(list, 1)->isFocusVisible());
    EXPECT_LT(tinted(list, 0), area / 20);
    EXPECT_GT(tinted(list, 1), area / 3) << "the tint did not follow the focus";
    press(ZIM_KEY_UP);
    EXPECT_EQ(list->getFocusIndex(), 0);
    EXPECT_TRUE(rowOf(list, 0)->isFocusVisible());
    EXPECT_FALSE(rowOf(list, 1)->isFocusVisible());
  }
  std::set<int> checked_;
};

TEST_F(ListPagesWalk, OnEveryListPageTheFocusStartsOnTheFirstRowAndShows) {
  walk();
  std::set<int> lists;
  for (const auto& [page, id] : kLists) lists.insert(page);
  EXPECT_EQ(checked_, lists);
}

}  // namespace
}  // namespace pagestest
