#include "ui/StdReaderWindow.h"

#include "ui/TResourceFileReader.h"
#include "ui/TWindow.h"
#include "ui/TWindowTransition.h"

namespace {
constexpr int kWindowLevelEnd = 2999;
}

const TClass StdReaderWindow::s_class = {"StdReaderWindow", &StdReaderWindow::create};

TObject* StdReaderWindow::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderWindow();
}

const TClass* StdReaderWindow::getClass() const { return &s_class; }

StdReaderWindow::StdReaderWindow() = default;
StdReaderWindow::~StdReaderWindow() = default;

bool StdReaderWindow::isKindOf(const TClass* classRecord) {
  return classRecord == &s_class || TContainerReader::isKindOf(classRecord);
}

TComponent* StdReaderWindow::createComponent(TResourceFileReader* reader) {
  auto* window = new TWindow();
  if (!window) return nullptr;
  return readProperties(reader, window);
}

TComponent* StdReaderWindow::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TContainerReader::readProperties(reader, component)) return nullptr;
  auto* window = dynamic_cast<TWindow*>(component);
  if (!window) return component;
  window->setUsesSoftkeyPane(hasFlag(19));
  window->setTaskBarShown(hasFlag(20));
  if (TContainer* client = window->getClientContainer()) client->setOptionFlag32(window->isOptionFlag32());

  TWindowTransition transition;
  transition.duration = 100;
  transition.steps = 10;
  transition.option = hasFlag(21) ? 1 : 0;
  transition.showEffect = -1;
  transition.hideEffect = -1;
  int tag = 0;
  while (nextTag(reader, kWindowLevelEnd, tag)) {
    switch (tag) {
      case 2000: {
        const int v = reader->readU8();
        transition.showEffect = v == 255 ? -1 : v;
        break;
      }
      case 2001: {
        const int v = reader->readU8();
        transition.hideEffect = v == 255 ? -1 : v;
        break;
      }
      case 2002: transition.steps = reader->readInt(); break;
      case 2003: transition.duration = reader->readInt(); break;
      case 2004: reader->readU32(); break;
      default: break;
    }
  }
  window->setTransition(transition);
  return component;
}

bool StdReaderWindow::readChildren(TResourceFileReader* reader, TComponent* component, int count) {
  auto* window = dynamic_cast<TWindow*>(component);
  return readChildrenInto(reader, window ? window->getClientContainer() : nullptr, count);
}
