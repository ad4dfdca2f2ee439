#include "widgets/StdReaderRadioButton.h"

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TRadioButton.h"

namespace {
constexpr int kRadioButtonLevelEnd = 28999;
constexpr int kLabelAlignment = 18;  // centre, vertical middle
}  // namespace

const TClass StdReaderRadioButton::s_class = {"StdReaderRadioButton", &StdReaderRadioButton::create};

TObject* StdReaderRadioButton::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderRadioButton();
}

StdReaderRadioButton::StdReaderRadioButton() = default;
StdReaderRadioButton::~StdReaderRadioButton() = default;

const TClass* StdReaderRadioButton::getClass() const { return &s_class; }

bool StdReaderRadioButton::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderImageLabel::s_class || StdReaderImageLabel::isKindOf(classRecord);
}

TComponent* StdReaderRadioButton::createComponent(TResourceFileReader* reader) {
  auto* button = new TRadioButton();
  if (!button) return nullptr;
  return readProperties(reader, button);
}

TComponent* StdReaderRadioButton::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderImageLabel::readProperties(reader, component)) return nullptr;
  auto* button = dynamic_cast<TRadioButton*>(component);
  if (!button) return component;
  button->setSoftkeyLabelEnabled(hasFlag(18));
  int position = 1;
  TString text;
  TRef label;
  TRef background;
  int tag = 0;
  while (nextTag(reader, kRadioButtonLevelEnd, tag)) {
    switch (tag) {
      case 28000: {
        const bool on = reader->readBool();
        if (!reader->hasFailed()) button->setSelected(on);
        break;
      }
      case 28001: position = reader->readU8(); break;
      case 28002: {
        TRef image(reader->readImageRef());
        if (!reader->hasFailed() && image) label = new TImageLabel(image.as<TImage>());
        break;
      }
      case 28003: reader->readStringRef(text); break;
      case 28004: background = reader->readImageBackground(); break;
      default: break;  // an unknown tag carries no value
    }
  }
  if (auto* l = label.as<TImageLabel>()) {
    l->setAlignment(kLabelAlignment);
    l->setBackgroundForState(background.as<TBackground>(), TComponent::BG_NORMAL);
  }
  button->setSoftkeyLabel(position, text, label.as<TImageLabel>());
  return component;
}
