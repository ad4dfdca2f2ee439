#pragma once
// The outcome of a request as the waiting page hears it. Poster requests
// report the poster's list index instead while their chain runs.

enum TRequestStatus {
  REQUEST_OK = 100,
  REQUEST_REFUSED = -1,        // refused by the service (text in the store) or unreadable
  REQUEST_STORAGE_FULL = -20,
  REQUEST_NETWORK_FAILURE = -23,
};

// -22 and -23 both report a failed connection; pages treat them alike.
constexpr bool isNetworkFailure(int status) { return status == REQUEST_NETWORK_FAILURE || status == -22; }
