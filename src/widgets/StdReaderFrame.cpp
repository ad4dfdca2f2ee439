/*
 * Gives a TFrame its title text and image, after the window level has taken its part of the
 * record. The dialog reader runs this level before its own, and the menu reader reaches it through
 * the dialog's.
 */
#include "widgets/StdReaderFrame.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TFrame.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kFrameLevel;
}

StdReaderFrame::StdReaderFrame() = default;
StdReaderFrame::~StdReaderFrame() = default;

TComponent* StdReaderFrame::createComponent(TResourceFileReader* reader) {
  auto* frame = new TFrame();
  if (!frame) return nullptr;
  return readProperties(reader, frame);
}

TComponent* StdReaderFrame::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderWindow::readProperties(reader, component)) return nullptr;
  auto* frame = dynamic_cast<TFrame*>(component);
  if (!frame) return component;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("title"): {
        TString text;
        reader->readStringRef(text);
        // A text that was read but is empty is still set; a failed read keeps the former title.
        if (!reader->hasFailed()) frame->setTitle(text);
        break;
      }
      case kLevel.tag("titleImage"): {
        // This local reference ends with the case block, after the frame has been given the image.
        TRef image(reader->readImageRef());
        if (!reader->hasFailed()) frame->setImage(image.as<TImage>());
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
