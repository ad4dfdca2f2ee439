#pragma once
// A poster carousel on its own landscape window, as the carousel tests and
// the carousel benchmark both drive it: items of two colours with their
// number, touches straight to the carousel, and the headless virtual clock.
// The running host (headless, resources in the program folder) and a window
// stack come from the caller.
#include <string>
#include <vector>

#include "app/pages/spine/TCoverFlow.h"
#include "base/TColor.h"
#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "host/Headless.h"
#include "ui/TContainer.h"
#include "ui/TNotificationHandler.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TLabel.h"

namespace qevtest {

class CarouselScene {
 public:
  // Poster colours: the upper part and the lower part of each item.
  static constexpr uint32_t kTop[8] = {0x255AC5, 0xD62828, 0x2E9E44, 0xF08C00, 0x7B3FB5, 0x00838F, 0xC2185B, 0x5D4037};
  static constexpr uint32_t kBottom[8] = {0x0E2A66, 0x6B1010, 0x145226, 0x7A4600, 0x3A1E57, 0x003F45, 0x610B2D, 0x2B1D18};
  // A release this long after its press is too slow to fling.
  static constexpr uint32_t kSlowMs = 20000;

  struct Owner : ICoverFlowOwner {
    void onCarouselChanged(int position) override { rests.push_back(position); }
    std::vector<int> rests;
  };
  // The window's handler: the taps the carousel sends.
  struct Taps : TNotificationHandler {
    bool handleNotification(TEvent& event) override {
      if (event.getSubType() == TCoverFlow::kEventTap) indexes.push_back(static_cast<int>(event.getArgument()));
      return true;
    }
    std::vector<int> indexes;
  };

  // A white 800 x 480 window with a carousel of n items, pushed on the stack.
  CarouselScene(TWindowStack* stack, int n) : stack_(stack) {
    auto* window = new TWindow();
    window_.assign(window);
    window->setBounds(0, 0, 800, 480);
    window->setBackgroundForState(colour(0xFFFFFF), TComponent::BG_NORMAL);
    window->setNotificationHandler(taps_.as<Taps>());
    auto* flow = new TCoverFlow(&owner_);
    flow->setId(12345);
    flow->setBounds(0, TCoverFlow::kTop, TCoverFlow::kWidth, TCoverFlow::kHeight);
    window->add(flow);
    for (int i = 0; i < n; ++i) flow->addItem(item(i));
    flow->reset();
    stack->pushWindow(window, nullptr);
    flow_ = flow;
  }
  ~CarouselScene() {
    if (stack_->indexOf(window()) >= 0 && stack_->getTopWindow() == window()) stack_->removeWindow(nullptr, true);
  }
  CarouselScene(const CarouselScene&) = delete;
  CarouselScene& operator=(const CarouselScene&) = delete;

  TCoverFlow* flow() const { return flow_; }
  TWindow* window() const { return window_.as<TWindow>(); }
  Owner& owner() { return owner_; }
  std::vector<int>& taps() { return taps_.as<Taps>()->indexes; }

  // Item i: the upper colour, a lower part of the second colour, its number.
  static TContainer* item(int i) {
    auto* c = new TContainer();
    c->setBounds(TCoverFlow::kItemX, TCoverFlow::kItemY, TCoverFlow::kPosterWidth, TCoverFlow::kPosterHeight);
    c->setBackgroundForState(colour(kTop[i % 8]), TComponent::BG_NORMAL);
    auto* lower = new TContainer();
    lower->setBounds(0, 130, 180, 130);
    lower->setBackgroundForState(colour(kBottom[i % 8]), TComponent::BG_NORMAL);
    c->add(lower);
    auto* label = new TLabel();
    label->setBounds(0, 40, 180, 50);
    label->setAlignment(18);
    label->setText(TString(std::to_string(i + 1).c_str()));
    c->add(label);
    return c;
  }

  // The frame as the window stack paints it.
  const uint16_t* frame() {
    stack_->paint(TRectangle(0, 0, 800, 480), false, false);
    return stack_->getGraphics()->lockBuffer();
  }
  bool touch(ZimTouchAction action, int x, int y) {
    TEvent e;
    e.setTouchEvent(action, CZimPoint(x, y));
    return flow_->processTouchEvent(e);
  }
  // A press, moves of the given steps in x (negative: leftward) and a
  // release `ms` after the press.
  void drag(int x, int y, const std::vector<int>& steps, uint32_t ms) {
    touch(ZIM_TOUCH_PRESS, x, y);
    for (int d : steps) touch(ZIM_TOUCH_MOVE, x += d, y);
    advance(ms);
    touch(ZIM_TOUCH_RELEASE, x, y);
  }
  void tap(int x, int y) {
    touch(ZIM_TOUCH_PRESS, x, y);
    advance(50);
    touch(ZIM_TOUCH_RELEASE, x, y);
  }
  // The row's place in sub-steps: 7 per item, growing as the posters move left.
  int place() const { return 7 * flow_->findCurrentIndex() - flow_->getPhase(); }
  static void advance(uint32_t ms) {
    host::headless::advance(ms);
    host::headless::pump();
  }
  // Runs the timers until the carousel rests (at most `ms`).
  void runToRest(uint32_t ms = 5000) {
    for (uint32_t t = 0; t < ms && flow_->isMoving(); t += 5) advance(5);
  }
  // The reference scene mid-glide: item 3 centred after a slow drag and a
  // snap, then a flick and two glide ticks (phase 4, item 5 in ring slot 2).
  void toMidGlide() {
    frame();
    drag(760, 200, {-150, -150, -150, -150, -100}, kSlowMs);
    runToRest();
    drag(500, 200, {-30}, 30);
    advance(10);
    advance(10);
  }

 private:
  static TBackground* colour(uint32_t rgb) {
    static std::vector<TRef> held;
    auto* b = new TBackground();
    b->setType(1);
    b->setColor(TColor(rgb));
    held.emplace_back(b);
    return b;
  }

  TWindowStack* stack_;
  Owner owner_;
  TRef taps_{new Taps()};  // the window holds its handler by reference
  TRef window_;
  TCoverFlow* flow_ = nullptr;
};

}  // namespace qevtest
