#include "widgets/StdReaderFrame.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TFrame.h"

namespace {
constexpr int kFrameLevelEnd = 20999;
}

const TClass StdReaderFrame::s_class = {"StdReaderFrame", &StdReaderFrame::create};

TObject* StdReaderFrame::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderFrame();
}

StdReaderFrame::StdReaderFrame() = default;
StdReaderFrame::~StdReaderFrame() = default;

const TClass* StdReaderFrame::getClass() const { return &s_class; }

bool StdReaderFrame::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderWindow::s_class || StdReaderWindow::isKindOf(classRecord);
}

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
  while (nextTag(reader, kFrameLevelEnd, tag)) {
    switch (tag) {
      case 20000: {
        TString text;
        reader->readStringRef(text);
        if (!reader->hasFailed()) frame->setTitle(text);
        break;
      }
      case 20001: {
        TRef image(reader->readImageRef());
        if (!reader->hasFailed()) frame->setImage(image.as<TImage>());
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
