#include "widgets/StdReaderDialog.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TDialog.h"

namespace {
constexpr int kDialogLevelEnd = 21999;
}

const TClass StdReaderDialog::s_class = {"StdReaderDialog", &StdReaderDialog::create};

TObject* StdReaderDialog::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderDialog();
}

StdReaderDialog::StdReaderDialog() = default;
StdReaderDialog::~StdReaderDialog() = default;

const TClass* StdReaderDialog::getClass() const { return &s_class; }

bool StdReaderDialog::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderFrame::s_class || StdReaderFrame::isKindOf(classRecord);
}

TComponent* StdReaderDialog::createComponent(TResourceFileReader* reader) {
  auto* dialog = new TDialog();
  if (!dialog) return nullptr;
  return readProperties(reader, dialog);
}

TComponent* StdReaderDialog::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderFrame::readProperties(reader, component)) return nullptr;
  auto* dialog = dynamic_cast<TDialog*>(component);
  if (!dialog) return component;
  int tag = 0;
  while (nextTag(reader, kDialogLevelEnd, tag)) {
    switch (tag) {
      case 21000: {
        const uint32_t ms = reader->readU32();
        // Values beyond the int range are no timeout either.
        if (ms > 0 && ms <= 0x7FFFFFFFu) dialog->setTimeout(static_cast<int>(ms));
        break;
      }
      case 21001: dialog->setAutoClose(reader->readBool()); break;
      case 21002: dialog->setFlag2(reader->readBool()); break;
      case 21003: dialog->setFlag3(reader->readBool()); break;
      case 21004: dialog->setDimBackground(reader->readBool()); break;
      case 21005: dialog->setCloseOnOutsideTouch(reader->readBool()); break;
      case 21006: dialog->setValue(reader->readU8()); break;
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
