/*
 * Keeps a title bar next to a window's client area and stores what it shows as properties. The
 * constructor builds the bar with its label and puts an empty title; later setters only change a
 * property and mark the look's layout dirty, without touching the label. The record holds
 * references to both parts, and the getters hand out plain pointers to them.
 */
#include "widgets/TFrame.h"

#include "base/TObjTString.h"
#include "base/TRef.h"
#include "base/ZimNew.h"
#include "graphics/TImage.h"
#include "widgets/TImageLabel.h"

struct TFrame::Record {
  TRef titleBar;
  TRef titleLabel;
};

TFrame::TFrame() : m_frameRecord(zimNew<Record>()) {
  buildTitleBar();
  setTitle(TString());
}

TFrame::~TFrame() {
  zimDelete(m_frameRecord);
  m_frameRecord = nullptr;
}

int TFrame::brokerFunction(TString name, void* arg1, void* arg2, void* arg3) {
  return TWindow::brokerFunction(name, arg1, arg2, arg3);
}

void TFrame::buildTitleBar() {
  // An existing bar ends the call, so both getters can come through here each time without adding
  // a second bar.
  if (!m_frameRecord || m_frameRecord->titleBar) return;
  auto* bar = new TContainer();
  if (!bar) return;
  m_frameRecord->titleBar = bar;
  bar->setFocusable(false);
  bar->setEnabled(false);
  // The bar sits beside the client container, not inside it (the window's
  // own add would put it there).
  TContainer::insertChild(TContainer::getChildCount(), bar);
  auto* label = new TImageLabel();
  if (!label) return;
  m_frameRecord->titleLabel = label;
  label->setFocusable(false);
  label->setImagePlacement(TImageLabel::kDefaultPlacement);
  label->setAlignment(18);
  bar->add(label);
}

TContainer* TFrame::getTitleBar() {
  buildTitleBar();
  return m_frameRecord ? m_frameRecord->titleBar.as<TContainer>() : nullptr;
}

TImageLabel* TFrame::getTitleLabel() {
  buildTitleBar();
  return m_frameRecord ? m_frameRecord->titleLabel.as<TImageLabel>() : nullptr;
}

void TFrame::setTitle(const TString& title) {
  put(TString(kTextProperty), new TObjTString(title));
  setUiLayoutDirty(true);
}

TString TFrame::getTitle() const {
  // A missing property and one of another type both end in the empty string below.
  if (auto* text = dynamic_cast<TObjTString*>(get(TString(kTextProperty)))) return text->getString();
  return TString();
}

void TFrame::setImage(TImage* image) {
  if (image)
    put(TString(kImageProperty), image);
  else
    remove(TString(kImageProperty));
  setUiLayoutDirty(true);
}

TImage* TFrame::getImage() const { return dynamic_cast<TImage*>(get(TString(kImageProperty))); }
