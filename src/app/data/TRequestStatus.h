#pragma once
#include "app/data/TRequestType.h"

// The outcome of a request as the waiting page hears it. Poster requests
// report the poster's list index instead while their chain runs.

enum TRequestStatus {
  REQUEST_OK = 100,
  REQUEST_REFUSED = -1,        // refused by the service (text in the store) or unreadable
  REQUEST_STORAGE_FULL = -20,
  REQUEST_NETWORK_FAILURE = -23,
  // A request that changes what the service holds (a seat hold, a
  // certification, a payment, a cancellation) went out and its reply was
  // lost, cut short or unreadable: the service may have carried it out.
  REQUEST_OUTCOME_UNKNOWN = -24,
};

// -22 and -23 both report a failed connection; pages treat them alike.
constexpr bool isNetworkFailure(int status) { return status == REQUEST_NETWORK_FAILURE || status == -22; }

// The requests that change what the service holds: never sent twice by the
// client on its own, since the first may have been carried out.
constexpr bool changesServiceState(int requestType) {
  return requestType == REQ_RESERVE_SEATS || requestType == REQ_PAYMENT || requestType == REQ_MOBILE_AUTH ||
         requestType == REQ_CANCEL;
}
