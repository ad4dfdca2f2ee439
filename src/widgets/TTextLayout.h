#pragma once
// The text of a label or text field laid out in its rectangle: measuring
// with the run's font, the line records, position questions (caret, the
// character under a point, the line under a y coordinate) and painting.
// Text is CP949 and every position counts bytes: a byte of 0x80 or above
// leads a two-byte character. The base lays out one line; the multi-line
// class (the one that is made) adds wrapping, painters and editing.
#include <cstdint>
#include <memory>

#include "base/TObject.h"
#include "base/TPtrArray.h"
#include "base/TRectangle.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "graphics/TComposedLine.h"

class CZimGraphics;
class TFont;

class TTextLayout : public TObject {
 public:
  // One laid-out line; end is inclusive (start - 1 for an empty line).
  struct Line {
    int start;
    int end;
    int x;
    int y;
    int width;
    int height;
  };
  // One style run of the text. The layout keeps exactly one, covering the
  // whole text.
  struct Run {
    uint32_t style;
    uint32_t color;
    uint32_t size;
    int length;
    TString face;
    TRef font;
    int effect;
  };
  enum Alignment : uint32_t {
    ALIGN_LEFT = 1,
    ALIGN_CENTER = 2,
    ALIGN_RIGHT = 4,
    ALIGN_MIDDLE = 16,
    ALIGN_BOTTOM = 32,
  };
  enum TextEffect { EFFECT_OUTLINE = 0, EFFECT_EMBOSS = 1, EFFECT_SHADOW = 2, EFFECT_NONE = 3 };
  static constexpr int kDefaultMaxLength = 0xEFFFFF;

  TTextLayout();
  ~TTextLayout() override;

  virtual void setLineHeight(int height);
  virtual int getLineHeight(int line);
  virtual void setLineSpacing(int spacing);
  virtual int getLineSpacing();
  virtual int insertText(const TString& s, int position, int length);
  virtual int deleteText(int from, int to);
  virtual void setExtraValue(int value);
  // Whether a single line painted keeps its glyphs composed for the paints
  // that follow (for a label that paints one text often, as a moving one
  // does); the line is composed again when the text or the font changes.
  void setKeepsComposedLine(bool keep);
  bool keepsComposedLine() const { return m_composed != nullptr; }
  virtual int getExtraValue();
  virtual TRectangle getCaretRect(int position);
  virtual int deleteCharBefore(int position);
  virtual int prevCharPosition(int position);
  virtual int nextCharPosition(int position);
  virtual int getTextHeight();
  virtual int positionFromPoint(int line, int x);
  virtual int lineFromY(int y);
  virtual void layout();
  virtual int setFont(TFont* font);
  virtual int getTextEffect();
  virtual void setTextEffect(int effect);
  virtual void setExtraFlag(bool flag);
  virtual bool getExtraFlag();
  virtual void setDirty(bool dirty);
  virtual bool isDirty();
  virtual TString getLineText(int line);
  virtual const Line* getLineRecord(int line);
  virtual void reset();
  virtual int wrapLines();
  virtual void positionLines();
  virtual void paintSingleLine(CZimGraphics* graphics);
  virtual void paintMultiLine(CZimGraphics* graphics);
  virtual void paintRunsOfLine(CZimGraphics* graphics, const Line* line, int run);

  TString getText() const;
  // A new text always needs a new layout: the flag stays set when the text
  // changed or a layout was already pending, whatever dirty says.
  void setText(const TString& text, bool dirty);
  void setAlignment(int alignment);
  int getAlignment() const { return static_cast<int>(m_alignment); }
  void setMultiLine(bool multiLine);
  bool isMultiLine() const { return m_multiLine != 0; }
  void setBounds(const TRectangle& rect);
  TRectangle getBounds() const { return m_rect; }
  void setMaxLength(int length) { m_maxLength = length; }
  int getMaxLength() const { return m_maxLength; }
  // The line-height and spacing fields as they stand, without a layout.
  int getLineHeightValue() const { return m_lineHeight; }
  int getLineSpacingValue() const { return m_lineSpacing; }
  bool setSelection(int a, int b);
  int getSelectionStart() const { return m_selectionStart; }
  int getSelectionEnd() const { return m_selectionEnd; }
  int getOffsetX() const { return m_offsetX; }
  void setOffsetX(int x, bool scrolling);
  bool isScrolling() const { return m_scrolling != 0; }
  int getOffsetY() const { return m_offsetY; }
  void setOffsetY(int y) { m_offsetY = y; }
  int charLengthAt(int position) const;
  int getLineCount();
  int getLineWidth(int line);
  int lineOfPosition(int position);
  int getLineTop(int line);
  TFont* getFontAt(int index);
  // The whole text's measured width (the single-line layout computes it).
  int getTextWidth();
  void paint(CZimGraphics* graphics);

  // Whether c (followed by next) starts a line break, and its length.
  static bool isLineBreak(char c, char next, int& length);
  // Editing helpers on any string.
  static bool insertString(TString& s, const TString& insert, int position, int insertLength, int maxLength);
  static bool deleteRange(TString& s, int a, int b);
  static int deletePrevChar(TString& s, int position);

 protected:
  // Lays out when dirty, then clears the flag.
  void ensureLayout();
  void clearLines();
  void clearRuns();
  Run* firstRun() const;
  TFont* firstFont() const;
  // Appends a line start..start+count-1 at y, measured.
  void addLine(int start, int count, int y);
  int measure(int start, int count) const;
  Line* lineAt(int index) const;
  // The effect copy of the painters: colour and vertical shift; false for none.
  bool effectFor(TFont* font, uint32_t& color, int& dy) const;
  // Keeps the first run's length equal to the text length.
  void syncRunLength();

  uint8_t m_multiLine = 0;
  uint8_t m_extraFlag = 0;
  uint32_t m_alignment = 0;
  TString m_text;
  int m_textWidth = 0;
  int m_lineHeight = -1;
  int m_lineSpacing = -1;
  int m_maxLength = kDefaultMaxLength;
  int m_selectionStart = 0;
  int m_selectionEnd = 0;
  int m_offsetX = 0;
  uint8_t m_scrolling = 0;
  int m_offsetY = 0;
  int m_extraValue = 0;
  uint8_t m_dirty = 1;
  TRectangle m_rect;
  TPtrArray m_lines;
  TPtrArray m_runs;
  std::unique_ptr<TComposedLine> m_composed;
};
