#pragma once
// The carrier looks under test: the widget and look classes installed, a
// temporary program folder holding the built skin (resources/yuxs30.res),
// and a started framework on the headless host, so that every widget takes
// its look from the UI set "yuxs" as in the program. The screen is upright
// (480 x 800) or, for a fixture made by InBothOrientations, turned as the
// landscape phone shows it (800 x 480).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "graphics/CZimGraphics.h"
#include "support/Golden.h"
#include "ui/TWindowStack.h"
#include "support/WindowFixture.h"
#include "uiset/UiSetClasses.h"
#include "widgets/WidgetClasses.h"

namespace skintest {

using uitest::Held;

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline const std::string kSkinPath = QEV_BINARY_DIR "/resources/yuxs30.res";

struct ClassesInstalled {
  ClassesInstalled() { installed = WidgetClasses::install() && UiSetClasses::install(); }
  bool installed = false;
};

class SkinFixture : private ClassesInstalled, public uitest::WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installed);
    const std::string skin = skinFile();
    ASSERT_FALSE(skin.empty()) << "the skin";
    folder_.write("resources/yuxs30.res", skin);
    uitest::WindowFixture::SetUp();
    if (landscape_) CZimGraphics::setRotateGraphics(true, false);
  }
  void TearDown() override {
    CZimGraphics::setRotateGraphics(false, false);
    uitest::WindowFixture::TearDown();
  }
  // The bytes of resources/yuxs30.res: the built skin unless a test gives its own.
  virtual std::string skinFile() { return readFile(kSkinPath); }
  // The screen is turned at SetUp when this is set before it.
  bool landscape_ = false;
};

inline std::string screenName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Landscape" : "Portrait";
}

// A skin fixture run once upright and once turned (TEST_P, the parameter
// true for the turned screen, instantiated by QEV_BOTH_SCREENS); the screen is
// turned before the fixture's own SetUp builds on it.
template <class Fixture>
class InBothOrientations : public Fixture, public ::testing::WithParamInterface<bool> {
 protected:
  InBothOrientations() { this->landscape_ = this->GetParam(); }
  // The reference picture for this orientation.
  const char* picture(const char* upright, const char* turned) const { return this->landscape_ ? turned : upright; }
};

#define QEV_BOTH_SCREENS(suite) \
  INSTANTIATE_TEST_SUITE_P(Screens, suite, ::testing::Bool(), skintest::screenName)

// The stack's screen painted twice (layouts settle in the first paint)
// against the reference picture.
inline ::testing::AssertionResult screenMatches(TWindowStack& stack, const char* picture) {
  TRectangle screen;
  stack.getScreenRect(screen);
  stack.paint(screen, false, false);
  stack.paint(screen, false, false);
  CZimGraphics* g = stack.getGraphics();
  if (!g) return ::testing::AssertionFailure() << "no screen graphics";
  return qevtest::matchesGolden(picture, g->lockBuffer(), screen.getWidth(), screen.getHeight(), screen.getWidth());
}

// The skin fixture with a window on a stack of its own, for looks tried on
// components placed in that window.
class SkinWindowFixture : public SkinFixture {
 protected:
  void SetUp() override {
    SkinFixture::SetUp();
    window_ = new TWindow();
    hold_ = window_;
    stack_.pushWindow(window_, nullptr);
  }
  void TearDown() override {
    stack_.removeAllWindows();
    SkinFixture::TearDown();
  }
  template <class T>
  T* place(T* c, const TRectangle& bounds) {
    c->setBounds(bounds);
    window_->add(c);
    return c;
  }
  // Paints the whole stack twice: the first paint lays out what changed.
  void paint() {
    TRectangle screen;
    stack_.getScreenRect(screen);
    stack_.paint(screen, false, false);
    stack_.paint(screen, false, false);
  }
  static uint16_t rgb565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x1F));
  }
  // The screen's pixel at (x, y), RGB565.
  uint16_t pixel(int x, int y) { return stack_.getGraphics()->lockBuffer()[y * 480 + x]; }
  bool pixelIs(int x, int y, uint32_t rgb) { return pixel(x, y) == rgb565(rgb); }
  // Pixels of the colour inside the rectangle.
  int count(const TRectangle& r, uint32_t rgb) {
    int n = 0;
    for (int y = r.getY(); y < r.getY() + r.getHeight(); ++y)
      for (int x = r.getX(); x < r.getX() + r.getWidth(); ++x) n += pixelIs(x, y, rgb);
    return n;
  }
  TWindowStack stack_;
  TWindow* window_ = nullptr;
  TRef hold_;
};

}  // namespace skintest
