#pragma once
// The look of multi-line text areas: the text field's look with the text
// following the area's vertical scroll position, a caret on its own line,
// and a scroll bar at the right drawn with a scroll-bar look of its own.
#include "base/TClassDecl.h"
#include "uiset/YuxsUiTextField.h"

class YuxsUiScrollBar;

class YuxsUiTextArea : public YuxsUiTextField {
  QEV_CLASS(YuxsUiTextArea, YuxsUiTextField, kindOf::base | kindOf::chain);

 public:
  YuxsUiTextArea();

  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  YuxsUiScrollBar* getScrollBarLook() const;
  // The caret of the area as painted, in the graphics coordinates of the
  // area's parent; empty when the area has no text layout.
  TRectangle caretRect(TComponent* component);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiTextArea>> members();
  int m_lineSpacing = 0;
  int m_barGap = 0;
  int m_barWidth = 0;
  int m_barRightMargin = 0;
  int m_spare = 0;
  TRef m_barLook;
};
