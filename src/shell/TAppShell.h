#pragma once
// The program's shell: starts the framework, creates the main window and the
// application, and releases them again at the end. One object exists for the
// process; the window procedure reaches the application through it.
#include <cstdint>
#include <mutex>

#include "base/TRef.h"
#include "host/Host.h"

class TApplication;
class TMainWindow;

// Shell state shared with the window procedure.
struct ShellGlobals {
  // Held while painting, and nowhere else; a paint that starts another paint
  // on the same thread re-enters it.
  std::recursive_mutex paintLock;
  host::Window taskBar = nullptr;
  uint8_t inactive = 0;  // 1 while the program is deactivated
  int taskBarHeight = 0;
};
ShellGlobals& shellGlobals();

class TAppShell {
 public:
  using ApplicationFactory = TApplication* (*)(int argc, char** argv);

  TAppShell();
  virtual ~TAppShell();
  TAppShell(const TAppShell&) = delete;
  TAppShell& operator=(const TAppShell&) = delete;

  // Starts the framework, the main window and the application made by the
  // factory (createApplication unless another is given); 1 when started,
  // else 0 after exit() has undone what was done.
  virtual int init(ApplicationFactory factory = nullptr);
  // Releases the window and the application and stops the framework.
  virtual int exit();
  // Runs whenever the message queue is empty.
  virtual int idle();

  static TAppShell* getInstance();
  TApplication* getApplication() const;
  TMainWindow* getMainWindow() const;

 private:
  TRef m_mainWindow;
  TRef m_application;
};
