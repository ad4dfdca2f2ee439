#pragma once
// The look of scroll panes: outline insets around the content, the scroll
// bar's width, gap and step, a background of its own and the look of the
// pane's scroll bar. It shifts the children inside the insets once, sizes
// and feeds the bar, keeps the offset in range and paints the children in
// view with the focused one on top. The list look derives from it.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TScrollPane;
class YuxsUiScrollBar;

class YuxsUiScrollPane : public TComponentUi {
  QEV_CLASS(YuxsUiScrollPane, TComponentUi, kindOf::base | kindOf::chain);

 public:
  YuxsUiScrollPane();

  TBackground* getBackground(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  static bool isClass(const TClass* record) { return record == &s_class; }

  YuxsUiScrollBar* getScrollBarLook() const;
  const TRectangle& getOutlineInsets() const { return m_insets; }
  int getBarWidth() const { return m_barWidth; }
  int getBarGap() const { return m_barGap; }
  int getScrollStep() const { return m_step; }

 protected:
  // Clip to the pane and its background; false when the pane is out of the
  // clip. With a snapshot the snapshot and bar are drawn and done is set.
  bool paintFrame(TScrollPane* pane, CZimGraphics* graphics, const TRectangle& bounds, bool& done);
  // The bar when the pane's bar is enabled and shows (always in key mode).
  static bool paintBar(TScrollPane* pane, CZimGraphics* graphics);
  // After painting in touch mode a showing bar starts its delayed hiding.
  static void releaseBar(TScrollPane* pane);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiScrollPane>> members();
  TRectangle m_insets;
  TRef m_barLook;
  TRef m_background;
  int m_barWidth = 0;
  int m_barGap = 0;
  int m_step = 0;
};
