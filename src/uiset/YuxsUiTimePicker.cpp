/*
 * Turns skin values and image sizes into the geometry of a time dialog, then draws and hit-tests
 * with that geometry. Reading the skin fills the sizes and image strips, layout derives the origin
 * m_x0, m_y0 from them, and paint, highlightX and contains measure from it. Layout therefore has
 * to run after the skin is read and before painting or hit-testing. One member table serves
 * storing, copying and property definition, with the nested button look handled beside it.
 */
#include "uiset/YuxsUiTimePicker.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiButton.h"
#include "widgets/LookProperties.h"
#include "widgets/TButton.h"
#include "widgets/TTimePicker.h"

namespace {

int widthOf(const TRef& image) { return image ? image.as<TImage>()->getWidth() : 0; }
int heightOf(const TRef& image) { return image ? image.as<TImage>()->getHeight() : 0; }

// Frame `index` of a strip cut into `frames` equal frames side by side; a
// strip too narrow for its frames is not drawn.
void drawFrame(CZimGraphics* g, TImage* strip, int frames, int index, int x, int y) {
  if (!strip || frames <= 0) return;
  // Whole division drops the remainder: a strip 103 wide cut into 10 frames gives w = 10, frame 7
  // is taken from x = 70, and the last 3 columns stay unused.
  const int w = strip->getWidth() / frames;
  if (w <= 0 || index < 0 || index >= frames) return;
  g->drawImageRect(CZimPoint(x, y), strip, TRectangle(index * w, 0, w, strip->getHeight()), 0, false);
}

TRectangle boundsOf(TComponent* c) {
  TRectangle r;
  if (c) c->getBounds(r);
  return r;
}

}  // namespace

// The button look exists from construction on, because storeField and clone use it without a null
// check.
YuxsUiTimePicker::YuxsUiTimePicker() : m_buttonLook(new YuxsUiButton()) {}

YuxsUiButton* YuxsUiTimePicker::getButtonLook() const { return m_buttonLook.as<YuxsUiButton>(); }

int YuxsUiTimePicker::highlightX(int part) const {
  // Half the difference centres the highlight and is negative when it is wider than the cell. With
  // m_x0 = 10, cells of 20, a highlight of 24 and a separator of 8, part 3 gives 68 here and 76
  // after the next step.
  int hx = m_x0 + part * m_cellWidth + (m_cellWidth - widthOf(m_highlight)) / 2;
  if (part > 2) hx += m_separatorWidth;
  return hx;
}

int YuxsUiTimePicker::layout(TComponent* component) {
  auto* picker = dynamic_cast<TTimePicker*>(component);
  if (!picker) return YuxsUiDialog::layout(component);
  TButton* ok = picker->getOkButton();
  TButton* cancel = picker->getCancelButton();
  if (ok) ok->setUi(getButtonLook(), true);
  if (cancel) cancel->setUi(getButtonLook(), true);
  const TRectangle D = getBoxOnScreen(picker);
  picker->setBounds(D);
  if (TContainer* client = picker->getClientContainer())
    client->setBounds(TRectangle(0, 0, D.getWidth(), D.getHeight()));
  const TRectangle& M = getClientMargins();
  const int arrows = heightOf(m_highlight) + 2 * m_arrowGap + heightOf(m_downArrow) + heightOf(m_upArrow);
  m_y0 = M.getY() + (D.getHeight() - m_buttonHeight - m_bottomSpace - arrows) / 2;
  m_x0 = (D.getWidth() - (5 * m_cellWidth + m_separatorWidth)) / 2;
  // Both buttons and their gap are centred as one block: a width of 200, buttons of 70 and a gap
  // of 10 put OK at 25 and Cancel at 105.
  const int bx = (D.getWidth() - 2 * m_buttonWidth - m_buttonGap) / 2;
  // The margins rectangle holds left, top, right and bottom, so getHeight() is the bottom margin
  // here.
  const int by = D.getHeight() - m_buttonHeight - M.getHeight();
  if (ok) ok->setBounds(TRectangle(bx, by, m_buttonWidth, m_buttonHeight));
  if (cancel) cancel->setBounds(TRectangle(bx + m_buttonWidth + m_buttonGap, by, m_buttonWidth, m_buttonHeight));
  return 1;
}

bool YuxsUiTimePicker::paint(TComponent* component, CZimGraphics* graphics) {
  auto* picker = dynamic_cast<TTimePicker*>(component);
  if (!picker || !graphics) return false;
  paintBackground(picker, graphics);
  const TRectangle B = boundsOf(picker);
  TRectangle clip;
  graphics->getClip(clip);
  graphics->translate(CZimPoint(B.getX(), B.getY()));
  graphics->setClip(TRectangle(0, 0, B.getWidth(), B.getHeight()));

  int h = picker->getHour12();
  // Hour 0 of the 12-hour clock is shown as 12.
  if (h == 0) h = 12;
  const int m = picker->getMinute();
  const int p = picker->getSelectedField();
  auto* digits = m_digits.as<TImage>();
  const int dw = digits ? digits->getWidth() / 10 : 0;
  const int dh = heightOf(m_digits);
  const int hw = widthOf(m_highlight);
  const int hh = heightOf(m_highlight);
  // Digits are centred on the highlight's height; the AM/PM image and the separator share this top
  // edge and are not centred by their own heights.
  const int rowY = m_y0 + (hh - dh) / 2;

  if (TContainer* client = picker->getClientContainer()) client->paint(graphics);

  int x = m_x0;
  if (auto* amPm = m_amPm.as<TImage>()) {
    drawFrame(graphics, amPm, 2, picker->isPm() ? 1 : 0, x + (dw - amPm->getWidth() / 2) / 2, rowY);
    x += m_cellWidth;
  }
  // x is captured by reference, so each digit moves the drawing position one cell on for whatever
  // follows. Values below 10 keep their leading zero: 7 draws frames 0 and 7.
  const auto twoDigits = [&](int value) {
    if (!digits) return;
    drawFrame(graphics, digits, 10, value / 10, x + (m_cellWidth - dw) / 2, rowY);
    x += m_cellWidth;
    drawFrame(graphics, digits, 10, value % 10, x + (m_cellWidth - dw) / 2, rowY);
    x += m_cellWidth;
  };
  twoDigits(h);
  if (auto* separator = m_separator.as<TImage>()) {
    graphics->drawImage(CZimPoint(x + (m_separatorWidth - separator->getWidth()) / 2, rowY), separator, nullptr, 0);
    x += m_separatorWidth;
  }
  twoDigits(m);

  // The highlight goes over the digits already drawn, so an opaque image would hide them. The
  // arrows are placed from it and are not drawn without it.
  if (auto* highlight = m_highlight.as<TImage>()) {
    const int hx = highlightX(p);
    graphics->drawImage(CZimPoint(hx, m_y0), highlight, nullptr, 0);
    if (auto* up = m_upArrow.as<TImage>())
      drawFrame(graphics, up, 2, picker->isUpPressed() ? 1 : 0, hx + (hw - up->getWidth() / 2) / 2,
                m_y0 - up->getHeight() - m_arrowGap);
    if (auto* down = m_downArrow.as<TImage>())
      drawFrame(graphics, down, 2, picker->isDownPressed() ? 1 : 0, hx + (hw - down->getWidth() / 2) / 2,
                m_y0 + hh + m_arrowGap);
  }
  graphics->setClip(clip);
  graphics->translate(CZimPoint(-B.getX(), -B.getY()));
  return true;
}

int YuxsUiTimePicker::contains(TComponent* component, const CZimPoint& point) {
  auto* picker = dynamic_cast<TTimePicker*>(component);
  if (!picker) return YuxsUiDialog::contains(component, point);
  if (TButton* ok = picker->getOkButton(); ok && boundsOf(ok).contains(point)) return TTimePicker::PART_OK;
  if (TButton* cancel = picker->getCancelButton(); cancel && boundsOf(cancel).contains(point))
    return TTimePicker::PART_CANCEL;
  const int hw = widthOf(m_highlight);
  const int hh = heightOf(m_highlight);
  const int hx = highlightX(picker->getSelectedField());
  const int up = heightOf(m_upArrow);
  const int down = heightOf(m_downArrow);
  // Tested before the cells, so a point on the selected cell's highlight answers the drag area,
  // not that cell's field.
  if (TRectangle(hx, m_y0, hw, hh).contains(point)) return TTimePicker::PART_DRAG_AREA;
  // The touch box is taller than the arrow: with m_y0 = 100, an arrow 20 high and a gap of 5, the
  // image covers 75 to 95 and the box 70 to 100.
  if (TRectangle(hx, m_y0 - 2 * m_arrowGap - up, hw, up + 2 * m_arrowGap).contains(point)) return TTimePicker::PART_UP;
  if (TRectangle(hx, m_y0 + hh, hw, down + 2 * m_arrowGap).contains(point)) return TTimePicker::PART_DOWN;
  for (int part = 0; part < TTimePicker::kFieldCount; ++part) {
    int x = m_x0 + part * m_cellWidth;
    if (part > 2) x += m_separatorWidth;
    if (TRectangle(x, m_y0, hw, hh).contains(point)) return TTimePicker::PART_FIRST_FIELD + part;
  }
  return 0;
}

// m_x0 and m_y0 are absent because layout computes them; a cloned look needs a layout of its own
// before it paints.
std::span<const lookrecord::Member<YuxsUiTimePicker>> YuxsUiTimePicker::members() {
  static constexpr lookrecord::Member<YuxsUiTimePicker> kMembers[] = {
      lookrecord::bind(restab::kTimePickerLook.field("buttonHeight"), &YuxsUiTimePicker::m_buttonHeight),
      lookrecord::bind(restab::kTimePickerLook.field("buttonWidth"), &YuxsUiTimePicker::m_buttonWidth),
      lookrecord::bind(restab::kTimePickerLook.field("buttonGap"), &YuxsUiTimePicker::m_buttonGap),
      // Images are stored as read.
      lookrecord::bindStoredWhenNull(restab::kTimePickerLook.field("upArrow"), &YuxsUiTimePicker::m_upArrow),
      lookrecord::bindStoredWhenNull(restab::kTimePickerLook.field("downArrow"), &YuxsUiTimePicker::m_downArrow),
      lookrecord::bindStoredWhenNull(restab::kTimePickerLook.field("highlight"), &YuxsUiTimePicker::m_highlight),
      lookrecord::bindStoredWhenNull(restab::kTimePickerLook.field("digits"), &YuxsUiTimePicker::m_digits),
      lookrecord::bindStoredWhenNull(restab::kTimePickerLook.field("amPm"), &YuxsUiTimePicker::m_amPm),
      lookrecord::bindStoredWhenNull(restab::kTimePickerLook.field("separator"), &YuxsUiTimePicker::m_separator),
      lookrecord::bind(restab::kTimePickerLook.field("cellWidth"), &YuxsUiTimePicker::m_cellWidth),
      lookrecord::bind(restab::kTimePickerLook.field("separatorWidth"), &YuxsUiTimePicker::m_separatorWidth),
      lookrecord::bind(restab::kTimePickerLook.field("arrowGap"), &YuxsUiTimePicker::m_arrowGap),
      lookrecord::bind(restab::kTimePickerLook.field("bottomSpace"), &YuxsUiTimePicker::m_bottomSpace),
  };
  return kMembers;
}

void YuxsUiTimePicker::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kTimePickerButtonLook:
      // The button look reads its own record from the same reader, so a failure inside it has to
      // mark the outer read as failed too.
      if (!getButtonLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    case lookprop::kDialogBox: setBoxRect(v.rect); break;
    default: break;
  }
}

int YuxsUiTimePicker::readSkin(TObject* stream) {
  // The dialog's part comes first in the stream, so the order of these two reads must match the
  // data.
  if (!YuxsUiDialog::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kTimePickerLook, this);
}

int YuxsUiTimePicker::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiTimePicker*>(target);
  if (!t || !YuxsUiDialog::clone(t)) return 0;
  // Contents are copied into the target's own button look, so the two pickers' looks do not end up
  // sharing one.
  getButtonLook()->clone(t->getButtonLook());
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiTimePicker::initProperties() {
  YuxsUiDialog::initProperties();
  lookrecord::define(this, members());
  defineProperty(lookprop::kTimePickerButtonLook, 9, &m_buttonLook);
  return true;
}
