// The text layout measured with the real font: line breaking of Latin and
// Korean text (by table and over generated texts), the single-line layout,
// spacing defaults, alignment, position questions, editing and painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TFont.h"
#include "base/TRef.h"
#include "graphics/CZimGraphics.h"
#include "host/CodePage.h"
#include "support/TempProgramFolder.h"
#include "widgets/TMultiLineTextLayout.h"

namespace {

// Checks how the multi-line text layout breaks, places, edits and paints text, measuring with a
// real Tahoma font. Expected breaks are mostly given as widths of sample strings, measured by the
// same font object the layout uses, so they don't depend on exact glyph sizes. The fixture gives
// each test a new layout; wrap() sets it up for multi-line text and lines() reads the result back.
// Painting goes to a graphics object that only records its calls. Texts are CP949 bytes, so
// positions, lengths and limits count bytes, and a Korean character takes two.
std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }

// Records what the painters draw.
class RecordingGraphics : public CZimGraphics {
 public:
  struct Draw {
    int x, y;
    std::string text;
    uint32_t color;
  };
  void setColor(TColor c) override { color_ = c; }
  void getColor(TColor& out) override { out = color_; }
  // The clip is only stored and drawString does not apply it, so a line absent from draws was left
  // out by the painter itself.
  void setClip(const TRectangle& clip) override { clip_ = clip; }
  void getClip(TRectangle& out) override { out = clip_; }
  void setFont(TFont* font) override { font_ = font; }
  TFont* getFont() override { return font_; }
  // Copies exactly count bytes, so the record shows the length the painter asked for. The colour
  // is taken at the time of the call, because a painter may change it between two draws.
  void drawString(const CZimPoint& at, const char* text, int count) override {
    draws.push_back({at.x, at.y, std::string(text, static_cast<size_t>(count)), color_.getValue()});
  }
  std::vector<Draw> draws;

 private:
  // The colour a painter finds on entry; the effect test expects the main text in it.
  TColor color_{0x123456};
  TRectangle clip_{0, 0, 1000, 1000};
  TFont* font_ = nullptr;
};

class TextLayoutTest : public ::testing::Test {
 protected:
  // Layout and font are used through raw pointers while the TRef members keep them alive. The
  // asserts end a test early if there is no layout or it refuses the font, since width() and the
  // layout must measure with the same font.
  void SetUp() override {
    font_ = new TFont("Tahoma", TFont::FONT_SIZE_MEDIUM, TFont::FONT_STYLE_PLAIN);
    fontRef_ = font_;
    layout_ = TMultiLineTextLayout::create();
    ASSERT_NE(layout_, nullptr);
    layoutRef_ = layout_;
    layout_->release();  // the holder keeps the one reference
    ASSERT_EQ(layout_->setFont(font_), 1);
  }
  int width(const std::string& s) const { return font_->getStringWidth(s.c_str(), static_cast<int>(s.size())); }
  // Sets everything line breaking depends on except the font, so one fixture can wrap many texts
  // in turn. It also sets alignment 1, so a test that wants another alignment must set it after
  // this call.
  void wrap(const std::string& text, int w, int h = 500) {
    layout_->setMultiLine(true);
    layout_->setAlignment(1);
    layout_->setBounds(TRectangle(0, 0, w, h));
    layout_->setText(TString(text.c_str()), true);
  }
  // Asking for the line count lays out a changed text first, so this can be called straight after
  // wrap().
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (int i = 0; i < layout_->getLineCount(); ++i) out.emplace_back(layout_->getLineText(i).c_str());
    return out;
  }

  // Declared first, so it is destroyed last, after the references to the font and the layout are
  // gone.
  qevtest::TempProgramFolder home_;
  TFont* font_ = nullptr;
  TRef fontRef_;
  TMultiLineTextLayout* layout_ = nullptr;
  TRef layoutRef_;
};

TEST_F(TextLayoutTest, WrapsByWidthAndBreaksWithoutSplittingCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const std::string ga = cp("가"), na = cp("나"), da = cp("다"), ra = cp("라"), ma = cp("마");
  // Widths are chosen around a sample string to place the break. In "korean pairs" the width is
  // two characters plus one pixel, so five characters give lines of two, two and one. In "mixed"
  // the second Korean character lacks half its width and moves to the next line whole, with no
  // space needed there.
  const Case cases[] = {
      {"latin by width", "abcdefgh", width("abcd"), {"abcd", "efgh"}},
      // A line that exactly fills the width stays one line; a pixel less
      // wraps its last character.
      {"exactly filling", "abcd", width("abcd"), {"abcd"}},
      {"a pixel short", "abcd", width("abcd") - 1, {"abc", "d"}},
      // Narrow letters: the line grows past the estimate up to the exact fill.
      {"narrow letters exactly filling", "iiiiiiiiiiii", width("iiiiiiiiii"), {"iiiiiiiiii", "ii"}},
      {"wide letters exactly filling", std::string(12, 'W'), width("WWWWW"), {"WWWWW", "WWWWW", "WW"}},
      {"exactly filling before a break", "abcd\nef", width("abcd"), {"abcd", "ef"}},
      {"korean exactly filling", ga + na + da, width(ga + na + da), {ga + na + da}},
      {"korean a pixel short", ga + na + da, width(ga + na + da) - 1, {ga + na, da}},
      {"crlf is one break", "ab\r\ncd", 400, {"ab", "cd"}},
      {"cr and lf alone", "ab\rcd\nef", 400, {"ab", "cd", "ef"}},
      {"empty line between breaks", "ab\n\ncd", 400, {"ab", "", "cd"}},
      {"break only", "\n", 400, {""}},
      {"trailing break adds no line", "ab\n", 400, {"ab"}},
      {"korean pairs", ga + na + da + ra + ma, width(ga + na) + 1, {ga + na, da + ra, ma}},
      {"mixed", "a" + ga + na + "b", width("a" + ga) + width(na) / 2, {"a" + ga, na + "b"}},
      {"narrower than a letter", "ab", 1, {"a", "b"}},
      {"narrower than a korean character", ga + na, 1, {ga, na}},
      {"long korean paragraph", std::string(40, 'x').substr(0, 0) + ga + ga + ga + ga + ga + ga + ga + ga + ga + ga,
       width(ga + ga + ga), {ga + ga + ga, ga + ga + ga, ga + ga + ga, ga}},
      // Words stay whole: the line breaks after the last space that fits,
      // the space staying at the end of the line it ends.
      {"at the last space", cp("번호가 맞지 않습니다."), width(cp("번호가 맞지 않습")),
       {cp("번호가 맞지 "), cp("않습니다.")}},
      {"a word that just fits before its space", cp("맞지 않음"), width(cp("맞지")), {cp("맞지 "), cp("않음")}},
      {"spaces at the break stay on the line", "ab   cd", width("ab c"), {"ab   ", "cd"}},
      {"a slash ends a line too", cp("드라마/120분/개봉2026-12-15"), width(cp("드라마/120분/개봉2026")),
       {cp("드라마/120분/"), cp("개봉2026-12-15")}},
      // A word wider than the line alone is split where it stops fitting.
      {"a word wider than the line", "abcdefgh ij", width("abcd"), {"abcd", "efgh ", "ij"}},
      {"a long word after a short one", "ab cdefghij", width("abcdef"), {"ab ", "cdefgh", "ij"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wrap(c.text, c.width);
    EXPECT_EQ(lines(), c.lines);
  }
}

// Over generated texts of Latin, Korean, spaces, slashes and breaks: the
// lines with their breaks give back the text, each fits without the spaces
// it ends with (or holds one character), each starts on a character
// boundary, and a line ends inside a word only when it holds nothing but
// that word (the word alone is wider than the line).
TEST_F(TextLayoutTest, GeneratedTextsWrapIntoFittingLinesThatRebuildTheText) {
  // The count of pieces must match the modulus 12 below. The space is listed twice, so about one
  // piece in six is a space and lines often get a place to break.
  const std::string pieces[] = {"a", "W", " ", cp("가"), cp("힣"), cp("한글"), "\n", "\r\n", "i", ".", "/", " "};
  // A fixed seed gives the same texts on each run, so a failing round can be repeated. The
  // unsigned arithmetic wraps around by definition.
  uint32_t seed = 12345;
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const int n = 5 + round * 3;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Takes the upper 16 bits, because the low bits of this kind of generator repeat after short
      // periods.
      text += pieces[(seed >> 16) % 12];
    }
    // Widths stay between 10 and 99 pixels and differ in each round: round 12 gives 10 + 84 = 94,
    // round 13 gives 10 + 91 % 90 = 11.
    const int w = 10 + (round * 7) % 90;
    wrap(text, w);
    SCOPED_TRACE(testing::Message() << "round " << round << " width " << w);
    std::string rebuilt;
    int expectStart = 0;
    for (int i = 0; i < layout_->getLineCount(); ++i) {
      const TTextLayout::Line* line = layout_->getLineRecord(i);
      ASSERT_NE(line, nullptr);
      // Each line must start right after the previous line and its break, so no byte is skipped or
      // shown twice. The later checks rely on this, hence the assert.
      ASSERT_EQ(line->start, expectStart);
      const std::string s = layout_->getLineText(i).c_str();
      // A character boundary: walking from 0 lands on the line start.
      int p = 0;
      while (p < line->start) p += static_cast<unsigned char>(text[static_cast<size_t>(p)]) >= 0x80 ? 2 : 1;
      // The walk steps two bytes over a lead byte. With a Korean character at 0 and a line wrongly
      // starting at 1, p would jump to 2 and differ.
      EXPECT_EQ(p, line->start);
      std::string shown = s;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      // A line must hold at least one character even when the width is too small for it, so a
      // single character may be wider than w.
      const bool oneChar = shown.size() == 1 || (shown.size() == 2 && static_cast<unsigned char>(shown[0]) >= 0x80);
      EXPECT_TRUE(width(shown) <= w || oneChar) << s;
      // The end of a line is the index of its last byte. In "ab\n\ncd" the first line ends at 1
      // and the break is at 2; the empty line starts at 3 and ends at 2, so next is 3, its own
      // break.
      size_t next = static_cast<size_t>(line->end + 1);
      const auto breaksAfter = [](char c) { return c == ' ' || c == '/'; };
      // A slash belongs to the word before it, so a line that stops just before one also counts as
      // split. Comparing single bytes works for Korean too, as the second byte of a CP949
      // character is never a space or a slash.
      const bool midWord = !s.empty() && next < text.size() && !breaksAfter(s.back()) && text[next] != ' ' &&
                           text[next] != '\r' && text[next] != '\n';
      if (midWord) {
        // Leading spaces are passed over, because breaking after them would leave a line without a
        // word. A space or slash further on would have been an earlier place to break. The line
        // ends in a non-space here, so a first non-space byte exists.
        const size_t firstInk = s.find_first_not_of(' ');
        EXPECT_EQ(s.find_first_of(" /", firstInk), std::string::npos) << "a word split though the line had room: " << s;
      }
      rebuilt += s;
      // Line texts leave out their break, so it is put back from the source. CR followed by LF
      // counts as one break of two bytes.
      if (next < text.size() && (text[next] == '\r' || text[next] == '\n')) {
        const size_t len = (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        rebuilt += text.substr(next, len);
        next += len;
      }
      expectStart = static_cast<int>(next);
    }
    // Also catches a layout that stops early, which the checks on each line can't see.
    EXPECT_EQ(rebuilt, text);
  }
}

TEST_F(TextLayoutTest, SingleLineHoldsTheTextUpToTheFirstBreakButMeasuresAll) {
  layout_->setBounds(TRectangle(0, 0, 300, 20));
  layout_->setText(TString("ab\r\ncd"), true);
  ASSERT_EQ(layout_->getLineCount(), 1);
  EXPECT_STREQ(layout_->getLineText(0).c_str(), "ab");
  // The width covers the whole string, with the break bytes and the "cd" that the line text leaves
  // out.
  EXPECT_EQ(layout_->getLineWidth(0), width("ab\r\ncd"));
  EXPECT_EQ(layout_->getTextWidth(), width("ab\r\ncd"));
}

TEST_F(TextLayoutTest, NegativeSpacingDefaultsDependOnTheMode) {
  TRef big(new TFont("Tahoma", 20, TFont::FONT_STYLE_PLAIN, 0));
  auto* font = big.as<TFont>();
  layout_->setFont(font);
  layout_->setBounds(TRectangle(0, 0, 300, 100));
  layout_->setText(TString("abc"), true);
  layout_->setMultiLine(true);
  // Called for its effect: it runs the layout, and the spacing is read only afterwards.
  layout_->getLineCount();
  EXPECT_EQ(layout_->getLineHeight(0), font->getHeight());
  // Integer division: a font height of 24 would give a spacing of 4.
  EXPECT_EQ(layout_->getLineSpacing(), font->getHeight() / 5);

  // A negative value asks for the default again; in single-line mode that is 2, whatever the font
  // height.
  layout_->setLineSpacing(-1);
  layout_->setMultiLine(false);
  layout_->getLineCount();
  EXPECT_EQ(layout_->getLineSpacing(), 2);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesAndThePainterDrawsThem) {
  const int W = 200;
  struct Case {
    int alignment;
    int expectX;
  } cases[] = {{0, W - width("abc")}, {1, 0}, {2, (W - width("abc")) / 2}};
  // Alignment 0 is right, 1 left and 2 centred. If "abc" were 20 pixels wide, the expected x
  // values in 200 would be 180, 0 and 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    wrap("abc\nabc", W);
    layout_->setAlignment(c.alignment);
    ASSERT_EQ(layout_->getLineCount(), 2);
    EXPECT_EQ(layout_->getLineRecord(0)->x, c.expectX);
    RecordingGraphics g;
    layout_->paint(&g);
    ASSERT_EQ(g.draws.size(), 2u);
    EXPECT_EQ(g.draws[0].x, c.expectX);
    EXPECT_EQ(g.draws[1].y, layout_->getLineTop(1));
    EXPECT_EQ(g.draws[1].text, "abc");
  }
  // The single-line painter with alignment 0 starts at the rectangle's left.
  layout_->setMultiLine(false);
  layout_->setAlignment(0);
  layout_->setBounds(TRectangle(7, 3, W, 30));
  RecordingGraphics g;
  layout_->paint(&g);
  ASSERT_EQ(g.draws.size(), 1u);
  EXPECT_EQ(g.draws[0].x, 7);
  // The text is still "abc\nabc" from the loop, but a single line draws only what precedes the
  // first break.
  EXPECT_EQ(g.draws[0].text, "abc");
  // A line that a space ends is placed by its words: the space takes no room.
  wrap("abc de", width("abc d"));
  layout_->setAlignment(2);
  ASSERT_EQ(lines(), (std::vector<std::string>{"abc ", "de"}));
  EXPECT_EQ(layout_->getLineRecord(0)->x, (width("abc d") - width("abc")) / 2);
  // The line text keeps its final space while the recorded width leaves it out; centring uses that
  // width.
  EXPECT_EQ(layout_->getLineRecord(0)->width, width("abc"));
}

TEST_F(TextLayoutTest, EffectCopyIsDrawnFirstAndTheEntryColourKept) {
  wrap("ab", 200);
  layout_->setTextEffect(TTextLayout::EFFECT_OUTLINE);
  RecordingGraphics g;
  layout_->paint(&g);
  ASSERT_EQ(g.draws.size(), 2u);
  EXPECT_EQ(g.draws[0].color, 0x0D1421u);
  // The effect copy lies one pixel above the text and is drawn first, so the text covers it where
  // they overlap.
  EXPECT_EQ(g.draws[0].y, g.draws[1].y - 1);
  EXPECT_EQ(g.draws[1].color, 0x123456u);
}

TEST_F(TextLayoutTest, MultiLinePainterSkipsLinesOutsideTheClip) {
  wrap("a\nb\nc\nd", 200);
  const int top2 = layout_->getLineTop(2);
  RecordingGraphics g;
  g.setClip(TRectangle(0, layout_->getLineTop(1), 200, top2 - layout_->getLineTop(1)));
  layout_->paint(&g);
  ASSERT_EQ(g.draws.size(), 1u);
  EXPECT_EQ(g.draws[0].text, "b");
}

TEST_F(TextLayoutTest, EmptyTextHasNoLines) {
  layout_->setBounds(TRectangle(0, 0, 100, 20));
  for (bool multi : {false, true}) {
    layout_->setMultiLine(multi);
    EXPECT_EQ(layout_->getLineCount(), 0);
    EXPECT_EQ(layout_->getLineWidth(0), -1);
    EXPECT_EQ(layout_->getCaretRect(0).getWidth(), font_->getHeight() / 2);
    EXPECT_STREQ(layout_->getLineText(0).c_str(), "");
    EXPECT_EQ(layout_->getLineRecord(0), nullptr);
    RecordingGraphics g;
    layout_->paint(&g);
    EXPECT_TRUE(g.draws.empty());
  }
}

TEST_F(TextLayoutTest, DirtyFlagFollowsWidthNotHeight) {
  layout_->setBounds(TRectangle(0, 0, 100, 20));
  layout_->setText(TString("abc"), true);
  layout_->getLineCount();
  ASSERT_FALSE(layout_->isDirty());
  // Position and height change but the width stays 100, so the line breaks remain valid; one pixel
  // more in width below makes them stale.
  layout_->setBounds(TRectangle(5, 5, 100, 40));
  EXPECT_FALSE(layout_->isDirty());
  layout_->setBounds(TRectangle(5, 5, 101, 40));
  EXPECT_TRUE(layout_->isDirty());
  // A new text is laid out again even when asked not to mark it.
  layout_->getLineCount();
  layout_->setText(TString("abcdef"), false);
  EXPECT_TRUE(layout_->isDirty());
  EXPECT_STREQ(layout_->getLineText(0).c_str(), "abcdef");
}

TEST_F(TextLayoutTest, PositionsCaretAndCharacterUnderPoint) {
  const std::string ga = cp("가");
  const std::string text = "ab" + ga + "c";
  wrap(text, 300);
  // Caret before the Korean character: the width of "ab", as wide as it.
  TRectangle caret = layout_->getCaretRect(2);
  // The text is five bytes: "a" at 0, "b" at 1, the Korean character at 2 and 3, "c" at 4.
  EXPECT_EQ(caret.getX(), width("ab"));
  EXPECT_EQ(caret.getWidth(), width(ga));
  EXPECT_EQ(caret.getHeight(), font_->getHeight());
  EXPECT_EQ(layout_->getCaretRect(-1), TRectangle());
  EXPECT_EQ(layout_->getCaretRect(static_cast<int>(text.size()) + 1), TRectangle());
  // The character under a point: past the middle of a character is after it.
  EXPECT_EQ(layout_->positionFromPoint(0, width("ab") + width(ga) / 2 - 1), 2);
  EXPECT_EQ(layout_->positionFromPoint(0, width("ab") + width(ga) / 2 + 2), 4);
  EXPECT_EQ(layout_->positionFromPoint(0, 10000), static_cast<int>(text.size()));
  EXPECT_EQ(layout_->positionFromPoint(0, -5), 0);

  wrap("ab\ncd\nef", 300);
  EXPECT_EQ(layout_->lineFromY(layout_->getLineTop(1) + 1), 1);
  EXPECT_EQ(layout_->lineFromY(10000), 2);
  EXPECT_EQ(layout_->lineOfPosition(4), 1);
  EXPECT_EQ(layout_->lineOfPosition(2), 0);  // the break after line 0
  EXPECT_EQ(layout_->lineOfPosition(100), 2);
  EXPECT_EQ(layout_->lineOfPosition(-3), 0);
}

TEST_F(TextLayoutTest, EditingKeepsCharactersWholeAndRespectsTheLimits) {
  const std::string ga = cp("가");
  layout_->setText(TString(("a" + ga + "b").c_str()), true);
  // The Korean character fills bytes 1 and 2, so stepping between 1 and 3 never stops inside it.
  // At the end, 4, the next position is 4 again, and 9, beyond the text, comes back unchanged.
  EXPECT_EQ(layout_->prevCharPosition(3), 1);
  EXPECT_EQ(layout_->nextCharPosition(1), 3);
  EXPECT_EQ(layout_->nextCharPosition(4), 4);
  EXPECT_EQ(layout_->prevCharPosition(9), 9);
  EXPECT_EQ(layout_->charLengthAt(1), 2);
  EXPECT_EQ(layout_->charLengthAt(4), 0);

  EXPECT_EQ(layout_->deleteCharBefore(3), 2);
  EXPECT_STREQ(layout_->getText().c_str(), "ab");
  EXPECT_EQ(layout_->deleteCharBefore(0), 0);

  layout_->setMaxLength(4);
  // Inserts two bytes at position 1; two held plus two new reach the maximum of 4 exactly and are
  // accepted.
  EXPECT_EQ(layout_->insertText(TString("xy"), 1, 2), 1);
  EXPECT_STREQ(layout_->getText().c_str(), "axyb");
  EXPECT_EQ(layout_->insertText(TString("z"), 0, 1), 0);  // past the maximum
  EXPECT_EQ(layout_->insertText(TString("z"), 9, 1), 0);
  EXPECT_STREQ(layout_->getText().c_str(), "axyb");
  EXPECT_EQ(layout_->deleteText(1, 1), 0);
  // The range runs from the second argument up to, but not including, the first: bytes 1 and 2 go,
  // leaving "ab". The empty range above removes nothing and returns 0.
  EXPECT_EQ(layout_->deleteText(3, 1), 1);
  EXPECT_STREQ(layout_->getText().c_str(), "ab");
  EXPECT_EQ(layout_->deleteText(0, 5), 0);

  TString s("ab");
  // The last argument is the maximum: 2 + 2 bytes exceed 3, so the call fails and s stays "ab" for
  // the next insert, which fits in 4.
  EXPECT_FALSE(TTextLayout::insertString(s, TString("cd"), 1, 2, 3));
  EXPECT_TRUE(TTextLayout::insertString(s, TString("cd"), 2, 2, 4));
  EXPECT_STREQ(s.c_str(), "abcd");
  TString k(("x" + ga).c_str());
  EXPECT_EQ(TTextLayout::deletePrevChar(k, 3), 2);
  EXPECT_STREQ(k.c_str(), "x");
}

}  // namespace
