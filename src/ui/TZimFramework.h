#pragma once
// Framework start and stop, reference-counted so that nested users share one
// start, the framework's version text, debug log and assertion output.
//
// Start makes the type ids and the class registry, lets the registered
// class registrars of the higher layers (widgets, looks and their readers)
// put their class records into the registry, builds the default UI set
// "yuxs" over the skin resource file with an entry for every component class
// whose class and look class are known (registered, or added as code-only
// classes), and empties the platform timer list. Stop undoes it.
#include "ui/TComponentReaderCreatorTable.h"

class TClass;

// Returns the new start count.
int TZIM_Initialize();
int TZIM_Finalize();
// The current start count (0 when stopped).
int TZIM_getStartCount();

// Puts class records into the class registry at every start (after the
// framework's own, before the UI set is built). At most 16; false when full.
using TZimClassRegistrar = void (*)();
bool TZIM_addClassRegistrar(TZimClassRegistrar registrar);

// Class records the framework knows without putting them into the class
// registry: classes made in code only, which cannot be made by name but still
// have their entry in the UI set and their type in look records. At most 8;
// false when full. Add them before TZIM_Initialize, as the registrars.
bool TZIM_addCodeOnlyClass(const TClass* record);
// The record of a class name: a registered class, else a code-only class;
// null when neither has the name.
const TClass* TZIM_findKnownClass(const char* name);

// "2.0 (Jan 14 2010 14:44:36)", cut to size - 1 bytes and terminated.
void TZIM_getZimVersion(char* buffer, int size);

// Formats with the framework's formatter (at most 1023 bytes) and writes the
// text to the debug console as it is: no prefix, no added newline.
void TZIM_debugLog(const char* format, ...);
// Logs the message and shows it as the assertion line "[MIRSO LOG] message";
// answers 0 and never stops the program.
int TZIM_assert(const char* format, ...);

// The standard reader-creator table (package 1): registered before the
// program's entry, it holds no creators.
TComponentReaderCreatorTable* TZIM_getStandardReaderTable();
