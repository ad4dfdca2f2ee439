#pragma once
// Page 22, the program information: the program's version, a button that
// hands the update over to the phone's application store and ends the
// program half a second later, and a close button. The back key closes it
// like the close button (its record).
#include "app/pages/spine/TPage.h"

class TPageQevInfo : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr const char* kVersionText = "V 1.0.0";
  // The pause between the update button and the end of the program.
  static constexpr int kQuitDelayMs = 500;
  // The setting that names the program in the application store.
  static constexpr const char* kStoreIdSetting = "store_id";
  static constexpr const char* kDefaultStoreId = "qev";

  TPageQevInfo();
  ~TPageQevInfo() override;

  void onCreate() override;

 private:
  int onClose();
  int onUpdate();
  // The quit timer: the program ends.
  void onQuitTime();

  PageTimer m_quitTimer{this, &TPageQevInfo::onQuitTime};
};
