#pragma once
// The look of pop-up menus: it sizes a menu to its items (or to a fixed
// size), stands a top-level menu on the soft-key bar and a sub-menu beside
// its parent's focused row, lays the item list out inside the level's
// insets with the level's own list look, gives every row that opens a
// sub-menu an arrow, lays out the title and paints background, list and
// title. Level 1 is a top-level menu, any other level a sub-menu.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "uiset/LookRecord.h"
#include "ui/TComponentUi.h"

class TMenu;
class YuxsUiList;

class YuxsUiMenu : public TComponentUi {
  QEV_CLASS(YuxsUiMenu, TComponentUi, kindOf::base | kindOf::chain);

 public:
  YuxsUiMenu();

  TBackground* getBackground(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The list look of the menu's level (level 1: the top-level one).
  YuxsUiList* listLookFor(TMenu* menu) const;
  int computeWidth(TMenu* menu);
  int computeHeight(TMenu* menu);
  CZimPoint computePosition(TMenu* menu, int width, int height);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiMenu>> members();
  bool topLevel(TMenu* menu) const;
  const TRectangle& insetsFor(TMenu* menu) const;

  TRef m_listLook;
  TRef m_subListLook;
  TRef m_arrow;
  TRef m_focusedArrow;
  TRef m_titleFont;
  int m_titleColor = 0;
  CZimPoint m_fixedSize;
  CZimPoint m_minSize;
  CZimPoint m_maxSize;
  int m_arrowGap = 0;
  int m_overlap = 0;
  int m_arrowMargin = 0;
  int m_titleHeight = 0;
  TRef m_background;
  TRef m_subBackground;
  TRectangle m_insets;
  TRectangle m_subInsets;
};
