#pragma once
// A small modeless dialog with a title, a percentage text and a progress
// bar (388 x 328): the start page shows it while it loads the film lists.
#include "base/TRef.h"
#include "base/TString.h"
#include "widgets/TDialog.h"

class TContainer;
class TLabel;

class TProgressDialog : public TDialog {
 public:
  // Where the bar's fill stands; its width shows the percentage.
  static constexpr int kFillX = 50;
  static constexpr int kFillY = 188;
  static constexpr int kFillWidth = 288;
  static constexpr int kFillHeight = 24;

  explicit TProgressDialog(const char* title);
  ~TProgressDialog() override;

  // "p%" and a fill p * 2.88 pixels wide (single precision, truncated);
  // nothing is clamped or repainted.
  void setPercent(int percent);

  TLabel* getTitleLabel() const;
  TLabel* getPercentLabel() const;
  TContainer* getFill() const;

 private:
  void build();

  TString m_title;
  TRef m_titleLabel;
  TRef m_percentLabel;
  TRef m_fillBackground;
  TRef m_fill;
};
