#pragma once
// The bar of three soft keys shared by every window of a window stack. This
// is the part the window stack and the windows rely on: whether the pane is
// active, clearing it and refreshing it from the focused component.
#include "ui/TContainer.h"

class TSoftkeyPane : public TContainer {
 public:
  TSoftkeyPane();
  ~TSoftkeyPane() override;

  // Painted and touched only while active (a key has a caption or a
  // component).
  virtual bool isActive();
  virtual void clear();
  // Shows the soft keys of the component or of its nearest ancestor that
  // has some; null shows none.
  virtual void updateFromComponent(TComponent* component);

 protected:
  void setActive(bool active);

 private:
  bool m_active = false;
};
