#pragma once
// The facts of one page, declared once next to its class (`kRecord`) and read
// through the page table (PageTable.h) by the page manager (creation, show and
// close rules), the application's back key and the tests' page factory.
#include <cstdint>

#include "app/pages/spine/TPageNumber.h"

// How the page manager shows the page.
enum class PageShow : uint8_t {
  Slide,  // with the manager's slide: effect 14 for flag 1, else 15
  None,   // without the manager's slide (the form's own show effect, none unless its resource sets one)
  Home,   // the bottom page: as None; shown again, it closes every page above it and hears onShow twice
};

// How closePage(n, flag) takes the page's form off the stack.
enum class PageClose : uint8_t {
  ByFlag,  // flag 1 with the form's own close transition, flag 0 without any
  Slide,   // the form's own close transition whatever the flag
  Direct,  // the form's own close transition, and nothing else touched (no repaint guard, the window
           // below keeps its show effect)
};

// What the back key does while the page's form is the top window.
enum class PageBack : uint8_t {
  ClosePage,         // the application closes the page with its form's own transition
  CloseToLandscape,  // the same, but without the transition while the landscape page is open below
  Quit,              // the program ends
  Ignore,            // consumed, nothing happens: the page is left by its buttons
  Page,              // the key goes on to the form and the page's event table (ON_BACK_KEY); a key
                     // the page does not take closes the page through the manager
};

// The busy cover (made to cover the screen and hidden) and the image label
// that shows the busy frames; 0 when the page has none.
struct PageBusy {
  uint32_t cover = 0;
  uint32_t label = 0;
};

// Areas that reach down to the bottom bar, and the bar, which sits on the
// task bar at the foot of the screen; 0 for none.
struct PageFit {
  uint32_t bar = 0;
  uint32_t areas[2] = {};
};

struct PageRecord {
  int number = 0;     // TPageNumber, 1 to 22
  uint32_t form = 0;  // the root id of the page's form (generated ids/<File>.h: <File>::Form)
  PageShow show = PageShow::Slide;
  PageClose close = PageClose::ByFlag;
  PageBack back = PageBack::ClosePage;
  PageBusy busy{};
  PageFit fit{};
  // The form's client container keeps its children's order for focus
  // (TContainer::setOptionFlag4).
  bool clientOptionFlag4 = false;
  // The page works with the personal values of a booking or of the user's
  // reservations (the resident number, the card, the certification): once
  // no such page is open, the store wipes them (TPageManager).
  bool personal = false;
};
