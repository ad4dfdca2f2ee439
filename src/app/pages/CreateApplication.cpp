/*
 * Returns a new TMainApplication on each call; the arguments are not used.
 */
#include "app/pages/CreateApplication.h"

#include "app/pages/TMainApplication.h"

TApplication* createApplication(int /*argc*/, char** /*argv*/) { return new TMainApplication(); }
