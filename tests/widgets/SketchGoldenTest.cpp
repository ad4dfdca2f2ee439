// Reference screenshots of the time picker, the calendar and the picker
// dialog over a page, drawn with sketch looks from their state.
#include <gtest/gtest.h>

#include <string>

#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "graphics/CZimGraphics.h"
#include "support/Golden.h"
#include "widgets/SketchLooks.h"
#include "widgets/TImageLabel.h"
#include "widgets/WidgetFixture.h"

namespace {

// Each test builds one widget, gives it a look from SketchLooks.h, sets its state and hands it to
// show(), which lays it over the plain page of SetUp(). screenMatches() then paints the whole
// stack and compares the pixels with a stored image of the given name. The looks read the widget
// when they paint, so state may change after show() but has to be final before screenMatches().
class SketchGoldenTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    // The same 480 by 800 is passed to matchesGolden() below, so a change of size has to be made
    // in both places and in the stored images.
    window->setBounds(TRectangle(0, 0, 480, 800));
    window->setUi(new uitest::FillLook(TColor(0xF2F4F7), TColor(0xF2F4F7)), true);
  }
  // Lays the dialog's client container over the whole dialog below its
  // title bar and shows it over the page.
  void show(TDialog* dialog, const TRectangle& bounds) {
    dialog->setBounds(bounds);
    dialog->setDimBackground(true);
    // The container starts at 0,0 because children are placed relative to the dialog, not to the
    // screen.
    dialog->getClientContainer()->setBounds(TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()));
    dialog->show(&stack, false);
  }
  void placeButton(TButton* button, const TRectangle& bounds) {
    button->setUi(new sketch::ButtonLook(), true);
    button->setBounds(bounds);
  }
  ::testing::AssertionResult screenMatches(const char* name) {
    TRectangle screen;
    stack.getScreenRect(screen);
    stack.paint(screen, false, false);
    return qevtest::matchesGolden(name, stack.getGraphics()->lockBuffer(), 480, 800, 480);
  }
};

TEST_F(SketchGoldenTest, TimePicker) {
  auto* picker = new TTimePicker();
  uitest::Held<TTimePicker> keep(picker);
  // Literals here are UTF-8 while the widgets hold CP949; the looks convert back when they draw.
  picker->setTitle(TString(host::utf8ToCp949("시간 선택").c_str()));
  picker->setUi(new sketch::TimePickerLook(), true);
  // 14:35 is drawn as the afternoon mark and the digits 0, 2, 3, 5.
  picker->setTime(14, 35);
  show(picker, TRectangle(40, 240, 400, 320));
  TEvent right = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
  picker->processKeyEvent(right);  // the hour's tens field
  // Both buttons share the 400-pixel width evenly: 24 + 168 ends at 192, a gap of 16 leads to 208,
  // and 208 + 168 = 376 leaves 24 on the right.
  placeButton(picker->getOkButton(), TRectangle(24, 244, 168, 56));
  placeButton(picker->getCancelButton(), TRectangle(208, 244, 168, 56));
  // ButtonLook fills a button whose focus is visible, so OK comes out in the accent and Cancel
  // stays outlined.
  picker->getOkButton()->setFocusVisible(true, false);
  EXPECT_TRUE(screenMatches("widgets_time_picker"));
}

TEST_F(SketchGoldenTest, Calendar) {
  auto* calendar = new TCalendar();
  uitest::Held<TCalendar> keep(calendar);
  calendar->setTitle(TString(host::utf8ToCp949("날짜 선택").c_str()));
  calendar->setUi(new sketch::CalendarLook(), true);
  calendar->setDate(2010, 2, 14);
  show(calendar, TRectangle(32, 120, 416, 520));
  TContainer* answers = calendar->getButtonContainer(TCalendar::ID_ANSWER_BUTTONS);
  // The answer buttons sit in a container of their own; stretched over the dialog from 0,0, it
  // lets them be placed in dialog coordinates.
  answers->setBounds(TRectangle(0, 0, 416, 520));
  placeButton(calendar->getButton(TCalendar::ID_OK), TRectangle(24, 448, 176, 56));
  placeButton(calendar->getButton(TCalendar::ID_CANCEL), TRectangle(216, 448, 176, 56));
  EXPECT_TRUE(screenMatches("widgets_calendar"));
}

TEST_F(SketchGoldenTest, PickerDialog) {
  auto* picker = new TStandardDialog(TString(host::utf8ToCp949("기호 입력").c_str()), 2);
  uitest::Held<TStandardDialog> keep(picker);
  picker->setUi(new sketch::PickerLook(), true);
  auto* items = new TObjectVector();
  const char* const symbols[] = {".", ",", "?", "!", "@", "#", "-", "~", "(", ")", "♥", "★", "※", ":"};
  for (const char* s : symbols) items->add(new TObjTString(TString(host::utf8ToCp949(s).c_str())));
  picker->setContent(items);
  // The look shows the current page in the grid's labels.
  TContainer* grid = picker->getGrid();
  // The child index also picks the symbol, so the grid may hold at most as many children as there
  // are symbols, 14.
  for (int i = 0; i < grid->getChildCount(); ++i)
    if (auto* label = dynamic_cast<TImageLabel*>(grid->getChildAt(i)))
      label->setText(TString(host::utf8ToCp949(symbols[i]).c_str()));
  show(picker, TRectangle(40, 160, 400, 400));
  picker->insertText(TString(host::utf8ToCp949("메일@").c_str()));
  EXPECT_TRUE(screenMatches("widgets_picker_dialog"));
}

}  // namespace
