#include "gup/GupError.h"
#include "gup/GupHttp.h"
#include "support/Descriptors.h"
#include "support/NginxServer.h"
#include "support/ProcessTools.h"
#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using qevtest::ScriptedHttpServer;

// What one request brought back, read the way the web client reads it: in the
// header callback, status and length, then the body in pieces of 2048 bytes.
struct Outcome {
  int callbacks = 0;
  int headStatus = 99;
  int status = 99;
  int length = 99;
  std::string body;
  int lastRecv = 99;  // the receive that ended the body: 0 closed, -1 failed
  int error = 99;     // GUPNet_httpGetError once the callback is done with it
  bool offCallerThread = false;
};

struct Fetch {
  std::mutex mutex;
  std::condition_variable cv;
  Outcome out;
  std::thread::id caller = std::this_thread::get_id();

  bool wait() {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, std::chrono::seconds(20), [&] { return out.callbacks > 0; });
  }
};

void onHead(int id, int socket, int status, void* userData) {
  auto* f = static_cast<Fetch*>(userData);
  Outcome o;
  o.headStatus = status;
  o.offCallerThread = std::this_thread::get_id() != f->caller;
  if (status == 0) {
    o.status = GUPNet_httpGetStatus(id);
    o.length = GUPNet_httpGetContentLength(id);
    char buf[2048];
    while (o.length > 0 && o.body.size() < static_cast<size_t>(o.length)) {
      size_t want = std::min(sizeof(buf), static_cast<size_t>(o.length) - o.body.size());
      int n = GUPNet_recv(socket, buf, static_cast<int>(want));
      if (n <= 0) {
        o.lastRecv = n;
        break;
      }
      o.body.append(buf, static_cast<size_t>(n));
    }
  }
  o.error = GUPNet_httpGetError(id);
  std::lock_guard<std::mutex> lock(f->mutex);
  o.callbacks = f->out.callbacks + 1;
  f->out = o;
  f->cv.notify_all();
}

std::string localUrl(int port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Creates, sets and sends a GET with a HOST header; waits for its callback
// and closes the id.
Outcome get(const std::string& url, const std::string& hostHeader) {
  Fetch f;
  int id = GUPNet_httpCreate(url.c_str());
  EXPECT_GT(id, 0);
  if (!hostHeader.empty()) {
    EXPECT_EQ(GUPNet_httpAddHeader(id, "HOST", hostHeader.c_str()), 0);
  }
  EXPECT_EQ(GUPNet_httpSetRequest(id, "GET", nullptr, 0), 0);
  EXPECT_EQ(GUPNet_httpSend(id, onHead, &f), 0);
  EXPECT_TRUE(f.wait()) << "no callback for " << url;
  EXPECT_EQ(GUPNet_httpClose(id), 0);
  std::lock_guard<std::mutex> lock(f.mutex);
  return f.out;
}

class ScopedEnv {
 public:
  ScopedEnv(const char* key, const char* value) : key_(key) { setenv(key, value, 1); }
  ~ScopedEnv() { unsetenv(key_); }

 private:
  const char* key_;
};

TEST(GupHttpTest, SendsTheExactRequestBytes) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
  std::string hostPort = "127.0.0.1:" + std::to_string(server.port());

  Outcome o = get(localUrl(server.port(), "/RESERVE/SCHEDULE_XML/areas.xml"), hostPort);
  EXPECT_EQ(o.headStatus, 0);
  EXPECT_EQ(o.status, 200);
  EXPECT_EQ(o.body, "hello");
  EXPECT_TRUE(o.offCallerThread);
  // No path, no header: a request line with an empty path and one blank line.
  get("HTTP://127.0.0.1:" + std::to_string(server.port()), "");
  ASSERT_TRUE(server.waitForConnections(2));
  std::vector<std::string> r = server.requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], "GET /RESERVE/SCHEDULE_XML/areas.xml HTTP/1.0\r\nHOST: " + hostPort + "\r\n\r\n\r\n");
  EXPECT_EQ(r[1], "GET  HTTP/1.0\r\n\r\n");
}

TEST(GupHttpTest, OtherMethodsAndOversizedRequests) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n");
  std::string url = localUrl(server.port(), "/ignored?q=1");

  Fetch post;
  int id = GUPNet_httpCreate(url.c_str());
  ASSERT_GT(id, 0);
  EXPECT_EQ(GUPNet_httpSetRequest(id, "POST", "a=1", 3), 0);
  EXPECT_EQ(GUPNet_httpAddHeader(id, "X", "y"), 0);  // either order
  ASSERT_EQ(GUPNet_httpSend(id, onHead, &post), 0);
  ASSERT_TRUE(post.wait());
  EXPECT_EQ(post.out.status, 200);
  EXPECT_EQ(post.out.length, 0);
  GUPNet_httpClose(id);

  // Lines, blank line and body over 2048 bytes: nothing is sent, the request
  // fails.
  Fetch big;
  std::string body(2048, 'b');
  id = GUPNet_httpCreate(url.c_str());
  EXPECT_EQ(GUPNet_httpSetRequest(id, "PUT", body.data(), 2049), -1);
  EXPECT_EQ(GUPNet_httpSetRequest(id, "PUT", body.data(), 2048), 0);
  ASSERT_EQ(GUPNet_httpSend(id, onHead, &big), 0);
  ASSERT_TRUE(big.wait());
  EXPECT_EQ(big.out.headStatus, -1);
  EXPECT_EQ(big.out.error, GUP_ERR_REFUSED);
  EXPECT_EQ(GUPNet_httpGetStatus(id), -1);
  GUPNet_httpClose(id);

  ASSERT_TRUE(server.waitForConnections(2));
  std::vector<std::string> r = server.requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], "POST / HTTP/1.0\r\nX: y\r\n\r\na=1\r\n");
  EXPECT_EQ(r[1], "");
}

TEST(GupHttpTest, AgainstNginx) {
  if (!qevtest::NginxServer::installed()) GTEST_SKIP() << "nginx is not installed";
  qevtest::NginxServer nginx;
  std::string xml = "<?xml version=\"1.0\"?><areas>";
  while (xml.size() < 5000) xml += "<area code=\"01\">Seoul</area>";
  xml += "</areas>";
  nginx.writeFile("RESERVE/SCHEDULE_XML/areas.xml", xml);
  ASSERT_TRUE(nginx.start()) << nginx.error();
  std::string hostPort = "127.0.0.1:" + std::to_string(nginx.port());

  Outcome o = get(localUrl(nginx.port(), "/RESERVE/SCHEDULE_XML/areas.xml"), hostPort);
  EXPECT_EQ(o.headStatus, 0);
  EXPECT_EQ(o.status, 200);  // its "HTTP/1.1 200 OK" head is accepted
  EXPECT_EQ(o.length, static_cast<int>(xml.size()));
  EXPECT_EQ(o.body, xml);

  Outcome missing = get(localUrl(nginx.port(), "/RESERVE/none.xml"), hostPort);
  EXPECT_EQ(missing.headStatus, 0);
  EXPECT_EQ(missing.status, 404);
}

TEST(GupHttpTest, ScriptedReplies) {
  ScopedEnv timeout("QEV_HTTP_TIMEOUT_MS", "300");
  ScopedEnv maxBody("QEV_HTTP_MAX_BODY", "1000");
  std::string ten = "0123456789";
  struct Case {
    const char* name;
    std::string reply;
    size_t sendBytes;
    int headStatus, status, length;
    std::string body;
    int lastRecv;
    int error;  // 0 none, -1 network, -3 beyond the client's bounds, -4 time-out
  } cases[] = {
      {"ok 1.1", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + ten, std::string::npos, 0, 200, 10, ten, 99, 0},
      {"400", "HTTP/1.0 400 Bad Request\r\nContent-Length: 3\r\n\r\nbad", std::string::npos, 0, 400, 3, "bad", 99, 0},
      {"404", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", std::string::npos, 0, 404, 0, "", 99, 0},
      {"500", "HTTP/1.0 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", std::string::npos, 0, -1, 0, "", 99, 0},
      {"no code", "HTTP/1.0\r\n\r\n", std::string::npos, 0, -1, 0, "", 99, 0},
      {"lower-case length", "HTTP/1.0 200 OK\r\ncontent-length: 10\r\n\r\n" + ten, std::string::npos, 0, 200, 0, "", 99, 0},
      {"no length", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n" + ten, std::string::npos, 0, 200, 0, "", 99, 0},
      {"empty length", "HTTP/1.0 200 OK\r\nContent-Length:\r\n\r\n", std::string::npos, 0, 200, 0, "", 99, 0},
      {"malformed length", "HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n", std::string::npos, 0, 200, -1, "", 99, 0},
      {"length over the bound", "HTTP/1.0 200 OK\r\nContent-Length: 1001\r\n\r\n", std::string::npos, 0, 200, -1, "", 99, 0},
      {"huge length", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999\r\n\r\n", std::string::npos, 0, 200, -1, "", 99, 0},
      // The server keeps the connection but sends less than announced: the
      // receive times out and fails.
      {"short body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n0123", std::string::npos, 0, 200, 10, "0123", -1, -4},
      {"closed mid-body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + ten, 44, 0, 200, 10, "01234", 0, 0},
      {"closed in the head", "HTTP/1.0 200 OK\r\nContent-Le", std::string::npos - 1, -1, 99, 99, "", 99, -1},
      {"bare LF head", "HTTP/1.0 200 OK\nContent-Length: 0\n\n", 35, -1, 99, 99, "", 99, -1},
      {"line too long", "HTTP/1.0 200 OK\r\nX: " + std::string(1100, 'x') + "\r\n\r\n", std::string::npos, -1, 99, 99, "", 99, -3},
  };
  for (Case& c : cases) {
    if (c.sendBytes == std::string::npos - 1) c.sendBytes = c.reply.size();
    ScriptedHttpServer server;
    server.script({ScriptedHttpServer::Reply{c.reply, c.sendBytes, false}});
    Outcome o = get(localUrl(server.port(), "/x"), "h");
    EXPECT_EQ(o.headStatus, c.headStatus) << c.name;
    EXPECT_EQ(o.status, c.status) << c.name;
    EXPECT_EQ(o.length, c.length) << c.name;
    EXPECT_EQ(o.body, c.body) << c.name;
    EXPECT_EQ(o.lastRecv, c.lastRecv) << c.name;
    EXPECT_EQ(o.error, c.error) << c.name;
  }
}

TEST(GupHttpTest, OneDeadlineBoundsTheWholeRequest) {
  // Every byte comes well within the time-out, but the reply as a whole
  // would take several times as long: the request ends at its deadline.
  ScopedEnv timeout("QEV_HTTP_TIMEOUT_MS", "300");
  std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n";
  struct Case {
    const char* name;
    size_t trickleFrom;
    int headStatus;
    std::string body;
  } cases[] = {
      {"trickled head", 0, -1, ""},
      {"trickled body", head.size() + 2, 0, "01"},
  };
  for (const Case& c : cases) {
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply reply{head + "0123456789"};
    reply.trickleFrom = c.trickleFrom;
    reply.trickleMs = 40;
    server.script({reply});
    auto start = std::chrono::steady_clock::now();
    Outcome o = get(localUrl(server.port(), "/x"), "h");
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.headStatus, c.headStatus) << c.name;
    EXPECT_EQ(o.error, GUP_ERR_TIMED_OUT) << c.name;
    if (c.headStatus == 0) {
      EXPECT_EQ(o.lastRecv, -1) << c.name;
      EXPECT_EQ(o.body.rfind(c.body, 0), 0u) << c.name;
      EXPECT_LT(o.body.size(), 10u) << c.name;
    }
    EXPECT_GE(ms, 290) << c.name;
    EXPECT_LT(ms, 1200) << c.name;
  }
}

TEST(GupHttpTest, AConnectionWhoseBodyWasTakenEndsBeforeTheClose) {
  // Once the callback has read the whole body and returned, the connection
  // is shut down without waiting for the id to be closed; one whose body was
  // not read whole stays until the close.
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
  struct Case {
    int read;
    bool endsBeforeClose;
  } cases[] = {{5, true}, {3, false}};
  for (const Case& c : cases) {
    struct Read {
      std::mutex mutex;
      std::condition_variable cv;
      int want = 0;
      bool done = false;
    } read;
    read.want = c.read;
    size_t before = server.requests().size();
    int id = GUPNet_httpCreate(localUrl(server.port(), "/x").c_str());
    GUPNet_httpSetRequest(id, "GET", nullptr, 0);
    ASSERT_EQ(GUPNet_httpSend(id, [](int, int socket, int status, void* ud) {
      auto* r = static_cast<Read*>(ud);
      char buf[8];
      for (int got = 0; status == 0 && got < r->want;) {
        int n = GUPNet_recv(socket, buf, r->want - got);
        if (n <= 0) break;
        got += n;
      }
      std::lock_guard<std::mutex> lock(r->mutex);
      r->done = true;
      r->cv.notify_all();
    }, &read), 0);
    {
      std::unique_lock<std::mutex> lock(read.mutex);
      ASSERT_TRUE(read.cv.wait_for(lock, std::chrono::seconds(20), [&] { return read.done; }));
    }
    auto ended = [&] { return server.requests().size() > before; };
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (!ended() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ended(), c.endsBeforeClose) << c.read;
    EXPECT_EQ(GUPNet_httpClose(id), 0);
    EXPECT_TRUE(server.waitForConnections(before + 1));
  }
}

TEST(GupHttpTest, HeadOfTwelveLinesFitsAndThirteenFail) {
  ScriptedHttpServer server;
  std::string head = "HTTP/1.0 200 OK\r\n";
  for (int i = 0; i < 9; ++i) head += "H" + std::to_string(i) + ": v\r\n";
  std::string twelve = head + "Content-Length: 2\r\n\r\nok";  // status, 10 headers, blank
  std::string thirteen = head + "Extra: 1\r\nContent-Length: 2\r\n\r\nok";
  server.script({{twelve}, {thirteen}});
  Outcome fits = get(localUrl(server.port(), "/a"), "h");
  EXPECT_EQ(fits.headStatus, 0);
  EXPECT_EQ(fits.length, 2);
  EXPECT_EQ(fits.body, "ok");
  Outcome fails = get(localUrl(server.port(), "/b"), "h");
  EXPECT_EQ(fails.headStatus, -1);
  EXPECT_EQ(fails.error, GUP_ERR_REFUSED);
}

TEST(GupHttpTest, StalledAndUnreachableServersFail) {
  ScopedEnv timeout("QEV_HTTP_TIMEOUT_MS", "200");
  ScriptedHttpServer stalled;
  stalled.script({ScriptedHttpServer::Reply{"", std::string::npos, true}});
  Outcome st = get(localUrl(stalled.port(), "/x"), "h");
  EXPECT_EQ(st.headStatus, -1);
  EXPECT_EQ(st.error, GUP_ERR_TIMED_OUT);

  // A listener whose backlog is full drops further SYNs: the connect itself
  // has to time out.
  int full = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  ASSERT_EQ(listen(full, 0), 0);
  ASSERT_EQ(getsockname(full, reinterpret_cast<sockaddr*>(&a), &len), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    connect(c, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    fillers.push_back(c);
  }
  Outcome unanswered = get(localUrl(ntohs(a.sin_port), "/x"), "h");
  EXPECT_EQ(unanswered.headStatus, -1);
  EXPECT_EQ(unanswered.error, GUP_ERR_TIMED_OUT);
  for (int c : fillers) close(c);
  close(full);

  int closedPort = qevtest::freeLoopbackPort();
  Outcome refused = get(localUrl(closedPort, "/x"), "h");
  EXPECT_EQ(refused.headStatus, -1);
  EXPECT_EQ(refused.error, GUP_ERR_FAILED);

  // Failures before a worker exists are results, not callbacks.
  Fetch f;
  for (const char* url : {"http://no-such-host.invalid/x", "http:///x", "http://127.0.0.1:99999/x", "http://1.2.3/x"}) {
    int id = GUPNet_httpCreate(url);
    ASSERT_GT(id, 0) << url;
    GUPNet_httpSetRequest(id, "GET", nullptr, 0);
    EXPECT_EQ(GUPNet_httpSend(id, onHead, &f), -1) << url;
    EXPECT_EQ(GUPNet_httpClose(id), 0) << url;  // frees the slot
  }
  EXPECT_EQ(f.out.callbacks, 0);
}

// Processor time of the whole process over a span of wall time.
std::chrono::nanoseconds processorTimeOver(std::chrono::milliseconds span) {
  const auto cpu = [] {
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  const auto before = cpu();
  std::this_thread::sleep_for(span);
  return cpu() - before;
}

// The workers look at their sockets without sleeping only for a moment after
// a hand-over or a reply: neither a reply that is late nor an idle pool keeps
// a processor busy.
TEST(GupHttpTest, WaitingAndIdleWorkersSleep) {
  ScopedEnv timeout("QEV_HTTP_TIMEOUT_MS", "900");
  ScriptedHttpServer stalled;
  stalled.script({ScriptedHttpServer::Reply{"", std::string::npos, true}});
  Fetch f;
  int id = GUPNet_httpCreate(localUrl(stalled.port(), "/x").c_str());
  ASSERT_GT(id, 0);
  GUPNet_httpSetRequest(id, "GET", nullptr, 0);
  ASSERT_EQ(GUPNet_httpSend(id, onHead, &f), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LT(processorTimeOver(std::chrono::milliseconds(400)), std::chrono::milliseconds(40)) << "waiting for a reply";
  ASSERT_TRUE(f.wait());
  EXPECT_EQ(f.out.error, GUP_ERR_TIMED_OUT);
  EXPECT_EQ(GUPNet_httpClose(id), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LT(processorTimeOver(std::chrono::milliseconds(400)), std::chrono::milliseconds(40)) << "idle";
}

TEST(GupHttpTest, TableOfTwelveAndArguments) {
  int ids[GUP_HTTP_MAX_REQUESTS];
  for (int i = 0; i < GUP_HTTP_MAX_REQUESTS; ++i) {
    ids[i] = GUPNet_httpCreate("http://127.0.0.1/");
    EXPECT_EQ(ids[i], i + 1);
  }
  EXPECT_EQ(GUPNet_httpCreate("http://127.0.0.1/"), -1);
  EXPECT_EQ(GUPNet_httpClose(5), 0);
  EXPECT_EQ(GUPNet_httpClose(5), -1);
  EXPECT_EQ(GUPNet_httpCreate("http://127.0.0.1/"), 5);

  // Arguments and unknown ids.
  EXPECT_EQ(GUPNet_httpCreate(nullptr), -9);
  EXPECT_EQ(GUPNet_httpAddHeader(-1, "a", "b"), -2);
  EXPECT_EQ(GUPNet_httpSetRequest(-1, "GET", nullptr, 0), -2);
  EXPECT_EQ(GUPNet_httpSetRequest(1, nullptr, nullptr, 0), -9);
  EXPECT_EQ(GUPNet_httpSetRequest(1, "TOOLONGM", nullptr, 0), -9);
  EXPECT_EQ(GUPNet_httpSend(-1, onHead, nullptr), -2);
  EXPECT_EQ(GUPNet_httpSend(1, nullptr, nullptr), -9);
  EXPECT_EQ(GUPNet_httpGetStatus(-1), -2);
  EXPECT_EQ(GUPNet_httpGetStatus(1), -1);  // no head read
  EXPECT_EQ(GUPNet_httpGetContentLength(-1), -2);
  EXPECT_EQ(GUPNet_httpGetContentLength(1), -1);
  EXPECT_EQ(GUPNet_httpClose(-1), -2);
  EXPECT_EQ(GUPNet_recv(-1, nullptr, 0), -2);
  char b[4];
  EXPECT_EQ(GUPNet_recv(3, b, -1), -9);
  EXPECT_EQ(GUPNet_recv(0, b, 4), -1);
  EXPECT_EQ(GUPNet_waitReadable(-1, nullptr, nullptr), -2);
  EXPECT_EQ(GUPNet_waitReadable(12345, [](int, int, void*) {}, nullptr), -2);
  // Header lines: 11 fit beside the request line.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(GUPNet_httpAddHeader(2, "K", "v"), 0);
  EXPECT_EQ(GUPNet_httpAddHeader(2, "K", "v"), -1);
  EXPECT_EQ(GUPNet_httpAddHeader(3, "K", std::string(1100, 'v').c_str()), -1);
  std::string longUrl = "http://127.0.0.1/" + std::string(1100, 'p');
  for (int id : ids) GUPNet_httpClose(id);
  EXPECT_EQ(GUPNet_httpCreate(longUrl.c_str()), -1);
  for (int i = 1; i <= GUP_HTTP_MAX_REQUESTS; ++i) EXPECT_EQ(GUPNet_httpClose(i), -1);
}

// A closed request lets its socket go, whether it was answered, refused
// before sending or never sent: far more requests than a lowered descriptor
// limit run one after another.
TEST(GupHttpTest, ClosedRequestsReleaseTheirSockets) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  get(localUrl(server.port(), "/warm"), "h");  // the worker threads are there
  ASSERT_TRUE(server.waitForConnections(1));
  // A worker lets its socket go a moment after its callback: count once the
  // number has stood still for a while.
  auto settledCount = [] {
    int count = qevtest::openDescriptorCount();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int still = 0; still < 20 && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const int now = qevtest::openDescriptorCount();
      still = now == count ? still + 1 : 0;
      count = now;
    }
    return count;
  };
  const int before = settledCount();
  {
    qevtest::ScopedDescriptorLimit limit(16);
    ASSERT_GT(limit.limit(), 0);
    const std::string big(2048, 'b');
    for (int i = 0; i < 3 * limit.limit(); ++i) {
      Outcome o = get(localUrl(server.port(), "/x"), "h");
      ASSERT_EQ(o.body, "ok") << "request " << i;
      // Refused before sending: the request text is over its bound.
      Fetch f;
      int id = GUPNet_httpCreate(localUrl(server.port(), "/y").c_str());
      GUPNet_httpSetRequest(id, "PUT", big.data(), 2048);
      ASSERT_EQ(GUPNet_httpSend(id, onHead, &f), 0) << "request " << i;
      ASSERT_TRUE(f.wait());
      GUPNet_httpClose(id);
      // Never sent.
      id = GUPNet_httpCreate(localUrl(server.port(), "/z").c_str());
      ASSERT_GT(id, 0);
      GUPNet_httpClose(id);
      ASSERT_TRUE(server.waitForConnections(2 + 2 * static_cast<size_t>(i)));
    }
  }
  EXPECT_EQ(settledCount(), before);
}

TEST(GupHttpTest, ReadableWaitCallsBack) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody");
  struct Wait {
    std::mutex mutex;
    std::condition_variable cv;
    int status = 99;
    int start = 99;
    bool done = false;
  } w;
  int id = GUPNet_httpCreate(localUrl(server.port(), "/").c_str());
  GUPNet_httpSetRequest(id, "GET", nullptr, 0);
  ASSERT_EQ(GUPNet_httpSend(id, [](int, int socket, int status, void* ud) {
    auto* w = static_cast<Wait*>(ud);
    int r = status == 0 ? GUPNet_waitReadable(socket, [](int, int s, void* ud2) {
      auto* w2 = static_cast<Wait*>(ud2);
      std::lock_guard<std::mutex> lock(w2->mutex);
      w2->status = s;
      w2->done = true;
      w2->cv.notify_all();
    }, w) : -100;
    std::lock_guard<std::mutex> lock(w->mutex);
    w->start = r;
    if (r != 0) {
      w->done = true;
      w->cv.notify_all();
    }
  }, &w), 0);
  std::unique_lock<std::mutex> lock(w.mutex);
  ASSERT_TRUE(w.cv.wait_for(lock, std::chrono::seconds(20), [&] { return w.done; }));
  EXPECT_EQ(w.start, 0);
  EXPECT_EQ(w.status, 0);
  lock.unlock();
  GUPNet_httpClose(id);
}

TEST(GupHttpTest, ClosedRequestsWorkerLeavesTheSlotsNewOwnerAlone) {
  ScriptedHttpServer stalled;
  stalled.script({ScriptedHttpServer::Reply{"", std::string::npos, true}});
  ScriptedHttpServer good;
  good.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");

  Fetch stale;
  int a = GUPNet_httpCreate(localUrl(stalled.port(), "/stall").c_str());
  ASSERT_GT(a, 0);
  GUPNet_httpSetRequest(a, "GET", nullptr, 0);
  ASSERT_EQ(GUPNet_httpSend(a, onHead, &stale), 0);
  // Close while the worker waits for the head, then reuse the slot at once.
  while (stalled.accepted() == 0) std::this_thread::yield();
  ASSERT_EQ(GUPNet_httpClose(a), 0);
  Fetch fresh;
  int b = GUPNet_httpCreate(localUrl(good.port(), "/fresh").c_str());
  ASSERT_EQ(b, a);
  GUPNet_httpAddHeader(b, "HOST", "h");
  GUPNet_httpSetRequest(b, "GET", nullptr, 0);
  ASSERT_EQ(GUPNet_httpSend(b, onHead, &fresh), 0);
  ASSERT_TRUE(fresh.wait());
  EXPECT_EQ(fresh.out.headStatus, 0);
  EXPECT_EQ(fresh.out.status, 200);
  EXPECT_EQ(fresh.out.body, "ok");

  // The stale worker has ended by the time its connection is gone; it made
  // no callback and did not free the new owner's record.
  ASSERT_TRUE(stalled.waitForConnections(1));
  EXPECT_EQ(GUPNet_httpGetStatus(b), 200);
  EXPECT_EQ(GUPNet_httpClose(b), 0);
  std::lock_guard<std::mutex> lock(stale.mutex);
  EXPECT_EQ(stale.out.callbacks, 0);
}

TEST(GupHttpTest, WorkerStillInItsCallbackWhenClosedFreesOnlyItsOwnRecord) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  struct Hold {
    std::mutex mutex;
    std::condition_variable cv;
    bool inside = false;
    bool release = false;
    bool left = false;
  } hold;
  int a = GUPNet_httpCreate(localUrl(server.port(), "/a").c_str());
  GUPNet_httpSetRequest(a, "GET", nullptr, 0);
  ASSERT_EQ(GUPNet_httpSend(a, [](int, int, int, void* ud) {
    auto* h = static_cast<Hold*>(ud);
    std::unique_lock<std::mutex> lock(h->mutex);
    h->inside = true;
    h->cv.notify_all();
    h->cv.wait(lock, [&] { return h->release; });
    h->left = true;
    h->cv.notify_all();
  }, &hold), 0);
  std::unique_lock<std::mutex> lock(hold.mutex);
  ASSERT_TRUE(hold.cv.wait_for(lock, std::chrono::seconds(20), [&] { return hold.inside; }));
  // The caller closes the id while the worker is still in its callback, and
  // the slot gets a new owner before the worker ends.
  ASSERT_EQ(GUPNet_httpClose(a), 0);
  int b = GUPNet_httpCreate(localUrl(server.port(), "/b").c_str());
  ASSERT_EQ(b, a);
  hold.release = true;
  hold.cv.notify_all();
  ASSERT_TRUE(hold.cv.wait_for(lock, std::chrono::seconds(20), [&] { return hold.left; }));
  lock.unlock();
  server.waitForConnections(1);

  Fetch fresh;
  EXPECT_EQ(GUPNet_httpAddHeader(b, "HOST", "h"), 0);
  EXPECT_EQ(GUPNet_httpSetRequest(b, "GET", nullptr, 0), 0);
  ASSERT_EQ(GUPNet_httpSend(b, onHead, &fresh), 0);
  ASSERT_TRUE(fresh.wait());
  EXPECT_EQ(fresh.out.status, 200);
  EXPECT_EQ(fresh.out.body, "ok");
  EXPECT_EQ(GUPNet_httpClose(b), 0);
}

// Each bound of a request, at the bound and one past it: the URL (1023
// characters), the method (7), a header line (1023 bytes with its CR LF) and
// the whole request text (2048 bytes of lines, blank line and body).
TEST(GupHttpTest, RequestBoundsHoldAtTheLimitAndRefuseOnePast) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const std::string base = localUrl(server.port(), "/");
  const std::string url1023 = base + std::string(1023 - base.size(), 'p');
  ASSERT_EQ(url1023.size(), 1023u);
  EXPECT_EQ(GUPNet_httpCreate((url1023 + "q").c_str()), -1);

  // The URL of 1023 characters goes out whole.
  Outcome longUrl = get(url1023, "h");
  EXPECT_EQ(longUrl.status, 200);
  ASSERT_TRUE(server.waitForConnections(1));
  EXPECT_EQ(server.requests().at(0), "GET /" + std::string(1023 - base.size(), 'p') + " HTTP/1.0\r\nHOST: h\r\n\r\n\r\n");

  // With a one-letter host the path of a 1023-character URL is 1015
  // characters: its GET line of 1030 bytes is still made.
  const std::string shortHost = "http://a/" + std::string(1023 - 9, 'p');
  int id = GUPNet_httpCreate(shortHost.c_str());
  ASSERT_GT(id, 0);
  EXPECT_EQ(GUPNet_httpSetRequest(id, "GET", nullptr, 0), 0);
  GUPNet_httpClose(id);

  id = GUPNet_httpCreate(base.c_str());
  ASSERT_GT(id, 0);
  EXPECT_EQ(GUPNet_httpSetRequest(id, "OPTIONS", nullptr, 0), 0);  // 7 characters
  EXPECT_EQ(GUPNet_httpSetRequest(id, "OPTIONSX", nullptr, 0), -9);
  // "K: " + value + CR LF: 1023 bytes fit a line with its NUL, 1024 do not.
  EXPECT_EQ(GUPNet_httpAddHeader(id, "K", std::string(1019, 'v').c_str()), -1);
  EXPECT_EQ(GUPNet_httpAddHeader(id, "K", std::string(1018, 'v').c_str()), 0);
  GUPNet_httpClose(id);

  // "POST / HTTP/1.0\r\n" (17) + "X: y\r\n" (6) + blank line (2) + body.
  struct Case {
    size_t body;
    bool sent;
  } cases[] = {{2048 - 25, true}, {2048 - 25 + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ScriptedHttpServer post;
    post.answer("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n");
    std::string body(c.body, 'b');
    Fetch f;
    int pid = GUPNet_httpCreate(localUrl(post.port(), "/").c_str());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(GUPNet_httpAddHeader(pid, "X", "y"), 0);
    ASSERT_EQ(GUPNet_httpSetRequest(pid, "POST", body.data(), static_cast<int>(body.size())), 0);
    ASSERT_EQ(GUPNet_httpSend(pid, onHead, &f), 0);
    ASSERT_TRUE(f.wait());
    EXPECT_EQ(f.out.headStatus, c.sent ? 0 : -1);
    GUPNet_httpClose(pid);
    ASSERT_TRUE(post.waitForConnections(1));
    EXPECT_EQ(post.requests().at(0), c.sent ? "POST / HTTP/1.0\r\nX: y\r\n\r\n" + body + "\r\n" : "");
  }
}

// The bounds of a reply head and of the announced length: a head line of
// 1023 bytes with its CR LF fits, one of 1024 does not; a length equal to
// the largest body allowed is read, one more is refused.
TEST(GupHttpTest, ReplyBoundsHoldAtTheLimitAndRefuseOnePast) {
  ScopedEnv maxBody("QEV_HTTP_MAX_BODY", "1000");
  auto headLine = [](size_t bytes) { return "X: " + std::string(bytes - 5, 'x') + "\r\n"; };
  const std::string thousand(1000, 'k');
  struct Case {
    const char* name;
    std::string reply;
    int headStatus, length;
    int error;
  } cases[] = {
      {"head line of 1023", "HTTP/1.0 200 OK\r\n" + headLine(1023) + "Content-Length: 2\r\n\r\nok", 0, 2, 0},
      {"head line of 1024", "HTTP/1.0 200 OK\r\n" + headLine(1024) + "Content-Length: 2\r\n\r\nok", -1, 99, GUP_ERR_REFUSED},
      {"length at the bound", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + thousand, 0, 1000, 0},
      {"length one past", "HTTP/1.0 200 OK\r\nContent-Length: 1001\r\n\r\n" + thousand + "k", 0, -1, 0},
      // Leading zeros are part of a valid length, however many.
      {"length of 15 characters", "HTTP/1.0 200 OK\r\nContent-Length: 000000000001000\r\n\r\n" + thousand, 0, 1000, 0},
      {"length of 16 characters", "HTTP/1.0 200 OK\r\nContent-Length: 0000000000001000\r\n\r\n" + thousand, 0, 1000, 0},
      {"length of 40 characters", "HTTP/1.0 200 OK\r\nContent-Length: " + std::string(36, '0') + "1000\r\n\r\n" + thousand, 0,
       1000, 0},
      {"40 digits past the bound", "HTTP/1.0 200 OK\r\nContent-Length: " + std::string(40, '9') + "\r\n\r\n", 0, -1, 0},
  };
  for (const Case& c : cases) {
    ScriptedHttpServer server;
    server.answer(c.reply);
    Outcome o = get(localUrl(server.port(), "/x"), "h");
    EXPECT_EQ(o.headStatus, c.headStatus) << c.name;
    EXPECT_EQ(o.length, c.length) << c.name;
    EXPECT_EQ(o.error, c.error) << c.name;
  }
}

// A URL without a port, with a colon and no digits, or with port 0 connects
// to port 80. The server listens on port 80 of a loopback address of its
// own (so that runs beside each other do not meet), which needs the right
// to bind a low port.
TEST(GupHttpTest, AURLWithoutAPortConnectsToPort80) {
  const std::string address = "127." + std::to_string(1 + getpid() % 250) + "." + std::to_string(1 + getpid() / 250 % 250) + ".9";
  ScriptedHttpServer server(address.c_str(), 80);
  if (server.port() != 80) GTEST_SKIP() << "port 80 of " << address << " cannot be bound here";
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const char* tails[] = {"/x", ":/x", ":0/x", ":80/x", ""};
  for (const char* tail : tails) {
    Outcome o = get("http://" + address + tail, "h");
    EXPECT_EQ(o.status, 200) << tail;
    EXPECT_EQ(o.body, "ok") << tail;
  }
  ASSERT_TRUE(server.waitForConnections(5));
  EXPECT_EQ(server.requests().at(1), "GET /x HTTP/1.0\r\nHOST: h\r\n\r\n\r\n");
}

// A process forked after requests ran here (a test's child) has none of
// the workers that idle on here: its requests still get their answers, on
// workers of its own, and the workers here still serve this process.
TEST(GupHttpTest, AForkedProcessSendsOnWorkersOfItsOwn) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const std::string url = localUrl(server.port(), "/x");
  ASSERT_EQ(get(url, "h").body, "ok");  // a worker now idles here
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(30);
    Fetch f;
    const int id = GUPNet_httpCreate(url.c_str());
    const bool sent = id > 0 && GUPNet_httpSetRequest(id, "GET", nullptr, 0) == 0 && GUPNet_httpSend(id, onHead, &f) == 0;
    const bool answered = sent && f.wait();
    _exit(answered && f.out.status == 200 && f.out.body == "ok" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's request got no answer";
  EXPECT_EQ(get(url, "h").body, "ok");
}

// A send that can get no worker (no thread can be made) has put nothing on
// the wire when it fails: not even a connection is made, so that a caller
// that answers the failure by sending again never makes a second copy of a
// request the service may have carried out.
TEST(GupHttpTest, ASendThatGetsNoWorkerPutsNothingOnTheWire) {
  ScriptedHttpServer server;
  server.answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const std::string url = localUrl(server.port(), "/pay?reserve_id=R1");
  // A forked process starts with no worker of its own.
  const int said = qevtest::process::inAChildWithoutThreads([&] {
    Fetch f;
    const int id = GUPNet_httpCreate(url.c_str());
    const bool set = id > 0 && GUPNet_httpSetRequest(id, "GET", nullptr, 0) == 0;
    const int sent = set ? GUPNet_httpSend(id, onHead, &f) : 0;
    GUPNet_httpClose(id);
    return sent == GUP_ERR_FAILED && f.out.callbacks == 0 ? 0 : 1;
  });
  if (said == qevtest::process::kNoThreadsHere) GTEST_SKIP() << "threads cannot be withheld from a process here";
  EXPECT_EQ(said, 0) << "the send did not fail as one that sent nothing";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(server.accepted(), 0u) << "the request went out";
}

}  // namespace
