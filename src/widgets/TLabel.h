#pragma once
// A text on one line or wrapped over several, with an alignment, a line
// height and spacing, and a marquee: a text wider than the label scrolls
// sideways on a timer while the label shows focus (or always). The look
// draws it; the label keeps the state, owns the text layout and sizes itself
// to its text when its auto-size option is set.
#include <cstdint>

#include "base/ITimer.h"
#include "base/TClass.h"
#include "base/TClassDecl.h"
#include "base/TString.h"
#include "ui/TComponent.h"

class TTextLayout;
class TTimer;

class TLabel : public TComponent, public ITimer {
  QEV_CLASS(TLabel, TComponent, kindOf::root | kindOf::chain);

 public:
  // Marquee modes and states.
  enum MarqueeMode { MARQUEE_ON_FOCUS = 2, MARQUEE_ALWAYS = 3, MARQUEE_NEVER = 4 };
  enum MarqueeState { MARQUEE_IDLE = 0, MARQUEE_WAITING = 1, MARQUEE_SCROLLING = 2 };
  // Component event sent each time the scrolling text has passed and starts
  // again from the right edge.
  static constexpr int kEventMarqueeWrapped = 32;

  TLabel();
  explicit TLabel(const TString& text);
  ~TLabel() override;

  virtual void setAltTextEnabled(bool enabled);
  // Made on first use with the label's alignment; null when memory ran out.
  virtual TTextLayout* getTextLayout();
  virtual void setText(const TString& text);
  virtual void setAltText(const TString& text);
  virtual void restartMarqueeStep();

  using TComponent::setBounds;
  void setBounds(const TRectangle& rect) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  void setFocusVisible(bool visible, bool notify) override;
  bool doLayout() override;
  void onTimer(void* userData) override;

  TString getText();
  TString getAltText() const;
  bool isAltTextEnabled() const;
  int getAlignment() const;
  void setAlignment(int alignment);
  bool isMultiLine();
  void setMultiLine(bool multiLine);
  int getLineWidth(int line);
  void setLineHeight(int height, bool fixed);
  int getLineHeight();
  void setLineSpacing(int spacing, bool fixed);
  int getLineSpacing();

  void setMarqueeMode(int mode);
  int getMarqueeMode() const;
  void setMarqueeEntersFromRight(bool fromRight);
  bool isMarqueeEnteringFromRight() const;
  void setMarqueeStepInterval(int ms);
  int getMarqueeStepInterval() const;
  void setMarqueeStartDelay(int ms);
  int getMarqueeStartDelay() const;
  int getMarqueeState() const;
  int getMarqueeOffset() const;
  void setMarqueeOffset(int offset);
  void startMarquee();
  void stopMarquee();
  void resetMarquee();
  void updateMarquee();

 private:
  struct Record;
  TTimer* marqueeTimer();
  void setMarqueeState(int state);
  Record* m_record;
};
