#pragma once
// Carries one web request at a time from the data store to the web services
// and back: checks the free storage, brings the data connection up when
// needed (after a 500 ms timer), sends the HTTP GET with its "HOST" header,
// resends after failures of the network (at most five times) and hands the
// body or the failure to the store. A reply that would come back the same
// (status 404, a head or length beyond the client's bounds) is not resent,
// and a request that changes what the service holds (seat hold,
// certification, payment, cancellation) is never sent a second time: once it
// went out its failure ends it with REQUEST_OUTCOME_UNKNOWN, and one that
// could not be started (nothing of it sent) ends as a network failure.
//
// Threads: everything here runs on the UI thread except the reading of the
// reply, which the HTTP worker does (a film list is trimmed there as it
// comes in to the records its readers keep: TReplyTrimmer), or the UI
// thread's own wait when the reply is whole in its socket at once (the same
// code, reading bytes already there); the reader hands what it read to the
// UI thread as a task, and a result for a request that has been replaced or
// closed meanwhile is dropped there.
#include "base/ITimer.h"
#include "base/TRef.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataStore;

class TWebClient : public ITimer {
 public:
  static constexpr int kMinFreeSpace = 1000000;
  static constexpr int kMaxUrl = 1023;
  static constexpr int kMaxResends = 5;
  static constexpr int kConnectDelayMs = 500;
  static constexpr int kReadPiece = 2048;

  static TWebClient* getInstance();

  TWebClient(const TWebClient&) = delete;
  TWebClient& operator=(const TWebClient&) = delete;

  void setRequestType(int type) { m_requestType = type; }
  int getRequestType() const { return m_requestType; }
  // Starts a request for url with the "HOST" header host; the request type
  // is set already. 0; -102 the storage check failed (the store has heard
  // -20); -1 a URL or host longer than 1023 characters (nothing sent).
  int send(const char* url, const char* host);
  // Releases the data connection; a request in flight is given up silently.
  void close();
  void disconnect() { close(); }

  // The connect step of the 500 ms timer.
  void onTimer(void* userData) override;

  bool isConnected() const { return m_connected; }
  int connectionState() const { return m_connState; }
  int resendCount() const { return m_resends; }
  // The URL of the request in hand; empty once the request has ended.
  const std::string& currentUrl() const { return m_url; }
  // The last body received: its bytes, and those kept of it (a film list
  // loses the records its readers skip as it comes in).
  struct ReplySize {
    int received = 0;
    int kept = 0;
  };
  ReplySize lastReply() const { return m_lastReply; }

  // Callbacks of the portable layer (any thread).
  static void onConnected(int status, void* client);
  static void onResponseHead(int id, int socket, int status, void* client);
  static void onBodyReadable(int socket, int status, void* client);

 private:
  enum class Outcome { Body, NotFound, Refused, Failure };
  struct Reading;

  TWebClient();
  ~TWebClient() override;

  void connectedOnUi(int status);
  void startRequest();
  // The request could not be started (nothing of it was sent).
  void notStarted();
  int retry();
  void finish();
  void endWith(int status);
  void handleOutcome(uint32_t attempt, Outcome outcome, int httpCode, std::vector<char> body, int received);
  static void readBody(Reading* reading);
  static void postOutcome(Reading* reading, Outcome outcome);

  TRef m_timer;
  TDataStore* m_store = nullptr;
  ReplySize m_lastReply;
  bool m_connected = false;
  bool m_awaitingConnect = false;
  int m_requestType = -1;
  int m_connState = -1;
  std::string m_url;
  std::string m_host;
  int m_httpId = 0;
  int m_resends = 0;
  uint32_t m_attempt = 0;
};
