/*
 * Stretches a frame over the screen and stacks its title bar and client area between the task bar
 * and the softkey pane. The title label is drawn by a look owned here, which dressTitle installs
 * together with the frame's text and image; the dialog look uses the same helper with a fallback
 * image. Skin reading, cloning and property setup run the window look's part first and then add
 * the frame's members and the nested title look.
 */
#include "uiset/YuxsUiFrame.h"

#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"

YuxsUiFrame::YuxsUiFrame() : m_titleLook(new YuxsUiImageLabel()) {
  // Left and right margins of 5 keep the title image off the text until a skin gives other values.
  const TRectangle margins(5, 0, 5, 0);
  getTitleLook()->setProperty(lookprop::kImageLabelImageMargins, &margins);
}

TBackground* YuxsUiFrame::getTitleBarBackground() const { return m_titleBarBackground.as<TBackground>(); }

void YuxsUiFrame::dressTitle(TFrame* frame, TImage* fallbackImage) {
  TImageLabel* label = frame->getTitleLabel();
  if (!label) return;
  label->setUi(getTitleLook(), true);
  label->setText(frame->getTitle());
  // The frame's own image wins over the fallback. With neither, the pointer stays null and an
  // image left on the label from before is replaced by null.
  TImage* image = frame->getImage();
  if (!image) image = fallbackImage;
  // Setting the same image again would reset its drawn rectangle and lay
  // the label out anew at every layout of the frame.
  if (label->getImage(true) != image) label->setImage(image, true, false);
  if (!label->isAnimating()) label->setAnimating(true);
}

int YuxsUiFrame::layout(TComponent* component) {
  auto* frame = dynamic_cast<TFrame*>(component);
  if (!frame) return YuxsUiWindow::layout(component);
  const TRectangle S = screenOf(frame);
  const int t = taskBarOf(frame);
  const int p = softkeyPaneOf(frame);
  TContainer* client = frame->getClientContainer();
  if (client && frame->getFocusedChild() != client && client->isFocusable()) frame->setFocusedChild(client);
  frame->setBounds(S);
  // The bar starts below the task bar and the client where the shrunk bar ends. On a 480 x 800
  // screen with a task bar of 30, a title bar of 60, no insets and a softkey pane of 50, the
  // client is (0, 90, 480, 660).
  TRectangle B(0, t, S.getWidth(), m_titleBarHeight);
  B.shrink(m_titleInsets);
  if (TContainer* bar = frame->getTitleBar()) {
    bar->setBounds(B);
    bar->setBackgroundForState(getTitleBarBackground(), TComponent::BG_NORMAL);
  }
  // The label lies in the bar's coordinates and is inset a second time: side insets of 5 on a 480
  // wide screen leave a bar of 470 and a label of 460 starting at x 5 within it.
  if (TImageLabel* label = frame->getTitleLabel())
    label->setBounds(TRectangle(m_titleInsets.getX(), m_titleInsets.getY(),
                                B.getWidth() - m_titleInsets.getX() - m_titleInsets.getWidth(),
                                B.getHeight() - m_titleInsets.getY() - m_titleInsets.getHeight()));
  if (client) {
    const int top = B.getY() + B.getHeight();
    client->setBounds(TRectangle(0, top, S.getWidth(), S.getHeight() - top - p));
  }
  dressTitle(frame, nullptr);
  return 1;
}

int YuxsUiFrame::applyFonts(TComponent* component) {
  auto* frame = dynamic_cast<TFrame*>(component);
  if (frame && getTitleLook()) getTitleLook()->applyFonts(frame->getTitleLabel());
  return 0;
}

std::span<const lookrecord::Member<YuxsUiFrame>> YuxsUiFrame::members() {
  static constexpr lookrecord::Member<YuxsUiFrame> kMembers[] = {
      lookrecord::bind(restab::kFrameLook.field("titleBarHeight"), &YuxsUiFrame::m_titleBarHeight),
      lookrecord::bind(restab::kFrameLook.field("titleBarBackground"), &YuxsUiFrame::m_titleBarBackground),
      lookrecord::bind(restab::kFrameLook.field("titleInsets"), &YuxsUiFrame::m_titleInsets),
  };
  return kMembers;
}

void YuxsUiFrame::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kFrameTitleLabel:
      // The title look reads its own record from the same reader, and its failure ends up as the
      // reader's failure.
      if (getTitleLook() && !getTitleLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiFrame::readSkin(TObject* stream) {
  if (!YuxsUiWindow::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kFrameLook, this);
}

int YuxsUiFrame::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiFrame*>(target);
  if (!t || !YuxsUiWindow::clone(t)) return 0;
  // The target keeps its own title look and receives the values, so the two frame looks do not
  // share one.
  if (getTitleLook() && t->getTitleLook()) getTitleLook()->clone(t->getTitleLook());
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiFrame::initProperties() {
  YuxsUiWindow::initProperties();
  lookrecord::define(this, members());
  defineProperty(lookprop::kFrameTitleLabel, 9, &m_titleLook);
  return true;
}
