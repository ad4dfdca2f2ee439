/*
 * Arranges a dialog's title bar, title label and client area, and optionally fits the dialog to
 * its content or centres it. The working rectangle D carries the size through layout: it starts as
 * the dialog's bounds, may be replaced by the content size, and then determines the parts and the
 * centred position. Looks that hold a dialog at a fixed box go through layoutAtBox, which wraps
 * the same layout and puts the box back afterwards. Margin rectangles here hold left, top, right
 * and bottom in x, y, width and height.
 */
#include "uiset/YuxsUiDialog.h"

#include <algorithm>

#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/LookProperties.h"
#include "widgets/TDialog.h"
#include "widgets/TImageLabel.h"
#include "widgets/TTextLayout.h"

// An index outside the counted images gives null, which dressTitle takes as having no fallback
// image.
TImage* YuxsUiDialog::getImage(int index) const {
  return index >= 0 && index < m_imageCount ? m_images[index].as<TImage>() : nullptr;
}

TRectangle YuxsUiDialog::fitBox(const TRectangle& box, const TRectangle& screen) {
  if (!box.isValid() || !screen.isValid()) return box;
  if (box.getX() >= screen.getX() && box.getY() >= screen.getY() &&
      box.getX() + box.getWidth() <= screen.getX() + screen.getWidth() &&
      box.getY() + box.getHeight() <= screen.getY() + screen.getHeight())
    return box;
  // A box (40, 100, 400, 600) on a screen (0, 0, 800, 480) reaches down to 700, so it is cut to
  // 400 x 480 and placed at (200, 0).
  const int w = std::min(box.getWidth(), screen.getWidth());
  const int h = std::min(box.getHeight(), screen.getHeight());
  return TRectangle(screen.getX() + (screen.getWidth() - w) / 2, screen.getY() + (screen.getHeight() - h) / 2, w, h);
}

TRectangle YuxsUiDialog::getBoxOnScreen(TWindow* window) const {
  TRectangle screen = screenOf(window);
  // A box that has to be moved onto the turned screen goes below the
  // windows' title bar.
  const TRectangle onScreen = fitBox(m_insets, screen);
  // A box that already fits is returned untouched, even where it overlaps the title bar. Otherwise
  // a wide screen is fitted again without its top 60: the box (40, 100, 400, 600) on 800 x 480
  // ends as (200, 60, 400, 420).
  if (onScreen == m_insets || screen.getWidth() <= screen.getHeight() || screen.getHeight() <= kTitleBarClearance)
    return onScreen;
  screen = TRectangle(screen.getX(), screen.getY() + kTitleBarClearance, screen.getWidth(),
                      screen.getHeight() - kTitleBarClearance);
  return fitBox(m_insets, screen);
}

void YuxsUiDialog::layoutAtBox(TDialog* dialog) {
  const TRectangle box = getBoxOnScreen(dialog);
  const bool boxed = box.getWidth() > 0 && box.getHeight() > 0;
  if (boxed) dialog->setBounds(box);
  // The qualified call bypasses virtual dispatch, so a derived layout that calls layoutAtBox is
  // not entered again. The bounds are set before it because layout starts from the dialog's
  // current size, and again after it because fitting or centring may have changed them.
  YuxsUiDialog::layout(dialog);
  if (boxed) dialog->setBounds(box);
}

int YuxsUiDialog::layout(TComponent* component) {
  auto* dialog = dynamic_cast<TDialog*>(component);
  if (!dialog) return YuxsUiFrame::layout(component);
  const TRectangle S = screenOf(dialog);
  TRectangle D;
  dialog->getBounds(D);
  TContainer* bar = dialog->getTitleBar();
  if (bar && getTitleBarBackground()) bar->setBackgroundForState(getTitleBarBackground(), TComponent::BG_NORMAL);
  dressTitle(dialog, getImage(dialog->getValue()));
  TContainer* client = dialog->getClientContainer();
  if (client && dialog->getFocusedChild() != client && client->isFocusable()) dialog->setFocusedChild(client);
  const TRectangle& insets = getTitleInsets();
  TImageLabel* title = dialog->getTitleLabel();
  // The children's left and top offsets are counted twice, to leave equal space at the right and
  // bottom. Children at (10, 8, 200, 100) with client margins of 5 on each side and a title bar
  // height of 30 give 230 x 156, unless the title with its insets and image needs more width.
  if (dialog->isFlag3() && client) {
    int titleWidth = 0;
    if (title) {
      titleWidth = title->getLineWidth(0) + insets.getX() + insets.getWidth();
      if (TImage* image = title->getCurrentImage()) titleWidth += image->getWidth();
    }
    TRectangle E;
    client->getChildrenBounds(E);
    int contentWidth = E.getWidth() + 2 * E.getX();
    if (contentWidth < titleWidth) contentWidth = titleWidth;
    D.setWidth(contentWidth + m_clientMargins.getX() + m_clientMargins.getWidth());
    D.setHeight(E.getHeight() + 2 * E.getY() + m_clientMargins.getY() + m_clientMargins.getHeight() +
                getTitleBarHeight());
    dialog->setBounds(D);
  }
  TRectangle B(0, 0, D.getWidth(), getTitleBarHeight());
  B.shrink(insets);
  if (bar) bar->setBounds(B);
  if (title) {
    // The margins go to the instance obtained from the label's look, which then becomes the
    // label's look. dressTitle puts the frame's title look back at each layout, so this step has
    // to follow it.
    if (TComponentUi* own = title->getUi()) {
      TRef copy(own->getInstance(false));
      if (auto* look = copy.as<TComponentUi>()) {
        look->setProperty(lookprop::kImageLabelImageMargins, &m_titleImageMargins);
        title->setUi(look, true);
      }
    }
    title->setBounds(TRectangle(0, 0, B.getWidth(), B.getHeight()));
  }
  // B has already lost the title insets, so they are subtracted again to take off the whole title
  // bar height. With height 156, margins of 5, a title bar height of 30 and insets of 4 above and
  // 2 below, B is 24 high and the client gets 156 - 5 - 24 - 5 - 4 - 2 = 116.
  if (client)
    client->setBounds(TRectangle(m_clientMargins.getX(), m_clientMargins.getY() + B.getY() + B.getHeight(),
                                 D.getWidth() - m_clientMargins.getX() - m_clientMargins.getWidth(),
                                 D.getHeight() - m_clientMargins.getY() - B.getHeight() - m_clientMargins.getHeight() -
                                     insets.getY() - insets.getHeight()));
  if (dialog->isFlag2())
    dialog->setBounds(TRectangle((S.getWidth() - D.getWidth()) / 2, (S.getHeight() - D.getHeight()) / 2, D.getWidth(),
                                 D.getHeight()));
  return 1;
}

std::span<const lookrecord::Member<YuxsUiDialog>> YuxsUiDialog::members() {
  static constexpr lookrecord::Member<YuxsUiDialog> kMembers[] = {
      lookrecord::bind(restab::kDialogLook.field("titleImageMargins"), &YuxsUiDialog::m_titleImageMargins),
      lookrecord::bind(restab::kDialogLook.field("clientMargins"), &YuxsUiDialog::m_clientMargins),
  };
  return kMembers;
}

void YuxsUiDialog::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kDialogImages:
      // Only the first images are addressable by a dialog's value; the rest
      // of the list is read past.
      if (v.index < 0) {
        const int count = v.word < kMaxImages ? v.word : kMaxImages;
        if (count > m_imageCount) m_imageCount = count;
      } else if (v.index < kMaxImages) {
        m_images[v.index] = v.object;
      }
      break;
    default: break;
  }
}

int YuxsUiDialog::readSkin(TObject* stream) {
  // The frame part of the record comes first in the stream, so it has to be read before the
  // dialog's own fields.
  if (!YuxsUiFrame::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kDialogLook, this);
}

int YuxsUiDialog::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiDialog*>(target);
  if (!t || !YuxsUiFrame::clone(t)) return 0;
  t->m_imageCount = m_imageCount;
  for (int i = 0; i < kMaxImages; ++i) t->m_images[i] = m_images[i];
  lookrecord::copy(this, t, members());
  // The box is not in the member table, so it has to be copied by hand.
  t->m_insets = m_insets;
  return 1;
}

bool YuxsUiDialog::initProperties() {
  YuxsUiFrame::initProperties();
  defineProperty(lookprop::kDialogImageNumber, 0, &m_imageCount);
  // Image properties are defined just for the images counted when this runs.
  for (int i = 0; i < m_imageCount; ++i) defineProperty(lookprop::kDialogImages + i, 10, &m_images[i]);
  lookrecord::define(this, members());
  defineProperty(lookprop::kDialogBox, 7, &m_insets);
  return true;
}
