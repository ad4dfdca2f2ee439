#pragma once
// The end of every request: picks the reader of the request type, fills the
// store, starts the follow-ups of the film lists and the poster chain, and
// tells the waiting page the outcome.
#include <cstddef>

class TDataStore;

class TReplyDispatcher {
 public:
  static void dispatch(TDataStore& store, int type, int status, const char* body, int length, int httpCode);

 private:
  static void notify(TDataStore& store, int type, int status);
  static int convert(const char* body, int length, char** out);
  // Looks for the next poster of the list (8 running, 10 coming) that is not
  // stored and requests it; true when a request was made.
  static bool nextMissingPoster(TDataStore& store, int kind);
  static void afterChart(TDataStore& store, int chartResult);
  static void afterPoster(TDataStore& store, int kind, int status, const char* body, int length, int httpCode);
};
