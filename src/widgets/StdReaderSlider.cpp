/*
 * Creates a TSlider and fills it with the inherited readProperties, which reaches it through a
 * cast to TProgressBar.
 */
#include "widgets/StdReaderSlider.h"

#include "widgets/TSlider.h"

StdReaderSlider::StdReaderSlider() = default;
StdReaderSlider::~StdReaderSlider() = default;

TComponent* StdReaderSlider::createComponent(TResourceFileReader* reader) {
  auto* slider = new TSlider();
  if (!slider) return nullptr;
  return readProperties(reader, slider);
}
