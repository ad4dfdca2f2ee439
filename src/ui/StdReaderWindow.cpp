/*
 * Builds a TWindow from a record: createComponent makes the window and readProperties fills it in.
 * The base levels are read first, since their tags come before the window's range. The flags then
 * go straight to the window, while the tag values gather in one TWindowTransition. Children are
 * read into the client container.
 */
#include "ui/StdReaderWindow.h"

#include "ui/ComponentLevels.h"
#include "ui/TResourceFileReader.h"
#include "ui/TWindow.h"
#include "ui/TWindowTransition.h"

namespace {
constexpr const restab::Level& kLevel = restab::kWindowLevel;
}

StdReaderWindow::StdReaderWindow() = default;
StdReaderWindow::~StdReaderWindow() = default;

TComponent* StdReaderWindow::createComponent(TResourceFileReader* reader) {
  auto* window = new TWindow();
  if (!window) return nullptr;
  return readProperties(reader, window);
}

TComponent* StdReaderWindow::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TContainerReader::readProperties(reader, component)) return nullptr;
  auto* window = dynamic_cast<TWindow*>(component);
  if (!window) return component;
  window->setUsesSoftkeyPane(hasFlag(kLevel.flag("usesSoftkeyPane")));
  window->setTaskBarShown(hasFlag(kLevel.flag("taskBarShown")));
  if (TContainer* client = window->getClientContainer()) client->setOptionFlag32(window->isOptionFlag32());

  // These defaults stand for the tags a record leaves out, so they are set before the loop.
  TWindowTransition transition;
  transition.duration = 100;
  transition.steps = 10;
  transition.option = hasFlag(kLevel.flag("transitionOption")) ? 1 : 0;
  transition.showEffect = -1;
  transition.hideEffect = -1;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("showEffect"): {
        const int v = reader->readU8();
        // An unsigned byte cannot hold -1, so 255 is turned into it; 3 stays 3.
        transition.showEffect = v == 255 ? -1 : v;
        break;
      }
      case kLevel.tag("hideEffect"): {
        const int v = reader->readU8();
        transition.hideEffect = v == 255 ? -1 : v;
        break;
      }
      case kLevel.tag("steps"): transition.steps = reader->readInt(); break;
      case kLevel.tag("duration"): transition.duration = reader->readInt(); break;
      // Read and dropped, so that the reader stands at the next tag.
      case kLevel.tag("reserved2004"): reader->readU32(); break;
      default: break;
    }
  }
  window->setTransition(transition);
  return component;
}

bool StdReaderWindow::readChildren(TResourceFileReader* reader, TComponent* component, int count) {
  // A component that is no window passes a null container on.
  auto* window = dynamic_cast<TWindow*>(component);
  return readChildrenInto(reader, window ? window->getClientContainer() : nullptr, count);
}
