/*
 * Lays out and paints a combo box from three child parts: a text field, a button label looked up
 * at child index 2, and a list that takes the bottom of the box while it is open. Layout gives the
 * field and the list the looks owned here, so the skin read into those looks reaches the parts.
 * Painting first settles the focus, then derives the button image, the field's background and its
 * colour from it, and then paints the children. The nested looks are read, cloned and published
 * apart from the plain members.
 */
#include "uiset/YuxsUiComboBox.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiList.h"
#include "uiset/YuxsUiTextField.h"
#include "widgets/LookProperties.h"
#include "widgets/TComboBox.h"
#include "widgets/TImageLabel.h"
#include "widgets/TList.h"
#include "widgets/TTextField.h"

// Both looks exist from construction on, because storeField reads skin data into them and marks
// the reader failed when one is missing.
YuxsUiComboBox::YuxsUiComboBox() : m_textFieldLook(new YuxsUiTextField()), m_listLook(new YuxsUiList()) {}

YuxsUiTextField* YuxsUiComboBox::getTextFieldLook() const { return m_textFieldLook.as<YuxsUiTextField>(); }
YuxsUiList* YuxsUiComboBox::getListLook() const { return m_listLook.as<YuxsUiList>(); }

// Answers 0 when there is no idle button image: the looks are handed out by then, but no bounds
// are set, since the button's width is that image's width.
int YuxsUiComboBox::layout(TComponent* component) {
  auto* box = dynamic_cast<TComboBox*>(component);
  if (!box) return 1;
  TTextField* field = box->getTextField();
  TList* list = box->getList();
  if (!field || !list) return 1;
  if (getTextFieldLook()) field->setUi(getTextFieldLook(), true);
  if (getListLook()) list->setUi(getListLook(), true);
  auto* idle = m_buttonImage.as<TImage>();
  if (!idle) return 0;
  const int bw = idle->getWidth();
  TRectangle B;
  box->getBounds(B);
  const int w = B.getWidth(), h = B.getHeight();
  // The box's height is taken to include the open list, so the list's height comes off the field
  // and the button. An open box of 200 x 150 with a list height of 120 and an image 20 wide gives
  // the list (0, 30, 200, 120), the field (0, 0, 180, 30) and the button (180, 0, 20, 30).
  int lh = 0;
  if (box->isOpen()) {
    lh = box->getDropDownHeight();
    // A box without a drop-down height of its own takes the one from the look.
    if (lh < 1) lh = m_listHeight;
    list->setBounds(0, h - lh, w, lh);
    list->setVisibleRangeDirty(true);
  }
  field->setBounds(0, 0, w - bw, h - lh);
  if (auto* button = dynamic_cast<TImageLabel*>(box->getChildAt(2))) {
    if (auto* active = m_activeButtonImage.as<TImage>()) {
      button->setImage(idle, false, false);
      button->setImage(active, true, false);
    } else {
      button->setImage(idle, true, false);
    }
    button->setBounds(w - bw, 0, bw, h - lh);
  }
  return 1;
}

bool YuxsUiComboBox::paint(TComponent* component, CZimGraphics* g) {
  auto* box = dynamic_cast<TComboBox*>(component);
  if (!box || !g) return false;
  TRectangle B;
  box->getBounds(B);
  g->translate(B.getOrigin());
  TRectangle saved, clip;
  // The clip is read after the translation, so it is in the box's own coordinates and has to be
  // set back before the translation is undone.
  g->getClip(saved);
  if (!TRectangle::intersect(clip, saved, TRectangle(0, 0, B.getWidth(), B.getHeight()))) {
    g->translate(CZimPoint(-B.getX(), -B.getY()));
    return false;
  }
  g->setClip(clip);

  TTextField* field = box->getTextField();
  TList* list = box->getList();
  auto* button = dynamic_cast<TImageLabel*>(box->getChildAt(2));
  const bool touch = TApplication::isTouchMode();
  // This has to come before the active test below, which reads the focus set here. In touch mode
  // the focus stays as it is and its visibility decides instead.
  if (!touch) {
    const bool open = box->isOpen();
    const bool focused = box->isFocused();
    if (list) list->setFocus(focused && open);
    if (field) field->setFocus(focused && !open);
    if (button) button->setFocus(focused && !open);
  }
  bool active = false;
  if (touch)
    active = (button && button->isFocusVisible()) || (field && field->isFocusVisible());
  else
    active = (button && button->isFocused()) || (field && field->isFocused());
  auto* idle = m_buttonImage.as<TImage>();
  auto* lit = m_activeButtonImage.as<TImage>();
  YuxsUiTextField* fieldLook = getTextFieldLook();
  if (button) button->setImage(active && lit ? lit : idle, false, false);
  if (field && fieldLook) {
    auto* normal = static_cast<TBackground*>(fieldLook->getProperty(lookprop::kTextFieldNormalBackground));
    auto* focusedBg = static_cast<TBackground*>(fieldLook->getProperty(lookprop::kTextFieldFocusedBackground));
    field->setBackgroundForState(active && focusedBg ? focusedBg : normal, TComponent::BG_FOCUSABLE);
  }
  int* colour = fieldLook ? static_cast<int*>(fieldLook->getProperty(lookprop::kTextFieldColor)) : nullptr;
  // The property pointer leads to the colour the look itself keeps, so the touch colour written
  // through it would outlast this paint. The saved value goes back once the parts are painted.
  const int ownColour = colour ? *colour : 0;
  if (touch && colour && field && field->isFocusVisible())
    if (const auto* focusedColour = static_cast<const int*>(fieldLook->getProperty(lookprop::kTextFieldFocusedColor))) *colour = *focusedColour;

  const int n = box->getChildCount() < 3 ? box->getChildCount() : 3;
  for (int i = 0; i < n; ++i) {
    TComponent* part = box->getChildAt(i);
    if (!part || !part->isVisible()) continue;
    TRectangle r, meet;
    part->getBounds(r);
    if (TRectangle::intersect(meet, r, clip)) part->paint(g);
  }
  g->setClip(saved);
  g->translate(CZimPoint(-B.getX(), -B.getY()));
  if (colour) *colour = ownColour;
  return true;
}

int YuxsUiComboBox::applyFonts(TComponent* component) {
  auto* box = dynamic_cast<TComboBox*>(component);
  if (!box || !getTextFieldLook()) return 0;
  getTextFieldLook()->applyFonts(box->getTextField());
  if (getListLook()) getListLook()->applyFonts(box->getList());
  return 0;
}

std::span<const lookrecord::Member<YuxsUiComboBox>> YuxsUiComboBox::members() {
  // One table serves storing, copying and defining, so a plain member added here takes part in all
  // three. The nested looks are absent because each reads and clones itself.
  static constexpr lookrecord::Member<YuxsUiComboBox> kMembers[] = {
      lookrecord::bind(restab::kComboBoxLook.field("buttonImage"), &YuxsUiComboBox::m_buttonImage),
      lookrecord::bind(restab::kComboBoxLook.field("activeButtonImage"), &YuxsUiComboBox::m_activeButtonImage),
      lookrecord::bind(restab::kComboBoxLook.field("listHeight"), &YuxsUiComboBox::m_listHeight),
  };
  return kMembers;
}

void YuxsUiComboBox::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    // The nested look reads its own record from the same reader. As this method answers nothing, a
    // failure is passed on by marking the reader failed.
    case lookprop::kComboBoxTextField:
      if (!getTextFieldLook() || !getTextFieldLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    case lookprop::kComboBoxList:
      if (!getListLook() || !getListLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiComboBox::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kComboBoxLook, this); }

int YuxsUiComboBox::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiComboBox*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  // Cloning into the target's own nested looks, instead of sharing the references, keeps a later
  // change to one combo look's parts out of the other.
  if (getTextFieldLook() && t->getTextFieldLook()) getTextFieldLook()->clone(t->getTextFieldLook());
  if (getListLook() && t->getListLook()) getListLook()->clone(t->getListLook());
  return 1;
}

bool YuxsUiComboBox::initProperties() {
  lookrecord::define(this, members());
  defineProperty(lookprop::kComboBoxTextField, 9, &m_textFieldLook);
  defineProperty(lookprop::kComboBoxList, 9, &m_listLook);
  return true;
}
