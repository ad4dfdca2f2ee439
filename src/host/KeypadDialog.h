#pragma once
// The platform's text-entry dialog: a window of the host that lies over the
// whole screen while it is open, takes keys, taps and (in the SDL window)
// text from the desktop's input method, and keeps the byte limit. Its answer
// goes to the window that opened it, as the copy-data message with the text
// or as the keypad-closed message. While it is open its owner is inactive,
// as behind any dialog in front.
#include "host/Host.h"
#include "host/KeypadText.h"

#include <array>
#include <string>

namespace host {

struct KeypadRequest {
  Window owner = nullptr;     // receives the answer
  std::string titleCp949;     // the header's title (at most 31 bytes are kept)
  bool password = false;      // shows one '*' per character
  bool digitsOnly = false;    // takes the digits 0-9 only
  int limit = 0;              // in CP949 bytes; cut to KeypadText::kMaxLimit
  std::string initialCp949;   // the text the dialog starts with
};

class KeypadDialog {
 public:
  // Messages of the dialog window: the key and tap answers are delivered
  // through the loop, so that the owner never hears of them inside the
  // input code or inside its own event handling.
  static constexpr unsigned kDeliverMessage = 0x8475;
  // The bytes the copy-data record announces: the UTF-16 text buffer.
  static constexpr uint32_t kAnswerBytes = 2048;

  static KeypadDialog& instance();

  // Opens the dialog (or re-opens it with the new request when it is open);
  // false when the window system is not running or the owner is not a live
  // window.
  bool open(const KeypadRequest& request);
  bool isOpen() const { return open_ && live(); }
  Window window() const { return window_; }
  Window owner() const { return owner_; }

  // Editing; each answers whether something changed.
  int type(const std::string& utf8);
  bool backspace();
  void setComposition(const std::string& utf8);
  // Replaces the whole text (UTF-8) through the same filter as typing.
  int replace(const std::string& utf8);

  // OK: closes and hands the text to the owner. Cancel: closes and tells
  // the owner it was closed. False when the dialog is not open.
  bool accept();
  bool cancel();

  const std::string& titleCp949() const { return title_; }
  std::string headerCp949() const { return formatHeader(title_, text_.bytes(), text_.limit()); }
  std::string textCp949() const { return text_.cp949(); }
  int limit() const { return text_.limit(); }
  bool password() const { return password_; }
  bool digitsOnly() const { return text_.digitsOnly(); }

  // The header line: the title, then the byte count and the limit in
  // two-digit fields ("[03/10]"), at most 24 characters.
  static std::string formatHeader(const std::string& titleCp949, int bytes, int limit);

  // Screen layout (surface coordinates).
  struct Layout {
    Rect header, edit, ok, cancel;
  };
  static Layout layout(int width, int height);

 private:
  enum class Answer { None, Text, Closed };

  KeypadDialog() = default;
  static LResult proc(Window window, unsigned message, WParam wParam, LParam lParam);
  // Whether the dialog's window stands in the running window system (after
  // a shutdown and a new start it does not, and everything is forgotten).
  bool live() const;
  bool ensureWindow();
  void forget();
  // Closes; the answer goes out through the loop, or at once when the
  // window is going (it would take the queued delivery with it).
  void close(Answer answer, bool throughLoop = true);
  void windowDestroyed();
  void deliver();
  void paint();
  void redraw();
  void releaseFonts();
  void startTextInput(bool on);

  Window window_ = nullptr;
  Window owner_ = nullptr;
  bool open_ = false;
  bool password_ = false;
  std::string title_;
  KeypadText text_;
  std::string composition_;  // UTF-8, what the input method is composing
  int titleFont_ = -1;
  int editFont_ = -1;
  int pressedButton_ = 0;  // 1 OK, 2 Cancel while the stylus is down on one

  // The answer on its way to the owner.
  Answer pending_ = Answer::None;
  Window pendingOwner_ = nullptr;
  std::array<char16_t, kAnswerBytes / 2> answer_{};
};

}  // namespace host
