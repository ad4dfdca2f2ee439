/*
 * Turns the store's rows into list rows and a row command back into a store index, with the count
 * and texts taken from the derived page. fillList empties and rebuilds the list on show; onShown
 * tries once more if no rows came, then opens the page for commands. The outcome of a request goes
 * to the shared choice helpers.
 */
#include "app/pages/booking/TPlaceChoicePage.h"

#include <algorithm>

#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/CZimPoint.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TList.h"

TPlaceChoicePage::TPlaceChoicePage(uint32_t listId, int rowBase) : m_listId(listId), m_rowBase(rowBase) {}

TList* TPlaceChoicePage::list() const { return m_list.as<TList>(); }

void TPlaceChoicePage::onCreate() {
  m_list.assign(find<TList>(m_listId));
  m_arrow.assign(TAppResources::getInstance()->getImage(CommonResource::RowArrow, 0));
  m_ready = false;
  // The list reaches down to the foot of the screen above the task bar.
  if (TList* l = list()) {
    TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
    CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
    const int taskBar = graphics ? graphics->getTaskBarHeight() : 0;
    TRectangle r;
    l->getBounds(r);
    // With the list at y = 120 and a task bar of 38, the height is 800 - 120 - 38 = 642.
    l->setBounds(r.getX(), r.getY(), r.getWidth(), 800 - r.getY() - taskBar);
  }
}

void TPlaceChoicePage::onShow(int) { fillList(); }

void TPlaceChoicePage::fillList() {
  TList* l = list();
  if (!l) return;
  // Shown again, the page lists its rows afresh, not twice.
  l->removeAllChildren();
  m_rowCount = 0;
  ChoiceRows::setUp(l);
  const int n = storeCount();
  for (int i = 0; i < n; ++i) {
    m_rows.add(l, m_rowBase + i, rowText(i), 412, 38, m_arrow.as<TImage>(), 446, 22, 30);
    ++m_rowCount;
  }
  l->setScrollPosition(CZimPoint(0, 0));
  applook::focusFirstRow(l);
}

int TPlaceChoicePage::onShown() {
  // onEmpty is held back until this second attempt has also given no rows.
  if (m_rowCount == 0) {
    fillList();
    if (m_rowCount == 0) onEmpty();
  }
  m_ready = true;
  getForm()->repaint();
  TMainApplication::getInstance()->repaint();
  return 0;
}

int TPlaceChoicePage::chosenRow(const TEvent& event) const {
  if (!m_ready) return -1;
  // The smaller count keeps the index inside both the rows listed and the store's present rows,
  // which may have changed since fillList ran.
  return ChoiceRows::rowOf(event, m_rowBase, std::min(m_rowCount, storeCount()));
}

bool TPlaceChoicePage::finish(int status) { return finishChoiceRequest(*this, status, kFailureBox, kFailureMs); }

void TPlaceChoicePage::openOnSuccess(int status, int nextPage) {
  openAfterRequest(*this, status, nextPage, kFailureBox, kFailureMs);
}
