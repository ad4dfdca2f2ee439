// Requests sent from the UI thread of a running host (headless here): a
// reply that is whole in its socket is read by the UI thread's own wait and
// delivered once; anything else (a head before its body, a trickle, a
// stall) goes to a worker and arrives or fails at the deadline. A close while
// the UI thread watches, a request from a thread that runs no loop and a
// forked child of the UI thread stay right.
#include "gup/GupError.h"
#include "gup/GupHttp.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "host/UiTasks.h"
#include "support/Descriptors.h"
#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using qevtest::ScriptedHttpServer;
using Clock = std::chrono::steady_clock;

// What the header callback saw, read as the web client reads: the body in
// pieces, a piece that would block taken as the end.
struct Seen {
  std::atomic<int> callbacks{0};
  std::thread::id thread;
  int headStatus = 99;
  int error = 99;
  std::string body;
  Clock::time_point at;
  std::mutex mutex;
  std::condition_variable cv;
};

void onHead(int id, int socket, int status, void* userData) {
  auto* seen = static_cast<Seen*>(userData);
  std::string body;
  if (status == 0) {
    const int length = GUPNet_httpGetContentLength(id);
    char piece[2048];
    while (length > 0 && body.size() < static_cast<size_t>(length)) {
      const int n = GUPNet_recv(socket, piece, static_cast<int>(std::min(sizeof piece, length - body.size())));
      if (n <= 0) break;
      body.append(piece, static_cast<size_t>(n));
    }
  }
  std::lock_guard<std::mutex> lock(seen->mutex);
  seen->thread = std::this_thread::get_id();
  seen->headStatus = status;
  seen->error = GUPNet_httpGetError(id);
  seen->body = body;
  seen->at = Clock::now();
  ++seen->callbacks;
  seen->cv.notify_all();
  // The UI thread hears of it through its queue, as the web client's does.
  host::postTask([] {});
}

class UiThreadHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QEV_BACKEND", "headless", 1);
    setenv("QEV_HTTP_TIMEOUT_MS", "1500", 1);
    host::reloadSettings();
    ASSERT_TRUE(host::initialize());
    ASSERT_TRUE(host::initUiTasks());
  }
  void TearDown() override {
    host::shutdown();
    unsetenv("QEV_HTTP_TIMEOUT_MS");
    host::reloadSettings();
  }

  static int send(int port, Seen* seen) {
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
    const int id = GUPNet_httpCreate(url.c_str());
    EXPECT_GT(id, 0);
    EXPECT_EQ(GUPNet_httpSetRequest(id, "GET", nullptr, 0), 0);
    EXPECT_EQ(GUPNet_httpSend(id, onHead, seen), 0);
    return id;
  }

  // Runs the UI thread's loop, sleeping in its wait, until done() or the
  // time is up.
  static bool runLoop(const std::function<bool()>& done, std::chrono::milliseconds most) {
    // Nothing else wakes the wait when it has no socket left to watch.
    std::atomic<bool> over{false};
    std::thread alarm([&] {
      const Clock::time_point until = Clock::now() + most;
      while (!over && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      host::postTask([] {});
    });
    const Clock::time_point until = Clock::now() + most;
    host::Message msg;
    bool ok = false;
    while (!(ok = done()) && Clock::now() < until) {
      if (host::peekMessage(&msg, true)) host::dispatchMessage(&msg);
      else host::waitMessage();
    }
    over = true;
    alarm.join();
    return ok;
  }
};

const std::string kWhole = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";

TEST_F(UiThreadHttp, AWholeReplyIsReadByTheUiThreadsWaitAndDeliveredOnce) {
  ScriptedHttpServer server;
  server.answer(kWhole);
  for (int i = 0; i < 3; ++i) {
    Seen seen;
    const int id = send(server.port(), &seen);
    ASSERT_TRUE(runLoop([&] { return seen.callbacks > 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(seen.thread, std::this_thread::get_id()) << "read on a worker";
    EXPECT_EQ(seen.headStatus, 0);
    EXPECT_EQ(seen.body, "hello");
    runLoop([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(seen.callbacks, 1);
    EXPECT_EQ(GUPNet_httpClose(id), 0);
  }
  EXPECT_TRUE(server.waitForConnections(3));
}

// Replies that are not whole when they first show go to a worker: the body
// still arrives whole, or the request fails at its deadline (to which the
// UI thread's wait, with nothing else to wake it, must reach).
TEST_F(UiThreadHttp, RepliesNotWholeAtOnceGoToAWorkerAndArriveOrFailAtTheDeadline) {
  const size_t headLength = kWhole.size() - 5;
  struct Case {
    const char* name;
    ScriptedHttpServer::Reply reply;
    bool arrives;
  } cases[] = {
      {"the head first, the body later", {kWhole, std::string::npos, false, headLength, 150}, true},
      {"a trickle", {kWhole, std::string::npos, false, 0, 8}, true},
      {"a stall", {"", std::string::npos, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.script({c.reply});
    Seen seen;
    const Clock::time_point sent = Clock::now();
    const int id = send(server.port(), &seen);
    ASSERT_TRUE(runLoop([&] { return seen.callbacks > 0; }, std::chrono::seconds(10)));
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_NE(seen.thread, std::this_thread::get_id()) << "read on the UI thread";
    if (c.arrives) {
      EXPECT_EQ(seen.headStatus, 0);
      EXPECT_EQ(seen.body, "hello");
    } else {
      EXPECT_EQ(seen.headStatus, GUP_ERR_FAILED);
      EXPECT_EQ(seen.error, GUP_ERR_TIMED_OUT);
      EXPECT_GE(seen.at - sent, std::chrono::milliseconds(1500)) << "failed before its deadline";
    }
    EXPECT_EQ(GUPNet_httpClose(id), 0);
  }
}

// Closed while the UI thread watches its socket, on the UI thread or on
// another: no callback, the connection ends and its socket goes.
TEST_F(UiThreadHttp, AClosedRequestThatTheUiThreadWatchesEndsWithoutACallback) {
  {
    // The worker pool's own descriptors are there from the first request on.
    ScriptedHttpServer server;
    server.answer(kWhole);
    Seen seen;
    const int id = send(server.port(), &seen);
    ASSERT_TRUE(runLoop([&] { return seen.callbacks > 0; }, std::chrono::seconds(10)));
    GUPNet_httpClose(id);
  }
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "closed on another thread" : "closed on the UI thread");
    ScriptedHttpServer server;
    server.script({ScriptedHttpServer::Reply{"", std::string::npos, true}});
    // Counted once the number has stood still (a worker lets a socket go a
    // moment after its callback).
    int before = qevtest::openDescriptorCount();
    for (int still = 0, tries = 0; still < 10 && tries < 500; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const int now = qevtest::openDescriptorCount();
      still = now == before ? still + 1 : 0;
      before = now;
    }
    Seen seen;
    const int id = send(server.port(), &seen);
    runLoop([] { return false; }, std::chrono::milliseconds(50));
    if (elsewhere) std::thread([id] { EXPECT_EQ(GUPNet_httpClose(id), 0); }).join();
    else EXPECT_EQ(GUPNet_httpClose(id), 0);
    // The server (in this process) has let its side go too.
    ASSERT_TRUE(server.waitForConnections(1));
    // Closed elsewhere, the UI thread's wait lets the socket go when it
    // looks again; closed on the UI thread, it has gone already.
    if (elsewhere) runLoop([&] { return qevtest::openDescriptorCount() == before; }, std::chrono::seconds(5));
    EXPECT_EQ(qevtest::openDescriptorCount(), before) << "the socket is still open";
    runLoop([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(seen.callbacks, 0);
  }
}

// A request sent from a thread that runs no loop is a worker's, as it was:
// the UI thread, not looping meanwhile, is not waited for.
TEST_F(UiThreadHttp, ARequestFromAThreadWithoutALoopGoesToAWorker) {
  ScriptedHttpServer server;
  server.answer(kWhole);
  Seen seen;
  int id = 0;
  std::thread other([&] { id = send(server.port(), &seen); });
  const std::thread::id otherId = other.get_id();
  other.join();
  std::unique_lock<std::mutex> lock(seen.mutex);
  ASSERT_TRUE(seen.cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.callbacks > 0; }));
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_NE(seen.thread, otherId);
  EXPECT_EQ(seen.body, "hello");
  lock.unlock();
  EXPECT_EQ(GUPNet_httpClose(id), 0);
}

// A child forked from the UI thread while it watches a socket shares that
// socket: the child never reads the parent's reply, which the parent gets.
TEST_F(UiThreadHttp, AForkedChildLeavesTheParentsWatchedReplyAlone) {
  ScriptedHttpServer server;
  server.answer(kWhole);
  Seen seen;
  const int id = send(server.port(), &seen);
  // Forked once the server's thread for this connection has answered and
  // sits idle (a thread that is being made or allocates while the process
  // forks can leave the sanitizer's locks held in the child).
  for (int i = 0; i < 1000 && server.accepted() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(30);
    // The child's loop looks at its sockets as a pump does, with no thread
    // of its own.
    host::Message msg;
    for (const Clock::time_point until = Clock::now() + std::chrono::milliseconds(200); Clock::now() < until;) {
      if (host::peekMessage(&msg, true)) host::dispatchMessage(&msg);
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    _exit(seen.callbacks == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child read the parent's reply";
  ASSERT_TRUE(runLoop([&] { return seen.callbacks > 0; }, std::chrono::seconds(10)));
  EXPECT_EQ(seen.body, "hello");
  EXPECT_EQ(GUPNet_httpClose(id), 0);
}

}  // namespace
