// The busy state as a user sees it on every page that has one (each page
// whose record names a busy cover, found in the page table), each reached on
// the walk of every page (EveryPageWalk.h) and made busy there: the cover is
// the last thing its form paints and dims the whole page, and the ring
// stands whole on its panel, the same whatever lies below it (a blue button
// once hid its dots, the keypad its foot).
#include "BusyFace.h"
#include "EveryPageWalk.h"

#include <algorithm>
#include <vector>

#include "app/pages/spine/PageTable.h"
#include "host/Host.h"
#include "ui/TContainer.h"
#include "widgets/TImageLabel.h"

namespace pagestest {
namespace {

// The rounded corners of the ring's panel, through which the page shows.
constexpr int kCorner = 10;

// The surface as the screen graphics hold it.
std::vector<uint16_t> surfaceOf(TWindowStack* stack, TRectangle& screen) {
  stack->getScreenRect(screen);
  stack->paint(screen, false, false);
  stack->paint(screen, false, false);
  const uint16_t* p = stack->getGraphics()->lockBuffer();
  return std::vector<uint16_t>(p, p + static_cast<size_t>(screen.getWidth()) * screen.getHeight());
}

class BusyCoverWalk : public EveryPageWalk {
 protected:
  void atPage(int page) override {
    const PageRecord* record = pageRecord(page);
    if (!record || !record->busy.cover) return;
    SCOPED_TRACE("page " + std::to_string(page));
    checked_.insert(page);
    TPage* p = manager_->getPage(page);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(stack_->getTopWindow(), p->getForm());
    TComponent* cover = p->find(record->busy.cover);
    auto* ring = p->find<TImageLabel>(record->busy.label);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(ring, nullptr);
    p->startBusy();
    // Last of its container's children, which is the form's client: the
    // cover is painted after everything else of the page.
    TContainer* parent = cover->getParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent, p->getForm()->getClientContainer());
    EXPECT_EQ(parent->indexOfChild(cover), parent->getChildCount() - 1);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(ring->isVisible());

    TRectangle screen;
    const std::vector<uint16_t> busy = surfaceOf(stack_, screen);
    CZimPoint at;
    ring->getAbsolutePosition(at);
    TRectangle r;
    ring->getBounds(r);
    const TRectangle panel(at.x, at.y, r.getWidth(), r.getHeight());
    // Outside the ring's panel every pixel is dimmed: nothing of the page
    // is painted over the cover.
    EXPECT_EQ(undimmedPixels(busy, screen.getWidth(), screen.getHeight(), panel), 0) << "pixels of the page not dimmed";
    // The ring's panel shows the same with the rest of the page gone: no
    // control shows through or over it (but at its rounded corners).
    std::vector<TComponent*> hidden;
    for (int i = 0; i < parent->getChildCount(); ++i)
      if (TComponent* c = parent->getChildAt(i); c != cover && c->isVisible()) {
        c->setVisible(false);
        hidden.push_back(c);
      }
    const std::vector<uint16_t> alone = surfaceOf(stack_, screen);
    for (TComponent* c : hidden) c->setVisible(true);
    int differ = 0;
    auto corner = [&](int x, int y) {
      const bool left = x < panel.getX() + kCorner, right = x >= panel.getRight() - kCorner;
      const bool top = y < panel.getY() + kCorner, bottom = y >= panel.getBottom() - kCorner;
      return (left || right) && (top || bottom);
    };
    for (int y = panel.getY(); y < panel.getBottom(); ++y)
      for (int x = panel.getX(); x < panel.getRight(); ++x) {
        if (corner(x, y)) continue;
        const size_t i = static_cast<size_t>(y) * screen.getWidth() + x;
        differ += busy[i] != alone[i];
      }
    EXPECT_EQ(differ, 0) << "the page shows in the ring's panel";
    EXPECT_GT(ringDots(busy, screen.getWidth(), panel), 40) << "no ring on the panel";
    p->stopBusy();
    EXPECT_FALSE(cover->isVisible());
  }
  std::set<int> checked_;
};

TEST_F(BusyCoverWalk, OnEveryBusyPageTheCoverDimsTheWholePageAndTheRingStandsWhole) {
  walk();
  std::set<int> busy;
  for (int n = 1; n <= 22; ++n)
    if (isPageNumber(n) && pageRecord(n)->busy.cover) busy.insert(n);
  EXPECT_FALSE(busy.empty());
  EXPECT_EQ(checked_, busy);
}

}  // namespace
}  // namespace pagestest
