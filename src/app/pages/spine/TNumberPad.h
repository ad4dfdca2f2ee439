#pragma once
// The application's on-screen numeric keypad of the portrait payment pages: a
// panel of twelve image buttons (digits 1 to 9 and 0, backspace, done) that
// slides up from the foot of the page's form and types digits into one target
// label at a time. Registered fields (at most five) keep their real digits in
// the keypad while the label shows one "*" per digit. The page routes the
// buttons' commands and the handset's keys to handleEvent; the keypad
// handles no event by itself. Keys are refused while the panel slides. The
// digits the keypad keeps are wiped when they are dropped and when the keypad
// goes; they are never logged.
#include <cstdint>
#include <string>

#include "base/ITimer.h"
#include "base/TRef.h"
#include "base/TString.h"

class TButton;
class TContainer;
class TEvent;
class TLabel;

class TNumberPad : private ITimer {
 public:
  // The button ids: digits 1 to 9, backspace, 0 and done (close).
  static constexpr int kFirstButton = 90001;
  static constexpr int kBackspace = 90010;
  static constexpr int kZero = 90011;
  static constexpr int kDone = 90012;
  static constexpr int kButtonCount = 12;
  static constexpr int kMaxFields = 5;
  // The panel's size and its travel. It rises from the foot of the screen
  // (above the task bar, where the pages' bottom bars end) and stands on it.
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 404;
  static constexpr int kSlideStart = 120;  // the rise from the bottom that a slide starts with
  // The slide timer's arguments.
  static constexpr int kRising = 200;
  static constexpr int kFalling = 400;

  // Builds the panel (hidden) as the parent's last child.
  explicit TNumberPad(TContainer* parent);
  ~TNumberPad() override;
  TNumberPad(const TNumberPad&) = delete;
  TNumberPad& operator=(const TNumberPad&) = delete;

  // Registers a field whose digits the keypad keeps (shown masked); false
  // (nothing registered) when five are registered already or field is null.
  bool addField(TLabel* field);
  // The registration index, -1 for a field that is not registered.
  int indexOfField(const TLabel* field) const;
  // The digits of a registered field; empty for any other.
  TString getText(const TLabel* field) const;

  // The field that takes the digits; it starts afresh (shown and kept
  // digits emptied).
  void setTarget(TLabel* field);
  TLabel* getTarget() const;
  // A field whose shown text the next key replaces (null: none).
  void setReplaceField(TLabel* field);
  TLabel* getReplaceField() const;

  void open();
  void close();
  // Cleared as soon as the closing slide starts.
  bool isOpen() const { return m_open != 0; }
  bool isSliding() const;
  int getTop() const;
  int getHeight() const;
  // Where the panel's foot stands (the foot of the screen) and where its top
  // stands while it is open.
  int getBottom() const { return m_bottom; }
  int getOpenTop() const { return m_bottom - kHeight; }
  TContainer* getPanel() const;
  TButton* getButton(int id) const;
  // The slide position (opening: the rise, 120 to 404; closing: the top,
  // from 120 below the open top down to the foot) and the interval of the
  // next tick.
  int getSlidePosition() const { return m_position; }
  int getSlideInterval() const { return m_interval; }

  // The button of a handset key: back -> backspace, '0' -> 0, '1'..'9' ->
  // 1..9, anything else 0.
  static int keyToButton(int keyValue);
  // A button command (its component's id) or a raw key event (code 4, the
  // key event as its argument). 1 and nothing done while the panel slides;
  // else onButton's answer.
  int handleEvent(const TEvent& event);
  // 0 for an id that is not a keypad button or when there is no target;
  // else the key's action, 1.
  int onButton(int id);

  // One slide tick (kRising or kFalling); public for the slide's tests.
  void onTimer(void* arg) override;

 private:
  struct Field {
    TLabel* label = nullptr;
    std::string digits;
  };
  void build();
  void place(int top);
  void armSlide(int arg);
  void repaintParent();
  static void wipe(std::string& digits);

  TRef m_parent;
  TRef m_panel;
  TRef m_buttons[kButtonCount];
  TRef m_target;
  TRef m_replace;
  Field m_fields[kMaxFields];
  int m_fieldCount = 0;
  uint8_t m_open = 0;
  TRef m_timer;
  int m_position = kSlideStart;
  int m_interval = 5;
  int m_bottom = 800;
};
