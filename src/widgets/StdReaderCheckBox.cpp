#include "widgets/StdReaderCheckBox.h"

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TCheckBox.h"

namespace {
constexpr int kCheckBoxLevelEnd = 27999;
constexpr int kLabelAlignment = 18;  // centre, vertical middle
}  // namespace

const TClass StdReaderCheckBox::s_class = {"StdReaderCheckBox", &StdReaderCheckBox::create};

TObject* StdReaderCheckBox::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderCheckBox();
}

StdReaderCheckBox::StdReaderCheckBox() = default;
StdReaderCheckBox::~StdReaderCheckBox() = default;

const TClass* StdReaderCheckBox::getClass() const { return &s_class; }

bool StdReaderCheckBox::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderImageLabel::s_class || StdReaderImageLabel::isKindOf(classRecord);
}

TComponent* StdReaderCheckBox::createComponent(TResourceFileReader* reader) {
  auto* box = new TCheckBox();
  if (!box) return nullptr;
  return readProperties(reader, box);
}

TComponent* StdReaderCheckBox::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderImageLabel::readProperties(reader, component)) return nullptr;
  auto* box = dynamic_cast<TCheckBox*>(component);
  if (!box) return component;
  box->setSoftkeyLabelEnabled(hasFlag(18));
  int position = 2;
  TString checkedText;
  TString uncheckedText;
  TRef checkedLabel;
  TRef uncheckedLabel;
  TRef background;
  int tag = 0;
  while (nextTag(reader, kCheckBoxLevelEnd, tag)) {
    switch (tag) {
      case 27000: {
        const bool on = reader->readBool();
        if (!reader->hasFailed()) box->setState(on ? 1 : 0);
        break;
      }
      case 27001: position = reader->readU8(); break;
      case 27002:
      case 27004: {
        TRef image(reader->readImageRef());
        if (reader->hasFailed()) break;
        (tag == 27002 ? checkedLabel : uncheckedLabel) = new TImageLabel(image.as<TImage>());
        break;
      }
      case 27003: reader->readStringRef(checkedText); break;
      case 27005: reader->readStringRef(uncheckedText); break;
      case 27006: background = reader->readImageBackground(); break;
      default: break;  // an unknown tag carries no value
    }
  }
  for (TRef* slot : {&checkedLabel, &uncheckedLabel}) {
    auto* label = slot->as<TImageLabel>();
    if (!label) continue;
    label->setAlignment(kLabelAlignment);
    label->setBackgroundForState(background.as<TBackground>(), TComponent::BG_NORMAL);
  }
  box->setSoftkeyLabel(position, checkedText, uncheckedText, checkedLabel.as<TImageLabel>(),
                       uncheckedLabel.as<TImageLabel>());
  return component;
}
