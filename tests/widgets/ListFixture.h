#pragma once
// A list in place of the scroll fixture's pane: text items of 200 x 50
// stacked from y 0 (ids 100 + i) in a pane of 200 x 200, laid out by the
// pane look, on a window stack, with the focus on the first item; refill
// empties it and fills it again in place.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ScrollFixture.h"
#include "widgets/TList.h"

namespace listtest {

class ListFixture : public scrolltest::PaneFixture {
 protected:
  void SetUp() override {
    scrolltest::PaneFixture::SetUp();
    TClass::registerClass(&TList::s_class);
    list = static_cast<TList*>(pane);
  }
  TScrollPane* makePane() override { return new TList(); }
  // n text items "item i" of 200 x 50 stacked from y 0, ids 100 + i; then
  // the look lays the list out and the list takes the focus.
  void fill(int n, bool paged = false) {
    list->setPaged(paged);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(list->addTextItem(text(i), nullptr, 100 + i, true));
    place();
  }
  void place() {
    list->setUi(new scrolltest::PaneLook(), true);
    list->getScrollBar()->setUi(new scrolltest::BarLook(), true);
    window->add(list);
    arrange();
    push();
    list->requestFocus(0);
  }
  // The list, already placed, emptied and filled again with n items.
  void refill(int n, bool paged = false) {
    list->removeAllChildren();
    list->setPaged(paged);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(list->addTextItem(text(i), nullptr, 100 + i, true));
    arrange();
    list->setFocusIndex(0);
  }
  void arrange() {
    for (int i = 0; i < list->getChildCount(); ++i) list->getChildAt(i)->setBounds(TRectangle(0, 50 * i, 200, 50));
    list->setScrollBarEnabled(true);
    list->layoutByUi();
    for (int i = 0; i < list->getChildCount(); ++i) list->getChildAt(i)->setBounds(TRectangle(0, 50 * i, 200, 50));
    list->setVisibleRangeDirty(true);
  }
  static TString text(int i) { return TString(("item " + std::to_string(i)).c_str()); }
  TComponent* content(int i) { return static_cast<TContainer*>(list->getChildAt(i))->getChildAt(1); }
  std::pair<int, int> range() {
    int first = 0, last = -1;
    list->getVisibleRange(first, last);
    return {first, last};
  }

  TList* list = nullptr;
};

}  // namespace listtest
