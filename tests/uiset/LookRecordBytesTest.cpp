// Every look record type pinned by bytes of its own: for each look class a
// field list written from the record's published format (order, width and
// encoding of every field, owned looks and counted fields included) gives
// the record's bytes, the source the compiler gets and the property each
// value must land in. The bytes are read by the real look and every
// property checked at its value, the stream at the record's end; the
// compiler's record of the same source must be the same bytes. Every field
// takes its own value, so two fields swapped, a width changed or a field
// dropped, in the compiler or in the look, shows.
//
// Nothing here comes from the layout tables the compiler and the looks
// share (uiset/LookLayouts.h): the lists below are the check on them.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/RecordBytes.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiCalendar.h"
#include "uiset/YuxsUiCheckBox.h"
#include "uiset/YuxsUiComboBox.h"
#include "uiset/YuxsUiDialog.h"
#include "uiset/YuxsUiFrame.h"
#include "uiset/YuxsUiImageLabel.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiLabelEx.h"
#include "uiset/YuxsUiList.h"
#include "uiset/YuxsUiMenu.h"
#include "uiset/YuxsUiMenubar.h"
#include "uiset/YuxsUiMessageBox.h"
#include "uiset/YuxsUiProgressBar.h"
#include "uiset/YuxsUiRadioButton.h"
#include "uiset/YuxsUiScrollBar.h"
#include "uiset/YuxsUiScrollPane.h"
#include "uiset/YuxsUiSearchField.h"
#include "uiset/YuxsUiSlider.h"
#include "uiset/YuxsUiSlidingTab.h"
#include "uiset/YuxsUiSoftkeyPane.h"
#include "uiset/YuxsUiSpin.h"
#include "uiset/YuxsUiStandardDialog.h"
#include "uiset/YuxsUiSubTitle.h"
#include "uiset/YuxsUiTab.h"
#include "uiset/YuxsUiTextArea.h"
#include "uiset/YuxsUiTextField.h"
#include "uiset/YuxsUiTimePicker.h"
#include "uiset/YuxsUiTitle.h"
#include "uiset/YuxsUiWindow.h"

namespace {

constexpr int kFileId = 9;
constexpr int kLookLocalId = 7;
// A full resource id has the file id above bit 22 and the local id below it: local id 7 in file 9
// gives 9 * 4194304 + 7 = 0x2400007. A local id must stay under 4194304 or it would run into the
// file part.
uint32_t rid(int local) { return static_cast<uint32_t>(kFileId) << 22 | static_cast<uint32_t>(local); }

// How one field is stored in the record.
enum class E {
  // The list names storage forms, not meanings: a plain number and a colour both take 4 bytes but
  // differ in how the source spells them. A new form needs a case in emit for its bytes and source
  // text, and one in check for its property.
  U32,         // 4 bytes
  Colour,      // 4 bytes 0xRRGGBB
  I16,         // 2 bytes signed
  Bool,        // 1 byte
  Rect,        // four u32 (insets: left, top, right, bottom)
  Rect16,      // four u16 x, y, width, height
  Image,       // u32 image id
  Font,        // u32 font id
  Background,  // u32 image id, then i16 margins left, right, top, bottom
  TextInline,  // u8 0, u32 n, n bytes
  TextById,    // u8 1, u32 string id
  TextZeroId,  // u8 1, u32 0, u32 n, n bytes (no compiler writes it)
  I16Pair,     // two i16 (two source attributes, one two-word property)
  U32Pair,     // two u32 (likewise)
  Images,      // u8 count, then that many image ids
  Own,         // an owned look's fields, no type word
};

// One field of a record. The helpers below fill it by position, so the order of these members
// matters, and members they leave out keep the defaults. For an owned look the nested list holds
// that look's fields, which makes a record description a tree that emit and check walk in the same
// order.
struct F {
  E enc;
  const char* name;  // source attribute (owned look: element)
  // For a list of images this is the property of the count, and the items have their own numbers
  // from firstItem on. With 0 the value is not looked up, so only the bytes and the record's
  // length vouch for the field.
  int property;      // property that answers the value; 0: none
  std::vector<F> own = {};
  const char* name2 = nullptr;  // pairs: the second attribute
  int count = 0;                // images: how many
  int firstItem = 0;            // images: property of the first item
};

// Helpers that keep the field lists readable as tables. Those with a default of 0 for the property
// are used for fields that have no property to ask.
F u32(const char* n, int p = 0) { return {E::U32, n, p}; }
F colour(const char* n, int p) { return {E::Colour, n, p}; }
F i16(const char* n, int p) { return {E::I16, n, p}; }
F flag(const char* n, int p) { return {E::Bool, n, p}; }
F rect(const char* n, int p = 0) { return {E::Rect, n, p}; }
F rect16(const char* n, int p) { return {E::Rect16, n, p}; }
F image(const char* n, int p = 0) { return {E::Image, n, p}; }
F font(const char* n, int p = 0) { return {E::Font, n, p}; }
F bg(const char* n, int p = 0) { return {E::Background, n, p}; }
F text(E form, const char* n, int p) { return {form, n, p}; }
// Two source attributes and two stored values, but one field number and one property. The empty
// braces skip the nested list to reach the second name.
F pair16(const char* w, const char* h, int p) { return {E::I16Pair, w, p, {}, h}; }
F pair32(const char* w, const char* h, int p) { return {E::U32Pair, w, p, {}, h}; }
// Both property numbers may be 0, as for the message box frames; then check only steps the
// numbering past the images.
F images(const char* n, int countProperty, int firstItem, int count) {
  return {E::Images, n, countProperty, {}, nullptr, count, firstItem};
}
F own(const char* n, int p, std::vector<F> fields) { return {E::Own, n, p, std::move(fields)}; }

// Joins a base class's fields with those a derived class adds, base first, because a derived
// record starts with its base's bytes. The right operand is spelled std::vector<F>{...} at the
// uses since a bare braced list cannot stand beside an operator.
std::vector<F> operator+(std::vector<F> a, const std::vector<F>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- the records, field by field ------------------------------------------

std::vector<F> label() {
  // Eleven fields: a font and six colours of 4 bytes, a 2-byte step, a 1-byte flag and two 4-byte
  // numbers, 39 bytes in all after the type word. Records built on this one shift as a whole if a
  // field here changes width.
  return {font("font", 10001),
          colour("focusedColor", 10002),
          colour("focusedColor2", 10003),
          colour("focusableColor", 10004),
          colour("focusableColor2", 10005),
          colour("disabledColor", 10006),
          colour("disabledColor2", 10007),
          i16("marqueeStep", 10008),
          flag("paintBackground", 10010),
          u32("lineHeight", 10011),
          u32("lineSpacing", 10012)};
}
std::vector<F> imageLabel() {
  // The record holds the focused, normal and disabled backgrounds in that order, while their
  // property numbers run the other way, 25004 down to 25002. Record order is what counts in these
  // lists. The label's 11 fields and these 5 make 16.
  return label() + std::vector<F>{rect("insets", 25001), rect("imageMargins", 25005), bg("focusedBackground", 25004),
                                  bg("normalBackground", 25003), bg("disabledBackground", 25002)};
}
std::vector<F> button() { return imageLabel() + std::vector<F>{flag("textShadow", 26000)}; }
// Shared by the check box (27000), the radio button (28000) and the check look inside the message
// box. The three images take the property first and the two after it.
std::vector<F> stateImages(int first) {
  return imageLabel() + std::vector<F>{image("normalImage", first), image("focusedImage", first + 1),
                                       image("disabledImage", first + 2)};
}
std::vector<F> title() {
  return imageLabel() + std::vector<F>{image("buttonImage", 73000), image("pressedButtonImage", 73001),
                                       u32("buttonMargin", 73002)};
}
std::vector<F> window() { return {bg("background", 2000)}; }
// The title label is stored in the middle of the record, before the title bar's own values.
// Numbering shows the nesting: background is 1, the titleLabel entry 2, its sixteen fields 3 to
// 18, then titleBarHeight 19, titleBarBackground 20 and titleInsets 21.
std::vector<F> frame() {
  return window() + std::vector<F>{own("titleLabel", 20003, imageLabel()), u32("titleBarHeight", 20000),
                                   bg("titleBarBackground", 20001), rect("titleInsets", 20002)};
}
// Follows the frame's 21 numbers: the three images take 22, 23 and 24, the two rectangles 25 and
// 26. The count is asked at 21000 and the images at 21002, 21003 and 21004.
std::vector<F> dialog() {
  return frame() + std::vector<F>{images("images", 21000, 21002, 3), rect("titleImageMargins", 21007),
                                  rect("clientMargins", 21008)};
}
// The disabled track comes before the fill in the record although its property number is higher.
// The same list serves the slider, which adds a thumb, and the progress look of the soft-key pane.
std::vector<F> progressBar() {
  return {bg("track", 53001), bg("disabledTrack", 53003), bg("fill", 53002), rect("insets", 53000)};
}
// Opens with two owned looks back to back, so the button look must stop exactly at its last byte
// for the progress look to start right. Any slip there shows in height, background and keyInsets
// as well.
std::vector<F> softkeyPane() {
  return {own("keyLook", 3003, button()), own("progressLook", 3004, progressBar()), u32("height", 3002),
          bg("background", 3000), rect("keyInsets", 3001)};
}
// Continues a dialog record and holds two more owned looks, one at its start and one just before
// the last number. The three input sizes and the frames have no property, so a change to them
// shows in the byte comparison and in where the fields after them land.
std::vector<F> messageBox() {
  return dialog() + std::vector<F>{own("buttonLook", 50017, button()),
                                   u32("buttonHeight", 50000),
                                   u32("twoButtonWidth", 50001),
                                   u32("oneButtonWidth", 50002),
                                   u32("buttonGap", 50003),
                                   u32("spareMetric", 50004),
                                   u32("inputWidth"),
                                   u32("inputHeight"),
                                   u32("inputGap"),
                                   u32("messageLineHeight", 50005),
                                   u32("messageLineSpacing", 50006),
                                   colour("messageColor", 50007),
                                   font("messageFont", 50008),
                                   u32("messageGap", 50009),
                                   u32("subLineHeight", 50010),
                                   u32("subLineSpacing", 50011),
                                   colour("subColor", 50012),
                                   font("subFont", 50013),
                                   u32("indicatorGap", 50014),
                                   u32("indicatorWidth", 50015),
                                   u32("indicatorHeight", 50016),
                                   images("frames", 0, 0, 3),
                                   rect16("box", 21009),
                                   u32("checkRowHeight", 50019),
                                   own("checkLook", 50020, stateImages(27000)),
                                   u32("checkX", 50021)};
}
// Ten of these fields answer no property, among them the item sizes and the input backgrounds. The
// fields between and after them are placed by their widths, so box at the end lands right only if
// all the earlier ones were read at full size.
std::vector<F> standardDialog() {
  return dialog() + std::vector<F>{image("itemSheet", 51000),
                                   rect("contentMargins", 51001),
                                   u32("itemWidth"),
                                   u32("itemHeight"),
                                   u32("itemHGap"),
                                   u32("itemVGap"),
                                   font("itemFont"),
                                   colour("itemColor", 51002),
                                   u32("inputMargin", 51003),
                                   u32("inputHeight", 51004),
                                   bg("inputBackground"),
                                   bg("inputFocusableBackground"),
                                   bg("inputFocusedBackground"),
                                   font("inputFont"),
                                   rect("inputRect"),
                                   u32("sheetColumns", 51005),
                                   u32("sheetRows", 51006),
                                   rect16("box", 21009)};
}
std::vector<F> menubar() {
  return {bg("background", 74000), bg("pressedBackground", 74001), image("separator", 74002),
          image("moreImage", 74003), image("pressedMoreImage", 74004)};
}
// Two groups of the same shape, key then touch: two tracks, two thumbs and one 2-byte inset. Every
// background has its own number, so a track taken for a thumb, or one group for the other, gives a
// different image and different margins.
std::vector<F> scrollBar() {
  return {bg("keyTrack", 11000),   bg("keyTrackH", 11001),   bg("keyThumb", 11002),   bg("keyThumbH", 11003),
          i16("keyThumbInset", 11004), bg("touchTrack", 11005), bg("touchTrackH", 11006), bg("touchThumb", 11007),
          bg("touchThumbH", 11008), i16("touchThumbInset", 11009)};
}
// The scroll bar is owned and comes last. A list record therefore goes on with its own fields
// right after the scroll bar's, not after the background.
std::vector<F> scrollPane() {
  return {rect("outlineInsets", 12000), i16("barWidth", 12003),   i16("barGap", 12004),
          i16("scrollStep", 12005),     bg("background", 12002), own("scrollBar", 12001, scrollBar())};
}
// Forty fields after the pane's 16 numbers, so evenColor is number 17. The property numbers are
// not in record order: singleMarkDisabled (13038) stands between 13006 and 13007. The two flags
// are neighbours, so one is true and the other false, and swapping them shows.
std::vector<F> list() {
  return scrollPane() + std::vector<F>{colour("evenColor", 13019),
                                       colour("oddColor", 13020),
                                       colour("separatorColor", 13021),
                                       bg("focusBar", 13000),
                                       bg("thumbnailFocusBar", 13001),
                                       image("iconSheet", 13002),
                                       image("iconSheetFocused", 13003),
                                       image("iconSheetDisabled", 13004),
                                       image("singleMark", 13005),
                                       image("singleMarkFocused", 13006),
                                       image("singleMarkDisabled", 13038),
                                       image("multiMark", 13007),
                                       image("multiMarkFocused", 13008),
                                       image("multiMarkDisabled", 13039),
                                       i16("rowHeight", 13025),
                                       i16("thumbnailRowHeight", 13026),
                                       i16("imageMargin", 13022),
                                       i16("spareMetric", 13023),
                                       i16("textGap", 13024),
                                       i16("lineSpacing", 13027),
                                       i16("textLines", 13028),
                                       u32("sheetColumns", 13030),
                                       u32("sheetRows", 13031),
                                       font("font", 13013),
                                       font("focusedFont", 13014),
                                       font("disabledFont", 13015),
                                       colour("color", 13016),
                                       colour("focusedColor", 13017),
                                       colour("disabledColor", 13018),
                                       image("icon", 13009),
                                       image("iconFocused", 13010),
                                       image("iconDisabled", 13037),
                                       image("frame", 13011),
                                       image("frameFocused", 13012),
                                       image("frameDisabled", 13040),
                                       image("overlay", 13034),
                                       image("overlayFocused", 13035),
                                       flag("alternatingRows", 13032),
                                       flag("separators", 13033),
                                       i16("separatorThickness", 13036)};
}
// The seven dialog texts take the given forms in turn.
std::vector<F> textField(E first = E::TextInline, E second = E::TextById) {
  // The 23 fields ahead of the texts have fixed widths. Each of the three states then has a
  // background, a colour and a number, and only the names and property numbers tell the groups
  // apart, so keep each group together when editing.
  std::vector<F> fields = {colour("color", 14002),
                           colour("color2", 14003),
                           colour("focusedColor", 14004),
                           colour("focusedColor2", 14005),
                           colour("readOnlyColor", 14006),
                           colour("readOnlyColor2", 14007),
                           colour("hintColor", 14008),
                           colour("hintColor2", 14009),
                           rect("textInsets", 14017),
                           font("font", 14023),
                           bg("disabledBackground", 14020),
                           colour("disabledColor", 14010),
                           u32("disabledWord", 14011),
                           bg("normalBackground", 14018),
                           colour("normalPreColor", 14012),
                           u32("normalWord", 14013),
                           bg("focusedBackground", 14019),
                           colour("focusedPreColor", 14014),
                           u32("focusedWord", 14015),
                           colour("caretColor", 14016),
                           u32("lineHeight", 14001),
                           image("leftArrow", 14021),
                           image("rightArrow", 14022)};
  // The seventh text is stored second, right after the first, which is why the property numbers
  // below jump from 14024 to 14030 and back to 14025.
  const char* texts[] = {"dialogText1", "dialogText7", "dialogText2", "dialogText3",
                         "dialogText4", "dialogText5", "dialogText6"};
  const int textIds[] = {14024, 14030, 14025, 14026, 14027, 14028, 14029};
  // Even positions take the first form and odd ones the second, so the variable-length forms
  // follow each other directly. With the defaults texts 1, 2, 4 and 6 are inline and 7, 3 and 5 go
  // by string id; a wrong length in one moves all that follows.
  for (int i = 0; i < 7; ++i) fields.push_back(text(i % 2 ? second : first, texts[i], textIds[i]));
  const char* pictures[] = {"dialogImage1", "dialogImage2", "dialogImage3",
                            "dialogImage4", "dialogImage5", "dialogImage6"};
  for (int i = 0; i < 6; ++i) fields.push_back(image(pictures[i], 14031 + i));
  return fields;
}
// Adds to the text field's 36 fields. lineSpacing is stored before barGap although its property
// number is the higher one, and the owned scroll bar closes the record.
std::vector<F> textArea() {
  return textField() + std::vector<F>{u32("lineSpacing", 30001), u32("barGap", 30000), i16("barWidth", 30002),
                                      i16("barRightMargin", 30003), i16("spareMetric", 30004),
                                      own("scrollBar", 30005, scrollBar())};
}
std::vector<F> searchField() {
  return textField() + std::vector<F>{image("leftIcon", 71000),         image("rightIcon", 71001),
                                      image("rightIconPressed", 71002), image("leftIconDisabled", 71005),
                                      image("rightIconDisabled", 71006), u32("leftIconX", 71003),
                                      u32("rightIconMargin", 71004)};
}
// Holds two complete list looks with the same field list. The numbering runs on through both, the
// first list's fields taking 15 to 70 and the second's 74 to 129, so a value read into the wrong
// list is seen.
std::vector<F> menu() {
  return {pair16("fixedWidth", "fixedHeight", 22006),
          pair16("minWidth", "minHeight", 22007),
          pair16("maxWidth", "maxHeight", 22008),
          i16("overlap", 22010),
          i16("arrowGap", 22009),
          i16("arrowMargin", 22011),
          image("arrow", 22002),
          image("focusedArrow", 22003),
          font("titleFont", 22004),
          colour("titleColor", 22005),
          i16("titleHeight", 22012),
          bg("background", 22013),
          rect("listInsets", 22015),
          own("list", 22000, list()),
          bg("subBackground", 22014),
          rect("subListInsets", 22016),
          own("subList", 22001, list())};
}
// The text field look with its variable-length texts lies ahead of the list look, so the list is
// found only if every text was read to its end.
std::vector<F> comboBox() {
  return {image("buttonImage", 52001), image("activeButtonImage", 52002), i16("listHeight", 52000),
          own("textField", 52003, textField()), own("list", 52004, list())};
}
std::vector<F> timePicker() {
  return dialog() + std::vector<F>{own("buttonLook", 76014, button()),
                                   u32("buttonHeight", 76000),
                                   u32("buttonWidth", 76001),
                                   u32("buttonGap", 76003),
                                   image("upArrow", 76004),
                                   image("downArrow", 76005),
                                   image("highlight", 76006),
                                   image("digits", 76007),
                                   image("amPm", 76008),
                                   image("separator", 76009),
                                   u32("cellWidth", 76010),
                                   u32("separatorWidth", 76011),
                                   u32("arrowGap", 76012),
                                   u32("bottomSpace", 76013),
                                   rect16("box", 21009)};
}
// Four fields answer no property: two glyph images, the button font and edgeShift. As edgeShift is
// the last field, nothing after it would be misplaced; the compiler's bytes and the count of
// unread bytes are what hold it.
std::vector<F> calendar() {
  return dialog() + std::vector<F>{image("dayGlyphs", 78000),
                                   image("otherDayGlyphs"),
                                   image("selectedDayGlyphs", 78020),
                                   image("sundayGlyphs", 78001),
                                   image("otherSundayGlyphs"),
                                   image("yearDigits", 78002),
                                   image("monthDigits", 78003),
                                   pair32("dayGlyphWidth", "dayGlyphHeight", 78004),
                                   pair32("yearDigitWidth", "yearDigitHeight", 78005),
                                   pair32("monthDigitWidth", "monthDigitHeight", 78006),
                                   pair32("cellWidth", "cellHeight", 78007),
                                   u32("buttonWidth", 78008),
                                   u32("buttonHeight", 78009),
                                   u32("buttonGap", 78010),
                                   font("buttonFont"),
                                   u32("headerHeight", 78011),
                                   rect("headerInsets", 78012),
                                   u32("blockGap", 78013),
                                   u32("arrowGap", 78014),
                                   image("previousArrow", 78015),
                                   image("previousArrowPressed", 78016),
                                   image("nextArrow", 78017),
                                   image("nextArrowPressed", 78018),
                                   image("highlight", 78019),
                                   rect16("box", 21009),
                                   u32("edgeShift")};
}
// Built on its own and not on label(): it has one colour per state where label() has two, and its
// property numbers start at 100000.
std::vector<F> labelEx() {
  return {font("font", 100000),         colour("focusedColor", 100001), colour("focusableColor", 100002),
          colour("disabledColor", 100003), u32("lineHeight", 100004),    u32("lineSpacing", 100005),
          rect("insets", 100006)};
}
std::vector<F> slidingTab() {
  return {font("font", 101000),
          colour("color", 101001),
          colour("selectedColor", 101002),
          u32("arrowWidth", 101003),
          u32("tabWidth", 101004),
          bg("background", 101005),
          bg("selectedBackground", 101006),
          image("leftArrow", 101007),
          image("leftArrowPressed", 101008),
          image("rightArrow", 101009),
          image("rightArrowPressed", 101010)};
}
// Sixteen image label fields and nine of its own. textMargin is stored last although its property
// number lies between those of the pressed and the disabled arrows.
std::vector<F> spin() {
  return imageLabel() + std::vector<F>{image("extraImage", 29002),           image("extraImage2", 29003),
                                       image("previousArrow", 29000),        image("nextArrow", 29001),
                                       image("previousArrowPressed", 29004), image("nextArrowPressed", 29005),
                                       image("previousArrowDisabled", 29007), image("nextArrowDisabled", 29008),
                                       i16("textMargin", 29006)};
}
// Starts with a whole spin look, so the tab's own first field, the background, is number 27: 1 for
// the spin entry and 2 to 26 for its fields.
std::vector<F> tab() {
  return {own("spin", 77000, spin()),
          bg("background", 77001),
          bg("selectedBackground", 77002),
          bg("selectedDisabledBackground", 77009),
          font("font", 77003),
          font("focusedFont", 77004),
          rect("insets", 77005),
          i16("gap", 77006),
          colour("color", 77007),
          colour("selectedColor", 77008)};
}

// ---- values, bytes, source and checks --------------------------------------

// The values of the field that takes number k in its record; every field
// takes the next number, an owned look's fields included.
int wordOf(int k) { return 0x300 + 7 * k; }  // beyond one byte, within the range looks hold metrics to
// Each colour byte moves by a different step, so exchanged bytes are noticed: number 1 gives
// 0x110203 and number 2 gives 0x120406. The mask keeps the value to the three bytes that the
// source's six hex digits can carry.
int colourOf(int k) { return (0x100000 + k * 0x010203) & 0xFFFFFF; }
// Above 255, so both bytes of the stored value matter: number 1 gives 301, which is 0x012D.
int shortOf(int k) { return 300 + k; }
// A flag has just two values, so it alternates with the number; two flags side by side differ.
bool flagOf(int k) { return k % 2 == 1; }
// Four separate ranges, so exchanged sides show: number 12 gives 12, 1012, 2012 and 3012. All of
// them fit in 16 bits, which lets the same values serve both rectangle forms.
TRectangle rectOf(int k) { return TRectangle(k, 1000 + k, 2000 + k, 3000 + k); }
// Image background margins, in record order left, right, top, bottom.
int marginOf(int k, int i) { return k + 100 * (i + 1); }
// Begins with t, while the string resources in the source begin with s. Text 24 is thus t24 when
// inline and s24 when found by id, and the two paths cannot be mistaken for each other.
std::string textOf(int k) { return "t" + std::to_string(k); }

// Writes the fields' bytes and source; next numbers the fields.
void emit(const std::vector<F>& fields, int& next, restest::Bytes& b, std::ostringstream& attrs,
          std::ostringstream& children) {
  // One pass over the list feeds three outputs: bytes in record order, attributes for the look's
  // tag, and child elements for owned looks. The caller passes next by reference and finds the
  // highest number used in it afterwards.
  for (const F& f : fields) {
    const int k = ++next;
    // The value goes between quotes as it stands, without escaping; the values made above hold
    // only letters, digits, spaces, # and @.
    auto attr = [&](const std::string& value) { attrs << " " << f.name << "=\"" << value << "\""; };
    switch (f.enc) {
      case E::U32:
        b.u32(static_cast<uint32_t>(wordOf(k)));
        attr(std::to_string(wordOf(k)));
        break;
      case E::Colour: {
        b.u32(static_cast<uint32_t>(colourOf(k)));
        char hex[16];
        // Six digits with leading zeros, so number 2 is written as #120406.
        std::snprintf(hex, sizeof hex, "#%06X", colourOf(k));
        attr(hex);
        break;
      }
      case E::I16:
        b.i16(shortOf(k));
        attr(std::to_string(shortOf(k)));
        break;
      case E::Bool:
        b.u8(flagOf(k) ? 1 : 0);
        attr(flagOf(k) ? "true" : "false");
        break;
      case E::Rect: {
        const TRectangle r = rectOf(k);
        // The rectangle's x, y, width and height carry left, top, right and bottom when the field
        // is a set of insets; no size is worked out from them.
        b.u32(r.getX()).u32(r.getY()).u32(r.getWidth()).u32(r.getHeight());
        attr(std::to_string(r.getX()) + " " + std::to_string(r.getY()) + " " + std::to_string(r.getWidth()) + " " +
             std::to_string(r.getHeight()));
        break;
      }
      case E::Rect16: {
        const TRectangle r = rectOf(k);
        b.i16(r.getX()).i16(r.getY()).i16(r.getWidth()).i16(r.getHeight());
        attr(std::to_string(r.getX()) + " " + std::to_string(r.getY()) + " " + std::to_string(r.getWidth()) + " " +
             std::to_string(r.getHeight()));
        break;
      }
      case E::Image:
        // The bytes hold the full id, the source only the name. They meet because source() gives
        // the image named I<k> the local id k.
        b.u32(rid(k));
        attr("I" + std::to_string(k));
        break;
      case E::Font:
        b.u32(rid(k));
        attr("F" + std::to_string(k));
        break;
      case E::Background: {
        b.u32(rid(k));
        std::string value = "I" + std::to_string(k);
        // Number 1 gives the source text I1 101 201 301 401, and the same four numbers as 2-byte
        // values behind the image id.
        for (int i = 0; i < 4; ++i) {
          b.i16(marginOf(k, i));
          value += " " + std::to_string(marginOf(k, i));
        }
        attr(value);
        break;
      }
      case E::TextInline:
        // The leading byte tells the reader which form follows: 0 for text in place, 1 for a
        // string id.
        b.u8(0).str(textOf(k));
        attr(textOf(k));
        break;
      case E::TextById:
        b.u8(1).u32(rid(k));
        attr("@S" + std::to_string(k));
        break;
      case E::TextZeroId:
        b.u8(1).u32(0).str(textOf(k));
        attr(textOf(k));  // the compiler writes this text inline: no comparison for such records
        break;
      case E::I16Pair:
      case E::U32Pair: {
        const int w = f.enc == E::I16Pair ? shortOf(k) : wordOf(k);
        // The second value differs from the first by one, enough to show width and height
        // exchanged.
        const int h = w + 1;
        if (f.enc == E::I16Pair) b.i16(w).i16(h);
        else b.u32(static_cast<uint32_t>(w)).u32(static_cast<uint32_t>(h));
        attrs << " " << f.name << "=\"" << w << "\" " << f.name2 << "=\"" << h << "\"";
        break;
      }
      case E::Images: {
        b.u8(static_cast<uint32_t>(f.count));
        std::string value;
        for (int i = 0; i < f.count; ++i) {
          b.u32(rid(k + i));
          value += (i ? " I" : "I") + std::to_string(k + i);
        }
        // The loop head has already counted the first image, so the rest are added here. Number 22
        // with three images uses I22, I23 and I24, and the next field gets 25.
        next += f.count - 1;
        attr(value);
        break;
      }
      case E::Own: {
        // The owned look's attributes belong in its own tag, so it gets fresh streams, which are
        // wrapped into an element afterwards. Its bytes go straight into the same record with no
        // type word, and the numbering runs on.
        std::ostringstream ownAttrs, ownChildren;
        emit(f.own, next, b, ownAttrs, ownChildren);
        children << "<" << f.name << ownAttrs.str() << ">" << ownChildren.str() << "</" << f.name << ">";
        break;
      }
    }
  }
}

using Reader = restest::RemainingReader;

// A row of the table that run works through: the record to build and the look to read it with.
struct LookCase {
  const char* className;
  int typeId;
  // A plain function pointer, so that looks of different C++ types fit in one table. It answers a
  // new look and points left at the counter inside it.
  TComponentUi* (*make)(int64_t*& left);
  std::vector<F> fields;
  bool compiles = true;  // false: the record uses a form the compiler never writes
};

// The real look, and where it will note how much of its record it left.
template <class Look>
TComponentUi* make(int64_t*& left) {
  auto* look = new restest::Watched<Look>();
  // The address lies inside the look, so it may be read only while the look is alive.
  left = &look->left;
  return look;
}

// Thirty looks in 31 rows: the text field comes twice. Its second row stores texts 1, 2, 4 and 6
// with string id 0 and the others inline, a form the compiler does not write, so that row is only
// read and not compared with compiled bytes.
std::vector<LookCase> cases() {
  return {
      {"YuxsUiWindow", 2, make<YuxsUiWindow>, window()},
      {"YuxsUiSoftkeyPane", 3, make<YuxsUiSoftkeyPane>, softkeyPane()},
      {"YuxsUiLabel", 10, make<YuxsUiLabel>, label()},
      {"YuxsUiScrollBar", 11, make<YuxsUiScrollBar>, scrollBar()},
      {"YuxsUiScrollPane", 12, make<YuxsUiScrollPane>, scrollPane()},
      {"YuxsUiList", 13, make<YuxsUiList>, list()},
      {"YuxsUiTextField", 14, make<YuxsUiTextField>, textField()},
      {"YuxsUiTextField", 14, make<YuxsUiTextField>, textField(E::TextZeroId, E::TextInline), false},
      {"YuxsUiFrame", 20, make<YuxsUiFrame>, frame()},
      {"YuxsUiDialog", 21, make<YuxsUiDialog>, dialog()},
      {"YuxsUiMenu", 22, make<YuxsUiMenu>, menu()},
      {"YuxsUiImageLabel", 25, make<YuxsUiImageLabel>, imageLabel()},
      {"YuxsUiButton", 26, make<YuxsUiButton>, button()},
      {"YuxsUiCheckBox", 27, make<YuxsUiCheckBox>, stateImages(27000)},
      {"YuxsUiRadioButton", 28, make<YuxsUiRadioButton>, stateImages(28000)},
      {"YuxsUiSpin", 29, make<YuxsUiSpin>, spin()},
      {"YuxsUiTextArea", 30, make<YuxsUiTextArea>, textArea()},
      {"YuxsUiMessageBox", 50, make<YuxsUiMessageBox>, messageBox()},
      {"YuxsUiStandardDialog", 51, make<YuxsUiStandardDialog>, standardDialog()},
      {"YuxsUiComboBox", 52, make<YuxsUiComboBox>, comboBox()},
      {"YuxsUiProgressBar", 53, make<YuxsUiProgressBar>, progressBar()},
      {"YuxsUiSlider", 54, make<YuxsUiSlider>, progressBar() + std::vector<F>{image("thumb", 54000)}},
      {"YuxsUiSearchField", 71, make<YuxsUiSearchField>, searchField()},
      {"YuxsUiSubTitle", 72, make<YuxsUiSubTitle>, {bg("background", 72000)}},
      {"YuxsUiTitle", 73, make<YuxsUiTitle>, title()},
      {"YuxsUiMenubar", 74, make<YuxsUiMenubar>, menubar()},
      {"YuxsUiTimePicker", 76, make<YuxsUiTimePicker>, timePicker()},
      {"YuxsUiTab", 77, make<YuxsUiTab>, tab()},
      {"YuxsUiCalendar", 78, make<YuxsUiCalendar>, calendar()},
      {"YuxsUiLabelEx", 100, make<YuxsUiLabelEx>, labelEx()},
      {"YuxsUiSlidingTab", 101, make<YuxsUiSlidingTab>, slidingTab()},
  };
}

// For each case the field list is turned into bytes and source, the source is compiled and its
// look record compared with the bytes, then the bytes are put among the compiled resources, read
// by the real look and checked property by property. reader_ links these steps: run sets it, and
// check and image read through it.
class LookRecordBytesTest : public skintest::SkinFixture {
 protected:
  // The source of one look record with its images, fonts and strings, each
  // numbered 1 to n (the local ids the bytes refer to).
  static std::string source(const LookCase& c, const std::string& attrs, const std::string& children, int n) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources fileId=\"" << kFileId << "\">\n";
    // Every number gets an image, a font and a string, whichever kind of field uses it; that is
    // simpler than tracking kinds and leaves no id in the record without its resource. The images
    // all use the same picture file, as they are told apart by object and not by content.
    for (int i = 1; i <= n; ++i)
      x << "<image name=\"I" << i << "\" id=\"" << i << "\" src=\"pic.png\"/><font name=\"F" << i << "\" id=\"" << i
        << "\" face=\"고딕\" height=\"20\"/><string name=\"S" << i << "\" id=\"" << i << "\">s" << i
        << "</string>\n";
    x << "<look name=\"L\" id=\"" << kLookLocalId << "\" class=\"" << c.className << "\"" << attrs << ">" << children
      << "</look>\n</resources>\n";
    return x.str();
  }

  // Checks every property the fields name; next numbers them as emit did.
  void check(TComponentUi* look, const std::vector<F>& fields, int& next) {
    // Walks the list as emit did and must step next in exactly the same way. A step left out in
    // any branch would make all later fields expect the wrong values.
    for (const F& f : fields) {
      SCOPED_TRACE(f.name);
      // Counted before any branch can skip the field, because fields without a property took a
      // number in emit as well.
      const int k = ++next;
      if (f.enc == E::Own) {
        // The owned look is reached through its owner's property and then checked like a look of
        // its own. The assertion leaves this call before a null look would be used.
        auto* owned = static_cast<TComponentUi*>(look->getProperty(f.property));
        ASSERT_NE(owned, nullptr) << "owned look";
        check(owned, f.own, next);
        continue;
      }
      if (f.enc == E::Images) {
        next += f.count - 1;
        if (f.property) {
          EXPECT_EQ(*static_cast<int*>(look->getProperty(f.property)), f.count) << "count";
        }
        if (f.firstItem) {
          // Item i answers at firstItem + i. For a dialog, properties 21002 to 21004 must be
          // images 22, 23 and 24. Comparing pointers works because the reader is expected to hand
          // out the same image for the same id.
          for (int i = 0; i < f.count; ++i) EXPECT_EQ(look->getProperty(f.firstItem + i), image(k + i)) << "item " << i;
        }
        continue;
      }
      if (f.property == 0) continue;  // kept by the look alone: pinned by the bytes and the record's end
      // What the pointer leads to depends on the form: an int or a byte inside the look, a
      // rectangle, or the image, font, background or text object itself. The switch picks the
      // cast, so a field listed under the wrong form would be read as the wrong type.
      void* value = look->getProperty(f.property);
      ASSERT_NE(value, nullptr) << "property " << f.property;
      switch (f.enc) {
        case E::U32: EXPECT_EQ(*static_cast<int*>(value), wordOf(k)); break;
        case E::Colour: EXPECT_EQ(*static_cast<int*>(value), colourOf(k)); break;
        // Stored in 2 bytes but kept by the look as an int, so it is read back at full width.
        case E::I16: EXPECT_EQ(*static_cast<int*>(value), shortOf(k)); break;
        // Read as a single byte; an int read here would take in whatever lies next to the flag.
        case E::Bool: EXPECT_EQ(*static_cast<uint8_t*>(value) != 0, flagOf(k)); break;
        case E::Rect:
        // Both stored widths must arrive in the same rectangle type with the same values.
        case E::Rect16: EXPECT_EQ(*static_cast<TRectangle*>(value), rectOf(k)); break;
        case E::Image: EXPECT_EQ(value, image(k)); break;
        case E::Font: EXPECT_EQ(value, reader_->readFont(static_cast<int>(rid(k)), true)); break;
        case E::Background: {
          auto* background = static_cast<TBackground*>(value);
          EXPECT_EQ(background->getImage(), image(k));
          TRectangle margins;
          background->getMargins(margins);
          // The record has left, right, top, bottom, but getMargins fills left, top, right,
          // bottom, hence the indexes 0, 2, 1, 3. Number 1 is stored as 101, 201, 301, 401 and
          // must come back as 101, 301, 201, 401.
          EXPECT_EQ(margins, TRectangle(marginOf(k, 0), marginOf(k, 2), marginOf(k, 1), marginOf(k, 3)))
              << "left, top, right, bottom";
          break;
        }
        case E::TextInline:
        case E::TextZeroId: EXPECT_STREQ(static_cast<TString*>(value)->c_str(), textOf(k).c_str()); break;
        case E::TextById:
          // The look has to answer the string's text, not its id: number 25 is found as s25 in the
          // compiled strings.
          EXPECT_STREQ(static_cast<TString*>(value)->c_str(), ("s" + std::to_string(k)).c_str());
          break;
        case E::I16Pair:
        case E::U32Pair: {
          const int w = f.enc == E::I16Pair ? shortOf(k) : wordOf(k);
          // A pair property answers two ints side by side, whether the record stored them in 2 or
          // 4 bytes each.
          EXPECT_EQ(static_cast<int*>(value)[0], w);
          EXPECT_EQ(static_cast<int*>(value)[1], w + 1);
          break;
        }
        // Owned looks and image lists were dealt with above and do not get here; this catches a
        // form added to the list without a check.
        default: ADD_FAILURE() << "no check for this form";
      }
    }
  }
  // Asks the reader that read the look, so it works only between opening and closing that reader
  // in run.
  TImage* image(int k) { return reader_->readImage(static_cast<int>(rid(k)), true); }

  // Takes one case from field list to checked look. A failed assertion ends this case only, and
  // the test goes on with the next.
  void run(const LookCase& c) {
    SCOPED_TRACE(std::string(c.className) + (c.compiles ? "" : " (string id 0)"));
    restest::Bytes hand;
    // The type word stands once, at the head of the whole record. emit does not write it, which is
    // what lets it serve owned looks as well.
    hand.u32(static_cast<uint32_t>(c.typeId));
    std::ostringstream attrs, children;
    int n = 0;
    // Afterwards n is the highest number used, and source() needs it to define that many images,
    // fonts and strings.
    emit(c.fields, n, hand, attrs, children);

    folder_.write("src/looks.xml", source(c, attrs.str(), children.str(), n));
    folder_.write("src/pic.png", skintest::readFile(QEV_FIXTURES_DIR "/images/rgb.png"));
    // Compiled even for a case that is not compared, because the compiled file also supplies the
    // images, fonts and strings the hand-written record points to. A non-zero result shows the
    // compiler's error output.
    ASSERT_EQ(restest::rescomp(folder_.path() + "/src/looks.xml", folder_.path() + "/resources/compiled.res",
                               folder_.path() + "/rescomp.err"),
              0)
        << folder_.read("rescomp.err");
    const std::string compiled = folder_.read("resources/compiled.res");
    if (c.compiles) {
      const auto records = restest::recordsOf(compiled);
      // Records are found by section and full id together, so the image, font and string that
      // share local id 7 with the look are not mistaken for it.
      const auto at = records.find({RES_SECTION_UIS, rid(kLookLocalId)});
      ASSERT_NE(at, records.end()) << "no look record compiled";
      EXPECT_TRUE(restest::sameBytes(at->second, hand.data()));
    }

    // The hand-written record, among the compiled images, fonts and strings.
    folder_.write("resources/looks.res", restest::withRecord(compiled, RES_SECTION_UIS, rid(kLookLocalId), hand.data()));
    // The plain member gives check and image access, while the TRef on the next line does the
    // holding. As the look's TRef is made later, it is released before the reader.
    reader_ = new Reader();
    TRef held(reader_);
    ASSERT_TRUE(reader_->open("resources\\looks.res", 0, 0));
    int64_t* left = nullptr;
    TRef look(c.make(left));
    auto* ui = look.as<TComponentUi>();
    // Reads into the look passed in rather than one the reader makes, because only that look has
    // the counter for unread bytes.
    ASSERT_EQ(reader_->readUi(static_cast<int>(rid(kLookLocalId)), false, ui), ui);
    // Catches what property checks cannot, such as a dropped last field or one read too wide at
    // the end of the record.
    EXPECT_EQ(*left, 0) << "bytes of the record left unread (negative: read past its end)";
    // Starts from 0 as n did, so both walks give each field the same number.
    int k = 0;
    check(ui, c.fields, k);
    // Closed only after the checks, since they still fetch images and fonts through the reader to
    // compare with.
    reader_->close(true);
    reader_ = nullptr;
  }

  // Set only while run is at work and not owned here; run's TRef does the holding, and the pointer
  // is cleared before that goes.
  Reader* reader_ = nullptr;
};

TEST_F(LookRecordBytesTest, EveryLookRecordReadsAndCompilesToItsPublishedBytes) {
  // Each case writes the same file names in the test's folder again, so the cases must run one
  // after another.
  for (const LookCase& c : cases()) run(c);
}

}  // namespace
