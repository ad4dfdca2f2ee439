#pragma once
// The look of sliding tab strips: the left and right arrows at the ends,
// between them the pane of tabs, as wide as whole tabs fit and centred; the
// selected tab on its own background in the selected colour, the others in
// the tab colour; each arrow shown only while there is more to scroll on
// its side. A tab width of 0 lays out and draws no pane.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TSlidingTab;

class YuxsUiSlidingTab : public TComponentUi {
  QEV_CLASS(YuxsUiSlidingTab, TComponentUi, kindOf::base | kindOf::chain);

 public:
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The pane's bounds in a strip w wide and h high; false when the tab
  // width gives no pane.
  bool paneBounds(int width, int height, TRectangle& out) const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiSlidingTab>> members();
  // The tab look (selected or not), made on first use from the tab's look.
  TComponentUi* tabLook(TComponent* tab, bool selected);
  void paintArrow(TSlidingTab* strip, bool left, bool shown, CZimGraphics* graphics);

  TRef m_font;                   // 101000
  int m_color = 0xFCFCFC;        // 101001
  int m_selectedColor = 0x255AC5;  // 101002
  int m_arrowWidth = 10;         // 101003
  int m_tabWidth = 44;           // 101004
  TRef m_background;             // 101005
  TRef m_selectedBackground;     // 101006
  TRef m_leftArrow;              // 101007
  TRef m_leftArrowPressed;       // 101008
  TRef m_rightArrow;             // 101009
  TRef m_rightArrowPressed;      // 101010
  TRef m_tabLook;
  TRef m_selectedTabLook;
};
