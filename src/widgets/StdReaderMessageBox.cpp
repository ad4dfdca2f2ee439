#include "widgets/StdReaderMessageBox.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TImageLabel.h"
#include "widgets/TMessageBox.h"

namespace {
constexpr int kMessageBoxLevelEnd = 50999;
}

const TClass StdReaderMessageBox::s_class = {"StdReaderMessageBox", &StdReaderMessageBox::create};

TObject* StdReaderMessageBox::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderMessageBox();
}

StdReaderMessageBox::StdReaderMessageBox() = default;
StdReaderMessageBox::~StdReaderMessageBox() = default;

const TClass* StdReaderMessageBox::getClass() const { return &s_class; }

bool StdReaderMessageBox::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderDialog::s_class || StdReaderDialog::isKindOf(classRecord);
}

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
  int placement = -1;
  int tag = 0;
  while (nextTag(reader, kMessageBoxLevelEnd, tag)) {
    switch (tag) {
      case 50000: reader->readStringRef(message); break;
      case 50001: {
        TRef read(reader->readImageRef());
        if (!reader->hasFailed()) image = read.get();
        break;
      }
      case 50002: box->setType(reader->readU8()); break;
      case 50003: placement = static_cast<int>(reader->readU32()); break;
      case 50004: box->setMessageAlignment(reader->readU8()); break;
      case 50005: reader->readStringRef(first); break;
      case 50006: reader->readStringRef(second); break;
      case 50007: {
        TString text;
        reader->readStringRef(text);
        if (!reader->hasFailed()) box->setSubMessage(text);
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  if (first.length() > 0) box->setPartText(3, first);
  if (second.length() > 0) box->setPartText(4, second);
  if (message.length() > 0) box->setMessage(message);
  if (auto* label = dynamic_cast<TImageLabel*>(box->getPart(1))) {
    if (image) label->setImage(image.as<TImage>(), true, false);
    if (placement > 0) label->setImagePlacement(placement);
  }
  return component;
}
