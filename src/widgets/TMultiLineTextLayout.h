#pragma once
// The text layout that widgets make: wraps the text into lines when its
// multi-line flag is set, positions the lines by the alignment, paints one
// or several lines and edits the text.
#include "widgets/TTextLayout.h"

class TMultiLineTextLayout : public TTextLayout {
 public:
  // A new layout with one reference, reset to its defaults; null when
  // memory runs out.
  static TMultiLineTextLayout* create();

  void setLineHeight(int height) override;
  int getLineHeight(int line) override;
  void setLineSpacing(int spacing) override;
  int getLineSpacing() override;
  int insertText(const TString& s, int position, int length) override;
  int deleteText(int from, int to) override;
  TRectangle getCaretRect(int position) override;
  int deleteCharBefore(int position) override;
  int getTextHeight() override;
  int positionFromPoint(int line, int x) override;
  int wrapLines() override;
  void positionLines() override;
  void paintSingleLine(CZimGraphics* graphics) override;
  void paintMultiLine(CZimGraphics* graphics) override;

 private:
  int wordEnd(int start, int fitEnd, int paragraphEnd) const;
  int shownWidth(const Line& line) const;
  // Draws count bytes from start at (x, y): the effect copy, then the text
  // in the colour the graphics had on entry; from the composed line when
  // one is given.
  void drawWithEffect(CZimGraphics* graphics, int x, int y, int start, int count, TComposedLine* composed);
};
