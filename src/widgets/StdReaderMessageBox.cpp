/*
 * Builds a TMessageBox from a record, with the dialog level read before the message-box tags.
 * Type, alignment and sub-message go to the box while the tags are being read; the rest is
 * gathered in locals and applied once the tags run out.
 */
#include "widgets/StdReaderMessageBox.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TImageLabel.h"
#include "widgets/TMessageBox.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kMessageBoxLevel;
}

StdReaderMessageBox::StdReaderMessageBox() = default;
StdReaderMessageBox::~StdReaderMessageBox() = default;

TComponent* StdReaderMessageBox::createComponent(TResourceFileReader* reader) {
  auto* box = new TMessageBox();
  if (!box) return nullptr;
  return readProperties(reader, box);
}

TComponent* StdReaderMessageBox::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderDialog::readProperties(reader, component)) return nullptr;
  auto* box = dynamic_cast<TMessageBox*>(component);
  if (!box) return component;
  TString message;
  TString first;
  TString second;
  TRef image;
  // Only values above 0 are applied, so a stored 0 leaves the label's placement alone just as a
  // missing tag does.
  int placement = -1;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("message"): reader->readStringRef(message); break;
      case kLevel.tag("messageImage"): {
        // Read into a reference of its own, so that a failed read leaves the image from an earlier
        // tag in place.
        TRef read(reader->readImageRef());
        if (!reader->hasFailed()) image = read.get();
        break;
      }
      case kLevel.tag("boxType"): box->setType(reader->readU8()); break;
      case kLevel.tag("imagePlacement"): placement = static_cast<int>(reader->readU32()); break;
      case kLevel.tag("messageAlign"): box->setMessageAlignment(reader->readU8()); break;
      case kLevel.tag("button1"): reader->readStringRef(first); break;
      case kLevel.tag("button2"): reader->readStringRef(second); break;
      case kLevel.tag("subMessage"): {
        TString text;
        reader->readStringRef(text);
        if (!reader->hasFailed()) box->setSubMessage(text);
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  // An empty text counts as not given: a record with button1 but no button2 sets part 3 and leaves
  // part 4 as the box made it.
  if (first.length() > 0) box->setPartText(3, first);
  if (second.length() > 0) box->setPartText(4, second);
  if (message.length() > 0) box->setMessage(message);
  // When part 1 is absent or is not a TImageLabel, the image and the placement are dropped.
  if (auto* label = dynamic_cast<TImageLabel*>(box->getPart(1))) {
    if (image) label->setImage(image.as<TImage>(), true, false);
    if (placement > 0) label->setImagePlacement(placement);
  }
  return component;
}
