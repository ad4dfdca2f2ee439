/*
 * Shows up to three soft keys, each either as a caption button or as a component, and turns taps
 * on them into key events. updateFromComponent gathers texts and components up the parent chain
 * and hands them to setTexts and then setImages, which work key by key. Because the components
 * come second, a single given component hides all three caption buttons. The parts come from
 * makers in a table shared by all panes, so setParts has to run before a pane is constructed.
 */
#include "ui/TSoftkeyPane.h"

#include "base/TObjTString.h"
#include "ui/TWindowStack.h"

namespace {

// Only the pointer is kept, and it is read again on later caption and placeholder changes, so the
// table must outlive the panes.
const TSoftkeyPane::Parts* g_parts = nullptr;

const char* const kTextKeys[] = {"softkey.left", "softkey.center", "softkey.right"};
const char* const kComponentKeys[] = {"softkeyComp.left", "softkeyComp.center", "softkeyComp.right"};

// Soft-key properties are looked for only on components that say they have
// some.
bool givesSoftkeys(TComponent* component) {
  return component->hasSoftkeyTexts() || component->hasSoftkeyComponents();
}

TComponent* makePlaceholder(bool visible) {
  if (!g_parts || !g_parts->makeImageLabel) return nullptr;
  TComponent* label = g_parts->makeImageLabel();
  if (label) {
    label->setFocusable(true);
    label->setVisible(visible);
  }
  return label;
}

}  // namespace

void TSoftkeyPane::setParts(const Parts* parts) { g_parts = parts; }

// The order of the add calls gives the child places: buttons, progress bar, then key components.
// The local reference covers each part during add, and a part that add refuses has its pointer
// cleared, so no member points at something that is not a child.
TSoftkeyPane::TSoftkeyPane() {
  put(TString("softkeyComp.useDefaultPos"), new TObjTString(TString("TRUE")));
  if (!g_parts) return;
  for (TComponent*& button : m_buttons) {
    button = g_parts->makeButton ? g_parts->makeButton() : nullptr;
    if (!button) continue;
    button->setFocusable(true);
    TRef hold(button);
    if (add(button) < 0) button = nullptr;
  }
  m_progressBar = g_parts->makeProgressBar ? g_parts->makeProgressBar() : nullptr;
  if (m_progressBar) {
    TRef hold(m_progressBar);
    if (add(m_progressBar) < 0) m_progressBar = nullptr;
  }
  for (TRef& key : m_keyComponents) {
    TComponent* placeholder = makePlaceholder(true);
    if (!placeholder) continue;
    key.assign(placeholder);
    if (add(placeholder) < 0) key.release();
  }
}

TSoftkeyPane::~TSoftkeyPane() = default;

bool TSoftkeyPane::isActive() { return m_active; }

void TSoftkeyPane::setActive(bool active) { m_active = active; }

TComponent* TSoftkeyPane::getKeyButton(int index) {
  return index >= 0 && index < KEY_COUNT ? m_buttons[index] : nullptr;
}

TComponent* TSoftkeyPane::getKeyComponent(int index) {
  return index >= 0 && index < KEY_COUNT ? m_keyComponents[index].as<TComponent>() : nullptr;
}

TComponent* TSoftkeyPane::getProgressBar() { return m_progressBar; }

// The callers check the index; it is not checked here. A pressed key is forgotten first, because
// m_pressedKey is a plain pointer and would outlive the component.
void TSoftkeyPane::removeKeyComponent(int index) {
  TComponent* old = m_keyComponents[index].as<TComponent>();
  if (!old) return;
  if (old == m_pressedKey) m_pressedKey = nullptr;
  removeChild(old);
  m_keyComponents[index].release();
}

// A key shows either a component or a caption, so the component goes first, even when the text is
// empty. An empty text hides the button but leaves m_active as it was.
void TSoftkeyPane::setKeyText(int index, const TString& text) {
  if (index < 0 || index >= KEY_COUNT) return;
  removeKeyComponent(index);
  TComponent* button = m_buttons[index];
  if (!button) return;
  if (text.length() == 0) {
    button->setVisible(false);
    return;
  }
  if (g_parts && g_parts->setButtonText) g_parts->setButtonText(button, text);
  button->setVisible(true);
  m_active = true;
}

void TSoftkeyPane::setKeyImage(int index, TComponent* component) {
  if (index < 0 || index >= KEY_COUNT) return;
  // The component may be the one this key already shows; without this reference, removing it below
  // could destroy it before it is put back.
  TRef keep(component);
  removeKeyComponent(index);
  // Without a component the key gets an invisible placeholder, which takes up the place among the
  // children but shows nothing.
  TComponent* shown = component ? component : makePlaceholder(false);
  if (shown) {
    m_keyComponents[index].assign(shown);
    // Keys without a component have none of their own in the children, so
    // the place of key 4 + index may lie past the end.
    const int at = CHILD_FIRST_COMPONENT + index;
    // With only the buttons and the progress bar present there are 4 children: key 2 asks for
    // place 6 and goes in at 4. If the insertion fails, the reference is dropped, so the key has
    // no component.
    if (!insertChild(at < getChildCount() ? at : getChildCount(), shown)) m_keyComponents[index].release();
  }
  if (component) m_active = true;
  if (TComponent* button = m_buttons[index]) button->setVisible(false);
}

void TSoftkeyPane::hideProgressBar() {
  if (m_progressBar) m_progressBar->setVisible(false);
}

// Three empty texts change nothing; blanking the pane takes clear(). With at least one text, the
// keys without one lose their caption and component too.
void TSoftkeyPane::setTexts(const TString& left, const TString& center, const TString& right) {
  if (left.length() == 0 && center.length() == 0 && right.length() == 0) return;
  setKeyText(KEY_LEFT, left);
  setKeyText(KEY_CENTER, center);
  setKeyText(KEY_RIGHT, right);
  hideProgressBar();
  repaint();
}

void TSoftkeyPane::setImages(TComponent* left, TComponent* center, TComponent* right) {
  if (!left && !center && !right) return;
  // All three are held before the first change: if the left key's present component is now given
  // for the centre, setting the left key removes it before the centre key takes it.
  TRef keepLeft(left), keepCenter(center), keepRight(right);
  setKeyImage(KEY_LEFT, left);
  setKeyImage(KEY_CENTER, center);
  setKeyImage(KEY_RIGHT, right);
  hideProgressBar();
  repaint();
}

void TSoftkeyPane::clear() {
  const TString empty;
  for (int i = 0; i < KEY_COUNT; ++i) {
    setKeyText(i, empty);
    setKeyImage(i, nullptr);
  }
  hideProgressBar();
  m_active = false;
  m_pressedKey = nullptr;
  repaint();
}

// Each key is resolved on its own, and the nearest component wins. If the focused component gives
// left "OK" and its parent gives left "Back" and right "Menu", the result is "OK" and "Menu". If
// nothing is found, both setters return early and the pane keeps its keys.
void TSoftkeyPane::updateFromComponent(TComponent* component) {
  TString texts[KEY_COUNT];
  TRef components[KEY_COUNT];
  for (TComponent* at = component; at; at = at->getParent()) {
    if (!givesSoftkeys(at)) continue;
    bool allTexts = true, allComponents = true;
    for (int i = 0; i < KEY_COUNT; ++i) {
      if (texts[i].length() == 0) {
        if (auto* text = dynamic_cast<TObjTString*>(at->get(TString(kTextKeys[i])))) texts[i] = text->getString();
      }
      if (!components[i]) {
        if (auto* given = dynamic_cast<TComponent*>(at->get(TString(kComponentKeys[i])))) components[i].assign(given);
      }
      allTexts = allTexts && texts[i].length() != 0;
      allComponents = allComponents && components[i];
    }
    // One complete set ends the walk: once all three texts are known, components of further
    // ancestors are not looked for.
    if (allTexts || allComponents) break;
  }
  setTexts(texts[KEY_LEFT], texts[KEY_CENTER], texts[KEY_RIGHT]);
  setImages(components[KEY_LEFT].as<TComponent>(), components[KEY_CENTER].as<TComponent>(),
            components[KEY_RIGHT].as<TComponent>());
}

// The pane is no child of the window it serves: its bounds are in screen
// coordinates and go to the stack's dirty rectangle directly.
void TSoftkeyPane::repaint() {
  TRectangle bounds;
  getBounds(bounds);
  repaintRect(TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()));
}

// The rectangle comes in the pane's own coordinates: for a pane at (0, 300), one at (0, 0) is
// marked dirty at (0, 300). Without a stack there is nothing to mark.
void TSoftkeyPane::repaintRect(const TRectangle& rect) {
  TWindowStack* stack = getStack();
  if (!stack) return;
  TRectangle bounds;
  getBounds(bounds);
  TRectangle screen(rect);
  screen.move(CZimPoint(bounds.getX(), bounds.getY()));
  stack->addDirtyRect(screen);
}

// Gives the same index for a key's button and its component, and -1 for the progress bar. Null is
// refused first, since it would match a key whose button or component is absent.
int TSoftkeyPane::keyIndexOf(TComponent* child) {
  if (!child) return -1;
  for (int i = 0; i < KEY_COUNT; ++i)
    if (child == m_buttons[i] || child == m_keyComponents[i].as<TComponent>()) return i;
  return -1;
}

// Later children are tried first, so key components are found before caption buttons. Hidden
// children and the progress bar are skipped.
TComponent* TSoftkeyPane::keyChildAt(const CZimPoint& point) {
  for (int i = getChildCount() - 1; i >= 0; --i) {
    TComponent* child = getChildAt(i);
    if (!child || !child->isVisible() || keyIndexOf(child) < 0) continue;
    TRectangle bounds;
    child->getBounds(bounds);
    if (bounds.contains(point)) return child;
  }
  return nullptr;
}

bool TSoftkeyPane::processTouchEvent(TEvent& event) {
  // Only visibility gates the pane: it is focusable only while it routes a
  // touch to its keys.
  if (!isVisible()) return false;
  InputPrologue prologue(this, event, InputPrologue::TOUCH & ~InputPrologue::GATES);
  if (prologue.ended()) return prologue.answer();
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  const CZimPoint point = event.getPoint();
  // The keys are routed like any container's children; the pane is
  // focusable only for that.
  setFocusable(true);
  const bool handled = TContainer::processTouchEvent(event);
  setFocusable(false);
  if (handled) {
    if (action == ZIM_TOUCH_PRESS) {
      captureTouch();
      TComponent* focused = getFocusedChild();
      // The container's focused child is preferred; if that is not a key, the key under the point
      // is taken.
      m_pressedKey = keyIndexOf(focused) >= 0 ? focused : keyChildAt(point);
      return true;
    }
    if (action == ZIM_TOUCH_RELEASE && m_pressedKey) {
      releaseTouchCapture();
      // The index must be read before the pressed key is cleared. A left or right key rewrites the
      // event in place as a key press for the caller to pass on; the centre key only consumes the
      // release.
      const int key = keyIndexOf(m_pressedKey);
      m_pressedKey = nullptr;
      if (key == KEY_LEFT || key == KEY_RIGHT)
        event.setKeyEvent(TEvent::KEY_DOWN, key == KEY_LEFT ? ZIM_KEY_SOFT1 : ZIM_KEY_SOFT2);
      return true;
    }
    return false;
  }
  // The press survives only while the finger stays within both the pane and the pressed key.
  // Otherwise the capture and the key are given up below, and a later release yields no soft key.
  if ((action == ZIM_TOUCH_MOVE || action == ZIM_TOUCH_REPEAT) && m_pressedKey) {
    TRectangle pane;
    getBounds(pane);
    TRectangle key;
    m_pressedKey->getBounds(key);
    if (TRectangle(0, 0, pane.getWidth(), pane.getHeight()).contains(point) && key.contains(point)) return true;
  }
  releaseTouchCapture();
  m_pressedKey = nullptr;
  return false;
}
