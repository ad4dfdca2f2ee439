// The web client against real servers on loopback: the stand-in service
// with its faults, and a scripted server for exact byte counts.
#include "support/StandInFixture.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"
#include "host/ConnectionManager.h"
#include "host/Headless.h"
#include "support/ProcessTools.h"
#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <functional>
#include <string>

using namespace datatest;

namespace {

class WebClient : public StandInFixture {
 protected:
  // The earlier calls must go first, or hasType would find an old completion and the wait would
  // end at once. True means that the request ended, with whatever status.
  bool requestAreasAndWait() {
    page.calls.clear();
    EXPECT_EQ(store->requestAreas(&page), 0);
    return runUntil([&] { return page.hasType(REQ_AREAS); });
  }
};

TEST_F(WebClient, Status500IsSentSixTimesThenEndsWithNetworkFailure) {
  // A fault count of 0 lasts until the faults are cleared, while 1 spoils a single reply.
  standin->fault("/RESERVE/SCHEDULE_XML", "500", 0);
  ASSERT_TRUE(requestAreasAndWait());
  EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_AREAS, -23}}));
  // The completion is already in, so this gives a seventh request the chance to reach the log
  // before the count.
  settle();
  std::vector<Json> gets = logOf("/RESERVE/SCHEDULE_XML");
  EXPECT_EQ(gets.size(), 6u);
  for (const Json& e : gets) EXPECT_EQ(e.at("method"), "GET");
  // Once the resends are used up the client also drops its connection: no state, no address. A 404
  // or an oversized reply does not do so.
  EXPECT_FALSE(store->webClient->isConnected());
  EXPECT_EQ(store->webClient->connectionState(), -1);
  EXPECT_EQ(store->webClient->currentUrl(), "");

  // The next request starts with a fresh resend count.
  standin->clearFaults();
  // One fault is enough to test the count: had the five resends of the first request been carried
  // over, this single 500 would end the second with -23.
  standin->fault("/RESERVE/SCHEDULE_XML", "500", 1);
  ASSERT_TRUE(requestAreasAndWait());
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), 100));
  EXPECT_EQ(store->areaCount, 5);
}

TEST_F(WebClient, NetworkFailuresKeepTheResendRule) {
  // A short time-out, so that the stalled replies end soon.
  setenv("QEV_HTTP_TIMEOUT_MS", "300", 1);
  for (const char* kind : {"nolength", "short", "close", "stall"}) {
    // The fault of the kind before is a lasting one, and its six requests are still in the log;
    // both would spoil this round.
    standin->clearFaults();
    standin->clearLog();
    standin->fault("/RESERVE/SCHEDULE_XML", kind, 0);
    ASSERT_TRUE(requestAreasAndWait()) << kind;
    EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_AREAS, -23}})) << kind;
    settle();
    EXPECT_EQ(logOf("/RESERVE/SCHEDULE_XML").size(), 6u) << kind;
  }
  unsetenv("QEV_HTTP_TIMEOUT_MS");
}

TEST_F(WebClient, AReplyOverTheBodyBoundIsNotSentAgain) {
  setenv("QEV_HTTP_MAX_BODY", "10", 1);
  ASSERT_TRUE(requestAreasAndWait());
  // The bound is lifted before the second request below, which must succeed on the same client. A
  // resend of the first could only bring the same oversized body, hence one request in the log.
  unsetenv("QEV_HTTP_MAX_BODY");
  EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_AREAS, -23}}));
  settle();
  EXPECT_EQ(logOf("/RESERVE/SCHEDULE_XML").size(), 1u);
  // Like a 404, it leaves the connection standing.
  EXPECT_TRUE(store->webClient->isConnected());
  ASSERT_TRUE(requestAreasAndWait());
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), 100));
}

TEST_F(WebClient, Status404EndsAtOnce) {
  standin->fault("/RESERVE/SCHEDULE_XML", "404", 0);
  ASSERT_TRUE(requestAreasAndWait());
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), -23));
  settle();
  EXPECT_EQ(logOf("/RESERVE/SCHEDULE_XML").size(), 1u);
}

// The first reply is lost and the resend is answered, so the log holds two requests while the page
// hears of one success. The resend count is back at 0 by then.
TEST_F(WebClient, LostRepliesAreSentAgain) {
  for (const char* kind : {"nolength", "short", "close"}) {
    standin->clearLog();
    standin->fault("/RESERVE/SCHEDULE_XML", kind, 1);
    ASSERT_TRUE(requestAreasAndWait()) << kind;
    EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), 100)) << kind;
    EXPECT_EQ(logOf("/RESERVE/SCHEDULE_XML").size(), 2u) << kind;
    EXPECT_EQ(store->webClient->resendCount(), 0);
  }
}

// The requests that change what the service holds go out once, whatever
// befalls their reply: the service may have carried them out, so the page
// hears that the outcome is unknown and nothing is sent again on its own.
TEST_F(WebClient, RequestsThatChangeTheServicesHoldingsAreNeverSentAgain) {
  setenv("QEV_HTTP_TIMEOUT_MS", "300", 1);
  struct Request {
    const char* name;
    int type;
    const char* path;
    std::function<int()> send;
  };
  store->setJumin("8001011234567");
  // Certification and card payment share a path, so counting by path works only because the log is
  // cleared before each send.
  const Request requests[] = {
      {"seat hold", REQ_RESERVE_SEATS, "/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX",
       [&] { return store->requestReserveSeats(&page, "A01", 1); }},
      {"certification", REQ_MOBILE_AUTH, "/RESERVE/ticket/booking/booking2.aspx",
       [&] { return store->requestMobileAuth(&page, 1); }},
      {"card payment", REQ_PAYMENT, "/RESERVE/ticket/booking/booking2.aspx",
       [&] {
         return store->requestCardPayment(&page, "1234567812345678", "12", "2812", "9000", "01012345678",
                                          "01012345678", nullptr, "01012345678");
       }},
      {"cancellation", REQ_CANCEL, "/RESERVE/ticket/booking/MyReserveCancel.aspx",
       [&] { return store->requestCancel(&page, "01012345678", "R1", "B1", "20270101", "1000"); }},
  };
  for (const Request& r : requests)
    for (const char* kind : {"500", "nolength", "short", "close", "stall"}) {
      SCOPED_TRACE(std::string(r.name) + " " + kind);
      standin->clearFaults();
      standin->clearLog();
      standin->fault(r.path, kind, 0);
      page.calls.clear();
      ASSERT_EQ(r.send(), 0);
      ASSERT_TRUE(runUntil([&] { return page.hasType(r.type); }));
      // The status differs from the -23 of a reading request: the page must be able to tell
      // "failed" from "may have been carried out".
      EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{r.type, REQUEST_OUTCOME_UNKNOWN}}));
      settle();
      EXPECT_EQ(logOf(r.path).size(), 1u);
    }
  unsetenv("QEV_HTTP_TIMEOUT_MS");
}

TEST_F(WebClient, Status400IsReadLikeSuccess) {
  setenv("QEV_ACCESS_KEY", "wrong_key", 1);
  // The settings are read again so that the changed key takes effect. The service then answers
  // 400, yet the page gets 100, because the body is still read.
  host::reloadSettings();
  EXPECT_EQ(store->requestTimeTable(&page, "1001", "", "20090515"), 0);
  ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_TIMETABLE); }));
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_TIMETABLE), 100));
  std::vector<Json> log = logOf("/RESERVE/SrvGetinfo.asmx/GetTimeTable");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at("status"), 400);
}

TEST_F(WebClient, ConnectsAfterTheDelayOnTheVirtualClock) {
  EXPECT_EQ(store->webClient->connectionState(), -1);
  EXPECT_EQ(store->requestAreas(&page), 0);
  settle();
  // The delay is 500 ms: at 499 nothing may have been sent, and the one millisecond added below
  // lets the connection start.
  host::headless::advance(499);
  settle();
  EXPECT_TRUE(standin->log().empty());
  EXPECT_TRUE(page.calls.empty());
  host::headless::advance(1);
  ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_AREAS); }));
  EXPECT_EQ(standin->log().size(), 1u);
  EXPECT_TRUE(store->webClient->isConnected());

  // On the standing connection the next request goes out at once.
  page.calls.clear();
  EXPECT_EQ(store->requestAreas(&page), 0);
  // The clock is not advanced by hand here, as it was for the first request. The bound of 4000
  // rounds turns a missing completion into a failure, not a hang.
  for (int i = 0; i < 4000 && page.calls.empty(); ++i) settle(1);
  EXPECT_EQ(page.calls.size(), 1u);
}

TEST_F(WebClient, AFailedConnectEndsTheRequest) {
  // The script makes the connection itself fail, so the request ends with -23 before anything
  // reaches the service and the log stays empty.
  host::scriptConnection(host::CONNMGR_STATUS_CONNECTIONFAILED, 0);
  ASSERT_TRUE(requestAreasAndWait());
  host::clearConnectionScript();
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), -23));
  EXPECT_TRUE(standin->log().empty());
  // The next request starts over with the delay and succeeds.
  ASSERT_TRUE(requestAreasAndWait());
  EXPECT_EQ(page.calls.back(), std::make_pair(int(REQ_AREAS), 100));
}

TEST_F(WebClient, TwoSendsInARowOnlyTheSecondCompletes) {
  ASSERT_TRUE(requestAreasAndWait());  // brings the connection up
  page.calls.clear();
  // The single stall falls to the first send. The second takes its place, and the longer settle
  // below gives a late completion of the first time to show.
  standin->fault("/RESERVE/SCHEDULE_XML", "stall", 1);
  EXPECT_EQ(store->requestAreas(&page), 0);
  EXPECT_EQ(store->requestTimeTable(&page, "1001", "", "20090515"), 0);
  ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_TIMETABLE); }));
  settle(40);
  EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_TIMETABLE, 100}}));
}

TEST_F(WebClient, ReleasingTheConnectionDropsTheLateReply) {
  ASSERT_TRUE(requestAreasAndWait());
  page.calls.clear();
  EXPECT_EQ(store->requestAreas(&page), 0);
  // The request is under way when its connection is released, so its reply must find no page to
  // report to.
  store->releaseConnection();
  settle(40);
  EXPECT_TRUE(page.calls.empty());
  EXPECT_EQ(store->getCompletionTarget(), nullptr);
}

TEST(WebClientBytes, RepliesBeyondTheClientsBoundsAreNotSentAgain) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(host::initialize());
  setenv("QEV_HTTP_MAX_BODY", "100", 1);
  // The status line, eleven headers and the Content-Length added in the table make thirteen lines.
  std::string thirteenLines = "HTTP/1.0 200 OK\r\n";
  for (int i = 0; i < 11; ++i) thirteenLines += "H" + std::to_string(i) + ": v\r\n";
  struct Case {
    const char* name;
    std::string reply;
    size_t requests;
  } cases[] = {
      {"line too long", "HTTP/1.0 200 OK\r\nX: " + std::string(1100, 'x') + "\r\nContent-Length: 2\r\n\r\nok", 1},
      {"thirteen lines", thirteenLines + "Content-Length: 2\r\n\r\nok", 1},
      {"over the body bound", "HTTP/1.0 200 OK\r\nContent-Length: 101\r\n\r\n" + std::string(101, 'b'), 1},
      {"malformed length", "HTTP/1.0 200 OK\r\nContent-Length: -2\r\n\r\nok", 1},
      // The same count for a failure that may pass: one send and five resends.
      {"status 500", "HTTP/1.0 500 Internal Server Error\r\nContent-Length: 2\r\n\r\nno", 6},
  };
  TDataStore* store = TDataStore::getInstance();
  for (const Case& c : cases) {
    qevtest::ScriptedHttpServer server;
    server.answer(c.reply);
    setenv("QEV_RESERVE_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    Recorder page;
    EXPECT_EQ(store->requestAreas(&page), 0) << c.name;
    ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_AREAS); })) << c.name;
    EXPECT_EQ(page.calls, (std::vector<std::pair<int, int>>{{REQ_AREAS, -23}})) << c.name;
    settle();
    // Waiting covers the requests that are due; the exact comparison after it catches one too
    // many.
    EXPECT_TRUE(server.waitForConnections(c.requests)) << c.name;
    EXPECT_EQ(server.accepted(), c.requests) << c.name;
    server.stop();
  }
  TDataStore::destroyInstance();
  host::shutdown();
  unsetenv("QEV_RESERVE_HOST");
  unsetenv("QEV_HTTP_MAX_BODY");
}

TEST(WebClientBytes, A5000ByteBodyArrivesWhole) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(host::initialize());
  qevtest::ScriptedHttpServer server;
  std::string record = "<CTimeTable><Movie>0</Movie></CTimeTable>";
  std::string last = "<CTimeTable><Movie>LAST</Movie></CTimeTable>";
  std::string body;
  int reps = 0;
  // A record has 41 bytes and the last one 44. The loop stops after 120 records, 4920 bytes, since
  // another would leave no room for the last. The 36 spaces then bring the body to exactly 5000,
  // with LAST at its very end, so a cut tail would lose that row.
  for (; body.size() + record.size() + last.size() <= 5000; ++reps) body += record;
  body += std::string(5000 - body.size() - last.size(), ' ') + last;
  ASSERT_EQ(body.size(), 5000u);
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + body);
  setenv("QEV_RESERVE_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
  host::reloadSettings();
  TDataStore* store = TDataStore::getInstance();
  Recorder page;
  EXPECT_EQ(store->requestTimeTable(&page, "1", "2", "3"), 0);
  ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_TIMETABLE); }));
  ASSERT_EQ(store->timetableCount, reps + 1);
  EXPECT_STREQ(store->timetable[store->timetableCount - 1].Movie, "LAST");
  ASSERT_TRUE(server.waitForConnections(1));
  std::vector<std::string> requests = server.requests();
  ASSERT_FALSE(requests.empty());
  // Searching backwards from position 0 can match at the start alone, so this tests how the
  // request begins.
  EXPECT_EQ(requests[0].rfind("GET /RESERVE/SrvGetinfo.asmx/GetTimeTable?TheaterCd=1&MovieCd=2&PlayYMD=3", 0), 0u);
  EXPECT_NE(requests[0].find("HOST: 127.0.0.1:" + std::to_string(server.port())), std::string::npos);
  TDataStore::destroyInstance();
  server.stop();
  host::shutdown();
  unsetenv("QEV_RESERVE_HOST");
}

// A send that cannot start (no worker can be made) puts nothing on the wire;
// a request that changes what the service holds is then not tried again,
// while a reading request takes its resends (none of which goes out either).
TEST(WebClientBytes, ASendThatCannotStartIsNotTriedAgainForARequestThatChangesTheServicesHoldings) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(host::initialize());
  qevtest::ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  setenv("QEV_RESERVE_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
  host::reloadSettings();
  TDataStore* store = TDataStore::getInstance();
  Recorder page;
  // The connection stands (its set-up needs a thread of its own).
  EXPECT_EQ(store->requestAreas(&page), 0);
  // The status is not checked: the body "ok" holds no areas, and what matters is the connection
  // left standing.
  ASSERT_TRUE(runUntil([&] { return page.hasType(REQ_AREAS); }));
  ASSERT_TRUE(server.waitForConnections(1));
  struct Case {
    const char* name;
    int type;
    std::function<void()> send;
    int resends;
  };
  const Case cases[] = {
      {"card payment", REQ_PAYMENT,
       [&] {
         store->requestCardPayment(&page, "1234567812345678", "12", "2812", "9000", "01012345678", "01012345678",
                                   nullptr, "01012345678");
       },
       0},
      {"areas", REQ_AREAS, [&] { store->requestAreas(&page); }, TWebClient::kMaxResends},
  };
  bool skipped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child works on its own copy of the store and page, so its outcome comes back as a
    // number: 0 when all held, 1 otherwise.
    const int said = qevtest::process::inAChildWithoutThreads([&] {
      page.calls.clear();
      c.send();
      const bool ended = runUntil([&] { return page.hasType(c.type); });
      // The payment too must end as a plain network failure, not as an unknown outcome, since
      // nothing of it was sent.
      const bool failed = page.calls == std::vector<std::pair<int, int>>{{c.type, REQUEST_NETWORK_FAILURE}};
      return ended && failed && store->webClient->resendCount() == c.resends ? 0 : 1;
    });
    skipped = said == qevtest::process::kNoThreadsHere;
    if (!skipped) {
      EXPECT_EQ(said, 0) << "tried again as often as not, or ended otherwise";
    }
  }
  settle();
  // Only the first request here reached the server.
  EXPECT_EQ(server.accepted(), 1u);
  TDataStore::destroyInstance();
  server.stop();
  host::shutdown();
  unsetenv("QEV_RESERVE_HOST");
  // The skip comes last because it leaves the test at once, and the host and the variable must be
  // put back before that.
  if (skipped) GTEST_SKIP() << "threads cannot be withheld from a process here";
}

}  // namespace
