/*
 * Creates a TSoftkeyPane and leaves all the reading to the readProperties it inherits from the
 * container reader.
 */
#include "widgets/StdReaderSoftkeyPane.h"

#include "ui/TSoftkeyPane.h"

StdReaderSoftkeyPane::StdReaderSoftkeyPane() = default;
StdReaderSoftkeyPane::~StdReaderSoftkeyPane() = default;

TComponent* StdReaderSoftkeyPane::createComponent(TResourceFileReader* reader) {
  auto* pane = new TSoftkeyPane();
  if (!pane) return nullptr;
  return readProperties(reader, pane);
}
