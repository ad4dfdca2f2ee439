/*
 * Sets the version text once when the page is created, then waits for its two buttons. The close
 * button closes page 22 at once. The update button starts the quit timer and then calls the store,
 * and the timer's tick posts the quit message.
 */
#include "app/pages/TPageQevInfo.h"

#include "app/pages/TMainApplication.h"
#include "app/pages/TPageNumber.h"
#include "base/TString.h"
#include "host/AppStore.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "ids/PageQevInfo.h"
#include "ui/TWindow.h"
#include "widgets/TLabel.h"

TPageQevInfo::TPageQevInfo() = default;

// The page can go while the quit timer is still pending, so the timer is dropped with it and no
// tick is left for a destroyed page.
TPageQevInfo::~TPageQevInfo() { dropPageTimer(m_quitTimer); }

const TNotificationMapEntry* TPageQevInfo::getNotificationMap() {
  static const TNotificationMapEntry map[] = {
      pageMapEntry(&TPageQevInfo::onCommand, -1, 0, 1),
      kPageMapEnd,
  };
  return map;
}

void TPageQevInfo::onCreate() {
  if (auto* version = dynamic_cast<TLabel*>(getForm()->findComponentById(PageQevInfo::Version)))
    version->setText(TString(kVersionText));
}

int TPageQevInfo::onCommand(TEvent& event) {
  TComponent* component = event.getComponent();
  const uint32_t id = component ? component->getId() : 0;
  if (id == static_cast<uint32_t>(PageQevInfo::Close)) {
    TMainApplication::getInstance()->closePage(PAGE_QEV_INFO, 1);
  } else if (id == static_cast<uint32_t>(PageQevInfo::Update)) {
    // The program ends whatever the store makes of the hand-off.
    startPageTimer(m_quitTimer, kQuitDelayMs, kQuitTick);
    host::openAppStore(host::setting(kStoreIdSetting, kDefaultStoreId));
  }
  return 0;
}

void TPageQevInfo::onTimer(void*) {
  // Stopped before the quit is posted, so that no further tick posts a second one.
  stopPageTimer(m_quitTimer);
  host::postQuitMessage(0);
}
