// Image label and button: which image shows in which state, image slots and
// placement defaults, the animated focused image, animation steps, select
// and tap events of a button, class tests and creation by class name.
#include <gtest/gtest.h>

#include "base/TClassRegistry.h"
#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "graphics/TImageImpl.h"
#include "widgets/StdReaderButton.h"
#include "widgets/TButton.h"
#include "widgets/TImageLabel.h"
#include "widgets/TTextLayout.h"
#include "widgets/WidgetFixture.h"

namespace {

using widgettest::Held;

// A blank image that claims several frames and counts its animation calls.
class AnimatedImage : public TImageImpl {
 public:
  // Real pixels of 4 by 3 give the label an ordinary image size to work with.
  AnimatedImage() { initBlank(4, 3); }
  bool isAnimated() override { return true; }
  // Every call counts as a start and succeeds, even when already running, so the tests can tell a
  // repeated start from none.
  bool startAnimation(TObject* owner, bool restart) override {
    (void)restart;
    ++starts;
    running = true;
    // A plain pointer for comparison only; stopAnimation leaves it set, so it names the last owner
    // and not necessarily a current one.
    this->owner = owner;
    return true;
  }
  bool stopAnimation() override {
    ++stops;
    running = false;
    return true;
  }
  int starts = 0;
  int stops = 0;
  bool running = false;
  TObject* owner = nullptr;
};

// Gives back a newly made image; the callers hand it straight to a Held.
TImage* blank(int w, int h) {
  auto* image = new TImageImpl();
  image->initBlank(w, h);
  return image;
}

class ImageLabelTest : public widgettest::WidgetFixture {};

// Each row fills the two slots and names the image expected in the normal and in the pressed look.
// With both filled, the look decides; with one filled, that one shows in both looks; with none,
// the answer is null.
TEST_F(ImageLabelTest, CurrentImageFollowsThePressedLookAndFallsBackToTheOtherSlot) {
  Held<TImage> focusedImage(blank(4, 4));
  Held<TImage> normalImage(blank(6, 2));
  struct Case {
    TImage* focused;
    TImage* normal;
    TImage* shownNormally;
    TImage* shownPressed;
  } cases[] = {
      {focusedImage, nullptr, focusedImage, focusedImage},
      {nullptr, normalImage, normalImage, normalImage},
      {focusedImage, normalImage, normalImage, focusedImage},
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    TImageLabel* label = place(new TImageLabel(), TRectangle(0, 0, 40, 20));
    // The second argument picks the slot: true for the focused image, false for the normal one.
    label->setImage(c.focused, true, false);
    label->setImage(c.normal, false, false);
    EXPECT_EQ(label->getCurrentImage(), c.shownNormally);
    // Switches the look without moving the real focus, so the rows need no focusable label.
    label->setFocusVisible(true, false);
    EXPECT_EQ(label->getCurrentImage(), c.shownPressed);
  }
  // The image rectangle takes the size of the last image set; removing the
  // focused image leaves the normal one.
  TImageLabel* label = place(new TImageLabel(focusedImage.get()), TRectangle(0, 0, 40, 20));
  // The label was built with a 4 by 4 focused image; setting the 6 by 2 normal one afterwards must
  // leave a rectangle of 6 by 2.
  label->setImage(normalImage, false, false);
  EXPECT_EQ(label->getImageRect(), TRectangle(0, 0, 6, 2));
  label->setImage(nullptr, true, false);
  EXPECT_EQ(label->getImage(true), nullptr);
  EXPECT_EQ(label->getImage(false), normalImage.get());
}

TEST_F(ImageLabelTest, DefaultsOfImageLabelAndButton) {
  Held<TImageLabel> label(new TImageLabel());
  EXPECT_EQ(label->getImagePlacement(), 416);
  EXPECT_EQ(label->getAlignment(), 17);
  EXPECT_FALSE(label->isOptionFlag());
  // The text layout has to carry the same alignment as the label, since both are kept.
  EXPECT_EQ(label->getTextLayout()->getAlignment(), 17);
  label->setImagePlacement(118);
  EXPECT_EQ(label->getImagePlacement(), 118);
  Held<TButton> button(new TButton());
  EXPECT_EQ(button->getAlignment(), 18);
  EXPECT_EQ(button->getImagePlacement(), 416);
}

// Two ways of playing are told apart here: focus starts and stops the image by itself, but after
// setAnimating(true) a gain and loss of focus must not touch it.
TEST_F(ImageLabelTest, AnimatedFocusedImagePlaysWhileFocusedUnlessStartedByHand) {
  Held<AnimatedImage> image(new AnimatedImage());
  TImageLabel* label = place(new TImageLabel(), TRectangle(0, 0, 40, 20));
  label->setFocusable(true);
  label->setImage(image.get(), true, true);
  EXPECT_TRUE(label->isAnimated());
  label->setFocus(true);
  EXPECT_TRUE(image->running);
  // The label passes itself as the owner when it starts the image.
  EXPECT_EQ(image->owner, label);
  label->setFocus(false);
  EXPECT_FALSE(image->running);

  label->setAnimating(true);
  EXPECT_TRUE(image->running);
  // Remembering the count catches a stop followed by a new start, which the running flag alone
  // would not show.
  const int stops = image->stops;
  label->setFocus(true);
  label->setFocus(false);
  EXPECT_TRUE(image->running);  // started by hand: focus leaves it alone
  EXPECT_EQ(image->stops, stops);
}

TEST_F(ImageLabelTest, AnimationStepsRunOnlyForAShownWindow) {
  Held<AnimatedImage> image(new AnimatedImage());
  Held<AnimatedImage> stranger(new AnimatedImage());
  TImageLabel* label = place(new TImageLabel(), TRectangle(0, 0, 40, 20));
  label->setImage(image.get(), false, true);
  // A second image, in neither slot, is tied to the label only through this property; steps for it
  // are accepted just like those for the slot image.
  label->put(TString("bg.animation"), stranger.get());
  EXPECT_TRUE(label->onAnimationStep(static_cast<TObject*>(image.get())));
  EXPECT_TRUE(label->onAnimationStep(static_cast<TObject*>(stranger.get())));

  Held<TImageLabel> loose(new TImageLabel());  // in no window
  loose->put(TString("bg.animation"), stranger.get());
  // Without a window the step is refused, and the refusal also drops the stored property, as the
  // next check shows.
  EXPECT_FALSE(loose->onAnimationStep(static_cast<TObject*>(stranger.get())));
  EXPECT_EQ(loose->get(TString("bg.animation")), nullptr);
}

TEST_F(ImageLabelTest, ButtonSendsSelectOnKeyAndTap) {
  TButton* button = place(new TButton(), TRectangle(10, 10, 100, 40));
  button->setFocusable(true);
  // Key events go to the focused component, so the button needs the focus before the select key is
  // sent.
  button->requestFocus(0);
  ASSERT_TRUE(button->isFocused());
  TEvent down = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  stack.processEvent(down);
  TEvent up = uitest::keyEvent(TEvent::KEY_UP, ZIM_KEY_SELECT);
  stack.processEvent(up);
  // Key down and key up together make one select event, not two.
  EXPECT_EQ(handler->count(ZIM_EVENT_SELECT), 1);

  Held<TImage> pressed(blank(2, 2));
  Held<TImage> normal(blank(2, 2));
  button->setImage(pressed, true, false);
  button->setImage(normal, false, false);
  // The point (20, 20) lies inside the button, whose bounds start at (10, 10) and measure 100 by
  // 40. The press alone switches to the focused slot's image.
  TEvent press = uitest::touchEvent(ZIM_TOUCH_PRESS, 20, 20);
  stack.processEvent(press);
  EXPECT_EQ(button->getCurrentImage(), pressed.get());
  TEvent release = uitest::touchEvent(ZIM_TOUCH_RELEASE, 20, 20);
  stack.processEvent(release);
  // The count runs on from the key part: one select by key plus one by tap makes two. The release
  // also brings the normal image back.
  EXPECT_EQ(handler->count(ZIM_EVENT_SELECT), 2);
  EXPECT_EQ(button->getCurrentImage(), normal.get());
}

TEST_F(ImageLabelTest, ClassTestsAndCreationByName) {
  Held<TButton> button(new TButton());
  struct Case {
    const TClass* record;
    bool kind;
  } cases[] = {{&TImageLabel::s_class, true}, {&TLabel::s_class, true}, {&TRootClass, true},
               {&TButton::s_class, false}, {&TContainer::s_class, false}};
  // isKindOf answers for ancestors only: a button is a kind of TImageLabel, TLabel and the root
  // class, but not of its own record. The reader checks below follow the same rule.
  for (const Case& c : cases) EXPECT_EQ(button->isKindOf(c.record), c.kind) << c.record->className;
  Held<StdReaderButton> reader(new StdReaderButton());
  EXPECT_TRUE(reader->isKindOf(&StdReaderImageLabel::s_class));
  EXPECT_TRUE(reader->isKindOf(&StdReaderLabel::s_class));
  EXPECT_TRUE(reader->isKindOf(&TRootClass));
  EXPECT_FALSE(reader->isKindOf(&StdReaderButton::s_class));

  TClassRegistry* registry = TClass::getRegistry();
  ASSERT_NE(registry, nullptr);
  for (const char* name : {"TLabel", "TImageLabel", "TButton", "StdReaderLabel", "StdReaderImageLabel",
                           "StdReaderButton"}) {
    // Looks the record up by its text name, then builds an object from it; the object must report
    // the very same record, so a name tied to another class's record fails here.
    const TClass* record = registry->get(TString(name));
    ASSERT_NE(record, nullptr) << name;
    TRef made(TClass::newInstance(record, nullptr));
    ASSERT_TRUE(made) << name;
    EXPECT_EQ(made->getClass(), record);
  }
}

// A look that widens its component by 5 pixels when it lays it out.
class WideningLook : public widgettest::PlainLook {
 public:
  // Changes the bounds from inside the layout call, so the test can see both that the look ran and
  // that the component noticed the new size.
  int layout(TComponent* component) override {
    ++layouts;
    TRectangle b;
    component->getBounds(b);
    b.setWidth(b.getWidth() + 5);
    component->setBounds(b);
    return 1;
  }
};

// The same label is laid out twice, first without the option, when the look must not be asked at
// all, then with it, when the changed width makes doLayout answer true.
TEST_F(ImageLabelTest, LayoutRunsTheLookOnlyWithTheAutoSizeOptionAndTellsAChange) {
  TImageLabel* label = place(new TImageLabel(), TRectangle(0, 0, 40, 20));
  // The pointer is kept to read the call counter after the label has been given the look.
  auto* look = new WideningLook();
  label->setUi(look, true);
  EXPECT_FALSE(label->doLayout());
  EXPECT_EQ(look->layouts, 0);
  label->setOptionFlag(true);
  // Marks the layout as due again, so the second doLayout has work to do.
  label->setLayoutDirty(true, false);
  EXPECT_TRUE(label->doLayout());
  // Exactly one call: the look's own setBounds must not make it run again, which would widen the
  // label a second time.
  EXPECT_EQ(look->layouts, 1);
  TRectangle b;
  label->getBounds(b);
  // The starting width of 40 plus the look's 5.
  EXPECT_EQ(b.getWidth(), 45);
  // Both marks must be cleared although the bounds changed during the layout.
  EXPECT_FALSE(label->isLayoutDirty());
  EXPECT_FALSE(label->isUiLayoutDirty());
}

}  // namespace
