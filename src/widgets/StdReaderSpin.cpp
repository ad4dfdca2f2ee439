/*
 * Reads a spin from its record and owns it until the reading has succeeded: if readProperties
 * returns null, createComponent deletes the spin and passes the null on.
 */
#include "widgets/StdReaderSpin.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TSpin.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kSpinLevel;
}

StdReaderSpin::StdReaderSpin() = default;
StdReaderSpin::~StdReaderSpin() = default;

TComponent* StdReaderSpin::createComponent(TResourceFileReader* reader) {
  auto* spin = new TSpin();
  if (!spin) return nullptr;
  TComponent* read = readProperties(reader, spin);
  if (!read) delete spin;  // never held: no reference to give back
  return read;
}

TComponent* StdReaderSpin::readProperties(TResourceFileReader* reader, TComponent* component) {
  // Goes past StdReaderImageLabel, the direct base, on purpose: calling that one would run reading
  // loops for levels a spin record does not have.
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* spin = dynamic_cast<TSpin*>(component);
  if (!spin) return component;
  spin->setWrap(hasFlag(kLevel.flag("wrap")));
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("items"): {
        // Items are added to those already there, in the order readStrings delivers them.
        readStrings(reader, restab::Count::U8, [&](const TString& text) { spin->addItem(text); });
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
