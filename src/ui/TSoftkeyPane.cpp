#include "ui/TSoftkeyPane.h"

TSoftkeyPane::TSoftkeyPane() = default;

TSoftkeyPane::~TSoftkeyPane() = default;

bool TSoftkeyPane::isActive() { return m_active; }

void TSoftkeyPane::setActive(bool active) { m_active = active; }

void TSoftkeyPane::clear() {
  m_active = false;
  repaint();
}

void TSoftkeyPane::updateFromComponent(TComponent*) {}
