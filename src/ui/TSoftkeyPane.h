#pragma once
// The bar of three soft keys (left, centre, right) shared by every window of
// a window stack. It shows the soft-key captions or components of the
// focused component or of its nearest ancestor that has some; a tap on the
// left or right key becomes the soft key 1 or 2 for the top window. It also
// carries a progress bar, hidden whenever its keys change. Where the keys
// lie is the look's.
//
// Children: 0-2 the caption buttons, 3 the progress bar, 4-6 the key
// components (placeholder image labels until a component is given). Those
// are widget classes, which this layer cannot name: the widget library
// installs their makers (setParts) before the framework starts; without
// them the pane has no children and shows nothing.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TContainer.h"

class TSoftkeyPane : public TContainer {
  QEV_CLASS(TSoftkeyPane, TContainer, kindOf::base | kindOf::chain);

 public:
  enum { KEY_LEFT = 0, KEY_CENTER = 1, KEY_RIGHT = 2, KEY_COUNT = 3 };
  enum { CHILD_PROGRESS_BAR = 3, CHILD_FIRST_COMPONENT = 4 };

  // Makers of the pane's parts.
  struct Parts {
    TComponent* (*makeButton)();                                  // a caption button
    void (*setButtonText)(TComponent* button, const TString& text);
    TComponent* (*makeProgressBar)();                             // range 0-100, value 0
    TComponent* (*makeImageLabel)();                              // an empty image label
  };
  static void setParts(const Parts* parts);

  TSoftkeyPane();
  ~TSoftkeyPane() override;

  // Painted and touched only while active (a key has a caption or a
  // component).
  virtual bool isActive();
  virtual void setKeyText(int index, const TString& text);
  virtual void setKeyImage(int index, TComponent* component);
  virtual void setTexts(const TString& left, const TString& center, const TString& right);
  virtual void setImages(TComponent* left, TComponent* center, TComponent* right);
  virtual void clear();
  // Shows the soft keys of the component or of its nearest ancestor that
  // has some; null leaves the pane as it is.
  virtual void updateFromComponent(TComponent* component);

  TComponent* getKeyButton(int index);
  TComponent* getKeyComponent(int index);
  TComponent* getProgressBar();

  void repaint() override;
  void repaintRect(const TRectangle& rect) override;
  bool processTouchEvent(TEvent& event) override;

 protected:
  void setActive(bool active);

 private:
  void removeKeyComponent(int index);
  int keyIndexOf(TComponent* child);
  TComponent* keyChildAt(const CZimPoint& point);
  void hideProgressBar();

  bool m_active = false;
  TComponent* m_buttons[KEY_COUNT] = {};  // children, held by the container
  TComponent* m_progressBar = nullptr;
  TRef m_keyComponents[KEY_COUNT];
  TComponent* m_pressedKey = nullptr;
};
