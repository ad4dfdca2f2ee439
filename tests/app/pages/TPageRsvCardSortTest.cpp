// The card company: the 24 companies listed once at every show, the choice
// stored by the row's own id and the card payment opened in the page's
// place; back to the summary storing nothing; home; the screenshot.
#include "PaymentPagesFixture.h"

#include <string>

#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/payment/TPageRsvCardSort.h"
#include "ids/PageRsvCardSort.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

class TPageRsvCardSortTest : public PaymentPagesFixture {
 protected:
  TPageRsvCardSort* companies() const {
    return dynamic_cast<TPageRsvCardSort*>(manager_->getPage(PAGE_RSV_CARD_SORT));
  }
  std::string str(const char* s) const { return s ? s : "(null)"; }
};

TEST_F(TPageRsvCardSortTest, TheChosenRowStoresItsCompanyAndOpensTheCardPayment) {
  struct Case {
    int row;
    const char* name;
    const char* code;
  };
  for (const Case& c : {Case{4, "삼성카드(올앳포함)", "WIN"}, Case{23, "신세계카드", "SIN"}, Case{0, "BC카드", "BCC"}}) {
    SCOPED_TRACE(c.code);
    open(PAGE_RSV_PAY_INFO);
    open(PAGE_RSV_CARD_SORT);
    ASSERT_NE(companies(), nullptr);
    TList* list = companies()->getList();
    ASSERT_EQ(list->getItemCount(), TPageRsvCardSort::kCompanyCount);
    // The row is chosen by its id, wherever the focus is.
    commandOn(companies(), TPageRsvCardSort::kRowIdBase + static_cast<uint32_t>(c.row));
    host::headless::pump();
    EXPECT_EQ(str(store()->reservation.CardName), cp949(c.name));
    EXPECT_EQ(str(store()->reservation.CardCode), c.code);
    EXPECT_EQ(companies(), nullptr);
    EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV_PAY_INFO, PAGE_RSV_CARD}));
    manager_->getPage(PAGE_RSV_PAY_INFO)->goHome();
    host::headless::pump();
  }
}

TEST_F(TPageRsvCardSortTest, ASecondShowListsTheCompaniesOnce) {
  open(PAGE_RSV_CARD_SORT);
  open(PAGE_RSV_LIST);  // any page over it, then back
  app_->closePage(PAGE_RSV_LIST, 0);
  host::headless::pump();
  app_->showPage(PAGE_RSV_CARD_SORT, 0);
  host::headless::pump();
  ASSERT_NE(companies(), nullptr);
  EXPECT_EQ(companies()->getList()->getItemCount(), TPageRsvCardSort::kCompanyCount);
}

TEST_F(TPageRsvCardSortTest, BackReturnsToTheSummaryAndHomeToTheStart) {
  open(PAGE_RSV_PAY_INFO);
  open(PAGE_RSV_CARD_SORT);
  tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Back);
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV_PAY_INFO}));
  EXPECT_EQ(store()->reservation.CardCode, nullptr);
  open(PAGE_RSV_CARD_SORT);
  EXPECT_TRUE(backKey());
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV_PAY_INFO}));
  open(PAGE_RSV_CARD_SORT);
  store()->setMovieCode("M1");
  tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Home);
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
  EXPECT_EQ(store()->reservation.MovieCode, nullptr);
}

TEST_F(TPageRsvCardSortTest, Screenshot) {
  open(PAGE_RSV_CARD_SORT);
  EXPECT_TRUE(screenMatches("page_rsv_card_sort_480x800"));
}

}  // namespace
}  // namespace pagestest
