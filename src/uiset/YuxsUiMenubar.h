#pragma once
// The look of menu bars: up to five image items and a "more" button in equal
// cells, with separators between them and a highlight behind the cell held
// down; its hit test names the cell under the pen.
#include "base/TClassDecl.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TMenubar;

class YuxsUiMenubar : public TComponentUi {
  QEV_CLASS(YuxsUiMenubar, TComponentUi, kindOf::base | kindOf::chain);

 public:
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  // The index of the cell under the point (relative to the bar), or -1.
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  int getCellCount() const { return m_cells; }
  int getCellWidth() const { return m_cellWidth; }
  // The x of cell i: a single cell is the bar's right half.
  int cellX(int index) const { return m_cellWidth * index + (m_cells == 1 ? m_cellWidth : 0); }

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiMenubar>> members();
  void computeCells(TMenubar* bar, int width);

  TRef m_background;
  TRef m_pressedBackground;
  TRef m_separator;
  TRef m_moreImage;
  TRef m_pressedMoreImage;
  int m_items = 0;
  int m_cells = 0;
  int m_cellWidth = 0;
  bool m_more = false;
};
