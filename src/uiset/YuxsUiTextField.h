#pragma once
// The look of single-line text fields: the field's text layout inside the
// text insets, scrolled sideways so that the caret stays in view (with
// arrows on the sides where text is hidden), a hint in an empty field, the
// caret as a bar, an underline or a block, the text in a colour by state.
// Its hit test answers the byte position under a point. The text area and
// search field looks derive from it.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class TFont;
class TImage;
class TTextField;

class YuxsUiTextField : public TComponentUi {
  QEV_CLASS(YuxsUiTextField, TComponentUi, kindOf::base | kindOf::chain);

 public:
  TBackground* getBackground(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int layout(TComponent* component) override;
  int applyFonts(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  TFont* getFont() const;
  const TRectangle& getInsets() const { return m_insets; }

  // How far a scan over text (n bytes, CP949) goes before its width in the
  // font reaches target: whole characters only, at most n.
  static int scanTo(TFont* font, const char* text, int n, int target);

 protected:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiTextField>> members();
  // The caret rectangle of the field's line 0 at the caret position in
  // layout coordinates: a bar while editing, a line under the character
  // otherwise, the character's box with option 12.
  static TRectangle caretShape(TTextField* field, TRectangle caret);
  // The text colour by state (read-only, focused, focusable, disabled).
  int textColor(TTextField* field) const;
  // The caret is drawn: focusable, enabled, focused or always shown, input
  // on, in its on phase and not read-only.
  static bool caretShows(TTextField* field);
  // The byte position under x in one line of text (n bytes) whose box is
  // width wide; alignment as the field's.
  int positionInLine(const char* text, int n, int x, int width, int alignment) const;

  TRectangle m_insets;
  int m_colors[8] = {};
  int m_disabledColor = 0, m_disabledWord = 0, m_normalPreColor = 0, m_normalWord = 0;
  int m_focusedPreColor = 0, m_focusedWord = 0, m_caretColor = 0, m_lineHeight = 0;
  TRef m_font, m_normalBackground, m_focusedBackground, m_disabledBackground;
  TRef m_leftArrow, m_rightArrow;
  TString m_texts[7];  // 14024 to 14030
  TRef m_dialogImages[6];
};
