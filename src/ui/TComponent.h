#pragma once
// The base of every visible element: windows, containers, the soft-key pane
// and every widget. A component keeps its geometry, state flags, place in the
// tree (parent and window), its look and a string-keyed property bag. It
// draws nothing itself: painting and layout go through its look, and repaints
// are only marks handed to its window, which the window stack paints later.
#include <cstdint>
#include <optional>

#include "base/CZimPoint.h"
#include "base/IObject.h"
#include "base/TClass.h"
#include "base/TEvent.h"
#include "base/TEventGuard.h"
#include "base/TObjectHash.h"
#include "base/TRectangle.h"
#include "base/TRef.h"
#include "base/TString.h"

class CZimGraphics;
class TBackground;
class TBehavior;
class TComponentUi;
class TContainer;
class TImage;
class TWindow;
class TWindowStack;

class TComponent : public TObjectHash, public IAnimationCallback {
 public:
  // Flag bits of the component's flags word.
  enum : uint32_t {
    FLAG_VISIBLE = 1u << 0,
    FLAG_FOCUSABLE = 1u << 1,
    FLAG_ENABLED = 1u << 2,
    FLAG_HAS_BEHAVIOR = 1u << 3,
    FLAG_OPTION = 1u << 4,  // sizes itself to its content
    FLAG_UI_LAYOUT_DIRTY = 1u << 16,
    FLAG_FOCUSED = 1u << 17,
    FLAG_INPUT_STATE = 1u << 18,
    FLAG_AUTO_BOUNDS = 1u << 19,
    FLAG_BG_NORMAL = 1u << 20,
    FLAG_BG_FOCUSED = 1u << 21,
    FLAG_BG_FOCUSABLE = 1u << 22,
    FLAG_BG_DISABLED = 1u << 23,
    FLAG_SOFTKEY_TEXTS = 1u << 25,
    FLAG_SOFTKEY_COMPONENTS = 1u << 26,
    FLAG_LAYOUT_DIRTY = 1u << 28,
    FLAG_FOCUS_VISIBLE = 1u << 29,
  };
  // Background states.
  enum BackgroundState { BG_AUTO = 0, BG_NORMAL = 1, BG_FOCUSED = 2, BG_FOCUSABLE = 3, BG_DISABLED = 4 };

  TComponent();
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Backgrounds by state; null when the state has none.
  virtual TBackground* getBackgroundForState(int state);
  // States 1 to 4; a null background removes the state's background.
  virtual void setBackgroundForState(TBackground* background, int state);

  // Bounds in the parent's coordinates (a window: screen coordinates).
  virtual void getBounds(TRectangle& out);
  void setBounds(int x, int y, int width, int height) { setBounds(TRectangle(x, y, width, height)); }
  virtual void setBounds(const TRectangle& rect);
  virtual void getMaximumBounds(TRectangle& out);
  // Kept only when the height is at least 1; answers whether it is valid.
  virtual bool setMaximumBounds(const TRectangle& rect);
  virtual void getMinimumBounds(TRectangle& out);
  virtual bool setMinimumBounds(const TRectangle& rect);

  virtual bool hasBehavior();
  virtual void setHasBehavior(bool has);

  // Soft-key captions and components shown by the soft-key pane while this
  // component (or one below it) has focus.
  virtual void setSoftkeyTexts(const TString& left, const TString& center, const TString& right);
  // Copies each caption that is present; the others are left as they were.
  virtual void getSoftkeyTexts(TString& left, TString& center, TString& right);
  virtual void setSoftkeyComponents(TComponent* left, TComponent* center, TComponent* right,
                                    bool useDefaultPos);
  virtual bool hasSoftkeyTexts();
  virtual bool hasSoftkeyComponents();
  virtual void clearSoftkeys();

  virtual uint32_t getId();
  virtual void setId(uint32_t id);
  virtual TWindow* getWindow();
  virtual void setWindow(TWindow* window);
  virtual TContainer* getParent();
  virtual void setParent(TContainer* parent);
  virtual TComponent* findComponentById(uint32_t id);
  virtual TComponent* getFocusedComponent(bool mustBeFocused);

  virtual TBehavior* getBehavior();
  virtual void setBehavior(TBehavior* behavior);

  // The look; taken from the UI-set registry on first use.
  virtual TComponentUi* getUi();
  // A null look means the registry's look for the class; an existing look is
  // replaced only with force. False when no look could be found.
  virtual bool setUi(TComponentUi* ui, bool force);
  virtual bool hasNonDefaultUi();

  virtual void getLayoutParams(int& mode, CZimPoint& offsets);
  virtual void setLayoutParams(int mode, int xOffset, int yOffset);

  // Repaint marks: nothing is painted here, the window stack collects them.
  virtual void repaint();
  // rect is in this component's own coordinates.
  virtual void repaintRect(const TRectangle& rect);
  virtual TComponent* requestFocus(uint32_t id);

  virtual bool isVisible();
  virtual void setVisible(bool visible);
  virtual bool isFocusable();
  virtual void setFocusable(bool focusable);
  virtual bool isEnabled();
  virtual void setEnabled(bool enabled);
  virtual bool isOptionFlag();
  virtual void setOptionFlag(bool option);
  virtual bool isUiLayoutDirty();
  virtual void setUiLayoutDirty(bool dirty);
  virtual bool isFocused();
  virtual bool isAutoBounds();
  virtual bool isLayoutDirty();
  virtual void setLayoutDirty(bool dirty, bool force);
  virtual bool setInputState(bool state);
  virtual void setBackgroundAnimation(TImage* animation);

  // Touch capture and grab live in the window stack.
  virtual bool captureTouch();
  virtual bool releaseTouchCapture();
  virtual bool grabTouch();
  virtual bool releaseTouchGrab();
  virtual TComponent* getSavedTouchGrab();

  virtual bool isFocusVisible();
  virtual void setFocusVisible(bool shown, bool notify);

  // Events arrive with touch points in this component's own coordinates.
  virtual bool processKeyEvent(TEvent& event);
  virtual bool processTouchEvent(TEvent& event);
  virtual void setTouchDelegate(TComponent* delegate);
  // The look's hit test of the event's point (local coordinates), else
  // whether the point lies inside (0, 0, width, height).
  virtual int contains(const TEvent& touchEvent);
  virtual bool setFocus(bool focused, const TEvent* event = nullptr);
  virtual bool layoutByUi();
  // The route of every component event: behaviour, window, notification handler.
  virtual bool sendEvent(TEvent& event);
  virtual bool doLayout();
  virtual void getLaidOutBounds(TRectangle& out);
  virtual void setLaidOutBounds(const TRectangle& rect);
  virtual bool paint(CZimGraphics* graphics);
  virtual bool computeAutoBounds(TRectangle& out);
  virtual void getOffset(CZimPoint& out);
  // Own offset plus the offsets of every ancestor up to the window.
  virtual void getAbsolutePosition(CZimPoint& out);
  virtual bool sendInputToBehavior(TEvent& event);
  virtual TComponent* getTouchDelegate();
  virtual bool handleDelegatedTouch(TEvent& event, TComponent* from);
  virtual bool processTouchByDelegate(TEvent& event);

  // Runs a behaviour's action text for this component; true when an action
  // ran and took the event.
  bool runActionString(const TString& text);
  const TRef& getTokenSlot() const;
  // Called at each frame of the background animation; false stops it. The
  // interface's step for other animations stays visible beside it.
  using IAnimationCallback::onAnimationStep;
  bool onAnimationStep(TImage* animation);

  // The raw flags word.
  uint32_t getFlags() const;

  // Leaving the tree: the window stack forgets a capture or grab inside this
  // subtree, touch delegates and saved grabs inside it are cleared, and the
  // parent and window pointers are cleared.
  void detachFromTree();

  // Sends a component event with this component as its component.
  bool fireEvent(int code, intptr_t argument);

  // Clears the touch delegate and saved grab of this component (and, in
  // containers, of every descendant).
  virtual void clearTouchLinks();
  // Clears the delegates and saved grabs (here and, in containers, below)
  // that point at the leaving component or inside its subtree.
  virtual void forgetLinksInto(TComponent* leaving);
  // Whether this component is the given one or lies below it.
  bool isWithin(TComponent* ancestor);

 protected:
  // Keeps an object alive for a scope when someone already owns it (an
  // object nobody holds yet is left alone rather than freed at the end).
  class Pin {
   public:
    explicit Pin(TObject* object) : m_object(object && object->refCount() > 0 ? object : nullptr) {
      if (m_object) m_object->addRef();
    }
    ~Pin() {
      if (m_object) m_object->release();
    }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

   private:
    TObject* m_object;
  };

  // The start the key and touch handlers share, held on the handler's stack
  // for its whole work. It runs the steps it is given, in this order: the
  // gates (input to a component that is not visible, focusable and enabled
  // is not taken), the event guard and a pin on the component, the
  // behaviour (offered the raw input first) and the touch delegate. When a
  // step ends the handling, the handler returns answer(): false after a
  // gate, true when the behaviour or the delegate took the input.
  class InputPrologue {
   public:
    enum Step : unsigned {
      GATES = 1u << 0,
      GUARD = 1u << 1,
      PIN = 1u << 2,
      BEHAVIOR = 1u << 3,
      DELEGATE = 1u << 4,
      TOUCH = GATES | GUARD | PIN | BEHAVIOR | DELEGATE,
    };
    InputPrologue(TComponent* component, TEvent& event, unsigned steps);
    InputPrologue(const InputPrologue&) = delete;
    InputPrologue& operator=(const InputPrologue&) = delete;

    bool ended() const { return m_ended; }
    bool answer() const { return m_answer; }

   private:
    std::optional<TEventGuard> m_guard;
    std::optional<Pin> m_pin;  // released before the guard ends
    bool m_ended = false;
    bool m_answer = false;
  };

  void setFlag(uint32_t flag, bool on);
  bool hasFlag(uint32_t flag) const;
  // The window's stack, or null.
  TWindowStack* getStack();

 private:
  struct Record;
  Record* m_record;
};
