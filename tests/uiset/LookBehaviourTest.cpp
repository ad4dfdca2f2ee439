// What the built looks do with the real skin, by tables: label state
// colours in pixels, vertical offsets, shortened text; image-label
// placements; window, frame and dialog client areas with and without the
// task bar and the soft-key pane; soft-key cells; progress fill and slider
// thumb; check-box strips.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ids/yuxs30.h"
#include "ui/TResourceReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiTitle.h"
#include "widgets/TButton.h"
#include "widgets/TTitle.h"
#include "uiset/YuxsUiSlider.h"
#include "uiset/YuxsUiSoftkeyPane.h"
#include "widgets/TCheckBox.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TProgressBar.h"
#include "widgets/TSlider.h"
#include "widgets/TTextLayout.h"
#include "widgets/LookProperties.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using skintest::Held;

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

class LookBehaviourTest : public skintest::SkinWindowFixture {
 protected:
  TImage* skinImage(int id) {
    auto* reader = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
    return reader->readImage(id, true, -1, -1);
  }
};

TEST_F(LookBehaviourTest, APlainLabelPaintsInItsDisabledColourOrItsOverride) {
  const TRectangle a(16, 100, 300, 40), b(16, 200, 300, 40);
  auto* plain = place(new TLabel(cp("상영 시간표")), a);
  auto* blue = place(new TLabel(cp("상영 시간표")), b);
  blue->put(TString("fontInfo.disabledFontColor"), new TObjTString(TString("255")));
  ASSERT_FALSE(plain->isFocusable());
  paint();
  EXPECT_GT(count(a, 0x000000), 20) << "the skin's disabled colour, black";
  EXPECT_EQ(count(a, 0x0000FF), 0);
  EXPECT_GT(count(b, 0x0000FF), 20) << "the colour override";
  EXPECT_EQ(count(b, 0x000000), 0);
}

TEST_F(LookBehaviourTest, VerticalOffsetFollowsTheAlignment) {
  struct Case {
    int align;
    int height;
  } cases[] = {{17, 60}, {33, 60}, {9, 60}, {18, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    auto* label = place(new TLabel(cp("예매")), TRectangle(0, 0, 200, c.height));
    label->setAlignment(c.align);
    paint();
    TTextLayout* layout = label->getTextLayout();
    const int text = layout->getTextHeight();
    const int expected = (c.align & 16) ? (c.height - text) / 2 : (c.align & 32) ? c.height - text : 0;
    EXPECT_EQ(layout->getOffsetY(), expected);
    window_->getClientContainer()->removeChild(label);
  }
}

TEST_F(LookBehaviourTest, ShortenedTextFitsIsClearedWhenTheTextFitsAndNeverSplitsACharacter) {
  auto* label = place(new TLabel(cp("아주긴영화제목은줄임표로끝이잘립니다")), TRectangle(0, 0, 150, 32));
  label->setAltTextEnabled(true);
  paint();
  TFont* font = label->getTextLayout()->getFontAt(0);
  ASSERT_NE(font, nullptr);
  TString alt = label->getAltText();
  std::string s = alt.c_str();
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s.substr(s.size() - 2), "..");
  EXPECT_LE(font->getStringWidth(s.c_str(), static_cast<int>(s.size())), 150);
  EXPECT_EQ(s.size() % 2, 0u) << "two-byte characters kept whole, then the two dots";
  // The same label with a text that fits shows it, not the earlier shortening.
  label->setText(cp("예매"));
  paint();
  EXPECT_TRUE(label->getAltText().isEmpty());
  // Too narrow for any character: the dots alone.
  auto* narrow = place(new TLabel(cp("영화")), TRectangle(0, 40, 12, 32));
  narrow->setAltTextEnabled(true);
  paint();
  EXPECT_EQ(std::string(narrow->getAltText().c_str()), "..");
}

// The shortening's edges, measured in the label's own font: a text exactly
// as wide as the rectangle fits; a last line exactly filled with "..";
// a line exactly W wide keeps its last character; the lines a height gives,
// rounded up.
TEST_F(LookBehaviourTest, ShortenedTextAtTheExactWidths) {
  auto* label = place(new TLabel(TString("ABCDEFGH")), TRectangle(0, 0, 300, 32));
  label->setAltTextEnabled(true);
  paint();
  auto* look = static_cast<YuxsUiLabel*>(label->getUi());
  TFont* font = label->getTextLayout()->getFontAt(0);
  ASSERT_NE(font, nullptr);
  auto width = [&](const std::string& s) { return font->getStringWidth(s.c_str(), static_cast<int>(s.size())); };
  auto shortened = [&](const std::string& text, int w, int h) {
    label->setText(TString(text.c_str()));
    label->setAltText(TString("?"));
    EXPECT_EQ(look->makeEllipsisText(label, TRectangle(0, 0, w, h)), 1);
    return std::string(label->getAltText().c_str());
  };
  const int dots = width("..");
  EXPECT_EQ(shortened("ABCDEFGH", width("ABCDEFGH"), 32), "") << "exactly as wide: fits";
  EXPECT_NE(shortened("ABCDEFGH", width("ABCDEFGH") - 1, 32), "") << "one pixel short";
  EXPECT_EQ(shortened("ABCDEFGH", width("ABCD") + dots, 32), "ABCD..") << "the last line exactly full";
  EXPECT_EQ(shortened("ABCDEFGH", width("ABCD") + dots - 1, 32), "ABC..");
  EXPECT_EQ(shortened("ABCDEFGH", dots + 1, 32), "..") << "no room for the first character";
  EXPECT_EQ(shortened("ABCDEFGH", dots - 1, 32), "..") << "not even for the dots";
  EXPECT_EQ(look->makeEllipsisText(label, TRectangle(0, 0, 0, 32)), 0) << "an empty rectangle";
  EXPECT_EQ(look->makeEllipsisText(label, TRectangle(0, 0, 100, 0)), 0);

  label->setMultiLine(true);
  const int step = font->getHeight() + label->getLineSpacing();
  ASSERT_GT(step, 0);
  // Multi-line, the text fits with the width of "가나다" to spare.
  const std::string sample = "\xB0\xA1\xB3\xAA\xB4\xD9";
  const int spare = width(sample);
  EXPECT_EQ(shortened("ABCDEFGH", width("ABCDEFGH") + spare, step), "");
  EXPECT_NE(shortened("ABCDEFGH", width("ABCDEFGH") + spare - 1, step), "");
  // A height of one step is one line, one pixel more is two.
  const int w = (width("ABCDEFGH") + spare + 1) / 2;
  EXPECT_NE(shortened("ABCDEFGH", w, step), "");
  EXPECT_EQ(shortened("ABCDEFGH", w, step + 1), "");
  // Two lines W = width("ABCD") wide: "ABCD" fills the first exactly and
  // stays on it; the second holds as many narrow letters as fit before "..".
  const std::string narrow(40, 'i');
  int k = 0;
  while (width(std::string(k + 1, 'i')) + dots <= width("ABCD")) ++k;
  EXPECT_EQ(shortened("ABCD" + narrow, width("ABCD"), step + 1), "ABCD" + std::string(k, 'i') + "..");
}

TEST_F(LookBehaviourTest, ImageLabelPlacementsPutTheTextBesideTheImage) {
  struct Case {
    int placement;
    bool multiLine;
    int textAlignment;  // of a multi-line layout; 0: not checked
  } cases[] = {{416, false, 0}, {802, false, 0}, {116, false, 0}, {416, true, 17}, {802, true, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    auto* label = place(new TImageLabel(cp("예매")), TRectangle(0, 0, 300, 120));
    label->setImage(skinImage(yuxs30::DialogInfo), false, false);
    label->setImagePlacement(c.placement);
    label->setMultiLine(c.multiLine);
    label->setAlignment(18);
    paint();
    const TRectangle text = label->getTextLayout()->getBounds();
    const CZimPoint image = label->getImageOffset();  // the content area starts at 0, 0 (no insets)
    switch (c.placement / 100) {
      case 4: EXPECT_GE(text.getX(), image.x + 32 + 8) << "right of the image and its margin"; break;
      case 1: EXPECT_LE(text.getX() + text.getWidth(), image.x) << "left of the image"; break;
      case 8: EXPECT_LE(text.getY() + text.getHeight(), image.y) << "above the image"; break;
    }
    if (c.textAlignment) {
      EXPECT_EQ(label->getTextLayout()->getAlignment(), c.textAlignment);
    }
    window_->getClientContainer()->removeChild(label);
  }
}

TEST_F(LookBehaviourTest, CheckBoxShowsTheHalfOfItsState) {
  auto* box = place(new TCheckBox(), TRectangle(0, 0, 300, 44));
  box->setText(cp("자동 로그인"));
  box->setFocusable(true);
  paint();
  // The skin's strip holds two 32-pixel cells (a 28-pixel box in each).
  EXPECT_EQ(box->getImageRect(), TRectangle(0, 0, 32, 32));
  box->setState(1);
  paint();
  EXPECT_EQ(box->getImageRect(), TRectangle(32, 0, 32, 32));
}

TEST_F(LookBehaviourTest, ProgressFillAndSliderThumbFollowTheValue) {
  auto* bar = place(new TProgressBar(100, 0, 0), TRectangle(16, 100, 448, 28));
  auto* look = static_cast<YuxsUiProgressBar*>(bar->getUi());
  const TRectangle track = look->getBarRect(bar);
  EXPECT_EQ(track, TRectangle(0, 8, 448, 12)) << "the track image's height, centred";
  struct Case {
    int value;
    int width;
  } cases[] = {{0, 0}, {1, 4}, {50, 224}, {100, 448}};
  for (const Case& c : cases) {
    bar->setValue(c.value);
    EXPECT_EQ(look->getFillRect(bar, track).getWidth(), c.width) << c.value;
  }
  auto* slider = place(new TSlider(), TRectangle(16, 200, 448, 36));
  slider->setMaximum(100);
  auto* sliderLook = static_cast<YuxsUiSlider*>(slider->getUi());
  const TRectangle sliderTrack = sliderLook->getBarRect(slider);
  struct Thumb {
    int value;
    int fill;
    int thumbX;
  } thumbs[] = {{30, 30 * (448 - 32) / 100 + 16, 30 * (448 - 32) / 100}, {100, 448 - 16, 448 - 32}, {1, 4 + 16, 4}};
  for (const Thumb& t : thumbs) {
    SCOPED_TRACE(t.value);
    slider->setValue(t.value);
    const TRectangle fill = sliderLook->getFillRect(slider, sliderTrack);
    EXPECT_EQ(fill.getWidth(), t.fill);
    EXPECT_EQ(slider->getKnobPosition(), t.fill);
    const TRectangle thumb = sliderLook->getThumbRect(slider, sliderTrack, fill);
    EXPECT_EQ(thumb, TRectangle(t.thumbX, 2, 32, 32));
    EXPECT_FALSE(slider->isKnobFollowingValue());
    EXPECT_EQ(sliderLook->contains(slider, CZimPoint(t.thumbX + 16, 18)), 2);
  }
  EXPECT_EQ(sliderLook->contains(slider, CZimPoint(-1, 18)), 1);
}

// Fill looks of their own, so that each painted column tells which part of
// the fill image it came from: a fill image 10 wide and 4 high whose column i
// shows as the digit i, nine-piece margins 3 left and 3 right; a plain track
// ('.') 6 high; for the slider a 2 x 2 thumb drawn on rows 2 and 3 only. Rows 0
// and 5 are read: row 5 lies below the fill image, so a nine-piece (which
// repeats the image down the bar) tells itself from the image drawn whole.
class FillMarginsTest : public skintest::SkinWindowFixture {
 protected:
  static constexpr uint16_t kTrack = 0x001F;
  static constexpr uint16_t kThumb = 0x07E0;
  static uint16_t column(int i) { return static_cast<uint16_t>(0xF800 | i); }
  static TImage* solid(int w, int h, uint16_t colour) {
    TImage* img = TImage::createImage(w, h);
    std::fill_n(img->getPixels(), w * h, colour);
    return img;
  }
  static TBackground* nineLoaded(TImage* image, const TRectangle& margins) {
    auto* b = new TBackground();
    b->setImage(image, margins);
    return b;
  }
  template <class Look>
  Look* fillLook() {
    TImage* fillImage = TImage::createImage(10, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 10; ++x) fillImage->getPixels()[y * 10 + x] = column(x);
    fill_ = nineLoaded(fillImage, TRectangle(3, 0, 3, 0));
    track_ = nineLoaded(solid(1, 6, kTrack), TRectangle(0, 0, 0, 0));
    auto* look = new Look();
    look_ = look;
    const TRectangle none(0, 0, 0, 0);
    look->setProperty(lookprop::kProgressBarInsets, &none);
    look->setProperty(lookprop::kProgressBarTrack, track_.get());
    look->setProperty(lookprop::kProgressBarDisabledTrack, track_.get());
    look->setProperty(lookprop::kProgressBarFill, fill_.get());
    return look;
  }
  // Rows 0 and 5 of the component painted alone at (0, 0) on a canvas of its size.
  std::pair<std::string, std::string> painted(TComponent* c, int width) {
    TRef canvas(CZimGraphics::getGraphics(width, 6));
    CZimGraphics* g = canvas.as<CZimGraphics>();
    g->setClip(TRectangle(0, 0, width, 6));
    c->getUi()->paint(c, g);
    auto row = [&](int y) {
      std::string s;
      for (int x = 0; x < width; ++x) {
        const uint16_t p = g->lockBuffer()[y * width + x];
        s += p == kTrack ? '.' : p == kThumb ? 'T' : (p & 0xF800) == 0xF800 && (p & 0x7FF) < 10 ? char('0' + (p & 0x7FF)) : '?';
      }
      return s;
    };
    return {row(0), row(5)};
  }
  TRef fill_, track_, look_;
};

TEST_F(FillMarginsTest, ProgressFillAtTheFillImagesMargins) {
  auto* bar = place(new TProgressBar(12, 0, 0), TRectangle(0, 0, 12, 6));
  bar->setUi(fillLook<YuxsUiProgressBar>(), true);
  struct Case {
    int value;  // the fill's width in pixels
    const char* top;
    const char* below;
  } cases[] = {
      {0, "............", "............"},
      {2, "01..........", "............"},  // narrower than the left margin: the image's left part
      {3, "012.........", "............"},  // exactly the left margin
      {4, "0127........", "............"},  // one past it: the left cap, then the right cap's start
      {6, "012789......", "............"},  // exactly both margins: both caps, the image's own height
      {7, "0123789.....", "0123789....."},  // one past: nine-piece down the whole bar
      {12, "012345634789", "012345634789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(bar->setValue(c.value));
    const auto rows = painted(bar, 12);
    EXPECT_EQ(rows.first, c.top);
    EXPECT_EQ(rows.second, c.below);
  }
}

TEST_F(FillMarginsTest, SliderFillAtTheFillImagesMargins) {
  auto* slider = place(new TSlider(), TRectangle(0, 0, 14, 6));
  slider->setMaximum(12);
  YuxsUiSlider* look = fillLook<YuxsUiSlider>();
  TRef thumb(solid(2, 2, kThumb));
  look->setProperty(lookprop::kSliderThumb, thumb.get());
  slider->setUi(look, true);
  // The fill ends at the thumb's centre: value + 1 pixels over 0..12 on a
  // 14-pixel bar with a 2-pixel thumb.
  struct Case {
    int value;
    const char* top;
  } cases[] = {
      {0, ".............."},  // at the minimum no fill, not even under the thumb's half
      {2, "012..........."},  // the image drawn whole, cut at the fill's end
      {5, "012345........"},  // exactly both margins: still the image drawn whole
      {6, "0123789......."},  // one past: nine-piece
      {12, "0123456345789."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    slider->setValue(c.value);
    const auto rows = painted(slider, 14);
    EXPECT_EQ(rows.first, c.top);
    const bool nine = std::string(c.top).find('7') != std::string::npos;
    EXPECT_EQ(rows.second, nine ? c.top : "..............");
  }
}

TEST_F(LookBehaviourTest, TitleButtonBoxAndButtonShadowColour) {
  auto* title = place(new TTitle(), TRectangle(16, 100, 448, 52));
  YuxsUiTitle* look = static_cast<YuxsUiTitle*>(title->getUi());
  // The 32-pixel button image 16 pixels from the right, its box 5 pixels wider all round.
  EXPECT_EQ(look->contains(title, CZimPoint(448 - 16 - 32 - 5, 5)), 1);
  EXPECT_EQ(look->contains(title, CZimPoint(448 - 16 + 4, 46)), 1);
  EXPECT_EQ(look->contains(title, CZimPoint(448 - 16 - 32 - 6, 20)), 0);
  EXPECT_EQ(look->contains(title, CZimPoint(448 - 16 + 5, 20)), 0);
  TRef plain(new YuxsUiTitle());
  EXPECT_EQ(plain.as<YuxsUiTitle>()->contains(title, CZimPoint(420, 20)), -1) << "no button image";

  auto* button = place(new TButton(), TRectangle(16, 200, 200, 56));
  button->setText(cp("예매"));
  button->setFocusable(true);
  auto* buttonLook = static_cast<YuxsUiButton*>(button->getUi());
  paint();
  EXPECT_EQ(buttonLook->getFont()->getShadowColor(), TColor(0x213556));
  button->requestFocus(0);
  button->setFocusVisible(true, false);
  paint();
  EXPECT_EQ(buttonLook->getFont()->getShadowColor(), TColor(0xFF0000));
}

TEST_F(LookBehaviourTest, OwnKeyComponentsTakeTheKeyCellsWhenAskedAndBackgroundRules) {
  TSoftkeyPane* pane = stack_.getSoftkeyPane();
  auto* left = new TImageLabel();
  pane->setImages(left, nullptr, nullptr);
  pane->put(TString("softkeyComp.useDefaultPos"), new TObjTString(TString("TRUE")));
  pane->getUi()->layout(pane);
  TRectangle own, key;
  left->getBounds(own);
  pane->getKeyButton(0)->getBounds(key);
  EXPECT_EQ(own, key);
  EXPECT_EQ(own, TRectangle(8, 10, 160 - 16, 76 - 20));

  // The pane's own state background wins over the look's.
  TComponentUi* paneLook = pane->getUi();
  TBackground* lookBackground = paneLook->getBackground(pane);
  ASSERT_NE(lookBackground, nullptr);
  TRef own2(new TBackground());
  own2.as<TBackground>()->setColor(TColor(0x00FF00));
  pane->setBackgroundForState(own2.as<TBackground>(), TComponent::BG_NORMAL);
  EXPECT_EQ(paneLook->getBackground(pane), own2.get());

  // "bg.shows" = "false" takes a label's background away but not a window's.
  auto* label = place(new TLabel(cp("예매")), TRectangle(0, 0, 100, 30));
  TRef labelBackground(new TBackground());
  labelBackground.as<TBackground>()->setColor(TColor(0x00FF00));
  label->setBackgroundForState(labelBackground.as<TBackground>(), TComponent::BG_NORMAL);
  EXPECT_EQ(label->getUi()->getBackground(label), labelBackground.get());
  label->put(TString("bg.shows"), new TObjTString(TString("false")));
  EXPECT_EQ(label->getUi()->getBackground(label), nullptr);
  window_->put(TString("bg.shows"), new TObjTString(TString("false")));
  EXPECT_NE(window_->getUi()->getBackground(window_), nullptr) << "the look's window background";
}

TEST(SoftkeyCells, TheCentreCellTakesTheOddPixels) {
  struct Case {
    int width;
    TRectangle left, centre, right;
  } cases[] = {{240, {0, 0, 80, 40}, {80, 0, 80, 40}, {160, 0, 80, 40}},
               {241, {0, 0, 80, 40}, {80, 0, 81, 40}, {161, 0, 80, 40}},
               {242, {0, 0, 80, 40}, {80, 0, 82, 40}, {162, 0, 80, 40}}};
  for (const Case& c : cases) {
    TRectangle cells[3];
    YuxsUiSoftkeyPane::cells(c.width, 40, cells);
    EXPECT_EQ(cells[0], c.left) << c.width;
    EXPECT_EQ(cells[1], c.centre) << c.width;
    EXPECT_EQ(cells[2], c.right) << c.width;
  }
}

// The client areas, on a host whose task bar is 26 pixels high.
class ClientAreaTest : public LookBehaviourTest {
 protected:
  std::string extraSettings() const override { return "taskbar_height = 26\n"; }
};

TEST_F(ClientAreaTest, WindowsFramesAndDialogsLeaveTheTaskBarAndThePane) {
  TSoftkeyPane* pane = stack_.getSoftkeyPane();
  ASSERT_NE(pane, nullptr);
  paint();
  TRectangle paneBounds;
  pane->getBounds(paneBounds);
  EXPECT_EQ(paneBounds, TRectangle(0, 800 - 76, 480, 76));
  TRectangle barBounds;
  pane->getProgressBar()->getBounds(barBounds);
  EXPECT_EQ(barBounds, TRectangle(160, 0, 320, 76 - 10 - 10)) << "across the centre and right cells";
  TRectangle key;
  pane->getKeyButton(1)->getBounds(key);
  EXPECT_EQ(key, TRectangle(160 + 8, 10, 160 - 16, 76 - 20));

  struct Case {
    bool taskBar;
    bool pane;
    TRectangle window;
    int frameClientY;
  } cases[] = {{false, false, {0, 0, 480, 800}, 60},
               {true, false, {0, 26, 480, 774}, 86},
               {false, true, {0, 0, 480, 724}, 60},
               {true, true, {0, 26, 480, 698}, 86}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taskBar << " " << c.pane);
    Held<TWindow> window(new TWindow());
    window->setTaskBarShown(c.taskBar);
    window->setUsesSoftkeyPane(c.pane);
    stack_.pushWindow(window, nullptr);
    window->getUi()->layout(window);
    TRectangle client;
    window->getClientContainer()->getBounds(client);
    EXPECT_EQ(client, c.window);
    stack_.removeWindow(nullptr, false);

    Held<TFrame> frame(new TFrame());
    frame->setTaskBarShown(c.taskBar);
    frame->setUsesSoftkeyPane(c.pane);
    stack_.pushWindow(frame, nullptr);
    frame->getUi()->layout(frame);
    frame->getClientContainer()->getBounds(client);
    EXPECT_EQ(client, TRectangle(0, c.frameClientY, 480, c.window.getY() + c.window.getHeight() - c.frameClientY));
    TRectangle title;
    frame->getTitleBar()->getBounds(title);
    EXPECT_EQ(title, TRectangle(0, c.window.getY(), 480, 60));
    stack_.removeWindow(nullptr, false);
  }

  // A centred dialog, and one sized to its content.
  Held<TDialog> dialog(new TDialog());
  dialog->setBounds(TRectangle(0, 0, 300, 200));
  dialog->setFlag2(true);
  stack_.pushWindow(dialog, nullptr);
  dialog->getUi()->layout(dialog);
  TRectangle d, client;
  dialog->getBounds(d);
  EXPECT_EQ(d, TRectangle(90, 300, 300, 200));
  dialog->getClientContainer()->getBounds(client);
  EXPECT_EQ(client, TRectangle(24, 4 + 56, 300 - 48, 200 - 4 - 56 - 16)) << "inside the client margins";
  auto* content = new TLabel(cp("예매"));
  content->setBounds(TRectangle(10, 10, 200, 40));
  dialog->add(content);
  dialog->setFlag3(true);
  dialog->getUi()->layout(dialog);
  dialog->getBounds(d);
  EXPECT_EQ(d.getWidth(), 200 + 2 * 10 + 48);
  EXPECT_EQ(d.getHeight(), 40 + 2 * 10 + 4 + 16 + 56);
  EXPECT_EQ(d.getX(), (480 - d.getWidth()) / 2);
  stack_.removeWindow(nullptr, false);
}

}  // namespace
