// The numeric keypad over a real form on the headless window stack: the
// panel and its buttons, the slide in and out on the virtual clock (positions
// and intervals), keys refused while it slides, the key map, masked fields,
// the replace mark, the field table's limit, and a screenshot of the open
// keypad.
#include "PagesFixture.h"

#include <string>
#include <vector>

#include "app/pages/spine/TNumberPad.h"
#include "base/TRectangle.h"
#include "base/ZimCodes.h"
#include "graphics/CZimGraphics.h"
#include "support/Golden.h"
#include "ui/TContainer.h"
#include "widgets/TButton.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TNumberPadTest : public PagesFixture {
 protected:
  // The keypad's first tick is 5 ms: the timers may run that fast here. The
  // task bar of the handset (40 pixels) puts the foot of the screen at 760.
  std::string settings() const override { return "min_timer_ms = 1\ntaskbar_height = 40\n"; }
  void SetUp() override {
    PagesFixture::SetUp();
    ASSERT_NE(manager_->showPage(9, 1, 1), 0);
    form_ = page(9)->getForm();
    for (auto& f : fields_) {
      f = new TLabel();
      f->setBounds(16, 100, 200, 40);
      form_->add(f);
    }
    pad_ = new TNumberPad(form_);
  }
  void TearDown() override {
    delete pad_;
    for (TLabel* f : fields_) form_->removeChild(f);
    PagesFixture::TearDown();
  }
  // A command from a keypad button, as the page passes it on.
  int press(int id) {
    TEvent e;
    e.setComponentEvent(pad_->getButton(id), ZIM_EVENT_SELECT, 0);
    return pad_->handleEvent(e);
  }
  // A handset key as the raw input event (code 4) that the page receives.
  int key(int value) {
    TEvent k;
    k.setKeyEvent(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(value));
    TEvent e;
    e.setComponentEvent(form_, ZIM_EVENT_RAW_INPUT, reinterpret_cast<intptr_t>(&k));
    return pad_->handleEvent(e);
  }
  void type(const char* digits) {
    for (const char* c = digits; *c; ++c) ASSERT_EQ(key(*c), 1) << *c;
  }
  static std::string text(TLabel* l) { return l->getText().c_str(); }
  void openFully() {
    pad_->open();
    settle(400);
    ASSERT_FALSE(pad_->isSliding());
  }

  TWindow* form_ = nullptr;
  TLabel* fields_[6] = {};
  TNumberPad* pad_ = nullptr;
};

TEST_F(TNumberPadTest, ThePanelHoldsTwelveImageButtonsInAGridAndIsTheFormsLastChild) {
  TContainer* panel = pad_->getPanel();
  ASSERT_NE(panel, nullptr);
  TContainer* client = form_->getClientContainer();
  EXPECT_EQ(client->getChildAt(client->getChildCount() - 1), panel);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->isFocusable());
  EXPECT_EQ(panel->getChildCount(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    TButton* b = pad_->getButton(90001 + i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(panel->getChildAt(i), b);
    TRectangle r;
    b->getBounds(r);
    EXPECT_EQ(r, TRectangle(6 + 156 * (i % 3), 16 + 94 * (i / 3), 156, 94));
    EXPECT_TRUE(b->isFocusable());
    EXPECT_NE(b->getImage(false), nullptr);
    EXPECT_NE(b->getImage(true), nullptr);
    EXPECT_NE(b->getImage(false), b->getImage(true));
  }
  EXPECT_EQ(pad_->getButton(90000), nullptr);
  EXPECT_EQ(pad_->getButton(90013), nullptr);
}

TEST_F(TNumberPadTest, TheSlidesRiseAndFallByHalvesAtGrowingIntervals) {
  ASSERT_EQ(pad_->getBottom(), 760);
  struct Step {
    int position, top, interval;
  };
  pad_->open();
  EXPECT_TRUE(pad_->isOpen());
  EXPECT_TRUE(pad_->getPanel()->isVisible());
  const Step rising[] = {{120, 640, 5}, {262, 498, 15}, {333, 427, 25}, {368, 392, 35}, {386, 374, 45}, {404, 356, 55}};
  for (const Step& s : rising) {
    SCOPED_TRACE(s.position);
    EXPECT_EQ(pad_->getSlidePosition(), s.position);
    EXPECT_EQ(pad_->getTop(), s.top);
    EXPECT_EQ(pad_->getSlideInterval(), s.interval);
    EXPECT_TRUE(pad_->isSliding());
    EXPECT_FALSE(pad_->getPanel()->isFocusable());
    run(static_cast<uint32_t>(s.interval - 1));
    EXPECT_EQ(pad_->getSlidePosition(), s.position) << "a tick came early";
    run(1);
  }
  // The last tick only ends the slide: the panel stands and takes the focus.
  EXPECT_FALSE(pad_->isSliding());
  EXPECT_TRUE(pad_->getPanel()->isFocusable());
  EXPECT_EQ(pad_->getTop(), 356);
  EXPECT_EQ(pad_->getHeight(), 404);

  pad_->close();
  EXPECT_FALSE(pad_->isOpen());  // at once, while the panel still slides
  EXPECT_FALSE(pad_->getPanel()->isFocusable());
  const Step falling[] = {{476, 476, 5}, {618, 618, 20}, {689, 689, 35}, {724, 724, 50}, {742, 742, 65}, {760, 760, 80}};
  for (const Step& s : falling) {
    SCOPED_TRACE(s.position);
    EXPECT_EQ(pad_->getSlidePosition(), s.position);
    EXPECT_EQ(pad_->getTop(), s.top);
    EXPECT_EQ(pad_->getSlideInterval(), s.interval);
    EXPECT_TRUE(pad_->getPanel()->isVisible());
    run(static_cast<uint32_t>(s.interval));
  }
  EXPECT_FALSE(pad_->isSliding());
  EXPECT_FALSE(pad_->getPanel()->isVisible());
  EXPECT_EQ(pad_->getSlidePosition(), 120);
  // Other timer arguments do nothing.
  pad_->onTimer(reinterpret_cast<void*>(intptr_t{300}));
  EXPECT_FALSE(pad_->isSliding());
}

TEST_F(TNumberPadTest, KeysAreRefusedWhileThePanelSlides) {
  pad_->setTarget(fields_[0]);
  pad_->open();
  EXPECT_EQ(press(90001), 1);
  EXPECT_EQ(key('2'), 1);
  EXPECT_EQ(text(fields_[0]), "");
  settle(400);
  EXPECT_EQ(press(90001), 1);
  EXPECT_EQ(text(fields_[0]), "1");
  pad_->close();
  EXPECT_EQ(press(90002), 1);
  EXPECT_EQ(text(fields_[0]), "1");
  settle(400);
  EXPECT_EQ(press(90002), 1);
  EXPECT_EQ(text(fields_[0]), "12");
}

TEST_F(TNumberPadTest, TheKeyMap) {
  struct Case {
    int key, button;
  };
  const Case cases[] = {{ZIM_KEY_BACK, 90010}, {'0', 90011}, {'1', 90001}, {'5', 90005}, {'9', 90009},
                        {ZIM_KEY_SELECT, 0},   {ZIM_KEY_UP, 0}, {'*', 0},     {'#', 0},     {'/', 0},
                        {':', 0},              {ZIM_KEY_END, 0}};
  for (const Case& c : cases) EXPECT_EQ(TNumberPad::keyToButton(c.key), c.button) << c.key;

  // Through the events: the digit keys and back type and erase; other keys
  // and ids are not the keypad's.
  openFully();
  pad_->setTarget(fields_[0]);
  type("1234567890");
  EXPECT_EQ(text(fields_[0]), "1234567890");
  EXPECT_EQ(key(ZIM_KEY_BACK), 1);
  EXPECT_EQ(text(fields_[0]), "123456789");
  EXPECT_EQ(key(ZIM_KEY_SELECT), 0);
  EXPECT_EQ(pad_->onButton(90000), 0);
  EXPECT_EQ(pad_->onButton(90013), 0);
  TEvent other;
  other.setComponentEvent(fields_[1], ZIM_EVENT_SELECT, 0);
  EXPECT_EQ(pad_->handleEvent(other), 0);
  EXPECT_EQ(text(fields_[0]), "123456789");
  // Done closes the keypad.
  EXPECT_EQ(press(90012), 1);
  EXPECT_FALSE(pad_->isOpen());
}

TEST_F(TNumberPadTest, WithoutATargetNoKeyIsTaken) {
  openFully();
  EXPECT_EQ(press(90001), 0);
  EXPECT_EQ(press(90012), 0);
  EXPECT_TRUE(pad_->isOpen());
}

TEST_F(TNumberPadTest, ARegisteredFieldShowsStarsAndTheKeypadKeepsItsDigits) {
  openFully();
  ASSERT_TRUE(pad_->addField(fields_[1]));
  EXPECT_EQ(pad_->indexOfField(fields_[1]), 0);
  EXPECT_EQ(pad_->indexOfField(fields_[0]), -1);
  pad_->setTarget(fields_[1]);
  type("123");
  EXPECT_EQ(text(fields_[1]), "***");
  EXPECT_EQ(std::string(pad_->getText(fields_[1]).c_str()), "123");
  EXPECT_EQ(press(90010), 1);
  EXPECT_EQ(text(fields_[1]), "**");
  EXPECT_EQ(std::string(pad_->getText(fields_[1]).c_str()), "12");
  for (int i = 0; i < 3; ++i) press(90010);  // past empty: nothing changes
  EXPECT_EQ(text(fields_[1]), "");
  EXPECT_EQ(std::string(pad_->getText(fields_[1]).c_str()), "");
  // An unregistered field shows the digits themselves and has no kept text.
  pad_->setTarget(fields_[0]);
  type("45");
  EXPECT_EQ(text(fields_[0]), "45");
  EXPECT_EQ(std::string(pad_->getText(fields_[0]).c_str()), "");
  // Choosing a field that holds digits starts it afresh.
  pad_->setTarget(fields_[1]);
  type("99");
  pad_->setTarget(fields_[1]);
  EXPECT_EQ(text(fields_[1]), "");
  EXPECT_EQ(std::string(pad_->getText(fields_[1]).c_str()), "");
  pad_->setTarget(fields_[0]);
  EXPECT_EQ(text(fields_[0]), "");
}

TEST_F(TNumberPadTest, TheReplaceMarkLetsTheFirstDigitReplaceTheShownText) {
  openFully();
  pad_->setTarget(fields_[0]);
  fields_[0]->setText(TString("0"));
  pad_->setReplaceField(fields_[0]);
  EXPECT_EQ(pad_->getReplaceField(), fields_[0]);
  type("5");
  EXPECT_EQ(text(fields_[0]), "5");
  EXPECT_EQ(pad_->getReplaceField(), nullptr);
  type("1");
  EXPECT_EQ(text(fields_[0]), "51");
  // Backspace with the mark keeps the text, drops the mark and erases as usual.
  fields_[0]->setText(TString("12"));
  pad_->setReplaceField(fields_[0]);
  EXPECT_EQ(press(90010), 1);
  EXPECT_EQ(text(fields_[0]), "1");
  EXPECT_EQ(pad_->getReplaceField(), nullptr);
  // A mark on another field stays until that field's key.
  pad_->setReplaceField(fields_[2]);
  type("7");
  EXPECT_EQ(text(fields_[0]), "17");
  EXPECT_EQ(pad_->getReplaceField(), fields_[2]);
  // On a registered field the kept digits are replaced too.
  ASSERT_TRUE(pad_->addField(fields_[3]));
  pad_->setTarget(fields_[3]);
  type("88");
  pad_->setReplaceField(fields_[3]);
  type("4");
  EXPECT_EQ(text(fields_[3]), "*");
  EXPECT_EQ(std::string(pad_->getText(fields_[3]).c_str()), "4");
}

TEST_F(TNumberPadTest, AtMostFiveFieldsAreRegistered) {
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pad_->addField(fields_[i])) << i;
  EXPECT_FALSE(pad_->addField(fields_[5]));
  EXPECT_FALSE(pad_->addField(nullptr));
  EXPECT_EQ(pad_->indexOfField(fields_[4]), 4);
  EXPECT_EQ(pad_->indexOfField(fields_[5]), -1);
  // The sixth field is typed into like any unregistered field.
  openFully();
  pad_->setTarget(fields_[5]);
  type("31");
  EXPECT_EQ(text(fields_[5]), "31");
}

TEST_F(TNumberPadTest, GoingAwayTakesThePanelOffTheForm) {
  TContainer* client = form_->getClientContainer();
  const int before = client->getChildCount();
  openFully();
  pad_->setTarget(fields_[0]);
  delete pad_;
  pad_ = nullptr;
  EXPECT_EQ(client->getChildCount(), before - 1);
  // Its timer is gone with it: time passing touches nothing.
  settle(200);
  pad_ = new TNumberPad(form_);
}

// Without a task bar the foot of the screen is its last row: the keypad
// stands on it (nothing of a bottom bar shows below it) and its slides run
// over the same distances, 40 pixels lower.
class TNumberPadWithoutTaskBarTest : public TNumberPadTest {
 protected:
  std::string settings() const override { return "min_timer_ms = 1\n"; }
};

TEST_F(TNumberPadWithoutTaskBarTest, ThePanelStandsOnTheFootOfTheScreen) {
  EXPECT_EQ(pad_->getBottom(), 800);
  EXPECT_EQ(pad_->getOpenTop(), 396);
  pad_->open();
  EXPECT_EQ(pad_->getTop(), 680);
  settle(400);
  ASSERT_FALSE(pad_->isSliding());
  EXPECT_EQ(pad_->getTop(), 396);
  pad_->close();
  EXPECT_EQ(pad_->getTop(), 516);
  settle(400);
  EXPECT_FALSE(pad_->getPanel()->isVisible());
  EXPECT_EQ(pad_->getTop(), 800);
}

}  // namespace
}  // namespace pagestest
