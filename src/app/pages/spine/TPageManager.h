#pragma once
// Owns the pages: a page is made on its first show (its form read from the
// resource files by its root id, the page made the form's handler and the
// form pushed on the window stack) and deleted when it is closed; "home"
// closes every page above the start page. The manager also chooses the
// screen transitions between pages. Process-wide, UI thread only.
#include <cstdint>

#include "app/pages/spine/TPageNumber.h"

class TPage;
class TWindow;
class TWindowStack;

class TPageManager {
 public:
  // The pause before every show and close touches the stack.
  static constexpr int kPauseMs = 100;
  // The manager's forward slides.
  static constexpr int kSlideEffectForward = 14;
  static constexpr int kSlideEffectOther = 15;

  static TPageManager* getInstance();
  // Releases every page and forgets the instance (the end of the program,
  // tests); windows stay where they are.
  static void destroyInstance();

  TPageManager(const TPageManager&) = delete;
  TPageManager& operator=(const TPageManager&) = delete;

  // Page n, null when it does not exist or n is not 0 to 22.
  TPage* getPage(int n) const;
  // The factory: makes page n (1 to 22 but 16) when it does not exist and
  // answers it, null when it existed already or n names no page; the root id
  // is written whenever n names a page.
  TPage* createPage(int n, int32_t* rootId);
  // Non-zero when shown; 0 for a number that names no page or a page that
  // could not be made. flag 1 slides with effect 14, otherwise 15.
  virtual int showPage(int n, int unused, int flag);
  // Closes page n (nothing when it does not exist); flag 0 without the
  // transition for most pages. Answers 1.
  int closePage(int n, int flag);
  // Closes every window above the bottom one, releases the connection and
  // turns rotation off. Answers 1.
  int closeAll();

  bool isClosing() const { return m_closing != 0; }
  // True while a page whose record is personal is open.
  bool anyPersonalPageOpen() const;
  // The page whose form is this window, 0 when none.
  int pageOfWindow(TWindow* window) const;

  // The pause is a setting of the manager so that tests can shorten it.
  void setPauseMs(int ms) { m_pauseMs = ms; }
  // What makes the page object of a number (tests put recording pages in);
  // null restores the application's own.
  using PageFactory = TPage* (*)(int n);
  static void setPageFactory(PageFactory factory);

 protected:
  TPageManager();
  virtual ~TPageManager();

 private:
  static TWindowStack* stack();
  void pause() const;
  // Releases page n's object and clears its entry.
  void dropPage(int n);
  // Takes the form of page n off the stack, with this transition when it is
  // the top window, else out of the stack's middle without events.
  void removeForm(TWindow* form, const struct TWindowTransition* transition);

  // After a page closed, once the current event has run (a page that
  // closes itself before it opens the next is no way out): no personal page
  // open any more wipes the personal values.
  void checkPersonalValues();

  TPage* m_pages[kPageCount] = {};
  uint8_t m_closing = 0;
  bool m_checkPosted = false;
  int m_pauseMs = kPauseMs;
};
