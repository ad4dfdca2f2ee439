/*
 * Creates a TStandardDialog and fills it through the inherited dialog reader, whose result, null
 * included, is returned unchanged.
 */
#include "widgets/StdReaderStandardDialog.h"

#include "widgets/TStandardDialog.h"

StdReaderStandardDialog::StdReaderStandardDialog() = default;
StdReaderStandardDialog::~StdReaderStandardDialog() = default;

TComponent* StdReaderStandardDialog::createComponent(TResourceFileReader* reader) {
  auto* dialog = new TStandardDialog();
  if (!dialog) return nullptr;
  return readProperties(reader, dialog);
}
