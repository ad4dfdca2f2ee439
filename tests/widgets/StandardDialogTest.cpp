// The standard picker dialog and the text field's picker mode: pages,
// items by key and by tap, back on the edit field, the mode change by soft
// key 2, and the text going back into the calling field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "base/TRef.h"
#include "widgets/TImageLabel.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TTextField.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::keyEvent;
using uitest::touchEvent;

// Checks the picker dialog in two setups: built directly in a test and fed a numbered item list,
// or pushed by a text field whose input mode turns to 1. In the second, openPicker leaves the
// calling field in `field` and returns the dialog, so a test can act on one and look for the
// effect on the other. Keys go straight to the dialog's processKeyEvent, while closing is read
// from the window stack and written-back text from the field.
class StandardDialogTest : public widgettest::WidgetFixture {
 protected:
  // A field of every input mode with the given text, switched into the
  // picker mode: the dialog it pushed.
  TStandardDialog* openPicker(const char* text) {
    field = place(new TTextField(), TRectangle(0, 0, 480, 60));
    field->setFocusable(true);
    field->setOptionField6(0x1F);
    field->setText(TString(text));
    field->setCaretPosition(static_cast<int>(std::strlen(text)));
    // The picker is entered from mode 2, and the record is emptied in between, so that it holds
    // just the events of the switch to mode 1.
    field->setInputMode(2);
    handler->seen.clear();
    field->setInputMode(1);
    // Null when the top window is no picker dialog; callers assert on it before use.
    return dynamic_cast<TStandardDialog*>(stack.getTopWindow());
  }
  // Each text carries its own index, i0 to i(n-1), so an inserted text tells which item was
  // picked.
  static TObjectVector* items(int n) {
    auto* v = new TObjectVector();
    for (int i = 0; i < n; ++i) v->add(new TObjTString(TString(("i" + std::to_string(i)).c_str())));
    return v;
  }
  bool key(TStandardDialog* d, ZimKeyValue value, int subType = TEvent::KEY_DOWN) {
    TEvent e = keyEvent(static_cast<TEvent::KeyEventType>(subType), value);
    return d->processKeyEvent(e);
  }
  TTextField* field = nullptr;
};

TEST_F(StandardDialogTest, PagesTurnRoundAndKeysInsertTheirPositionsItem) {
  TStandardDialog dialog(TString("t"), 2);
  EXPECT_EQ(dialog.getGrid()->getChildCount(), 12);
  EXPECT_EQ(dialog.getPageCount(), 1);  // an empty list has one page
  dialog.setContent(items(30));
  // 30 items over 12 labels: 12 + 12 + 6, with pages counted from 1.
  EXPECT_EQ(dialog.getPageCount(), 3);
  EXPECT_TRUE(key(&dialog, ZIM_KEY_UP));
  EXPECT_EQ(dialog.getPage(), 3);
  EXPECT_TRUE(key(&dialog, ZIM_KEY_DOWN));
  EXPECT_EQ(dialog.getPage(), 1);
  key(&dialog, ZIM_KEY_DOWN);
  // Page 2 starts at index 12, so position 11 gives 12 + 11 = 23.
  EXPECT_TRUE(key(&dialog, ZIM_KEY_POUND));  // page 2, position 11
  EXPECT_EQ(dialog.getText(), TString("i23"));
  EXPECT_TRUE(dialog.isModified());

  TStandardDialog small(TString("t"), 1);
  EXPECT_EQ(small.getGrid()->getChildCount(), 8);
  small.setContent(items(10));
  // The position may exceed the eight labels: page 1 shows i0 to i7, yet 0 + 8 still reaches i8.
  EXPECT_TRUE(key(&small, ZIM_KEY_9));  // position 8: the first item of page 2
  EXPECT_EQ(small.getText(), TString("i8"));
  EXPECT_FALSE(key(&small, ZIM_KEY_SOFT1));
}

TEST_F(StandardDialogTest, TheFieldsPickerModeOpensTheDialogAndSelectWritesBack) {
  TStandardDialog* dialog = openPicker("ab");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getCaller(), field);
  EXPECT_EQ(dialog->getText(), TString("ab"));
  int opened = 0;
  for (const auto& s : handler->seen)
    opened += s.code == TTextField::EVENT_PICKER_OPENED && s.argument == reinterpret_cast<intptr_t>(dialog);
  EXPECT_EQ(opened, 1);
  dialog->insertText(TString("!"));
  EXPECT_TRUE(key(dialog, ZIM_KEY_SELECT));
  run(0);
  EXPECT_NE(stack.getTopWindow(), dialog);
  EXPECT_EQ(field->getText(), TString("ab!"));
  EXPECT_EQ(field->getCaretPosition(), 3);
}

TEST_F(StandardDialogTest, BackDeletesAndOnAnEmptyFieldCloses) {
  TStandardDialog* dialog = openPicker("xy");
  ASSERT_NE(dialog, nullptr);
  // Holds the dialog past its closing, as its pointer is compared afterwards.
  uitest::Held<TStandardDialog> keep(dialog);
  key(dialog, ZIM_KEY_BACK);
  EXPECT_EQ(dialog->getText(), TString("x"));
  EXPECT_EQ(stack.getTopWindow(), dialog);
  key(dialog, ZIM_KEY_BACK);
  EXPECT_EQ(dialog->getText(), TString(""));
  handler->seen.clear();
  key(dialog, ZIM_KEY_BACK);  // empty: the dialog closes
  EXPECT_NE(stack.getTopWindow(), dialog);
  // The field began with "xy", so closing on empty text also carries the deletion back.
  EXPECT_TRUE(field->getText().isEmpty());
}

TEST_F(StandardDialogTest, ALongBackDeletesEverythingBeforeTheCaret) {
  TStandardDialog* dialog = openPicker("hello");
  ASSERT_NE(dialog, nullptr);
  // Sub type 2 replaces the default KEY_DOWN; with the caret at the end, one event removes all
  // five characters.
  key(dialog, ZIM_KEY_BACK, 2);
  EXPECT_TRUE(dialog->getText().isEmpty());
}

TEST_F(StandardDialogTest, SoftKey2ChangesTheCallersMode) {
  TStandardDialog* dialog = openPicker("a");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(field->getInputMode(), 1);
  key(dialog, ZIM_KEY_SOFT2);  // untouched: the next mode
  EXPECT_EQ(field->getInputMode(), 2);
  EXPECT_NE(stack.getTopWindow(), dialog);

  // Coming from mode 3 makes going back differ from going on to the next mode, 2.
  field->setInputMode(3);
  dialog = dynamic_cast<TStandardDialog*>(stack.getTopWindow());
  field->setInputMode(1);
  dialog = dynamic_cast<TStandardDialog*>(stack.getTopWindow());
  ASSERT_NE(dialog, nullptr);
  // Key 1 needs an item at position 0 to insert, which marks the dialog modified.
  dialog->setContent(items(3));
  key(dialog, ZIM_KEY_1);  // modified: back to the mode before the picker
  key(dialog, ZIM_KEY_SOFT2);
  EXPECT_EQ(field->getInputMode(), field->getLastMode());
  EXPECT_NE(field->getInputMode(), 1);
  EXPECT_NE(stack.getTopWindow(), dialog);
}

TEST_F(StandardDialogTest, ATapOnAGridLabelInsertsItsCaption) {
  TStandardDialog* dialog = openPicker("");
  ASSERT_NE(dialog, nullptr);
  dialog->getClientContainer()->setBounds(TRectangle(0, 40, 240, 160));
  TContainer* grid = dialog->getGrid();
  grid->setBounds(TRectangle(0, 40, 240, 120));
  auto* label = dynamic_cast<TImageLabel*>(grid->getChildAt(5));
  ASSERT_NE(label, nullptr);
  // Set on the label itself, not through the content, so the inserted text must come from the
  // caption.
  label->setText(TString("@"));
  label->setBounds(TRectangle(80, 40, 40, 40));
  // Bounds are relative to the parent: the label's top is 40 + 40 + 40 = 120, so (90, 130) lies 10
  // pixels inside it both ways.
  TEvent release = touchEvent(ZIM_TOUCH_RELEASE, 90, 40 + 40 + 50);
  EXPECT_TRUE(dialog->processTouchEvent(release));
  EXPECT_EQ(dialog->getText(), TString("@"));
}

}  // namespace
