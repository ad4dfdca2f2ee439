// The spin, tab, extended-label and sliding-tab looks with the real skin:
// the spin's parts under the pen and its arrows by state, the text between
// the arrows; the tab strip's tab positions with gaps and insets, the
// selected tab's background and colours, the spin it hands over in spin
// mode; the extended label's line breaking around its reserved rectangle;
// the sliding tab's pane and tab positions and its arrows by scroll offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "base/TFont.h"
#include "base/TObjTString.h"
#include "base/TStringArray.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/TContainer.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiLabelEx.h"
#include "uiset/YuxsUiSlidingTab.h"
#include "uiset/YuxsUiSpin.h"
#include "uiset/YuxsUiTab.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabelEx.h"
#include "widgets/TScrollBar.h"
#include "widgets/TSlidingTab.h"
#include "widgets/TSpin.h"
#include "widgets/TTab.h"
#include "widgets/TTextLayout.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

// The look hands out an untyped pointer, so T must match the kind of value kept under the id: int,
// TRectangle or TImage in these tests. Nothing is checked here; callers that dereference the
// result at once rely on the property being set.
template <class T>
T* prop(TComponentUi* look, int id) {
  return static_cast<T*>(look->getProperty(id));
}

TRectangle boundsOf(TComponent* c) {
  TRectangle b;
  c->getBounds(b);
  return b;
}

// Base of all fixtures in this file. The spin and tab tests use it directly, while the label and
// sliding-tab fixtures add their own widget in SetUp after calling this one's.
class TabSpinLooksTest : public skintest::SkinWindowFixture {
 protected:
  // Whether some pixel of the rectangle has the colour.
  bool anyPixel(const TRectangle& r, uint32_t rgb) { return count(r, rgb) > 0; }
  // Looks up the look registered for the widget's class. A look of another class turns into null
  // through the dynamic_cast, which is why callers assert on the result before using it.
  template <class Look, class Widget>
  static Look* sharedLook() {
    return dynamic_cast<Look*>(TUiSetRegistry::findAnyComponentUi(&Widget::s_class));
  }

};

// ---- spin -------------------------------------------------------------------

TEST_F(TabSpinLooksTest, SpinPartsUnderThePen) {
  auto* look = sharedLook<YuxsUiSpin, TSpin>();
  ASSERT_NE(look, nullptr);
  auto* spin = new TSpin();
  window_->add(spin);
  spin->setBounds(TRectangle(20, 100, 300, 56));
  // The skin: insets 8 at both sides, arrows 32 wide.
  ASSERT_EQ(prop<TRectangle>(look, 25001)->getX(), 8);
  ASSERT_EQ(prop<TImage>(look, 29000)->getWidth(), 32);
  ASSERT_EQ(prop<TImage>(look, 29001)->getWidth(), 32);
  // Points are relative to the spin, not to the window. Each arrow area is inset plus image, 8 +
  // 32 = 40 wide, so x 0 to 39 gives part 2, 40 to 259 the middle part 0, and 260 to 299 part 3.
  // The right and bottom edges are exclusive: x 300 or y 56 already counts as outside, part 1.
  struct Case {
    int x, y, part;
  } cases[] = {
      {0, 0, 2},   {39, 55, 2},  {40, 28, 0},  {259, 28, 0}, {260, 28, 3},
      {299, 0, 3}, {300, 28, 1}, {150, 56, 1}, {-1, 28, 1}, {150, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(look->contains(spin, CZimPoint(c.x, c.y)), c.part);
  }
  // A look without arrow images keeps only the insets as arrow areas.
  TRef bare(new YuxsUiSpin());
  // With no images the areas shrink to the insets: x 4 is still in the left 5 pixels, x 5 is the
  // middle, and the right area starts at 300 - 7 = 293.
  const TRectangle insets(5, 0, 7, 0);
  bare.as<YuxsUiSpin>()->setProperty(lookprop::kImageLabelInsets, &insets);
  EXPECT_EQ(bare.as<YuxsUiSpin>()->contains(spin, CZimPoint(4, 10)), 2);
  EXPECT_EQ(bare.as<YuxsUiSpin>()->contains(spin, CZimPoint(5, 10)), 0);
  EXPECT_EQ(bare.as<YuxsUiSpin>()->contains(spin, CZimPoint(293, 10)), 3);
}

TEST_F(TabSpinLooksTest, SpinArrowsByState) {
  auto* look = sharedLook<YuxsUiSpin, TSpin>();
  ASSERT_NE(look, nullptr);
  // Indexed by property id minus 29000. Only slots 0, 1, 4, 5, 7 and 8 are filled, so the cases
  // below may name no other slot.
  TImage* arrow[9];
  for (int id : {29000, 29001, 29004, 29005, 29007, 29008}) {
    arrow[id - 29000] = prop<TImage>(look, id);
    ASSERT_NE(arrow[id - 29000], nullptr) << id;
  }
  auto* spin = new TSpin();
  window_->add(spin);
  spin->setBounds(TRectangle(20, 100, 300, 56));
  spin->addItem(cp("서울"));
  spin->addItem(cp("부산"));
  spin->addItem(cp("대구"));
  spin->setSelectedIndex(1);
  TEvent left = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_LEFT);
  TEvent right = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
  TEvent other = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  // The last two numbers are slots of the arrow array: 0 and 1 plain, 4 and 5 pressed, 7 and 8 for
  // a spin that is not enabled or not focusable. The select key serves as a press that changes
  // neither arrow.
  struct Case {
    const char* what;
    TEvent* key;  // pressed on the focused spin first
    bool focusable, enabled, focused;
    int previous, next;
  } cases[] = {
      {"plain", &other, true, true, true, 0, 1},
      {"previous pressed", &left, true, true, true, 4, 1},
      {"next pressed", &right, true, true, true, 0, 5},
      {"not enabled", &other, true, false, false, 7, 8},
      {"not focusable", &other, false, true, false, 7, 8},
      {"pressed, then the focus lost", &left, true, true, false, 0, 1},
  };
  // One spin serves all cases, so each pass first restores the full state and the middle item. The
  // key is sent while the spin is enabled and focused, and only then are focus, enabling and
  // focusability taken away. The last case depends on this order: a pressed left arrow returns to
  // slot 0 once the focus is gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spin->setEnabled(true);
    spin->setFocusable(true);
    spin->setFocus(true);
    spin->setSelectedIndex(1);
    spin->processKeyEvent(*c.key);
    if (!c.focused) spin->setFocus(false);
    spin->setEnabled(c.enabled);
    spin->setFocusable(c.focusable);
    // Both start as null, and the expected images were checked to be non-null, so an output that
    // chooseArrows leaves unset fails the comparison.
    TImage *previous = nullptr, *next = nullptr;
    look->chooseArrows(spin, previous, next);
    EXPECT_EQ(previous, arrow[c.previous]);
    EXPECT_EQ(next, arrow[c.next]);
  }
}

TEST_F(TabSpinLooksTest, SpinTextLiesBetweenTheArrowsAndTheArrowsAreDrawn) {
  auto* look = sharedLook<YuxsUiSpin, TSpin>();
  ASSERT_NE(look, nullptr);
  auto* spin = new TSpin();
  window_->add(spin);
  spin->setFocusable(true);
  spin->setBounds(TRectangle(20, 100, 300, 56));
  spin->addItem(cp("서울"));
  // A result of 1 means the layout was done; a component that has no text layout gives 0 further
  // down. With these numbers the text starts at 20 + 8 + 8 + 32 = 68 and is 300 - 16 - 16 - 64 =
  // 204 wide.
  ASSERT_EQ(look->layout(spin), 1);
  const int m = *prop<int>(look, 29006);
  EXPECT_EQ(m, 8);
  // x + left inset + margin + previous width; w - 2m - insets - both arrows.
  EXPECT_EQ(spin->getTextLayout()->getBounds(), TRectangle(20 + 8 + m + 32, 100, 300 - 2 * m - 16 - 64, 56));
  auto* margin = dynamic_cast<TObjTString*>(spin->get(TString("scrollPane.outlineMargin")));
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->getString(), TString("applied"));
  // Without a text layout there is nothing to lay out.
  TRef plain(new TComponent());
  EXPECT_EQ(look->layout(plain.as<TComponent>()), 0);

  paint();
  // Both arrows in the accent, vertically centred, 8 pixels inside the box.
  const TRectangle previousArrow(28, 112, 32, 32), nextArrow(20 + 300 - 8 - 32, 112, 32, 32);
  // The arrow boxes follow from the bounds: x is 20 + 8 = 28 on the left and 320 - 8 - 32 = 280 on
  // the right, and y is 100 + (56 - 32) / 2 = 112.
  EXPECT_TRUE(anyPixel(previousArrow, 0x255AC5));
  EXPECT_TRUE(anyPixel(nextArrow, 0x255AC5));
  EXPECT_FALSE(anyPixel(TRectangle(62, 100, 60, 56), 0x255AC5)) << "between the arrows lies only the text";
}

TEST_F(TabSpinLooksTest, ASpinWithoutItsArrowImagesPaintsNothing) {
  auto* spin = new TSpin();
  window_->add(spin);
  spin->setBounds(TRectangle(20, 100, 300, 56));
  spin->addItem(cp("서울"));
  TRef bare(new YuxsUiSpin());
  // The spin has bounds and an item, so the absent arrow images are what makes paint return false.
  spin->setUi(bare.as<YuxsUiSpin>(), true);
  CZimGraphics* g = stack_.getGraphics();
  EXPECT_FALSE(bare.as<YuxsUiSpin>()->paint(spin, g));
}

// ---- tab --------------------------------------------------------------------

TEST_F(TabSpinLooksTest, TabPositionsWithGapsAndInsets) {
  TRef owned(new YuxsUiTab());
  auto* look = owned.as<YuxsUiTab>();
  // A tab's width is the strip's width less the side insets and the gaps, divided by the count and
  // rounded down; each tab starts one width plus one gap after the last. Three tabs in 100 with
  // gap 4 get (100 - 8) / 3 = 30 and start at 0, 34 and 68, leaving 2 pixels unused at the right.
  // The height loses the top and bottom insets: 50 - 6 - 2 = 42.
  struct Case {
    const char* what;
    TRectangle insets;
    int gap, count, width, height;
    std::vector<int> xs;
    int tabWidth, y, tabHeight;
  } cases[] = {
      {"five tabs, gap 4", {0, 0, 0, 0}, 4, 5, 240, 40, {0, 48, 96, 144, 192}, 44, 0, 40},
      {"the remainder stays at the right end", {0, 0, 0, 0}, 4, 3, 100, 40, {0, 34, 68}, 30, 0, 40},
      {"insets", {8, 6, 10, 2}, 4, 3, 200, 50, {8, 70, 132}, 58, 6, 42},
      {"one tab", {8, 8, 8, 0}, 4, 1, 464, 56, {8}, 448, 8, 48},
      {"no gap", {0, 0, 0, 0}, 0, 4, 200, 40, {0, 50, 100, 150}, 50, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    look->setProperty(lookprop::kTabInsets, &c.insets);
    look->setProperty(lookprop::kTabGap, &c.gap);
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(look->tabBounds(i, c.count, c.width, c.height), TRectangle(c.xs[i], c.y, c.tabWidth, c.tabHeight));
  }
  // A count of zero must give an empty rectangle, since the count is the divisor of the width.
  EXPECT_EQ(look->tabBounds(0, 0, 200, 40), TRectangle(0, 0, 0, 0)) << "no tabs";
}

TEST_F(TabSpinLooksTest, TabLayoutPlacesAndColoursTheTabs) {
  auto* look = sharedLook<YuxsUiTab, TTab>();
  ASSERT_NE(look, nullptr);
  auto* tab = new TTab();
  window_->add(tab);
  tab->setFocusable(true);
  for (const char* t : {"현재 상영작", "상영 예정작", "박스오피스"}) tab->addTab(cp(t));
  tab->setBounds(TRectangle(0, 80, 480, 56));
  ASSERT_FALSE(tab->isSpinMode());
  ASSERT_EQ(look->layout(tab), 1);
  // The row has the strip's own bounds, offset included, while the labels in it are placed
  // relative to the row. A label at y 8 therefore appears at 88 on screen.
  TContainer* row = tab->getTabRow();
  EXPECT_EQ(boundsOf(row), TRectangle(0, 80, 480, 56));
  // The skin: insets 8 8 8 0, gap 4: (480 - 16 - 8) / 3 = 152.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TComponent* label = row->getChildAt(i);
    EXPECT_EQ(boundsOf(label), TRectangle(8 + i * 156, 8, 152, 48));
    EXPECT_EQ(label->get(TString("fontInfo.focusableFont")), look->getProperty(lookprop::kTabFont));
    EXPECT_EQ(label->get(TString("fontInfo.focusedFont")), look->getProperty(lookprop::kTabFocusedFont));
    auto* colour = dynamic_cast<TObjTString*>(label->get(TString("fontInfo.focusedFontColor")));
    ASSERT_NE(colour, nullptr);
    // Colours are kept as text and read back as numbers. After layout all three labels have the
    // accent as their focused colour; the split between selected and other tabs is checked only
    // after the selection and paint below.
    EXPECT_EQ(colour->getString().toInt(), 0x255AC5);
  }

  tab->setSelectedIndex(1);
  paint();
  // The selected tab on the white face with accent text, the others on the
  // navy bar in bar text.
  const TString focusedKey("fontInfo.focusedFontColor"), focusableKey("fontInfo.focusableFontColor");
  // Each check compares a condition with i == 1, so it demands the feature on the selected tab and
  // its absence on the other two. The face is sampled at y 92, 4 pixels below the label's top
  // edge; the accent is searched for in an area that leaves out 10 pixels at either side.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TComponent* label = row->getChildAt(i);
    const int want = i == 1 ? 0x255AC5 : 0xFCFCFC;
    EXPECT_EQ(dynamic_cast<TObjTString*>(label->get(focusedKey))->getString().toInt(), want);
    EXPECT_EQ(dynamic_cast<TObjTString*>(label->get(focusableKey))->getString().toInt(), want);
    EXPECT_EQ(label->getBackgroundForState(TComponent::BG_NORMAL) != nullptr, i == 1);
    const int mid = 8 + i * 156 + 76;
    EXPECT_EQ(pixel(mid, 80 + 12) == rgb565(0xFFFFFF), i == 1) << "the face";
    EXPECT_EQ(anyPixel(TRectangle(8 + i * 156 + 10, 80 + 14, 132, 36), 0x255AC5), i == 1) << "accent text";
  }
  EXPECT_EQ(pixel(4, 80 + 30), rgb565(0x213556)) << "the bar";
  // The first tab ends at 160 and the second starts at 164, so x 162 lies in the 4-pixel gap.
  EXPECT_EQ(pixel(8 + 152 + 2, 80 + 30), rgb565(0x213556)) << "the gap";

  // A strip that cannot be used shows its selected tab on the grey face.
  tab->setEnabled(false);
  paint();
  EXPECT_EQ(pixel(8 + 156 + 76, 80 + 12), rgb565(0xD0D4DA));
}

TEST_F(TabSpinLooksTest, SpinModeHandsTheSpinTheOwnedLookAndTheWholeStrip) {
  auto* look = sharedLook<YuxsUiTab, TTab>();
  ASSERT_NE(look, nullptr);
  auto* owned = static_cast<YuxsUiSpin*>(look->getProperty(lookprop::kTabSpin));
  ASSERT_NE(owned, nullptr);
  // The extra parentheses keep the comma between the template arguments from being read as a
  // separator of macro arguments.
  EXPECT_NE(owned, (sharedLook<YuxsUiSpin, TSpin>())) << "the tab's spin look is its own";
  auto* tab = new TTab();
  window_->add(tab);
  tab->setFocusable(true);
  for (const char* t : {"월", "화", "수", "목", "금"}) tab->addTab(cp(t));
  // Five tabs put this strip into spin mode, where the three of the previous test did not.
  ASSERT_TRUE(tab->isSpinMode());
  tab->setBounds(TRectangle(0, 300, 480, 56));
  ASSERT_EQ(look->layout(tab), 1);
  TSpin* spin = tab->getSpin();
  // Layout must install the very look object that the tab look owns, so the pointers are compared.
  // Like the tab row, the spin takes the strip's bounds with their offset.
  EXPECT_EQ(spin->getUi(), owned);
  EXPECT_EQ(boundsOf(spin), TRectangle(0, 300, 480, 56));
  EXPECT_EQ(spin->getTextLayout()->getExtraValue(), 1) << "run type";
  paint();
  // White bar arrows on the navy bar, the name in bar text.
  EXPECT_TRUE(anyPixel(TRectangle(8, 312, 32, 32), 0xFFFFFF));
  EXPECT_TRUE(anyPixel(TRectangle(480 - 40, 312, 32, 32), 0xFFFFFF));
  EXPECT_EQ(pixel(240, 302), rgb565(0x213556));
}

TEST_F(TabSpinLooksTest, TabCloneCopiesItsSpinLookIntoTheTargets) {
  auto* look = sharedLook<YuxsUiTab, TTab>();
  ASSERT_NE(look, nullptr);
  // The copy has a spin look of its own, so changing one does not alter the other, but the arrow
  // image and the selected background inside are the same objects in both. Numbers and rectangles
  // are compared by value.
  TRef copy(look->getInstance(true));
  auto* other = copy.as<YuxsUiTab>();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->getSpinLook(), look->getSpinLook());
  EXPECT_EQ(other->getSpinLook()->getProperty(lookprop::kSpinPreviousArrow), look->getSpinLook()->getProperty(lookprop::kSpinPreviousArrow));
  EXPECT_EQ(*prop<int>(other, 77006), *prop<int>(look, 77006));
  EXPECT_EQ(*prop<TRectangle>(other, 77005), *prop<TRectangle>(look, 77005));
  EXPECT_EQ(other->getProperty(lookprop::kTabSelectedBackground), look->getProperty(lookprop::kTabSelectedBackground));
}

// ---- extended label ---------------------------------------------------------

class LabelExTest : public TabSpinLooksTest {
 protected:
  void SetUp() override {
    TabSpinLooksTest::SetUp();
    // This is the registered look itself, not a copy, so the label tests only read its properties
    // and vary the label instead.
    look_ = sharedLook<YuxsUiLabelEx, TLabelEx>();
    ASSERT_NE(look_, nullptr);
    font_ = look_->getFont();
    ASSERT_NE(font_, nullptr);
    label_ = new TLabelEx();
    window_->add(label_);
  }
  // A label that has no line array gives an empty list. The strings are copied out, so a result
  // can be compared after later layouts.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    TStringArray* a = label_->getLines();
    for (int i = 0; a && i < a->size(); ++i) out.emplace_back(a->elementAt(i).c_str());
    return out;
  }
  int width(const std::string& s) { return font_->getStringWidth(s.c_str(), static_cast<int>(s.size())); }
  YuxsUiLabelEx* look_ = nullptr;
  TFont* font_ = nullptr;
  TLabelEx* label_ = nullptr;
};

TEST_F(LabelExTest, ALineFeedEndsALineAndStaysInIt) {
  // The height of 10 is only a starting value: layout keeps the position and width and replaces
  // the height with what the lines need, here 30 + 4 + 30 + 8 = 72.
  label_->setBounds(TRectangle(10, 20, 300, 10));
  label_->setText(TString("AB\nCD"));
  ASSERT_EQ(look_->layout(label_), 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"AB\n", "CD"}));
  // The skin: lines of 30, spacing 4, insets 0 4 0 4.
  EXPECT_EQ(boundsOf(label_), TRectangle(10, 20, 300, 30 + 4 + 30 + 8));
  // With the flag off, the height is that of a single line, 30 + 8 = 38, though both lines stay in
  // the array, as the count after the empty text shows.
  label_->setFlag0(false);
  ASSERT_EQ(look_->layout(label_), 1);
  EXPECT_EQ(boundsOf(label_), TRectangle(10, 20, 300, 30 + 8)) << "one line's height";
  // An empty text changes nothing.
  label_->setText(TString(""));
  EXPECT_EQ(look_->layout(label_), 1);
  EXPECT_EQ(lines().size(), 2u);
  // A text ending with a line feed: no line after it.
  label_->setFlag0(true);
  label_->setText(TString("AB\n"));
  ASSERT_EQ(look_->layout(label_), 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"AB\n"}));
  // The closing line feed adds no line but still adds the spacing after its line, so the height is
  // 42 and not the 38 of a plain single line.
  EXPECT_EQ(boundsOf(label_), TRectangle(10, 20, 300, 30 + 4 + 8));
}

TEST_F(LabelExTest, TextFlowsBesideTheReservedRectangleThenBelowIt) {
  // Each word is one character of known width: wrap exactly where the
  // widths say.
  const std::string text = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  const int a = width("A");
  ASSERT_GT(a, 0);
  // The spare half character keeps the break away from an exact fit. Beside a rectangle of 4
  // characters, 6.5 remain, which holds 6. The exact fit has its own case below, with a width of
  // 10 * a.
  const int content = 10 * a + a / 2;  // ten characters a line at full width
  // Lines start 34 apart (30 plus spacing 4), and a line is narrowed when its top is above the
  // rectangle's lower edge. A height of 34 thus affects only the first line, while 35 also catches
  // the second, giving 6 + 6 + 10 + 10 + 8 = 40 characters. A line takes at least one character
  // even if that is too wide, so breaking always moves forward.
  struct Case {
    const char* what;
    TRectangle reserved;
    std::vector<size_t> lengths;
    int width = 0;                // of the content; 0: ten and a half characters
    const char* text = nullptr;   // null: forty characters
  } cases[] = {
      {"no rectangle", {0, 0, 0, 0}, {10, 10, 10, 10}},
      {"lines exactly ten characters wide keep the tenth", {0, 0, 0, 0}, {10, 10, 10, 10}, 10 * a},
      // 40 wide, 30 high: the first line (y 0 < 30) is narrower; the second
      // starts at 34, below the rectangle.
      {"beside the rectangle", {0, 0, 4 * a, 30}, {6, 10, 10, 10, 4}},
      {"a rectangle ending where the second line starts", {0, 0, 4 * a, 34}, {6, 10, 10, 10, 4}},
      {"one pixel lower: the second line beside it too", {0, 0, 4 * a, 35}, {6, 6, 10, 10, 8}},
      // Two lines beside it (y 0 and 34 < 60).
      {"a taller rectangle", {0, 0, 4 * a, 60}, {6, 6, 10, 10, 8}},
      {"as wide as the content: below it", {0, 0, content, 30}, {10, 10, 10, 10}},
      {"characters wider than the line each stand alone", {0, 0, 0, 0}, {1, 1, 1}, a - 1, "AAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label_->setBounds(TRectangle(0, 100, c.width ? c.width : content, 10));
    label_->setRect(c.reserved);
    label_->setText(TString(c.text ? c.text : text.c_str()));
    // The first two cases share text and rectangle and differ only in width, so the label is
    // marked dirty to have its lines broken anew in each pass.
    label_->setUiLayoutDirty(true);
    ASSERT_EQ(look_->layout(label_), 1);
    std::vector<size_t> got;
    for (const std::string& l : lines()) got.push_back(l.size());
    EXPECT_EQ(got, c.lengths);
    const int n = static_cast<int>(c.lengths.size());
    // Only a rectangle that takes the whole width pushes the text down by its height. Four lines
    // need 120 + 12 + 8 = 140, or 170 below a rectangle 30 high. A narrower one adds nothing, as
    // the text runs beside it.
    const int below = c.reserved.getWidth() >= content ? c.reserved.getHeight() : 0;
    EXPECT_EQ(boundsOf(label_).getHeight(), below + n * 30 + (n - 1) * 4 + 8);
  }
}

TEST_F(LabelExTest, LinesArePaintedBesideAndBelowTheRectangle) {
  const int a = width("A");
  label_->setBounds(TRectangle(0, 100, 10 * a + a / 2, 10));
  label_->setRect(TRectangle(0, 0, 4 * a, 30));
  label_->setText(TString("AAAAAAAAAAAAAAAA"));
  // No explicit layout call is made here: painting has to break the lines first. The 16 characters
  // split into 6 and 10, with line tops at 100 + 4 = 104 and 104 + 34 = 138.
  paint();
  ASSERT_EQ(lines().size(), 2u);
  // Line 0 starts right of the rectangle, line 1 (below it) at the left edge.
  EXPECT_FALSE(anyPixel(TRectangle(0, 104, 4 * a, 30), 0x000000)) << "the rectangle stays free";
  EXPECT_TRUE(anyPixel(TRectangle(4 * a, 104, a, 30), 0x000000));
  EXPECT_TRUE(anyPixel(TRectangle(0, 138, a, 30), 0x000000));

  // A rectangle as wide as the content: the first line just below it, at
  // the left edge, also when the text starts with a line feed.
  label_->setRect(TRectangle(0, 0, 10 * a + a / 2, 30));
  label_->setText(TString("\nAAAA"));
  paint();
  ASSERT_EQ(lines(), (std::vector<std::string>{"\n", "AAAA"}));
  EXPECT_EQ(boundsOf(label_).getHeight(), 30 + 30 + 4 + 30 + 8);
  // The 64 free rows are the rectangle (30), the empty line (30) and the spacing (4), so the
  // visible text starts at 104 + 64 = 168.
  EXPECT_FALSE(anyPixel(TRectangle(0, 104, 10 * a, 64), 0x000000)) << "the rectangle and the empty line";
  EXPECT_TRUE(anyPixel(TRectangle(0, 168, a, 30), 0x000000));
}

// ---- sliding tab ------------------------------------------------------------

class SlidingTabTest : public TabSpinLooksTest {
 protected:
  void SetUp() override {
    TabSpinLooksTest::SetUp();
    auto* shared = sharedLook<YuxsUiSlidingTab, TSlidingTab>();
    ASSERT_NE(shared, nullptr);
    // The tests change arrow and tab widths, so they work on a copy; setting them on the shared
    // look would carry over into other tests.
    look_ = TRef(shared->getInstance(true));
    strip_ = new TSlidingTab();
    window_->add(strip_);
    strip_->setFocusable(true);
    strip_->setUi(look(), true);
  }
  YuxsUiSlidingTab* look() { return look_.as<YuxsUiSlidingTab>(); }
  // Takes effect at the next layout or paint, so it has to be called before them.
  void metrics(int arrow, int tab) {
    look()->setProperty(lookprop::kSlidingTabArrowWidth, &arrow);
    look()->setProperty(lookprop::kSlidingTabTabWidth, &tab);
  }
  void addTabs(int n) {
    static const char* const kNames[] = {"전체", "액션", "코미디", "드라마", "공포", "애니", "SF", "가족"};
    for (int i = 0; i < n; ++i) strip_->addTab(cp(kNames[i % 8]));
  }
  TRef look_;
  TSlidingTab* strip_ = nullptr;
};

TEST_F(SlidingTabTest, PaneAndTabPositions) {
  // Between the arrows, as many whole tabs as fit decide the spare, and half of it, rounded down,
  // is taken off each side of the pane. For width 201, 181 pixels hold four tabs of 44 and leave
  // 5, so the pane starts at 10 + 2 = 12 and is 181 - 4 = 177 wide: the odd pixel stays in the
  // pane.
  struct Case {
    const char* what;
    int width, arrow, tab;
    TRectangle pane;
  } cases[] = {
      {"four whole tabs, centred", 200, 10, 44, {12, 0, 176, 40}},
      {"tabs fill the free width", 196, 10, 44, {10, 0, 176, 40}},
      {"an odd spare", 201, 10, 44, {12, 0, 177, 40}},
      {"the skin's strip: no spare", 480, 32, 104, {32, 0, 416, 40}},
      {"a spare of 40", 520, 32, 104, {32 + 20, 0, 416, 40}},
  };
  addTabs(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    metrics(c.arrow, c.tab);
    strip_->setBounds(TRectangle(0, 200, c.width, 40));
    ASSERT_EQ(look()->layout(strip_), 1);
    // Pane and arrows are relative to the strip, so the strip's y of 200 does not appear. Tabs are
    // relative to the pane, and the fifth starts at its right edge or beyond the fourth, to be
    // reached by scrolling.
    EXPECT_EQ(boundsOf(strip_->getPane()), c.pane);
    EXPECT_EQ(boundsOf(strip_->getArrowLabel(true)), TRectangle(0, 0, c.arrow, 40));
    EXPECT_EQ(boundsOf(strip_->getArrowLabel(false)), TRectangle(c.width - c.arrow, 0, c.arrow, 40));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(boundsOf(strip_->getPane()->getChildAt(i)), TRectangle(c.tab * i, 0, c.tab, 40)) << i;
  }
}

TEST_F(SlidingTabTest, ArrowsShowOnlyWhileThereIsMoreToScroll) {
  addTabs(8);
  // Eight tabs take 832 pixels and the pane shows 480 - 64 = 416 of them, so offsets run from 0 to
  // 416.
  strip_->setBounds(TRectangle(0, 200, 480, 56));
  paint();
  TSlidingTabPane* pane = strip_->getPane();
  TImageLabel* left = strip_->getArrowLabel(true);
  TImageLabel* right = strip_->getArrowLabel(false);
  ASSERT_GT(pane->getScrollBar()->getPageSize(), 0);
  EXPECT_FALSE(left->isVisible()) << "at offset 0";
  EXPECT_TRUE(right->isVisible()) << "eight tabs of 104 do not fit";
  EXPECT_TRUE(anyPixel(TRectangle(480 - 32, 212, 32, 32), 0xFFFFFF));
  EXPECT_FALSE(anyPixel(TRectangle(0, 212, 32, 32), 0xFFFFFF));

  // An arrow held down (showing focus in touch mode) takes its pressed image.
  EXPECT_EQ(right->getImage(true), look()->getProperty(lookprop::kSlidingTabRightArrow));
  right->setFocusVisible(true, false);
  paint();
  EXPECT_EQ(right->getImage(true), look()->getProperty(lookprop::kSlidingTabRightArrowPressed));
  EXPECT_EQ(pixel(480 - 16 - 10, 228), rgb565(0xFFFFFF)) << "the pressed arrow's white disc";
  // The focus mark is taken back so that the scroll checks that follow see the arrow in its plain
  // state.
  right->setFocusVisible(false, false);

  pane->setScrollPosition(CZimPoint(8 * 104 - 416, 0));
  paint();
  EXPECT_TRUE(left->isVisible());
  EXPECT_FALSE(right->isVisible()) << "the last tab ends within the window";

  // One tab in, the pane shows 104 to 520 of 832, which leaves tabs hidden on both sides.
  pane->setScrollPosition(CZimPoint(104, 0));
  paint();
  EXPECT_TRUE(left->isVisible());
  EXPECT_TRUE(right->isVisible());

  // A strip whose tabs all fit shows neither arrow.
  strip_->removeAllTabs();
  addTabs(3);
  // The offset is still 104 from the step before and is set back to 0; three tabs need 312 of the
  // 416 pixels.
  pane->setScrollPosition(CZimPoint(0, 0));
  paint();
  EXPECT_FALSE(left->isVisible());
  EXPECT_FALSE(right->isVisible());
}

TEST_F(SlidingTabTest, TheSelectedTabTakesItsFaceAndColour) {
  addTabs(4);
  strip_->setBounds(TRectangle(0, 200, 480, 56));
  strip_->selectTab(1);
  paint();
  TSlidingTabPane* pane = strip_->getPane();
  TComponent* selected = pane->getChildAt(1);
  TComponent* other = pane->getChildAt(0);
  // The selected tab is set apart by a look object of its own, so its colours can differ without
  // touching those of the other tabs.
  EXPECT_NE(selected->getUi(), other->getUi());
  EXPECT_EQ(*prop<int>(selected->getUi(), 10002), 0x255AC5);
  EXPECT_EQ(*prop<int>(selected->getUi(), 10004), 0x255AC5) << "the same in touch and key mode";
  EXPECT_EQ(*prop<int>(other->getUi(), 10004), 0xFCFCFC);
  EXPECT_NE(selected->getBackgroundForState(TComponent::BG_NORMAL), nullptr);
  EXPECT_EQ(other->getBackgroundForState(TComponent::BG_NORMAL), nullptr);
  // Pane at 32: tab 1 spans 136 to 240 on screen.
  EXPECT_EQ(pixel(190, 204), rgb565(0xFFFFFF));
  // This point lies in tab 0, which spans 32 to 136. It has no background of its own, so the navy
  // strip shows through.
  EXPECT_EQ(pixel(88, 204), rgb565(0x213556));
  EXPECT_TRUE(anyPixel(TRectangle(150, 210, 84, 40), 0x255AC5));
}

TEST_F(SlidingTabTest, ATabWidthOfZeroDrawsNoPane) {
  addTabs(3);
  // A tab width of zero leaves no whole number of tabs to compute. paneBounds answers false for
  // it, and painting leaves out the pane, so not even the white text of the tabs appears between
  // the arrows.
  metrics(32, 0);
  strip_->setBounds(TRectangle(0, 200, 480, 56));
  paint();
  EXPECT_FALSE(anyPixel(TRectangle(32, 200, 416, 56), 0xFFFFFF)) << "only the navy strip";
  EXPECT_EQ(pixel(240, 228), rgb565(0x213556));
  TRectangle pane;
  EXPECT_FALSE(look()->paneBounds(480, 56, pane));
}

}  // namespace
