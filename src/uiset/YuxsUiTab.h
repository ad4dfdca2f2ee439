#pragma once
// The look of tab strips: a row of equal tabs inside the strip's insets,
// with a gap between neighbours, the selected tab on its own background and
// in its own colour; in spin mode the strip's spin box, drawn with the spin
// look this look owns.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class YuxsUiSpin;

class YuxsUiTab : public TComponentUi {
  QEV_CLASS(YuxsUiTab, TComponentUi, kindOf::base | kindOf::chain);

 public:
  YuxsUiTab();
  ~YuxsUiTab() override;

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  YuxsUiSpin* getSpinLook() const;
  // The bounds of tab i of n in a strip w wide and h high (relative to the
  // strip); the remainder of the division stays empty at the right end.
  TRectangle tabBounds(int index, int count, int width, int height) const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiTab>> members();
  TRef m_spinLook;                   // 77000
  TRef m_background;                 // 77001
  TRef m_selectedBackground;         // 77002
  TRef m_font;                       // 77003
  TRef m_focusedFont;                // 77004
  TRectangle m_insets;               // 77005 (left, top, right, bottom)
  int m_gap = 0;                     // 77006
  int m_color = 0;                   // 77007
  int m_selectedColor = 0;           // 77008
  TRef m_selectedDisabledBackground; // 77009
};
