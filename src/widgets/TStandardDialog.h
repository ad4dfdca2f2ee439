#pragma once
// The picker dialog a text field opens in its picker input mode: a title,
// an edit field holding a copy of the calling field's text, and a grid of 8
// or 12 labels showing one page of items (symbols or short texts). The keys
// "1" to "9", "*", "0" and "#" insert the item at that grid position, up
// and down turn the pages, select closes the dialog; on closing the edit
// field's text goes back into the calling field, kept in "dialog.caller".
// The look hands over the items (setContent) and shows the current page.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "widgets/TDialog.h"

class TObjectVector;
class TTextField;

class TStandardDialog : public TDialog {
  QEV_CLASS(TStandardDialog, TDialog, kindOf::base | kindOf::chain);

 public:
  enum : int { kEmptyBackEvent = 33 };
  enum : uint32_t { ID_TITLE_LABEL = 1, ID_GRID = 3, ID_EDIT_FIELD = 4 };
  static constexpr const char* kCallerProperty = "dialog.caller";

  TStandardDialog();
  TStandardDialog(const TString& title, int style);
  ~TStandardDialog() override;

  int getStyle() const;
  void setStyle(int style);
  int getPage() const;
  int getPageCount() const;
  int setContent(TObjectVector* content);
  // The items, page after page (never null once constructed).
  TObjectVector* getContent() const;
  void setTitleIconVisible(bool visible);
  void insertText(const TString& text);
  TString getText();
  void copyFieldFromCaller(int caret);
  TTextField* getEditField();
  TContainer* getGrid();
  // The text field that opened the dialog, or null.
  TTextField* getCaller();
  bool isModified() const;

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  // Leaving the stack writes the text back into the caller.
  bool clearShownFlag() override;
  // Always clears dialog flag 3.
  void setFlag3(bool on) override;

 private:
  void build(const TString& title, int style);
  int positionsPerPage() const;
  void setPage(int page);
  void repaintPage();
  void insertItemForKey(int key);
  bool passKey(int key, const TEvent& event, bool longPress);
  void leaveStack();
  static void takeFromCaller(TTextField* caller, TTextField* field);

  uint32_t m_flags = 0;
  TRef m_editField;
  TRef m_content;
};
