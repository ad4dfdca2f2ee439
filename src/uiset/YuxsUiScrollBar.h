#pragma once
// The look of scroll bars: a track and a thumb in one of two image sets (key
// mode or touch mode, as the application stands when painting), and the
// part of the bar under a point for the bar's touch handling.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class YuxsUiScrollBar : public TComponentUi {
  QEV_CLASS(YuxsUiScrollBar, TComponentUi, kindOf::base | kindOf::chain);

 public:
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The thumb inside bar rectangle b (vertical or not) for position p,
  // total t and visible amount v, moved across the bar by the inset.
  static TRectangle thumbRect(const TRectangle& b, bool vertical, int inset, int p, int t, int v);
  // The thumb of that bar as painted now (parent coordinates); empty
  // without a thumb image for the current mode.
  TRectangle getThumbRect(TComponent* bar) const;

 private:
  enum { kKeyTrackV, kKeyTrackH, kKeyThumbV, kKeyThumbH, kTouchTrackV, kTouchTrackH, kTouchThumbV, kTouchThumbH };
  TRef m_bg[8];
  int m_keyInset = 0;
  int m_touchInset = 0;
};
