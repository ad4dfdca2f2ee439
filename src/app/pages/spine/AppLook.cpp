/*
 * Builds the shared visual parts of pages: looks with changed properties, backgrounds, fonts,
 * labels and the rows of film lists. A look is first copied from a component's own, then changed
 * through the setters, then put on one component or shared by several. Functions that return a
 * plain pointer to a background, font, label or row hand over a new object for the caller to hold.
 * FilmRowLook makes its looks, faces and star images once, and its rows and labels reuse them.
 */
#include "app/pages/spine/AppLook.h"

#include <algorithm>

#include "app/pages/spine/TAppResources.h"
#include "base/Cp949Text.h"
#include "base/TColor.h"
#include "base/TFont.h"
#include "base/TString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ui/TComponent.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace applook {

// The changes a caller makes on the returned copy then stay off the look other components share.
// The pointer carries no reference of its own, so a caller that needs the look beyond the
// component's life must hold it in a TRef, as textLook does.
TComponentUi* privateLook(TComponent* component) {
  TComponentUi* shared = component ? component->getUi() : nullptr;
  TComponentUi* copy = shared ? shared->getInstance(true) : nullptr;
  if (!copy) return nullptr;
  component->setUi(copy, true);
  return copy;
}

void setInt(TComponentUi* look, int id, int32_t value) {
  if (look) look->setProperty(id, &value);
}

// The property is handed over as the address of a single byte, where setInt passes that of a
// 32-bit value; the setter must match the property's width.
void setBool(TComponentUi* look, int id, bool value) {
  uint8_t byte = value ? 1 : 0;
  if (look) look->setProperty(id, &byte);
}

void setMargins(TComponentUi* look, int id, int left, int top, int right, int bottom) {
  int32_t margins[4] = {left, top, right, bottom};
  if (look) look->setProperty(id, margins);
}

// Object properties take the object itself; the look holds its own
// reference, and an object nobody took is freed here.
void setObject(TComponentUi* look, int id, TObject* object) {
  // Taken before the look is tested, so a new object passed with a null look is still released on
  // return.
  TRef held(object);
  if (look) look->setProperty(id, object);
}

// The label exists just to supply a label look to copy. The second TRef keeps that copy alive when
// the label goes at the end of the function.
TRef textLook(TFont* font, int colour) {
  TRef probe(new TLabel());
  TRef held(privateLook(probe.as<TComponent>()));
  auto* look = held.as<TComponentUi>();
  setObject(look, lookprop::kLabelFont, font);
  // The colour of a label that cannot take the focus.
  setInt(look, lookprop::kLabelDisabledColor, colour);
  return held;
}

// Works on a copy without attaching it, unlike privateLook, so one result can be handed to several
// lists through the second setUpRowList.
TRef rowListLook(TComponent* list, int rowHeight) {
  TComponentUi* shared = list ? list->getUi() : nullptr;
  TRef held(shared ? shared->getInstance(true) : nullptr);
  auto* look = held.as<TComponentUi>();
  if (!look) return held;
  setBool(look, lookprop::kListAlternatingRows, false);
  setInt(look, lookprop::kListImageMargin, 1);
  setInt(look, lookprop::kListTextGap, 1);
  setInt(look, lookprop::kListRowHeight, rowHeight);
  setInt(look, lookprop::kListSeparatorThickness, 1);
  setBool(look, lookprop::kListSeparators, true);
  setInt(look, lookprop::kListSeparatorColor, 0xE2E5EA);
  return held;
}

// A null list gives an empty look here, and the overload then returns before touching anything.
void setUpRowList(TList* list, int rowHeight) {
  TRef look(rowListLook(list, rowHeight));
  setUpRowList(list, look.as<TComponentUi>());
}

void setUpRowList(TList* list, TComponentUi* rowLook) {
  if (!list) return;
  list->setItemStyle(3);
  list->setOption13(false);
  if (rowLook) list->setUi(rowLook, true);
}

void focusFirstRow(TList* list) {
  if (!list || list->getChildCount() == 0) return;
  list->requestFocus(0);
  list->setFocusIndex(0);
  list->setFocusShown(true);
}

// The four numbers are border widths carried in a TRectangle, not the corners of an area:
// busyPanelFace passes 10 for each side.
TBackground* imageBackground(int imageId, int left, int top, int right, int bottom) {
  auto* background = new TBackground();
  background->setType(2);
  TRef image(TAppResources::getInstance()->getImage(imageId, 0));
  background->setImage(image.as<TImage>(), TRectangle(left, top, right, bottom));
  return background;
}

TBackground* colourFace(int rgb, int alpha) {
  auto* face = new TBackground();
  face->setType(1);
  face->setColor(TColor(rgb), alpha);
  return face;
}

TBackground* rowFace() { return colourFace(0xFFFFFF); }

// The second branch leaves out setType on purpose, since colourFace would set type 1 and make the
// colour fill the row.
TBackground* choiceRowFace(RowFill fill) {
  if (fill == RowFill::Colour) return colourFace(0xFFFFFF, 100);
  auto* face = new TBackground();
  face->setColor(TColor(0xFFFFFF), 100);
  return face;
}

TBackground* focusFace() { return colourFace(0x56BDFF, 60); }

TBackground* dimFace() { return colourFace(0x000000, CZimGraphics::kResetDimAlpha); }

TBackground* busyPanelFace() { return imageBackground(CommonResource::BoxPanel, 10, 10, 10, 10); }

TFont* font(const char* face, int pixelHeight, int style) {
  return new TFont(face, pixelHeight, static_cast<TFont::FontStyle>(style), 0);
}

TLabel* textLabel(int x, int y, int width, int height, const char* text, TComponentUi* look) {
  auto* label = new TLabel();
  label->setBounds(x, y, width, height);
  label->setFocusable(false);
  label->setText(TString(text ? text : ""));
  if (look) label->setUi(look, true);
  return label;
}

TImageLabel* imageLabel(int x, int y, int width, int height, TImage* image) {
  auto* label = new TImageLabel();
  label->setBounds(x, y, width, height);
  label->setFocusable(false);
  if (image) showImage(label, image);
  return label;
}

void showImage(TImageLabel* label, TImage* image) {
  if (!label) return;
  label->setImage(image, false, false);
  label->setImage(image, true, false);
}

// A null, zero or negative score lights none. A score of 1 lights one star rounded up, (1 + 1) /
// 2, and none rounded down, 1 / 2; 12 would give 6 and is cut to 5.
int litStars(const char* score, StarRounding rounding) {
  const int points = score ? TString(score).toInt() : 0;
  if (points <= 0) return 0;
  return std::min(5, rounding == StarRounding::Up ? (points + 1) / 2 : points / 2);
}

// The order of the text styles must follow the Text enum, because addText uses the enum value as
// the index into the looks.
FilmRowLook::FilmRowLook() {
  const struct {
    int height, style, colour;
  } texts[3] = {{28, 1, 0x000000}, {24, 0, 0x666666}, {20, 0, 0x666666}};
  for (int i = 0; i < 3; ++i)
    m_looks[i] = textLook(TRef(font("Tahoma", texts[i].height, texts[i].style)).as<TFont>(), texts[i].colour);
  m_faces[0].assign(rowFace());
  m_faces[1].assign(focusFace());
  TAppResources* resources = TAppResources::getInstance();
  m_stars[0] = TRef(resources->getImage(CommonResource::StarFull, 0));
  m_stars[1] = TRef(resources->getImage(CommonResource::StarEmpty, 0));
}

// Rows share the two face objects, so a change made to a face through one row would show on the
// others.
TContainer* FilmRowLook::newRow() const {
  auto* row = new TContainer();
  row->setBounds(0, 0, kWidth, kHeight);
  row->setOptionFlag4(true);
  row->setBackgroundForState(m_faces[0].as<TBackground>(), TComponent::BG_FOCUSABLE);
  row->setBackgroundForState(m_faces[1].as<TBackground>(), TComponent::BG_FOCUSED);
  return row;
}

// With a null row the label is still made and returned, attached to nothing, and the caller has to
// hold it.
TLabel* FilmRowLook::addText(TContainer* row, int x, int y, int width, int height, const std::string& text,
                             Text style) const {
  TLabel* label = textLabel(x, y, width, height, text.c_str(), m_looks[style].as<TComponentUi>());
  label->setAltTextEnabled(true);
  if (row) row->add(label);
  return label;
}

// Stars are 26 wide at steps of 28, so the last runs from 220 to 246 and the text starts at 250. A
// score of "7" rounded up lights k = 0 to 3 and leaves k = 4 unlit.
void FilmRowLook::addStars(TContainer* row, const char* score, StarRounding rounding) const {
  if (!row) return;
  const int lit = litStars(score, rounding);
  for (int k = 0; k < 5; ++k) row->add(imageLabel(108 + 28 * k, 90, 26, 26, m_stars[k < lit ? 0 : 1].as<TImage>()));
  addText(row, 250, 90, 60, 26, std::string(score ? score : "") + cp949::text<"점">, SMALL);
}

}  // namespace applook
