/*
 * Arranges a list's rows, each an image part and a text part, and paints the ones in view. The
 * layout step gives rows, parts and scroll bar their places and hands the look's fonts and colours
 * to the text labels through their tables, where the label look reads them. The paint step finds
 * the first visible row, adapts it and the following ones to focus, selection and state, and draws
 * them in scrolled coordinates. Selection mode and item style decide together what the image part
 * shows. Images, fonts and focus bars sit in one array of references, indexed by property id.
 */
#include "uiset/YuxsUiList.h"

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiScrollBar.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TScrollBar.h"

#include <cstdio>
#include <cstring>

namespace {

// These are the names under which YuxsUiLabel looks for a label's own fonts and colours, so the
// spelling must match the keys there.
const TString kFocusableFont("fontInfo.focusableFont");
const TString kFocusedFont("fontInfo.focusedFont");
const TString kDisabledFont("fontInfo.disabledFont");
const TString kFocusableColor("fontInfo.focusableFontColor");
const TString kFocusedColor("fontInfo.focusedFontColor");
const TString kDisabledColor("fontInfo.disabledFontColor");

// Whether the string holds exactly these bytes.
bool sameText(const TString& s, const char* text) {
  const size_t n = std::strlen(text);
  return static_cast<size_t>(s.length()) == n && std::memcmp(s.c_str(), text, n) == 0;
}

// The text part the look styles: exactly a TLabel holding the item's string.
TLabel* textLabel(TComponent* part) {
  // The class must be exactly TLabel, so a derived class such as an image label is not styled.
  // This and the entry checked below it decide whether the list sets fonts and width or only moves
  // the part.
  if (!part || part->getClass() != &TLabel::s_class) return nullptr;
  static constexpr THashtable::Key kEssence("listItem.essence");
  auto* essence = dynamic_cast<TObjTString*>(part->get(kEssence));
  return essence && sameText(essence->getString(), "string") ? static_cast<TLabel*>(part) : nullptr;
}

// Painting gives each row's label the same fonts and colours again at every
// paint: its table is written only where a value changes.
void putFont(TComponent* c, const TString& key, TFont* font) {
  // Compares the pointers, so another font object is written even if it looks the same.
  if (c->get(key) != font) c->put(key, font);
}

void putColor(TComponent* c, const TString& key, int colour) {
  // The longest int, -2147483648, needs 11 characters and the closing zero, so 16 bytes are
  // enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", colour);
  // The held text is compared with the number as it would be written, which spares a new string
  // object at each paint.
  if (auto* held = dynamic_cast<TObjTString*>(c->get(key)); held && sameText(held->getString(), text)) return;
  c->put(key, new TObjTString(TString(text)));
}

// A new image background of the image with zero margins; null without one.
TBackground* imageBackground(TImage* image) {
  // The caller gets a fresh object and must hold it in a reference, as layout and paint do.
  if (!image) return nullptr;
  auto* b = new TBackground();
  b->setType(2);
  b->setImage(image, TRectangle(0, 0, 0, 0));
  return b;
}

// Sets the image and writes back the image rectangle it had.
void setImageKeepRect(TImageLabel* part, TImage* image) {
  // The rectangle picks the cell within a sheet. It is read before the image changes, so paint can
  // swap in the focused or disabled sheet and still show the cell that layout chose.
  const TRectangle r = part->getImageRect();
  part->setImage(image, false, false);
  part->setImageRect(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

bool usable(TComponent* c) { return c->isEnabled() && c->isFocusable(); }

}  // namespace

YuxsUiList::YuxsUiList() = default;

// The id is turned into a slot by taking off the first id of the range, so only ids from that
// range may be passed here and to font().
TImage* YuxsUiList::img(int id) const { return m_refs[id - lookprop::kListFocusBar].as<TImage>(); }
TFont* YuxsUiList::font(int id) const { return m_refs[id - lookprop::kListFocusBar].as<TFont>(); }

// Whole division drops the remainder: a sheet 100 wide with 3 columns has cells of 33, and the
// last pixel column belongs to none. The outputs are 0 when there are no cells, which layout uses
// as its test.
void YuxsUiList::sheetCell(int& cw, int& ch) const {
  cw = ch = 0;
  TImage* sheet = img(lookprop::kListIconSheet);
  // A sheet without columns or rows has no cells (nothing is divided by 0).
  if (!sheet || m_columns <= 0 || m_rows <= 0) return;
  cw = sheet->getWidth() / m_columns;
  ch = sheet->getHeight() / m_rows;
}

// Picks the three mark images for the selection mode. Each holds two cells side by side, so an
// image of 40 by 20 gives a cell of 20 by 20; the callers take the right cell for a selected row.
void YuxsUiList::markCell(TList* list, int mode, int& cw, int& ch, TImage*& normal, TImage*& lit, TImage*& off) const {
  (void)list;
  const bool multiple = mode == TList::MODE_MULTIPLE;
  normal = img(multiple ? lookprop::kListMultiMark : lookprop::kListSingleMark);
  lit = img(multiple ? lookprop::kListMultiMarkFocused : lookprop::kListSingleMarkFocused);
  off = img(multiple ? lookprop::kListMultiMarkDisabled : lookprop::kListSingleMarkDisabled);
  if (mode != TList::MODE_MULTIPLE && mode != TList::MODE_SINGLE) normal = lit = off = nullptr;
  // The size comes from the normal image alone, so the focused and disabled images are cut by the
  // same measure.
  cw = normal ? normal->getWidth() / 2 : 0;
  ch = normal ? normal->getHeight() : 0;
}

// Goes in three stages: it finds the size of the image part from mode and style, places each row
// with its two parts, and then sets up the scroll bar from the row heights. Rows get positions in
// the unscrolled content; scrolling is added in paint.
int YuxsUiList::layout(TComponent* component) {
  auto* list = dynamic_cast<TList*>(component);
  if (!list) return 1;
  const int n = list->getChildCount();
  if (n < 1) return 1;
  const bool touch = TApplication::isTouchMode();
  if (!touch) list->setFocusBarVisible(true);
  // Without focus the index is -1, which matches no row, so no row is treated as lit below.
  const int f = list->isFocused() ? list->getFocusIndex() : -1;
  const int mode = list->getSelectionMode();
  const int style = list->getItemStyle();
  const bool plain = mode == TList::MODE_NONE;
  // One background for even rows and one for odd rows are made for each layout and shared by the
  // rows. The references hold them while they are handed out.
  TRef even, odd;
  if (m_alternating) {
    auto* e = new TBackground();
    e->setType(1);
    e->setColor(TColor(static_cast<uint32_t>(m_evenColor)), 255);
    even = e;
    auto* o = new TBackground();
    o->setType(1);
    o->setColor(TColor(static_cast<uint32_t>(m_oddColor)), 255);
    odd = o;
  }
  TFont* itemFont = font(lookprop::kListFont);
  const int h = itemFont ? itemFont->getHeight() : 0;
  const bool thumbs = plain && style == 2;
  // Thumbnail rows hold several text lines with spacing only between them: 2 lines of 20 with a
  // spacing of 4 give 44. Other rows hold one line.
  const int block = thumbs ? m_textLines * h + (m_textLines - 1) * m_lineSpacing : h;
  int cw = 0, ch = 0;
  TImage *mNormal = nullptr, *mLit = nullptr, *mOff = nullptr;
  // Each branch sets the size of the image part. A plain list in another style, or one without the
  // matching image, keeps 0 by 0 and its text moves to the edge.
  if (plain && style == 0) {
    sheetCell(cw, ch);
  } else if (plain && style == 1) {
    if (TImage* i = img(lookprop::kListIcon)) cw = i->getWidth(), ch = i->getHeight();
  } else if (thumbs) {
    if (TImage* i = img(lookprop::kListFrame)) cw = i->getWidth(), ch = i->getHeight();
  } else if (!plain) {
    markCell(list, mode, cw, ch, mNormal, mLit, mOff);
  }
  const TRectangle& I = getOutlineInsets();
  TRectangle L;
  list->getBounds(L);
  const int rowHeight = thumbs ? m_thumbRowHeight : m_rowHeight;
  int rowWidth = L.getWidth() - I.getX() - I.getWidth();
  // Room for the bar is taken only outside touch mode and only when the rows are higher than the
  // space inside the insets: 10 rows of 40 need 400, so a space of 300 narrows them. The wide type
  // keeps the product from overflowing in long lists.
  if (!touch && static_cast<long long>(rowHeight) * n > L.getHeight() - I.getY() - I.getHeight())
    rowWidth -= getBarWidth() + getBarGap();
  // Centres the part in the row: a row of 40 with a part of 20 starts it at 10. A part higher than
  // the row starts above it.
  const int imageY = (rowHeight - ch) / 2;
  const int textY = (rowHeight - block) / 2;
  const bool right = list->isOption5();
  const bool own = list->isShortcutKeys();
  int y = I.getY();
  // The position moves on in the loop's head, so a child that is skipped still takes up the height
  // of a row.
  for (int i = 0; i < n; ++i, y += rowHeight) {
    auto* row = dynamic_cast<TContainer*>(list->getChildAt(i));
    if (!row) continue;
    if (m_alternating) row->setBackgroundForState((i % 2 == 0 ? even : odd).as<TBackground>(), TComponent::BG_NORMAL);
    row->setBounds(TRectangle(I.getX(), y, rowWidth, rowHeight));
    auto* image = dynamic_cast<TImageLabel*>(row->getChildAt(0));
    const bool lit = list->isFocusBarVisible() && i == f;
    // On the right the part is measured from the far edge: a row 200 wide with a margin of 5 and a
    // cell of 20 puts it at 175, on the left at 5.
    TRectangle part(right ? rowWidth - m_imageMargin - cw : m_imageMargin, imageY, cw, ch);
    if (image) {
      if (plain && style == 0) {
        // Items past the last cell, and items with an image of their own when such images are in
        // use, keep the image they have. A cell width above 0 also proves that the column count is
        // not 0, so the divisions below are sound.
        if (i < m_cellCount && !(own && list->hasItemShortcut(i)) && cw > 0) {
          image->setImage(usable(row) ? img(lit ? lookprop::kListIconSheetFocused : lookprop::kListIconSheet) : img(lookprop::kListIconSheetDisabled), false, false);
          // Cells are counted along the rows of the sheet. With 4 columns and cells of 20 by 20,
          // item 6 is in column 2 of row 1, at 40, 20.
          image->setImageRect((i % m_columns) * cw, (i / m_columns) * ch, cw, ch);
        }
        image->setBackgroundForState(nullptr, TComponent::BG_NORMAL);
      } else if (plain && style == 1) {
        image->setImage(usable(row) ? img(lit ? lookprop::kListIconFocused : lookprop::kListIcon) : img(lookprop::kListIconDisabled), false, false);
        image->setImageRect(0, 0, cw, ch);
        image->setBackgroundForState(nullptr, TComponent::BG_NORMAL);
      } else if (thumbs) {
        // The item's picture goes behind the part as a background, since the image itself is
        // needed for the overlay that paint sets. An item without a picture gets its frame as
        // background in paint.
        if (TImage* thumb = list->getItemShortcutImage(i)) {
          TRef bg(imageBackground(thumb));
          image->setBackgroundForState(bg.as<TBackground>(), TComponent::BG_NORMAL);
          if (cw > 0) {
            image->setImageRect(0, 0, cw, ch);
          } else {
            // With no frame to give the size, the part takes the overlay's size and is placed and
            // centred again; without an overlay as well it shrinks to nothing.
            TImage* overlay = img(lookprop::kListOverlay);
            const int w = overlay ? overlay->getWidth() : 0;
            const int oh = overlay ? overlay->getHeight() : 0;
            part = TRectangle(right ? rowWidth - m_imageMargin - w : m_imageMargin, (rowHeight - oh) / 2, w, oh);
            image->setImageRect(0, 0, w, oh);
          }
        } else {
          image->setImageRect(0, 0, cw, ch);
        }
      } else if (!plain || style != 3) {
        if (usable(row)) {
          image->setImage(lit ? mLit : mNormal, false, false);
          // A selected row shows the right cell: with a cell width of 20 the rectangle starts at
          // 20 and not at 0.
          if (list->isSelected(i))
            image->setImageRect(cw, 0, cw, ch);
          else
            image->setImageRect(0, 0, cw, ch);
        } else {
          image->setImage(mOff, false, false);
          // A row that cannot be used shows the left cell of the disabled image, whether it is
          // selected or not.
          image->setImageRect(0, 0, cw, ch);
        }
        image->setBackgroundForState(nullptr, TComponent::BG_NORMAL);
      }
      image->setBounds(part);
    }
    const int iw = part.getWidth();
    // With the image on the left, text starts after it: margin 5, width 20 and gap 8 give 33. With
    // the image on the right, or with none, it starts at the gap alone.
    const int textX = (!right && iw > 0 ? part.getX() + iw : 0) + m_textGap;
    TComponent* text = row->getChildAt(1);
    if (TLabel* label = textLabel(text)) {
      // Keeps the text clear of an image on the right. In a row 200 wide, with margin 5, image 20
      // and gap 8, the width is 200 - 25 - 8 - 8 = 159, the same as on the left with 200 - 0 - 8 -
      // 33.
      const int reserve = right && iw > 0 ? iw + m_imageMargin : 0;
      label->setBounds(TRectangle(textX, textY, rowWidth - reserve - m_textGap - textX, block));
      label->put(kFocusableFont, font(lookprop::kListFont));
      label->put(kFocusedFont, font(lookprop::kListFocusedFont));
      label->put(kDisabledFont, font(lookprop::kListDisabledFont));
      putColor(label, kFocusableColor, m_color);
      putColor(label, kFocusedColor, m_focusedColor);
      putColor(label, kDisabledColor, m_disabledColor);
      label->setLineHeight(h, true);
      if (style == 2) {
        label->setMultiLine(true);
        label->setLineSpacing(m_lineSpacing, true);
      } else {
        label->setMultiLine(false);
      }
      // Asks for the label to be laid out again, since its bounds, fonts and line settings have
      // just changed.
      label->setUiLayoutDirty(true);
    } else if (text) {
      // A part that is not a styled text label keeps its own size and is only moved beside the
      // image and centred in height.
      TRectangle b;
      text->getBounds(b);
      text->setBounds(TRectangle(textX, (rowHeight - b.getHeight()) / 2, b.getWidth(), b.getHeight()));
    }
  }
  TScrollBar* bar = list->getScrollBar();
  if (bar) {
    const int v = L.getHeight() - I.getY() - I.getHeight();
    // A bar with a clean layout and without automatic bounds keeps the place and page size it has.
    if (bar->isUiLayoutDirty() || bar->isAutoBounds()) {
      bar->setBounds(TRectangle(L.getWidth() - getBarWidth() - getBarGap(), I.getY(), getBarWidth(), v));
      bar->setPageSize(v);
    }
    TRectangle r0;
    list->getChildAt(0)->getBounds(r0);
    // The height of the first row stands for them all, so the total holds only while the rows are
    // equally high. It is worked out in a wide type and held at the largest int.
    const long long total = static_cast<long long>(r0.getHeight()) * n;
    const int T = total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
    bar->setMaximum(T);
    bar->setLineStep(getScrollStep());
    if (v < T) {
      list->setScrollBarEnabled(true);
      CZimPoint offset;
      list->getScrollPosition(offset);
      int sy = offset.getY();
      if (sy < 0) sy = 0;
      // Pulls the position back when the list has become shorter: with 400 in all and 300 visible,
      // 150 becomes 100. The total is larger than the visible height here, so the result stays
      // above 0.
      if (sy + v > T) sy = T - v;
      offset.setY(sy);
      // List and bar must get the same corrected value, or the thumb and the rows would disagree.
      list->setScrollPosition(offset);
      bar->setValue(sy);
      bar->setUi(getScrollBarLook(), true);
    } else {
      list->setScrollBarEnabled(false);
    }
  }
  if (touch && list->isScrollBarEnabled()) list->setScrollBarAlwaysVisible(true);
  return 1;
}

// Draws the lines inside the row, along its bottom edge: a thickness of 2 in a row from 100 to 140
// gives lines at 138 and 139. It is called after the row is painted, since the row's background
// would cover them.
void YuxsUiList::paintSeparators(CZimGraphics* graphics, const TRectangle& row) {
  if (!m_separators || m_separatorThickness < 1) return;
  TColor saved;
  graphics->getColor(saved);
  graphics->setColor(TColor(static_cast<uint32_t>(m_separatorColor)));
  const int t = m_separatorThickness;
  for (int k = 0; k < t; ++k) {
    const int y = row.getY() + row.getHeight() - (t - k);
    graphics->drawLine(CZimPoint(row.getX(), y), CZimPoint(row.getX() + row.getWidth(), y));
  }
  graphics->setColor(saved);
}

// Works in nested coordinates, first moved to the list's corner and then up by the scroll
// position. Each way out after that must undo both moves, and the clip as well once it has been
// narrowed.
bool YuxsUiList::paint(TComponent* component, CZimGraphics* graphics) {
  auto* list = dynamic_cast<TList*>(component);
  if (!list || !graphics) return false;
  TRectangle B;
  list->getBounds(B);
  bool done = false;
  // The shared frame step can end the painting in two ways: a false result stops it as not
  // painted, and done stops it as already finished.
  if (!paintFrame(list, graphics, B, done)) return false;
  if (done) return true;
  const int n = list->getChildCount();
  if (n < 1) return true;
  graphics->translate(B.getOrigin());
  auto* menuFocus = dynamic_cast<TObjTString*>(get(TString("menuItemUi.showsFocusBar")));
  const bool menu = menuFocus && menuFocus->getString() == TString("true");
  // A look marked for menu use shows the focused row even while the list itself has no focus.
  const int f = list->isFocused() || menu ? list->getFocusIndex() : -1;
  CZimPoint offset;
  list->getScrollPosition(offset);
  const int sy = offset.getY();
  graphics->translate(CZimPoint(0, -sy));
  const TRectangle& I = getOutlineInsets();
  // Because the graphics are moved up by the scroll position, the visible area lies further down
  // in row coordinates: scrolled by 100 with a top inset of 2, it starts at 102.
  const TRectangle content(I.getX(), I.getY() + sy, B.getWidth() - I.getX() - I.getWidth(),
                           B.getHeight() - I.getY() - I.getHeight());
  TRectangle clip, view;
  graphics->getClip(clip);
  // When no row area is visible, the scroll move is undone and the bar may still be painted, so
  // the result tells whether the bar drew anything.
  if (!TRectangle::intersect(view, clip, content)) {
    graphics->translate(CZimPoint(0, sy));
    bool painted = false;
    if (list->isScrollBarEnabled())
      if (TScrollBar* bar = list->getScrollBar(); bar && bar->isVisible()) painted = bar->paint(graphics);
    graphics->translate(CZimPoint(-B.getX(), -B.getY()));
    return painted;
  }
  graphics->setClip(view);
  const bool bar = list->isOption13() && list->isFocusBarVisible();
  const int mode = list->getSelectionMode();
  const int style = list->getItemStyle();
  // Style 2 has a focus bar of its own in the second slot. Rows in the selection modes and menu
  // rows take the first slot whatever the style.
  auto* focusBar = m_refs[style == 2 ? 1 : 0].as<TBackground>();
  auto* plainBar = m_refs[0].as<TBackground>();
  int cw = 0, ch = 0;
  TImage *mNormal = nullptr, *mLit = nullptr, *mOff = nullptr;
  if (mode == TList::MODE_MULTIPLE || mode == TList::MODE_SINGLE) markCell(list, mode, cw, ch, mNormal, mLit, mOff);
  const bool own = list->isShortcutKeys();
  // The rows lie one under the other as the layout put them: the first that
  // reaches into the view is found by halving, and the painting stops at the
  // first that begins below it, so that a step costs the rows in view
  // however long the list is.
  const int viewBottom = view.getY() + view.getHeight();
  int first = 0;
  // Rows before first end at or above the view, and rows from last on reach below its top. With 10
  // rows of 40 and a view from 100, the middles 5, 2 and 1 are tried and the result is row 2, from
  // 80 to 120. This needs the rows in order from top to bottom.
  for (int last = n; first < last;) {
    const int mid = first + (last - first) / 2;
    TRectangle b;
    list->getChildAt(mid)->getBounds(b);
    if (b.getY() + b.getHeight() <= view.getY()) first = mid + 1;
    else last = mid;
  }
  for (int i = first; i < n; ++i) {
    TComponent* child = list->getChildAt(i);
    TRectangle r, meet;
    child->getBounds(r);
    // The lower edge of the view is not part of it, so a row that starts exactly there ends the
    // loop.
    if (r.getY() >= viewBottom) break;
    auto* row = dynamic_cast<TContainer*>(child);
    if (!row) continue;
    if (!TRectangle::intersect(meet, view, r)) continue;
    auto* image = dynamic_cast<TImageLabel*>(row->getChildAt(0));
    TLabel* label = textLabel(row->getChildAt(1));
    if (mode == TList::MODE_MULTIPLE || mode == TList::MODE_SINGLE) {
      const bool lit = bar && i == f;
      if (label) {
        label->setFocusVisible(lit, false);
        // A row can have the focus while no bar is shown. Its label would then draw in the focused
        // state, so the focused entries are given the normal font and colour unless the row is
        // lit.
        putFont(label, kFocusedFont, font(lit ? lookprop::kListFocusedFont : lookprop::kListFont));
        putColor(label, kFocusedColor, lit ? m_focusedColor : m_color);
        // Only the lit row's text may run; the others are set back to their start.
        if (lit) label->updateMarquee(); else label->resetMarquee();
      }
      if (usable(row)) {
        if (image) {
          // Mark and cell are chosen again at each paint, so a moved focus or a changed selection
          // shows without a new layout.
          image->setImage(lit ? mLit : mNormal, false, false);
          if (list->isSelected(i)) image->setImageRect(cw, 0, cw, ch); else image->setImageRect(0, 0, cw, ch);
        }
        row->setFocusVisible(lit, false);
        // The bar is the row's own background for the focused state. Clearing it on the other rows
        // removes the one left from an earlier paint.
        row->setBackgroundForState(lit ? plainBar : nullptr, TComponent::BG_FOCUSED);
      } else if (image) {
        image->setImage(mOff, false, false);
        image->setImageRect(0, 0, cw, ch);
      }
      row->paint(graphics);
      paintSeparators(graphics, r);
      continue;
    }
    // Unlike in the selection modes, a menu look lights the row here even when the list's own
    // focus bar is off.
    const bool lit = (bar || menu) && i == f;
    if (label) {
      label->setFocusVisible(lit, false);
      putFont(label, kFocusedFont, font(lit ? lookprop::kListFocusedFont : lookprop::kListFont));
      putColor(label, kFocusedColor, lit ? m_focusedColor : m_color);
      if (lit) label->updateMarquee(); else label->resetMarquee();
    }
    if (image && mode == TList::MODE_NONE) {
      if (style == 0) {
        // The same items as in layout are left out here, so images that belong to the items are
        // not replaced by a sheet.
        if (!(own && list->hasItemShortcut(i)) && i < m_cellCount)
          setImageKeepRect(image, usable(row) ? img(lit ? lookprop::kListIconSheetFocused : lookprop::kListIconSheet) : img(lookprop::kListIconSheetDisabled));
      } else if (style == 1) {
        setImageKeepRect(image, usable(row) ? img(lit ? lookprop::kListIconFocused : lookprop::kListIcon) : img(lookprop::kListIconDisabled));
      } else if (style == 2) {
        // The frame stands in only where the item has no picture; otherwise the background set by
        // layout holds the picture and must stay.
        if (!list->getItemShortcutImage(i)) {
          TRef frame(imageBackground(usable(row) ? img(lit ? lookprop::kListFrameFocused : lookprop::kListFrame) : img(lookprop::kListFrameDisabled)));
          image->setBackgroundForState(frame.as<TBackground>(), TComponent::BG_NORMAL);
        }
        // The overlay is the part's image and so lies over the picture or frame in the background.
        setImageKeepRect(image, img(lit ? lookprop::kListOverlayFocused : lookprop::kListOverlay));
      }
    }
    row->setFocusVisible(lit, false);
    row->setBackgroundForState(lit ? focusBar : nullptr, TComponent::BG_FOCUSED);
    // The row shown as focused in a menu may itself be in the normal state, so for this one paint
    // the bar, font and colour are put into the normal slots too. The reference keeps the row's
    // real background alive until it is put back.
    TRef setAside;
    const bool menuRow = menu && i == f;
    if (menuRow) {
      setAside = row->getBackgroundForState(TComponent::BG_NORMAL);
      row->setBackgroundForState(plainBar, TComponent::BG_NORMAL);
      if (label) {
        putFont(label, kFocusableFont, font(lookprop::kListFocusedFont));
        putColor(label, kFocusableColor, m_focusedColor);
      }
    }
    row->paint(graphics);
    paintSeparators(graphics, r);
    // Without this step the row would keep its menu look after the focus has moved on. The
    // background comes back as it was, and the label's entries return to the look's normal font
    // and colour.
    if (menuRow) {
      row->setBackgroundForState(setAside.as<TBackground>(), TComponent::BG_NORMAL);
      if (label) {
        putFont(label, kFocusableFont, font(lookprop::kListFont));
        putColor(label, kFocusableColor, m_color);
      }
    }
  }
  // The clip was read in scrolled coordinates, so it goes back before the scroll move is undone.
  // The bar is painted after that, so that it does not move with the rows.
  graphics->setClip(clip);
  graphics->translate(CZimPoint(0, sy));
  paintBar(list, graphics);
  graphics->translate(CZimPoint(-B.getX(), -B.getY()));
  releaseBar(list);
  return true;
}

int YuxsUiList::applyFonts(TComponent* component) {
  auto* list = dynamic_cast<TList*>(component);
  // Changes nothing unless all three item fonts are present. The result is 0 in either case, so it
  // does not tell whether a font was replaced.
  if (!font(lookprop::kListFont) || !font(lookprop::kListFocusedFont) || !font(lookprop::kListDisabledFont)) return 0;
  // These numbers are slots in the array, not property ids of the kind font() takes.
  for (int id : {13, 14, 15}) YuxsUiLabel::replaceFontFace(m_refs[id]);
  // The labels hold the fonts in their own tables, so the replaced ones must be handed out again
  // or the labels would go on using the old ones.
  if (list) applyItemFonts(list);
  return 0;
}

// Only rows with a styled text label are touched, the same choice as in layout. Colours and sizes
// are left for the next layout.
void YuxsUiList::applyItemFonts(TList* list) {
  for (int i = 0; i < list->getChildCount(); ++i) {
    auto* row = dynamic_cast<TContainer*>(list->getChildAt(i));
    TLabel* label = row ? textLabel(row->getChildAt(1)) : nullptr;
    if (!label) continue;
    label->put(kFocusableFont, font(lookprop::kListFont));
    label->put(kFocusedFont, font(lookprop::kListFocusedFont));
    label->put(kDisabledFont, font(lookprop::kListDisabledFont));
  }
}

// Holds only the plain values. The row count, the cell count and the references are not in it, so
// storeField, clone and initProperties each deal with them separately.
std::span<const lookrecord::Member<YuxsUiList>> YuxsUiList::members() {
  static constexpr lookrecord::Member<YuxsUiList> kMembers[] = {
      lookrecord::bind(restab::kListLook.field("evenColor"), &YuxsUiList::m_evenColor),
      lookrecord::bind(restab::kListLook.field("oddColor"), &YuxsUiList::m_oddColor),
      lookrecord::bind(restab::kListLook.field("separatorColor"), &YuxsUiList::m_separatorColor),
      lookrecord::bind(restab::kListLook.field("rowHeight"), &YuxsUiList::m_rowHeight),
      lookrecord::bind(restab::kListLook.field("thumbnailRowHeight"), &YuxsUiList::m_thumbRowHeight),
      lookrecord::bind(restab::kListLook.field("imageMargin"), &YuxsUiList::m_imageMargin),
      lookrecord::bind(restab::kListLook.field("spareMetric"), &YuxsUiList::m_spare),
      lookrecord::bind(restab::kListLook.field("textGap"), &YuxsUiList::m_textGap),
      lookrecord::bind(restab::kListLook.field("lineSpacing"), &YuxsUiList::m_lineSpacing),
      lookrecord::bind(restab::kListLook.field("textLines"), &YuxsUiList::m_textLines),
      lookrecord::bind(restab::kListLook.field("sheetColumns"), &YuxsUiList::m_columns),
      lookrecord::bind(restab::kListLook.field("color"), &YuxsUiList::m_color),
      lookrecord::bind(restab::kListLook.field("focusedColor"), &YuxsUiList::m_focusedColor),
      lookrecord::bind(restab::kListLook.field("disabledColor"), &YuxsUiList::m_disabledColor),
      lookrecord::bind(restab::kListLook.field("alternatingRows"), &YuxsUiList::m_alternating),
      lookrecord::bind(restab::kListLook.field("separators"), &YuxsUiList::m_separators),
      lookrecord::bind(restab::kListLook.field("separatorThickness"), &YuxsUiList::m_separatorThickness),
  };
  return kMembers;
}

void YuxsUiList::storeField(const restab::LookField& f, lookrecord::Value& v) {
  // The table is tried first; what it does not know is either the row count or one of the
  // references.
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kListSheetRows:
      m_rows = v.word;
      // The columns must have been stored before the rows, because the product is formed only
      // here: 4 columns and 3 rows give 12 cells, and items from index 12 on get none.
      m_cellCount = m_columns * m_rows;
      break;
    default:
      // The range test keeps the slot index inside the run of references; other ids are passed
      // over.
      if (f.propertyId >= lookprop::kListFocusBar && f.propertyId <= lookprop::kListFrameDisabled) lookrecord::keep(m_refs[f.propertyId - lookprop::kListFocusBar], v);
      break;
  }
}

int YuxsUiList::readSkin(TObject* stream) {
  // The scroll pane's part is read first from the same stream, so the order must follow the
  // record's. If it fails, the list's part is not tried.
  if (!YuxsUiScrollPane::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kListLook, this);
}

int YuxsUiList::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiList*>(target);
  if (!t || !YuxsUiScrollPane::clone(t)) return 0;
  // Copies the 41 references and not the objects, so both looks share images and fonts. A later
  // font replacement puts a new object into one look's slot and leaves the other's alone.
  for (int i = 0; i <= 40; ++i) t->m_refs[i] = m_refs[i];
  lookrecord::copy(this, t, members());
  // Copied by hand because neither count is in the member table; without them the copy would show
  // no sheet icons.
  t->m_rows = m_rows;
  t->m_cellCount = m_cellCount;
  return 1;
}

bool YuxsUiList::initProperties() {
  YuxsUiScrollPane::initProperties();
  // Ties a property id to its slot by the same subtraction as img() and font(). The code passed
  // with it differs by kind: one for focus bars, one for images and one for fonts.
  auto ref = [this](int id, int code) { defineProperty(id, code, &m_refs[id - lookprop::kListFocusBar]); };
  ref(lookprop::kListFocusBar, 8);
  ref(lookprop::kListThumbnailFocusBar, 8);
  for (int id : {lookprop::kListIconSheet, lookprop::kListIconSheetFocused, lookprop::kListIconSheetDisabled, lookprop::kListSingleMark, lookprop::kListSingleMarkFocused, lookprop::kListSingleMarkDisabled, lookprop::kListMultiMark, lookprop::kListMultiMarkFocused, lookprop::kListMultiMarkDisabled, lookprop::kListIcon, lookprop::kListIconFocused, lookprop::kListIconDisabled, lookprop::kListFrame, lookprop::kListFrameFocused,
                 lookprop::kListOverlay, lookprop::kListOverlayFocused, lookprop::kListFrameDisabled})
    ref(id, 10);
  for (int id : {lookprop::kListFont, lookprop::kListFocusedFont, lookprop::kListDisabledFont}) ref(id, 11);
  lookrecord::define(this, members());
  // The cell count is a property in its own right, although storeField also derives it from the
  // columns and rows.
  defineProperty(lookprop::kListCellCount, 0, &m_cellCount);
  defineProperty(lookprop::kListSheetRows, 0, &m_rows);
  return true;
}
