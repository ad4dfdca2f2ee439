#pragma once
// The program with the reservation menu (page 3) and the program information
// (page 22) as the application builds them; every other page, the start page
// included, is a recording page over its real form, so that nothing else
// starts requests. Screenshots of the real surface.
#include "PagesFixture.h"

#include <string>

#include "app/pages/spine/PageTable.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/browsing/TPageQevInfo.h"
#include "app/pages/booking/TPageRsv.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "host/CodePage.h"
#include "support/Golden.h"
#include "ui/IAnimationManager.h"
#include "ui/TWindowStack.h"
#include "widgets/TLabel.h"

namespace pagestest {

// Whether real input reaches the top window now: no screen transition runs
// and no animation of the top window holds input back (the stack drops
// input meanwhile). Window tests wait for this before they click.
inline bool inputTaken() {
  TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
  if (!stack || stack->isTransitionRunning()) return false;
  TWindow* top = stack->getTopWindow();
  IAnimationManager* animations = top ? top->getAnimationManager() : nullptr;
  return !(animations && animations->countActive() > 0 && animations->blocksInput());
}

inline TPage* makeMenuPages(int n) {
  if (n == PAGE_RSV || n == PAGE_QEV_INFO) return pageLine(n)->make();
  return new RecordingPage(n);
}

class MenuPagesFixture : public PagesFixture {
 protected:
  bool recordingPages() const override { return false; }
  void prepareFolder() override { TPageManager::setPageFactory(&makeMenuPages); }

  TPageRsv* menu() const { return dynamic_cast<TPageRsv*>(manager_->getPage(PAGE_RSV)); }
  TPageQevInfo* info() const { return dynamic_cast<TPageQevInfo*>(manager_->getPage(PAGE_QEV_INFO)); }
  TAppMessageBox* boxOnTop() const { return dynamic_cast<TAppMessageBox*>(stack_->getTopWindow()); }
  static std::string messageOf(TAppMessageBox* box) {
    auto* message = box ? dynamic_cast<TLabel*>(box->getPart(1)) : nullptr;
    return message ? std::string(message->getText().c_str()) : std::string();
  }
  static std::string cp949(const char* utf8) { return host::utf8ToCp949(utf8); }

  // Shows page n as its opener does and lets the stack settle.
  void open(int n) {
    ASSERT_NE(app_->showPage(n, 1), 0) << n;
    host::headless::pump();
  }
  // A tap at the centre of a component of page n's form, through the host's
  // stylus input.
  void tap(int n, uint32_t id) {
    TPage* page = manager_->getPage(n);
    ASSERT_NE(page, nullptr) << n;
    TComponent* c = page->getForm()->findComponentById(id);
    ASSERT_NE(c, nullptr) << std::hex << id;
    TRectangle r;
    c->getBounds(r);
    int x = r.getX() + r.getWidth() / 2;
    int y = r.getY() + r.getHeight() / 2;
    for (TComponent* p = c->getParent(); p; p = p->getParent()) {
      TRectangle pr;
      p->getBounds(pr);
      x += pr.getX();
      y += pr.getY();
    }
    host::headless::stylusDown(x, y);
    host::headless::pump();
    host::headless::stylusUp(x, y);
    host::headless::pump();
  }
  // Both strokes are sent; true when either was taken.
  bool backKey() {
    const bool down = key(TEvent::KEY_DOWN, ZIM_KEY_BACK);
    const bool up = key(TEvent::KEY_UP, ZIM_KEY_BACK);
    return down || up;
  }

  ::testing::AssertionResult screenMatches(const std::string& name) {
    TRectangle screen;
    stack_->getScreenRect(screen);
    // Layouts settle in the first paint; the second shows the result.
    stack_->paint(screen, false, false);
    stack_->paint(screen, false, false);
    return qevtest::matchesGolden(name, stack_->getGraphics()->lockBuffer(), screen.getWidth(),
                                  screen.getHeight(), screen.getWidth());
  }
};

}  // namespace pagestest
