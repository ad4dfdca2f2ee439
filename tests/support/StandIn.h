#pragma once
// Shared pieces of the tests that talk to the service: the stand-in as a subprocess, a
// page that records its completions, and running the UI loop until
// something has happened.
#include "app/data/IRequestTarget.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// GoogleTest would print a JSON value as a container of itself without end.
namespace nlohmann {
inline void PrintTo(const json& value, std::ostream* os) { *os << value.dump(); }
}  // namespace nlohmann

namespace datatest {

// An entry of the stand-in's request log.
using Json = nlohmann::json;

// tools/standin/standin.py on a free loopback port, state in folder. Its log
// masks personal values unless revealPersonal asks for them as they are (for
// tests that check what the client sent).
class StandIn {
 public:
  // today (YYYYMMDD) fixes the day the catalogue's dates count from
  // (screenshots); empty: the local date. films: the catalogue's running
  // films (--films; 0: the fixture's own).
  explicit StandIn(const std::string& folder, bool revealPersonal = false, const std::string& today = "",
                   int films = 0);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }

  // A plain GET (blocking, from the test thread); the body, and the status
  // code in *status.
  std::string get(const std::string& pathAndQuery, int* status = nullptr) const;
  // The same in the form the client sends (which the services' paths need).
  std::string getAsClient(const std::string& pathAndQuery, int* status = nullptr) const;
  // A fault on the next `count` requests whose path and query begin with
  // pathPrefix, after `skip` of them have passed; `seconds` paces a stall or
  // a trickle (the stand-in's default when below 0); `carry` 1 or 0 says
  // whether the service carries the request out (below 0: the kind's way).
  void fault(const std::string& pathPrefix, const std::string& kind, int count = 1, int skip = 0,
             double seconds = -1, int carry = -1) const;
  void clearFaults() const { get("/_standin/faults/clear"); }
  void clearLog() const { get("/_standin/log/clear"); }
  std::vector<Json> log() const;
  // The file the stand-in's console (stderr) goes to: the certification
  // codes as the handset shows them ("SMS to ...: certification code N").
  const std::string& consoleFile() const { return console_; }
  // "path: reason" of every logged request that was not in the form the
  // services expect (the client reads the 400 replies like any other).
  std::vector<std::string> deviations() const;

  // Points the client's three hosts at this server (environment settings).
  void pointClientHere() const;
  // Undoes pointClientHere: the client's hosts and phone number back to its
  // settings' own.
  static void pointClientAway();

  // The service's own records of its bookings: booking number -> "held",
  // "paid" or "cancelled".
  std::map<std::string, std::string> bookings() const;
  // The seat holds it keeps unpaid (which have no booking number yet).
  int holdCount() const;

 private:
  std::string request(const std::string& text, int* status) const;

  std::string state_;  // the SQLite file of its state
  std::string console_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The same records read from a stand-in's state file (its --state), for a
// stand-in that another program started (scripts/run).
std::map<std::string, std::string> bookingStates(const std::string& stateFile);

struct Recorder : IRequestTarget {
  std::vector<std::pair<int, int>> calls;
  void onRequestComplete(int type, int status) override { calls.emplace_back(type, status); }
  bool has(int type, int status) const;
  bool hasType(int type) const;
};

// Runs the headless loop (moving the virtual clock on by 10 ms a round, so
// that the connect delay passes) until done() holds; false after 20 s.
bool runUntil(const std::function<bool()>& done);
// Runs the loop for a while without moving the clock.
void settle(int rounds = 20);

// A text in CP949 from UTF-8 (test literals).
std::string cp949(const std::string& utf8);
std::string readFixture(const std::string& name);
// A reply with every record open ... close taken out: its list without rows.
std::string withoutRecords(std::string text, const std::vector<std::pair<std::string, std::string>>& records);
// Percent-decoding (the stand-in's view of a query value).
std::string percentDecode(const std::string& s);

}  // namespace datatest
