/*
 * Implements what all components share: state flags, geometry, focus, input, events and painting.
 * Plain state sits in the private record, while optional things such as backgrounds, soft keys,
 * behaviour and animation are stored in the object's own table under string keys, some with a flag
 * that tells of their presence. Input first passes the prologue, where a behaviour or touch
 * delegate may take it; what remains becomes component events, which go to the behaviour again and
 * then to the window. Painting fetches a look when there is none, lays out if needed and lets the
 * look draw within the clip.
 */
#include "ui/TComponent.h"

#include <cstdlib>

#include "base/TDispatchToken.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "platform/ZimPlatform.h"
#include "ui/IWindowLoader.h"
#include "ui/TApplication.h"
#include "ui/TBehavior.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TUiSetRegistry.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

// This array and the two below are parallel and are indexed by state minus one, so a new state
// needs its entry at the same place in all three.
const char* const kBackgroundKeys[] = {"bg.normal", "bg.focused", "bg.focusable", "bg.disabled"};
constexpr THashtable::Key kBackgroundLookups[] = {THashtable::Key("bg.normal"), THashtable::Key("bg.focused"),
                                                  THashtable::Key("bg.focusable"), THashtable::Key("bg.disabled")};
const uint32_t kBackgroundFlags[] = {TComponent::FLAG_BG_NORMAL, TComponent::FLAG_BG_FOCUSED,
                                     TComponent::FLAG_BG_FOCUSABLE, TComponent::FLAG_BG_DISABLED};
const char* const kSoftkeyTextKeys[] = {"softkey.left", "softkey.center", "softkey.right"};
const char* const kSoftkeyComponentKeys[] = {"softkeyComp.left", "softkeyComp.center", "softkeyComp.right"};
const char kOutlineMargin[] = "scrollPane.outlineMargin";
const char kAnimation[] = "bg.animation";

// The graphics layer hands animated background images to their component.
void backgroundAnimationHook(TComponent* component, TImage* image) {
  if (component) component->setBackgroundAnimation(image);
}

// A snapshot takes the component's size: its bounds, or its laid-out
// bounds while it has no bounds of its own yet.
bool snapshotSizeHook(TComponent* component, int* width, int* height) {
  TRectangle b;
  component->getBounds(b);
  if (!b.isValid()) component->getLaidOutBounds(b);
  if (!b.isValid()) return false;
  *width = b.getWidth();
  *height = b.getHeight();
  return true;
}

// Paints the component with its own position set aside, so that it lands at
// (0, 0) of the snapshot.
void snapshotPaintHook(TComponent* component, CZimGraphics* graphics) {
  TRectangle b;
  component->getBounds(b);
  // A component at (30, 40) is shifted by (-30, -40) and drawn at the corner; the second translate
  // undoes the shift for whoever uses the graphics next.
  graphics->translate(CZimPoint(-b.getX(), -b.getY()));
  component->paint(graphics);
  graphics->translate(b.getOrigin());
}

void installHooks() {
  static bool installed = false;
  if (installed) return;
  // The hooks are shared by all components, so the first component made installs them and later
  // ones return above.
  installed = true;
  CZimGraphics::setBackgroundAnimationHook(&backgroundAnimationHook);
  CZimGraphics::setSnapshotHooks(&snapshotSizeHook, &snapshotPaintHook);
}

// A decimal argument: digits from text[start] on. False when there is none.
bool parseDecimal(const TString& text, int start, int& out) {
  int n = text.length();
  if (start >= n) return false;
  const char* s = text.c_str();
  long long value = 0;
  int i = start;
  while (i < n && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    // Testing after every digit keeps the value far from overflowing, however long the text is:
    // 2147483647 is accepted, 2147483648 is not.
    if (value > 0x7FFFFFFF) return false;
    ++i;
  }
  // No digit was read, so out keeps its old value.
  if (i == start) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

// The look and the token are held by reference. The parent, window, touch delegate and saved grab
// are bare pointers that keep nothing alive, so they must be cleared before their targets go;
// detachFromTree does this for a component that leaves the tree.
struct TComponent::Record {
  uint32_t id = 0;
  TRectangle bounds;
  TRectangle maximumBounds;
  TRectangle minimumBounds;
  TRectangle laidOutBounds;
  TContainer* parent = nullptr;
  TWindow* window = nullptr;
  TRef look;
  int flowMode = 0;
  int flowX = 0;
  int flowY = 0;
  TRef token;
  uint32_t flags = 0;
  TComponent* touchDelegate = nullptr;
  TComponent* savedGrab = nullptr;
};

TComponent::TComponent() : m_record(new Record()) {
  installHooks();
  m_record->token = new TDispatchToken();
  // A new component is neither focusable nor focused. While FLAG_AUTO_BOUNDS is on, which lasts
  // until the first setBounds, repaint does nothing.
  m_record->flags = FLAG_VISIBLE | FLAG_ENABLED | FLAG_UI_LAYOUT_DIRTY | FLAG_AUTO_BOUNDS;
  put(TString("softkeyComp.useDefaultPos"), new TObjTString(TString("TRUE")));
}

TComponent::~TComponent() {
  // The image was started with this component's address and may outlive it, so it is stopped
  // before the record goes.
  if (auto* image = static_cast<TImage*>(get(TString(kAnimation)))) image->stopAnimation();
  delete m_record;
}

uint32_t TComponent::getFlags() const { return m_record->flags; }
void TComponent::setFlag(uint32_t flag, bool on) {
  if (on) {
    m_record->flags |= flag;
  } else {
    m_record->flags &= ~flag;
  }
}
bool TComponent::hasFlag(uint32_t flag) const { return (m_record->flags & flag) != 0; }

TWindowStack* TComponent::getStack() {
  TWindow* window = getWindow();
  return window ? window->getWindowStack() : nullptr;
}

// --- backgrounds -----------------------------------------------------------

TBackground* TComponent::getBackgroundForState(int state) {
  if (state == BG_AUTO) {
    bool touch = TApplication::isTouchMode();
    if (!isEnabled() && hasFlag(FLAG_BG_DISABLED)) {
      state = BG_DISABLED;
    } else if (isFocusVisible() && hasFlag(FLAG_BG_FOCUSED)) {
      state = BG_FOCUSED;
    } else if (isFocused() && touch && hasFlag(FLAG_BG_FOCUSABLE)) {
      state = BG_FOCUSABLE;
    } else if (isFocused() && !touch && hasFlag(FLAG_BG_FOCUSED)) {
      state = BG_FOCUSED;
    } else if (isFocusable() && hasFlag(FLAG_BG_FOCUSABLE)) {
      state = BG_FOCUSABLE;
    } else {
      state = BG_NORMAL;
    }
  }
  if (state < BG_NORMAL || state > BG_DISABLED) return nullptr;
  // The flag says whether a background is set, which spares the table lookup for a state without
  // one.
  if (!hasFlag(kBackgroundFlags[state - 1])) return nullptr;
  return static_cast<TBackground*>(get(kBackgroundLookups[state - 1]));
}

void TComponent::setBackgroundForState(TBackground* background, int state) {
  if (state < BG_NORMAL || state > BG_DISABLED) return;
  // Painting sets a row's backgrounds again at every paint: the table is
  // written only for a change.
  if (get(kBackgroundLookups[state - 1]) != background) put(TString(kBackgroundKeys[state - 1]), background);
  // A null background clears the flag, and the state then answers null in getBackgroundForState.
  setFlag(kBackgroundFlags[state - 1], background != nullptr);
}

// --- geometry --------------------------------------------------------------

void TComponent::getBounds(TRectangle& out) {
  if (isAutoBounds()) {
    TRectangle computed;
    computeAutoBounds(computed);
  }
  out = m_record->bounds;
}

void TComponent::setBounds(const TRectangle& rect) {
  TRectangle& bounds = m_record->bounds;
  if (rect.getX() != bounds.getX() || rect.getY() != bounds.getY()) {
    // A moved component loses a scroll pane's outline margin; one that lost
    // it already keeps its mark (a drag moves many components every step).
    const TString key(kOutlineMargin);
    auto* margin = static_cast<TObjTString*>(get(key));
    if (!margin || margin->getString() != "NotApplied") put(key, new TObjTString(TString("NotApplied")));
  }
  // This has to be worked out before the next line, because bounds refers to the stored rectangle
  // that is overwritten there.
  bool resized = rect.getWidth() != bounds.getWidth() || rect.getHeight() != bounds.getHeight();
  bounds = rect;
  setFlag(FLAG_AUTO_BOUNDS, false);
  // A height below 1 means that a limit is not set yet, so the first bounds given become both the
  // minimum and the maximum until other limits are set.
  if (m_record->minimumBounds.getHeight() < 1) m_record->minimumBounds = rect;
  if (m_record->maximumBounds.getHeight() < 1) m_record->maximumBounds = rect;
  // A mere move keeps the look's layout: going from (0, 0, 100, 20) to (5, 0, 100, 20) sets no
  // flag here, while a width of 120 would.
  if (resized) setFlag(FLAG_UI_LAYOUT_DIRTY, true);
}

void TComponent::getMaximumBounds(TRectangle& out) { out = m_record->maximumBounds; }

bool TComponent::setMaximumBounds(const TRectangle& rect) {
  // A rectangle without height would read as an unset limit in setBounds, so it is not stored. The
  // answer also asks for a width: 0 by 20 is stored but answers false.
  if (rect.getHeight() >= 1) m_record->maximumBounds = rect;
  return rect.getWidth() > 0 && rect.getHeight() > 0;
}

void TComponent::getMinimumBounds(TRectangle& out) { out = m_record->minimumBounds; }

bool TComponent::setMinimumBounds(const TRectangle& rect) {
  if (rect.getHeight() >= 1) m_record->minimumBounds = rect;
  return rect.getWidth() > 0 && rect.getHeight() > 0;
}

void TComponent::getLaidOutBounds(TRectangle& out) { out = m_record->laidOutBounds; }
void TComponent::setLaidOutBounds(const TRectangle& rect) { m_record->laidOutBounds = rect; }

bool TComponent::computeAutoBounds(TRectangle& out) {
  (void)out;
  return true;
}

void TComponent::getOffset(CZimPoint& out) { out = m_record->bounds.getOrigin(); }

// Adds up the offsets from this component to its window, the window's own included. A component at
// (5, 5) in a container at (10, 20) in a window at (0, 40) is at (15, 65). Without a window the
// sum runs up to the topmost parent.
void TComponent::getAbsolutePosition(CZimPoint& out) {
  CZimPoint position;
  TWindow* window = getWindow();
  for (TComponent* c = this; c != nullptr; c = c->getParent()) {
    CZimPoint offset;
    c->getOffset(offset);
    position.x += offset.x;
    position.y += offset.y;
    if (window != nullptr && c == static_cast<TComponent*>(window)) break;
  }
  out = position;
}

void TComponent::getLayoutParams(int& mode, CZimPoint& offsets) {
  mode = m_record->flowMode;
  offsets = CZimPoint(m_record->flowX, m_record->flowY);
}

void TComponent::setLayoutParams(int mode, int xOffset, int yOffset) {
  m_record->flowMode = mode;
  m_record->flowX = xOffset;
  m_record->flowY = yOffset;
}

// --- flags -----------------------------------------------------------------

bool TComponent::hasBehavior() { return hasFlag(FLAG_HAS_BEHAVIOR); }
void TComponent::setHasBehavior(bool has) { setFlag(FLAG_HAS_BEHAVIOR, has); }
bool TComponent::isVisible() { return hasFlag(FLAG_VISIBLE); }
void TComponent::setVisible(bool visible) { setFlag(FLAG_VISIBLE, visible); }
bool TComponent::isFocusable() { return hasFlag(FLAG_FOCUSABLE); }
void TComponent::setFocusable(bool focusable) { setFlag(FLAG_FOCUSABLE, focusable); }
bool TComponent::isEnabled() { return hasFlag(FLAG_ENABLED); }
void TComponent::setEnabled(bool enabled) { setFlag(FLAG_ENABLED, enabled); }
bool TComponent::isOptionFlag() { return hasFlag(FLAG_OPTION); }

void TComponent::setOptionFlag(bool option) {
  // The flag must be set first, because setLayoutDirty without force ignores a component that
  // lacks it.
  setFlag(FLAG_OPTION, option);
  if (option) setLayoutDirty(true, false);
}

bool TComponent::isUiLayoutDirty() { return hasFlag(FLAG_UI_LAYOUT_DIRTY); }
void TComponent::setUiLayoutDirty(bool dirty) { setFlag(FLAG_UI_LAYOUT_DIRTY, dirty); }
bool TComponent::isFocused() { return hasFlag(FLAG_FOCUSED); }
bool TComponent::isAutoBounds() { return hasFlag(FLAG_AUTO_BOUNDS); }
bool TComponent::isLayoutDirty() { return hasFlag(FLAG_LAYOUT_DIRTY); }

// Marking climbs from parent to parent and stops at the first one without the option flag, since
// force is not handed on. Clearing touches this component alone and repaints nothing.
void TComponent::setLayoutDirty(bool dirty, bool force) {
  if (!isOptionFlag() && !force) return;
  setFlag(FLAG_LAYOUT_DIRTY, dirty);
  if (!dirty) return;
  repaint();
  if (TContainer* parent = getParent()) parent->setLayoutDirty(true, false);
}

// Switches all four flags together and directly. Unlike setFocus, it sends no focus event and
// leaves the visible focus mark as it is.
bool TComponent::setInputState(bool state) {
  setFlag(FLAG_ENABLED | FLAG_FOCUSABLE | FLAG_INPUT_STATE | FLAG_FOCUSED, state);
  return true;
}

bool TComponent::isFocusVisible() { return hasFlag(FLAG_FOCUS_VISIBLE); }

void TComponent::setFocusVisible(bool shown, bool notify) {
  bool changed = shown != isFocusVisible();
  setFlag(FLAG_FOCUS_VISIBLE, shown);
  // Outside touch mode the flag is still stored, but nothing is repainted and nobody is told.
  if (!changed || !TApplication::isTouchMode()) return;
  repaint();
  if (!notify) return;
  // A handler of the event may drop the last reference to this component, whose parent is still
  // needed afterwards.
  Pin keep(this);
  fireEvent(shown ? ZIM_EVENT_FOCUS_SHOWN : ZIM_EVENT_FOCUS_HIDDEN, 0);
  if (TContainer* parent = getParent()) {
    if (shown) {
      parent->fireChildFocusShown();
    } else {
      parent->fireChildFocusHidden();
    }
  }
}

// --- soft keys -------------------------------------------------------------

void TComponent::setSoftkeyTexts(const TString& left, const TString& center, const TString& right) {
  const TString* texts[] = {&left, &center, &right};
  for (int i = 0; i < 3; ++i) put(TString(kSoftkeyTextKeys[i]), new TObjTString(*texts[i]));
  setFlag(FLAG_SOFTKEY_TEXTS, true);
  // The change is passed to the soft key pane at once only when this component has the focus;
  // otherwise it is just stored.
  if (isFocused()) {
    if (TWindowStack* stack = getStack()) {
      if (TSoftkeyPane* pane = stack->getSoftkeyPane()) pane->updateFromComponent(this);
    }
  }
}

// A text that was never set leaves the caller's string as it was, so the strings passed in act as
// defaults.
void TComponent::getSoftkeyTexts(TString& left, TString& center, TString& right) {
  TString* texts[] = {&left, &center, &right};
  for (int i = 0; i < 3; ++i) {
    if (auto* text = static_cast<TObjTString*>(get(TString(kSoftkeyTextKeys[i])))) *texts[i] = text->getString();
  }
}

void TComponent::setSoftkeyComponents(TComponent* left, TComponent* center, TComponent* right,
                                      bool useDefaultPos) {
  setFlag(FLAG_SOFTKEY_COMPONENTS, true);
  TComponent* components[] = {left, center, right};
  for (int i = 0; i < 3; ++i) put(TString(kSoftkeyComponentKeys[i]), components[i]);
  put(TString("softkeyComp.useDefaultPos"), new TObjTString(TString(useDefaultPos ? "TRUE" : "FALSE")));
  if (isFocused()) {
    if (TWindowStack* stack = getStack()) {
      if (TSoftkeyPane* pane = stack->getSoftkeyPane()) pane->updateFromComponent(this);
    }
  }
}

bool TComponent::hasSoftkeyTexts() { return hasFlag(FLAG_SOFTKEY_TEXTS); }
bool TComponent::hasSoftkeyComponents() { return hasFlag(FLAG_SOFTKEY_COMPONENTS); }

void TComponent::clearSoftkeys() {
  for (const char* key : kSoftkeyTextKeys) remove(TString(key));
  for (const char* key : kSoftkeyComponentKeys) remove(TString(key));
  setFlag(FLAG_SOFTKEY_TEXTS | FLAG_SOFTKEY_COMPONENTS, false);
}

// --- tree ------------------------------------------------------------------

uint32_t TComponent::getId() { return m_record->id; }
void TComponent::setId(uint32_t id) { m_record->id = id; }
TWindow* TComponent::getWindow() { return m_record->window; }
void TComponent::setWindow(TWindow* window) { m_record->window = window; }
TContainer* TComponent::getParent() { return m_record->parent; }
void TComponent::setParent(TContainer* parent) { m_record->parent = parent; }

TComponent* TComponent::findComponentById(uint32_t id) { return getId() == id ? this : nullptr; }

// With mustBeFocused false, a visible component that could take the focus answers as well. The
// enabled flag plays no part here.
TComponent* TComponent::getFocusedComponent(bool mustBeFocused) {
  if ((!mustBeFocused || isFocused()) && isFocusable() && isVisible()) return this;
  return nullptr;
}

void TComponent::clearTouchLinks() {
  m_record->touchDelegate = nullptr;
  m_record->savedGrab = nullptr;
}

// A component counts as within itself, which forgetLinksInto relies on to drop links to the
// leaving component as well as to those below it.
bool TComponent::isWithin(TComponent* ancestor) {
  for (TComponent* c = this; c != nullptr; c = c->getParent()) {
    if (c == ancestor) return true;
  }
  return false;
}

void TComponent::forgetLinksInto(TComponent* leaving) {
  if (m_record->touchDelegate != nullptr && m_record->touchDelegate->isWithin(leaving)) {
    m_record->touchDelegate = nullptr;
  }
  if (m_record->savedGrab != nullptr && m_record->savedGrab->isWithin(leaving)) m_record->savedGrab = nullptr;
}

void TComponent::detachFromTree() {
  // The stack is reached through the window and the root through the parents, so both must drop
  // their links to this component before its own are cut below.
  if (TWindowStack* stack = getStack()) stack->forgetComponent(this);
  TComponent* root = this;
  while (root->getParent() != nullptr) root = root->getParent();
  if (root != this) root->forgetLinksInto(this);
  clearTouchLinks();
  setParent(nullptr);
  setWindow(nullptr);
}

// --- behaviour -------------------------------------------------------------

TBehavior* TComponent::getBehavior() { return static_cast<TBehavior*>(get(TString("behavior"))); }

void TComponent::setBehavior(TBehavior* behavior) {
  put(TString("behavior"), behavior);
  setFlag(FLAG_HAS_BEHAVIOR, true);
}

bool TComponent::sendInputToBehavior(TEvent& event) {
  if (!hasBehavior()) return false;
  auto* token = m_record->token.as<TDispatchToken>();
  // The mark in the token lets an input event be offered once: while it is set, further calls
  // answer false and handling goes on without the behaviour.
  if (token == nullptr || token->isInputOffered()) return false;
  token->setInputOffered(true);
  TEvent raw;
  // The input event travels as an address in the argument, where TBehavior reads it back. It is
  // valid only during this call, so a receiver must not keep it.
  raw.setComponentEvent(this, ZIM_EVENT_RAW_INPUT, reinterpret_cast<intptr_t>(&event));
  return sendEvent(raw);
}

const TRef& TComponent::getTokenSlot() const { return m_record->token; }

bool TComponent::fireEvent(int code, intptr_t argument) {
  TEvent event;
  event.setComponentEvent(this, code, argument);
  return sendEvent(event);
}

// The behaviour comes before the window. The window sees the event when there is no action text
// for it, and also when the action ran but answered false. A component outside a window sends
// nothing.
bool TComponent::sendEvent(TEvent& event) {
  TWindow* window = getWindow();
  if (window == nullptr) return false;
  // An action may close the window and still answer false, after which the window is used once
  // more below.
  Pin keepWindow(window);
  if (hasBehavior()) {
    if (TBehavior* behavior = getBehavior()) {
      TString action;
      if (behavior->getActionForEvent(event, action) && runActionString(action)) return true;
    }
  }
  return window->handleEvent(event);
}

// Runs the first action whose letter is known and returns its result; a part with an unknown
// letter is skipped up to the next semicolon. In "x,1;f,12" the x is unknown, the semicolon is at
// 3, so reading resumes at 4 with f, and its argument starting at 6 gives id 12. An empty text
// answers false.
bool TComponent::runActionString(const TString& actionText) {
  TWindow* window = getWindow();
  if (window == nullptr) return false;
  // The text, this component and its window stay alive for the whole run:
  // an action may close the window that holds them.
  const TString text(actionText);
  Pin keepSelf(this);
  Pin keepWindow(window);
  const char* s = text.c_str();
  const int n = text.length();
  int pos = 0;
  while (pos < n) {
    const char letter = s[pos];
    const int argument = pos + 2;  // after the letter and its separator
    // Equality is allowed: for "b," the argument starts right at the end of the text and is an
    // empty string, while "b" alone has none.
    const bool hasArgument = argument <= n;
    TWindowStack* stack = window->getWindowStack();
    switch (letter) {
      case 'b':
        if (!hasArgument) return false;
        // The argument is the whole rest of the text, so a semicolon in it does not end it.
        return ZIMPL_browse(s + argument) > 0;
      case 'a':
        if (!hasArgument) return false;
        return ZIMPL_procExecute(s + argument) > 0;
      case 'w':
      case 'W':
      case 'r':
      case 'R': {
        int id = 0;
        if (!parseDecimal(text, argument, id) || stack == nullptr) return false;
        // Windows can be loaded only when the window's behaviour handler is also a window loader;
        // otherwise the action fails.
        auto* loader = dynamic_cast<IWindowLoader*>(window->getBehaviorHandler());
        if (loader == nullptr) return false;
        TComponent* loaded = loader->loadWindow(id, letter == 'w' || letter == 'r');
        // This reference holds the loaded component through the checks and until the stack has
        // been given it.
        TRef keepLoaded(loaded);
        auto* next = dynamic_cast<TWindow*>(loaded);
        // The loader may answer with a window that is already in the stack; it is not put there a
        // second time.
        if (next == nullptr || stack->indexOf(next) >= 0) return false;
        if (letter == 'w' || letter == 'W') return stack->pushWindow(next, nullptr) >= 0;
        if (stack->size() == 0) return false;
        return stack->replaceTopWindow(next, nullptr) >= 0;
      }
      case 'p':
        if (stack == nullptr) return false;
        stack->removeWindow(nullptr, true);
        return true;
      case 'P':
        if (stack == nullptr) return false;
        stack->removeAllWindows();
        return true;
      case 'f': {
        int id = 0;
        if (!parseDecimal(text, argument, id)) return false;
        TComponent* found = window->requestFocus(static_cast<uint32_t>(id));
        if (found == nullptr) return false;
        // Both ends of the focus change are redrawn: the component that ran the action and the one
        // that was found.
        repaint();
        found->repaint();
        return true;
      }
      case 'u': {
        if (!hasArgument) return false;
        TEvent user;
        user.setComponentEvent(this, ZIM_EVENT_USER_TEXT, reinterpret_cast<intptr_t>(s + argument));
        // The event points into the local copy of the text, so the handler must copy what it wants
        // to keep. Its answer is ignored: the action counts as done.
        window->handleEvent(user);
        return true;
      }
      default: {
        int next = text.indexOf(';', pos);
        // Without another semicolon nothing is left to try. Otherwise pos moves past it, so the
        // loop always advances.
        if (next < 0) return false;
        pos = next + 1;
        break;
      }
    }
  }
  return false;
}

// --- looks -----------------------------------------------------------------

TComponentUi* TComponent::getUi() {
  if (!m_record->look) setUi(nullptr, true);
  return m_record->look.as<TComponentUi>();
}

// A null look means the one registered for the class. A look already in place stays unless force
// is set, and the answer is true then too; false means that no look could be found.
bool TComponent::setUi(TComponentUi* ui, bool force) {
  if (ui == nullptr) ui = TUiSetRegistry::findAnyComponentUi(getClass());
  if (ui == nullptr) return false;
  if (m_record->look && !force) return true;
  m_record->look = ui;
  return true;
}

bool TComponent::hasNonDefaultUi() {
  TComponentUi* registered = TUiSetRegistry::findAnyComponentUi(getClass());
  return registered != nullptr && m_record->look.get() != registered;
}

// Unlike getUi, this does not fetch a missing look but answers false, so paint makes sure of the
// look first.
bool TComponent::layoutByUi() {
  auto* look = m_record->look.as<TComponentUi>();
  return look != nullptr && look->layout(this) != 0;
}

// The point is relative to the component's own corner. The look decides when there is one;
// otherwise the plain box does, so for a component of 100 by 20 the point (5, 5) is inside
// wherever the component lies.
int TComponent::contains(const TEvent& touchEvent) {
  CZimPoint point = touchEvent.getPoint();
  if (auto* look = m_record->look.as<TComponentUi>()) return look->contains(this, point);
  const TRectangle& bounds = m_record->bounds;
  return TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()).contains(point) ? 1 : 0;
}

// --- repaint and focus -----------------------------------------------------

void TComponent::repaint() {
  TWindow* window = getWindow();
  if (window == nullptr || isAutoBounds()) return;
  if (TContainer* parent = getParent()) {
    // The bounds are relative to the parent, so the parent's repaintRect turns them into screen
    // coordinates by adding its own position.
    parent->repaintRect(m_record->bounds);
  } else {
    window->repaintRect(m_record->bounds);
  }
}

// Takes a rectangle in this component's coordinates. With the component at (15, 65) on the screen,
// (5, 5, 10, 10) becomes (20, 70, 10, 10).
void TComponent::repaintRect(const TRectangle& rect) {
  TWindow* window = getWindow();
  if (window == nullptr) return;
  CZimPoint position;
  getAbsolutePosition(position);
  TRectangle screen(rect);
  screen.move(position);
  window->repaintRect(screen);
}

// A nonzero id is searched from here downwards and the component found asks for the focus itself.
// With id 0 this component asks, and the answer is this component even if it did not get the
// focus.
TComponent* TComponent::requestFocus(uint32_t id) {
  if (id != 0) {
    TComponent* found = findComponentById(id);
    if (found == nullptr) return nullptr;
    found->requestFocus(0);
    return found;
  }
  TContainer* parent = getParent();
  if (!isFocused() && parent != nullptr) {
    // The parents are focused first, recursively, so the focus is built from the top of the tree
    // down to this component.
    if (!parent->isFocused()) parent->requestFocus(0);
    parent->setFocusedChild(this);
  }
  if (parent != nullptr) {
    if (TWindow* window = getWindow()) {
      CZimPoint position;
      parent->getAbsolutePosition(position);
      TRectangle bounds;
      parent->getBounds(bounds);
      // The whole parent is repainted and not just this component, which covers a sibling that
      // loses the focus as well.
      window->repaintRect(TRectangle(position.x, position.y, bounds.getWidth(), bounds.getHeight()));
    }
  }
  return this;
}

bool TComponent::setFocus(bool focused, const TEvent* event) {
  (void)event;
  // Giving the focus to a component that is disabled or not focusable works like taking it away.
  bool result = focused && isFocusable() && isEnabled();
  bool changed = result != isFocused();
  setFlag(FLAG_FOCUSED, result);
  bool answer = result;
  if (changed && getWindow() != nullptr) {
    bool handled = fireEvent(result ? ZIM_EVENT_FOCUS_GAINED : ZIM_EVENT_FOCUS_LOST, 0);
    // On a real gain the answer is that of the event's handling, not whether the focus was taken.
    // Without a change or a window it is the new focus state, and for a loss it is false.
    if (result) answer = handled;
  }
  // A component without focus must not keep its mark. It goes without events, as notify is false.
  if (!result) setFocusVisible(false, false);
  return answer;
}

// --- touch capture and grab ------------------------------------------------

bool TComponent::captureTouch() {
  TWindowStack* stack = getStack();
  if (stack == nullptr) return false;
  stack->setTouchCapture(this);
  return true;
}

bool TComponent::releaseTouchCapture() {
  TWindowStack* stack = getStack();
  return stack != nullptr && stack->clearTouchCapture();
}

bool TComponent::grabTouch() {
  TWindowStack* stack = getStack();
  if (stack == nullptr) return false;
  // An earlier grab is remembered for getSavedTouchGrab before the stack's entry is replaced;
  // releaseTouchGrab forgets it.
  if (TComponent* grab = stack->getTouchGrab()) m_record->savedGrab = grab;
  stack->setTouchGrab(this);
  return true;
}

bool TComponent::releaseTouchGrab() {
  m_record->savedGrab = nullptr;
  TWindowStack* stack = getStack();
  return stack != nullptr && stack->clearTouchGrab();
}

TComponent* TComponent::getSavedTouchGrab() { return m_record->savedGrab; }

void TComponent::setTouchDelegate(TComponent* delegate) { m_record->touchDelegate = delegate; }
TComponent* TComponent::getTouchDelegate() { return m_record->touchDelegate; }

// The base takes nothing. A component that serves as a delegate overrides this, and from tells it
// which component the touch came to.
bool TComponent::handleDelegatedTouch(TEvent& event, TComponent* from) {
  (void)event;
  (void)from;
  return false;
}

bool TComponent::processTouchByDelegate(TEvent& event) {
  TComponent* delegate = m_record->touchDelegate;
  return delegate != nullptr && delegate->handleDelegatedTouch(event, this);
}

// --- input -----------------------------------------------------------------

TComponent::InputPrologue::InputPrologue(TComponent* component, TEvent& event, unsigned steps) {
  // The gates come first, so a hidden, unfocusable or disabled component ends here before its
  // behaviour or delegate hears of the event.
  if ((steps & GATES) != 0 && (!component->isVisible() || !component->isFocusable() || !component->isEnabled())) {
    m_ended = true;
    return;
  }
  // The guard is set up before the behaviour is asked, since sendInputToBehavior reads the same
  // token. Guard and pin are members, so the caller must keep the prologue as a local for its
  // whole handler.
  if ((steps & GUARD) != 0) m_guard.emplace(component->getTokenSlot());
  if ((steps & PIN) != 0) m_pin.emplace(component);
  // The delegate is asked only when the behaviour has not taken the event; either of them ends the
  // handling with true.
  if (((steps & BEHAVIOR) != 0 && component->sendInputToBehavior(event)) ||
      ((steps & DELEGATE) != 0 && component->processTouchByDelegate(event))) {
    m_ended = true;
    m_answer = true;
  }
}

bool TComponent::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  // Key releases get this far only after the behaviour has been offered them, so an action can be
  // bound to a release although nothing below reacts to one.
  if (event.getType() != TEvent::KEY_EVENT || event.getSubType() != TEvent::KEY_DOWN) return false;
  int code;
  switch (event.getKeyValue()) {
    case ZIM_KEY_SELECT: code = ZIM_EVENT_SELECT; break;
    case ZIM_KEY_SOFT1: code = ZIM_EVENT_SOFTKEY1; break;
    case ZIM_KEY_SOFT2: code = ZIM_EVENT_SOFTKEY2; break;
    default: return false;
  }
  fireEvent(code, 0);
  // A translated key counts as handled whatever the event's handler answered.
  return true;
}

bool TComponent::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH & ~InputPrologue::PIN);
  if (prologue.ended()) return prologue.answer();
  CZimPoint point = event.getPoint();
  const TRectangle bounds = m_record->bounds;
  // The touch point is relative to this component but the bounds are relative to its parent, so
  // the corner is added: (5, 5) in a component at (30, 40) becomes (35, 45).
  point.x += bounds.getX();
  point.y += bounds.getY();
  if (!bounds.contains(point)) {
    // A finger that slides off gives up the capture and the mark, so a release elsewhere selects
    // nothing.
    releaseTouchCapture();
    setFocusVisible(false, true);
    return false;
  }
  switch (event.getSubType()) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK:
      captureTouch();
      if (!isFocused()) requestFocus(0);
      setFocusVisible(true, true);
      return true;
    case ZIM_TOUCH_RELEASE: {
      releaseTouchCapture();
      // Read before the mark is cleared in the next line. The press sets the mark and sliding off
      // removes it, so it tells whether this release completes a selection.
      bool wasShown = isFocusVisible();
      setFocusVisible(false, true);
      if (wasShown && isFocused()) fireEvent(ZIM_EVENT_SELECT, 0);
      return true;
    }
    default:
      return false;
  }
}

// --- layout and painting ---------------------------------------------------

bool TComponent::doLayout() {
  // The base has no children to arrange; it only notes the size it was laid out at, which
  // snapshots fall back on.
  m_record->laidOutBounds = m_record->bounds;
  setFlag(FLAG_LAYOUT_DIRTY, false);
  return false;
}

bool TComponent::paint(CZimGraphics* graphics) {
  if (graphics == nullptr) return false;
  if (!m_record->look) setUi(nullptr, true);
  auto* look = m_record->look.as<TComponentUi>();
  if (look == nullptr) return false;
  // Code run by the layout or the painting may set another look, so the one in use is held until
  // the end.
  TRef keepLook(look);
  if (isUiLayoutDirty()) {
    // Layout comes before the bounds are read because it may change them. The flag is cleared
    // afterwards, since a setBounds with a new size during the layout would set it again and cause
    // another layout at the next paint.
    layoutByUi();
    setFlag(FLAG_UI_LAYOUT_DIRTY, false);
  }
  TRectangle saved;
  graphics->getClip(saved);
  TRectangle bounds;
  getBounds(bounds);
  TRectangle clip;
  // The look draws only where the current clip and the bounds overlap: a clip of (0, 0, 100, 100)
  // and bounds of (90, 10, 40, 20) leave (90, 10, 10, 20). With no overlap the clip has not been
  // changed yet, so there is nothing to restore.
  if (!TRectangle::intersect(clip, saved, bounds)) return false;
  graphics->setClip(clip);
  bool answer = look->paint(this, graphics);
  // Whatever is painted next with these graphics needs the wider clip back.
  graphics->setClip(saved);
  return answer;
}

// --- background animation --------------------------------------------------

void TComponent::setBackgroundAnimation(TImage* animation) {
  const TString key(kAnimation);
  // The same image may be handed over repeatedly; returning here keeps a running animation from
  // being started again.
  if (get(key) == animation) return;
  // The image is stored before it is started, because onAnimationStep accepts only the stored one.
  // A replaced image gets false at its next step.
  put(key, animation);
  if (animation != nullptr) animation->startAnimation(this, false);
}

// Answers whether the step was used: the image must still be the stored one and the window must be
// shown.
bool TComponent::onAnimationStep(TImage* animation) {
  const TString key(kAnimation);
  TWindow* window = getWindow();
  bool current = animation != nullptr && get(key) == animation;
  if (window != nullptr && window->isShown() && current) {
    repaint();
    return true;
  }
  // Only this image leaves: a newer animation stays.
  if (current) remove(key);
  return false;
}
