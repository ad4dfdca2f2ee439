/*
 * Keeps an editable text field's text, caret and option bits in a private record, and changes them
 * on keys, pen input and the platform keypad. Unmasked text lives in the text layout; a masked
 * field keeps the real text in the record and shows the layout a row of mask characters. Key
 * events enter through processKeyEvent, which reads keypad results itself and passes editing keys
 * to a handler for press, release or repeat. A repeat also marks its key as pending, so that the
 * later release is swallowed. Focus changes start and stop the timer that blinks the caret.
 */
#include "widgets/TTextField.h"

#include <cstring>

#include "base/TRef.h"
#include "base/TTimer.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "platform/ZimKeypad.h"
#include "platform/ZimPlatform.h"
#include "ui/TApplication.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "ui/TWindowTransition.h"
#include "widgets/TMultiLineTextLayout.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TScrollPane.h"
#include "widgets/TStandardDialog.h"

namespace {
constexpr uint32_t kCaretPhase = 1u << 0;
constexpr uint32_t kCommitted = 1u << 5;
constexpr int kModeShift = 6;
// One bit for each input mode: mode m is allowed when bit 6 + m is set. Mode 2 alone is 0x100 in
// the option word and reads as 4 from getOptionField6.
constexpr uint32_t kModeMask = 0x1Fu << kModeShift;
constexpr uint32_t kReadOnly = 1u << 11;
constexpr uint32_t kOverwrite = 1u << 12;
constexpr uint32_t kMasked = 1u << 13;
constexpr uint32_t kDevicePassword = 1u << 14;
constexpr uint32_t kInputEnabled = 1u << 15;
constexpr uint32_t kBlink = 1u << 16;
constexpr uint32_t kSoftkeyTexts = 1u << 17;
constexpr uint32_t kSoftkeyImages = 1u << 18;
constexpr uint32_t kFixedHeight = 1u << 19;
constexpr uint32_t kFixedSpacing = 1u << 20;
constexpr uint32_t kCaretAlways = 1u << 21;
constexpr uint32_t kSideImagesShown = 1u << 22;
constexpr int kDefaultMaxLength = 20;
constexpr int kDeviceBufferSize = 10;
// Keypad mode flag of each input mode.
constexpr uint32_t kModeFlags[5] = {0x80000000u, 0x08000000u, 0x40000000u, 0x20000000u, 0x10000000u};
// Input-mode object index of modes 0, 2, 3, 4.
constexpr int kModeIndex[5] = {3, -1, 0, 2, 1};

// The range test needs the codes of the ten digit keys to be consecutive. handleKeyRepeat goes
// further and stores the key code itself as the character.
bool isDigitKey(int key) { return key >= ZIM_KEY_0 && key <= ZIM_KEY_9; }

// Overwrites a string's bytes before its buffer goes (the buffer may be
// shared with copies; those are the same secret).
void wipe(TString& s) {
  const int n = s.length();
  if (n > 0) {
    char* p = s.getBuffer(n);
    if (p) std::memset(p, 0, static_cast<size_t>(n));
  }
  s = TString();
}
}  // namespace

// An index outside 0 to 3 leaves the mode as it was, so the -1 that kModeIndex holds for input
// mode 1 could not index the table.
void TInputModeIndicator::setMode(int index) {
  static const int kTable[4] = {-1, -1, -1, -1};
  if (index >= 0 && index < 4) m_mode = kTable[index];
}

int TInputModeIndicator::composeKey(int key) {
  (void)key;
  return 0;
}

// Owned by the field: the constructor makes it, the destructor wipes and deletes it. Positions and
// lengths in it count bytes, so a two-byte character takes two of them.
struct TTextField::Record {
  int caret;
  // -1 until setInputMode first settles on a mode. After that it is never 1, because both places
  // that write it leave the picker mode out.
  int lastMode;
  int inputMode;
  int maxLength;
  int hintAlignment;
  // Ticks of the caret timer since the last reset; onTimer wraps it at 4, so it reads 0 to 3
  // between ticks.
  int idleTicks;
  TRef inputModeObject;
  TRef caretTimer;
  // The key whose repeat has already been acted on, or ZIM_KEY_NONE. Its next release is consumed
  // without any effect on the text.
  TEvent pendingKey;
  int pendingLength;
  TRef layout;
  // The real text while the field is masked. An unmasked field keeps its text in the layout
  // instead, so code that reads or edits text must first ask isMasked.
  TString plainText;
  TString hintText;
  TComponent* picker;
  uint32_t sideImages;
  CZimPoint pressPoint;
  CZimPoint penPoint;
  int selectionAnchor;
  int selectionEnd;
  // Zero-terminated copy of the text, held only while the keypad is being shown. It may contain a
  // password, so it is freed through wipeKeypadBuffer.
  char* keypadBuffer;
  int keypadBufferSize;
  // Keys seen going down and not yet released. A release or repeat of a key that is not in here is
  // ignored.
  std::set<int> heldKeys;
  bool focusedAtPress;
  uint32_t options;
  char maskChar;
};

TTextField::TTextField() : m_record(zimNew<Record>()) {
  if (!m_record) return;
  m_record->lastMode = -1;
  m_record->maxLength = kDefaultMaxLength;
  m_record->hintAlignment = 18;
  m_record->pendingKey.setKeyEvent(TEvent::KEY_UP, ZIM_KEY_NONE);
  m_record->options = kCaretPhase | kModeMask | kDevicePassword | kSoftkeyTexts;
  // A touch-mode field starts with input disabled: isOption16 then answers false, so the caret
  // does not blink until setOption15 turns the option on.
  if (!TApplication::isTouchMode()) m_record->options |= kInputEnabled;
  m_record->maskChar = '*';
  // Must come after the assignment to options, which would overwrite the committed bit set here.
  setEditing(true);
}

TTextField::~TTextField() {
  if (!m_record) return;
  if (auto* timer = m_record->caretTimer.as<TTimer>()) {
    if (timer->isRunning()) timer->resetTimer();
    // Someone else may still hold a reference to the timer, so it must not keep pointing at a
    // field that is going away.
    timer->setRunnable(nullptr);
  }
  wipeKeypadBuffer();
  wipe(m_record->plainText);
  if (isMasked()) {
    if (TTextLayout* layout = m_record->layout.as<TTextLayout>()) layout->setText(TString(), true);
  }
  m_record->heldKeys.clear();
  zimDelete(m_record);
  m_record = nullptr;
}

// Without a record every option reads as off, which lets the option getters skip their own null
// check.
bool TTextField::hasOption(uint32_t bit) const { return m_record && (m_record->options & bit); }

void TTextField::setOption(uint32_t bit, bool on) {
  if (!m_record) return;
  if (on) m_record->options |= bit;
  else m_record->options &= ~bit;
}

// Zeroes the bytes before freeing them, since freed memory keeps its contents. Pointer and size
// are cleared too, so repeated calls are harmless and a new buffer can be stored right after one.
void TTextField::wipeKeypadBuffer() {
  if (!m_record || !m_record->keypadBuffer) return;
  std::memset(m_record->keypadBuffer, 0, static_cast<size_t>(m_record->keypadBufferSize));
  ZIMPL_memFreeApp(m_record->keypadBuffer);
  m_record->keypadBuffer = nullptr;
  m_record->keypadBufferSize = 0;
}

// ---------------------------------------------------------------- text

TTextLayout* TTextField::getTextLayout() {
  if (!m_record) return nullptr;
  // Created on first use with the limit known at that time; setMaxLength later updates both
  // places. Callers test for null because there may be no record or the creation may fail.
  if (!m_record->layout) {
    TMultiLineTextLayout* layout = TMultiLineTextLayout::create();
    if (!layout) return nullptr;
    layout->setAlignment(17);
    layout->setMaxLength(m_record->maxLength);
    m_record->layout = layout;
    layout->release();  // the record holds it now
  }
  return m_record->layout.as<TTextLayout>();
}

TString TTextField::getText() {
  if (!m_record) return TString();
  TString text;
  if (isMasked()) {
    // The layout of a masked field holds mask characters only, so the text has to come from the
    // record.
    text = m_record->plainText;
  } else if (TTextLayout* layout = getTextLayout()) {
    text = layout->getText();
  }
  if (text.length() > m_record->maxLength) {
    int n = m_record->maxLength;
    // Never end on the lead byte of a split two-byte character.
    if (n > 0 && static_cast<unsigned char>(text.c_str()[n - 1]) >= 0x80) {
      // A byte of 0x80 or more may be either half of a pair, so characters are counted from the
      // start. With n = 3 and two two-byte characters pos goes 2, 4 and passes n, so n drops to 2.
      // With a one-byte and then a two-byte character it goes 1, 3 and n stays 3.
      int pos = 0;
      while (pos < n) pos += static_cast<unsigned char>(text.c_str()[pos]) >= 0x80 ? 2 : 1;
      if (pos > n) --n;
    }
    text = text.substring(0, n);
  }
  return text;
}

// Stores text as given, without the line-break, length and password handling of setText.
// setMaxLength depends on this to put back a cut password that the platform check would refuse.
void TTextField::applyText(const TString& text) {
  TTextLayout* layout = getTextLayout();
  if (!layout) return;
  if (isMasked()) {
    m_record->plainText = text;
    TString mask;
    const int n = text.length();
    char* p = n > 0 ? mask.getBuffer(n) : nullptr;
    // One mask character for each byte, not for each character, so that a caret position means the
    // same place in the mask and in plainText.
    if (p) std::memset(p, m_record->maskChar, static_cast<size_t>(n));
    layout->setText(mask, true);
  } else {
    layout->setText(text, true);
  }
}

void TTextField::setText(const TString& input) {
  TTextLayout* layout = getTextLayout();
  if (!m_record || !layout) return;
  TString text = input;
  if (!keepsLineBreaks()) {
    // The pair has to go first: replacing the two characters singly would turn one line break into
    // two spaces.
    text = text.replaceAll(TString("\r\n"), TString(" "));
    text = text.replaceAll(TString("\n"), TString(" "));
    text = text.replaceAll(TString("\r"), TString(" "));
  }
  // Cut to the limit without splitting a two-byte character.
  if (text.length() > m_record->maxLength) text = text.substringMbcs(0, m_record->maxLength);
  // The caret moves to the end only if the length changes. Replacing "abc" by "xyz" leaves it
  // where it was, while "abcd" puts it at 4.
  const int current = isMasked() ? m_record->plainText.length() : layout->getText().length();
  if (text.isEmpty()) m_record->caret = 0;
  else if (text.length() != current) m_record->caret = text.length();
  if (isMasked()) {
    if (isDevicePassword()) {
      // The platform checks the text; a verified password is kept as the
      // platform's stand-in text, never as the typed one.
      if (ZIMPL_verifyDevicePassword(text.c_str())) {
        char buffer[kDeviceBufferSize] = {};
        ZIMPL_getDevicePasswordStr(buffer, kDeviceBufferSize);
        // Guarantees a terminator whatever the platform wrote, leaving at most nine characters of
        // text.
        buffer[kDeviceBufferSize - 1] = 0;
        text = TString(buffer);
        // The text now lives in the string, and the stack copy would otherwise stay readable after
        // the return.
        std::memset(buffer, 0, sizeof buffer);
      } else {
        text = TString();
      }
      // The caret was placed by the typed length, but the text has been replaced since. After a
      // refused six-byte password the text is empty and the caret goes from 6 to 0.
      if (m_record->caret > text.length()) m_record->caret = text.length();
    }
    // Assigning the new text would only let go of the old buffer with the password still in it, so
    // it is zeroed before applyText runs.
    wipe(m_record->plainText);
  }
  applyText(text);
  setUiLayoutDirty(true);
}

int TTextField::getCaretPosition() const { return m_record ? m_record->caret : 0; }

// Clamps the position to the text's byte length. It does not look for the start of a character, so
// a caller with two-byte text must pass such a position.
void TTextField::setCaretPosition(int position) {
  if (!m_record) return;
  const int n = isMasked() ? m_record->plainText.length() : (getTextLayout() ? getTextLayout()->getText().length() : 0);
  // A caret outside the text would make every later edit misplace bytes.
  if (position < 0) position = 0;
  if (position > n) position = n;
  m_record->caret = position;
}

bool TTextField::insertText(const TString& s) { return insertTextAt(s, getCaretPosition()); }

bool TTextField::insertTextAt(const TString& s, int position) {
  TTextLayout* layout = getTextLayout();
  // Masked fields are refused: the layout would get the plain characters, and plainText would not
  // get them at all.
  if (!layout || isMasked()) return false;
  // All or nothing: with 18 of 20 bytes used, a three-byte string is refused whole and the text
  // stays as it was.
  if (getText().length() + s.length() > m_record->maxLength) return false;
  if (!layout->insertText(s, position, s.length())) return false;
  m_record->caret = position + s.length();
  setLayoutDirty(true, false);
  setUiLayoutDirty(true);
  return true;
}

bool TTextField::deleteRange(int a, int b) {
  TTextLayout* layout = getTextLayout();
  if (!layout || isMasked()) return false;
  if (!layout->deleteText(a, b)) return false;
  // The caret goes to the lower of the two ends whichever is passed first: after deleting between
  // 7 and 3 it stands at 3.
  m_record->caret = a < b ? a : b;
  setLayoutDirty(true, false);
  setUiLayoutDirty(true);
  return true;
}

void TTextField::setMaxLength(int length) {
  TTextLayout* layout = getTextLayout();
  if (!m_record || !layout) return;
  // A negative limit becomes 0, which also keeps the maxLength + 1 buffer of processKeyEvent at
  // least one byte long.
  if (length < 0) length = 0;
  // Set before the text is cut, because setText below cuts to the limit in the record.
  m_record->maxLength = length;
  layout->setMaxLength(length);
  const int current = isMasked() ? m_record->plainText.length() : layout->getText().length();
  if (current > length) {
    if (isMasked()) {
      // The device-password rule would blank the cut text: cut it directly.
      TString cut = m_record->plainText.substring(0, length);
      wipe(m_record->plainText);
      applyText(cut);
    } else {
      setText(layout->getText());
    }
    // Has to follow the cut, since the position is clamped to the text now present. If a limit of
    // 5 left only 4 bytes because of a two-byte character, the caret ends at 4.
    setCaretPosition(length);
    repaint();
  }
}

int TTextField::getMaxLength() const { return m_record ? m_record->maxLength : kDefaultMaxLength; }

// Direction 0 goes back and 1 goes forward; anything else is refused. False also means that the
// layout found no further position that way, so the caret did not move.
bool TTextField::moveCaret(int direction) {
  TTextLayout* layout = getTextLayout();
  if (!layout || (direction != 0 && direction != 1)) return false;
  beginEdit();
  const int before = m_record->caret;
  m_record->caret = direction == 0 ? layout->prevCharPosition(before) : layout->nextCharPosition(before);
  if (m_record->caret == before) return false;
  setOption(kCommitted, true);
  repaint();
  return true;
}

// ---------------------------------------------------------------- appearance

void TTextField::setAlignment(int alignment) {
  if (TTextLayout* layout = getTextLayout()) layout->setAlignment(alignment);
  setUiLayoutDirty(true);
}

int TTextField::getAlignment() {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getAlignment() : 17;
}

// A fixed height wins over later calls that are not fixed: after (20, true) a call with (16,
// false) changes nothing. A negative height in the layout counts as unset and lets such a call
// through.
void TTextField::setLineHeight(int height, bool fixed) {
  TTextLayout* layout = getTextLayout();
  if (!layout) return;
  if (fixed) setOption(kFixedHeight, true);
  else if (hasOption(kFixedHeight) && layout->getLineHeightValue() >= 0) return;
  layout->setLineHeight(height);
  setLayoutDirty(true, false);
}

void TTextField::setLineSpacing(int spacing, bool fixed) {
  TTextLayout* layout = getTextLayout();
  if (!layout) return;
  // The same rule as in setLineHeight, but with its own option bit, so height and spacing can be
  // fixed independently.
  if (fixed) setOption(kFixedSpacing, true);
  else if (hasOption(kFixedSpacing) && layout->getLineSpacingValue() >= 0) return;
  layout->setLineSpacing(spacing);
  setLayoutDirty(true, false);
}

int TTextField::getLineHeight() {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getLineHeight(0) : 0;
}

int TTextField::getLineSpacing() {
  TTextLayout* layout = getTextLayout();
  return layout ? layout->getLineSpacing() : 0;
}

void TTextField::setHintText(const TString& text) {
  if (m_record) m_record->hintText = text;
}
TString TTextField::getHintText() const { return m_record ? m_record->hintText : TString(); }
void TTextField::setHintAlignment(int alignment) {
  if (m_record) m_record->hintAlignment = alignment;
}
int TTextField::getHintAlignment() const { return m_record ? m_record->hintAlignment : 18; }
void TTextField::setSideImages(uint32_t images) {
  if (m_record) m_record->sideImages = images;
}
uint32_t TTextField::getSideImages() const { return m_record ? m_record->sideImages : 0; }

// ---------------------------------------------------------------- masking

void TTextField::setMasked(bool masked, bool devicePassword) {
  if (!m_record) return;
  const bool hasText = isMasked() ? !m_record->plainText.isEmpty()
                                  : (getTextLayout() && !getTextLayout()->getText().isEmpty());
  if (masked) {
    // Masking is refused while input mode 0 or 1 is allowed. A new field allows all five modes, so
    // setOptionField6 must narrow them first, for example to 4 for mode 2 alone.
    if (m_record->options & ((1u << kModeShift) | (1u << (kModeShift + 1)))) return;
    // The two states keep their text in different places, so switching with text present would
    // leave it where the new state does not look. Here and below, only an empty field may switch.
    if (!isMasked() && hasText) return;
  } else if (isMasked() && hasText) {
    return;
  }
  setOption(kMasked, masked);
  setOption(kDevicePassword, devicePassword);
}

bool TTextField::isMasked() { return hasOption(kMasked); }
bool TTextField::isDevicePassword() { return hasOption(kDevicePassword); }
void TTextField::setMaskChar(char c) {
  if (m_record) m_record->maskChar = c;
}
char TTextField::getMaskChar() { return m_record ? m_record->maskChar : '*'; }

// ---------------------------------------------------------------- options

void TTextField::setCaretOn(bool on) { setOption(kCaretPhase, on); }
bool TTextField::isCaretOn() const { return hasOption(kCaretPhase); }

void TTextField::setEditing(bool committed) {
  if (!m_record) return;
  // The mode object and the pending length are reset only when the bit goes from off to on;
  // calling again with true changes nothing.
  if (committed && !hasOption(kCommitted)) {
    if (auto* mode = m_record->inputModeObject.as<TInputModeIndicator>()) mode->setMode(0);
    m_record->pendingLength = 0;
  }
  setOption(kCommitted, committed);
}

bool TTextField::isEditing() const { return hasOption(kCommitted); }

void TTextField::beginEdit() {
  if (!m_record) return;
  // The mode object is made on first need. setInputMode calls this method first, so that there is
  // an object to pass the new mode to.
  if (!m_record->inputModeObject) {
    auto* mode = new TInputModeIndicator();
    m_record->inputModeObject = mode;
  }
  setEditing(true);
}

void TTextField::setOptionField6(int modes) {
  if (!m_record) return;
  // Replaces all five mode bits at once and drops higher bits of the argument. A value of 0 allows
  // no mode and makes setInputMode return without choosing one.
  m_record->options = (m_record->options & ~kModeMask) | ((static_cast<uint32_t>(modes) & 0x1Fu) << kModeShift);
}
int TTextField::getOptionField6() const {
  return m_record ? static_cast<int>((m_record->options & kModeMask) >> kModeShift) : 31;
}
void TTextField::setReadOnly(bool readOnly) {
  setOption(kReadOnly, readOnly);
  // Ties the softkey texts to the read-only state, so an earlier setOption17 is overridden here;
  // call that one afterwards if it should count.
  setOption(kSoftkeyTexts, !readOnly);
}
bool TTextField::isReadOnly() const { return hasOption(kReadOnly); }
void TTextField::setOption12(bool on) { setOption(kOverwrite, on); }
bool TTextField::isOption12() const { return hasOption(kOverwrite); }
void TTextField::setOption15(bool on) { setOption(kInputEnabled, on); }
bool TTextField::isOption15Set() const { return hasOption(kInputEnabled); }
void TTextField::setOption16(bool on) { setOption(kBlink, on); }
void TTextField::setOption17(bool on) { setOption(kSoftkeyTexts, on); }
bool TTextField::isOption17() const { return hasOption(kSoftkeyTexts); }
void TTextField::setOption18(bool on) { setOption(kSoftkeyImages, on); }
bool TTextField::isOption18() const { return hasOption(kSoftkeyImages); }
void TTextField::setCaretAlwaysShown(bool on) { setOption(kCaretAlways, on); }
bool TTextField::isCaretAlwaysShown() const { return hasOption(kCaretAlways); }
void TTextField::setSideImageShown(bool on) { setOption(kSideImagesShown, on); }
bool TTextField::isSideImageShown() const { return hasOption(kSideImagesShown); }
// The platform has no device-capability query that answers true, so input
// is enabled exactly when the option is set.
bool TTextField::isInputEnabled() const { return hasOption(kInputEnabled); }
bool TTextField::isOption16() const { return isInputEnabled() && hasOption(kBlink); }

// ---------------------------------------------------------------- pen, keys

void TTextField::setPressPoint(const CZimPoint& p) {
  if (m_record) m_record->pressPoint = p;
}
CZimPoint TTextField::getPressPoint() const { return m_record ? m_record->pressPoint : CZimPoint(); }
void TTextField::setPenPoint(const CZimPoint& p) {
  if (m_record) m_record->penPoint = p;
}
CZimPoint TTextField::getPenPoint() const { return m_record ? m_record->penPoint : CZimPoint(); }
void TTextField::setSelectionAnchor(int position) {
  if (m_record) m_record->selectionAnchor = position;
}
int TTextField::getSelectionAnchor() const { return m_record ? m_record->selectionAnchor : 0; }
void TTextField::setSelectionEnd(int position) {
  if (m_record) m_record->selectionEnd = position;
}
int TTextField::getSelectionEnd() const { return m_record ? m_record->selectionEnd : 0; }
void TTextField::setPendingKey(int key) {
  if (m_record) m_record->pendingKey.setKeyEvent(TEvent::KEY_UP, static_cast<ZimKeyValue>(key));
}
void TTextField::clearPendingKey() { setPendingKey(ZIM_KEY_NONE); }
const TEvent& TTextField::getPendingKeyEvent() const {
  // The method returns a reference, so the answer for a missing record must outlive the call.
  static const TEvent kNone;
  return m_record ? m_record->pendingKey : kNone;
}
void TTextField::markKeyDown(int key) {
  if (m_record) m_record->heldKeys.insert(key);
}
bool TTextField::isKeyDown(int key) const { return m_record && m_record->heldKeys.count(key) > 0; }
void TTextField::markKeyUp(int key) {
  if (m_record) m_record->heldKeys.erase(key);
}
void TTextField::clearEditOffset() {
  if (m_record) m_record->idleTicks = 0;
}
int TTextField::getIdleTicks() const { return m_record ? m_record->idleTicks : 0; }

TTimer* TTextField::getCaretTimer() {
  if (!m_record) return nullptr;
  if (!m_record->caretTimer) {
    auto* timer = new TTimer(true);
    if (!timer) return nullptr;
    // The timer calls back into this field through onTimer; the destructor takes this pointer out
    // again.
    timer->setRunnable(this);
    m_record->caretTimer = timer;
  }
  return m_record->caretTimer.as<TTimer>();
}

int TTextField::getInputMode() const { return m_record ? m_record->inputMode : 0; }
int TTextField::getLastMode() const { return m_record ? m_record->lastMode : -1; }

void TTextField::setFocusedAtPress(bool focused) {
  if (m_record) m_record->focusedAtPress = focused;
}

bool TTextField::isKeypadOpen() { return ZIMPL_isKeypadExecuted() && ZIMPL_isSupportOemKeypad(); }

// Called during key and pen input: turns the caret on at once and sets the timer anew, so that the
// caret does not go dark while the user is at work. A field without the focus is left alone.
void TTextField::restartCaret() {
  if (isOption16() && isFocused()) {
    clearEditOffset();
    if (TTimer* timer = getCaretTimer()) timer->setTimer(kCaretInterval, nullptr);
  }
  if (isInputEnabled() && isFocused()) setCaretOn(true);
}

// ---------------------------------------------------------------- input modes

void TTextField::setInputMode(int requested) {
  if (!m_record) return;
  beginEdit();
  const int allowed = getOptionField6();
  // With no bit set the search below would never end.
  if (allowed == 0) return;
  if (requested == -1) requested = m_record->inputMode + 1;
  // The very first choice starts its search at 2 instead of 1, so a new field does not open the
  // picker as long as another mode is allowed.
  if (m_record->lastMode == -1 && requested == 1) requested = 2;
  // The double remainder brings negative requests into 0 to 4: -3 becomes 2, where a plain % would
  // leave -3. With modes 2 and 4 allowed, a request for 3 then moves on to 4 and one for 0 moves
  // to 2.
  int m = ((requested % 5) + 5) % 5;
  while (!(allowed & (1 << m))) m = (m + 1) % 5;
  if (m_record->lastMode == -1) m_record->lastMode = m == 1 ? 2 : m;
  // Read before it is overwritten, because leaving mode 1 has to close the picker.
  const int before = m_record->inputMode;
  m_record->inputMode = m;
  TComponentUi* ui = getUi();
  if (m == 1) {
    openPicker();
    return;
  }
  if (before == 1) closePicker();
  if (auto* mode = m_record->inputModeObject.as<TInputModeIndicator>()) mode->setMode(kModeIndex[m]);
  TWindowStack* stack = getStack();
  // The softkey bar is changed only by the field that has the focus, and not at all in touch mode.
  if (TApplication::isTouchMode() || !isFocused() || !stack || !stack->getSoftkeyPane()) return;
  if (hasOption(kSoftkeyImages)) {
    // The right key shows the mode's icon.
    auto* icon = ui ? static_cast<TImage*>(ui->getProperty(lookprop::kTextFieldModeIcons[m])) : nullptr;
    TRef label(new TImageLabel());
    if (auto* right = label.as<TImageLabel>()) {
      right->setImage(icon, false, false);
      // Only the right key is meant to change, so the left and center components are read back and
      // passed in again; the text branch below does the same with its texts.
      setSoftkeyComponents(dynamic_cast<TComponent*>(get(TString("softkeyComp.left"))),
                           dynamic_cast<TComponent*>(get(TString("softkeyComp.center"))), right, true);
    }
  }
  if (hasOption(kSoftkeyTexts)) {
    auto* name = ui ? static_cast<TString*>(ui->getProperty(lookprop::kTextFieldModeNames[m])) : nullptr;
    TString left, center, right;
    getSoftkeyTexts(left, center, right);
    setSoftkeyTexts(left, center, name ? *name : TString());
  }
}

// The picker dialog of input mode 1: titled by the look, holding the
// field's text, pushed on the field's stack and announced with event 37.
void TTextField::openPicker() {
  TComponentUi* ui = getUi();
  auto* title = ui ? static_cast<TString*>(ui->getProperty(lookprop::kTextFieldPickerTitle)) : nullptr;
  TRef made(new TStandardDialog(title ? *title : TString(), 2));
  auto* dialog = made.as<TStandardDialog>();
  if (!dialog) return;
  dialog->setBounds(TRectangle(0, 0, 240, 200));
  dialog->setFocusable(true);
  dialog->put(TString(TStandardDialog::kCallerProperty), this);
  // An empty field has nothing to copy, so the dialog is then left as it was built.
  if (getText().length() > 0) dialog->copyFieldFromCaller(getCaretPosition());
  if (!TApplication::isTouchMode() && ui) {
    // When both softkey options are set the images win; the texts are used only without them.
    if (hasOption(kSoftkeyImages)) {
      TRef left(new TImageLabel()), center(new TImageLabel());
      if (auto* l = left.as<TImageLabel>()) l->setImage(static_cast<TImage*>(ui->getProperty(lookprop::kTextFieldPickerLeftImage)), false, false);
      if (auto* c = center.as<TImageLabel>()) c->setImage(static_cast<TImage*>(ui->getProperty(lookprop::kTextFieldPickerCenterImage)), false, false);
      dialog->setSoftkeyComponents(left.as<TComponent>(), center.as<TComponent>(), nullptr, true);
    } else if (hasOption(kSoftkeyTexts)) {
      auto* left = static_cast<TString*>(ui->getProperty(lookprop::kTextFieldPickerLeftText));
      auto* center = static_cast<TString*>(ui->getProperty(lookprop::kTextFieldPickerCenterText));
      dialog->setSoftkeyTexts(left ? *left : TString(), center ? *center : TString(), TString());
    }
  }
  TWindowStack* stack = getStack();
  // A plain pointer that keeps nothing alive; it is stored only when the stack has taken the
  // dialog, and closePicker clears it.
  if (stack && stack->pushWindow(dialog, nullptr) >= 0) m_record->picker = dialog;
  fireEvent(EVENT_PICKER_OPENED, reinterpret_cast<intptr_t>(dialog));
}

// Leaving the picker mode closes the picker dialog: the top window when it
// is a picker other than the field's own window, at once and without a
// transition.
void TTextField::closePicker() {
  TComponent* picker = m_record->picker;
  m_record->picker = nullptr;
  TWindow* window = getWindow();
  TWindowStack* stack = window ? window->getWindowStack() : nullptr;
  if (stack) {
    TWindow* top = stack->getTopWindow();
    // Checks the top window rather than the remembered pointer, so that a window opened above the
    // picker is not removed in its place.
    if (top && top != window && dynamic_cast<TStandardDialog*>(top)) {
      const TWindowTransition none = {0, 0, 0, -1, -1};
      stack->removeWindow(&none, true);
    }
  } else if (auto* dialog = dynamic_cast<TStandardDialog*>(picker)) {
    dialog->close();
  }
}

// ---------------------------------------------------------------- focus, caret

bool TTextField::setFocus(bool focused, const TEvent* event) {
  // The base class goes first, since the isFocused tests below depend on the outcome.
  const bool answer = TComponent::setFocus(focused, event);
  if (!m_record) return answer;
  m_record->idleTicks = 0;
  clearPendingKey();
  // A key pressed before the focus change and released after it is now unknown, so processKeyEvent
  // ignores its release.
  m_record->heldKeys.clear();
  TTimer* timer = getCaretTimer();
  if (focused) {
    // A field left in picker mode asks for the next mode, so that regaining the focus does not
    // open the dialog again while another mode is allowed.
    setInputMode(m_record->inputMode == 1 ? -1 : m_record->inputMode);
    if (isInputEnabled() && isOption16() && isFocused() && timer && !timer->isRunning())
      timer->setTimer(kCaretInterval, nullptr);
    if (isInputEnabled() && !isReadOnly()) setCaretOn(true);
  } else {
    beginEdit();
    // With the caret always shown, blinking goes on without the focus; otherwise the timer is
    // stopped and the caret goes off.
    if (isInputEnabled() && isCaretAlwaysShown()) {
      if (isOption16() && timer && !timer->isRunning()) timer->setTimer(kCaretInterval, nullptr);
      setCaretOn(true);
    } else {
      if (timer && timer->isRunning()) timer->resetTimer();
      if (!isReadOnly()) setCaretOn(false);
    }
  }
  return answer;
}

void TTextField::onTimer(void* userData) {
  (void)userData;
  if (!m_record) return;
  ++m_record->idleTicks;
  // Each tick sets the next one, so the ticks go on until setFocus or the destructor resets the
  // timer.
  if (TTimer* timer = getCaretTimer()) timer->setTimer(kCaretInterval, nullptr);
  if (isOption16() && (isFocused() || isCaretAlwaysShown())) setCaretOn(!isCaretOn());
  if (m_record->idleTicks >= 4) m_record->idleTicks = 0;
  repaint();
}

// ---------------------------------------------------------------- keys

bool TTextField::processKeyEvent(TEvent& event) {
  if (sendInputToBehavior(event)) return true;
  if (event.getType() != TEvent::KEY_EVENT || !m_record) return false;
  // A read-only field takes no key: it announces the attempt and answers false, which leaves the
  // key to the caller.
  if (isReadOnly()) {
    fireEvent(EVENT_READ_ONLY, 0);
    return false;
  }
  const int key = event.getKeyValue();
  if (key == kKeyEditText) {
    const bool answer = handleEditText(event);
    setLayoutDirty(true, false);
    setUiLayoutDirty(true);
    return answer;
  }
  switch (event.getSubType()) {
    case TEvent::KEY_DOWN: {
      // Noted before the keypad check, because releases are handled while the keypad is open and
      // need the key to be known.
      markKeyDown(key);
      // A new press of the pending key cancels the mark; otherwise the release of this press would
      // be swallowed too.
      if (key == m_record->pendingKey.getKeyValue()) clearPendingKey();
      if (isKeypadOpen()) return false;
      switch (key) {
        case ZIM_KEY_KEYPAD_TEXT: {
          wipeKeypadBuffer();
          if (event.getKeyRepeat() < 255) {
            // Room for the longest text plus its terminator.
            const int size = m_record->maxLength + 1;
            char* buffer = static_cast<char*>(ZIMPL_memCallocApp(size));
            if (buffer) {
              ZIMPL_getKeypadStr(buffer, size);
              buffer[size - 1] = 0;
              // The limit may fall inside a two-byte character: it goes whole.
              setText(TString(buffer).substringMbcs(0, m_record->maxLength));
              std::memset(buffer, 0, static_cast<size_t>(size));
              ZIMPL_memFreeApp(buffer);
              if (isMasked()) ZIMPL_setKeypadStr("");  // leave no password behind
            }
            repaint();
          }
          fireEvent(EVENT_KEYPAD_APPLIED, 0);
          fireEvent(EVENT_CHANGED, 0);
          return true;
        }
        case ZIM_KEY_KEYPAD_CLOSED:
          wipeKeypadBuffer();
          fireEvent(EVENT_KEYPAD_CLOSED, 0);
          return true;
        case ZIM_KEY_SOFT2:
          if (TApplication::isTouchMode()) return false;
          // -1 asks for the next allowed mode, so repeated presses go round through all of them.
          setInputMode(-1);
          setEditing(true);
          setUiLayoutDirty(true);
          repaint();
          return true;
        case ZIM_KEY_BACK:
          // With text present the press is only consumed; the deletion happens on release, or on
          // repeat when the key is held. On an empty field the event's answer decides whether the
          // key counts as handled.
          if (!getText().isEmpty()) return true;
          return fireEvent(EVENT_BACK_ON_EMPTY, 0);
        case ZIM_KEY_UP:
        case ZIM_KEY_DOWN:
          setUiLayoutDirty(true);
          // Up and down act on the press, which is why their release is answered with false below.
          return handleKeyInput(event);
        case ZIM_KEY_LEFT:
        case ZIM_KEY_RIGHT:
          // Consumed here so that the base class does not see them; the caret moves on release or
          // on repeat.
          return true;
        default:
          return TComponent::processKeyEvent(event);
      }
    }
    case TEvent::KEY_UP: {
      if (!isKeyDown(key)) return false;
      markKeyUp(key);
      // The repeat has already done this key's work. Without this, holding a digit would enter it
      // and the release would then be handled as another press of it.
      if (key != ZIM_KEY_NONE && key == m_record->pendingKey.getKeyValue()) {
        clearPendingKey();
        setUiLayoutDirty(true);
        return true;
      }
      bool answer;
      if (isKeypadOpen()) answer = handleKeypadKey(event);
      else if (key == ZIM_KEY_UP || key == ZIM_KEY_DOWN) answer = false;
      else answer = handleKeyInput(event);
      setLayoutDirty(true, false);
      setUiLayoutDirty(true);
      return answer;
    }
    case TEvent::KEY_REPEAT: {
      if (!isKeyDown(key) || isKeypadOpen()) return false;
      const bool answer = handleKeyRepeat(event);
      setLayoutDirty(true, false);
      setUiLayoutDirty(true);
      return answer;
    }
    default:
      return false;
  }
}

void TTextField::deleteCharBeforeCaret(bool& removed) {
  TTextLayout* layout = getTextLayout();
  removed = false;
  if (!layout) return;
  const int caret = m_record->caret;
  // The layout holds only masks here, so the same character must be deleted from the real text as
  // well.
  if (isMasked()) TTextLayout::deletePrevChar(m_record->plainText, caret);
  const int length = layout->deleteCharBefore(caret);
  if (length > 0) {
    // The caret moves back by the number of bytes the layout reports as deleted; 0 means there was
    // nothing before it.
    m_record->caret = caret - length < 0 ? 0 : caret - length;
    removed = true;
  }
}

bool TTextField::handleKeyInput(TEvent& event) {
  TTextLayout* layout = getTextLayout();
  if (!layout) return false;
  const int key = event.getKeyValue();
  const bool handled = key == ZIM_KEY_POUND || key == ZIM_KEY_STAR || isDigitKey(key) || key == ZIM_KEY_RIGHT ||
                       key == ZIM_KEY_BACK || key == ZIM_KEY_UP || key == ZIM_KEY_DOWN || key == ZIM_KEY_LEFT;
  if (!handled) return false;
  if (m_record->inputMode != 1) m_record->lastMode = m_record->inputMode;
  restartCaret();
  const int length = getText().length();
  const int caret = m_record->caret;
  if (key == ZIM_KEY_POUND || key == ZIM_KEY_STAR || isDigitKey(key)) {
    // Overwriting is still possible in a full field while the caret is before the limit. With 20
    // of 20 bytes and the caret at 5 it goes on, while inserting fires EVENT_FULL.
    if ((!isOption12() && length >= m_record->maxLength) || caret >= m_record->maxLength) {
      setEditing(true);
      fireEvent(EVENT_FULL, 0);
      repaint();
      return false;
    }
    if (auto* mode = m_record->inputModeObject.as<TInputModeIndicator>()) mode->composeKey(key);
    repaint();
    fireEvent(EVENT_CHANGED, 0);
    return true;
  }
  switch (key) {
    case ZIM_KEY_RIGHT: {
      // The value 4 means that only mode 2 is allowed. At the end of the text such a field adds no
      // space but returns false with the event rewritten, leaving the key to the caller.
      if (getOptionField6() == 4) {
        if (caret < length) {
          m_record->caret = layout->nextCharPosition(caret);
          return true;
        }
        repaint();
        event.setKeyEvent(TEvent::KEY_UP, ZIM_KEY_RIGHT, static_cast<uint8_t>(event.getKeyRepeat()));
        return false;
      }
      // At the end of the text the key appends a space and steps over it: "ab" with the caret at 2
      // becomes "ab " with the caret at 3. A masked field refuses, as the space would reach only
      // the layout.
      if (caret >= length) {
        if (isMasked()) return false;
        if (length < m_record->maxLength) {
          if (layout->insertText(TString(" "), caret, 1)) fireEvent(EVENT_CHANGED, 0);
        } else {
          fireEvent(EVENT_FULL, 0);
        }
      }
      m_record->caret = layout->nextCharPosition(m_record->caret);
      setEditing(true);
      repaint();
      return true;
    }
    case ZIM_KEY_BACK: {
      const bool wasEmpty = length == 0;
      bool removed = false;
      deleteCharBeforeCaret(removed);
      repaint();
      if (!wasEmpty && removed) fireEvent(EVENT_CHANGED, 0);
      return true;
    }
    case ZIM_KEY_UP:
    case ZIM_KEY_DOWN:
      setEditing(true);
      repaint();
      return false;
    case ZIM_KEY_LEFT:
      m_record->caret = layout->prevCharPosition(caret);
      setEditing(true);
      repaint();
      return true;
    default:
      return false;
  }
}

bool TTextField::handleKeyRepeat(TEvent& event) {
  TTextLayout* layout = getTextLayout();
  if (!layout) return false;
  const int key = event.getKeyValue();
  // Marked before any work is done, so that the release following this repeat does not act a
  // second time.
  setPendingKey(key);
  const int caret = m_record->caret;
  switch (key) {
    case ZIM_KEY_BACK:
      setEditing(true);
      repaint();
      // Deletes everything before the caret and keeps the rest: "abcdef" with the caret at 4
      // becomes "ef" with the caret at 0.
      if (caret > 0) {
        layout->deleteText(0, caret);
        if (isMasked()) {
          // The remainder is taken out first, because wipe zeroes the whole text, including the
          // part to be kept.
          TString rest = m_record->plainText.substring(caret);
          wipe(m_record->plainText);
          m_record->plainText = rest;
        }
        m_record->caret = 0;
        setUiLayoutDirty(true);
        fireEvent(EVENT_CHANGED, 0);
      }
      return true;
    case ZIM_KEY_LEFT:
      event.setKeyEvent(TEvent::KEY_UP, ZIM_KEY_LEFT, static_cast<uint8_t>(event.getKeyRepeat()));
      setEditing(true);
      m_record->caret = 0;
      repaint();
      return true;
    case ZIM_KEY_RIGHT:
      setEditing(true);
      m_record->caret = layout->getText().length();
      repaint();
      return true;
    default:
      break;
  }
  if (!isDigitKey(key)) return true;
  if (isReadOnly() || !(getOptionField6() & 4)) {
    // Nothing was entered, so the mark is taken back and the release is handled as a normal key.
    clearPendingKey();
    return false;
  }
  const char digit[2] = {static_cast<char>(key), 0};
  const TString d(digit);
  const int length = getText().length();
  TString& plain = m_record->plainText;
  // Puts the digit in place of the character at the given position, which must lie inside the
  // text. In a masked field both stores change: plain "1234" with 9 at 1 becomes "19" + "34",
  // while the layout gets a new mask character.
  auto replaceAt = [&](int at) {
    layout->deleteText(at, layout->nextCharPosition(at));
    const char mask[2] = {m_record->maskChar, 0};
    layout->insertText(isMasked() ? TString(mask) : d, at, 1);
    if (isMasked()) {
      const int next = at + (static_cast<unsigned char>(plain.charAt(at)) >= 0x80 ? 2 : 1);
      // The end is clamped because a byte of 0x80 or more in the last place would make next point
      // past the text.
      plain = plain.substring(0, at) + d + plain.substring(next > plain.length() ? plain.length() : next);
    }
    m_record->caret = at + 1;
  };
  if (length >= m_record->maxLength) {
    // Replacing works in a full field too, but EVENT_FULL is fired either way.
    if (isOption12() && caret < length) replaceAt(caret);
    fireEvent(EVENT_FULL, 0);
    return true;
  }
  if (isOption12() && caret < length) {
    replaceAt(caret);
  } else if (isMasked()) {
    const char mask[2] = {m_record->maskChar, 0};
    // The mask character is added only if the real text took the digit, which keeps the two at the
    // same length.
    if (TTextLayout::insertString(plain, d, caret, 1, m_record->maxLength)) layout->insertText(TString(mask), caret, 1);
    m_record->caret = caret + 1;
  } else {
    layout->insertText(d, caret, 1);
    m_record->caret = caret + 1;
  }
  setEditing(true);
  repaint();
  fireEvent(EVENT_CHANGED, 0);
  return true;
}

bool TTextField::handleKeypadKey(TEvent& event) {
  // Here the event's repeat field, not its key value, marks a deletion: 8 removes the character
  // before the caret.
  if (event.getKeyRepeat() == 8) {
    bool removed = false;
    deleteCharBeforeCaret(removed);
    repaint();
    if (removed) fireEvent(EVENT_CHANGED, 0);
    return true;
  }
  if (!isOption12() && getText().length() >= m_record->maxLength) {
    repaint();
    fireEvent(EVENT_FULL, 0);
    return false;
  }
  if (auto* mode = m_record->inputModeObject.as<TInputModeIndicator>()) mode->composeKey(event.getKeyValue());
  repaint();
  fireEvent(EVENT_CHANGED, 0);
  return true;
}

bool TTextField::handleEditText(TEvent& event) {
  (void)event;
  // The input-mode object supplies no edited text on this platform.
  beginEdit();
  return false;
}

// ---------------------------------------------------------------- pen

void TTextField::updatePenSelection() {
  TTextLayout* layout = getTextLayout();
  if (!layout || !isFocused()) return;
  TRectangle b;
  getBounds(b);
  const TRectangle r = layout->getBounds();
  const int press = layout->positionFromPoint(0, m_record->pressPoint.x + b.getX() - r.getX());
  const int pen = layout->positionFromPoint(0, m_record->penPoint.x + b.getX() - r.getX());
  const int before = m_record->caret;
  const int dx = m_record->pressPoint.x - m_record->penPoint.x;
  // Less than 5 units of movement counts as a tap. From a press at 40, a pen at 36 only places the
  // caret, while one at 35 extends the selection from the anchor that the last tap-sized call set.
  if (dx >= 5 || dx <= -5) {
    m_record->caret = pen;
    m_record->selectionEnd = pen;
  } else {
    m_record->caret = press;
    m_record->selectionAnchor = press;
    m_record->selectionEnd = press;
  }
  layout->setSelection(m_record->selectionAnchor, m_record->caret);
  restartCaret();
  if (m_record->caret != before) {
    setUiLayoutDirty(true);
    repaint();
  }
}

bool TTextField::processTouchEvent(TEvent& event) {
  if (!m_record) return false;
  InputPrologue prologue(this, event, InputPrologue::GATES | InputPrologue::BEHAVIOR | InputPrologue::DELEGATE);
  if (prologue.ended()) return prologue.answer();
  // Read before the base class handles the event, since a release may change it there.
  const bool wasPressed = isFocusVisible();
  // The press that gives the field its focus only focuses it: the keypad
  // opens on a tap on a field that already had the focus.
  if (event.getSubType() == ZIM_TOUCH_PRESS) m_record->focusedAtPress = isFocused();
  TComponent::processTouchEvent(event);
  if (isReadOnly()) return false;
  if (event.getSubType() != ZIM_TOUCH_RELEASE || !isFocused() || !wasPressed || !m_record->focusedAtPress)
    return false;
  // Cleared once used, so the keypad needs a new press before it can open again.
  m_record->focusedAtPress = false;
  for (TContainer* p = getParent(); p; p = p->getParent()) {
    // Every enclosing scroll pane is told that the touch is over for it, as the keypad takes over
    // from here.
    if (p->isKindOf(&TScrollPane::s_class) || p->getClass() == &TScrollPane::s_class)
      static_cast<TScrollPane*>(static_cast<TComponent*>(p))->setTouchActive(false);
  }
  const int modes = getOptionField6();
  int kind;
  if (isMasked()) kind = isDevicePassword() ? 1 : 5;
  else kind = modes == 4 ? 2 : 3;
  uint32_t style = 0;
  if (modes == 31) {
    // Equals all five flags combined, so it is what the loop would build. With modes 0 and 2 only,
    // the loop gives 0xC0000000.
    style = 0xF8000000u;
  } else {
    for (int m = 0; m < 5; ++m)
      if (modes & (1 << m)) style |= kModeFlags[m];
  }
  const int mode = m_record->inputMode;
  // A mode outside 0 to 4 falls back to the flag of mode 0.
  const uint32_t modeFlag = mode >= 0 && mode < 5 ? kModeFlags[mode] : 0x80000000u;
  const TString text = getText();
  wipeKeypadBuffer();
  // The extra byte stays zero from the allocation and ends the string, so the copy below moves
  // only the text itself.
  m_record->keypadBufferSize = text.length() + 1;
  m_record->keypadBuffer = static_cast<char*>(ZIMPL_memCallocApp(m_record->keypadBufferSize));
  if (!m_record->keypadBuffer) {
    m_record->keypadBufferSize = 0;
    return true;
  }
  std::memcpy(m_record->keypadBuffer, text.c_str(), static_cast<size_t>(text.length()));
  ZIMPL_showOemKeypad(kind, style, modeFlag, m_record->maxLength, "", m_record->keypadBuffer);
  // The buffer is needed only for the call above. The edited text comes back later, when
  // processKeyEvent receives ZIM_KEY_KEYPAD_TEXT and fetches it from the platform.
  wipeKeypadBuffer();
  return true;
}
