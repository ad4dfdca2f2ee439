#pragma once
// The program's one application object. It binds the process-wide page
// manager and web client, shows the start page when started, handles the
// back key of most pages (close the page on top, quit on the start page) and
// the end key (release the connection and quit), refuses repaints while
// painting is suspended, while a page is being closed and while another
// repaint runs, and turns screen rotation off while the program is in the
// background.
#include <cstdint>

#include "base/TRef.h"
#include "ui/TApplication.h"

class TPageManager;
class TStringArray;
class TWebClient;

class TMainApplication : public TApplication {
 public:
  // The start page's progress dialog: the back key does nothing on it.
  static constexpr uint32_t kProgressDialogId = 70077;

  TMainApplication();
  ~TMainApplication() override;

  // The application, made with no arguments when none exists.
  static TMainApplication* getInstance();
  // The instance when there is one, else null.
  static TMainApplication* existingInstance();

  int showPage(int page, int flag);
  int closePage(int page, int flag);
  // The foot of the portrait screen: 800 less the task bar's height, where
  // the pages' bottom bars end.
  int screenFoot();
  static void clearBusy();
  static bool isPaintBusy();

  bool repaint() override;
  void onActivate(int x, int y) override;
  void onDeactivate(int x, int y) override;
  // Shows the start page.
  void start() override;
  // Releases the pages, the page manager, the page resources and the data
  // store: the end of the program, before the framework stops.
  void stop() override;
  bool processEvent(TEvent& event) override;

  TStringArray* getArguments() const;
  bool isPaintingSuspended() const { return m_paintingSuspended != 0; }

 private:
  friend TApplication* createApplication(int argc, char** argv);
  // Back key on the top window; true when consumed.
  bool handleBackKey();

  TPageManager* m_pageManager = nullptr;
  TWebClient* m_webClient = nullptr;
  TRef m_arguments;
  uint8_t m_paintingSuspended = 0;
  bool m_rotationWasOn = false;
};

// The application under the name the pages use.
TMainApplication* getApplication();
