/*
 * Arranges a picker dialog: title and page number, a grid of labelled pictures and an input field
 * under it. Layout runs from the outside in, since the title and client bounds it reads must be
 * settled before the parts are placed, and the content must be chosen before the grid is filled.
 * Fields come from the skin in two ways, through the member table or by name, and the ones stored
 * by name have to be copied by hand in clone. The default texts are read last, from a string array
 * apart from the look record.
 */
#include "uiset/YuxsUiStandardDialog.h"

#include <string_view>

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiImageLabel.h"
#include "uiset/YuxsUiLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TTextField.h"

namespace {

// The order must match m_inputBackgrounds, where storeField puts inputBackground at 0,
// inputFocusableBackground at 1 and inputFocusedBackground at 2; dressInputField pairs the two
// arrays by index.
constexpr int kInputBackgroundIds[3] = {lookprop::kTextFieldDisabledBackground, lookprop::kTextFieldNormalBackground, lookprop::kTextFieldFocusedBackground};
constexpr int kItemPlacement = 416;
constexpr int kLeftMiddle = 17;

// Without a font the width is 0, and the label measured with it gets no width either.
int textWidth(TFont* font, const TString& text) { return font ? font->getStringWidth(text.c_str(), text.length()) : 0; }

}  // namespace

YuxsUiStandardDialog::YuxsUiStandardDialog() : m_defaultItems(new TObjectVector()) {}

TObjectVector* YuxsUiStandardDialog::getDefaultItems() const { return m_defaultItems.as<TObjectVector>(); }

int YuxsUiStandardDialog::layout(TComponent* component) {
  auto* dialog = dynamic_cast<TStandardDialog*>(component);
  if (!dialog) return YuxsUiDialog::layout(component);
  layoutAtBox(dialog);

  TObjectVector* content = dialog->getContent();
  // Null and empty content are treated alike. This has to happen before layoutItems, which takes
  // its texts from the dialog's content.
  if ((!content || content->size() == 0) && getDefaultItems() && getDefaultItems()->size() > 0)
    dialog->setContent(getDefaultItems());

  // The page label beside the title, both centred together in the bar.
  TContainer* bar = dialog->getTitleBar();
  auto* page = bar ? dynamic_cast<TImageLabel*>(bar->findComponentById(TStandardDialog::ID_TITLE_LABEL)) : nullptr;
  TImageLabel* title = dialog->getTitleLabel();
  // If the lookup yields the title label itself, the step is skipped; otherwise the page number
  // would overwrite the title's text.
  if (page && page != title) {
    if (getTitleLook()) page->setUi(getTitleLook(), true);
    TString pageText(" (");
    pageText += TString::valueOf(dialog->getPage());
    pageText += "/";
    pageText += TString::valueOf(dialog->getPageCount());
    pageText += ")";
    page->setText(pageText);
    page->setImage(nullptr, false, false);
    if (title) {
      TFont* font = getTitleLook() ? getTitleLook()->getFont() : nullptr;
      const int w2 = textWidth(font, title->getText());
      const int w1 = textWidth(font, page->getText());
      TRectangle t;
      title->getBounds(t);
      // Title and page are centred as one run of text: in a width of 200, texts 80 and 40 wide
      // give x = 40, so the title covers 40 to 120 and the page 120 to 160.
      const int x = (t.getWidth() - w2 - w1) / 2;
      title->setBounds(TRectangle(x, t.getY(), w2, t.getHeight()));
      page->setBounds(TRectangle(x + w2, t.getY(), w1, t.getHeight()));
    }
  }

  if (TContainer* client = dialog->getClientContainer()) {
    TRectangle CB;
    client->getBounds(CB);
    // The top margin counts twice, above the grid and as the gap between grid and field. With a
    // client height of 300, a top margin of 8, a bottom margin of 6 and an input height of 24, the
    // grid is 300 - 16 - 24 - 6 = 254 high and ends at 262, and the field starts at 270.
    const TRectangle& m = m_contentMargins;  // left, top, right, bottom
    if (TComponent* grid = client->findComponentById(TStandardDialog::ID_GRID))
      grid->setBounds(TRectangle(m.getX(), m.getY(), CB.getWidth() - m.getX() - m.getWidth(),
                                 CB.getHeight() - 2 * m.getY() - m_inputHeight - m.getHeight()));
    if (TComponent* field = client->findComponentById(TStandardDialog::ID_EDIT_FIELD))
      field->setBounds(TRectangle(m_inputMargin, CB.getHeight() - m_inputHeight - m.getHeight(),
                                  CB.getWidth() - 2 * m_inputMargin, m_inputHeight));
  }
  layoutItems(dialog);
  dressInputField(dialog);
  return 1;
}

void YuxsUiStandardDialog::layoutItems(TStandardDialog* dialog) {
  TContainer* grid = dialog->getGrid();
  if (!grid || grid->getChildCount() == 0) return;
  const int columns = dialog->getStyle() == 2 ? 3 : 2;
  const int perPage = dialog->getStyle() == 2 ? 12 : 8;
  // Pages count from 1: page 2 of style 2 starts at item 12, and page 2 of the other styles at
  // item 8.
  const int first = (dialog->getPage() - 1) * perPage;
  auto* sheet = m_itemSheet.as<TImage>();
  // A sheet whose columns or rows the skin leaves at 0 gives no cells.
  const bool cells = sheet && m_sheetColumns > 0 && m_sheetRows > 0;
  const int cw = cells ? sheet->getWidth() / m_sheetColumns : 0;
  const int ch = cells ? sheet->getHeight() / m_sheetRows : 0;

  // All items share one look, cloned from whatever look the first child has now and then
  // overridden. After an earlier layout that is the look set here before, so the overrides are
  // applied afresh each time.
  TRef itemLook(new YuxsUiImageLabel());
  auto* L = itemLook.as<YuxsUiImageLabel>();
  if (TComponentUi* own = grid->getChildAt(0) ? grid->getChildAt(0)->getUi() : nullptr) own->clone(L);
  const int zero = 0;
  L->setProperty(lookprop::kLabelFocusableColor, &zero);
  if (m_itemFont) L->setProperty(lookprop::kLabelFont, m_itemFont.get());
  L->setProperty(lookprop::kLabelDisabledColor, &m_itemColor);
  // Half a cell is kept free to the right of the picture: a sheet 96 wide with 4 columns gives
  // cells of 24 and a margin of 12. Without cells cw is 0 and there is no margin.
  const TRectangle margins(0, 0, cw / 2, 0);
  L->setProperty(lookprop::kImageLabelImageMargins, &margins);

  TObjectVector* content = dialog->getContent();
  int sx = 0, sy = 0, inRow = 0;
  for (int i = 0; i < perPage; ++i) {
    // A grid smaller than the style asks for has no such child: skipped.
    auto* item = i < grid->getChildCount() ? dynamic_cast<TImageLabel*>(grid->getChildAt(i)) : nullptr;
    if (item) {
      item->setUi(L, true);
      item->setImagePlacement(kItemPlacement);
      if (cells) {
        item->setImage(sheet, true, false);
        item->setImageRect(sx, sy, cw, ch);
      }
      auto* text = content ? dynamic_cast<TObjTString*>(content->elementAt(first + i)) : nullptr;
      // The labels are reused from page to page, so a slot past the end of the content must be
      // emptied and hidden. With 10 items and 8 per page, page 2 shows slots 0 and 1 and hides the
      // other six.
      if (text && first + i < content->size()) {
        item->setText(text->getString());
        item->setVisible(true);
      } else {
        item->setText(TString());
        item->setVisible(false);
      }
      // Slots fill row by row. With 2 columns, items of 100 by 20 and gaps of 4 and 2, slot 5 is
      // row 2, column 1, and lands at 104, 44.
      const int row = i / columns, column = i % columns;
      item->setBounds(TRectangle((m_itemWidth + m_itemHGap) * column, (m_itemHeight + m_itemVGap) * row, m_itemWidth,
                                 m_itemHeight));
      item->setAlignment(kLeftMiddle);
    }
    // The sheet is walked row by row, also past a slot without a label, so slot i keeps cell i.
    // The walk restarts at the first cell in each layout, so the picture depends on the slot and
    // not on the item's index in the content.
    if (cells) {
      sx += cw;
      if (++inRow == m_sheetColumns) {
        inRow = 0;
        sx = 0;
        sy += ch;
      }
    }
  }
}

void YuxsUiStandardDialog::dressInputField(TStandardDialog* dialog) {
  TComponent* field = dialog->findComponentById(TStandardDialog::ID_EDIT_FIELD);
  TComponentUi* own = field ? field->getUi() : nullptr;
  if (!own) return;
  // The properties are set on what getInstance gives, and that look then replaces the field's own.
  TRef copy(own->getInstance(true));
  auto* look = copy.as<TComponentUi>();
  if (!look) return;
  // Only what the skin gives replaces the field look's own values.
  for (int i = 0; i < 3; ++i)
    if (m_inputBackgrounds[i]) look->setProperty(kInputBackgroundIds[i], m_inputBackgrounds[i].get());
  if (m_inputFont) look->setProperty(lookprop::kTextFieldFont, m_inputFont.get());
  // A rectangle has no null state to test, so unlike the backgrounds and the font the text insets
  // are replaced every time.
  look->setProperty(lookprop::kTextFieldTextInsets, &m_inputRect);
  field->setUi(look, true);
}

// The result is false on every path, even after the background was painted, so it does not tell
// whether anything was drawn.
bool YuxsUiStandardDialog::paint(TComponent* component, CZimGraphics* graphics) {
  if (!component || !graphics) return false;
  // The background only inside the box (an empty box paints none), and
  // never outside the area being repainted.
  TRectangle saved, clip;
  graphics->getClip(saved);
  if (TRectangle::intersect(clip, saved, getBoxOnScreen(dynamic_cast<TWindow*>(component)))) {
    graphics->setClip(clip);
    paintBackground(component, graphics);
    graphics->setClip(saved);
  }
  return false;
}

int YuxsUiStandardDialog::applyFonts(TComponent* component) {
  (void)component;
  // Nothing is replaced unless both fonts are present. Both calls are made before their results
  // are combined; joined directly with ||, a success on the first would skip the second.
  if (!m_itemFont || !m_inputFont) return 0;
  const int a = YuxsUiLabel::replaceFontFace(m_itemFont);
  const int b = YuxsUiLabel::replaceFontFace(m_inputFont);
  return a || b ? 1 : 0;
}

std::span<const lookrecord::Member<YuxsUiStandardDialog>> YuxsUiStandardDialog::members() {
  static constexpr lookrecord::Member<YuxsUiStandardDialog> kMembers[] = {
      lookrecord::bind(restab::kStandardDialogLook.field("itemSheet"), &YuxsUiStandardDialog::m_itemSheet),
      lookrecord::bind(restab::kStandardDialogLook.field("contentMargins"), &YuxsUiStandardDialog::m_contentMargins),
      lookrecord::bind(restab::kStandardDialogLook.field("itemColor"), &YuxsUiStandardDialog::m_itemColor),
      lookrecord::bind(restab::kStandardDialogLook.field("inputMargin"), &YuxsUiStandardDialog::m_inputMargin),
      lookrecord::bind(restab::kStandardDialogLook.field("inputHeight"), &YuxsUiStandardDialog::m_inputHeight),
      lookrecord::bind(restab::kStandardDialogLook.field("sheetColumns"), &YuxsUiStandardDialog::m_sheetColumns),
      lookrecord::bind(restab::kStandardDialogLook.field("sheetRows"), &YuxsUiStandardDialog::m_sheetRows),
  };
  return kMembers;
}

void YuxsUiStandardDialog::storeField(const restab::LookField& f, lookrecord::Value& v) {
  // Fields without a property id are told apart by name and are not in the member table. Adding
  // one takes a line here and another in clone.
  if (f.propertyId == 0) {
    const std::string_view name = f.name;
    if (name == "itemWidth") m_itemWidth = v.word;
    else if (name == "itemHeight") m_itemHeight = v.word;
    else if (name == "itemHGap") m_itemHGap = v.word;
    else if (name == "itemVGap") m_itemVGap = v.word;
    else if (name == "itemFont") m_itemFont = v.object;  // stored even when none
    else if (name == "inputBackground") lookrecord::keep(m_inputBackgrounds[0], v);
    else if (name == "inputFocusableBackground") lookrecord::keep(m_inputBackgrounds[1], v);
    else if (name == "inputFocusedBackground") lookrecord::keep(m_inputBackgrounds[2], v);
    else if (name == "inputFont") lookrecord::keep(m_inputFont, v);
    else if (name == "inputRect") m_inputRect = v.rect;
    return;
  }
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    // The box belongs to the dialog base, so it goes through the base's setter.
    case lookprop::kDialogBox: setBoxRect(v.rect); break;
    default: break;
  }
}

int YuxsUiStandardDialog::readSkin(TObject* stream) {
  if (!YuxsUiDialog::readSkin(stream)) return 0;
  if (!lookrecord::read(stream, restab::kStandardDialogLook, this)) return 0;
  auto* reader = dynamic_cast<TResourceFileReader*>(stream);
  int count = 0;
  // The array is optional, and loading succeeds without it. The caller owns it and frees it once
  // the texts are copied; an empty text becomes a single space. Items are appended to the existing
  // vector, so the count is taken from the vector and not from the array.
  TString* texts = reader->readStringArray(ZimResourceId::make(1, kDefaultItemsLocalId), count);
  if (texts) {
    for (int i = 0; i < count; ++i)
      getDefaultItems()->add(new TObjTString(texts[i].isEmpty() ? TString(" ") : texts[i]));
    delete[] texts;
    m_defaultItemCount = getDefaultItems()->size();
  }
  return 1;
}

int YuxsUiStandardDialog::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiStandardDialog*>(target);
  if (!t || !YuxsUiDialog::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  // Every metric goes with the copy: a copy without the item and input
  // metrics would lay the grid out with items of no size.
  t->m_itemWidth = m_itemWidth;
  t->m_itemHeight = m_itemHeight;
  t->m_itemHGap = m_itemHGap;
  t->m_itemVGap = m_itemVGap;
  t->m_itemFont = m_itemFont;
  for (int i = 0; i < 3; ++i) t->m_inputBackgrounds[i] = m_inputBackgrounds[i];
  t->m_inputFont = m_inputFont;
  t->m_inputRect = m_inputRect;
  t->m_defaultItemCount = m_defaultItemCount;
  // The copy refers to the same vector of default items, in place of the one its constructor made,
  // so items added through either look show up in both.
  t->m_defaultItems = m_defaultItems;
  return 1;
}

bool YuxsUiStandardDialog::initProperties() {
  YuxsUiDialog::initProperties();
  // Only the fields in the member table become properties; the item metrics and input dressing
  // stored by name do not.
  lookrecord::define(this, members());
  return true;
}
