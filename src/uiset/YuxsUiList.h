#pragma once
// The look of lists: rows one under the other inside the pane's insets,
// each row's image (sheet cell, single icon, thumbnail frame or choice mark)
// and text fonts and colours chosen from its state, the list's selection
// mode and item style; a focus bar behind the highlighted row, optional
// alternating row colours and separator lines, then the scroll bar. The
// look keeps nothing of a particular list.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "uiset/YuxsUiScrollPane.h"

class TList;
class TImage;
class TFont;

class YuxsUiList : public YuxsUiScrollPane {
  QEV_CLASS(YuxsUiList, YuxsUiScrollPane, kindOf::base | kindOf::chain);

 public:
  YuxsUiList();

  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The icon-sheet cell size: zero without a sheet or with no columns/rows.
  void sheetCell(int& cw, int& ch) const;
  int getRowHeight() const { return m_rowHeight; }
  int getCellCount() const { return m_cellCount; }

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiList>> members();
  void applyItemFonts(TList* list);
  void markCell(TList* list, int mode, int& cw, int& ch, TImage*& normal, TImage*& lit, TImage*& off) const;
  void paintSeparators(CZimGraphics* graphics, const TRectangle& row);
  TImage* img(int id) const;
  TFont* font(int id) const;

  // Images and backgrounds by property id (13000-13040), null when none.
  TRef m_refs[41];
  int m_evenColor = 0, m_oddColor = 0, m_separatorColor = 0;
  int m_imageMargin = 0, m_spare = 0, m_textGap = 0, m_rowHeight = 0, m_thumbRowHeight = 0;
  int m_lineSpacing = 0, m_textLines = 0;
  int m_columns = 0, m_rows = 0, m_cellCount = 0;
  int m_color = 0, m_focusedColor = 0, m_disabledColor = 0;
  bool m_alternating = true;
  bool m_separators = true;
  int m_separatorThickness = 0;
};
