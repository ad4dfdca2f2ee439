#pragma once
// The look of combo boxes: a text field with a button image beside it and
// the list that opens below them inside the combo box's bounds. The look
// owns the looks it gives the text field and the list, lays the three parts
// out, moves the focus between them by the list's open state, switches the
// button image and the field's background between idle and active, and
// paints the parts. It paints no background of its own.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "uiset/LookRecord.h"
#include "ui/TComponentUi.h"

class YuxsUiList;
class YuxsUiTextField;

class YuxsUiComboBox : public TComponentUi {
  QEV_CLASS(YuxsUiComboBox, TComponentUi, kindOf::base | kindOf::chain);

 public:
  YuxsUiComboBox();

  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  YuxsUiTextField* getTextFieldLook() const;
  YuxsUiList* getListLook() const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiComboBox>> members();
  int m_listHeight = 0;
  TRef m_buttonImage;
  TRef m_activeButtonImage;
  TRef m_textFieldLook;
  TRef m_listLook;
};
