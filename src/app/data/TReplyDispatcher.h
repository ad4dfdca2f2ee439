#pragma once
// The end of every request: picks the reader of the request type, hands what
// it read to the store, starts the follow-ups of the film lists and the
// poster chain, and tells the waiting page the outcome.
#include <cstddef>
#include <vector>

#include "app/data/TReplyText.h"

class TDataStore;

class TReplyDispatcher {
 public:
  // received: the body's own buffer when it was received (body is its
  // data): the reply is converted where it stands, and a film list's body is
  // let go of once read; null for a body that must stay as it is.
  static void dispatch(TDataStore& store, int type, int status, const char* body, int length, int httpCode,
                       std::vector<char>* received = nullptr);

 private:
  // The UTF-8 reply as its readers go through it.
  static TReplyText convert(const char* body, int length, std::vector<char>* received);
  static void afterChart(TDataStore& store);
  static void afterPoster(TDataStore& store, int kind, int status, const char* body, int length, int httpCode);
};
