/*
 * Fills a TDialog from its record, passing values to the setters as the tags arrive. The frame
 * level, which itself runs the window level, must come first because this loop goes on from where
 * it stopped reading. The menu reader calls this level before its own, so a change here affects
 * menus too.
 */
#include "widgets/StdReaderDialog.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TDialog.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kDialogLevel;
}

StdReaderDialog::StdReaderDialog() = default;
StdReaderDialog::~StdReaderDialog() = default;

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
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("timeout"): {
        // Read unsigned and checked before the cast: 3000 is passed on, while 0 and 0x80000000
        // both skip setTimeout and leave the dialog's timeout as it was.
        const uint32_t ms = reader->readU32();
        // Values beyond the int range are no timeout either.
        if (ms > 0 && ms <= 0x7FFFFFFFu) dialog->setTimeout(static_cast<int>(ms));
        break;
      }
      case kLevel.tag("autoClose"): dialog->setAutoClose(reader->readBool()); break;
      case kLevel.tag("flag2"): dialog->setFlag2(reader->readBool()); break;
      case kLevel.tag("flag3"): dialog->setFlag3(reader->readBool()); break;
      case kLevel.tag("dimBackground"): dialog->setDimBackground(reader->readBool()); break;
      case kLevel.tag("closeOnOutsideTouch"): dialog->setCloseOnOutsideTouch(reader->readBool()); break;
      case kLevel.tag("value"): dialog->setValue(reader->readU8()); break;
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
