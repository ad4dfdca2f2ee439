/*
 * Keeps the one application object and carries the program from start to stop: the start page is
 * shown, keys are looked at before the framework gets them, and the shared objects are released in
 * order. A back key press is matched to the form on top through the page table, whose record says
 * whether to quit, close the page or pass the key on. Painting is guarded by two flags, one held
 * while a repaint runs and one while the program is in the background.
 */
#include "app/pages/spine/TMainApplication.h"

#include "app/data/TDataStore.h"
#include "app/data/TWebClient.h"
#include "app/pages/spine/PageTable.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TPage.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TStringArray.h"
#include "graphics/CZimGraphics.h"
#include "host/Host.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

TMainApplication* g_application = nullptr;
uint8_t g_paintBusy = 0;

}  // namespace

TMainApplication::TMainApplication()
    : m_pageManager(TPageManager::getInstance()),
      m_webClient(TWebClient::getInstance()),
      m_arguments(new TStringArray()) {
  // The first object made becomes the instance; a later one leaves it in place, and the destructor
  // clears the pointer only for the object it names.
  if (!g_application) g_application = this;
}

TMainApplication::~TMainApplication() {
  if (g_application == this) g_application = nullptr;
}

TMainApplication* TMainApplication::getInstance() {
  if (!g_application) {
    // The instance lives to the end: it holds itself until stop.
    auto* app = new TMainApplication();
    app->addRef();
  }
  // The constructor has already filled g_application, so a newly made object is returned without
  // an assignment here.
  return g_application;
}

TMainApplication* TMainApplication::existingInstance() { return g_application; }

TMainApplication* getApplication() { return TMainApplication::getInstance(); }

TStringArray* TMainApplication::getArguments() const { return m_arguments.as<TStringArray>(); }

int TMainApplication::showPage(int page, int flag) {
  return m_pageManager ? m_pageManager->showPage(page, 1, flag != 0) : 0;
}

int TMainApplication::closePage(int page, int flag) { return m_pageManager ? m_pageManager->closePage(page, flag) : 1; }

void TMainApplication::clearBusy() { g_paintBusy = 0; }

bool TMainApplication::isPaintBusy() { return g_paintBusy != 0; }

bool TMainApplication::repaint() {
  // A refused repaint answers true, just as a painted one may. The null test counts after stop,
  // which clears m_pageManager.
  if (m_paintingSuspended || (m_pageManager && m_pageManager->isClosing()) || g_paintBusy) return true;
  g_paintBusy = 1;
  const bool painted = TApplication::repaint();
  g_paintBusy = 0;
  return painted;
}

int TMainApplication::screenFoot() {
  TWindowStack* stack = getWindowStack();
  CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
  // A task bar 40 high gives 760; without a window stack or graphics the answer is 800.
  return 800 - (graphics ? graphics->getTaskBarHeight() : 0);
}

void TMainApplication::onActivate(int x, int y) {
  // Must come before the repaint below, which would otherwise be refused.
  m_paintingSuspended = 0;
  if (m_rotationWasOn) CZimGraphics::setRotateGraphics(true, false);
  repaint();
  TApplication::onActivate(x, y);
}

void TMainApplication::onDeactivate(int, int) {
  m_paintingSuspended = 1;
  if (CZimGraphics::isRotatedGraphics()) {
    CZimGraphics::setRotateGraphics(false, false);
    m_rotationWasOn = true;
  } else {
    // Written in both cases, so that onActivate does not turn the screen for a rotation noted at
    // an earlier switch.
    m_rotationWasOn = false;
  }
}

void TMainApplication::start() {
  if (m_pageManager) m_pageManager->showPage(1, 0, 0);
}

void TMainApplication::stop() {
  // The pages go first (they detach from their forms and from the store),
  // then what they used.
  TPageManager::destroyInstance();
  // From here on showPage, closePage and repaint take their null branches and do not reach the
  // destroyed manager.
  m_pageManager = nullptr;
  // No late reply may reach the store once it has gone.
  if (m_webClient) m_webClient->close();
  TAppResources::destroyInstance();
  TDataStore::destroyInstance();
  TApplication::stop();
}

bool TMainApplication::handleBackKey() {
  TWindowStack* stack = getWindowStack();
  TWindow* top = stack ? stack->getTopWindow() : nullptr;
  if (!top) return false;
  const PageRecord* record = pageRecordOfForm(top->getId());
  // A form that belongs to no page leaves the key to the framework, except the progress dialog,
  // which swallows it.
  if (!record) return top->getId() == kProgressDialogId;
  TPageManager* pages = TPageManager::getInstance();
  switch (record->back) {
    case PageBack::Quit:
      host::postQuitMessage(0);
      return true;
    case PageBack::ClosePage:
      pages->closePage(record->number, 1);
      return true;
    case PageBack::CloseToLandscape:  // no slide back into the turned screen
      pages->closePage(record->number, pages->getPage(PAGE_MOVIE_WIDE_INFO) ? 0 : 1);
      return true;
    case PageBack::Ignore:
      return true;
    case PageBack::Page:
      return false;
  }
  return false;
}

bool TMainApplication::processEvent(TEvent& event) {
  if (event.getType() == TEvent::KEY_EVENT) {
    if (TPage::isBackKeyDown(event) && handleBackKey()) return true;
    // The end key acts on release, the back key on press. There is no return here: the event still
    // goes on to the framework after the quit message is posted.
    if (event.getSubType() == TEvent::KEY_UP && event.getKeyValue() == ZIM_KEY_END) {
      if (CZimGraphics::isRotatedGraphics()) CZimGraphics::setRotateGraphics(false, false);
      if (m_webClient) m_webClient->close();
      // No personal value outlives the program; a phone payment under way
      // keeps its marker, to be finished after the next start.
      TDataStore::getInstance()->endBooking(BookingEnd::PersonalDone);
      CZimGraphics::forgetDrawnTexts();
      host::postQuitMessage(0);
    }
  }
  return TApplication::processEvent(event);
}
