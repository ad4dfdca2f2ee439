/*
 * Docks the soft-key pane at the bottom of the screen, hands its three cells to the keys and runs
 * a progress bar up to the right edge. The constructor makes the nested key and progress looks;
 * layout puts them on the buttons and the bar, while loading and cloning fill them in place. One
 * member table drives reading, copying and property definition, and the nested looks are handled
 * beside it in each of those steps.
 */
#include "uiset/YuxsUiSoftkeyPane.h"

#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "ui/TResourceFileReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiProgressBar.h"
#include "widgets/LookProperties.h"

YuxsUiSoftkeyPane::YuxsUiSoftkeyPane() : m_keyLook(new YuxsUiButton()), m_progressLook(new YuxsUiProgressBar()) {}

YuxsUiButton* YuxsUiSoftkeyPane::getKeyLook() const { return m_keyLook.as<YuxsUiButton>(); }
YuxsUiProgressBar* YuxsUiSoftkeyPane::getProgressLook() const { return m_progressLook.as<YuxsUiProgressBar>(); }

// A component's own background wins unless it is absent or of type 0; otherwise, and for a null
// component, the skin's background is used.
TBackground* YuxsUiSoftkeyPane::getBackground(TComponent* component) {
  if (component)
    if (TBackground* own = component->getBackgroundForState(TComponent::BG_AUTO); own && own->getType() != 0) return own;
  return m_background.as<TBackground>();
}

// The outer cells get a third of the width, rounded down, and the centre one the rest, so the
// cells meet without gap or overlap: 320 gives t = 106 and r = 2, thus widths of 106, 108 and 106
// starting at 0, 106 and 214.
void YuxsUiSoftkeyPane::cells(int width, int height, TRectangle out[3]) {
  const int t = width / 3;
  const int r = width - 3 * t;
  out[0] = TRectangle(0, 0, t, height);
  out[1] = TRectangle(t, 0, t + r, height);
  out[2] = TRectangle(2 * t + r, 0, t, height);
}

int YuxsUiSoftkeyPane::layout(TComponent* component) {
  auto* pane = dynamic_cast<TSoftkeyPane*>(component);
  if (!pane) return 1;
  TRectangle S;
  TWindow* window = pane->getWindow();
  if (TWindowStack* stack = window ? window->getWindowStack() : nullptr) stack->getScreenRect(S);
  const int h = m_height;
  pane->setBounds(TRectangle(0, S.getHeight() - h, S.getWidth(), h));
  TRectangle cell[3];
  cells(S.getWidth(), h, cell);
  for (TRectangle& c : cell) c.shrink(m_keyInsets);
  // The pane's own key components move into the cells only when this property is exactly TRUE; the
  // key buttons below are placed regardless and share one look object.
  auto* useDefault = dynamic_cast<TObjTString*>(pane->get(TString("softkeyComp.useDefaultPos")));
  if (useDefault && useDefault->getString() == "TRUE")
    for (int i = 0; i < 3; ++i)
      if (TComponent* own = pane->getKeyComponent(i)) own->setBounds(cell[i]);
  for (int i = 0; i < 3; ++i)
    if (TComponent* key = pane->getKeyButton(i)) {
      key->setBounds(cell[i]);
      key->setUi(getKeyLook(), true);
    }
  if (TComponent* bar = pane->getProgressBar()) {
    // At a width of 320 the bar starts at 108 and is 212 wide, ending on the pane's right edge.
    const int t = S.getWidth() / 3;
    const int r = S.getWidth() - 3 * t;
    bar->setBounds(TRectangle(t + r, 0, 2 * t, h - m_keyInsets.getY() - m_keyInsets.getHeight()));
    bar->setUi(getProgressLook(), true);
  }
  return 1;
}

int YuxsUiSoftkeyPane::applyFonts(TComponent* component) {
  if (getKeyLook()) getKeyLook()->applyFonts(component);
  return 0;
}

std::span<const lookrecord::Member<YuxsUiSoftkeyPane>> YuxsUiSoftkeyPane::members() {
  static constexpr lookrecord::Member<YuxsUiSoftkeyPane> kMembers[] = {
      lookrecord::bind(restab::kSoftkeyPaneLook.field("height"), &YuxsUiSoftkeyPane::m_height),
      lookrecord::bindStoredWhenNull(restab::kSoftkeyPaneLook.field("background"), &YuxsUiSoftkeyPane::m_background),
      lookrecord::bind(restab::kSoftkeyPaneLook.field("keyInsets"), &YuxsUiSoftkeyPane::m_keyInsets),
  };
  return kMembers;
}

void YuxsUiSoftkeyPane::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  // Each nested look reads itself from the same reader when its field comes up; a failure there is
  // passed on by marking the reader failed.
  switch (f.propertyId) {
    case lookprop::kSoftkeyPaneKeyLook:
      if (!getKeyLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    case lookprop::kSoftkeyPaneProgressLook:
      if (!getProgressLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiSoftkeyPane::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kSoftkeyPaneLook, this); }

// The nested looks are copied into those the target already holds, so the two panes do not come to
// share them.
int YuxsUiSoftkeyPane::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSoftkeyPane*>(target);
  if (!t) return 0;
  getKeyLook()->clone(t->getKeyLook());
  getProgressLook()->clone(t->getProgressLook());
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiSoftkeyPane::initProperties() {
  lookrecord::define(this, members());
  defineProperty(lookprop::kSoftkeyPaneKeyLook, 9, &m_keyLook);
  defineProperty(lookprop::kSoftkeyPaneProgressLook, 9, &m_progressLook);
  return true;
}
