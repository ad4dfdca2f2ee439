#pragma once
// The component that holds other components. It holds a reference to each
// child, keeps one of them as the focused child, moves the focus with the
// arrow keys, routes keys to the focused child and touches to the child under
// the point, paints itself and then its children, and lays the children out:
// a child whose height changed pushes the siblings below it, and the container
// follows the size of its children.
#include "base/TClassDecl.h"
#include "ui/TComponent.h"

class TObjectVector;

class TContainer : public TComponent {
  QEV_CLASS(TContainer, TComponent, kindOf::self);

 public:
  // Container flag bits.
  enum : uint32_t {
    LAYOUT_MODE_MASK = 3u,  // 0 free, 1 row, 2 column
    CFLAG_OPTION4 = 1u << 2,    // plain child order: no priority for the focused child
    CFLAG_WRAP_FOCUS = 1u << 3,
    CFLAG_SELECT_TO_CONTAINER = 1u << 4,
    CFLAG_OPTION32 = 1u << 5,   // flow placement of children
    CFLAG_OPTION64 = 1u << 6,   // children clipped to the container
    CFLAG_OPTION128 = 1u << 7,  // a touch that hits no child goes to the container
  };
  enum LayoutMode { LAYOUT_FREE = 0, LAYOUT_ROW = 1, LAYOUT_COLUMN = 2 };

  TContainer();
  ~TContainer() override;

  virtual int getLayoutMode();
  virtual void setLayoutMode(int mode);
  virtual bool isOptionFlag4();
  virtual void setOptionFlag4(bool on);
  virtual int getChildCount();
  virtual int indexOfChild(TComponent* child);
  virtual TComponent* getChildAt(int index);
  virtual bool replaceChildAt(int index, TComponent* child);
  virtual TComponent* getFocusedChild();
  virtual void setFocusedChild(TComponent* child);
  virtual int getFocusIndex();
  virtual void setFocusIndex(int index);
  // No child keeps the focus: the focused child loses it, the index is -1.
  void clearFocusedChild();
  virtual int getPreviousFocusIndex();
  virtual bool isSelectToContainer();
  virtual void setSelectToContainer(bool on);
  virtual bool isWrapFocus();
  virtual void setWrapFocus(bool on);
  virtual void setOptionFlag64(bool on);
  virtual bool isOptionFlag64();
  virtual bool isOptionFlag128();
  virtual void setOptionFlag128(bool on);
  // Appends; the index, or -1 when the insertion failed.
  virtual int add(TComponent* child);
  virtual bool insertChild(int index, TComponent* child);
  virtual bool removeChild(TComponent* child);
  virtual bool removeChildAt(int index);
  virtual bool removeAllChildren();
  virtual void getChildrenBounds(TRectangle& out);
  // The next child that takes focus for an arrow key (5 up, 6 down, 7 left,
  // 8 right). start: -1 steps first from the focus index; -2 tries the last
  // child first; 0 or more tries that child first. Null when none.
  virtual TComponent* findFocusableChild(int key, int* outIndex, int start = -1);
  virtual bool isOptionFlag32();
  virtual void setOptionFlag32(bool on);
  virtual void applyFlowLayout();
  virtual void fireChildSelected();
  virtual void fireChildFocusShown();
  virtual void fireChildFocusHidden();

  void setWindow(TWindow* window) override;
  TComponent* findComponentById(uint32_t id) override;
  TComponent* getFocusedComponent(bool mustBeFocused) override;
  void setOptionFlag(bool option) override;
  void setLayoutDirty(bool dirty, bool force) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool doLayout() override;
  bool paint(CZimGraphics* graphics) override;
  bool computeAutoBounds(TRectangle& out) override;

  uint32_t getContainerFlags() const;
  void clearTouchLinks() override;
  void forgetLinksInto(TComponent* leaving) override;

 protected:
  // processTouchEvent with the touch point given apart from the event, in
  // this container's coordinates: a scrolled pane's content can lie further
  // down than the event's 16 bits a coordinate reach.
  bool processTouchEventAt(TEvent& event, const CZimPoint& point);

  // Scrolling containers (scroll panes and the classes built on them) keep
  // their scroll offset across a layout and reflow differently; they answer
  // true here and give and take their offset.
  virtual bool isScrollingContainer() { return false; }
  virtual CZimPoint getLayoutScrollOffset() { return CZimPoint(); }
  virtual void setLayoutScrollOffset(const CZimPoint& offset) { (void)offset; }
 private:
  bool qualifies(TComponent* child);
  void moveForFlow(TComponent* child, TComponent* previous);
  bool holdsDescendant(uintptr_t address);
  void takeFocusChild(TComponent* child, int index);
  void setContainerFlag(uint32_t flag, bool on);

  struct Record;
  Record* m_containerRecord;
};
