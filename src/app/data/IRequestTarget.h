#pragma once
// What waits for a reply: the page that made the request. The store calls it
// on the UI thread once the reply has been read into the store.

class IRequestTarget {
 public:
  virtual ~IRequestTarget() = default;
  virtual void onRequestComplete(int requestType, int status) = 0;
};
