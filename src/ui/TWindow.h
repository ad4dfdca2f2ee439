#pragma once
// The top-level container that the window stack shows: a page, a dialog, a
// menu, a message box. It keeps its notification handler (the page that
// receives its component events), the stack it is on, the resource reader
// that loaded it, a client container that holds its content, its flags and
// transition, the soft-key pane look it wants while on top and its animation
// manager. It turns component events into notifications, closes itself on an
// unhandled back key and clips repaint requests to its own area.
#include "base/IObject.h"
#include "base/TClassDecl.h"
#include "ui/TContainer.h"
#include "ui/TWindowTransition.h"

class IAnimationManager;
class TNotificationHandler;

class TWindow : public TContainer {
  QEV_CLASS(TWindow, TContainer, kindOf::self | kindOf::base | kindOf::chain);

 public:
  // Window flag bits.
  enum : uint32_t {
    WFLAG_CLOSE_ON_OUTSIDE_TOUCH = 1u << 2,
    WFLAG_SHOWN = 1u << 16,
    WFLAG_USES_SOFTKEY_PANE = 1u << 17,
    WFLAG_TASK_BAR_SHOWN = 1u << 18,
  };

  TWindow();
  ~TWindow() override;

  virtual TNotificationHandler* getNotificationHandler();
  virtual void setNotificationHandler(TNotificationHandler* handler);
  virtual TWindowStack* getWindowStack();
  virtual bool usesSoftkeyPane();
  virtual void setUsesSoftkeyPane(bool uses);
  virtual bool isTaskBarShown();
  virtual void setTaskBarShown(bool shown);
  // Dialogs dim what lies below them; a plain window does not.
  virtual bool isDimBackground();
  virtual void setDimBackground(bool dim);
  virtual TComponentUi* getSoftkeyPaneUi();
  virtual void setSoftkeyPaneUi(TComponentUi* ui);
  // Made and added as the first child on first use.
  virtual TContainer* getClientContainer();
  virtual bool isCloseOnOutsideTouch();
  virtual void setCloseOnOutsideTouch(bool close);
  virtual void setTransition(const TWindowTransition& transition);
  virtual void getTransition(TWindowTransition& out);
  // True when the bounds hold the rectangle entirely.
  virtual bool coversRect(const TRectangle& rect);
  virtual bool isShown();
  virtual bool paintWindow(CZimGraphics* graphics, const TRectangle& clip);
  virtual bool clearShownFlag();
  // Called by the stack right after it put the window on top.
  virtual bool onAttached(TWindowStack* stack);
  // A component event of this window: soft keys follow focus, then the
  // notification handler.
  virtual bool handleEvent(TEvent& event);

  // A window is always focusable and enabled and never sizes itself.
  void setFocusable(bool focusable) override;
  void setEnabled(bool enabled) override;
  void setOptionFlag(bool option) override;
  void repaint() override;
  // rect is in screen coordinates here.
  void repaintRect(const TRectangle& rect) override;
  bool processKeyEvent(TEvent& event) override;
  bool computeAutoBounds(TRectangle& out) override;
  // Children go into (and out of) the client container.
  int add(TComponent* child) override;
  bool insertChild(int index, TComponent* child) override;
  bool removeChild(TComponent* child) override;
  bool removeChildAt(int index) override;
  bool removeAllChildren() override;

  IBehaviorHandler* getBehaviorHandler();
  void setBehaviorHandler(IBehaviorHandler* handler);
  // Made for the window's stack on first use through the registered
  // factory; null while the window has no stack or nothing makes one.
  IAnimationManager* getAnimationManager();
  // The window holds a reference when the manager is a TObject.
  void setAnimationManager(IAnimationManager* manager);
  using AnimationManagerFactory = IAnimationManager* (*)(TWindow* window, TWindowStack* stack);
  static void setAnimationManagerFactory(AnimationManagerFactory factory);
  // Whether the window's animations run and hold back input.
  bool animationsBlockInput();

  uint32_t getWindowFlags() const;
  // Called by a stack that goes away: the window no longer names it.
  void forgetStack(TWindowStack* stack);

 private:
  void setWindowFlag(uint32_t flag, bool on);

  struct Record;
  Record* m_windowRecord;
};
