#pragma once
// Shared pieces of the menu, combo-box, spin and tab tests: test looks in
// the client's style (a menu look that places every level, the top level at
// the bottom of the screen on its side and a sub-menu beside its parent's
// focused item, lays out its rows and paints the whole menu with its item
// texts; the list look it hands out for the list margins; a spin look whose
// thirds are the previous arrow, the label and the next arrow), key presses
// on a stack, and the fixture file of their records compiled and opened.
#include <algorithm>
#include <string>

#include "WidgetFixture.h"
#include "base/TFont.h"
#include "base/TRef.h"
#include "graphics/CZimGraphics.h"
#include "support/TempProgramFolder.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TComponentUi.h"
#include "ui/TResourceReader.h"
#include "widgets/LookProperties.h"
#include "widgets/TList.h"
#include "widgets/TMenu.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"

namespace menutest {

// Answers the list margins {left, top, right, bottom}.
class MenuListLook : public widgettest::PlainLook {
 public:
  MenuListLook() : margins{0, 8, 0, 8} {}
  void* getProperty(int id) override {
    if (id == lookprop::kScrollPaneOutlineInsets) return margins;
    return widgettest::PlainLook::getProperty(id);
  }
  int32_t margins[4];
};

class MenuLook : public widgettest::PlainLook {
 public:
  static constexpr int kWidth = 224;
  static constexpr int kRowHeight = 64;
  static constexpr int kScreenWidth = 480;
  static constexpr int kBottom = 720;  // above the soft-key bar
  static constexpr int kSideMargin = 16;
  static constexpr int kOverlap = 12;

  MenuLook() : list_(new MenuListLook()) {}
  ~MenuLook() override {
    list_.release();
    font_.release();
  }
  MenuListLook* listLook() const { return list_.as<MenuListLook>(); }

  void* getProperty(int id) override {
    if (id == lookprop::kMenuListLookTop || id == lookprop::kMenuListLookSub) return list_.as<TComponentUi>();
    return nullptr;
  }

  // Where the look puts row i of a menu, on the screen.
  static TRectangle rowOnScreen(TMenu* menu, int i, const int32_t* margins) {
    TRectangle b;
    menu->getBounds(b);
    return TRectangle(b.getX(), b.getY() + margins[1] + i * kRowHeight, b.getWidth(), kRowHeight);
  }

  int layout(TComponent* component) override {
    ++layouts;
    auto* menu = dynamic_cast<TMenu*>(component);
    if (!menu) return 0;
    const int32_t* m = listLook()->margins;
    const int count = menu->getItemCount();
    TRectangle b;
    menu->getBounds(b);
    const int height = menu->isFitToItems() ? count * kRowHeight + m[1] + m[3] : b.getHeight();
    int x = menu->isRightSide() ? kScreenWidth - kSideMargin - kWidth : kSideMargin;
    int y = kBottom - height;
    if (TMenu* parent = menu->getParentMenu()) {
      TRectangle pb;
      parent->getBounds(pb);
      x = menu->isRightSide() ? pb.getRight() - kOverlap : pb.getX() - kWidth + kOverlap;
      x = std::clamp(x, 0, kScreenWidth - kWidth);
      const int focus = std::max(0, parent->getFocusIndex());
      y = std::clamp(pb.getY() + m[1] + focus * kRowHeight - m[1], 0, kBottom - height);
    }
    menu->setBounds(TRectangle(x, y, kWidth, height));
    TContainer* client = menu->getClientContainer();
    client->setBounds(TRectangle(0, 0, kWidth, height));
    TList* list = menu->getList();
    list->setBounds(TRectangle(0, 0, kWidth, height));
    for (int i = 0; i < count; ++i) {
      auto* row = static_cast<TContainer*>(list->getChildAt(i));
      row->setBounds(TRectangle(0, m[1] + i * kRowHeight, kWidth, kRowHeight));
      if (TComponent* icon = row->getChildAt(0)) icon->setBounds(TRectangle(kWidth - 48, 0, 48, kRowHeight));
      if (TComponent* content = row->getChildAt(1)) content->setBounds(TRectangle(0, 0, kWidth, kRowHeight));
    }
    // The bar's numbers as the carrier look sets them.
    TScrollBar* bar = list->getScrollBar();
    bar->setMaximum(m[1] + count * kRowHeight);
    bar->setPageSize(height - m[1] - m[3]);
    return 1;
  }

  bool paint(TComponent* component, CZimGraphics* g) override {
    ++paints;
    auto* menu = dynamic_cast<TMenu*>(component);
    if (!menu) return true;
    if (!font_) font_ = new TFont("DEFAULT", 24, TFont::FONT_STYLE_PLAIN, 0);
    auto* font = font_.as<TFont>();
    const int32_t* m = listLook()->margins;
    TRectangle b;
    menu->getBounds(b);
    g->setAlpha(255);
    g->setColor(TColor(0xFFFFFF));
    g->fillRect(b);
    g->setColor(TColor(0xB0B4BA));
    g->drawRect(b);
    TList* list = menu->getList();
    for (int i = 0; i < menu->getItemCount(); ++i) {
      const TRectangle row = rowOnScreen(menu, i, m);
      if (i == list->getFocusIndex()) {
        g->setColor(TColor(0x56BDFF));
        g->setAlpha(60);
        g->fillRect(TRectangle(row.getX() + 1, row.getY(), row.getWidth() - 2, row.getHeight()));
        g->setAlpha(255);
      }
      if (i > 0) {
        g->setColor(TColor(0xE2E5EA));
        g->fillRect(TRectangle(row.getX() + 12, row.getY(), row.getWidth() - 24, 1));
      }
      const std::string text = menu->getItemText(i).c_str();
      g->setFont(font);
      g->setColor(TColor(menu->isItemEnabled(i) ? 0x000000 : 0x9E9E9E));
      g->drawString(CZimPoint(row.getX() + 20, row.getY() + (kRowHeight - font->getHeight()) / 2), text.c_str(),
                    static_cast<int>(text.size()));
      g->setFont(nullptr);
      if (menu->getSubMenu(i)) chevron(g, row);
    }
    return true;
  }

 private:
  // A right-pointing chevron with 2-pixel strokes at the row's right end.
  static void chevron(CZimGraphics* g, const TRectangle& row) {
    g->setColor(TColor(0x9E9E9E));
    const int cx = row.getRight() - 28;
    const int cy = row.getY() + kRowHeight / 2;
    for (int t = 0; t < 2; ++t) {
      g->drawLine(CZimPoint(cx + t, cy - 8), CZimPoint(cx + 8 + t, cy));
      g->drawLine(CZimPoint(cx + 8 + t, cy), CZimPoint(cx + t, cy + 8));
    }
  }

  TRef list_;
  TRef font_;
};

// The menu and every sub-menu below it get the look; their lists the look's
// list look.
inline void dress(TMenu* menu, MenuLook* look) {
  menu->setUi(look, true);
  menu->getList()->setUi(look->listLook(), true);
  for (int i = 0; i < menu->getItemCount(); ++i) {
    if (TMenu* sub = menu->getSubMenu(i)) dress(sub, look);
  }
}

// Hit test: the left third is the previous arrow, the right third the next
// arrow, the rest the label.
class SpinLook : public widgettest::PlainLook {
 public:
  int contains(TComponent* component, const CZimPoint& point) override {
    TRectangle b;
    component->getBounds(b);
    if (!TRectangle(0, 0, b.getWidth(), b.getHeight()).contains(point)) return 0;
    if (point.x < b.getWidth() / 3) return lookprop::kSpinHitPrevious;
    if (point.x >= b.getWidth() * 2 / 3) return lookprop::kSpinHitNext;
    return 1;
  }
};

// A key's down and up on the stack; whether the down was taken.
inline bool pressKey(TWindowStack& stack, int key) {
  TEvent down = uitest::keyEvent(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(key));
  const bool taken = stack.processEvent(down);
  TEvent up = uitest::keyEvent(TEvent::KEY_UP, static_cast<ZimKeyValue>(key));
  stack.processEvent(up);
  return taken;
}

inline void touchAt(TWindowStack& stack, ZimTouchAction action, int x, int y) {
  TEvent e = uitest::touchEvent(action, x, y);
  stack.processEvent(e);
}

// The records of Menus.xml (file 22), compiled into the program folder and
// opened; null when that fails.
inline TResourceReader* openMenusFile(const qevtest::TempProgramFolder& folder) {
  folder.write("resources/.keep", "");
  if (restest::rescomp(QEV_FIXTURES_DIR "/widgets/menus/Menus.xml", folder.path() + "resources/Menus.res") != 0)
    return nullptr;
  auto* reader = new TResourceReader();
  if (!reader->addFile("resources\\Menus.res", 0, 0)) {
    delete reader;
    return nullptr;
  }
  return reader;
}

}  // namespace menutest
