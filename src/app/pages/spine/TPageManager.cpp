#include "app/pages/spine/TPageManager.h"

#include <chrono>
#include <thread>

#include "app/data/TDataStore.h"
#include "app/pages/spine/PageTable.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPage.h"
#include "graphics/CZimGraphics.h"
#include "host/UiTasks.h"
#include "ui/TResourceReader.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "ui/TWindowTransition.h"

namespace {

TPageManager* g_manager = nullptr;

// The window at index from - 2 when from > 2, else from - 1, comes back
// without a show effect.
void clearShowEffectBelow(TWindowStack* stack, int from) {
  TWindow* below = stack->getWindowAt(from > 2 ? from - 2 : from - 1);
  if (!below) return;
  TWindowTransition t;
  below->getTransition(t);
  t.showEffect = -1;
  below->setTransition(t);
}

TPageManager::PageFactory g_factory = nullptr;

}  // namespace

void TPageManager::setPageFactory(PageFactory factory) { g_factory = factory; }

TPageManager* TPageManager::getInstance() {
  if (!g_manager) g_manager = new TPageManager();
  return g_manager;
}

void TPageManager::destroyInstance() {
  delete g_manager;
  g_manager = nullptr;
}

TPageManager::TPageManager() = default;

TPageManager::~TPageManager() {
  for (int n = 0; n < kPageCount; ++n) dropPage(n);
}

TWindowStack* TPageManager::stack() {
  TMainApplication* app = TMainApplication::getInstance();
  return app ? app->getWindowStack() : nullptr;
}

void TPageManager::pause() const {
  if (m_pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
}

TPage* TPageManager::getPage(int n) const { return n >= 0 && n < kPageCount ? m_pages[n] : nullptr; }

int TPageManager::pageOfWindow(TWindow* window) const {
  if (!window) return 0;
  for (int n = kPageCount - 1; n >= 1; --n) {
    if (m_pages[n] && m_pages[n]->getForm() == window) return n;
  }
  return 0;
}

TPage* TPageManager::createPage(int n, int32_t* rootId) {
  if (!isPageNumber(n)) return nullptr;
  const PageLine* line = pageLine(n);
  if (rootId) *rootId = static_cast<int32_t>(line->record->form);
  if (m_pages[n]) return nullptr;
  TPage* page = g_factory ? g_factory(n) : line->make();
  if (!page) return nullptr;
  page->addRef();
  m_pages[n] = page;
  return page;
}

void TPageManager::dropPage(int n) {
  TPage* page = m_pages[n];
  if (!page) return;
  m_pages[n] = nullptr;
  // A page that runs one of its own handlers is held by its window until
  // the handler returns.
  page->release();
}

int TPageManager::showPage(int n, int, int flag) {
  if (!isPageNumber(n)) return 0;
  TAppResources* resources = TAppResources::getInstance();
  TWindowStack* windows = stack();
  if (!windows) return 0;

  TRef pageRef;
  TRef formRef;
  const bool created = m_pages[n] == nullptr;
  if (created) {
    int32_t rootId = 0;
    TPage* page = createPage(n, &rootId);
    if (!page) return 0;
    TResourceReader* reader = resources->getReader();
    TRef loaded(reader ? reader->loadWindow(rootId, false) : nullptr);
    auto* form = dynamic_cast<TWindow*>(loaded.get());
    if (!form) {
      // A form that cannot be read shows nothing rather than a page without one.
      dropPage(n);
      return 0;
    }
    formRef.assign(form);
    form->setNotificationHandler(page);
    page->setForm(form);
    pageRef.assign(page);
    page->applyRecord(*pageRecord(n));
    page->onCreate();
  } else {
    pageRef.assign(m_pages[n]);
    formRef.assign(m_pages[n]->getForm());
  }
  auto* page = pageRef.as<TPage>();
  auto* form = formRef.as<TWindow>();
  page->onShow(0);
  pause();

  const PageShow show = pageRecord(n)->show;
  if (show != PageShow::Slide) {
    if (!created && show == PageShow::Home) {
      // Home: the pages above the start page close; its form is not pushed
      // a second time.
      closeAll();
      page->onShow(0);
    } else if (!created) {
      windows->replaceTopWindow(form, nullptr);
    } else {
      windows->pushWindow(form, nullptr);
      page->onFirstShown();
    }
  } else {
    TWindowTransition copy;
    form->getTransition(copy);
    copy.showEffect = flag == 1 ? kSlideEffectForward : kSlideEffectOther;
    if (!created) {
      windows->replaceTopWindow(form, &copy);
    } else {
      if (windows->indexOf(form) >= 0) return 1;
      windows->pushWindow(form, &copy);
      page->onFirstShown();
    }
  }
  TMainApplication::clearBusy();
  return 1;
}

void TPageManager::removeForm(TWindow* form, const TWindowTransition* transition) {
  TWindowStack* windows = stack();
  if (!windows || !form) return;
  const int at = windows->indexOf(form);
  if (at < 0) return;
  if (at == windows->size() - 1) {
    windows->removeWindow(transition, true);
    return;
  }
  // Below a box or a dialog: the form leaves without a transition, and the
  // window on top stays where it is.
  windows->forgetComponent(form);
  form->setFocus(false, nullptr);
  form->clearShownFlag();
  windows->removeAt(at);
  windows->markAllDirty();
}

int TPageManager::closePage(int n, int flag) {
  pause();
  if (!isPageNumber(n) || !m_pages[n]) return 1;
  // The entry goes first, so that the page's handlers that the removal runs
  // find it closed already; the holders keep page and form to the end.
  TRef pageRef(m_pages[n]);
  TRef formRef(m_pages[n]->getForm());
  dropPage(n);
  checkPersonalValues();
  auto* form = formRef.as<TWindow>();
  TWindowStack* windows = stack();

  const PageClose close = pageRecord(n)->close;
  if (close == PageClose::Direct) {
    removeForm(form, nullptr);
    return 1;
  }
  TWindowTransition copy;
  const TWindowTransition* record = nullptr;
  if (flag == 0 && form) {
    form->getTransition(copy);
    copy.hideEffect = -1;
    if (windows) clearShowEffectBelow(windows, windows->size());
    m_closing = 1;
    record = close == PageClose::Slide ? nullptr : &copy;
  }
  removeForm(form, record);
  m_closing = 0;
  return 1;
}

bool TPageManager::anyPersonalPageOpen() const {
  for (int n = 1; n < kPageCount; ++n)
    if (m_pages[n] && isPageNumber(n) && pageRecord(n)->personal) return true;
  return false;
}

void TPageManager::checkPersonalValues() {
  if (m_checkPosted) return;
  m_checkPosted = host::postTask([] {
    TPageManager* manager = g_manager;
    if (!manager) return;
    manager->m_checkPosted = false;
    if (manager->anyPersonalPageOpen()) return;
    TDataStore::getInstance()->endBooking(BookingEnd::PersonalDone);
    // What the pages drew is kept converted for the next paint: a label of
    // theirs may have shown a number.
    CZimGraphics::forgetDrawnTexts();
  });
}

int TPageManager::closeAll() {
  checkPersonalValues();
  TDataStore::getInstance()->releaseConnection();
  if (TWindowStack* windows = stack()) {
    for (int i = windows->size() - 1; i >= 1; --i) {
      if (i > windows->size() - 1) continue;
      TRef windowRef(windows->getWindowAt(i));
      auto* window = windowRef.as<TWindow>();
      const int n = pageOfWindow(window);
      TWindowTransition copy;
      window->getTransition(copy);
      copy.hideEffect = -1;
      clearShowEffectBelow(windows, i);
      // Boxes and dialogs above the pages go with them: home shows the start
      // page alone.
      removeForm(window, &copy);
      if (n) dropPage(n);
    }
  }
  if (CZimGraphics::isRotatedGraphics()) CZimGraphics::setRotateGraphics(false, true);
  return 1;
}
