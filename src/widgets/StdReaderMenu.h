#pragma once
// Reads the menu level of component records: the sizing flag, the side
// (tag 22000) and the item tree (tag 22001), each entry placed under the
// item its parent id names, anywhere in the tree, or in the top menu. The
// sub-menus it makes take the menu's normal background, which the reader
// keeps in one slot shared by every menu it reads.
#include "base/TClassDecl.h"
#include "widgets/StdReaderDialog.h"

class TBackground;
class TMenu;

class StdReaderMenu : public StdReaderDialog {
  QEV_CLASS(StdReaderMenu, StdReaderDialog, kindOf::base | kindOf::chain);

 public:
  StdReaderMenu();
  ~StdReaderMenu() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;

  // The background the last item table was read with (none before).
  static TBackground* getSharedBackground();
  // The menu that takes an entry whose parent item has the id: the
  // sub-menu of the first such item in a depth-first walk (made when
  // needed), else the menu itself.
  static TMenu* findTarget(TMenu* menu, int parentId);
};
