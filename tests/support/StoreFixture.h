#pragma once
// A data store over a fresh temporary program folder, with a recording page
// as its completion target; the store is dropped at the end.
#include "support/StandIn.h"
#include "app/data/TDataStore.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace datatest {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::make_unique<qevtest::TempProgramFolder>();
    store = TDataStore::getInstance();
    store->setCompletionTarget(&page);
  }
  void TearDown() override {
    TDataStore::destroyInstance();
    folder.reset();
  }
  // Hands a reply body to the dispatcher as the web client would.
  void reply(int type, const std::string& body, int httpCode = 200) {
    store->onReply(type, 100, body.data(), static_cast<int>(body.size()), httpCode);
  }

  std::unique_ptr<qevtest::TempProgramFolder> folder;
  TDataStore* store = nullptr;
  Recorder page;
};

inline std::string str(const char* s) { return s ? s : "(null)"; }

}  // namespace datatest
