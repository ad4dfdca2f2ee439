#include "ui/TWindowStack.h"

#include "host/Host.h"

struct TWindowStackRecord {
  TRectangle area;
  TRectangle dirty{-1, -1, -1, -1};
  int surfaceIndex = 0;
  TApplication* application = nullptr;
  bool canCloseLastWindow = true;
};

namespace {

// The screen of a surface. Until surfaces have their own graphics objects the
// primary surface is the only one.
TRectangle surfaceScreenRect(int /*surfaceIndex*/) {
  return TRectangle(0, 0, host::primaryWidth(), host::primaryHeight());
}

}  // namespace

TWindowStack::TWindowStack(int surfaceIndex) : m_record(new TWindowStackRecord) {
  m_record->surfaceIndex = surfaceIndex;
  m_record->area = surfaceScreenRect(surfaceIndex);
}

TWindowStack::~TWindowStack() { delete m_record; }

void TWindowStack::setApplication(TApplication* application) { m_record->application = application; }

bool TWindowStack::canCloseLastWindow() const { return m_record->canCloseLastWindow; }

void TWindowStack::getScreenRect(TRectangle& out) const { out = m_record->area; }

void TWindowStack::addDirtyRect(const TRectangle& rect) { m_record->dirty.unite(rect); }

void TWindowStack::getDirtyRect(TRectangle& out) const { out = m_record->dirty; }

void TWindowStack::markAllDirty() { m_record->dirty = m_record->area; }

void TWindowStack::clearDirtyRect() { m_record->dirty = TRectangle(-1, -1, -1, -1); }

bool TWindowStack::processEvent(TEvent& /*event*/) {
  // No window takes the event while the stack is empty.
  return false;
}

bool TWindowStack::paint(const TRectangle& /*rect*/, bool /*present*/, bool /*throttle*/) {
  // An empty stack paints nothing.
  return false;
}

bool TWindowStack::refresh(bool present, bool throttle) {
  TRectangle& dirty = m_record->dirty;
  if (dirty.getWidth() <= 0 || dirty.getHeight() <= 0) return false;
  bool painted = paint(dirty, present, throttle);
  clearDirtyRect();
  return painted;
}

void TWindowStack::onTimer(void* /*userData*/) {}
