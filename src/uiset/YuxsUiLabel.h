#pragma once
// The look of labels: the default font, the text colours by state, the line
// metrics and the marquee step. It lays the label's text out over the
// label, makes the shortened text with ".." that a label shows when its
// text does not fit, and paints the text in the font and colour of the
// label's state. The image-label family derives from it.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TFont;
class TLabel;
class TTextLayout;

class YuxsUiLabel : public TComponentUi {
  QEV_CLASS(YuxsUiLabel, TComponentUi, kindOf::base | kindOf::chain);

 public:
  YuxsUiLabel();
  ~YuxsUiLabel() override;

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;

  // The state a component is drawn in: disabled (not enabled or not
  // focusable), focusable (not focused) or focused; at paint time in touch
  // mode a focused component that does not show focus counts as focusable.
  enum State { STATE_DISABLED, STATE_FOCUSABLE, STATE_FOCUSED };
  static State stateOf(TComponent* component, bool painting);
  // Sets the label's alternative text to a shortened copy of its text that
  // fits the rectangle (the empty text when it fits); 0 without a layout, a
  // font or a rectangle.
  int makeEllipsisText(TLabel* label, const TRectangle& rect);
  // The label's font override for the state (when present), else the look's
  // font (when given), becomes the layout's font; its colour override for
  // the state, else the default colour, becomes the graphics colour.
  static void applyStateFont(TLabel* label, CZimGraphics* graphics, State state, TFont* lookFont, int defaultColor);
  // Paint steps 3 to 9 of a label: font, state colour, text and offsets.
  void paintText(TLabel* label, CZimGraphics* graphics);
  // The layout-time state font on the label's text layout.
  static void applyLayoutStateFont(TLabel* label);

  TFont* getFont() const;
  int getColor(State state) const;
  int getLineHeight() const { return m_lineHeight; }
  int getLineSpacing() const { return m_lineSpacing; }

  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The label-family font rule: a font in another face than the
  // application's is replaced by one in the application's face (also used
  // by the list look for its item fonts).
  static int replaceFontFace(TRef& font);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiLabel>> members();
  TRef m_font;
  int m_focusedColor = 0;
  int m_focusedColor2 = 0;
  int m_focusableColor = 0;
  int m_focusableColor2 = 0;
  int m_disabledColor = 0;
  int m_disabledColor2 = 0;
  int m_marqueeStep = 0;
  bool m_paintBackground = false;
  int m_lineHeight = 0;
  int m_lineSpacing = 0;
};
