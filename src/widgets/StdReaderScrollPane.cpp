/*
 * Reads the container level into a scroll pane and then looks for one tag in its own range.
 */
#include "widgets/StdReaderScrollPane.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TScrollPane.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kScrollPaneLevel;
}

StdReaderScrollPane::StdReaderScrollPane() = default;
StdReaderScrollPane::~StdReaderScrollPane() = default;

TComponent* StdReaderScrollPane::createComponent(TResourceFileReader* reader) {
  auto* pane = new TScrollPane();
  if (!pane) return nullptr;
  return readProperties(reader, pane);
}

TComponent* StdReaderScrollPane::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TContainerReader::readProperties(reader, component)) return nullptr;
  // A null result does not end the method, unlike in readers that return here: the tags must still
  // be taken from the stream.
  auto* pane = dynamic_cast<TScrollPane*>(component);
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    if (tag == kLevel.tag("optionField2")) {
      // Read before the pane is checked, since a byte left behind would be taken as part of the
      // next tag.
      const int mode = reader->readU8();
      // A list ignores it: only an exact scroll pane takes the mode.
      if (pane && !reader->hasFailed()) pane->setOptionField2(mode);
    }
  }
  return component;
}
