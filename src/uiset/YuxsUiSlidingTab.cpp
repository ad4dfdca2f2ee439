/*
 * Lays out and paints a strip of equally wide tabs between two arrows. paneBounds gives the room
 * for the tabs to both layout and paint, so the two agree. Before the pane is painted, paint hands
 * each tab one of two shared looks, selected or plain, which tabLook builds on first need. The
 * arrows are drawn last, depending on how far the pane is scrolled.
 */
#include "uiset/YuxsUiSlidingTab.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TScrollBar.h"
#include "widgets/TSlidingTab.h"

// Centres a whole number of tabs between the arrows by splitting the remainder. With a width of
// 320, arrows of 20 and tabs of 90, 280 is free and 10 is spare, so the pane starts at 25 and is
// 270 wide, three tabs. An odd spare pixel stays in the pane. A tab width of zero or less is
// refused, as it could not divide the space.
bool YuxsUiSlidingTab::paneBounds(int width, int height, TRectangle& out) const {
  const int t = m_tabWidth, a = m_arrowWidth;
  if (t <= 0) return false;
  const int free = width - 2 * a;
  const int spare = free % t;
  out = TRectangle(a + spare / 2, 0, free - 2 * (spare / 2), height);
  return true;
}

int YuxsUiSlidingTab::layout(TComponent* component) {
  auto* strip = dynamic_cast<TSlidingTab*>(component);
  if (!strip) return 0;
  strip->setBackgroundForState(m_background.as<TBackground>(), TComponent::BG_NORMAL);
  TRectangle b;
  strip->getBounds(b);
  const int W = b.getWidth(), H = b.getHeight(), a = m_arrowWidth;
  if (TImageLabel* left = strip->getArrowLabel(true)) {
    left->setBounds(TRectangle(0, 0, a, H));
    left->setUiLayoutDirty(true);
  }
  if (TImageLabel* right = strip->getArrowLabel(false)) {
    right->setBounds(TRectangle(W - a, 0, a, H));
    right->setUiLayoutDirty(true);
  }
  TSlidingTabPane* pane = strip->getPane();
  TRectangle paneRect;
  // The arrows are already placed at this point, so a strip without a usable pane still counts as
  // laid out.
  if (!pane || !paneBounds(W, H, paneRect)) return 1;
  pane->setBounds(paneRect);
  for (int i = 0; i < pane->getChildCount(); ++i) {
    TComponent* tab = pane->getChildAt(i);
    if (auto* label = dynamic_cast<TLabel*>(tab)) label->setAlignment(18);
    if (!tab) continue;
    // Tabs stand side by side in the pane's coordinates and may run past its right edge; scrolling
    // brings those into view.
    tab->setBounds(TRectangle(m_tabWidth * i, 0, m_tabWidth, H));
    tab->setUiLayoutDirty(true);
  }
  return 1;
}

// The first tab asked about in each state supplies the look that is copied; tabs after it in that
// state share the copy. Colour and font are applied only when the copy is made, so a later change
// of those members does not reach a look already kept. The tab must not be null.
TComponentUi* YuxsUiSlidingTab::tabLook(TComponent* tab, bool selected) {
  // A reference, so that the assignment below fills the member itself.
  TRef& kept = selected ? m_selectedTabLook : m_tabLook;
  if (!kept) {
    TComponentUi* current = tab->getUi();
    if (!current) return nullptr;
    TRef copy(current->getInstance(true));
    auto* look = copy.as<TComponentUi>();
    if (!look) return nullptr;
    const int colour = selected ? m_selectedColor : m_color;
    look->setProperty(lookprop::kLabelFocusedColor, &colour);
    look->setProperty(lookprop::kLabelFocusableColor, &colour);
    if (m_font) look->setProperty(lookprop::kLabelFont, m_font.get());
    kept = copy;
  }
  return kept.as<TComponentUi>();
}

void YuxsUiSlidingTab::paintArrow(TSlidingTab* strip, bool left, bool shown, CZimGraphics* graphics) {
  TImageLabel* arrow = strip->getArrowLabel(left);
  if (!arrow) return;
  if (!shown) {
    // A hidden arrow also loses its visible focus, so it does not come back looking pressed.
    arrow->setVisible(false);
    arrow->setFocusVisible(false, false);
    return;
  }
  arrow->setVisible(true);
  // Touch mode takes the pressed state from the visible focus, key mode from the focus itself.
  const bool pressed = TApplication::isTouchMode() ? arrow->isFocusVisible() : arrow->isFocused();
  TImage* normal = (left ? m_leftArrow : m_rightArrow).as<TImage>();
  TImage* held = (left ? m_leftArrowPressed : m_rightArrowPressed).as<TImage>();
  // Without a pressed image the normal one stays.
  arrow->setImage(pressed && held ? held : normal, true, false);
  arrow->paint(graphics);
}

bool YuxsUiSlidingTab::paint(TComponent* component, CZimGraphics* graphics) {
  auto* strip = dynamic_cast<TSlidingTab*>(component);
  if (!strip || !graphics) return false;
  // Comes before the clip and origin change, so the background is painted in the parent's
  // coordinates.
  paintBackground(component, graphics);
  TRectangle b, saved, clip;
  strip->getBounds(b);
  graphics->getClip(saved);
  if (!TRectangle::intersect(clip, saved, b)) return false;
  graphics->setClip(clip);
  graphics->translate(b.getOrigin());
  TSlidingTabPane* pane = strip->getPane();
  TRectangle paneRect;
  if (pane && paneBounds(b.getWidth(), b.getHeight(), paneRect)) {
    const int selected = pane->getFocusIndex();
    for (int i = 0; i < pane->getChildCount(); ++i) {
      TComponent* tab = pane->getChildAt(i);
      if (!tab) continue;
      const bool isSelected = i == selected;
      // Looks and backgrounds are assigned at each paint, before the pane paints, so a moved
      // selection shows at once. Tabs that are not selected get a null background, which removes
      // the one they had while selected.
      if (TComponentUi* look = tabLook(tab, isSelected)) tab->setUi(look, true);
      tab->setBackgroundForState(isSelected ? m_selectedBackground.as<TBackground>() : nullptr,
                                 TComponent::BG_NORMAL);
    }
    pane->paint(graphics);
    CZimPoint scroll;
    pane->getScrollPosition(scroll);
    TScrollBar* bar = pane->getScrollBar();
    TRectangle content;
    pane->getChildrenBounds(content);
    // The left arrow shows once the pane is scrolled at all, the right one while content remains
    // beyond the page. With 450 of content and a page of 270, an offset of 90 reaches 360 and
    // shows both; at 180 the end is reached and the right one goes.
    paintArrow(strip, true, scroll.x > 0, graphics);
    paintArrow(strip, false, scroll.x + (bar ? bar->getPageSize() : 0) < content.getWidth(), graphics);
  }
  graphics->translate(CZimPoint(-b.getX(), -b.getY()));
  graphics->setClip(saved);
  return true;
}

// The members that storeField, clone and initProperties handle. The two kept tab looks are not
// listed, so a clone does not receive them from here and builds its own from its colours and font.
std::span<const lookrecord::Member<YuxsUiSlidingTab>> YuxsUiSlidingTab::members() {
  static constexpr lookrecord::Member<YuxsUiSlidingTab> kMembers[] = {
      lookrecord::bind(restab::kSlidingTabLook.field("font"), &YuxsUiSlidingTab::m_font),
      lookrecord::bind(restab::kSlidingTabLook.field("color"), &YuxsUiSlidingTab::m_color),
      lookrecord::bind(restab::kSlidingTabLook.field("selectedColor"), &YuxsUiSlidingTab::m_selectedColor),
      lookrecord::bind(restab::kSlidingTabLook.field("arrowWidth"), &YuxsUiSlidingTab::m_arrowWidth),
      lookrecord::bind(restab::kSlidingTabLook.field("tabWidth"), &YuxsUiSlidingTab::m_tabWidth),
      lookrecord::bind(restab::kSlidingTabLook.field("background"), &YuxsUiSlidingTab::m_background),
      lookrecord::bind(restab::kSlidingTabLook.field("selectedBackground"), &YuxsUiSlidingTab::m_selectedBackground),
      lookrecord::bind(restab::kSlidingTabLook.field("leftArrow"), &YuxsUiSlidingTab::m_leftArrow),
      lookrecord::bind(restab::kSlidingTabLook.field("leftArrowPressed"), &YuxsUiSlidingTab::m_leftArrowPressed),
      lookrecord::bind(restab::kSlidingTabLook.field("rightArrow"), &YuxsUiSlidingTab::m_rightArrow),
      lookrecord::bind(restab::kSlidingTabLook.field("rightArrowPressed"), &YuxsUiSlidingTab::m_rightArrowPressed),
  };
  return kMembers;
}

void YuxsUiSlidingTab::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiSlidingTab::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kSlidingTabLook, this); }

int YuxsUiSlidingTab::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSlidingTab*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiSlidingTab::initProperties() {
  lookrecord::define(this, members());
  return true;
}
