#pragma once
// The program's only native window: full screen, class and title "QEV" (the
// key by which a second start finds the running instance).
#include <cstdint>

#include "base/TObject.h"
#include "host/Host.h"

class TMainWindow : public TObject {
 public:
  TMainWindow();
  ~TMainWindow() override;

  // Stores the procedure and size, measures the task bar, registers the
  // class and creates the window; true when the window exists.
  bool init(host::WindowProc proc, int width, int height);
  virtual int registerClass();
  virtual int create();

  host::Window getHandle() const { return m_window; }
  int getTaskBarHeight() const { return m_taskBarHeight; }

 private:
  host::Window m_window = nullptr;
  host::WindowProc m_proc = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_x = 0;
  int m_y = 0;
  uint32_t m_style = 0;
  char16_t m_className[100] = {};
  int m_taskBarHeight = 0;
};
