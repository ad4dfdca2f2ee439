// A widget made in code only (the calendar) is kept out of the class
// registry, so it cannot be made by name, yet it takes its look from the UI
// set "yuxs" like every other widget: the shared calendar look filled from
// the skin's calendar record, which paints the calendar as the reference
// screenshot shows it.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "base/TClassRegistry.h"
#include "support/Golden.h"
#include "ui/TResourceReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiCalendar.h"
#include "widgets/LookProperties.h"
#include "widgets/TCalendar.h"
#include "widgets/TFrame.h"

namespace {

class CodeOnlyLookTest : public skintest::SkinFixture {};

TEST_F(CodeOnlyLookTest, TheCalendarIsNotMadeByNameButHasTheSkinsLook) {
  TClassRegistry* registry = TClass::getRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->get(TString("TCalendar")), nullptr);
  EXPECT_EQ(TClass::newInstance(registry->get(TString("TCalendar")), nullptr), nullptr);

  TRef hold(new TCalendar());
  auto* calendar = hold.as<TCalendar>();
  TComponentUi* ui = calendar->getUi();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->getClass(), &YuxsUiCalendar::s_class);
  EXPECT_EQ(ui, TUiSetRegistry::findComponentUi(&TCalendar::s_class, TString("yuxs"))) << "the shared look";
  // Filled from the skin: cells of 60 x 52, not the constructor's 30 x 30.
  const auto* cell = static_cast<const int*>(ui->getProperty(lookprop::kCalendarCellSize));  // width, height
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell[0], 60);
  EXPECT_EQ(cell[1], 52);
  TRef second(new TCalendar());
  EXPECT_EQ(second.as<TCalendar>()->getUi(), ui);

  // The calendar record read with no look given makes a calendar look.
  auto* reader = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
  ASSERT_NE(reader, nullptr);
  TRef made(reader->readUi(0x40004E, false, nullptr));
  ASSERT_TRUE(made);
  EXPECT_EQ(made.as<TComponentUi>()->getClass(), &YuxsUiCalendar::s_class);
}

TEST_F(CodeOnlyLookTest, ACalendarMadeInCodePaintsWithTheSkinsLook) {
  TWindowStack stack;
  TRef frameHold(new TFrame());
  stack.pushWindow(frameHold.as<TFrame>(), nullptr);
  TRef hold(new TCalendar());
  auto* calendar = hold.as<TCalendar>();
  ASSERT_TRUE(calendar->setDate(2010, 3, 27));
  calendar->show(&stack, false);
  TRectangle screen;
  stack.getScreenRect(screen);
  stack.paint(screen, false, false);
  stack.paint(screen, false, false);
  // The same picture as the calendar given the skin's record by hand.
  EXPECT_TRUE(qevtest::matchesGolden("uiset_calendar", stack.getGraphics()->lockBuffer(), screen.getWidth(),
                                     screen.getHeight(), screen.getWidth()));
  stack.removeAllWindows();
}

}  // namespace
