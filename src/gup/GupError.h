#pragma once
// Results of the portable services layer: ids are positive (file ids 1 to 100,
// HTTP request ids 1 to 12), 0 is success and failures are negative.

enum GupError {
  GUP_OK = 0,
  GUP_ERR_FAILED = -1,          // general failure
  GUP_ERR_BAD_ID = -2,          // bad id or socket
  GUP_ERR_REFUSED = -3,         // a request or reply beyond the client's bounds: it would fail again
  GUP_ERR_TIMED_OUT = -4,       // a request's deadline passed
  GUP_ERR_NO_PATH = -7,         // no network path to the destination
  GUP_ERR_BAD_ARGUMENT = -9,    // bad argument
  GUP_ERR_ALREADY_HELD = -10,   // a data connection is already held
  GUP_ERR_BUFFER_SMALL = -18,   // the folder listing needs a larger buffer
  GUP_ERR_WOULD_BLOCK = -19,    // the receive would block
};

// Root folders of file names.
enum GupRoot {
  GUP_ROOT_PROGRAM = 1,  // the program folder
  GUP_ROOT_SHARED = 2,   // the carrier store client's shared folder
};
