/*
 * Builds the dialog's parts from a table row and turns a key or touch on a button into a result
 * code. setType fills the client container, while the record keeps references to the parts, which
 * other methods look up by number through getPart. onAttached clears what an earlier showing left
 * behind, and show reports the box as shown either at once or when the zoom ends. Input on a
 * button goes through resultOfPart, which must store the result before the window is removed,
 * because clearShownFlag sends it with the closed event.
 */
#include "widgets/TMessageBox.h"

#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "ui/TWindowStack.h"
#include "widgets/TAnimationPane.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TImageLabel.h"
#include "widgets/TMessageBoxInput.h"
#include "widgets/TProgressBar.h"

namespace {

// The type takes the low four bits of the type word, so setType can swap it and keep the flag
// above it: word 33 (type 1 plus the flag's 32) becomes 43 for type 11.
constexpr uint32_t kTypeMask = 0xFu;
constexpr int kZoomKind = 8;
constexpr int kZoomFrames = 20;

// Button captions (CP949).
const char kOk[] = "\xC8\xAE\xC0\xCE";
const char kCancel[] = "\xC3\xEB\xBC\xD2";
const char kYes[] = "\xBF\xB9";
const char kNo[] = "\xBE\xC6\xB4\xCF\xBF\xE4";
const char kDelete[] = "\xBB\xE8\xC1\xA6";

// A null caption means no button. packed holds both result codes as first * 1000 + second, so 3004
// gives 3 for the first button and 4 for the second; -1 means that no part yields a result.
struct TypeInfo {
  const char* first;
  const char* second;
  bool checkBox;
  bool input;
  int packed;
};

// Indexed by type number, so the order of the rows matters. getButtonCount repeats the number of
// captions in each row and has to change along with it.
const TypeInfo kTypes[TMessageBox::kTypeCount] = {
    {nullptr, nullptr, false, false, -1}, {kOk, nullptr, false, false, 1000},
    {kOk, kCancel, false, false, 1002},   {kYes, kNo, false, false, 3004},
    {kDelete, kCancel, false, false, 5002}, {kCancel, nullptr, false, false, 2000},
    {kCancel, nullptr, false, false, 2000}, {kOk, nullptr, true, false, 1000},
    {kOk, kCancel, true, false, 1002},    {nullptr, nullptr, false, true, -1},
    {kCancel, nullptr, false, true, 2000}, {kOk, kCancel, false, true, 1002},
};

// Rows 5 and 6 are alike; this number is what makes type 6 alone start its animation pane.
constexpr int kAnimatedType = 6;

}  // namespace

// The record doubles as the zoom's callback.
struct TMessageBox::Record : public IAnimationCallback {
  explicit Record(TMessageBox* owner) : box(owner) {}
  void onAnimationEnd(void* argument, TObject* animation) override {
    (void)animation;
    box->onZoomEnd(argument);
  }
  TMessageBox* box;
  uint32_t typeWord = 1u | kCloseWhenInputFull;
  int result = MB_RESULT_NONE;
  // The index is the part number: 1 message, 2 second text, 3 and 4 buttons, 5 progress bar, 6
  // animation pane, 7 check box, 8 input field.
  TRef parts[9];  // 1..8 used
  // The button the touch went down on; a release closes the box only over this same button.
  TRef pressed;
};

// The record comes first because setType works on it. Without a record setType returns at once and
// the getters answer fixed defaults.
TMessageBox::TMessageBox() : m_boxRecord(zimNew<Record>(this)) {
  setFlag2(true);
  setFlag3(false);
  setAutoClose(false);
  setType(1);
}

// The input field holds a plain pointer to this box, so it is told to drop it while the record can
// still reach the field. A part the current type lacks fails the cast and is skipped.
TMessageBox::~TMessageBox() {
  if (m_boxRecord) {
    if (auto* pane = dynamic_cast<TAnimationPane*>(m_boxRecord->parts[6].get())) pane->stop();
    if (auto* input = dynamic_cast<TMessageBoxInput*>(m_boxRecord->parts[8].get())) input->forgetBox();
  }
  zimDelete(m_boxRecord);
  m_boxRecord = nullptr;
}

int TMessageBox::brokerFunction(TString name, void* arg1, void* arg2, void* arg3) {
  return TDialog::brokerFunction(name, arg1, arg2, arg3);
}

int TMessageBox::getType() const { return m_boxRecord ? static_cast<int>(m_boxRecord->typeWord & kTypeMask) : 0; }

int TMessageBox::getButtonCount() const {
  switch (getType()) {
    case 0:
    case 9: return 0;
    case 1:
    case 5:
    case 6:
    case 7:
    case 10: return 1;
    default: return 2;
  }
}

int TMessageBox::getResult() const { return m_boxRecord ? m_boxRecord->result : MB_RESULT_NONE; }

bool TMessageBox::isCloseWhenInputFull() const { return m_boxRecord && (m_boxRecord->typeWord & kCloseWhenInputFull); }

void TMessageBox::setCloseWhenInputFull(bool on) {
  if (!m_boxRecord) return;
  if (on)
    m_boxRecord->typeWord |= kCloseWhenInputFull;
  else
    m_boxRecord->typeWord &= ~kCloseWhenInputFull;
}

int TMessageBox::packedCode() const { return kTypes[getType()].packed; }

// A type out of range or a missing client container leaves the present type and parts as they are.
// Otherwise parts 3 to 8 are made anew, while parts 1 and 2 stay in the record and are added
// again, so their text outlasts a change of type.
void TMessageBox::setType(int type) {
  if (!m_boxRecord || type < 0 || type >= kTypeCount) return;
  TContainer* client = getClientContainer();
  if (!client) return;
  Record& r = *m_boxRecord;
  // Has to happen before the references are released below: afterwards the record can no longer
  // reach the old pane to stop it, or the old field to clear its pointer to the box.
  if (auto* oldPane = dynamic_cast<TAnimationPane*>(r.parts[6].get())) oldPane->stop();
  if (auto* oldInput = dynamic_cast<TMessageBoxInput*>(r.parts[8].get())) oldInput->forgetBox();
  r.typeWord = (r.typeWord & ~kTypeMask) | static_cast<uint32_t>(type);
  client->removeAllChildren();
  r.pressed.release();
  for (int i = 3; i <= 8; ++i) r.parts[i].release();
  const TypeInfo& info = kTypes[type];

  if (!r.parts[1]) {
    auto* message = new TImageLabel();
    if (message) {
      message->setMultiLine(true);
      message->setFocusable(false);
      message->setAlignment(18);
      r.parts[1] = message;
    }
  }
  if (r.parts[1]) client->add(r.parts[1].as<TComponent>());

  if (info.input) {
    auto* input = new TMessageBoxInput(this);
    if (input) {
      r.parts[8] = input;
      input->setFocusable(true);
      input->setAlignment(18);
      input->setOptionField6(4);
      input->setInputMode(2);
      input->setMasked(true, false);
      input->setMaxLength(4);
      client->add(input);
    }
  }
  const char* captions[2] = {info.first, info.second};
  // Captions 0 and 1 become parts 3 and 4. Type 1 has only the first, so its part 4 stays empty.
  for (int i = 0; i < 2; ++i) {
    if (!captions[i]) continue;
    auto* button = new TButton();
    if (!button) continue;
    r.parts[3 + i] = button;
    button->setFocusable(true);
    button->setText(TString(captions[i]));
    client->add(button);
  }
  if (auto* progress = new TProgressBar()) {
    r.parts[5] = progress;
    progress->setFocusable(false);
    client->add(progress);
  }
  if (auto* pane = new TAnimationPane()) {
    r.parts[6] = pane;
    pane->setFocusable(false);
    client->add(pane);
  }
  if (r.parts[2]) client->add(r.parts[2].as<TComponent>());
  if (info.checkBox) {
    if (auto* check = new TCheckBox()) {
      r.parts[7] = check;
      check->setFocusable(true);
      client->add(check);
    }
  }
  setUiLayoutDirty(true);
  repaint();
}

// Being held by the record is not enough: a part that is not a child of the client container
// counts as absent. Callers rely on the null to do nothing for parts the type lacks.
TComponent* TMessageBox::getPart(int part) {
  if (!m_boxRecord || part < 1 || part > 8) return nullptr;
  auto* component = m_boxRecord->parts[part].as<TComponent>();
  TContainer* client = getClientContainer();
  if (!component || !client || client->indexOfChild(component) < 0) return nullptr;
  return component;
}

void TMessageBox::setMessage(const TString& text) {
  if (auto* label = dynamic_cast<TLabel*>(getPart(1))) label->setText(text);
  setUiLayoutDirty(true);
}

void TMessageBox::setMessageAlignment(int alignment) {
  if (auto* label = dynamic_cast<TLabel*>(getPart(1))) label->setAlignment(alignment);
  setUiLayoutDirty(true);
}

// The second text is made on first use, so a box that never asks for it has no part 2. Once made
// it stays in the record, and setType puts it back after emptying the container.
void TMessageBox::setSubMessage(const TString& text) {
  if (!m_boxRecord) return;
  if (!m_boxRecord->parts[2]) {
    auto* label = new TImageLabel();
    if (!label) return;
    label->setMultiLine(true);
    label->setFocusable(false);
    label->setAlignment(18);
    m_boxRecord->parts[2] = label;
    if (TContainer* client = getClientContainer()) client->add(label);
  }
  m_boxRecord->parts[2].as<TImageLabel>()->setText(text);
  setUiLayoutDirty(true);
}

bool TMessageBox::setPartText(int part, const TString& text) {
  auto* label = dynamic_cast<TLabel*>(getPart(part));
  if (!label) return false;
  label->setText(text);
  return true;
}

bool TMessageBox::focusButton(int part) {
  auto* button = dynamic_cast<TButton*>(getPart(part));
  if (!button) return false;
  button->requestFocus(0);
  return true;
}

int TMessageBox::isChecked() {
  auto* check = dynamic_cast<TCheckBox*>(getPart(7));
  return check ? check->getState() : 0;
}

bool TMessageBox::setCheckText(const TString& text) {
  auto* check = dynamic_cast<TCheckBox*>(getPart(7));
  if (!check) return false;
  check->setText(text);
  return true;
}

bool TMessageBox::resultOfPart(TComponent* component) {
  if (!m_boxRecord || !component) return false;
  const int packed = packedCode();
  // Types 0 and 9 stop here, so neither select nor a touch release closes them through a part.
  if (packed < 0) return false;
  int which = 0;
  for (int i = 1; i <= 8; ++i) {
    if (m_boxRecord->parts[i].get() == component && getPart(i)) which = i;
  }
  switch (which) {
    // For type 4 the packed code is 5002: part 3 gives 5002 / 1000 = 5 and part 4 gives 5002 %
    // 1000 = 2.
    case 3: m_boxRecord->result = packed / 1000; return true;
    case 4: m_boxRecord->result = packed % 1000; return true;
    // These parts let the box close but leave the result as it was. The check box and the input
    // field fall to the default and do not close it.
    case 1:
    case 2:
    case 5:
    case 6: return true;
    default: return false;
  }
}

bool TMessageBox::closeByKey() {
  TWindowStack* stack = getWindowStack();
  if (!stack) return false;
  // The last window on the stack goes only if the stack allows it; with two or more windows the
  // key always gets through.
  if (!stack->canCloseLastWindow() && stack->getWindowCount() < 2) return false;
  stack->removeWindow(nullptr, false);
  return true;
}

void TMessageBox::clearPressedLooks() {
  for (int i = 3; i <= 4; ++i) {
    if (auto* button = dynamic_cast<TButton*>(getPart(i))) button->setFocusVisible(false, true);
  }
}

TComponent* TMessageBox::buttonAt(const CZimPoint& point) {
  for (int i = 3; i <= 4; ++i) {
    auto* button = dynamic_cast<TButton*>(getPart(i));
    if (!button) continue;
    TRectangle b;
    button->getBounds(b);
    if (b.contains(point)) return button;
  }
  return nullptr;
}

// Only key-down events are handled here; other key events go to the base window. Select stores the
// focused part's result before closing, whereas back closes without storing one.
bool TMessageBox::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (event.getType() == TEvent::MEDIA_EVENT) {
    TComponent* named = event.getComponent();
    // An event naming the box itself is not passed on, since that would call this method again
    // without end.
    return named && named != this ? named->processKeyEvent(event) : false;
  }
  if (event.getType() != TEvent::KEY_EVENT || event.getSubType() != TEvent::KEY_DOWN)
    return TWindow::processKeyEvent(event);
  TContainer* client = getClientContainer();
  TComponent* focused = client ? client->getFocusedChild() : nullptr;
  const int type = getType();
  switch (event.getKeyValue()) {
    case ZIM_KEY_SELECT:
      if (!focused || !resultOfPart(focused)) return TWindow::processKeyEvent(event);
      return closeByKey();
    case ZIM_KEY_BACK:
      // Back is left to the base window for type 9, and for types 10 and 11 while the input field
      // has the focus. With a button focused in type 11, back closes the box.
      if (type == 9 || ((type == 10 || type == 11) && focused && focused == getPart(8)))
        return TWindow::processKeyEvent(event);
      return closeByKey();
    case ZIM_KEY_DOWN:
      // Down leads from the first button to the check box and up leads back. In type 8 the second
      // button has no such step and leaves the key to the base window.
      if ((type == 7 || type == 8) && focused && focused == getPart(3) && getPart(7)) {
        getPart(7)->requestFocus(0);
        return true;
      }
      return TWindow::processKeyEvent(event);
    case ZIM_KEY_UP:
      if ((type == 7 || type == 8) && focused && focused == getPart(7) && getPart(3)) {
        getPart(3)->requestFocus(0);
        return true;
      }
      return TWindow::processKeyEvent(event);
    default:
      return TWindow::processKeyEvent(event);
  }
}

// The check box is tried first and receives its own events. For the buttons, a press is remembered
// and the box closes only when the release falls on the remembered button.
bool TMessageBox::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH & ~InputPrologue::GUARD);
  if (prologue.ended()) return prologue.answer();
  TContainer* client = getClientContainer();
  if (!client || !m_boxRecord) return false;
  TRectangle clientBounds;
  client->getBounds(clientBounds);
  const CZimPoint raw = event.getPoint();
  // Part bounds are relative to the client container, so its origin is taken off: with the
  // container at (10, 40), a touch at (25, 100) becomes (15, 60).
  const CZimPoint point(raw.x - clientBounds.getX(), raw.y - clientBounds.getY());
  const int action = event.getSubType();

  if (TComponent* check = getPart(7)) {
    TRectangle b;
    check->getBounds(b);
    if (b.contains(point)) {
      clearPressedLooks();
      TEvent inside(event);
      inside.setTouchEvent(static_cast<ZimTouchAction>(action), CZimPoint(point.x - b.getX(), point.y - b.getY()));
      return check->processTouchEvent(inside);
    }
  }
  if (action == 3) return false;
  // Both buttons lose their pressed look on each event that gets this far; the branches below give
  // it back to the button that is still held.
  clearPressedLooks();
  TComponent* hit = buttonAt(point);
  TComponent* pressed = m_boxRecord->pressed.as<TComponent>();

  if (action == ZIM_TOUCH_RELEASE) {
    if (pressed && hit == pressed) {
      pressed->setFocusVisible(false, true);
      m_boxRecord->pressed.release();
      // Stores the result before the window is removed. The window is removed only while this box
      // is on top of the stack.
      if (!resultOfPart(hit)) return false;
      TWindowStack* stack = getWindowStack();
      if (stack && stack->getTopWindow() == this) stack->removeWindow(nullptr, false);
      return true;
    }
    fireEvent(kEventReleaseOutsidePressed, 0);
    m_boxRecord->pressed.release();
    return false;
  }
  if (hit && hit != pressed) {
    // A press takes hold only when no button is remembered. Sliding from part 3 to part 4 keeps
    // part 3 remembered, so letting go over part 4 closes nothing.
    if (!pressed && (action == ZIM_TOUCH_PRESS || action == 4)) {
      hit->requestFocus(0);
      hit->setFocusVisible(true, true);
      hit->repaint();
      m_boxRecord->pressed = hit;
    }
    return true;
  }
  if (hit && hit == pressed) {
    hit->setFocusVisible(true, true);
    return false;
  }
  // Leaving the buttons forgets the press, so a release after coming back does not close the box
  // unless a button has been taken hold of again.
  fireEvent(kEventPressOutsideButtons, 0);
  m_boxRecord->pressed.release();
  return TContainer::processTouchEvent(event);
}

// A box shown a second time must not report the result, pressed button or check mark of its
// previous showing.
bool TMessageBox::onAttached(TWindowStack* stack) {
  if (m_boxRecord) {
    m_boxRecord->result = MB_RESULT_NONE;
    m_boxRecord->pressed.release();
  }
  if (auto* check = dynamic_cast<TCheckBox*>(getPart(7))) check->setState(0);
  clearPressedLooks();
  return TDialog::onAttached(stack);
}

void TMessageBox::show(TWindowStack* stack, bool animate) {
  TDialog::show(stack, false);
  if (animate) {
    auto* manager = dynamic_cast<TAnimationManager*>(getAnimationManager());
    TAnimation* zoom = manager ? manager->createAnimation(kZoomKind, this, true) : nullptr;
    if (zoom) {
      manager->setSelfPresenting(false);
      zoom->setParameter(TAnimationParam(0, kZoomFrames));
      zoom->setCallback(m_boxRecord);
      // Once the zoom has started, the shown event and the animation pane wait for onZoomEnd. If
      // there is no manager, no animation or the start fails, both are handled below at once.
      if (zoom->start(static_cast<TObject*>(this), nullptr)) return;
    }
    // No animation to run: the box is shown at once.
  }
  fireEvent(kEventShown, 0);
  if (getType() == kAnimatedType) {
    if (auto* pane = dynamic_cast<TAnimationPane*>(getPart(6))) pane->start();
  }
}

void TMessageBox::onZoomEnd(void* argument) {
  // show passes this same cast as the argument, so the two pointers compare equal only for this
  // box's own zoom.
  if (argument != static_cast<TObject*>(this)) return;
  fireEvent(kEventShown, 0);
  if (getType() == kAnimatedType) {
    if (auto* pane = dynamic_cast<TAnimationPane*>(getPart(6))) pane->start();
  }
}

// The pane is stopped and the screen repainted before the closed event goes out, and the base
// class clears its flag last.
bool TMessageBox::clearShownFlag() {
  if (getType() == kAnimatedType) {
    if (auto* pane = dynamic_cast<TAnimationPane*>(getPart(6))) pane->stop();
  }
  if (TWindowStack* stack = getWindowStack()) {
    TRectangle screen;
    stack->getScreenRect(screen);
    stack->paint(screen, false, false);
  }
  fireEvent(kEventClosed, getResult());
  return TDialog::clearShownFlag();
}
