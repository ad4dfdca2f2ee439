/*
 * Turns a check-box record into a TCheckBox with its state and soft-key label. The image-label
 * level is read first, then a tag loop gathers positions, texts, images and a background in local
 * variables. The label parts are joined after the loop, so their tags may come in whatever order
 * the record has them. The state is applied at once, as it depends on no other tag.
 */
#include "widgets/StdReaderCheckBox.h"

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TCheckBox.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kCheckBoxLevel;
constexpr int kLabelAlignment = 18;  // centre, vertical middle
}  // namespace

StdReaderCheckBox::StdReaderCheckBox() = default;
StdReaderCheckBox::~StdReaderCheckBox() = default;

TComponent* StdReaderCheckBox::createComponent(TResourceFileReader* reader) {
  auto* box = new TCheckBox();
  if (!box) return nullptr;
  return readProperties(reader, box);
}

TComponent* StdReaderCheckBox::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderImageLabel::readProperties(reader, component)) return nullptr;
  auto* box = dynamic_cast<TCheckBox*>(component);
  if (!box) return component;
  box->setSoftkeyLabelEnabled(hasFlag(kLevel.flag("softkeyLabel")));
  // Stands when the record has no softkeyPosition tag.
  int position = 2;
  TString checkedText;
  TString uncheckedText;
  TRef checkedLabel;
  TRef uncheckedLabel;
  TRef background;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("checked"): {
        const bool on = reader->readBool();
        if (!reader->hasFailed()) box->setState(on ? 1 : 0);
        break;
      }
      case kLevel.tag("softkeyPosition"): position = reader->readU8(); break;
      case kLevel.tag("checkedSoftkeyImage"):
      case kLevel.tag("uncheckedSoftkeyImage"): {
        TRef image(reader->readImageRef());
        // Leaves just the switch: no label is made from a failed image read, and the loop asks
        // nextTag again.
        if (reader->hasFailed()) break;
        (tag == kLevel.tag("checkedSoftkeyImage") ? checkedLabel : uncheckedLabel) = new TImageLabel(image.as<TImage>());
        break;
      }
      case kLevel.tag("checkedSoftkeyText"): reader->readStringRef(checkedText); break;
      case kLevel.tag("uncheckedSoftkeyText"): reader->readStringRef(uncheckedText); break;
      case kLevel.tag("softkeyBackground"): background = reader->readImageBackground(); break;
      default: break;  // an unknown tag carries no value
    }
  }
  // Waits for the loop to end because softkeyBackground may follow the image tags. With just a
  // checked image in the record, the checked label gets alignment and background while the
  // unchecked slot stays null and is passed over.
  for (TRef* slot : {&checkedLabel, &uncheckedLabel}) {
    auto* label = slot->as<TImageLabel>();
    if (!label) continue;
    label->setAlignment(kLabelAlignment);
    label->setBackgroundForState(background.as<TBackground>(), TComponent::BG_NORMAL);
  }
  // Called even when no soft-key tag was read; it then passes position 2, two empty texts and two
  // null labels.
  box->setSoftkeyLabel(position, checkedText, uncheckedText, checkedLabel.as<TImageLabel>(),
                       uncheckedLabel.as<TImageLabel>());
  return component;
}
