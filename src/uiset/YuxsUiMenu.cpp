/*
 * Sizes, places and paints a menu and its sub-menus, leaving the rows to one of two list looks
 * picked by the menu's level. layout is the main path: it attaches the list look, gets a size from
 * computeWidth and computeHeight, adds title room, limits the size, asks computePosition for the
 * corner, then lays out the list and hangs an arrow on rows that have a sub-menu. paint relies on
 * those bounds and moves the menu only when its parent's list is scrolled. Insets rectangles here
 * hold left and top in x and y, right and bottom in width and height.
 */
#include "uiset/YuxsUiMenu.h"

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindowStack.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiList.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TMenu.h"

namespace {

// The row's text part when it is a plain string label.
TLabel* stringLabel(TComponent* part) {
  // The class is compared exactly, so a label of a derived class does not count as a plain string
  // and is measured by its bounds instead.
  if (!part || part->getClass() != &TLabel::s_class) return nullptr;
  auto* essence = dynamic_cast<TObjTString*>(part->get(TString("listItem.essence")));
  return essence && essence->getString() == TString("string") ? static_cast<TLabel*>(part) : nullptr;
}

// Null when child i is not a container, so callers test the row before reaching into it. Within a
// row, child 1 is the text part and child 2 the sub-menu arrow.
TContainer* rowAt(TList* list, int i) { return dynamic_cast<TContainer*>(list->getChildAt(i)); }

// For a number the property pointer leads to the value; for fonts and images the callers cast the
// pointer itself to the object. The cast is unchecked, so the id must name an int property. A
// missing look or property counts as 0.
int intProperty(TComponentUi* look, int id) {
  const auto* v = look ? static_cast<const int*>(look->getProperty(id)) : nullptr;
  return v ? *v : 0;
}

TRectangle rectProperty(TComponentUi* look, int id) {
  const auto* v = look ? static_cast<const TRectangle*>(look->getProperty(id)) : nullptr;
  return v ? *v : TRectangle();
}

// The lower bound is applied last and so wins when the bounds cross: clampTo(50, 80, 60) goes
// through 60 and ends at 80.
int clampTo(int v, int lo, int hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

}  // namespace

// Both list looks exist from the start because storeField, clone and the measuring methods use
// them without a null check.
YuxsUiMenu::YuxsUiMenu() : m_listLook(new YuxsUiList()), m_subListLook(new YuxsUiList()) {}

bool YuxsUiMenu::topLevel(TMenu* menu) const { return menu->getLevel() == 1; }

// A null menu gets the top-level look. insetsFor, by contrast, needs a real menu, since topLevel
// dereferences it.
YuxsUiList* YuxsUiMenu::listLookFor(TMenu* menu) const {
  return (menu && !topLevel(menu) ? m_subListLook : m_listLook).as<YuxsUiList>();
}

const TRectangle& YuxsUiMenu::insetsFor(TMenu* menu) const { return topLevel(menu) ? m_insets : m_subInsets; }

// A background that the base class finds for the component wins; the skin's two backgrounds are
// the fallback, and a component that is not a menu gets the top-level one.
TBackground* YuxsUiMenu::getBackground(TComponent* component) {
  if (!component) return nullptr;
  if (TBackground* own = TComponentUi::getBackground(component)) return own;
  auto* menu = dynamic_cast<TMenu*>(component);
  return (menu && !topLevel(menu) ? m_subBackground : m_background).as<TBackground>();
}

// Adds up the widest text part and the fixed columns around it. The result is not yet held to the
// minimum and maximum; layout does that. As a side effect string labels are marked for a new
// layout, in the fixed-width case too, which is why that branch still walks the rows.
int YuxsUiMenu::computeWidth(TMenu* menu) {
  TList* list = menu->getList();
  const int n = list ? list->getChildCount() : 0;
  if (!menu->isFitToItems()) {
    for (int i = 0; i < n; ++i)
      if (TContainer* row = rowAt(list, i))
        if (TLabel* label = stringLabel(row->getChildAt(1))) label->setUiLayoutDirty(true);
    return m_fixedSize.x;
  }
  if (n == 0) return 0;
  YuxsUiList* look = listLookFor(menu);
  auto* itemFont = static_cast<TFont*>(look->getProperty(lookprop::kListFont));
  auto* litFont = static_cast<TFont*>(look->getProperty(lookprop::kListFocusedFont));
  auto* offFont = static_cast<TFont*>(look->getProperty(lookprop::kListDisabledFont));
  // The widest of the three item fonts measures, by its letter "a"; a
  // missing font never wins.
  auto aWidth = [](TFont* f) { return f ? f->getCharWidth('a') : -1; };
  TFont* measure = itemFont;
  // With widths 6, 7 and 5 for item, focused and disabled, 6 < 7 enters the branch and 7 >= 5
  // picks the focused font. If all three are missing each measures -1, the pointer stays null and
  // string labels add no width.
  if (aWidth(itemFont) < aWidth(litFont) || aWidth(itemFont) < aWidth(offFont))
    measure = aWidth(litFont) >= aWidth(offFont) ? litFont : offFont;

  int textWidth = 0;
  for (int i = 0; i < n; ++i) {
    TContainer* row = rowAt(list, i);
    TComponent* part = row ? row->getChildAt(1) : nullptr;
    if (!part) continue;
    int w = 0;
    if (TLabel* label = stringLabel(part)) {
      const TString text = label->getText();
      if (measure) w = measure->getStringWidth(text.c_str(), text.length());
      label->setUiLayoutDirty(true);
    } else {
      // Parts other than plain string labels have no text to measure here, so their current width
      // counts.
      TRectangle r;
      part->getBounds(r);
      w = r.getWidth();
    }
    if (w > textWidth) textWidth = w;
  }
  int iconWidth = 0;
  // The column count is tested before it divides. A sheet 96 wide with 4 columns and an image
  // margin of 4 gives an icon column of 28.
  const int columns = intProperty(look, lookprop::kListSheetColumns);
  if (auto* sheet = static_cast<TImage*>(look->getProperty(lookprop::kListIconSheet)); sheet && columns > 0)
    iconWidth = intProperty(look, lookprop::kListImageMargin) + sheet->getWidth() / columns;
  int arrowWidth = 0;
  if (auto* arrow = m_arrow.as<TImage>()) arrowWidth = arrow->getWidth() + m_arrowMargin + m_arrowGap;
  // Both insets count on both sides: x is the left share and width the right one, so an inset of x
  // 4 and width 6 adds 10.
  const TRectangle outline = rectProperty(look, lookprop::kScrollPaneOutlineInsets);
  const TRectangle& in = insetsFor(menu);
  int w = intProperty(look, lookprop::kListTextGap) + outline.getWidth() + outline.getX() + in.getWidth() + in.getX() + arrowWidth +
          iconWidth + textWidth;
  // Room for the scroll bar and its gap is reserved only outside touch mode, whether or not the
  // list will need to scroll.
  if (!TApplication::isTouchMode()) w += intProperty(look, lookprop::kScrollPaneBarWidth) + intProperty(look, lookprop::kScrollPaneBarGap);
  return w;
}

// The height without title and limits, which layout adds afterwards. An empty menu measures 0 in
// fit-to-items mode, while a fixed-size menu returns the skin's height before its rows are looked
// at.
int YuxsUiMenu::computeHeight(TMenu* menu) {
  if (!menu->isFitToItems()) return m_fixedSize.y;
  TList* list = menu->getList();
  const int n = list ? list->getChildCount() : 0;
  if (n == 0) return 0;
  YuxsUiList* look = listLookFor(menu);
  const int rowHeight = look->getRowHeight();
  int rows = 0;
  if (menu->isPaged()) {
    // A paged menu reserves a full page even when it has fewer items: 5 per page at a row height
    // of 20 gives 100 for three items as well.
    rows = menu->getItemsPerPage() * rowHeight;
  } else {
    for (int i = 0; i < n; ++i) {
      TContainer* row = rowAt(list, i);
      TComponent* part = row ? row->getChildAt(1) : nullptr;
      if (!part) continue;
      // A string label is the list look's own: it gets a row of the row
      // height and only its text block as bounds, so once laid out its
      // bounds are no measure of the row (a second layout of an open menu
      // would cut rows off).
      TRectangle r;
      part->getBounds(r);
      if (dynamic_cast<TLabel*>(part) && (part->isAutoBounds() || stringLabel(part)))
        rows += rowHeight;
      else
        rows += r.getHeight();
    }
  }
  const TRectangle outline = rectProperty(look, lookprop::kScrollPaneOutlineInsets);
  const TRectangle& in = insetsFor(menu);
  return in.getHeight() + in.getY() + rows + outline.getHeight() + outline.getY();
}

// Returns the top left corner for a menu of the given size. The soft-key bar supplies the limits:
// its top is the lowest edge a menu may reach and its width stands for the screen's. h must be the
// final height, because the corner is found by subtracting it.
CZimPoint YuxsUiMenu::computePosition(TMenu* menu, int w, int h) {
  TList* list = menu->getList();
  if (!list || list->getChildCount() == 0) return CZimPoint(0, 0);
  TRectangle S;
  if (TWindowStack* stack = menu->getWindowStack())
    if (TSoftkeyPane* pane = stack->getSoftkeyPane()) pane->getBounds(S);
  TMenu* parent = topLevel(menu) ? nullptr : menu->getParentMenu();
  // A top-level menu, or a sub-menu without a parent, sits on the bar in a corner. With the bar at
  // y 300 and 240 wide, a menu of 100 by 120 goes to (140, 180) on the right side, otherwise to
  // (0, 180).
  if (!parent) return CZimPoint(menu->isRightSide() ? S.getWidth() - w : 0, S.getY() - h);

  TRectangle P, R;
  parent->getBounds(P);
  TList* parentList = parent->getList();
  CZimPoint scroll;
  if (parentList) {
    // The parent's focused row is the anchor. Without such a row R keeps its initial value and the
    // sub-menu lines up with the parent itself.
    if (TComponent* row = parentList->getChildAt(parent->getFocusIndex())) row->getBounds(R);
    parentList->getScrollPosition(scroll);
  }
  int x;
  if (menu->isRightSide()) {
    x = P.getX() - m_overlap + w;
    if (x + w > S.getWidth()) x = S.getWidth() - w;
  } else {
    x = P.getX() + R.getX() + m_overlap - w;
    if (x < 0) x = 0;
  }
  int y = R.getY() + P.getY();
  if (scroll.y > 0) y -= scroll.y;
  // With the bar at 300, the parent at 100, the row at 80 and h 150, the bottom would be 330, so y
  // becomes 150. The parent's top is checked last and takes precedence; layout has already cut h
  // to the room between the two, so both limits can hold.
  if (R.getY() + P.getY() + h > S.getY()) y = S.getY() - h;
  if (y < P.getY()) y = P.getY();
  return CZimPoint(x, y);
}

// Returns 0 and leaves all bounds as they were when there is no list or it is empty. The steps
// depend on each other: size before position, position before the list's bounds, and the list's
// own layout before the arrows.
int YuxsUiMenu::layout(TComponent* component) {
  auto* menu = dynamic_cast<TMenu*>(component);
  TContainer* client = menu ? menu->getClientContainer() : nullptr;
  auto* list = client ? dynamic_cast<TList*>(client->getChildAt(0)) : nullptr;
  if (!list || list->getChildCount() == 0) return 0;
  YuxsUiList* look = listLookFor(menu);
  look->put(TString("menuItemUi.showsFocusBar"), new TObjTString(TString("true")));
  // The list look is chosen and attached on each layout, before measuring, so the measurements and
  // the list use the same fonts and row height.
  list->setUi(look, true);

  int w = computeWidth(menu);
  int h = computeHeight(menu);
  TContainer* titleBar = menu->getTitleBar();
  TImageLabel* title = menu->getTitleLabel();
  if (titleBar && title && m_titleHeight >= 1) {
    int imageWidth = 0, imageHeight = 0, textWidth = 0, textHeight = 0;
    if (TImage* image = menu->getImage()) {
      title->setImage(image, false, false);
      imageWidth = image->getWidth();
      imageHeight = image->getHeight();
    }
    const TString text = menu->getTitle();
    if (!text.isEmpty()) {
      title->setText(text);
      if (m_titleFont) title->put(TString("fontInfo.disabledFont"), m_titleFont.get());
      title->put(TString("fontInfo.disabledFontColor"), new TObjTString(TString::valueOf(m_titleColor)));
      if (auto* font = m_titleFont.as<TFont>()) {
        textWidth = font->getStringWidth(text.c_str(), text.length());
        textHeight = font->getHeight();
      }
    }
    // The title line is as tall as the larger of image and text and is centred in the title
    // height: a line of 12 in a height of 20 starts at y 4.
    const int t = imageHeight > textHeight ? imageHeight : textHeight;
    const int width = textWidth + imageWidth + 2;
    title->setBounds(rectProperty(look, lookprop::kScrollPaneOutlineInsets).getX(), (m_titleHeight - t) / 2, width, t);
    // Width is at least 2 through the added constant, so in practice t decides: with neither an
    // image nor measurable text, no title height is added.
    if (width > 0 && t > 0) h += m_titleHeight;
  }
  // The limits come after the title so that the maximum height includes it. They apply to measured
  // sizes only; a fixed size is taken as the skin gives it.
  if (menu->isFitToItems()) {
    w = clampTo(w, m_minSize.x, m_maxSize.x);
    h = clampTo(h, m_minSize.y, m_maxSize.y);
  }
  // The menu stays above the soft-key bar and a sub-menu below its parent's
  // top, so it is never taller than the room between (the turned screen has
  // less of it than the skin's maximum height); its list scrolls.
  if (TWindowStack* stack = menu->getWindowStack())
    if (TSoftkeyPane* pane = stack->getSoftkeyPane()) {
      TRectangle S, P;
      pane->getBounds(S);
      if (TMenu* parent = topLevel(menu) ? nullptr : menu->getParentMenu()) parent->getBounds(P);
      const int room = S.getY() - P.getY();
      if (room > 0 && h > room) h = room;
    }
  const CZimPoint at = computePosition(menu, w, h);
  menu->setBounds(at.x, at.y, w, h);

  const TRectangle& in = insetsFor(menu);
  // The list gets what the insets leave: a menu 120 wide with insets of x 4 and width 6 has a list
  // 110 wide.
  list->setBounds(in.getX(), in.getY(), w - in.getX() - in.getWidth(), h - in.getY() - in.getHeight());
  list->setScrollPosition(CZimPoint(0, 0));
  list->setVisibleRangeDirty(true);
  // The visible range is computed from the new bounds and the reset scroll position, so both must
  // be set first. The list look then places the rows, whose bounds the arrow loop reads.
  list->computeVisibleRange(0, false);
  look->layout(list);

  auto* arrow = m_arrow.as<TImage>();
  // The arrow's slot is sized from the normal arrow even for the focused row, so the layout does
  // not depend on which row has the focus.
  const int aw = arrow ? arrow->getWidth() : 0;
  const int ah = arrow ? arrow->getHeight() : 0;
  const int f = list->getFocusIndex();
  for (int i = 0; i < list->getChildCount(); ++i) {
    TContainer* row = rowAt(list, i);
    if (!row) continue;
    TRectangle rb;
    row->getBounds(rb);
    TComponent* text = row->getChildAt(1);
    if (menu->getSubMenu(i)) {
      // A later layout finds the arrow already there and only moves it, so a row never collects a
      // second one. In a row 120 wide, an arrow of 8 with a margin of 4 starts at x 108.
      if (TComponent* third = row->getChildAt(2)) {
        TRectangle b;
        third->getBounds(b);
        third->setBounds(rb.getWidth() - aw - m_arrowMargin, b.getY(), aw, b.getHeight());
      } else {
        auto* label = new TImageLabel((i == f ? m_focusedArrow : m_arrow).as<TImage>());
        // The arrow is decoration within the row and must not take the focus itself.
        label->setFocusable(false);
        label->setBounds(rb.getWidth() - aw - m_arrowMargin, (rb.getHeight() - ah) / 2, aw, ah);
        row->add(label);
      }
      if (text) {
        TRectangle b;
        text->getBounds(b);
        // The text gives up the arrow, its margin and its gap so it cannot run under the arrow:
        // 100 wide less 8, 4 and 6 leaves 82.
        text->setBounds(b.getX(), b.getY(), b.getWidth() - aw - m_arrowMargin - m_arrowGap, b.getHeight());
      }
    } else if (TComponent* third = row->getChildAt(2)) {
      // A row without a sub-menu must not keep an arrow from an earlier layout, as paint treats an
      // image label in this place as one.
      row->removeChild(third);
    }
  }
  return 1;
}

// Draws the background in the caller's coordinates, then shifts the origin to the menu's corner
// for the list and title. Returns false if the menu lies outside the clip or has no rows; in the
// latter case the background has already been drawn.
bool YuxsUiMenu::paint(TComponent* component, CZimGraphics* g) {
  auto* menu = dynamic_cast<TMenu*>(component);
  if (!menu || !g) return false;
  TRectangle K, B;
  g->getClip(K);
  menu->getBounds(B);
  if (TMenu* parent = menu->getParentMenu(); parent && parent->isListScrolled()) {
    // The anchor row moves when the parent's list scrolls, so the position from layout no longer
    // fits and is computed again with the size unchanged.
    const CZimPoint at = computePosition(menu, B.getWidth(), B.getHeight());
    B = TRectangle(at.x, at.y, B.getWidth(), B.getHeight());
    menu->setBounds(B);
    if (!K.containsRect(B)) {
      // The moved menu may reach beyond the area being repainted; widening the clip lets it be
      // drawn whole.
      K.unite(B);
    }
  }
  TRectangle meet;
  if (!TRectangle::intersect(meet, K, B)) return false;
  g->setClip(meet);
  paintBackground(menu, g);
  g->setClip(K);

  TList* list = menu->getList();
  if (!list || list->getChildCount() == 0) return false;
  const int f = list->getFocusIndex();
  for (int i = 0; i < list->getChildCount(); ++i)
    if (TContainer* row = rowAt(list, i))
      if (auto* arrow = dynamic_cast<TImageLabel*>(row->getChildAt(2)))
        arrow->setImage((i == f ? m_focusedArrow : m_arrow).as<TImage>(), false, false);

  auto* refresh = dynamic_cast<TObjTString*>(menu->get(TString("menu.refresh")));
  // With "inside" the rows stay within the part of the menu that the caller's clip covers;
  // otherwise the clip is set to the whole menu and all of it is drawn.
  if (refresh && refresh->getString() == TString("inside")) {
    if (!meet.isValid()) return false;
    g->setClip(meet);
  } else {
    g->setClip(B);
  }
  g->translate(B.getOrigin());
  listLookFor(menu)->paint(list, g);
  if (menu->getTitleBar())
    if (TImageLabel* title = menu->getTitleLabel()) title->paint(g);
  // The shift is undone before the clip is put back, because K was read with the caller's origin.
  g->translate(CZimPoint(-B.getX(), -B.getY()));
  g->setClip(K);
  return true;
}

// Stops with 0 if the title font's face cannot be replaced; a look without a title font goes
// straight on. Only the list look for this menu's level is handled, so the other level needs its
// own call.
int YuxsUiMenu::applyFonts(TComponent* component) {
  auto* menu = dynamic_cast<TMenu*>(component);
  if (!menu) return 0;
  if (m_titleFont && !YuxsUiLabel::replaceFontFace(m_titleFont)) return 0;
  return listLookFor(menu)->applyFonts(menu->getList());
}

// One table drives storing, copying and property definition, so a field added here is covered by
// storeField, clone and initProperties together. The three sizes and the two list looks are
// outside it and need a line in each of those methods.
std::span<const lookrecord::Member<YuxsUiMenu>> YuxsUiMenu::members() {
  static constexpr lookrecord::Member<YuxsUiMenu> kMembers[] = {
      lookrecord::bind(restab::kMenuLook.field("overlap"), &YuxsUiMenu::m_overlap),
      lookrecord::bind(restab::kMenuLook.field("arrowGap"), &YuxsUiMenu::m_arrowGap),
      lookrecord::bind(restab::kMenuLook.field("arrowMargin"), &YuxsUiMenu::m_arrowMargin),
      lookrecord::bind(restab::kMenuLook.field("arrow"), &YuxsUiMenu::m_arrow),
      lookrecord::bind(restab::kMenuLook.field("focusedArrow"), &YuxsUiMenu::m_focusedArrow),
      lookrecord::bind(restab::kMenuLook.field("titleFont"), &YuxsUiMenu::m_titleFont),
      lookrecord::bind(restab::kMenuLook.field("titleColor"), &YuxsUiMenu::m_titleColor),
      lookrecord::bind(restab::kMenuLook.field("titleHeight"), &YuxsUiMenu::m_titleHeight),
      lookrecord::bind(restab::kMenuLook.field("background"), &YuxsUiMenu::m_background),
      lookrecord::bind(restab::kMenuLook.field("listInsets"), &YuxsUiMenu::m_insets),
      lookrecord::bind(restab::kMenuLook.field("subBackground"), &YuxsUiMenu::m_subBackground),
      lookrecord::bind(restab::kMenuLook.field("subListInsets"), &YuxsUiMenu::m_subInsets),
  };
  return kMembers;
}

void YuxsUiMenu::storeField(const restab::LookField& f, lookrecord::Value& v) {
  // Fields without a property id are the halves of the three sizes: each is one word in the record
  // but half of a point here, so they are told apart by name. An unknown name is ignored.
  if (f.propertyId == 0) {
    const std::string_view name = f.name;
    if (name == "fixedWidth") m_fixedSize.x = v.word;
    else if (name == "fixedHeight") m_fixedSize.y = v.word;
    else if (name == "minWidth") m_minSize.x = v.word;
    else if (name == "minHeight") m_minSize.y = v.word;
    else if (name == "maxWidth") m_maxSize.x = v.word;
    else if (name == "maxHeight") m_maxSize.y = v.word;
    return;
  }
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kMenuListLookTop:
      // A list look is nested in the menu's record and reads itself from the same reader. Its
      // failure is passed on to the reader, since this method has no result to return.
      if (!m_listLook.as<YuxsUiList>()->readSkin(v.reader)) v.reader->setFailed();
      break;
    case lookprop::kMenuListLookSub:
      if (!m_subListLook.as<YuxsUiList>()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiMenu::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kMenuLook, this); }

// The nested list looks are cloned into the target's own objects rather than shared, so the target
// must already have both, as the constructor ensures. Returns 0 if the target is not a menu look.
int YuxsUiMenu::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiMenu*>(target);
  if (!t) return 0;
  m_listLook.as<YuxsUiList>()->clone(t->m_listLook.as<YuxsUiList>());
  m_subListLook.as<YuxsUiList>()->clone(t->m_subListLook.as<YuxsUiList>());
  lookrecord::copy(this, t, members());
  t->m_fixedSize = m_fixedSize;
  t->m_minSize = m_minSize;
  t->m_maxSize = m_maxSize;
  return 1;
}

bool YuxsUiMenu::initProperties() {
  defineProperty(lookprop::kMenuListLookTop, 9, &m_listLook);
  defineProperty(lookprop::kMenuListLookSub, 9, &m_subListLook);
  lookrecord::define(this, members());
  // The sizes are published as whole points, although the record delivers them as separate words.
  defineProperty(lookprop::kMenuFixedSize, 6, &m_fixedSize);
  defineProperty(lookprop::kMenuMinSize, 6, &m_minSize);
  defineProperty(lookprop::kMenuMaxSize, 6, &m_maxSize);
  return true;
}
