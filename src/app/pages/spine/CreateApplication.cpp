/*
 * Checks the page resources first, then makes the application or resets the existing one, and last
 * fills in its arguments.
 */
#include "app/pages/spine/CreateApplication.h"

#include <string>

#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/TStringArray.h"
#include "platform/ZimPlatform.h"
#include "ui/TWindowStack.h"

TApplication* createApplication(int argc, char** argv) {
  TAppResources* resources = TAppResources::getInstance();
  if (!resources->isComplete()) {
    std::string text = "Can not read the resource file ";
    // Read before destroyInstance, which ends the object that knows the name.
    text += resources->missingFile();
    ZIMPL_debugShowAssertMessage(text.c_str());
    TAppResources::destroyInstance();
    return nullptr;
  }
  TMainApplication* app = TMainApplication::existingInstance();
  if (!app) {
    app = new TMainApplication();
  } else {
    // Without this, the loop below would append to the arguments of the earlier start.
    app->getArguments()->clear();
    if (TWindowStack* stack = app->getWindowStack(); stack && stack->size() > 0) stack->removeAll();
  }
  for (int i = 0; i < argc && argv; ++i) app->getArguments()->append(TString(argv[i] ? argv[i] : ""));
  return app;
}
