// The failure texts of the date choice, the card payment and my reservations
// follow the one rule of the page base: storage full and a lost connection
// say so (the service sent no message then, and one left over from an
// earlier reply is not this failure's), a refusal shows the service's
// message or "실패했습니다."; a payment or a cancellation whose reply was lost
// is looked up first, and when that fails too, its own text says what is
// unknown and where to look.
#include "PaymentPagesFixture.h"

#include <cstring>
#include <string>

#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TPage.h"

namespace pagestest {
namespace {

TPage* makeFailurePages(int n) {
  if (n == PAGE_RSV_DATE) return pageLine(n)->make();
  return makePaymentPages(n);
}

class FailureTextsTest : public PaymentPagesFixture {
 protected:
  void prepareFolder() override {
    PaymentPagesFixture::prepareFolder();
    TPageManager::setPageFactory(&makeFailurePages);
  }
};

TEST_F(FailureTextsTest, PagesSevenThirteenAndFifteenSayWhatFailedByTheOneRule) {
  const std::string refusal = cp949("좌석 예약 정보가 없습니다.");
  struct Case {
    int status;
    const char* message;  // the store's server message
    const char* shown;
  };
  const Case cases[] = {
      {REQUEST_STORAGE_FULL, "left over", TPage::kStorageFullText},
      {-22, "left over", TPage::kNetworkFailureText},
      {REQUEST_NETWORK_FAILURE, "left over", TPage::kNetworkFailureText},
      {REQUEST_REFUSED, refusal.c_str(), refusal.c_str()},
      {REQUEST_REFUSED, "", TPage::kFailureText},
      // The reply lost: the look-up that follows fails too (no resident
      // number is held here), and what is unknown is said; no request of
      // the date choice is left so.
      {REQUEST_OUTCOME_UNKNOWN, "left over", nullptr},
  };
  struct Page {
    int number;
    int request;
    const char* unknown;
  };
  for (const Page& p : {Page{PAGE_RSV_DATE, REQ_AREAS, TPage::kOutcomeUnknownText},
                        Page{PAGE_RSV_CARD, REQ_PAYMENT, TPage::kPaymentUnknownText},
                        Page{PAGE_RSV_LIST, REQ_CANCEL, TPage::kCancelUnknownText}}) {
    SCOPED_TRACE(p.number);
    open(p.number);
    settle(600);
    TPage* page = manager_->getPage(p.number);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.status);
      store()->setMessage(c.message, std::strlen(c.message));
      page->onRequestComplete(p.request, c.status);
      ASSERT_TRUE(datatest::runUntil([&] { return boxOnTop() != nullptr; }));
      EXPECT_EQ(messageOf(boxOnTop()), c.shown ? c.shown : p.unknown);
      settle(2100);  // the notice closes by itself
      ASSERT_EQ(boxOnTop(), nullptr);
      // My reservations closes when what became of a cancellation is not
      // known: opened again, it shows the service's bookings.
      if (p.number == PAGE_RSV_LIST && c.status == REQUEST_OUTCOME_UNKNOWN)
        EXPECT_EQ(manager_->getPage(p.number), nullptr);
      else
        EXPECT_EQ(stackPages().back(), p.number) << "the page stays";
    }
  }
}

}  // namespace
}  // namespace pagestest
