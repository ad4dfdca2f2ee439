// No label of any page cuts its text: on the walk of every page
// (EveryPageWalk.h; the start page on each of its tabs), every label with a
// text (labels, image labels and buttons, shown or waiting hidden) is
// painted as it paints itself, with its real font and its real text, on a
// surface that keeps the pixels its bounds would cut; ink above or below the
// bounds is a line that the screen shows cut (the landscape cast line lost
// the last consonants and the commas).
#include "EveryPageWalk.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/CZimGraphicsImpl.h"
#include "host/CodePage.h"
#include "ids/PageMovieInfo.h"
#include "ui/TContainer.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

constexpr int kFar = 1 << 20;

// Graphics that tell the painting the clip it asked for but cut nothing:
// what falls outside the clip stays on the surface.
class UncutGraphics : public CZimGraphicsImpl {
 public:
  UncutGraphics(int width, int height) : CZimGraphicsImpl(-1, width, height) {
    CZimGraphicsImpl::reset();
    // Wider than the surface at any origin the painting moves to.
    CZimGraphicsImpl::setClip(TRectangle(-kFar, -kFar, 2 * kFar, 2 * kFar));
    asked_ = TRectangle(-kFar, -kFar, 2 * kFar, 2 * kFar);
  }
  void reset() override {}
  void setClip(const TRectangle& clip) override { asked_ = clip; }
  void getClip(TRectangle& out) override { out = asked_; }

 private:
  TRectangle asked_;
};

constexpr uint16_t kBlank = 0x0821;  // a colour no look paints
constexpr int kMargin = 60;          // room above and below the label

// The rows of ink the label paints above its top or below its bottom.
int cutRows(TLabel* label) {
  TRectangle b;
  label->getBounds(b);
  TRef held(new UncutGraphics(b.getWidth() + 2 * kMargin, b.getHeight() + 2 * kMargin));
  auto* g = held.as<UncutGraphics>();
  uint16_t* p = g->lockBuffer();
  const int w = b.getWidth() + 2 * kMargin, h = b.getHeight() + 2 * kMargin;
  std::fill(p, p + static_cast<size_t>(w) * h, kBlank);
  // The label at (kMargin, kMargin): the origin its parent's.
  g->translate(CZimPoint(kMargin - b.getX(), kMargin - b.getY()));
  label->paint(g);
  int rows = 0;
  for (int y = 0; y < h; ++y) {
    if (y >= kMargin && y < kMargin + b.getHeight()) continue;
    bool ink = false;
    for (int x = kMargin; x < kMargin + b.getWidth() && !ink; ++x) ink = p[static_cast<size_t>(y) * w + x] != kBlank;
    rows += ink;
  }
  return rows;
}

void labelsWithText(TComponent* c, std::vector<TLabel*>& out) {
  if (!c) return;
  if (auto* label = dynamic_cast<TLabel*>(c); label && label->getText().length() > 0) out.push_back(label);
  if (auto* box = dynamic_cast<TContainer*>(c))
    for (int i = 0; i < box->getChildCount(); ++i) labelsWithText(box->getChildAt(i), out);
}

class LabelHeightWalk : public EveryPageWalk {
 protected:
  void atPage(int page) override {
    if (page != PAGE_MOVIE_INFO) return measure(page);
    // The start page's three tabs, each list built, and the ranking shown
    // again as the walk found it.
    for (auto [button, built] : {std::pair<uint32_t, int>{PageMovieInfo::TabRunning, 0}, {PageMovieInfo::TabComing, 1},
                                 {PageMovieInfo::TabRanking, 2}}) {
      const int tab = built;
      commandOn(home(), button);
      ASSERT_TRUE(until([&] { return home()->isTabBuilt(tab); })) << tab;
      measure(page);
    }
  }
  void measure(int page) {
    TPage* p = manager_->getPage(page);
    ASSERT_NE(p, nullptr);
    // What the page shows now, laid out.
    TRectangle screen;
    stack_->getScreenRect(screen);
    stack_->paint(screen, false, false);
    std::vector<TLabel*> labels;
    labelsWithText(p->getForm(), labels);
    EXPECT_FALSE(labels.empty()) << page;
    for (TLabel* label : labels) {
      ++measured_;
      const int rows = cutRows(label);
      TRectangle b;
      label->getBounds(b);
      EXPECT_EQ(rows, 0) << "page " << page << ", label " << std::hex << label->getId() << std::dec << " at ("
                         << b.getX() << ", " << b.getY() << ", " << b.getWidth() << ", " << b.getHeight()
                         << "): '" << host::cp949ToUtf8(std::string(label->getText().c_str())) << "' cut by " << rows << " rows";
    }
  }
  int measured_ = 0;
};

TEST_F(LabelHeightWalk, NoLabelOfAnyPageCutsItsText) {
  walk();
  EXPECT_GT(measured_, 100);
}

}  // namespace
}  // namespace pagestest
