/*
 * Paints a text field with a search icon at each end and tells a press on the right icon from one
 * on the text. paint picks the icons by the field's state and, when one does not fit its inset,
 * first gives the field a widened copy of this look and lets that copy paint. Text handling stays
 * with the base class, whose skin record, cloning and properties are combined with the icon
 * members listed here.
 */
#include "uiset/YuxsUiSearchField.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TSearchField.h"

// The pressed image is chosen last, so it also replaces the disabled right icon.
void YuxsUiSearchField::icons(TComponent* c, TImage*& left, TImage*& right) const {
  const bool off = !c->isFocusable() || !c->isEnabled();
  left = (off ? m_leftIconDisabled : m_leftIcon).as<TImage>();
  right = (off ? m_rightIconDisabled : m_rightIcon).as<TImage>();
  auto* search = dynamic_cast<TSearchField*>(c);
  if (search && search->isPressed()) right = m_rightIconPressed.as<TImage>();
}

bool YuxsUiSearchField::paint(TComponent* component, CZimGraphics* g) {
  auto* field = dynamic_cast<TSearchField*>(component);
  if (!field || !g) return false;
  if (field->isButtonShown() != 1) {
    YuxsUiTextField::paint(field, g);
    return true;
  }
  TImage *left = nullptr, *right = nullptr;
  icons(field, left, right);
  // The x and width of m_insets are the left and right insets.
  const bool wideLeft = left && left->getWidth() > m_insets.getX();
  const bool wideRight = right && right->getWidth() > m_insets.getWidth();
  if (wideLeft || wideRight) {
    // The field gets a look of its own with the wider inset; the shared
    // look stays as the skin gave it, and the copy is not widened again.
    TRef own(getInstance(true));
    auto* copy = own.as<YuxsUiSearchField>();
    if (!copy) return false;
    // The new inset exceeds the icon's width, so the copy's own paint does not come back here. An
    // icon 30 wide with an inset of 10 gives 30 + 10 + 5 = 45, and 30 is no longer wider.
    if (wideLeft) copy->m_insets.setX(left->getWidth() + m_insets.getX() + 5);
    if (wideRight) copy->m_insets.setWidth(right->getWidth() + m_insets.getWidth() + 5);
    field->setUi(copy, true);
    // The layout must run again before the copy paints, since it was made with the narrower
    // insets.
    field->setUiLayoutDirty(true);
    field->layoutByUi();
    return copy->paint(field, g);
  }
  // The icons go on top of the finished text field and are centred vertically: an icon 24 high in
  // a field 40 high starts 8 below its top.
  YuxsUiTextField::paint(field, g);
  TRectangle B;
  field->getBounds(B);
  if (left)
    g->drawImage(CZimPoint(B.getX() + m_leftIconX, B.getY() + (B.getHeight() - left->getHeight()) / 2), left, nullptr,
                 0);
  if (right)
    g->drawImage(CZimPoint(B.getX() + B.getWidth() - right->getWidth() - m_rightIconMargin,
                           B.getY() + (B.getHeight() - right->getHeight()) / 2),
                 right, nullptr, 0);
  return true;
}

int YuxsUiSearchField::contains(TComponent* component, const CZimPoint& p) {
  auto* field = dynamic_cast<TSearchField*>(component);
  if (!field) return -1;
  TRectangle B;
  field->getBounds(B);
  if (!TRectangle(0, 0, B.getWidth(), B.getHeight()).contains(p)) return -1;
  TImage* icon = m_rightIcon.as<TImage>();
  if (field->isButtonShown() != 0 && icon) {
    // The button reaches from the icon's left side to the field's right edge over the full height.
    // In a field 200 wide, with an icon of 20 and a margin of 5, x from 175 to 199 gives -2 and
    // the rest gives 0.
    const int w = m_rightIconMargin + icon->getWidth();
    return TRectangle(B.getWidth() - w, 0, w, B.getHeight()).contains(p) ? -2 : 0;
  }
  return YuxsUiTextField::contains(field, p);
}

std::span<const lookrecord::Member<YuxsUiSearchField>> YuxsUiSearchField::members() {
  static constexpr lookrecord::Member<YuxsUiSearchField> kMembers[] = {
      lookrecord::bind(restab::kSearchFieldLook.field("leftIcon"), &YuxsUiSearchField::m_leftIcon),
      lookrecord::bind(restab::kSearchFieldLook.field("rightIcon"), &YuxsUiSearchField::m_rightIcon),
      lookrecord::bind(restab::kSearchFieldLook.field("rightIconPressed"), &YuxsUiSearchField::m_rightIconPressed),
      lookrecord::bind(restab::kSearchFieldLook.field("leftIconDisabled"), &YuxsUiSearchField::m_leftIconDisabled),
      lookrecord::bind(restab::kSearchFieldLook.field("rightIconDisabled"), &YuxsUiSearchField::m_rightIconDisabled),
      lookrecord::bind(restab::kSearchFieldLook.field("leftIconX"), &YuxsUiSearchField::m_leftIconX),
      lookrecord::bind(restab::kSearchFieldLook.field("rightIconMargin"), &YuxsUiSearchField::m_rightIconMargin),
  };
  return kMembers;
}

void YuxsUiSearchField::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

// The text field's record comes first in the stream, so it must be read before the icon record; if
// it fails, the icon record is not tried.
int YuxsUiSearchField::readSkin(TObject* stream) {
  if (!YuxsUiTextField::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kSearchFieldLook, this);
}

int YuxsUiSearchField::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSearchField*>(target);
  if (!t || !YuxsUiTextField::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiSearchField::initProperties() {
  lookrecord::define(this, members());
  YuxsUiTextField::initProperties();
  return true;
}
