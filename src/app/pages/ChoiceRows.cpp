/*
 * Builds selectable list rows, turns a chosen row's event back into its index, and finishes the
 * requests that a choice starts. The constructor makes one title look and the state backgrounds,
 * and the rows that add builds share them. setUp gives the list the same row height that add uses
 * for the bounds of a row. The two functions at the end decide by the request's status whether the
 * flow goes on to another page or stops with a notice.
 */
#include "app/pages/ChoiceRows.h"

#include "app/data/TRequestStatus.h"
#include "app/pages/AppLook.h"
#include "app/pages/TMainApplication.h"
#include "app/pages/TPage.h"
#include "base/TColor.h"
#include "base/TEvent.h"
#include "base/TFont.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace {

TBackground* colourFace(int rgb, int alpha) {
  auto* face = new TBackground();
  face->setType(1);
  face->setColor(TColor(rgb), alpha);
  return face;
}

}  // namespace

// The look is taken from a temporary label, changed there and kept in m_titleLook, so rows need
// not build their own. Without whiteFace, m_focusable stays null and add sets no background for
// the focusable state.
ChoiceRows::ChoiceRows(bool whiteFace) {
  TRef font(applook::font("Tahoma", 28, 1));
  TRef probe(new TLabel());
  TComponentUi* look = applook::privateLook(probe.as<TComponent>());
  applook::setObject(look, lookprop::kLabelFont, font.get());
  applook::setInt(look, lookprop::kLabelDisabledColor, 0x000000);
  m_titleLook.assign(look);
  if (whiteFace) m_focusable.assign(colourFace(0xFFFFFF, 100));
  m_focused.assign(colourFace(0x56BDFF, 60));
}

void ChoiceRows::setUp(TList* list) {
  if (!list) return;
  list->setItemStyle(3);
  list->setOption13(false);
  TComponentUi* look = applook::privateLook(list);
  applook::setInt(look, lookprop::kListRowHeight, kRowHeight);
  applook::setBool(look, lookprop::kListAlternatingRows, false);
  applook::setInt(look, lookprop::kListSeparatorThickness, 1);
  applook::setBool(look, lookprop::kListSeparators, true);
  applook::setInt(look, lookprop::kListSeparatorColor, 0xE2E5EA);
  applook::setInt(look, lookprop::kListImageMargin, 1);
  applook::setInt(look, lookprop::kListTextGap, 1);
}

// The title and the icon are not focusable, so the focus belongs to the row, whose backgrounds
// show it. The row joins the list last, when its parts are in place.
void ChoiceRows::add(TList* list, int id, const char* title, int titleWidth, int lineHeight, TImage* image,
                     int imageX, int imageWidth, int imageHeight) const {
  if (!list) return;
  TRef held(new TContainer());
  auto* row = held.as<TContainer>();
  // rowOf reads this id back from the event, so it must be the page's base plus the row's index.
  row->setId(static_cast<uint32_t>(id));
  row->setBounds(0, 0, kRowWidth, kRowHeight);
  row->setOptionFlag4(true);
  if (auto* face = m_focusable.as<TBackground>()) row->setBackgroundForState(face, TComponent::BG_FOCUSABLE);
  row->setBackgroundForState(m_focused.as<TBackground>(), TComponent::BG_FOCUSED);

  auto* label = new TLabel();
  label->setFocusable(false);
  label->setBounds(16, 22, titleWidth, 28);
  if (auto* look = m_titleLook.as<TComponentUi>()) label->setUi(look, true);
  label->setLineHeight(lineHeight, true);
  label->setText(TString(title ? title : ""));
  row->add(label);

  auto* icon = new TImageLabel();
  icon->setFocusable(false);
  icon->setBounds(imageX, 22, imageWidth, imageHeight);
  if (image) icon->setImage(image, true, false);
  // The icon label is added even when there is no image, but hidden.
  icon->setVisible(image != nullptr);
  row->add(icon);

  list->addItem(row, nullptr, id, true);
}

int ChoiceRows::rowOf(const TEvent& event, int base, int count) {
  TComponent* component = event.getComponent();
  if (!component) return -1;
  // The subtraction is done in 64 bits, so an id below the base gives a negative number instead of
  // wrapping. With base 5000 and count 12, id 5003 gives row 3, while 5012 gives 12 and so -1.
  const int64_t row = static_cast<int64_t>(component->getId()) - base;
  return row >= 0 && row < count ? static_cast<int>(row) : -1;
}

// On success the busy animation is left running for the caller to stop. Any other status stops it,
// but only a negative one also shows a notice.
bool finishChoiceRequest(TPage& page, int status, int failureBox, int failureMs) {
  if (status == REQUEST_OK) return true;
  page.stopBusy();
  if (status < 0) page.showFailureNotice(status, failureBox, failureMs);
  return false;
}

void openAfterRequest(TPage& page, int status, int nextPage, int failureBox, int failureMs) {
  if (!finishChoiceRequest(page, status, failureBox, failureMs)) return;
  // The next page is opened before the busy animation stops, so the animation lasts through the
  // opening. The page is used again after showPage and must still exist then.
  TMainApplication::getInstance()->showPage(nextPage, 1);
  page.stopBusy();
}
