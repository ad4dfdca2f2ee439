// Every page number's rules in one table, over the real window stack and the
// built forms: the show effect, the close transition by flag, and what the
// back key does on the page's form.
#include "PagesFixture.h"

#include "ui/TWindowTransition.h"

namespace pagestest {
namespace {

enum class Back {
  Quits,       // the program ends
  Closes,      // the page closes with its form's own transition
  Kept,        // consumed, the page stays
  ClosedByManager,  // the page's own handling did not take it: the manager closed the page
};

struct Row {
  int page;
  std::vector<int> show;    // effects of a show with flag 1
  std::vector<int> close0;  // effects of closePage(n, 0), the form closing with effect 5 of its own
  std::vector<int> close1;  // the same with flag 1
  Back back;
};

const std::vector<int> kSlide{14};
const std::vector<int> kNone{};
const std::vector<int> kOwn{5};

const Row kRows[] = {
    {2, kSlide, kNone, kOwn, Back::Closes},           {3, kNone, kOwn, kOwn, Back::ClosedByManager},
    {4, kSlide, kOwn, kOwn, Back::Closes},            {5, kSlide, kOwn, kOwn, Back::Closes},
    {6, kSlide, kOwn, kOwn, Back::Closes},            {7, kSlide, kOwn, kOwn, Back::Closes},
    {8, kSlide, kOwn, kOwn, Back::Closes},            {9, kSlide, kNone, kOwn, Back::Closes},
    {10, kSlide, kNone, kOwn, Back::Closes},          {11, kSlide, kNone, kOwn, Back::Closes},
    {12, kSlide, kNone, kOwn, Back::Closes},          {13, kSlide, kNone, kOwn, Back::ClosedByManager},
    {14, kSlide, kNone, kOwn, Back::ClosedByManager}, {15, kSlide, kNone, kOwn, Back::Closes},
    {17, kNone, kOwn, kOwn, Back::Kept},            {18, kNone, kNone, kOwn, Back::Kept},
    {19, kSlide, kNone, kOwn, Back::ClosedByManager}, {20, kSlide, kOwn, kOwn, Back::Closes},
    {21, kSlide, kNone, kOwn, Back::ClosedByManager}, {22, kNone, kNone, kOwn, Back::Closes},
};

// Pages 3, 13, 14, 19 and 21 take the back key in their own tables; as plain
// forms they do not, and the manager closes them. The favourites (17) and
// the landscape page (18) keep it: they are left by their buttons.
class PageTableTest : public PagesFixture {
 protected:
  void showWithOwnCloseEffect(int n) {
    ASSERT_EQ(manager_->showPage(n, 1, 1), 1) << n;
    TWindowTransition own;
    page(n)->getForm()->getTransition(own);
    own.hideEffect = 5;
    page(n)->getForm()->setTransition(own);
    transitions_.effects.clear();
  }
};

TEST_F(PageTableTest, EveryPageShowsAndClosesByItsRules) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.page);
    transitions_.effects.clear();
    ASSERT_EQ(manager_->showPage(r.page, 1, 1), 1);
    EXPECT_EQ(transitions_.effects, r.show);
    EXPECT_EQ(stack_->getTopWindow()->getId(), pageRootId(r.page));
    manager_->closePage(r.page, 0);
    for (int flag : {0, 1}) {
      showWithOwnCloseEffect(r.page);
      ASSERT_EQ(manager_->closePage(r.page, flag), 1);
      EXPECT_EQ(transitions_.effects, flag ? r.close1 : r.close0) << "flag " << flag;
      EXPECT_EQ(page(r.page), nullptr);
      EXPECT_EQ(stackPages(), (std::vector<int>{1}));
    }
  }
}

TEST_F(PageTableTest, TheBackKeyOnEveryPage) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.page);
    showWithOwnCloseEffect(r.page);
    page(r.page)->codes.clear();
    const bool consumed = key(TEvent::KEY_DOWN, ZIM_KEY_BACK);
    EXPECT_TRUE(consumed);
    switch (r.back) {
      case Back::Closes:
      case Back::ClosedByManager:
        EXPECT_EQ(page(r.page), nullptr);
        EXPECT_EQ(transitions_.effects, kOwn);
        break;
      case Back::Kept:
        EXPECT_EQ(stackPages(), (std::vector<int>{1, r.page}));
        manager_->closePage(r.page, 0);
        break;
      case Back::Quits:
        break;
    }
    // No page is left without its form on the stack.
    EXPECT_EQ(stackPages(), (std::vector<int>{1}));
    for (int n = 2; n <= 22; ++n) EXPECT_EQ(page(n), nullptr) << n;
    EXPECT_FALSE(quitPosted());
  }
  // The start page: back ends the program.
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_TRUE(quitPosted());
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

TEST_F(PageTableTest, EachLineHoldsItsOwnPagesRecordAndForm) {
  for (int n = 1; n <= 22; ++n) {
    SCOPED_TRACE(n);
    const PageLine* line = pageLine(n);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->record, nullptr);
    EXPECT_EQ(line->record->number, n);
    EXPECT_EQ(line->make == nullptr, n == 16);
    // Local id 2 of the page's own file; no two pages share a form.
    EXPECT_EQ(line->record->form & 0x3FFFFFu, 2u);
    EXPECT_EQ(pageRecordOfForm(line->record->form), line->record);
  }
  EXPECT_EQ(pageLine(0), nullptr);
  EXPECT_EQ(pageLine(23), nullptr);
  EXPECT_EQ(pageRootId(16), 0x29800002u);
}

TEST_F(PageTableTest, NumberSixteenNamesNoPage) {
  EXPECT_EQ(manager_->showPage(16, 1, 1), 0);
  EXPECT_EQ(manager_->closePage(16, 1), 1);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace pagestest
