#pragma once
// The look of the standard (picker) dialog: a dialog look that places the
// dialog at the skin's box, shows the page beside the title, lays the item
// grid out in two or three columns with one cell of an image sheet per item,
// supplies the skin's default items when the dialog has none and dresses
// the input field once per layout.
#include "base/TClassDecl.h"
#include "uiset/LookRecord.h"
#include "uiset/YuxsUiDialog.h"

class TObjectVector;
class TStandardDialog;

class YuxsUiStandardDialog : public YuxsUiDialog {
  QEV_CLASS(YuxsUiStandardDialog, YuxsUiDialog, kindOf::base | kindOf::chain);

 public:
  // The string array of the skin file holding the default items.
  static constexpr int kDefaultItemsLocalId = 0x122;

  YuxsUiStandardDialog();

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  TObjectVector* getDefaultItems() const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiStandardDialog>> members();
  void layoutItems(TStandardDialog* dialog);
  void dressInputField(TStandardDialog* dialog);

  TRef m_itemSheet;
  TRectangle m_contentMargins;
  int m_itemWidth = 0;
  int m_itemHeight = 0;
  int m_itemHGap = 0;
  int m_itemVGap = 0;
  TRef m_itemFont;
  int m_itemColor = 0;
  int m_inputMargin = 0;
  int m_inputHeight = 0;
  TRef m_inputBackgrounds[3];  // the field look's 14020, 14018, 14019
  TRef m_inputFont;
  TRectangle m_inputRect;
  int m_sheetColumns = 0;
  int m_sheetRows = 0;
  TRef m_defaultItems;
  int m_defaultItemCount = 0;
};
