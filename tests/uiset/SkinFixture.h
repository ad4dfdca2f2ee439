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
  TWindowStack stack_;
  TWindow* window_ = nullptr;
  TRef hold_;
};

}  // namespace skintest
