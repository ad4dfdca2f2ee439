#pragma once
// The carrier look classes as the framework knows them: the registrar that
// framework start runs to put their class records into the class registry,
// so that the UI set "yuxs" can make each widget's look by class name.
#include "base/TClass.h"

class UiSetClasses {
 public:
  // Hands the look registrar to framework start (once; later calls do
  // nothing). Call it before TZIM_Initialize; a framework already started
  // gets the records at once. False when framework start has no room.
  static bool install();
  static void registerAll();
  // The look class records in registration order, and their number.
  static const TClass* const* records(int& count);
};
