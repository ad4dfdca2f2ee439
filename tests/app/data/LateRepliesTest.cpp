// A request replaced by a newer one while its own outcome is already on its
// way to the UI thread (read by the worker, not yet taken in): that late
// outcome, a whole reply or a failure, is dropped. It never reaches the page
// as the newer request's reply, and it does not end the newer request,
// which goes out once and completes with its own reply.
#include "support/StandInFixture.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"
#include "host/Host.h"
#include "host/UiTasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace datatest;

namespace {

class LateReplies : public StandInFixture {
 protected:
  LateReplies() : StandInFixture(/*revealPersonal=*/true) {}
  // Waits, without running the UI loop, until an outcome has been handed
  // to the UI thread; false after 10 s. The queue is looked at without
  // taking anything: a reply that came whole is read by that look, and one
  // that did not by a worker.
  static bool outcomeWaiting() {
    host::Message msg;
    for (int i = 0; i < 10000; ++i) {
      host::peekMessage(&msg, false);
      if (host::pendingUiTasks() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The transaction numbers the stand-in gave out for certifications.
  std::vector<std::string> certifications() const {
    std::vector<std::string> out;
    for (const Json& e : logOf("/RESERVE/ticket/booking/booking2.aspx"))
      if (e.contains("note") && e.at("note").is_object() && e.at("note").contains("mob_trans_no"))
        out.push_back(e.at("note").at("mob_trans_no").get<std::string>());
    return out;
  }
};

TEST_F(LateReplies, AReplacedRequestsOutcomeNeitherAnswersNorEndsTheNewerOne) {
  // The connection up, so that each request goes out at once.
  ASSERT_EQ(store->requestAreas(&page), 0);
  ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_AREAS); }));
  ASSERT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), int(REQUEST_OK)));
  store->setJumin("8001011234567");
  store->setTotalMoney("9000");

  struct Case {
    const char* name;
    const char* fault;  // of the replaced request; null: its reply comes whole
  } cases[] = {
      {"a whole reply", nullptr},
      {"a failure", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standin->clearFaults();
    standin->clearLog();
    if (c.fault) standin->fault("/RESERVE/SCHEDULE_XML", c.fault);
    page.calls.clear();
    ASSERT_EQ(host::pendingUiTasks(), 0);
    ASSERT_EQ(store->requestAreas(&page), 0);
    ASSERT_TRUE(outcomeWaiting());
    // The certification replaces the area list before its outcome is taken in.
    ASSERT_EQ(store->requestMobileAuth(&page, 1), 0);
    ASSERT_TRUE(runUntil([&] { return !page.calls.empty(); }));
    settle(40);
    EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_MOBILE_AUTH, REQUEST_OK}}));
    // Sent once, and what the store keeps is its own reply's.
    const std::vector<std::string> given = certifications();
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(str(store->reservation.MobTransNo), given[0]);
    EXPECT_EQ(logOf("/RESERVE/SCHEDULE_XML").size(), 1u);
  }
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

}  // namespace
