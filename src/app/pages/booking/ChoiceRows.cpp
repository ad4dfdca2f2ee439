/*
 * Builds the rows of the choice lists and ends the requests of the pages that use them. The
 * constructor makes the title look and the faces once, and add() shares them among the rows it
 * appends. The id given to a row there is what rowOf() later turns back into an index.
 * openAfterRequest leaves failures to finishChoiceRequest and handles only the success itself.
 */
#include "app/pages/booking/ChoiceRows.h"

#include "app/data/TRequestStatus.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPage.h"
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

ChoiceRows::ChoiceRows(bool whiteFace) {
  m_titleLook = applook::textLook(TRef(applook::font("Tahoma", 28, 1)).as<TFont>(), 0x000000);
  // Without whiteFace, m_focusable stays empty, and add() then gives the row no focusable
  // background.
  if (whiteFace) m_focusable.assign(applook::choiceRowFace(applook::RowFill::Colour));
  m_focused.assign(applook::focusFace());
}

void ChoiceRows::setUp(TList* list) { applook::setUpRowList(list, kRowHeight); }

void ChoiceRows::add(TList* list, int id, const char* title, int titleWidth, int lineHeight, TImage* image,
                     int imageX, int imageWidth, int imageHeight) const {
  if (!list) return;
  TRef held(new TContainer());
  auto* row = held.as<TContainer>();
  row->setId(static_cast<uint32_t>(id));
  row->setBounds(0, 0, kRowWidth, kRowHeight);
  row->setOptionFlag4(true);
  if (auto* face = m_focusable.as<TBackground>()) row->setBackgroundForState(face, TComponent::BG_FOCUSABLE);
  row->setBackgroundForState(m_focused.as<TBackground>(), TComponent::BG_FOCUSED);

  TLabel* label = applook::textLabel(16, 22, titleWidth, 28, title, m_titleLook.as<TComponentUi>());
  label->setLineHeight(lineHeight, true);
  row->add(label);

  TImageLabel* icon = applook::imageLabel(imageX, 22, imageWidth, imageHeight, image);
  // The icon is added even without an image, only hidden, so each row has the same two children.
  icon->setVisible(image != nullptr);
  row->add(icon);

  list->addItem(row, nullptr, id, true);
}

int ChoiceRows::rowOf(const TEvent& event, int base, int count) {
  TComponent* component = event.getComponent();
  if (!component) return -1;
  // Widened to 64 bits so that an id below the base goes negative instead of wrapping round. With
  // base 20000 and count 5, id 20003 gives row 3, while 19999 and 20005 both give -1.
  const int64_t row = static_cast<int64_t>(component->getId()) - base;
  return row >= 0 && row < count ? static_cast<int>(row) : -1;
}

bool finishChoiceRequest(TPage& page, int status, int failureBox, int failureMs) {
  if (status == REQUEST_OK) return true;
  page.stopBusy();
  // A status that is neither negative nor a success ends the busy state without a notice.
  if (status < 0) page.showFailureNotice(status, failureBox, failureMs);
  return false;
}

void openAfterRequest(TPage& page, int status, int nextPage, int failureBox, int failureMs) {
  if (!finishChoiceRequest(page, status, failureBox, failureMs)) return;
  TMainApplication::getInstance()->showPage(nextPage, 1);
  page.stopBusy();
}
