/*
 * Reads a radio button on top of the image-label level. The selected state is applied as it is
 * read, while the parts of the soft-key label are collected in locals and handed over in one call
 * at the end, because they come from separate tags that may arrive in different orders or not at
 * all.
 */
#include "widgets/StdReaderRadioButton.h"

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TRadioButton.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kRadioButtonLevel;
constexpr int kLabelAlignment = 18;  // centre, vertical middle
}  // namespace

StdReaderRadioButton::StdReaderRadioButton() = default;
StdReaderRadioButton::~StdReaderRadioButton() = default;

TComponent* StdReaderRadioButton::createComponent(TResourceFileReader* reader) {
  auto* button = new TRadioButton();
  if (!button) return nullptr;
  return readProperties(reader, button);
}

TComponent* StdReaderRadioButton::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderImageLabel::readProperties(reader, component)) return nullptr;
  auto* button = dynamic_cast<TRadioButton*>(component);
  if (!button) return component;
  button->setSoftkeyLabelEnabled(hasFlag(kLevel.flag("softkeyLabel")));
  // Stays 1 when the record has no softkeyPosition tag.
  int position = 1;
  TString text;
  TRef label;
  TRef background;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("selected"): {
        const bool on = reader->readBool();
        if (!reader->hasFailed()) button->setSelected(on);
        break;
      }
      case kLevel.tag("softkeyPosition"): position = reader->readU8(); break;
      case kLevel.tag("softkeyImage"): {
        TRef image(reader->readImageRef());
        // An image reference that yields no image leaves the label as it was, so no label is made
        // around a null image.
        if (!reader->hasFailed() && image) label = new TImageLabel(image.as<TImage>());
        break;
      }
      case kLevel.tag("softkeyText"): reader->readStringRef(text); break;
      case kLevel.tag("softkeyBackground"): background = reader->readImageBackground(); break;
      default: break;  // an unknown tag carries no value
    }
  }
  // Done after the loop because the background tag may come before the image tag, when there is no
  // label yet to take it. Without a label the background goes unused.
  if (auto* l = label.as<TImageLabel>()) {
    l->setAlignment(kLabelAlignment);
    l->setBackgroundForState(background.as<TBackground>(), TComponent::BG_NORMAL);
  }
  // Runs even if no soft-key tag was read; the button then gets position 1, an empty text and a
  // null label.
  button->setSoftkeyLabel(position, text, label.as<TImageLabel>());
  return component;
}
