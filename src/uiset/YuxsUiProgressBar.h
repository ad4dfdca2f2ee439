#pragma once
// The look of progress bars: a nine-piece track inside the insets (its
// image's height fixes the bar's), a fill whose width follows the value, a
// track of its own for a bar that is disabled. The slider look derives
// from it.
#include "base/TClassDecl.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TImage;

class YuxsUiProgressBar : public TComponentUi {
  QEV_CLASS(YuxsUiProgressBar, TComponentUi, kindOf::base | kindOf::chain);

 public:
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // In the component's own coordinates; empty without a track image.
  TRectangle getBarRect(TComponent* component) const;
  // Empty without a fill, at or below the minimum, or for an empty range.
  virtual TRectangle getFillRect(TComponent* component, const TRectangle& bar);

 protected:
  TBackground* track() const;
  TBackground* disabledTrack() const;
  TBackground* fill() const;
  // The origin moves to the component and the clip to its overlap with the
  // component; false (and nothing changed) when they do not overlap.
  static bool enter(TComponent* component, CZimGraphics* graphics, TRectangle& savedClip, TRectangle& clip);
  static void leave(TComponent* component, CZimGraphics* graphics, const TRectangle& savedClip);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiProgressBar>> members();
  TRectangle m_insets;
  TRef m_track;
  TRef m_fill;
  TRef m_disabledTrack;
};
