#include "app/data/TWebClient.h"

#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TReplyTrimmer.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "base/TTimer.h"
#include "gup/GupConnection.h"
#include "gup/GupError.h"
#include "gup/GupHttp.h"
#include "gup/GupSystem.h"
#include "host/UiTasks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {
TWebClient* g_client = nullptr;

// What a request's callbacks carry to the worker: its attempt, and whether
// its reply is a film list or the chart, trimmed as it comes in to what the
// readers read.
static_assert(sizeof(uintptr_t) > sizeof(uint32_t), "the tag carries an attempt and flags");
constexpr uintptr_t kTrimmedList = uintptr_t{1} << 32, kTrimmedChart = uintptr_t{1} << 33;

void* requestTag(uint32_t attempt, int requestType) {
  const bool list = requestType == REQ_RUNNING_MOVIES || requestType == REQ_COMING_MOVIES;
  const bool chart = requestType == REQ_CHART;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(attempt) | (list ? kTrimmedList : 0) |
                                 (chart ? kTrimmedChart : 0));
}
}  // namespace

// What has been read of one reply; only its reader touches it (a worker,
// or the UI thread for a reply that was whole in its socket).
struct TWebClient::Reading {
  uint32_t attempt = 0;
  int id = 0;
  int socket = -1;
  int httpCode = 0;
  int length = 0;
  int received = 0;
  // The body as kept: all of it, or a film list less what its readers skip.
  size_t kept = 0;
  std::vector<char> body;
  std::optional<TReplyTrimmer> trimmer;
};

TWebClient* TWebClient::getInstance() {
  if (!g_client) {
    g_client = new TWebClient();
    g_client->m_store = TDataStore::getInstance();
    GUPNet_initialize();
  }
  return g_client;
}

TWebClient::TWebClient() = default;

TWebClient::~TWebClient() { m_timer.release(); }

int TWebClient::send(const char* url, const char* host) {
  host::initUiTasks();
  m_store = TDataStore::getInstance();
  if (GUPStd_getFreeSpace() < kMinFreeSpace) {
    m_store->onReply(m_requestType, REQUEST_STORAGE_FULL, nullptr, 0);
    return -102;
  }
  if (!url || !host) return -1;
  size_t urlLen = strnlen(url, kMaxUrl + 1);
  size_t hostLen = strnlen(host, kMaxUrl + 1);
  if (urlLen > static_cast<size_t>(kMaxUrl) || hostLen > static_cast<size_t>(kMaxUrl)) return -1;
  // A request in hand is replaced: its late result is dropped.
  if (m_httpId > 0) GUPNet_httpClose(m_httpId);
  m_httpId = 0;
  finish();
  ++m_attempt;
  // Copied straight into the kept strings, whose buffers finish() wipes.
  m_url.assign(url, urlLen);
  m_host.assign(host, hostLen);
  m_resends = 0;
  if (m_connState < 0) {
    if (!m_timer) {
      auto* timer = new (std::nothrow) TTimer(true);
      if (!timer) {
        endWith(REQUEST_NETWORK_FAILURE);
        return 0;
      }
      timer->setRunnable(this);
      m_timer = timer;
    }
    m_timer.as<TTimer>()->setTimer(kConnectDelayMs, m_timer.get());
  } else {
    m_awaitingConnect = false;
    startRequest();
  }
  return 0;
}

void TWebClient::onTimer(void* userData) {
  if (!m_timer || userData != m_timer.get()) return;
  m_timer.as<TTimer>()->resetTimer();
  m_awaitingConnect = true;
  int r = GUPNet_connect(&TWebClient::onConnected, this);
  m_connState = r < 0 ? r : 0;
  if (r < 0) {
    m_awaitingConnect = false;
    m_timer.release();
    endWith(REQUEST_NETWORK_FAILURE);
  }
}

void TWebClient::onConnected(int status, void* client) {
  auto* self = static_cast<TWebClient*>(client);
  host::postTask([self, status] { self->connectedOnUi(status); });
}

void TWebClient::connectedOnUi(int status) {
  // Only the connection asked for by the timer starts the request; a later
  // send on the standing connection has started its own already.
  if (!m_awaitingConnect) return;
  m_awaitingConnect = false;
  if (m_timer) {
    m_timer.as<TTimer>()->resetTimer();
    m_timer.release();
  }
  if (status == GUP_ERR_WOULD_BLOCK) return;
  if (status < 0) {
    retry();
    return;
  }
  startRequest();
}

void TWebClient::startRequest() {
  m_connected = true;
  if (m_url.empty()) {
    notStarted();
    return;
  }
  if (m_httpId > 0) GUPNet_httpClose(m_httpId);
  m_httpId = 0;
  int id = GUPNet_httpCreate(m_url.c_str());
  if (id <= 0) {
    notStarted();
    return;
  }
  if (GUPNet_httpAddHeader(id, "HOST", m_host.c_str()) != 0 || GUPNet_httpSetRequest(id, "GET", "", 0) != 0 ||
      GUPNet_httpSend(id, &TWebClient::onResponseHead,
                      requestTag(m_attempt, m_requestType)) != 0) {
    GUPNet_httpClose(id);
    notStarted();
    return;
  }
  m_httpId = id;
}

void TWebClient::notStarted() {
  // Nothing of the request went out (a send that fails sends nothing). A
  // request that changes what the service holds is still never tried again
  // by the client: it ends here, and the user decides.
  if (changesServiceState(m_requestType)) {
    close();
    endWith(REQUEST_NETWORK_FAILURE);
    return;
  }
  retry();
}

void TWebClient::onResponseHead(int id, int socket, int status, void* client) {
  const auto tag = reinterpret_cast<uintptr_t>(client);
  const auto attempt = static_cast<uint32_t>(tag);
  auto* reading = new (std::nothrow) Reading();
  if (!reading) {
    if (TWebClient* self = g_client)
      host::postTask([self, attempt] { self->handleOutcome(attempt, Outcome::Failure, 0, {}, 0); });
    return;
  }
  reading->attempt = attempt;
  reading->id = id;
  reading->socket = socket;
  if (status < 0) {
    // A head beyond the client's bounds comes back the same way when asked
    // again; a failure of the network may not.
    postOutcome(reading, GUPNet_httpGetError(id) == GUP_ERR_REFUSED ? Outcome::Refused : Outcome::Failure);
    return;
  }
  int code = GUPNet_httpGetStatus(id);
  int length = GUPNet_httpGetContentLength(id);
  reading->httpCode = code;
  if (code == 404) {
    postOutcome(reading, Outcome::NotFound);
    return;
  }
  if (code >= 0 && length < 0) {
    // A length that is malformed or over the body bound.
    postOutcome(reading, Outcome::Refused);
    return;
  }
  if (code < 0 || length == 0) {
    postOutcome(reading, Outcome::Failure);
    return;
  }
  reading->length = length;
  try {
    // Room for all of it, taken by the pages as they are written.
    reading->body.reserve(static_cast<size_t>(length) + 1);
  } catch (const std::bad_alloc&) {
    postOutcome(reading, Outcome::Failure);
    return;
  }
  if (tag & kTrimmedList) reading->trimmer.emplace(TMovieListReader::listTrimmer());
  if (tag & kTrimmedChart) reading->trimmer.emplace(TMovieListReader::chartTrimmer());
  readBody(reading);
}

void TWebClient::onBodyReadable(int /*socket*/, int status, void* client) {
  auto* reading = static_cast<Reading*>(client);
  if (status < 0) {
    postOutcome(reading, Outcome::Failure);
    return;
  }
  readBody(reading);
}

void TWebClient::readBody(Reading* reading) {
  // Straight into the body: no copy of a reply is left on a worker's stack.
  std::vector<char>& body = reading->body;
  while (reading->received < reading->length) {
    int want = std::min(kReadPiece, reading->length - reading->received);
    // Within the room reserved: never moved. Its size is the most ever
    // written.
    if (body.size() < reading->kept + static_cast<size_t>(want)) body.resize(reading->kept + static_cast<size_t>(want));
    int r = GUPNet_recv(reading->socket, body.data() + reading->kept, want);
    if (r == GUP_ERR_WOULD_BLOCK) {
      if (GUPNet_waitReadable(reading->socket, &TWebClient::onBodyReadable, reading) == 0) return;
      postOutcome(reading, Outcome::Failure);
      return;
    }
    if (r <= 0) {
      postOutcome(reading, Outcome::Failure);
      return;
    }
    r = std::min(r, want);
    reading->received += r;
    reading->kept += static_cast<size_t>(r);
    if (reading->trimmer) reading->trimmer->take(body.data(), &reading->kept, reading->received == reading->length);
  }
  // What the trimmer moved down leaves bytes behind the body's end: wiped
  // before it is handed over.
  if (body.size() > reading->kept) TDataText::wipeBytes(body.data() + reading->kept, body.size() - reading->kept);
  body.resize(reading->kept + 1);
  body[reading->kept] = '\0';
  postOutcome(reading, Outcome::Body);
}

void TWebClient::postOutcome(Reading* reading, Outcome outcome) {
  uint32_t attempt = reading->attempt;
  int code = reading->httpCode;
  const int received = reading->received;
  std::vector<char> body;
  if (outcome == Outcome::Body) body = std::move(reading->body);
  else TDataText::wipeBytes(reading->body.data(), reading->body.size());
  delete reading;
  TWebClient* self = g_client;
  if (!self) return;
  host::postTask([self, attempt, outcome, code, received, body = std::move(body)]() mutable {
    self->handleOutcome(attempt, outcome, code, std::move(body), received);
  });
}

void TWebClient::handleOutcome(uint32_t attempt, Outcome outcome, int httpCode, std::vector<char> body,
                               int received) {
  if (attempt != m_attempt || m_httpId <= 0) return;  // replaced or closed meanwhile
  GUPNet_httpClose(m_httpId);
  m_httpId = 0;
  switch (outcome) {
    case Outcome::Body: {
      m_resends = 0;
      m_lastReply = {received, static_cast<int>(body.size()) - 1};
      finish();
      // The store may let go of the body once read (before the requests
      // that follow it start); what is left is wiped here.
      m_store->onReceived(m_requestType, body, httpCode);
      TDataText::wipeBytes(body.data(), body.size());
      break;
    }
    case Outcome::NotFound:
      // Sending again would bring the same answer: no resend.
      endWith(REQUEST_NETWORK_FAILURE);
      break;
    case Outcome::Refused:
      // A reply beyond the bounds: not resent either; the service may have
      // carried out a request that changes what it holds.
      endWith(changesServiceState(m_requestType) ? REQUEST_OUTCOME_UNKNOWN : REQUEST_NETWORK_FAILURE);
      break;
    case Outcome::Failure:
      if (changesServiceState(m_requestType)) {
        // The request went out: the service may have carried it out, so it
        // is not sent again, and the page hears that the outcome is unknown.
        close();
        endWith(REQUEST_OUTCOME_UNKNOWN);
        break;
      }
      retry();
      break;
  }
}

int TWebClient::retry() {
  if (m_httpId > 0) GUPNet_httpClose(m_httpId);
  m_httpId = 0;
  if (m_connState == 0 && m_resends < kMaxResends) {
    ++m_resends;
    startRequest();
    return 1;
  }
  // Spent resends, or a failure while no connection stands: the request
  // ends here so that the waiting page hears of it.
  close();
  endWith(REQUEST_NETWORK_FAILURE);
  return 0;
}

void TWebClient::endWith(int status) {
  finish();
  ++m_attempt;
  TDataStore* store = m_store ? m_store : TDataStore::getInstance();
  store->onReply(m_requestType, status, nullptr, 0);
}

void TWebClient::finish() {
  // The URLs of booking requests carry personal values: none is kept once
  // its request has ended.
  if (!m_url.empty()) TDataText::wipeBytes(m_url.data(), m_url.size());
  m_url.clear();
  m_host.clear();
}

void TWebClient::close() {
  if (m_httpId > 0) GUPNet_httpClose(m_httpId);
  m_httpId = 0;
  if (m_timer) {
    m_timer.as<TTimer>()->resetTimer();
    m_timer.release();
  }
  m_awaitingConnect = false;
  ++m_attempt;
  finish();
  GUPNet_disconnect();
  m_connState = -1;
  m_connected = false;
}
