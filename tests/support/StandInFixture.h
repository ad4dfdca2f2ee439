#pragma once
// A store with the host running headless and the stand-in service started
// for the test; the client's hosts point at it.
#include "support/StoreFixture.h"
#include "host/Host.h"
#include "host/Settings.h"

#include <cstdlib>
#include <memory>

namespace datatest {

class StandInFixture : public StoreFixture {
 protected:
  // revealPersonal: the stand-in logs deciphered and personal values as they
  // are. films: its catalogue's running films (0: its own).
  explicit StandInFixture(bool revealPersonal = false, int films = 0)
      : revealPersonal_(revealPersonal), films_(films) {}
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(host::initialize());
    standin = std::make_unique<StandIn>(folder->path(), revealPersonal_, "", films_);
    ASSERT_TRUE(standin->running());
    standin->pointClientHere();
  }
  void TearDown() override {
    standin.reset();
    TDataStore::destroyInstance();
    host::shutdown();
    for (const char* k : {"QEV_PHONE_NUMBER", "QEV_RESERVE_HOST", "QEV_MOVIE_HOST", "QEV_POSTER_HOST", "QEV_ACCESS_KEY"})
      unsetenv(k);
    host::reloadSettings();
    StoreFixture::TearDown();
  }
  // Entries of the request log whose path starts with prefix.
  std::vector<Json> logOf(const std::string& prefix) const {
    std::vector<Json> out;
    for (const Json& e : standin->log())
      if (e.at("path").get<std::string>().rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  std::unique_ptr<StandIn> standin;

 private:
  bool revealPersonal_;
  int films_ = 0;
};

}  // namespace datatest
