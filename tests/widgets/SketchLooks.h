/*
 * Each look draws a widget afresh from its current state in paint() and keeps nothing between
 * paints; only the fonts are cached, in font(). The looks for the time picker, calendar and picker
 * dialog first call PanelLook::paint(), which fills the whole bounds and draws the title bar, and
 * then add their content on top, so that call has to stay first. They return after the panel if
 * the component is of another type. Positions are offsets from the component's own bounds, and
 * drawing goes through box() and text(), which set the colours they need.
 */
#pragma once
// Plain looks that sketch a widget's state for reference screenshots before
// the skin's looks exist: panels, bars, buttons with their captions, the
// time picker's fields, the calendar's month grid and the picker's items.
// Text is NanumGothic through the program's own fonts.
#include <string>

#include "base/TFont.h"
#include "base/TRef.h"
#include "graphics/CZimGraphics.h"
#include "host/CodePage.h"
#include "ui/TComponentUi.h"
#include "widgets/TButton.h"
#include "widgets/TCalendar.h"
#include "widgets/TFrame.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TTextField.h"
#include "widgets/TTimePicker.h"

namespace sketch {

constexpr uint32_t kSurface = 0xFFFFFF;
constexpr uint32_t kSeparator = 0xE2E5EA;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kSecondary = 0x666666;
// Cells and buttons filled with this colour switch their text to kSurface, since accent text would
// vanish on them.
constexpr uint32_t kAccent = 0x255AC5;
constexpr uint32_t kBar = 0x213556;
constexpr uint32_t kBarText = 0xFCFCFC;

// Fonts are made on first use and stay owned by the static table, so callers must not release the
// result. The slot is the low six bits of px: sizes 0 to 63 have their own slots, while 64 would
// share the slot of 0 and get whichever font was made first. Keep px below 64.
inline TFont* font(int px, bool bold) {
  static TRef fonts[2][64];
  TRef& slot = fonts[bold ? 1 : 0][px & 63];
  if (!slot) slot.assign(new TFont("DEFAULT", px, bold ? TFont::FONT_STYLE_BOLD : TFont::FONT_STYLE_PLAIN, 0));
  return slot.as<TFont>();
}

// Text given in UTF-8, centred in the box or from its left edge.
inline void text(CZimGraphics* g, const TRectangle& box, const std::string& utf8, uint32_t colour, int px,
                 bool bold, bool centred = true) {
  // Measuring and drawing both take CP949 bytes and a byte count, so the conversion comes first. A
  // Korean syllable is three bytes in UTF-8 but two in CP949, so the length has to come from the
  // converted string.
  const std::string cp = host::utf8ToCp949(utf8);
  TFont* f = font(px, bold);
  g->setFont(f);
  g->setColor(TColor(colour));
  const int w = f->getStringWidth(cp.c_str(), static_cast<int>(cp.size()));
  // A text 40 wide in a box of 168 starts 64 in. Text wider than the box gets a negative offset
  // and sticks out on both sides, as nothing here clips it.
  const int x = centred ? box.getX() + (box.getWidth() - w) / 2 : box.getX() + 8;
  const int y = box.getY() + (box.getHeight() - f->getHeight()) / 2;
  g->drawString(CZimPoint(x, y), cp.c_str(), static_cast<int>(cp.size()));
  // Takes the cached font off the graphics, so later drawing does not go on with it by accident.
  g->setFont(nullptr);
}

// The fill comes before the outline because it covers the whole rectangle and would paint over the
// border. The graphics is left with the border colour.
inline void box(CZimGraphics* g, const TRectangle& r, uint32_t fill, uint32_t border) {
  g->setColor(TColor(fill));
  g->fillRect(r);
  g->setColor(TColor(border));
  g->drawRect(r);
}

inline TRectangle boundsOf(TComponent* c) {
  TRectangle b;
  c->getBounds(b);
  return b;
}

// A white panel with a navy title bar across its top (frames and dialogs).
class PanelLook : public TComponentUi {
 public:
  bool paint(TComponent* component, CZimGraphics* g) override {
    const TRectangle b = boundsOf(component);
    box(g, b, kSurface, kSeparator);
    // Only frames have a title; other components get the bare panel.
    if (auto* frame = dynamic_cast<TFrame*>(component)) {
      // The bar is 48 high, so the derived looks start their content at 56 or lower.
      const TRectangle bar(b.getX(), b.getY(), b.getWidth(), 48);
      g->setColor(TColor(kBar));
      g->fillRect(bar);
      const TString title = frame->getTitle();
      text(g, bar, std::string(host::cp949ToUtf8(title.c_str(), title.length())), kBarText, 22, true);
    }
    return false;
  }
};

// A button: outlined, or filled with the accent while it shows its pressed
// look.
class ButtonLook : public TComponentUi {
 public:
  bool paint(TComponent* component, CZimGraphics* g) override {
    const TRectangle b = boundsOf(component);
    // The visible focus flag alone decides the look; no touch state is read here.
    const bool pressed = component->isFocusVisible();
    box(g, b, pressed ? kAccent : kSurface, pressed ? kAccent : kSeparator);
    if (auto* button = dynamic_cast<TButton*>(component)) {
      const TString t = button->getText();
      text(g, b, host::cp949ToUtf8(t.c_str(), t.length()), pressed ? kSurface : kAccent, 22, true);
    }
    return false;
  }
};

// The time picker's five fields between their arrows; the selected one in
// the accent.
class TimePickerLook : public PanelLook {
 public:
  bool paint(TComponent* component, CZimGraphics* g) override {
    PanelLook::paint(component, g);
    auto* picker = dynamic_cast<TTimePicker*>(component);
    if (!picker) return false;
    const TRectangle b = boundsOf(component);
    // The 12-hour value is 0 at both noon and midnight, and only noon is turned into 12: 12:05
    // shows the digits 1 2 0 5, while 00:05 shows 0 0 0 5.
    const int hour = picker->getHour12() == 0 && picker->isPm() ? 12 : picker->getHour12();
    // The order has to match the indices of getSelectedField(): half of the day, hour tens, hour
    // ones, minute tens, minute ones.
    const std::string fields[5] = {picker->isPm() ? "오후" : "오전", std::to_string(hour / 10),
                                   std::to_string(hour % 10), std::to_string(picker->getMinute() / 10),
                                   std::to_string(picker->getMinute() % 10)};
    const int widths[5] = {96, 48, 48, 48, 48};
    int x = b.getX() + (b.getWidth() - 96 - 4 * 48 - 3 * 8 - 24) / 2;
    const int y = b.getY() + 96;
    for (int i = 0; i < 5; ++i) {
      // The colon stands before the minute's tens and takes 24 pixels. It is no field, so it
      // shifts x but not the index.
      if (i == 3) {
        text(g, TRectangle(x, y, 24, 64), ":", kText, 32, true);
        x += 24;
      }
      const TRectangle cell(x, y, widths[i], 64);
      const bool selected = picker->getSelectedField() == i;
      box(g, cell, selected ? kAccent : kSurface, selected ? kAccent : kSeparator);
      text(g, cell, fields[i], selected ? kSurface : kText, i == 0 ? 24 : 32, true);
      if (selected) {
        // Both arrows keep 4 pixels from the 64-high cell: the upper box ends at y - 4 and the
        // lower one starts at y + 68.
        text(g, TRectangle(x, y - 36, widths[i], 32), "▲", kAccent, 20, false);
        text(g, TRectangle(x, y + 68, widths[i], 32), "▼", kAccent, 20, false);
      }
      x += widths[i] + 8;
    }
    return false;
  }
};

// The calendar's month: its heading, the weekday row and the days, the
// selected one in the accent.
class CalendarLook : public PanelLook {
 public:
  bool paint(TComponent* component, CZimGraphics* g) override {
    PanelLook::paint(component, g);
    auto* calendar = dynamic_cast<TCalendar*>(component);
    if (!calendar) return false;
    const TRectangle b = boundsOf(component);
    const TTimeSpan& date = calendar->getDate();
    const int year = date.getYear(), month = date.getMonth();
    text(g, TRectangle(b.getX(), b.getY() + 56, b.getWidth(), 40),
         std::to_string(year) + "년 " + std::to_string(month) + "월", kText, 24, true);
    const char* const days[7] = {"일", "월", "화", "수", "목", "금", "토"};
    const int cell = 52;
    // In a dialog 416 wide the seven columns take 364, which leaves 26 on either side.
    const int left = b.getX() + (b.getWidth() - 7 * cell) / 2;
    const int top = b.getY() + 104;
    for (int i = 0; i < 7; ++i)
      text(g, TRectangle(left + i * cell, top, cell, 32), days[i], i == 0 ? 0xD62828 : kSecondary, 20, false);
    // The weekday of the 1st, counted from Sunday as 0, is the number of empty slots before it.
    const int first = TTimeSpan(year, month, 1, 0, 0, 0, 0).getDayOfWeek();
    const int count = TTimeSpan::getDaysInMonth(year, month);
    for (int d = 1; d <= count; ++d) {
      // February 2010 begins on a Monday, so first is 1 and the 14th gets slot 14: column 0, row
      // 2. Row 5 is the last one a month can reach, with 31 days from a Saturday (slot 36).
      const int slot = first + d - 1;
      const TRectangle r(left + (slot % 7) * cell, top + 36 + (slot / 7) * 44, cell, 44);
      const bool selected = d == date.getDay();
      // The mark is inset in its cell and drawn before the number, which would otherwise be
      // covered.
      if (selected) box(g, TRectangle(r.getX() + 4, r.getY() + 2, cell - 8, 40), kAccent, kAccent);
      // Selection is tested before the Sunday column, so a selected Sunday is kSurface on the
      // accent, not red.
      text(g, r, std::to_string(d), selected ? kSurface : (slot % 7 == 0 ? 0xD62828 : kText), 22, selected);
    }
    return false;
  }
};

// The picker: the edit field's text under the title and its items in a
// grid of three columns, page by page.
class PickerLook : public PanelLook {
 public:
  bool paint(TComponent* component, CZimGraphics* g) override {
    PanelLook::paint(component, g);
    auto* picker = dynamic_cast<TStandardDialog*>(component);
    if (!picker) return false;
    const TRectangle b = boundsOf(component);
    const TRectangle field(b.getX() + 16, b.getY() + 60, b.getWidth() - 32, 48);
    box(g, field, kSurface, kAccent);
    const TString typed = picker->getText();
    // The bar after the text stands in for the caret. The text is left-aligned, so the bar moves
    // right as text is added.
    text(g, field, host::cp949ToUtf8(typed.c_str(), typed.length()) + "|", kText, 22, false, false);
    // Indexed by the grid's children below, so the grid may have at most 12.
    const char* const keys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
    TContainer* grid = picker->getGrid();
    // For a width of 400 this is 368 / 3 = 122, and the cells are drawn 114 wide to leave gaps of
    // 8.
    const int w = (b.getWidth() - 32) / 3;
    // Without a grid no cells are drawn, but the edit field and the page line still are.
    for (int i = 0; grid && i < grid->getChildCount(); ++i) {
      auto* label = dynamic_cast<TLabel*>(grid->getChildAt(i));
      // Child 4 falls in column 1, row 1: 138 right of and 172 below the dialog's corner when w is
      // 122.
      const TRectangle r(b.getX() + 16 + (i % 3) * w, b.getY() + 120 + (i / 3) * 52, w - 8, 44);
      box(g, r, kSurface, kSeparator);
      text(g, TRectangle(r.getX(), r.getY(), 28, r.getHeight()), keys[i], kSecondary, 18, false);
      // A child that is no label keeps its box and key and gets an empty caption.
      const TString caption = label ? label->getText() : TString();
      text(g, r, host::cp949ToUtf8(caption.c_str(), caption.length()), kText, 24, true);
    }
    std::string page = std::to_string(picker->getPage()) + " / " + std::to_string(picker->getPageCount());
    text(g, TRectangle(b.getX(), b.getY() + b.getHeight() - 40, b.getWidth(), 32), page, kSecondary, 20, false);
    return false;
  }
};

}  // namespace sketch
