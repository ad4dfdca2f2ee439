#pragma once
// Page 22, the program information: the program's version, a button that
// hands the update over to the phone's application store and ends the
// program half a second later, and a close button. The back key closes it
// like the close button (the application's back-key table).
#include "app/pages/TPage.h"
#include "base/TRef.h"

class TPageQevInfo : public TPage {
 public:
  static constexpr const char* kVersionText = "V 1.0.0";
  // The pause between the update button and the end of the program.
  static constexpr int kQuitDelayMs = 500;
  static constexpr int kQuitTick = 1000;
  // The setting that names the program in the application store.
  static constexpr const char* kStoreIdSetting = "store_id";
  static constexpr const char* kDefaultStoreId = "qev";

  TPageQevInfo();
  ~TPageQevInfo() override;

  const TNotificationMapEntry* getNotificationMap() override;
  void onCreate() override;
  int onCommand(TEvent& event);
  // The quit timer: the program ends.
  void onTimer(void* arg) override;

 private:
  TRef m_quitTimer;
};
