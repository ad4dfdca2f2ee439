/*
 * Builds the keypad panel, slides it in and out with a timer, and turns button commands and
 * handset keys into edits of one target label. handleEvent reduces both kinds of input to a button
 * id, and onButton applies that id. For a registered field the digits live in m_fields and the
 * label gets only asterisks; for another field the label's own text is the store. open and close
 * set a start position and arm the timer, and onTimer then moves the panel and arms itself again
 * until no distance is left.
 */
#include "app/pages/spine/TNumberPad.h"

#include "app/data/TDataText.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "base/TTimer.h"
#include "base/ZimCodes.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TComponent.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/LookProperties.h"
#include "widgets/TButton.h"
#include "widgets/TLabel.h"

namespace {

constexpr int kCommonImages = 0x25800000;
constexpr int kPanelImage = kCommonImages + 0x17D;
// The image and the focused image of each button, in id order (1 to 9,
// backspace, 0, done).
constexpr int kKeyImages[TNumberPad::kButtonCount][2] = {
    {0x180, 0x181}, {0x182, 0x183}, {0x184, 0x185}, {0x186, 0x187}, {0x188, 0x189}, {0x18A, 0x18B},
    {0x18C, 0x18D}, {0x18E, 0x18F}, {0x190, 0x191}, {0x192, 0x193}, {0x17E, 0x17F}, {0x194, 0x195},
};
constexpr int kKeyWidth = 156;
constexpr int kKeyHeight = 94;
// The keys' images are whole faces of their own: no insets, margins or
// backgrounds of the button look.
constexpr int kBackgrounds[] = {lookprop::kImageLabelDisabledBackground, lookprop::kImageLabelNormalBackground,
                                lookprop::kImageLabelFocusedBackground};
constexpr int kCentred = 18;

// A slide moves by halves of what is left, and by the rest once the half
// would be below ten pixels.
int slideStep(int remaining) {
  // With 20 left the step is 10; with 19 left the half is 9, so all 19 go at once. Without that
  // last jump a remainder of 1 would halve to 0 and the slide would never end.
  const int half = remaining / 2;
  return half < 10 ? remaining : half;
}

}  // namespace

TNumberPad::TNumberPad(TContainer* parent) {
  m_parent.assign(parent);
  // Needed before build, which places the hidden panel with its top at this height.
  m_bottom = TMainApplication::getInstance()->screenFoot();
  build();
}

TNumberPad::~TNumberPad() {
  m_open = 0;
  if (auto* timer = m_timer.as<TTimer>()) {
    // The timer knows this object as its runnable, so it is stopped and detached before the
    // members go; a later tick would otherwise run on a destroyed keypad.
    timer->resetTimer();
    timer->setRunnable(nullptr);
  }
  if (auto* panel = getPanel()) {
    // A keypad goes with its page. The focus leaving the panel is notified
    // through the form to its handler, which is then that page in its
    // destructor: the form's handler is held off while the panel goes, so
    // that the notification cannot take a reference to the page and end it
    // a second time.
    auto* parent = m_parent.as<TContainer>();
    // The parent may be the form itself or a container inside one, so the cast is tried first and
    // getWindow only when it fails.
    TWindow* form = parent ? dynamic_cast<TWindow*>(parent) : nullptr;
    if (parent && !form) form = parent->getWindow();
    TNotificationHandler* handler = form ? form->getNotificationHandler() : nullptr;
    if (form) form->setNotificationHandler(nullptr);
    panel->setVisible(false);
    if (parent) parent->removeChild(panel);
    if (form) form->setNotificationHandler(handler);
  }
  for (Field& f : m_fields) {
    wipe(f.digits);
    f.label = nullptr;
  }
  m_fieldCount = 0;
}

void TNumberPad::build() {
  auto* panel = new TContainer();
  m_panel.assign(panel);
  for (int i = 0; i < kButtonCount; ++i) {
    auto* button = new TButton();
    m_buttons[i].assign(button);
    // Three columns and four rows. The 0 button has index 10, so column 1 and row 3: x is 6 + 156
    // = 162 and y is 16 + 282 = 298.
    button->setBounds(6 + kKeyWidth * (i % 3), 16 + kKeyHeight * (i / 3), kKeyWidth, kKeyHeight);
    button->setId(static_cast<uint32_t>(kFirstButton + i));
    button->setFocusable(true);
    button->setAlignment(kCentred);
    TRef normal(TAppResources::getInstance()->getImage(kCommonImages + kKeyImages[i][0], 0));
    TRef focused(TAppResources::getInstance()->getImage(kCommonImages + kKeyImages[i][1], 0));
    button->setImage(normal.as<TImage>(), false, false);
    button->setImage(focused.as<TImage>(), true, false);
    if (TComponentUi* look = applook::privateLook(button)) {
      applook::setMargins(look, lookprop::kImageLabelInsets, 0, 0, 0, 0);
      applook::setMargins(look, lookprop::kImageLabelImageMargins, 0, 0, 0, 0);
      for (int id : kBackgrounds) applook::setObject(look, id, nullptr);
    }
    panel->add(button);
  }
  TRef face(applook::imageBackground(kPanelImage, 0, 0, 0, 0));
  panel->setBackgroundForState(face.as<TBackground>(), TComponent::BG_NORMAL);
  panel->setVisible(false);
  panel->setFocusable(false);
  panel->setHasBehavior(true);
  panel->setOptionFlag4(true);
  place(m_bottom);
  if (auto* parent = m_parent.as<TContainer>()) parent->add(panel);
  auto* timer = new TTimer(true);
  timer->setRunnable(this);
  m_timer.assign(timer);
}

bool TNumberPad::addField(TLabel* field) {
  // Fields are added in order and never removed one by one, so the slots below m_fieldCount are
  // the ones in use. A label added twice takes two slots, and indexOfField finds the first.
  if (!field || m_fieldCount >= kMaxFields) return false;
  m_fields[m_fieldCount].label = field;
  wipe(m_fields[m_fieldCount].digits);
  ++m_fieldCount;
  return true;
}

int TNumberPad::indexOfField(const TLabel* field) const {
  if (!field) return -1;
  for (int i = 0; i < m_fieldCount; ++i)
    if (m_fields[i].label == field) return i;
  return -1;
}

TString TNumberPad::getText(const TLabel* field) const {
  const int r = indexOfField(field);
  return r >= 0 ? TString(m_fields[r].digits.c_str()) : TString();
}

void TNumberPad::setTarget(TLabel* field) {
  m_target.assign(field);
  // Null only drops the target: the digits of the field before it stay, and onButton answers 0
  // until a new target is set.
  if (!field) return;
  field->setText(TString(""));
  const int r = indexOfField(field);
  if (r >= 0) wipe(m_fields[r].digits);
}

TLabel* TNumberPad::getTarget() const { return m_target.as<TLabel>(); }

void TNumberPad::setReplaceField(TLabel* field) { m_replace.assign(field); }

TLabel* TNumberPad::getReplaceField() const { return m_replace.as<TLabel>(); }

TContainer* TNumberPad::getPanel() const { return m_panel.as<TContainer>(); }

TButton* TNumberPad::getButton(int id) const {
  const int i = id - kFirstButton;
  return i >= 0 && i < kButtonCount ? m_buttons[i].as<TButton>() : nullptr;
}

bool TNumberPad::isSliding() const {
  auto* timer = m_timer.as<TTimer>();
  return timer && timer->isRunning();
}

int TNumberPad::getTop() const {
  TRectangle r;
  if (auto* panel = getPanel()) panel->getBounds(r);
  return r.getY();
}

int TNumberPad::getHeight() const {
  TRectangle r;
  if (auto* panel = getPanel()) panel->getBounds(r);
  return r.getHeight();
}

void TNumberPad::place(int top) {
  if (auto* panel = getPanel()) panel->setBounds(0, top, kWidth, kHeight);
}

void TNumberPad::armSlide(int arg) {
  // The direction travels in the pointer argument as a plain number; onTimer casts it back and
  // nothing may dereference it.
  if (auto* timer = m_timer.as<TTimer>()) timer->setTimer(m_interval, reinterpret_cast<void*>(static_cast<intptr_t>(arg)));
}

void TNumberPad::repaintParent() {
  if (auto* parent = m_parent.as<TContainer>()) parent->repaint();
}

void TNumberPad::open() {
  m_bottom = TMainApplication::getInstance()->screenFoot();
  m_open = 1;
  // While rising, m_position is the height shown above the foot. From 120 the ticks give 262, 333,
  // 368, 386 and 404, and one more tick finds nothing left and ends the slide.
  m_position = kSlideStart;
  if (auto* panel = getPanel()) panel->setVisible(true);
  place(m_bottom - m_position);
  m_interval = 5;
  armSlide(kRising);
}

void TNumberPad::close() {
  m_open = 0;
  // The panel can take the focus only while it stands fully open: onTimer grants it at the end of
  // the rise, and it is withdrawn here before the fall.
  if (auto* panel = getPanel()) panel->setFocusable(false);
  // While falling, m_position is the panel's top, not its rise. With the foot at 800 it starts at
  // 516, then goes through 658, 729, 764 and 782 to 800.
  m_position = m_bottom - kHeight + kSlideStart;
  m_interval = 5;
  place(m_position);
  armSlide(kFalling);
}

void TNumberPad::onTimer(void* arg) {
  const auto which = static_cast<int>(reinterpret_cast<intptr_t>(arg));
  auto* timer = m_timer.as<TTimer>();
  if (which == kRising) {
    const int remaining = kHeight - m_position;
    if (remaining <= 0) {
      if (timer) timer->resetTimer();
      if (auto* panel = getPanel()) panel->setFocusable(true);
      return;
    }
    m_position += slideStep(remaining);
    place(m_bottom - m_position);
    repaintParent();
    // Each tick waits longer than the one before, 5, 15, 25 and so on, so the panel slows down in
    // time as well as in distance.
    m_interval += 10;
    armSlide(kRising);
  } else if (which == kFalling) {
    const int remaining = m_bottom - m_position;
    if (remaining <= 0) {
      if (timer) timer->resetTimer();
      if (auto* panel = getPanel()) panel->setVisible(false);
      // Puts the meaning back to a rise, ready for the next open; during the fall the value was a
      // screen coordinate.
      m_position = kSlideStart;
      repaintParent();
      return;
    }
    m_position += slideStep(remaining);
    place(m_position);
    repaintParent();
    m_interval += 15;
    armSlide(kFalling);
  }
}

int TNumberPad::keyToButton(int keyValue) {
  if (keyValue == ZIM_KEY_BACK) return kBackspace;
  if (keyValue == '0') return kZero;
  // '7' gives 90001 + 6 = 90007. A key with no button gives 0, which onButton refuses because it
  // lies below kFirstButton.
  if (keyValue >= '1' && keyValue <= '9') return kFirstButton + (keyValue - '1');
  return 0;
}

int TNumberPad::handleEvent(const TEvent& event) {
  // Answering 1 marks the input as taken, so a key pressed during a slide is dropped and not kept
  // for later.
  if (isSliding()) return 1;
  int id = 0;
  // The argument is the address of the key event itself. Whether that key went down or up is not
  // tested here, so the caller decides which of the two to pass.
  if (event.getSubType() == ZIM_EVENT_RAW_INPUT && event.getArgument() != 0) {
    const auto* key = reinterpret_cast<const TEvent*>(event.getArgument());
    id = keyToButton(key->getKeyValue());
  } else if (TComponent* component = event.getComponent()) {
    id = static_cast<int>(component->getId());
  }
  return onButton(id);
}

int TNumberPad::onButton(int id) {
  TLabel* target = getTarget();
  // The target is needed even for the done button: without one nothing happens and the panel stays
  // as it is.
  if (id < kFirstButton || id > kDone || !target) return 0;
  if (id == kDone) {
    close();
    repaintParent();
    return 1;
  }
  const int r = indexOfField(target);
  // The mark lasts for one key. A digit first empties the field, while backspace keeps the old
  // text and removes just its last character.
  if (getReplaceField() == target) {
    if (id != kBackspace) {
      target->setText(TString(""));
      target->repaint();
      // The kept digits go together with the shown text; otherwise the new digit would be added to
      // the old ones behind the mask.
      if (r >= 0) wipe(m_fields[r].digits);
    }
    m_replace.assign(nullptr);
  }
  // The digits of a field the keypad does not keep pass through here: wiped
  // when this step ends.
  struct Scratch {
    std::string text;
    ~Scratch() { TNumberPad::wipe(text); }
  } scratch;
  // A reference, so for a registered field the edit below changes the kept digits directly; for
  // another field it changes a copy of the label's text that is written back afterwards.
  std::string& current = r >= 0 ? m_fields[r].digits : scratch.text;
  if (r < 0) current = target->getText().c_str();
  if (id == kBackspace) {
    if (!current.empty()) {
      // The digit is overwritten before the string shrinks, so clearing it from memory does not
      // depend on pop_back.
      current.back() = '\0';
      current.pop_back();
    }
  } else {
    current.push_back(id == kZero ? '0' : static_cast<char>('1' + (id - kFirstButton)));
  }
  if (r < 0) target->setText(TString(current.c_str()));
  else target->setText(TString(std::string(current.size(), '*').c_str()));
  target->repaint();
  return 1;
}

void TNumberPad::wipe(std::string& digits) {
  // The bytes are overwritten first, because clear sets the length to zero and need not erase the
  // contents.
  if (!digits.empty()) TDataText::wipeBytes(digits.data(), digits.size());
  digits.clear();
}
