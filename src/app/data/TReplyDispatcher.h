#pragma once
// The end of every request: picks the reader of the request type, hands what
// it read to the store, starts the follow-ups of the film lists and the
// poster chain, and tells the waiting page the outcome.
#include <cstddef>

class TDataStore;

class TReplyDispatcher {
 public:
  static void dispatch(TDataStore& store, int type, int status, const char* body, int length, int httpCode);

 private:
  static int convert(const char* body, int length, char** out);
  static void afterChart(TDataStore& store, int chartResult);
  static void afterPoster(TDataStore& store, int kind, int status, const char* body, int length, int httpCode);
};
