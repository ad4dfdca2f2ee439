#pragma once
// A strip of named tabs with one selected tab. Below its limit (4 tabs by
// default) the tabs are image labels in a row; from the limit on they are
// the items of a spin box showing one name between two arrows, and the strip
// moves them between the two by itself. Left and right move the selection:
// a move is reported as event 32, a confirmation as event 33, both with the
// index. The row and the spin box are private parts, laid out and painted
// by the strip's look; they belong to no window.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TString.h"
#include "ui/TComponent.h"

class TContainer;
class TSpin;

class TTab : public TComponent {
  QEV_CLASS(TTab, TComponent, kindOf::root | kindOf::chain);

 public:
  enum : uint32_t { TFLAG_WRAP = 1u << 0, TFLAG_SPIN = 1u << 1 };
  static constexpr int kEventMoved = 32;      // argument: the selected index
  static constexpr int kEventConfirmed = 33;  // argument: the selected index
  static constexpr int kDefaultMaxTabs = 4;

  TTab();
  ~TTab() override;

  virtual bool isWrap();
  // Reaches the part in use only.
  virtual void setWrap(bool wrap);
  virtual int getSelectedIndex();
  // Sends event 32 and then event 33; false outside the tabs.
  virtual bool setSelectedIndex(int index);
  virtual int getTabCount();
  virtual TString getTabText(int index);
  virtual bool setTabText(int index, const TString& text);
  virtual int getMaxTabs();
  virtual void setMaxTabs(int count);
  virtual bool addTab(const TString& text);
  virtual bool insertTab(int index, const TString& text);
  virtual bool setTab(int index, const TString& text);
  virtual bool removeTab(int index);
  virtual bool removeTabByText(const TString& text);
  // Ends in row presentation.
  virtual bool removeAllTabs();
  virtual bool isSpinMode();
  // The flag only: no tab moves.
  virtual void setSpinMode(bool spin);
  virtual TContainer* getTabRow();
  virtual TSpin* getSpin();
  virtual void confirmSelection();

  using TComponent::setBounds;
  // The strip, the spin box and the row take the same rectangle.
  void setBounds(const TRectangle& rect) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;

 private:
  struct Record;
  void setTabFlag(uint32_t flag, bool on);
  bool hasTabFlag(uint32_t flag) const;
  bool toSpin();
  bool toRow();
  Record* m_tabRecord;
};
