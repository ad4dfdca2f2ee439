#pragma once
// The single-line text input: a text of bounded CP949 byte length with a
// caret, a hint shown while empty, masking for secret input and an input
// mode. Text is typed in the platform's keypad dialog, which a completed tap
// on the focused field opens; its answer comes back as key 256 (text) or 257
// (closed without text). The look draws the field from the state kept here.
#include <cstdint>
#include <set>

#include "base/ITimer.h"
#include "base/TClass.h"
#include "base/TClassDecl.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "ui/TComponent.h"

class TTextLayout;
class TTimer;

// The input-mode object of a field: the mode index and the key composition,
// which composes nothing on this platform (text comes from the keypad).
class TInputModeIndicator : public TObject {
 public:
  void setMode(int index);
  int getMode() const { return m_mode; }
  // Composes a key; answers the composed length (always 0 here).
  int composeKey(int key);

 private:
  int m_mode = -1;
};

class TTextField : public TComponent, public ITimer {
  QEV_CLASS(TTextField, TComponent, kindOf::root);

 public:
  // Component events of the field.
  enum : int {
    EVENT_BACK_ON_EMPTY = 32,
    EVENT_FULL = 33,
    EVENT_CHANGED = 35,
    EVENT_READ_ONLY = 36,
    EVENT_PICKER_OPENED = 37,
    EVENT_KEYPAD_APPLIED = 38,
    EVENT_KEYPAD_CLOSED = 39,
  };
  // Key value of the input-method edit text.
  static constexpr int kKeyEditText = 258;
  static constexpr int kCaretInterval = 550;

  TTextField();
  ~TTextField() override;

  virtual void setLineSpacing(int spacing, bool fixed);
  virtual void setMasked(bool masked, bool devicePassword);
  virtual bool isMasked();
  virtual bool isDevicePassword();
  virtual void setMaskChar(char c);
  virtual char getMaskChar();
  virtual bool moveCaret(int direction);
  virtual bool handleKeyInput(TEvent& event);
  virtual bool handleKeyRepeat(TEvent& event);
  virtual bool handleKeypadKey(TEvent& event);
  virtual bool handleEditText(TEvent& event);
  virtual void updatePenSelection();

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  void onTimer(void* userData) override;

  // Text and caret.
  TString getText();
  void setText(const TString& text);
  int getCaretPosition() const;
  void setCaretPosition(int position);
  bool insertText(const TString& s);
  bool insertTextAt(const TString& s, int position);
  bool deleteRange(int a, int b);
  void setMaxLength(int length);
  int getMaxLength() const;

  // Appearance.
  void setAlignment(int alignment);
  int getAlignment();
  void setLineHeight(int height, bool fixed);
  int getLineHeight();
  int getLineSpacing();
  void setHintText(const TString& text);
  TString getHintText() const;
  void setHintAlignment(int alignment);
  int getHintAlignment() const;
  void setSideImages(uint32_t images);
  uint32_t getSideImages() const;
  // Made on first use with alignment 17; null when memory ran out.
  TTextLayout* getTextLayout();

  // Input modes.
  void setInputMode(int requested);
  int getInputMode() const;
  int getLastMode() const;

  // Options.
  void setCaretOn(bool on);
  bool isCaretOn() const;
  void setEditing(bool committed);
  bool isEditing() const;
  void beginEdit();
  void setOptionField6(int modes);
  int getOptionField6() const;
  void setReadOnly(bool readOnly);
  bool isReadOnly() const;
  void setOption12(bool on);
  bool isOption12() const;
  void setOption15(bool on);
  bool isOption15Set() const;
  void setOption16(bool on);
  void setOption17(bool on);
  bool isOption17() const;
  void setOption18(bool on);
  bool isOption18() const;
  void setCaretAlwaysShown(bool on);
  bool isCaretAlwaysShown() const;
  void setSideImageShown(bool on);
  bool isSideImageShown() const;
  bool isInputEnabled() const;
  // Blinking: input enabled and the blink option.
  bool isOption16() const;

  // Pen points, pending key and held keys.
  void setPressPoint(const CZimPoint& p);
  CZimPoint getPressPoint() const;
  void setPenPoint(const CZimPoint& p);
  CZimPoint getPenPoint() const;
  void setSelectionAnchor(int position);
  int getSelectionAnchor() const;
  void setSelectionEnd(int position);
  int getSelectionEnd() const;
  void setPendingKey(int key);
  void clearPendingKey();
  const TEvent& getPendingKeyEvent() const;
  void markKeyDown(int key);
  bool isKeyDown(int key) const;
  void markKeyUp(int key);
  void clearEditOffset();
  int getIdleTicks() const;
  TTimer* getCaretTimer();

 protected:
  // Restarts the caret after input: idle ticks 0, timer 550 ms, phase on.
  void restartCaret();
  // Notes whether the field had the focus when the pen went down: only then
  // does the release open the keypad.
  void setFocusedAtPress(bool focused);
  // Whether the keypad dialog is open.
  static bool isKeypadOpen();
  // Whether text breaks are kept (the multi-line area).
  virtual bool keepsLineBreaks() const { return false; }

 private:
  struct Record;
  bool hasOption(uint32_t bit) const;
  void setOption(uint32_t bit, bool on);
  void openPicker();
  void closePicker();
  void wipeKeypadBuffer();
  void deleteCharBeforeCaret(bool& removed);
  void applyText(const TString& text);
  Record* m_record;
};
