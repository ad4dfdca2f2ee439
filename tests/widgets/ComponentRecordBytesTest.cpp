// Every component record type pinned by bytes of its own: for each type a
// tag list written from the published record format (header pairs, each
// tag with its value in its width and encoding, list tags with their count
// words, the end mark, child records) gives the record's bytes and the
// source the compiler gets. The bytes are read by the real reader, the
// widget checked through its getters and the stream at the record's end;
// the compiler's record of the same source must be the same bytes. A tag
// whose value form changes, or two tags swapped in the compiler's tables,
// shows.
//
// Nothing here comes from the level tables the compiler and the readers
// share (ui/ComponentLevels.h, widgets/WidgetLevels.h).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "ui/RecordBytes.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TBehavior.h"
#include "ui/TResourceFileReader.h"
#include "ui/TWindow.h"
#include "ui/TWindowTransition.h"
#include "widgets/TCheckBox.h"
#include "widgets/TComboBox.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TLabelEx.h"
#include "widgets/TList.h"
#include "widgets/TMedia.h"
#include "widgets/TMenu.h"
#include "widgets/TMenubar.h"
#include "widgets/TMessageBox.h"
#include "widgets/TProgressBar.h"
#include "widgets/TRadioButton.h"
#include "widgets/TScrollPane.h"
#include "widgets/TSlidingTab.h"
#include "widgets/TSpin.h"
#include "widgets/TTab.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
#include "widgets/WidgetFixture.h"

namespace {

// Goes into the fileId attribute of the generated source as well as into rid(), so that the ids in
// the hand-written bytes and in the compiled ones agree.
constexpr int kFileId = 9;
// Puts the file id above the low 22 bits, which hold the local id: rid(1) is 9 << 22 | 1 =
// 0x02400001. The local id must stay below 1 << 22, or it would run into the file id.
uint32_t rid(int local) { return static_cast<uint32_t>(kFileId) << 22 | static_cast<uint32_t>(local); }
// Image I1 and string S1 carry the same local id. That is no clash, since run() looks the record
// up by section and id together.
constexpr int kRecordId = 1;

using restest::EndWatchingReader;

using Check = std::function<void(TComponent*, EndWatchingReader*)>;

// One tag of a record: its bytes (tag word included), its source attribute
// or child elements, and what the widget shows of it (nothing: pinned by
// the bytes and the record's end).
struct Tag {
  // run() calls this on an empty buffer, so the tag word must be the first thing it appends.
  std::function<void(restest::Bytes&)> bytes;
  // Starts with a space, so that run() can join the attributes of all tags without a separator.
  std::string attr;   // ' name="value"'
  std::string child;  // elements inside the component's element
  // Runs once the whole record has been read, not when its tag is. One check can therefore cover
  // several tags, and by custom here it sits on the last tag of the group.
  Check check = nullptr;
};

// The cast gives null when the record produced another class, and the expectation reports that
// here with its own message. It also accepts derived classes, which lets one level's checks serve
// several record types.
template <class W>
W* as(TComponent* c) {
  auto* w = dynamic_cast<W*>(c);
  EXPECT_NE(w, nullptr) << "component of another class";
  return w;
}

// Gives an attribute with its leading space, so a("align", "17") becomes align="17" behind a
// blank. The value is not escaped, so it must hold no quotes, ampersands or angle brackets.
std::string a(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }
// Takes long long so that signed values and the full range of uint32_t both print as they are.
std::string num(long long v) { return std::to_string(v); }

// The lambda captures by copy, here and in the helpers below, because the Tag outlives this call.
// The source gets the value in decimal, the record gets one byte.
Tag u8(int tag, const char* name, int v, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).u8(v); }, a(name, num(v)), "", c};
}
// The record holds a byte of 1 or 0, the source the words true or false. A false flag is still a
// tag with a value, so the compiler must write it as well.
Tag flag(int tag, const char* name, bool v, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).u8(v ? 1 : 0); }, a(name, v ? "true" : "false"), "", c};
}
// A tag word of four bytes and a value of two. Reading it with another width would move everything
// behind it, which the check for the record's end shows.
Tag i16(int tag, const char* name, int v, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).i16(v); }, a(name, num(v)), "", c};
}
Tag u32(int tag, const char* name, uint32_t v, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).u32(v); }, a(name, num(v)), "", c};
}
// The source writes a colour as # and hex digits, the record as a plain u32. %06X keeps leading
// zeros, so 0x001234 would become #001234.
Tag colour(int tag, const char* name, uint32_t v, Check c = nullptr) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "#%06X", v);
  return {[=](restest::Bytes& b) { b.u32(tag).u32(v); }, a(name, hex), "", c};
}
// Four i16 values in the order x, y, width, height, eight bytes behind the tag word; the source
// has the same four numbers separated by blanks.
Tag rect16(int tag, const char* name, int x, int y, int w, int h, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).i16(x).i16(y).i16(w).i16(h); },
          a(name, num(x) + " " + num(y) + " " + num(w) + " " + num(h)), "", c};
}
// A string reference written inline (u8 0, u32 n, n bytes).
Tag text(int tag, const char* name, const std::string& v, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).u8(0).str(v); }, a(name, v), "", c};
}
// A string reference to string resource n (u8 1, u32 id); its text is "s<n>".
Tag textById(int tag, const char* name, int n, Check c = nullptr) {
  // n must be from 1 to 20, the strings that run() defines in the source. The source refers to the
  // string by name, the record by its id.
  return {[=](restest::Bytes& b) { b.u32(tag).u8(1).u32(rid(n)); }, a(name, "@S" + num(n)), "", c};
}
// An image reference is the bare id, without the kind byte that a string reference starts with. n
// must be from 1 to 20 here too.
Tag image(int tag, const char* name, int n, Check c = nullptr) {
  return {[=](restest::Bytes& b) { b.u32(tag).u32(rid(n)); }, a(name, "I" + num(n)), "", c};
}
// An image background: u32 image id, i16 margins left, right, top, bottom.
Tag background(int tag, const char* name, int n, Check c = nullptr) {
  // The margins are made from n so that all four differ and two swapped ones show: n = 1 gives
  // left 2, right 3, top 4 and bottom 5.
  return {[=](restest::Bytes& b) { b.u32(tag).u32(rid(n)).i16(n + 1).i16(n + 2).i16(n + 3).i16(n + 4); },
          a(name, "I" + num(n) + " " + num(n + 1) + " " + num(n + 2) + " " + num(n + 3) + " " + num(n + 4)), "", c};
}
// A list of texts behind a u8 count (u32 when wide), each an inline string reference.
Tag texts(int tag, const char* element, std::vector<std::string> items, bool wide, Check c = nullptr) {
  // The items go into the source as child elements in list order, and the Tag's attribute text
  // stays empty.
  std::string child;
  for (const std::string& t : items) child += "<" + std::string(element) + a("text", t) + "/>";
  return {[=](restest::Bytes& b) {
            b.u32(tag);
            // Only the width of the count differs between the two forms. The combo box uses the
            // wide one; spin, tab and sliding tab use one byte.
            if (wide) b.u32(static_cast<uint32_t>(items.size()));
            else b.u8(static_cast<uint32_t>(items.size()));
            // The items one and two behind a narrow count take 4 + 1 + 2 * (1 + 4 + 3) = 21 bytes,
            // tag word included.
            for (const std::string& t : items) b.u8(0).str(t);
          },
          "", child, c};
}

// The checks compare the returned pointer with the widget's image, so they rely on the reader
// giving the same object when the same id is read again. The reader must still be open, which is
// why run() closes it after the checks.
TImage* imageOf(EndWatchingReader* r, int n) { return r->readImage(static_cast<int>(rid(n)), true); }

// ---- the levels, tag by tag ------------------------------------------------

std::vector<Tag> operator+(std::vector<Tag> x, const std::vector<Tag>& y) {
  // x is a copy, so the shared level lists can stand on the left of several sums unchanged. The
  // right side goes behind the left, and that order becomes the order of the tags in the record.
  x.insert(x.end(), y.begin(), y.end());
  return x;
}

// Bounds alone, for records whose component level is pinned elsewhere.
std::vector<Tag> bounds(int x, int y, int w, int h) {
  // The expected numbers are captured by value, so each record type can use bounds of its own.
  return {rect16(4, "bounds", x, y, w, h, [=](TComponent* c, EndWatchingReader*) {
    TRectangle r;
    c->getBounds(r);
    EXPECT_EQ(r, TRectangle(x, y, w, h));
  })};
}

// Every component-level tag (the record needs the autoSize flag for 5 and 6).
std::vector<Tag> componentLevel() {
  // Lists the tags from 4 to 24 in record order, without 10, which run() puts in between 9 and 11.
  // Several values are checked only with the last tag of their group, when all of them have been
  // applied.
  std::vector<Tag> t = bounds(10, 20, 300, 400);
  t.push_back(rect16(5, "minBounds", 1, 2, 30, 40, [](TComponent* c, EndWatchingReader*) {
    TRectangle r;
    c->getMinimumBounds(r);
    EXPECT_EQ(r, TRectangle(1, 2, 30, 40));
  }));
  t.push_back(rect16(6, "maxBounds", 3, 4, 500, 600));
  t.push_back(u8(7, "flowMode", 2));
  t.push_back(i16(8, "flowX", 11));
  // Covers tags 7, 8 and 9 together, as getLayoutParams gives the mode and both offsets in one
  // call.
  t.push_back(i16(9, "flowY", 13, [](TComponent* c, EndWatchingReader*) {
    // Starts at a value the record does not contain, so a call that left the mode untouched would
    // fail.
    int mode = -1;
    CZimPoint offsets;
    c->getLayoutParams(mode, offsets);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(offsets.x, 11);
    EXPECT_EQ(offsets.y, 13);
  }));
  // Tag 10, the component id, is the element's resource id (see record()).
  // Key actions: u32 count, then per entry u32 key and an inline string.
  t.push_back({[](restest::Bytes& b) { b.u32(11).u32(2).u32(0xFFFFFFFBu).str("c").u32('5').str("W0x00400001"); },
               "", "<key key=\"select\" action=\"c\"/><key key=\"5\" action=\"W0x00400001\"/>",
               [](TComponent* c, EndWatchingReader*) { EXPECT_NE(c->getBehavior(), nullptr); }});
  // The background is spread over tags 12 to 18 and looked at once, behind 18. The getters confirm
  // the image and its margins; type, colour, alpha and the modes are pinned by their bytes.
  t.push_back(u8(12, "bgType", 2));
  t.push_back(colour(13, "bgColor", 0x123456));
  t.push_back(u32(14, "bgAlpha", 200));
  t.push_back(background(15, "bgImage", 1));
  t.push_back(u8(16, "bgImageMode", 1));
  t.push_back(u8(17, "bgImageOption", 1));
  t.push_back(u8(18, "bgOption", 17, [](TComponent* c, EndWatchingReader* r) {
    TBackground* bg = c->getBackgroundForState(1);
    // An assertion inside a check returns from that lambda only; run() goes on with the next tag's
    // check.
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getImage(), imageOf(r, 1));
    TRectangle m;
    bg->getMargins(m);
    // The record stores left, right, top, bottom as 2, 3, 4, 5, while the rectangle is filled as
    // left, top, right, bottom. The middle two therefore change places: 2, 4, 3, 5.
    EXPECT_EQ(m, TRectangle(2, 4, 3, 5)) << "left, top, right, bottom";
  }));
  t.push_back(text(19, "softkeyLeft", "L"));
  t.push_back(background(20, "softkeyLeftImage", 2));
  // The centre text goes by string id while left and right are inline, so both forms of a string
  // reference are read in one group. The text expected for it is s1, the content of string S1.
  t.push_back(textById(21, "softkeyCenter", 1));
  t.push_back(background(22, "softkeyCenterImage", 3));
  t.push_back(text(23, "softkeyRight", "R"));
  // Checks the three texts of tags 19, 21 and 23 together; the images between them are pinned by
  // their bytes.
  t.push_back(background(24, "softkeyRightImage", 4, [](TComponent* c, EndWatchingReader*) {
    TString left, center, right;
    c->getSoftkeyTexts(left, center, right);
    EXPECT_STREQ(left.c_str(), "L");
    EXPECT_STREQ(center.c_str(), "s1");
    EXPECT_STREQ(right.c_str(), "R");
  }));
  return t;
}

// Shared by all records that hold children: container, windows and dialogs, scroll pane, list,
// combo box and subtitle.
std::vector<Tag> containerLevel() {
  return {u8(1000, "layoutMode", 1, [](TComponent* c, EndWatchingReader*) {
            EXPECT_EQ(as<TContainer>(c)->getLayoutMode(), 1);
          }),
          // u8 count; per entry u8 state, u8 type, u32 colour, u32 alpha, image
          // background, u8 image mode, u8 image option, u8 option word.
          {[](restest::Bytes& b) {
             // One entry for state 3. Image id and margins have the same layout as in
             // background(): image 5 with margins 6, 7, 8, 9.
             b.u32(1001).u8(1).u8(3).u8(2).u32(0x654321).u32(128).u32(rid(5)).i16(6).i16(7).i16(8).i16(9);
             // Image mode, image option and option word, one byte each. They come behind the
             // margins, in the order of the source attributes.
             b.u8(1).u8(0).u8(33);
           },
           "",
           "<background state=\"3\" type=\"2\" color=\"#654321\" alpha=\"128\" image=\"I5 6 7 8 9\" imageMode=\"1\" "
           "imageOption=\"0\" option=\"33\"/>",
           [](TComponent* c, EndWatchingReader* r) {
             // Asks for the entry's own state. The background of tags 12 to 18 is looked up under
             // state 1, so the Container record, which has both, must keep them apart.
             TBackground* bg = c->getBackgroundForState(3);
             ASSERT_NE(bg, nullptr);
             EXPECT_EQ(bg->getImage(), imageOf(r, 5));
           }}};
}

// The transition's parts are separate tags but are read back in one call, so the check sits on the
// last of them.
std::vector<Tag> windowLevel() {
  return {u8(2000, "showEffect", 14), u8(2001, "hideEffect", 255), u32(2002, "steps", 12), u32(2003, "duration", 250),
          u32(2004, "reserved2004", 77, [](TComponent* c, EndWatchingReader*) {
            TWindowTransition t;
            as<TWindow>(c)->getTransition(t);
            EXPECT_EQ(t.showEffect, 14);
            // The record's byte is 255 and the widget shows -1, so the effect is taken as a signed
            // byte. With an unsigned read this would be 255.
            EXPECT_EQ(t.hideEffect, -1);
            EXPECT_EQ(t.steps, 12);
            EXPECT_EQ(t.duration, 250);
          })};
}

// Used by the frame itself and, through the dialog list in cases(), by each dialog-like record.
// The checks need those widgets to derive from TFrame.
std::vector<Tag> frameLevel() {
  return {text(20000, "title", "frame title",
               [](TComponent* c, EndWatchingReader*) { EXPECT_STREQ(as<TFrame>(c)->getTitle().c_str(), "frame title"); }),
          image(20001, "titleImage", 6,
                [](TComponent* c, EndWatchingReader* r) { EXPECT_EQ(as<TFrame>(c)->getImage(), imageOf(r, 6)); })};
}

// Mixes true and false flags so that two neighbouring flags that differ cannot trade places
// unnoticed. The flags without a check are held by their bytes.
std::vector<Tag> dialogLevel() {
  return {u32(21000, "timeout", 3000, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TDialog>(c)->getTimeout(), 3000); }),
          flag(21001, "autoClose", true, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TDialog>(c)->isAutoClose()); }),
          flag(21002, "flag2", true),
          flag(21003, "flag3", false),
          flag(21004, "dimBackground", true,
               [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TDialog>(c)->isDimBackground()); }),
          flag(21005, "closeOnOutsideTouch", false),
          u8(21006, "value", 3, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TDialog>(c)->getValue(), 3); })};
}

// Serves the label and, as the first part of the image label list, the button, check box, radio
// button and title records. All of these must therefore pass as TLabel. Interval and delay have
// different values so that a swap shows.
std::vector<Tag> labelLevel() {
  return {text(10000, "text", "label text",
               [](TComponent* c, EndWatchingReader*) { EXPECT_STREQ(as<TLabel>(c)->getText().c_str(), "label text"); }),
          u8(10001, "align", 17, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TLabel>(c)->getAlignment(), 17); }),
          i16(10002, "marqueeInterval", 120,
              [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TLabel>(c)->getMarqueeStepInterval(), 120); }),
          i16(10003, "marqueeDelay", 340,
              [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TLabel>(c)->getMarqueeStartDelay(), 340); }),
          u8(10004, "marqueeMode", 2, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TLabel>(c)->getMarqueeMode(), 2); }),
          u8(10005, "marqueeFromRight", 1,
             [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TLabel>(c)->isMarqueeEnteringFromRight()); })};
}

// The focused image has the lower tag and comes first. The two images differ (7 and 8), so taking
// one for the other fails in both checks.
std::vector<Tag> imageLabelLevel() {
  return {image(25000, "focusedImage", 7,
                [](TComponent* c, EndWatchingReader* r) { EXPECT_EQ(as<TImageLabel>(c)->getImage(true), imageOf(r, 7)); }),
          image(25001, "image", 8,
                [](TComponent* c, EndWatchingReader* r) { EXPECT_EQ(as<TImageLabel>(c)->getImage(false), imageOf(r, 8)); }),
          u32(25002, "imagePlacement", 203,
              [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TImageLabel>(c)->getImagePlacement(), 203); })};
}

// Serves the text field, text area and search field records. The order matters to the values:
// option field 5 is binary 101, which allows modes 0 and 2, and it stands before the input mode;
// the caret position 2 lies inside the three letters set by the first tag.
std::vector<Tag> textFieldLevel() {
  return {text(14000, "text", "abc",
               [](TComponent* c, EndWatchingReader*) { EXPECT_STREQ(as<TTextField>(c)->getText().c_str(), "abc"); }),
          textById(14001, "hint", 2,
                   [](TComponent* c, EndWatchingReader*) { EXPECT_STREQ(as<TTextField>(c)->getHintText().c_str(), "s2"); }),
          u8(14002, "align", 20, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTextField>(c)->getAlignment(), 20); }),
          u8(14003, "hintAlign", 34,
             [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTextField>(c)->getHintAlignment(), 34); }),
          u8(14004, "optionField6", 5,
             [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTextField>(c)->getOptionField6(), 5); }),
          // Mode 2 is one of the modes the option field 5 (modes 0 and 2) allows.
          u8(14005, "inputMode", 2, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTextField>(c)->getInputMode(), 2); }),
          i16(14006, "maxLength", 40, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTextField>(c)->getMaxLength(), 40); }),
          i16(14007, "caret", 2,
              [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTextField>(c)->getCaretPosition(), 2); })};
}

// The key scrolling mode is kept by an exact scroll pane only: a list reads
// the tag and keeps nothing of it.
std::vector<Tag> scrollPaneLevel(bool kept = true) {
  // The bytes are the same either way; only the value expected afterwards changes. The soft-key
  // pane row uses the default, so the component made from its record must be a TScrollPane that
  // keeps 2.
  return {u8(12000, "optionField2", 2, [kept](TComponent* c, EndWatchingReader*) {
    EXPECT_EQ(as<TScrollPane>(c)->getOptionField2(), kept ? 2 : 0);
  })};
}

// A plain label as a child record: header pairs and the end mark only.
void plainLabel(restest::Bytes& b) { b.u32(0).u32(10).u32(1).u32(0).u32(2).u32(5).u32(0xFFFFFFFFu); }

// One record type with everything run() needs to write its bytes and its source and to check the
// widget read from them.
struct RecordCase {
  const char* element;
  int typeId;
  // Every row has bits 0 and 2 set, since run() expects each component to be visible and enabled.
  uint32_t flags;  // the whole flags word (bits 0 visible and 2 enabled are the compiler's defaults)
  // In record order, with all tags below 10 in front of those above it; run() finds the place of
  // the component id from that.
  std::vector<Tag> tags;
  int children = 0;  // plain label children
  // For what comes from the flags word or the child records rather than from a single tag. It runs
  // after the checks of the tags.
  Check check = nullptr;
};

std::vector<RecordCase> cases() {
  // The base of all rows except Container, which carries the full component level. The shared
  // lists below are built up like the levels themselves, each from the one before it.
  const std::vector<Tag> b = bounds(5, 6, 70, 80);
  const std::vector<Tag> window = b + containerLevel() + windowLevel();
  const std::vector<Tag> dialog = window + frameLevel() + dialogLevel();
  const std::vector<Tag> imageLabel = b + labelLevel() + imageLabelLevel();
  const std::vector<Tag> textField = b + textFieldLevel();
  return {
      {"Container", 1, 0x380F, componentLevel() + containerLevel(), 1,
       [](TComponent* c, EndWatchingReader*) {
         // 0x380F sets bits 0 to 3 and 11 to 13. The flags have no tags, so their getters are
         // asked here.
         auto* k = as<TContainer>(c);
         EXPECT_TRUE(k->isWrapFocus());
         EXPECT_TRUE(k->isOptionFlag32());
         EXPECT_TRUE(k->isSelectToContainer());
         EXPECT_TRUE(c->isFocusable());
         // The single child is the plain label record that run() writes behind the end mark.
         EXPECT_EQ(k->getChildCount(), 1);
       }},
      {"Window", 2, (1u << 19) | (1u << 20) | (1u << 21) | 5, window, 0,
       [](TComponent* c, EndWatchingReader*) {
         // Bits 19, 20 and 21 of the flags word are what sets this row apart from Frame and
         // Dialog, which reuse the window tags with flags 5.
         auto* w = as<TWindow>(c);
         EXPECT_TRUE(w->usesSoftkeyPane());
         EXPECT_TRUE(w->isTaskBarShown());
         TWindowTransition t;
         w->getTransition(t);
         // Checked in this row and not with the window tags, because those are shared with rows
         // that have other flags.
         EXPECT_EQ(t.option, 1);
       }},
      {"SoftkeyPane", 3, 5, b + containerLevel() + scrollPaneLevel()},
      {"Label", 10, (1u << 11) | (1u << 13) | 5, b + labelLevel(), 0,
       [](TComponent* c, EndWatchingReader*) {
         EXPECT_TRUE(as<TLabel>(c)->isMultiLine());
         EXPECT_TRUE(as<TLabel>(c)->isAltTextEnabled());
       }},
      {"ScrollBar", 11, 5, b},
      {"ScrollPane", 12, 5, b + containerLevel() + scrollPaneLevel(), 1},
      {"List", 13, (0xFu << 24) | 5,
       b + containerLevel() + scrollPaneLevel(false) +
           std::vector<Tag>{
               u8(13000, "selectionMode", 2,
                  [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TList>(c)->getSelectionMode(), 2); }),
               u8(13001, "digitFocusOnly", 1,
                  [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TList>(c)->isDigitFocusOnly()); }),
               // u8 count; per template bool selected, bool has shortcut,
               // shortcut image, u32 shortcut key, item image.
               {[](restest::Bytes& x) { x.u32(13002).u8(1).u8(1).u8(1).u32(rid(9)).u32('7').u32(rid(10)); }, "",
                "<template selected=\"true\" hasShortcut=\"true\" shortcutImage=\"I9\" shortcutKey=\"7\" image=\"I10\"/>",
                [](TComponent* c, EndWatchingReader* r) {
                  auto* l = as<TList>(c);
                  // The record has one template and one child label, and together they must give
                  // one item. The assertion guards the calls for item 0 below.
                  ASSERT_EQ(l->getItemCount(), 1);
                  EXPECT_TRUE(l->hasItemShortcut(0));
                  EXPECT_EQ(l->getItemShortcutImage(0), imageOf(r, 9));
                  EXPECT_TRUE(l->isSelected(0));
                }},
               i16(13003, "itemsPerPage", 6,
                   [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TList>(c)->getItemsPerPage(), 6); })},
       1,
       [](TComponent* c, EndWatchingReader*) {
         // The flags word sets bits 24 to 27, and these four options must all be on.
         auto* l = as<TList>(c);
         EXPECT_TRUE(l->isOption13());
         EXPECT_TRUE(l->isPaged());
         EXPECT_TRUE(l->isDigitJump());
         EXPECT_TRUE(l->isMultiDigit());
       }},
      {"TextField", 14, (0xFu << 11 & ~(1u << 13)) | (0x1Fu << 15) | 5, textField, 0,
       [](TComponent* c, EndWatchingReader*) {
         // 0xF << 11 without bit 13 leaves bits 11, 12 and 14, and 0x1F << 15 adds 15 to 19, so
         // with bits 0 and 2 the word is 0xFD805.
         auto* t = as<TTextField>(c);
         EXPECT_TRUE(t->isReadOnly());
         // Here a bit that is set in the record does not show in the widget, as the read-only
         // option overrides it. The compiled flags must still contain it.
         EXPECT_FALSE(t->isOption17()) << "cleared again by the read-only bit";
         EXPECT_TRUE(t->isOption18());
         EXPECT_TRUE(t->isOption12());
         EXPECT_TRUE(t->isOption16());
         EXPECT_TRUE(t->isCaretAlwaysShown());
         EXPECT_TRUE(t->isSideImageShown());
         // The one option here that is expected off because its bit was left out of the word.
         EXPECT_FALSE(t->isMasked());
       }},
      {"Frame", 20, 5, window + frameLevel()},
      {"Dialog", 21, 5, dialog},
      {"Menu", 22, (1u << 28) | 5,
       dialog + std::vector<Tag>{
                    u8(22000, "rightSide", 1,
                       [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TMenu>(c)->isRightSide()); }),
                    // u8 count; per item u32 parent, u32 id, string, u8 enabled,
                    // bool has shortcut, shortcut image, u32 shortcut key.
                    {[](restest::Bytes& x) {
                       x.u32(22001).u8(2);
                       // An item without a shortcut still takes up its image and key words, both
                       // 0. The source leaves the attributes out, so the compiler must fill in
                       // those zeros itself.
                       x.u32(0).u32(10).u8(0).str("top").u8(1).u8(0).u32(0).u32(0);
                       // The parent word 10 names the item written just before, which turns this
                       // one into an entry of that item's submenu. Its text is a reference to
                       // string S3, so both string forms occur in one list.
                       x.u32(10).u32(11).u8(1).u32(rid(3)).u8(0).u8(1).u32(rid(11)).u32('8');
                     },
                     "",
                     "<item parent=\"0\" id=\"10\" text=\"top\" enabled=\"1\"/>"
                     "<item parent=\"10\" id=\"11\" text=\"@S3\" enabled=\"0\" hasShortcut=\"true\" "
                     "shortcutImage=\"I11\" shortcutKey=\"8\"/>",
                     [](TComponent* c, EndWatchingReader*) {
                       auto* m = as<TMenu>(c);
                       // Two items are in the record but only one at the top level; the other is
                       // found through getSubMenu(0).
                       ASSERT_EQ(m->getItemCount(), 1);
                       EXPECT_EQ(m->getItemId(0), 10);
                       TMenu* sub = m->getSubMenu(0);
                       ASSERT_NE(sub, nullptr);
                       ASSERT_EQ(sub->getItemCount(), 1);
                       EXPECT_EQ(sub->getItemId(0), 11);
                       // The item's enabled byte is 0, while the first item has 1.
                       EXPECT_FALSE(sub->isItemEnabled(0));
                     }}},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TMenu>(c)->isFitToItems()); }},
      {"ImageLabel", 25, 5, imageLabel},
      {"Button", 26, (1u << 18) | 5, imageLabel},
      {"CheckBox", 27, (1u << 18) | 5,
       imageLabel + std::vector<Tag>{flag(27000, "checked", true,
                                          [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TCheckBox>(c)->getState()); }),
                                     u8(27001, "softkeyPosition", 3,
                                        [](TComponent* c, EndWatchingReader*) {
                                          // Position 3 here and 2 in the radio button row; the
                                          // tags behind it, for images, texts and background, are
                                          // pinned by their bytes.
                                          EXPECT_EQ(as<TCheckBox>(c)->getSoftkeyPosition(), 3);
                                        }),
                                     image(27002, "checkedSoftkeyImage", 12), text(27003, "checkedSoftkeyText", "on"),
                                     image(27004, "uncheckedSoftkeyImage", 13),
                                     textById(27005, "uncheckedSoftkeyText", 4),
                                     background(27006, "softkeyBackground", 14)},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TCheckBox>(c)->isSoftkeyLabelEnabled()); }},
      {"RadioButton", 28, (1u << 18) | 5,
       imageLabel + std::vector<Tag>{flag(28000, "selected", true,
                                          [](TComponent* c, EndWatchingReader*) {
                                            EXPECT_TRUE(as<TRadioButton>(c)->isSelected());
                                          }),
                                     u8(28001, "softkeyPosition", 2,
                                        [](TComponent* c, EndWatchingReader*) {
                                          EXPECT_EQ(as<TRadioButton>(c)->getSoftkeyPosition(), 2);
                                        }),
                                     image(28002, "softkeyImage", 15), text(28003, "softkeyText", "pick"),
                                     background(28004, "softkeyBackground", 16)},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TRadioButton>(c)->isSoftkeyLabelEnabled()); }},
      // A spin record carries no label tags.
      {"Spin", 29, (1u << 18) | 5,
       b + std::vector<Tag>{texts(29000, "item", {"one", "two"}, false,
                                  [](TComponent* c, EndWatchingReader*) {
                                    auto* s = as<TSpin>(c);
                                    // Guards the index below. Reading the second text also shows
                                    // that the reader got past the first one with the right
                                    // length.
                                    ASSERT_EQ(s->getItemCount(), 2);
                                    EXPECT_STREQ(s->getItemText(1).c_str(), "two");
                                  })},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TSpin>(c)->isWrap()); }},
      {"TextArea", 30, (3u << 21) | 5, textField},
      {"MessageBox", 50, 5,
       dialog + std::vector<Tag>{text(50000, "message", "message"), image(50001, "messageImage", 17),
                                 u8(50002, "boxType", 2,
                                    [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TMessageBox>(c)->getType(), 2); }),
                                 u32(50003, "imagePlacement", 104), u8(50004, "messageAlign", 18),
                                 text(50005, "button1", "yes"), textById(50006, "button2", 5),
                                 text(50007, "subMessage", "sub")}},
      {"StandardDialog", 51, 5, dialog},
      {"ComboBox", 52, 5,
       b + containerLevel() +
           std::vector<Tag>{i16(52000, "dropDownHeight", 150,
                                [](TComponent* c, EndWatchingReader*) {
                                  // Set by a tag of its own, so no look has to supply the height.
                                  EXPECT_EQ(as<TComboBox>(c)->getDropDownHeight(), 150);
                                }),
                            texts(52001, "item", {"a", "bb", "ccc"}, true, [](TComponent* c, EndWatchingReader*) {
                              // This list has a u32 count. Taken as a single byte, its three zero
                              // bytes would be read as the start of the first item.
                              EXPECT_EQ(as<TComboBox>(c)->getItemCount(), 3);
                            })}},
      {"ProgressBar", 53, 5,
       b + std::vector<Tag>{
               u32(53000, "maximum", 90, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TProgressBar>(c)->getMaximum(), 90); }),
               u32(53001, "minimum", 10, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TProgressBar>(c)->getMinimum(), 10); }),
               u32(53002, "value", 45, [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TProgressBar>(c)->getValue(), 45); }),
               flag(53003, "option0", true,
                    [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TProgressBar>(c)->isOption0()); })}},
      {"Slider", 54, 5,
       b + std::vector<Tag>{u32(53000, "maximum", 80), u32(53001, "minimum", 20),
                            u32(53002, "value", 30,
                                [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TProgressBar>(c)->getValue(), 30); }),
                            flag(53003, "option0", false)}},
      {"SearchField", 71, 5, textField},
      {"SubTitle", 72, 5, b + containerLevel(), 1},
      {"Title", 73, 5, imageLabel},
      {"Menubar", 74, (1u << 11) | 5,
       b + std::vector<Tag>{{[](restest::Bytes& x) { x.u32(74000).u8(2).u32(rid(18)).u32(rid(19)).u32(rid(20)).u32(0); },
                             "", "<item normal=\"I18\" pressed=\"I19\"/><item normal=\"I20\" pressed=\"\"/>",
                             [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TMenubar>(c)->getItemCount(), 2); }}},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TMenubar>(c)->hasMoreButton()); }},
      {"TimePicker", 76, 5, dialog},
      {"Tab", 77, (1u << 11) | 5,
       b + std::vector<Tag>{texts(77000, "item", {"t1", "t2"}, false,
                                  [](TComponent* c, EndWatchingReader*) {
                                    // The first tab's text directly follows the one-byte count, so
                                    // a wrong count width would spoil it.
                                    EXPECT_STREQ(as<TTab>(c)->getTabText(0).c_str(), "t1");
                                  }),
                            u32(77001, "maxTabs", 4,
                                [](TComponent* c, EndWatchingReader*) { EXPECT_EQ(as<TTab>(c)->getMaxTabs(), 4); })},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TTab>(c)->isWrap()); }},
      {"LabelEx", 100, (1u << 11) | 5,
       b + std::vector<Tag>{text(100000, "text", "ex",
                                 [](TComponent* c, EndWatchingReader*) { EXPECT_STREQ(as<TLabelEx>(c)->getText().c_str(), "ex"); }),
                            rect16(100001, "textRect", 7, 8, 90, 100)},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TLabelEx>(c)->isFlag0()); }},
      {"SlidingTab", 101, 5,
       b + std::vector<Tag>{texts(101000, "item", {"x", "y", "z"}, false, [](TComponent* c, EndWatchingReader*) {
         auto* s = as<TSlidingTab>(c);
         // Guards the call for the third tab. That one is asked because its text comes out right
         // only if both items before it were read in full.
         ASSERT_EQ(s->getTabCount(), 3);
         EXPECT_STREQ(s->getTabText(2).c_str(), "z");
       })}},
      {"Media", 102, (1u << 11) | 5,
       b + std::vector<Tag>{text(102000, "source", "clip.3gp",
                                 [](TComponent* c, EndWatchingReader*) {
                                   EXPECT_STREQ(as<TMedia>(c)->getSource().c_str(), "clip.3gp");
                                 }),
                            i16(102001, "width", 176), i16(102002, "height", 144,
                                                             [](TComponent* c, EndWatchingReader*) {
                                                               // Width and height are checked together behind the
                                                               // second tag. They differ, so a swap of the two tags
                                                               // would show.
                                                               EXPECT_EQ(as<TMedia>(c)->getWidth(), 176);
                                                               EXPECT_EQ(as<TMedia>(c)->getHeight(), 144);
                                                             }),
                            i16(102003, "setting", 3)},
       0, [](TComponent* c, EndWatchingReader*) { EXPECT_TRUE(as<TMedia>(c)->isOption0()); }},
  };
}

// Runs each row through both halves of the format: the compiler must produce the hand-written
// bytes, and the reader must turn the same bytes into the expected widget.
class ComponentRecordBytesTest : public widgettest::WidgetFixture {
 protected:
  // Writes the record by hand and its source side by side from the same tags, compiles the source,
  // compares the two records, then puts the hand-written one into the compiled file and reads the
  // component from there. The reader is thus tested on the hand-written bytes even when the
  // compiler's differ.
  void run(const RecordCase& c) {
    // All rows fail on the same lines, so the element name in the trace tells which record it was.
    SCOPED_TRACE(c.element);
    // Header pairs {0, type}, {1, children}, {2, flags}; tag 10, the
    // component id (the element's resource id), comes first among the
    // component level's tags after 4..9; then the end mark and the children.
    restest::Bytes hand;
    // Each header word is a u32, so the three pairs take 24 bytes.
    hand.u32(0).u32(static_cast<uint32_t>(c.typeId)).u32(1).u32(static_cast<uint32_t>(c.children)).u32(2).u32(c.flags);
    std::ostringstream attrs, children;
    bool idWritten = false;
    // Writes the id tag on its first call and nothing on later ones, so it can be called before
    // each tag above 10 and once more at the end.
    auto writeId = [&] {
      if (!idWritten) hand.u32(10).u32(rid(kRecordId));
      idWritten = true;
    };
    for (const Tag& t : c.tags) {
      // A buffer for this tag alone, so that its first bytes are the tag word read below.
      restest::Bytes one;
      t.bytes(one);
      // Rebuilds the tag number from its low three bytes, lowest first, which is enough for the
      // largest tag in use: 102003 is stored as 73 8E 01 in hex. The casts keep a byte such as 8E
      // from being extended as a negative number.
      const uint32_t tag = static_cast<unsigned char>(one.data()[0]) | static_cast<unsigned char>(one.data()[1]) << 8 |
                           static_cast<unsigned char>(one.data()[2]) << 16;
      // In the Container record this puts the id between 9 and 11; in a progress bar it lands
      // between the bounds and tag 53000.
      if (tag > 10) writeId();
      hand.raw(one.data());
      attrs << t.attr;
      children << t.child;
    }
    // For a record with no tag above 10, such as the scroll bar with its bounds alone. In other
    // records the id is already there and this does nothing.
    writeId();
    // Closes the parent's own tags; the child records follow behind it, each with an end mark of
    // its own.
    hand.u32(0xFFFFFFFFu);
    for (int i = 0; i < c.children; ++i) {
      plainLabel(hand);
      // Child components come behind the tags' own child elements in the source, and the record
      // has them last as well.
      children << "<Label/>";
    }
    // The compiler sets bits 0 and 2 by itself, so the source names only the others: 0x380F
    // becomes 0x380A, written as flags="14346". The compiled word must then be the full one again.
    const uint32_t extra = c.flags & ~5u;
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources fileId=\"" << kFileId << "\">\n";
    // Every source gets the same images I1 to I20 and strings S1 to S20, so a tag may refer to
    // numbers in that range only. The highest in use is image 20, in the menu bar.
    for (int i = 1; i <= 20; ++i)
      x << "<image name=\"I" << i << "\" id=\"" << i << "\" src=\"pic.png\"/><string name=\"S" << i << "\" id=\"" << i
        << "\">s" << i << "</string>\n";
    x << "<" << c.element << " name=\"C\" id=\"" << kRecordId << "\" flags=\"" << extra << "\"" << attrs.str() << ">"
      << children.str() << "</" << c.element << ">\n</resources>\n";
    folder_.write("src/record.xml", x.str());
    // Puts something into the resources folder so that it is there when the compiler writes its
    // output.
    folder_.write("resources/.keep", "");
    // All twenty images name this one picture, so they differ by id only.
    folder_.write("src/pic.png", restest::readFile(QEV_FIXTURES_DIR "/images/rgb.png"));
    // The compiler must return 0. Otherwise the message shows its error output and the source, and
    // this row ends.
    ASSERT_EQ(restest::rescomp(folder_.path() + "src/record.xml", folder_.path() + "resources/compiled.res",
                               folder_.path() + "rescomp.err"),
              0)
        << folder_.read("rescomp.err") << x.str();
    const std::string compiled = folder_.read("resources/compiled.res");
    const auto records = restest::recordsOf(compiled);
    const auto at = records.find({RES_SECTION_COMPONENTS, rid(kRecordId)});
    // Guards the use of the found entry; without a compiled record there is nothing to compare.
    ASSERT_NE(at, records.end()) << "no component record compiled";
    // An expectation and not an assertion, so that a compiler difference is reported and the
    // reader is still tested below.
    EXPECT_TRUE(restest::sameBytes(at->second, hand.data()));

    // Replaces just the component record. Images and strings stay as compiled, so the ids in the
    // hand-written bytes still lead to them.
    folder_.write("resources/record.res",
                  restest::withRecord(compiled, RES_SECTION_COMPONENTS, rid(kRecordId), hand.data()));
    // The reference holds the reader for the rest of the function, while the plain pointer below
    // is only for calling it.
    TRef holder(new EndWatchingReader());
    auto* reader = holder.as<EndWatchingReader>();
    ASSERT_TRUE(reader->open("resources\\record.res", 0, 0));
    TRef component(reader->readComponentById(static_cast<int>(rid(kRecordId)), false));
    auto* read = component.as<TComponent>();
    ASSERT_NE(read, nullptr);
    // These two together pin the end of the record: a value read too wide runs past it or shifts
    // the tags behind, one read too narrow leaves bytes over. This also covers tags that no getter
    // shows.
    EXPECT_FALSE(reader->failed) << "read past the record's end";
    EXPECT_EQ(reader->left, 0) << "bytes of the record left unread";
    // The id comes from tag 10, which has no Tag entry and so no check of its own.
    EXPECT_EQ(read->getId(), rid(kRecordId));
    // Visible and enabled are bits 0 and 2 of the flags word, which every row sets.
    EXPECT_TRUE(read->isVisible());
    EXPECT_TRUE(read->isEnabled());
    for (const Tag& t : c.tags)
      if (t.check) t.check(read, reader);
    // Comes after the tag checks and before the close, as checks may still read images through the
    // reader.
    if (c.check) c.check(read, reader);
    reader->close(true);
  }
};

// Takes all rows in one test and one folder, where each row overwrites the files of the one
// before. An assertion that fails inside run() leaves only that call, so the remaining record
// types are still tested.
TEST_F(ComponentRecordBytesTest, EveryComponentRecordReadsAndCompilesToItsPublishedBytes) {
  for (const RecordCase& c : cases()) run(c);
}

}  // namespace
