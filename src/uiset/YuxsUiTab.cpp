/*
 * Lays out and paints a strip of equally wide tabs, or hands both jobs to a spin box when the
 * strip is in spin mode. layout gives the row and its labels their bounds, fonts and colours;
 * paint then sets label backgrounds and colours again from the current selection, so a new
 * selection shows at the next paint without a new layout. The skin record fills the plain members
 * through the table in members(), while the nested spin look is read, cloned and defined by
 * separate code beside it.
 */
#include "uiset/YuxsUiTab.h"

#include <string>

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiSpin.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"
#include "widgets/TSpin.h"
#include "widgets/TTab.h"
#include "widgets/TTextLayout.h"

namespace {

// The colour travels as signed decimal text, so one with its top bit set comes out negative:
// 0xFFFF0000 becomes "-65536".
TObjTString* decimal(int colour) { return new TObjTString(TString(std::to_string(colour).c_str())); }

}  // namespace

// The spin look exists from the start because readSkin refuses to run without it and storeField
// reads the nested spin record into it.
YuxsUiTab::YuxsUiTab() : m_spinLook(new YuxsUiSpin()) {}
YuxsUiTab::~YuxsUiTab() = default;

YuxsUiSpin* YuxsUiTab::getSpinLook() const { return m_spinLook.as<YuxsUiSpin>(); }

TRectangle YuxsUiTab::tabBounds(int index, int count, int width, int height) const {
  // Guards the division below; no tabs means an empty rectangle. With width 320, left and right
  // insets 5, gap 3 and three tabs, each is (320 - 10 - 6) / 3 = 101 wide and they start at 5, 109
  // and 213.
  if (count < 1) return TRectangle(0, 0, 0, 0);
  const int l = m_insets.getX(), t = m_insets.getY(), r = m_insets.getWidth(), b = m_insets.getHeight();
  const int w = (width - l - r - (count - 1) * m_gap) / count;
  return TRectangle(l + index * (w + m_gap), t, w, height - t - b);
}

int YuxsUiTab::layout(TComponent* component) {
  auto* tab = dynamic_cast<TTab*>(component);
  if (!tab) return 1;
  TRectangle B;
  tab->getBounds(B);
  if (tab->isSpinMode()) {
    TSpin* spin = tab->getSpin();
    if (!spin) return 0;
    if (getSpinLook()) spin->setUi(getSpinLook(), true);
    spin->setBounds(B);
    if (TTextLayout* text = spin->getTextLayout()) text->setExtraValue(1);
    return spin->layoutByUi() ? 1 : 0;
  }
  TContainer* row = tab->getTabRow();
  if (!row) return 1;
  row->setBounds(B);
  row->setBackgroundForState(m_background.as<TBackground>(), TComponent::BG_NORMAL);
  const int n = row->getChildCount();
  for (int i = 0; i < n; ++i) {
    TComponent* label = row->getChildAt(i);
    // A null child still counts in n, so its slot stays empty and the others keep their places.
    if (!label) continue;
    label->setBounds(tabBounds(i, n, B.getWidth(), B.getHeight()));
    label->setUiLayoutDirty(true);
    if (m_font) label->put(TString("fontInfo.focusableFont"), m_font.get());
    if (m_focusedFont) label->put(TString("fontInfo.focusedFont"), m_focusedFont.get());
    label->put(TString("fontInfo.focusableFontColor"), decimal(m_color));
    label->put(TString("fontInfo.focusedFontColor"), decimal(m_selectedColor));
  }
  return 1;
}

bool YuxsUiTab::paint(TComponent* component, CZimGraphics* graphics) {
  auto* tab = dynamic_cast<TTab*>(component);
  if (!tab || !graphics) return false;
  if (tab->isSpinMode()) {
    TSpin* spin = tab->getSpin();
    return spin ? spin->paint(graphics) : false;
  }
  TContainer* row = tab->getTabRow();
  if (!row) return false;
  const int selected = tab->getSelectedIndex();
  auto* selectedBackground = (tab->isFocusable() && tab->isEnabled() ? m_selectedBackground
                                                                      : m_selectedDisabledBackground)
                                 .as<TBackground>();
  TRectangle saved, rowBounds, clip;
  graphics->getClip(saved);
  row->getBounds(rowBounds);
  // Leaves before the clip is changed, so nothing has to be restored when the row lies outside the
  // visible part.
  if (!TRectangle::intersect(clip, saved, rowBounds)) return false;
  graphics->setClip(clip);
  for (int i = 0; i < row->getChildCount(); ++i) {
    auto* label = dynamic_cast<TLabel*>(row->getChildAt(i));
    TTextLayout* text = label ? label->getTextLayout() : nullptr;
    if (!text) continue;
    const bool isSelected = i == selected;
    text->setExtraValue(isSelected ? 0 : 1);
    label->setBackgroundForState(isSelected ? selectedBackground : nullptr, TComponent::BG_NORMAL);
    const int colour = isSelected ? m_selectedColor : m_color;
    // Both colour properties get the same value, replacing the pair set in layout, so the colour
    // follows the selection and not the focus.
    label->put(TString("fontInfo.focusableFontColor"), decimal(colour));
    label->put(TString("fontInfo.focusedFontColor"), decimal(colour));
  }
  const bool answer = row->paint(graphics);
  graphics->setClip(saved);
  return answer;
}

int YuxsUiTab::applyFonts(TComponent* component) {
  if (!m_font || !m_focusedFont) return 0;
  // The single | makes both replacements run; || would leave the focused font untouched once the
  // first one reported a change.
  const int changed = YuxsUiLabel::replaceFontFace(m_font) | YuxsUiLabel::replaceFontFace(m_focusedFont);
  if (!changed) return 0;
  if (auto* tab = dynamic_cast<TTab*>(component); tab && getSpinLook()) getSpinLook()->applyFonts(tab->getSpin());
  return 1;
}

std::span<const lookrecord::Member<YuxsUiTab>> YuxsUiTab::members() {
  static constexpr lookrecord::Member<YuxsUiTab> kMembers[] = {
      lookrecord::bind(restab::kTabLook.field("background"), &YuxsUiTab::m_background),
      lookrecord::bind(restab::kTabLook.field("selectedBackground"), &YuxsUiTab::m_selectedBackground),
      lookrecord::bind(restab::kTabLook.field("selectedDisabledBackground"), &YuxsUiTab::m_selectedDisabledBackground),
      lookrecord::bind(restab::kTabLook.field("font"), &YuxsUiTab::m_font),
      lookrecord::bind(restab::kTabLook.field("focusedFont"), &YuxsUiTab::m_focusedFont),
      lookrecord::bind(restab::kTabLook.field("insets"), &YuxsUiTab::m_insets),
      lookrecord::bind(restab::kTabLook.field("gap"), &YuxsUiTab::m_gap),
      lookrecord::bind(restab::kTabLook.field("color"), &YuxsUiTab::m_color),
      lookrecord::bind(restab::kTabLook.field("selectedColor"), &YuxsUiTab::m_selectedColor),
  };
  return kMembers;
}

void YuxsUiTab::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kTabSpin:
      // The spin look reads its own record from the value's reader. storeField returns nothing, so
      // a failure is reported through the reader.
      if (!getSpinLook() || !getSpinLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiTab::readSkin(TObject* stream) {
  if (!getSpinLook()) return 0;
  return lookrecord::read(stream, restab::kTabLook, this);
}

int YuxsUiTab::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiTab*>(target);
  if (!t) return 0;
  // The contents go into the target's own spin look, so the two looks do not end up sharing one
  // object.
  if (getSpinLook() && t->getSpinLook()) getSpinLook()->clone(t->getSpinLook());
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiTab::initProperties() {
  defineProperty(lookprop::kTabSpin, 9, &m_spinLook);
  lookrecord::define(this, members());
  return true;
}
