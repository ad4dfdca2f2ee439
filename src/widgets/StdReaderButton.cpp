/*
 * Builds a TButton from its record by running the image-label level and then settling two focus
 * backgrounds from a single flag, without reading a tag itself.
 */
#include "widgets/StdReaderButton.h"

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TButton.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kButtonLevel;
}

StdReaderButton::StdReaderButton() = default;
StdReaderButton::~StdReaderButton() = default;

TComponent* StdReaderButton::createComponent(TResourceFileReader* reader) {
  auto* button = new TButton();
  if (!button) return nullptr;
  return readProperties(reader, button);
}

TComponent* StdReaderButton::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderImageLabel::readProperties(reader, component)) return nullptr;
  // A component that is no TButton is returned as the image-label level left it, not refused.
  if (!dynamic_cast<TButton*>(component) || hasFlag(kLevel.flag("ownFocusBackground"))) return component;
  auto* hidden = new TBackground();
  if (!hidden) return component;
  // Keeps the background referenced until return, across both calls that hand it to the component.
  TRef keep(hidden);
  hidden->setType(4);
  component->setBackgroundForState(hidden, TComponent::BG_FOCUSED);
  component->setBackgroundForState(hidden, TComponent::BG_FOCUSABLE);
  return component;
}
