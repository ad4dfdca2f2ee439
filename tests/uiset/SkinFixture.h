#pragma once
// The carrier looks under test: the widget and look classes installed, a
// temporary program folder holding the built skin (resources/yuxs30.res),
// and a started framework on the headless host, so that every widget takes
// its look from the UI set "yuxs" as in the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
    const std::string skin = readFile(kSkinPath);
    ASSERT_FALSE(skin.empty()) << "the built skin " << kSkinPath;
    folder_.write("resources/yuxs30.res", skin);
    uitest::WindowFixture::SetUp();
  }
};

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
