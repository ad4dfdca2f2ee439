/*
 * Lays out and paints a label in the font and colour of its state. The layout step puts fonts,
 * line metrics and bounds on the label's text layout and then works out the shortened text, which
 * it stores on the label. The paint step picks the state afresh, swaps the shortened text in for
 * the time of drawing and puts the full text back. Entries in the label's own table win over the
 * look's values in both steps. One member table drives the reading, copying and defining of the
 * look's properties.
 */
#include "uiset/YuxsUiLabel.h"

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"
#include "widgets/TTextLayout.h"

YuxsUiLabel::YuxsUiLabel() = default;
YuxsUiLabel::~YuxsUiLabel() = default;

TFont* YuxsUiLabel::getFont() const { return m_font.as<TFont>(); }

// The zero after the switch is reached only by a value outside the enumeration, since each of the
// three states returns its own colour.
int YuxsUiLabel::getColor(State state) const {
  switch (state) {
    case STATE_DISABLED: return m_disabledColor;
    case STATE_FOCUSABLE: return m_focusableColor;
    case STATE_FOCUSED: return m_focusedColor;
  }
  return 0;
}

YuxsUiLabel::State YuxsUiLabel::stateOf(TComponent* c, bool painting) {
  if (!c->isEnabled() || !c->isFocusable()) return STATE_DISABLED;
  if (!c->isFocused()) return STATE_FOCUSABLE;
  // This test needs painting to be true, so at layout time a focused label counts as focused even
  // when touch mode hides its focus.
  if (painting && TApplication::isTouchMode() && !c->isFocusVisible()) return STATE_FOCUSABLE;
  return STATE_FOCUSED;
}

namespace {

// The font a label's own entry gives it in a state, or null.
TFont* stateFont(TLabel* label, YuxsUiLabel::State state) {
  // The state is used as the index, so the keys must stand in the order of the State enumeration:
  // disabled, focusable, focused. The colour keys in applyStateFont follow the same rule.
  static constexpr THashtable::Key kKeys[] = {THashtable::Key("fontInfo.disabledFont"),
                                              THashtable::Key("fontInfo.focusableFont"),
                                              THashtable::Key("fontInfo.focusedFont")};
  // The cast gives null for a missing entry and for one that is not a font, so callers then fall
  // back to the look's font.
  return dynamic_cast<TFont*>(label->get(kKeys[state]));
}

}  // namespace

// Changes the layout only where the label has a font of its own for the state. Otherwise the
// look's font, which layout() has set just before, stays.
void YuxsUiLabel::applyLayoutStateFont(TLabel* label) {
  TTextLayout* layout = label->getTextLayout();
  if (!layout) return;
  if (TFont* font = stateFont(label, stateOf(label, false))) layout->setFont(font);
}

void YuxsUiLabel::applyStateFont(TLabel* label, CZimGraphics* graphics, State state, TFont* lookFont,
                                 int defaultColor) {
  static constexpr THashtable::Key kColorKeys[] = {THashtable::Key("fontInfo.disabledFontColor"),
                                                   THashtable::Key("fontInfo.focusableFontColor"),
                                                   THashtable::Key("fontInfo.focusedFontColor")};
  // One font set a paint: given the look's and then the state's in turn,
  // the layout would lay its text out again each time.
  TTextLayout* layout = label->getTextLayout();
  TFont* own = stateFont(label, state);
  // With neither an own font nor a look font, the text layout keeps the font it already has.
  if (layout && (own || lookFont)) layout->setFont(own ? own : lookFont);
  int color = defaultColor;
  // The colour entry holds a number as text, the form in which the list look writes it with
  // putColor.
  if (auto* text = dynamic_cast<TObjTString*>(label->get(kColorKeys[state]))) color = text->getString().toInt();
  graphics->setColor(TColor(static_cast<uint32_t>(color)));
}

// The order matters: the fonts go in before makeEllipsisText, which measures with the layout's
// first font, and the bounds it is given are the ones set on the text layout. A component that is
// not a label is left alone.
int YuxsUiLabel::layout(TComponent* component) {
  auto* label = dynamic_cast<TLabel*>(component);
  if (!label) return 1;
  TTextLayout* text = label->getTextLayout();
  if (text && m_font) text->setFont(getFont());
  if (label->isAltTextEnabled() && label->isMultiLine()) label->setAlignment(9);
  applyLayoutStateFont(label);
  label->setLineHeight(m_lineHeight, false);
  label->setLineSpacing(m_lineSpacing, false);
  TRectangle bounds;
  label->getBounds(bounds);
  if (text) text->setBounds(bounds);
  label->resetMarquee();
  label->updateMarquee();
  makeEllipsisText(label, bounds);
  return 1;
}

// Draws through the label's own text layout, so whatever is changed there for the shortened form
// must be undone before returning.
void YuxsUiLabel::paintText(TLabel* label, CZimGraphics* graphics) {
  TTextLayout* layout = label->getTextLayout();
  if (!layout) return;
  const State state = stateOf(label, true);
  applyStateFont(label, graphics, state, m_font ? getFont() : nullptr, getColor(state));
  const TString remembered = layout->getText();
  const bool dirty = layout->isDirty();
  const bool alt = label->isAltTextEnabled();
  // The shortened text is used only in marquee state 0. In the other states the full text stays in
  // the layout, since the marquee offset moves across it.
  if (alt && label->getMarqueeState() == 0) {
    const TString shortened = label->getAltText();
    if (!shortened.isEmpty()) layout->setText(shortened, dirty);
  }
  const TRectangle box = layout->getBounds();
  const int align = layout->getAlignment();
  int dy = 0;
  // For a box 30 high and text 20 high, dy is 5 when centred and 10 at the bottom. Text higher
  // than its box gives a negative dy, so centred text sticks out at both ends.
  if (align & TRectangle::ALIGN_VCENTER) dy = (box.getHeight() - layout->getTextHeight()) / 2;
  else if (align & TRectangle::ALIGN_BOTTOM) dy = box.getHeight() - layout->getTextHeight();
  layout->setOffsetY(dy);
  layout->setOffsetX(-label->getMarqueeOffset(), label->getMarqueeState() == 2);
  layout->paint(graphics);
  // The full text must be back before the next layout, because makeEllipsisText reads the text to
  // shorten from this same text layout.
  if (alt) layout->setText(remembered, false);
}

bool YuxsUiLabel::paint(TComponent* component, CZimGraphics* graphics) {
  auto* label = dynamic_cast<TLabel*>(component);
  if (!label || !graphics) return false;
  TRectangle saved, bounds, clip;
  graphics->getClip(saved);
  label->getBounds(bounds);
  // Nothing has been changed on the graphics yet, so this return needs no restoring.
  if (!TRectangle::intersect(clip, saved, bounds)) return false;
  graphics->setClip(clip);
  if (m_paintBackground) paintBackground(component, graphics);
  paintText(label, graphics);
  // The caller's clip is put back, so the narrower one does not cut what is painted after this
  // label.
  graphics->setClip(saved);
  return true;
}

// Works in two passes. The first compares the width of the whole text with the room on all lines;
// if that is not enough, the second walks the text character by character, breaks it into lines
// and finds where the last line must end to leave room for the dots. The result goes into the
// alternative text, which paintText shows.
int YuxsUiLabel::makeEllipsisText(TLabel* label, const TRectangle& rect) {
  if (!label) return 0;
  if (!label->isAltTextEnabled()) return 1;
  TTextLayout* layout = label->getTextLayout();
  TFont* font = layout ? layout->getFontAt(0) : nullptr;
  if (!font || rect.getWidth() <= 0 || rect.getHeight() <= 0) return 0;
  const TString text = layout->getText();
  const char* s = text.c_str();
  const int n = text.length();
  const int W = rect.getWidth();
  const int width = font->getStringWidth(s, n);
  int lines = 1;
  int available = W;
  if (label->isMultiLine()) {
    const int step = font->getHeight() + label->getLineSpacing();
    // Rounds up, so a partly visible line counts: a height of 50 with a step of 20 gives 69 / 20 =
    // 3 lines. A step of zero or less would break the division and counts as one line.
    lines = step > 0 ? (rect.getHeight() + step - 1) / step : 1;
    if (lines < 1) lines = 1;
    available = W * lines;
  }
  const char* sample = "\xB0\xA1\xB3\xAA\xB4\xD9";  // the CP949 sample text "가나다"
  // Lines seldom fill to the last pixel, so several lines must have the sample's width to spare.
  // With 3 lines of 100 and a sample 36 wide, text up to 264 counts as fitting; a single line may
  // be filled completely.
  const bool fits = label->isMultiLine() ? available - font->getStringWidth(sample, 6) >= width : available >= width;
  if (fits) {
    // A reused label must not keep the shortened form of an earlier text.
    label->setAltText(TString(""));
    return 1;
  }
  const int dots = font->getStringWidth("..", 2);
  int lineStart = 0;
  int remaining = lines;
  int cut = -1;
  int i = 0;
  while (i < n) {
    // A byte with the high bit set starts a two-byte character, which must not be split. Such a
    // byte at the very end of the text counts as one.
    const int len = (static_cast<unsigned char>(s[i]) & 0x80) && i + 1 < n ? 2 : 1;
    const int lineWidth = font->getStringWidth(s + lineStart, i + len - lineStart);
    if (remaining > 1) {
      // On a line before the last, a character that goes over the width opens the next line and is
      // measured again there. The test against lineStart keeps a character wider than the line
      // from using up lines without any text on them.
      if (lineWidth > W && i > lineStart) {
        lineStart = i;
        --remaining;
        continue;
      }
    } else if (lineWidth + dots > W) {
      // On the last line the dots must fit too. With characters 10 wide, dots 10 wide and a width
      // of 65, five characters need 60 and pass, the sixth needs 70, so the cut is at 5.
      cut = i;
      break;
    }
    i += len;
  }
  if (cut < 0) return 1;
  int kept = cut;
  // The characters kept on the last line have already passed with the dots, so this holds only
  // when the cut is at the line's start and the dots alone are too wide. With a cut at 0 it gives
  // -1, which the next line raises to 0.
  if (font->getStringWidth(s + lineStart, kept - lineStart) + dots > W) kept -= 1;
  if (kept < 0) kept = 0;
  TString shortened = text.substringMbcs(0, kept);
  label->setAltText(TString((std::string(shortened.c_str()) + "..").c_str()));
  return 1;
}

// Returns 1 only when a font was replaced. An empty reference, an empty application name or a font
// already in that face leaves the reference as it is, so repeated calls do not pile up new fonts.
int YuxsUiLabel::replaceFontFace(TRef& font) {
  auto* old = font.as<TFont>();
  if (!old) return 0;
  const TString face = TApplication::getAppName();
  if (face.isEmpty() || old->getFontName() == face) return 0;
  // A size of -1 marks a font whose size is held in getFontSizeEx, and the matching constructor
  // must be used to carry that size over. The style is kept in both cases.
  TFont* fresh = old->getFontSize() == -1
                     ? new TFont(face.c_str(), old->getFontSizeEx(), static_cast<TFont::FontStyle>(old->getFontStyle()), 0)
                     : new TFont(face.c_str(), static_cast<TFont::FontSize>(old->getFontSize()),
                                 static_cast<TFont::FontStyle>(old->getFontStyle()));
  if (!fresh) return 0;
  font = fresh;
  return 1;
}

// The font belongs to the look and not to one label, so the component plays no part and the change
// reaches each label that uses this look object.
int YuxsUiLabel::applyFonts(TComponent* component) {
  (void)component;
  return replaceFontFace(m_font);
}

// storeField, clone and initProperties all work from this table, so a new member of the record
// needs its entry here to be stored, copied and defined.
std::span<const lookrecord::Member<YuxsUiLabel>> YuxsUiLabel::members() {
  static constexpr lookrecord::Member<YuxsUiLabel> kMembers[] = {
      lookrecord::bind(restab::kLabelLook.field("font"), &YuxsUiLabel::m_font),
      lookrecord::bind(restab::kLabelLook.field("focusedColor"), &YuxsUiLabel::m_focusedColor),
      lookrecord::bind(restab::kLabelLook.field("focusedColor2"), &YuxsUiLabel::m_focusedColor2),
      lookrecord::bind(restab::kLabelLook.field("focusableColor"), &YuxsUiLabel::m_focusableColor),
      lookrecord::bind(restab::kLabelLook.field("focusableColor2"), &YuxsUiLabel::m_focusableColor2),
      lookrecord::bind(restab::kLabelLook.field("disabledColor"), &YuxsUiLabel::m_disabledColor),
      lookrecord::bind(restab::kLabelLook.field("disabledColor2"), &YuxsUiLabel::m_disabledColor2),
      lookrecord::bind(restab::kLabelLook.field("marqueeStep"), &YuxsUiLabel::m_marqueeStep),
      lookrecord::bind(restab::kLabelLook.field("paintBackground"), &YuxsUiLabel::m_paintBackground),
      lookrecord::bind(restab::kLabelLook.field("lineHeight"), &YuxsUiLabel::m_lineHeight),
      lookrecord::bind(restab::kLabelLook.field("lineSpacing"), &YuxsUiLabel::m_lineSpacing),
  };
  return kMembers;
}

void YuxsUiLabel::storeField(const restab::LookField& f, lookrecord::Value& v) { lookrecord::store(this, members(), f, v); }

int YuxsUiLabel::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kLabelLook, this); }

int YuxsUiLabel::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiLabel*>(target);
  // A look of another type is refused with 0 and stays unchanged, while a look derived from this
  // one passes the cast and gets the label's members.
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiLabel::initProperties() {
  lookrecord::define(this, members());
  return true;
}
