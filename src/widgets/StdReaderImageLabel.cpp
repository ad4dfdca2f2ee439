/*
 * Adds images and their placement to a TImageLabel once the label level has been read. Button and
 * check-box readers call this level before their own work, so its tags must be used up here for
 * their reading to start at the right place.
 */
#include "widgets/StdReaderImageLabel.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TImageLabel.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kImageLabelLevel;
}

StdReaderImageLabel::StdReaderImageLabel() = default;
StdReaderImageLabel::~StdReaderImageLabel() = default;

TComponent* StdReaderImageLabel::createComponent(TResourceFileReader* reader) {
  auto* label = new TImageLabel();
  if (!label) return nullptr;
  return readProperties(reader, label);
}

TComponent* StdReaderImageLabel::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderLabel::readProperties(reader, component)) return nullptr;
  auto* label = dynamic_cast<TImageLabel*>(component);
  if (!label) return component;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      // Both image tags share one branch, and the tag picks the second argument: focusedImage
      // passes true, image passes false.
      case kLevel.tag("focusedImage"):
      case kLevel.tag("image"): {
        TRef image(reader->readImageRef());
        if (!reader->hasFailed()) label->setImage(image.as<TImage>(), tag == kLevel.tag("focusedImage"), false);
        break;
      }
      case kLevel.tag("imagePlacement"): label->setImagePlacement(static_cast<int>(reader->readU32())); break;
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
