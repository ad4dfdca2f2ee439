/*
 * Shows the program's version and either closes the page or hands over to the application store,
 * with a timer that ends the program afterwards.
 */
#include "app/pages/browsing/TPageQevInfo.h"

#include "app/pages/spine/TMainApplication.h"
#include "base/TString.h"
#include "host/AppStore.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "ids/PageQevInfo.h"
#include "widgets/TLabel.h"

const PageRecord TPageQevInfo::kRecord = {
    .number = PAGE_QEV_INFO, .form = PageQevInfo::Form, .show = PageShow::None, .back = PageBack::ClosePage};

PAGE_EVENTS(TPageQevInfo,
            ON_SELECT(PageQevInfo::Close, &TPageQevInfo::onClose),
            ON_SELECT(PageQevInfo::Update, &TPageQevInfo::onUpdate));

TPageQevInfo::TPageQevInfo() = default;

TPageQevInfo::~TPageQevInfo() = default;

void TPageQevInfo::onCreate() {
  // A form without this label simply opens with no version text.
  if (auto* version = find<TLabel>(PageQevInfo::Version)) version->setText(TString(kVersionText));
}

int TPageQevInfo::onClose() {
  TMainApplication::getInstance()->closePage(PAGE_QEV_INFO, 1);
  return 0;
}

int TPageQevInfo::onUpdate() {
  // The program ends whatever the store makes of the hand-off.
  m_quitTimer.start(kQuitDelayMs);
  // The store id comes from the settings, with kDefaultStoreId as the fallback. The result of the
  // call is not looked at.
  host::openAppStore(host::setting(kStoreIdSetting, kDefaultStoreId));
  return 0;
}

void TPageQevInfo::onQuitTime() { host::postQuitMessage(0); }
