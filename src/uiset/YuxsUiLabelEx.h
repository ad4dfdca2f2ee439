#pragma once
// The look of extended labels: it breaks the label's text into lines itself
// (keeping the label's reserved rectangle free, the text flowing beside it
// or below it), sizes the label to one line or to all of them, and draws
// the lines with the graphics' own string drawing in a colour by state.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TFont;

class YuxsUiLabelEx : public TComponentUi {
  QEV_CLASS(YuxsUiLabelEx, TComponentUi, kindOf::base | kindOf::chain);

 public:
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  TFont* getFont() const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiLabelEx>> members();
  TRef m_font;               // 100000, stored even when null
  int m_focusedColor = 0;    // 100001
  int m_focusableColor = 0;  // 100002
  int m_disabledColor = 0;   // 100003
  int m_lineHeight = 0;      // 100004
  int m_lineSpacing = 0;     // 100005
  TRectangle m_insets;       // 100006 (left, top, right, bottom)
};
