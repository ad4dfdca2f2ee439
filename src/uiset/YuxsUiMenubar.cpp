/*
 * Splits a bar's width into equal cells, paints them and maps a pen position back to a cell index.
 * layout notes whether the bar has a more button, and computeCells turns that and the item count
 * into a shared cell count and width. paint recomputes both for the current width but keeps the
 * button flag of the last layout, while contains uses the stored width as it stands. A layout
 * therefore has to come first, and the stored state is that of the bar handled last.
 */
#include "uiset/YuxsUiMenubar.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TMenubar.h"

// The more button counts as one more cell. At width 240, three cells are 80 wide each; a lone cell
// is 120 wide and cellX places it at 120. With no cells the width is 0, which avoids a division by
// zero.
void YuxsUiMenubar::computeCells(TMenubar* bar, int width) {
  m_items = bar->getItemCount();
  m_cells = m_items + (m_more ? 1 : 0);
  m_cellWidth = m_cells == 1 ? width / 2 : m_cells > 1 ? width / m_cells : 0;
}

int YuxsUiMenubar::layout(TComponent* component) {
  auto* bar = dynamic_cast<TMenubar*>(component);
  if (!bar) return 1;
  TRectangle b;
  bar->getBounds(b);
  m_more = bar->hasMoreButton();
  computeCells(bar, b.getWidth());
  return 1;
}

bool YuxsUiMenubar::paint(TComponent* component, CZimGraphics* graphics) {
  auto* bar = dynamic_cast<TMenubar*>(component);
  if (!bar || !graphics) return false;
  TRectangle b, saved, clip;
  bar->getBounds(b);
  const int W = b.getWidth(), H = b.getHeight();
  graphics->translate(CZimPoint(b.getX(), b.getY()));
  graphics->getClip(saved);
  if (!TRectangle::intersect(clip, saved, TRectangle(0, 0, W, H))) {
    graphics->translate(CZimPoint(-b.getX(), -b.getY()));
    return false;
  }
  graphics->setClip(clip);
  computeCells(bar, W);
  const int n = m_cells, w = m_cellWidth, m = m_items;
  if (auto* bg = m_background.as<TBackground>()) graphics->drawBackgroundRect(bg, TRectangle(0, 0, W, H));
  if (auto* sep = m_separator.as<TImage>(); sep && n != 0) {
    // Separators are centred on cell borders: three cells of 80 get two, at 80 and 160. A lone
    // cell gets one at its left edge.
    const int times = n == 1 ? 1 : n - 1;
    for (int i = 0; i < times; ++i)
      graphics->drawImage(CZimPoint(w * (i + 1) - sep->getWidth() / 2, (H - sep->getHeight()) / 2), sep, nullptr, 0);
  }
  const int p = bar->getPressedIndex();
  if (auto* pressed = m_pressedBackground.as<TBackground>(); pressed && p >= 0 && p < n)
    graphics->drawBackgroundRect(pressed, TRectangle(cellX(p), 0, w, H));
  for (int i = 0; i < m; ++i)
    if (TImage* image = bar->getItemImage(i, i == p))
      graphics->drawImage(CZimPoint(cellX(i) + (w - image->getWidth()) / 2, (H - image->getHeight()) / 2), image,
                          nullptr, 0);
  // The more button's index equals the item count, since its cell follows the last item.
  if (m_more && m_moreImage) {
    auto* image = (p == m ? m_pressedMoreImage : m_moreImage).as<TImage>();
    if (image)
      graphics->drawImage(CZimPoint(cellX(m) + (w - image->getWidth()) / 2, (H - image->getHeight()) / 2), image,
                          nullptr, 0);
  }
  // The saved clip was read after the translation, so it goes back before the translation is
  // undone.
  graphics->setClip(saved);
  graphics->translate(CZimPoint(-b.getX(), -b.getY()));
  return true;
}

int YuxsUiMenubar::contains(TComponent* component, const CZimPoint& point) {
  auto* bar = dynamic_cast<TMenubar*>(component);
  if (!bar) return -1;
  TRectangle b;
  bar->getBounds(b);
  const int n = bar->getItemCount() + (bar->hasMoreButton() ? 1 : 0);
  for (int i = 0; i < n; ++i)
    if (TRectangle(cellX(i), 0, m_cellWidth, b.getHeight()).contains(point.x, point.y)) return i;
  return -1;
}

std::span<const lookrecord::Member<YuxsUiMenubar>> YuxsUiMenubar::members() {
  static constexpr lookrecord::Member<YuxsUiMenubar> kMembers[] = {
      lookrecord::bind(restab::kMenubarLook.field("background"), &YuxsUiMenubar::m_background),
      lookrecord::bind(restab::kMenubarLook.field("pressedBackground"), &YuxsUiMenubar::m_pressedBackground),
      lookrecord::bind(restab::kMenubarLook.field("separator"), &YuxsUiMenubar::m_separator),
      lookrecord::bind(restab::kMenubarLook.field("moreImage"), &YuxsUiMenubar::m_moreImage),
      lookrecord::bind(restab::kMenubarLook.field("pressedMoreImage"), &YuxsUiMenubar::m_pressedMoreImage),
  };
  return kMembers;
}

void YuxsUiMenubar::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiMenubar::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kMenubarLook, this); }

int YuxsUiMenubar::clone(TComponentUi* target) {
  // A target of another class is left untouched and answers 0.
  auto* t = dynamic_cast<YuxsUiMenubar*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiMenubar::initProperties() {
  lookrecord::define(this, members());
  return true;
}
