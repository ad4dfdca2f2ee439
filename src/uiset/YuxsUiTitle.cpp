/*
 * Puts a touchable button image on top of an image label. paint lets the base draw first and then
 * places the button by the title's right edge; contains repeats that placement for the touch box,
 * so a change to one needs the same change in the other.
 */
#include "uiset/YuxsUiTitle.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TTitle.h"

int YuxsUiTitle::layout(TComponent* component) {
  // Set before the base layout, which then runs with this alignment.
  if (auto* title = dynamic_cast<TTitle*>(component)) title->setAlignment(18);
  return YuxsUiImageLabel::layout(component);
}

bool YuxsUiTitle::paint(TComponent* component, CZimGraphics* graphics) {
  const bool answer = YuxsUiImageLabel::paint(component, graphics);
  auto* title = dynamic_cast<TTitle*>(component);
  if (!title || !graphics || !TApplication::isTouchMode() || !title->isFocusable()) return answer;
  // Without a pressed image the button is left undrawn while the title is pressed.
  TImage* image = (title->isPressed() ? m_pressedButtonImage : m_buttonImage).as<TImage>();
  if (!image) return answer;
  TRectangle b;
  title->getBounds(b);
  graphics->drawImage(CZimPoint(b.getX() + b.getWidth() - m_buttonMargin - image->getWidth(),
                                b.getY() + (b.getHeight() - image->getHeight()) / 2),
                      image, component, 0);
  return answer;
}

int YuxsUiTitle::contains(TComponent* component, const CZimPoint& point) {
  auto* image = m_buttonImage.as<TImage>();
  if (!image) return -1;
  if (!component) return 0;
  TRectangle b;
  component->getBounds(b);
  // The box is in the title's own coordinates, so it lacks the b.getX() and b.getY() that paint
  // adds. The normal image sets its size even during a press, which keeps it steady. A title of
  // 240 by 40, a margin of 10 and an image of 30 by 20 put the image at 200, 10 and the box at
  // 195, 5, sized 40 by 30.
  const TRectangle box(b.getWidth() - m_buttonMargin - image->getWidth() - 5, (b.getHeight() - image->getHeight()) / 2 - 5,
                       image->getWidth() + 10, image->getHeight() + 10);
  return box.contains(point) ? 1 : 0;
}

std::span<const lookrecord::Member<YuxsUiTitle>> YuxsUiTitle::members() {
  static constexpr lookrecord::Member<YuxsUiTitle> kMembers[] = {
      lookrecord::bind(restab::kTitleLook.field("buttonImage"), &YuxsUiTitle::m_buttonImage),
      lookrecord::bind(restab::kTitleLook.field("pressedButtonImage"), &YuxsUiTitle::m_pressedButtonImage),
      lookrecord::bind(restab::kTitleLook.field("buttonMargin"), &YuxsUiTitle::m_buttonMargin),
  };
  return kMembers;
}

void YuxsUiTitle::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiTitle::readSkin(TObject* stream) {
  if (!YuxsUiImageLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kTitleLook, this);
}

int YuxsUiTitle::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiTitle*>(target);
  if (!t || !YuxsUiImageLabel::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiTitle::initProperties() {
  YuxsUiImageLabel::initProperties();
  lookrecord::define(this, members());
  return true;
}
