// Component records compiled by the resource compiler and read back: the
// component, container and window levels, dispatch by type (with a label
// level registered the way widget packages register theirs), looks of
// resources across readers, and damaged records.
#include <gtest/gtest.h>

#include <vector>

#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TAppComponentManager.h"
#include "ui/TComponentReader.h"
#include "ui/TComponentUi.h"
#include "ui/TContainerReader.h"
#include "ui/TResourceFileReaderEx.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "ui/TComponentReaderCreatorTable.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "ui/TWindow.h"
#include "ui/TWindowTransition.h"

using restest::Bytes;
using restest::FileBuilder;

namespace {

// Ids of Tree.xml, numbered in source order.
const int kMain = ZimResourceId::make(7, 5);
const int kBox = ZimResourceId::make(7, 6);
const int kLabelOn = ZimResourceId::make(7, 11);
const int kLabelOff = ZimResourceId::make(7, 12);
const int kPlain = ZimResourceId::make(7, 13);
const int kSkinText = ZimResourceId::make(7, 14);

// Source literals are UTF-8 while the strings read from resources hold CP949 bytes, so the
// expected text is converted before the byte comparison.
std::string cp949(const char* utf8) { return host::utf8ToCp949(utf8); }

// A label level for the tests: the component level, then text (10000) and
// alignment (10001) into the property bag.
class TestLabelReader : public TComponentReader {
 public:
  // Gives readProperties a bare TComponent to fill. A null from there, when the component level
  // cannot be read, becomes the result here too.
  TComponent* createComponent(TResourceFileReader* reader) override {
    return readProperties(reader, new TComponent());
  }
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override {
    // The component level comes first in the record and leaves the stream at the first tag it does
    // not handle, so calling it later would read its values as label tags.
    if (!TComponentReader::readProperties(reader, component)) return nullptr;
    int tag = 0;
    // The stream stands directly behind the tag when the body runs, so a branch must consume
    // exactly its value: a string reference for 10000, one byte for 10001. Reading more or less
    // would make the next tag start in the middle of a value.
    while (nextTag(reader, 10999, tag)) {
      if (tag == 10000) {
        TString text;
        component->put(TString("test.text"), new TObjTString(reader->readStringRef(text)));
      } else if (tag == 10001) {
        // The byte is stored as decimal text, 2 becoming "2", so that both properties have the
        // type that prop() casts to.
        component->put(TString("test.align"), new TObjTString(TString::valueOf(reader->readU8())));
      }
    }
    return component;
  }
  static TComponentReader* make() { return new TestLabelReader(); }
};

TString prop(TComponent* c, const char* key) {
  auto* v = static_cast<TObjTString*>(c->get(TString(key)));
  return v ? v->getString() : TString("<none>");
}

// Compiles both XML fixtures anew for each test and loads them into two separate readers, one for
// the skin and one for the application. Member order matters: the readers are declared after the
// folder and the framework, so they are destroyed before either.
class ComponentReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The placeholder file brings the resources directory into being before the compiler writes
    // its output there.
    folder_.write("resources/.keep", "");
    ASSERT_EQ(restest::rescomp(restest::fixture("Tree.xml"), folder_.path() + "resources/Tree.res"), 0);
    ASSERT_EQ(restest::rescomp(restest::fixture("Skin.xml"), folder_.path() + "resources/Skin.res"), 0);
    ASSERT_TRUE(skin_.as<TResourceReader>()->addFile("resources\\Skin.res", 0, 0));
    ASSERT_TRUE(app_.as<TResourceReader>()->addFile("resources\\Tree.res", 0, 0));
  }
  TResourceReader* app() { return app_.as<TResourceReader>(); }
  // Called by the tests that need type 10 and left out by those that check what happens without
  // it. It must run before the first record with a label is read.
  void registerLabelReader() { ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&labels_)); }
  // Registration is static and would outlive the fixture, while the table is a member of it, so
  // the table has to be withdrawn before the members go. This also runs after tests that
  // registered nothing.
  void TearDown() override { TComponentReaderCreatorTable::unregister(kTestPackage); }

  static constexpr int kTestPackage = 77;
  // Maps record type 10 to the label reader. It must stay ahead of labels_, which is built from
  // this array and its length, because members are initialised in the order of their declaration.
  const TComponentReaderCreatorTable::Pair pairs_[1] = {{10, &TestLabelReader::make}};
  TComponentReaderCreatorTable labels_{pairs_, 1, kTestPackage};
  qevtest::TempProgramFolder folder_;
  restest::StartedFramework framework_;
  TRef skin_{new TResourceReader()};
  TRef app_{new TResourceReader()};
};

TEST_F(ComponentReaderTest, WindowTreeWithContainersBackgroundsAndTransition) {
  TRef holder(app()->readComponent(kMain, false));
  // The dynamic cast checks that the record's type produced a real window; a plain component would
  // give null and end the test here.
  auto* window = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(window, nullptr);
  TWindowTransition t;
  window->getTransition(t);
  // The five values differ from the defaults of a window without such tags (100, 10, 0, -1, -1,
  // checked with kPlain below), so a transition that was never read cannot pass.
  EXPECT_EQ(t.duration, 200);
  EXPECT_EQ(t.steps, 20);
  EXPECT_EQ(t.option, 1);
  EXPECT_EQ(t.showEffect, 14);
  EXPECT_EQ(t.hideEffect, 15);
  EXPECT_TRUE(window->usesSoftkeyPane());
  EXPECT_TRUE(window->isTaskBarShown());
  EXPECT_EQ(window->getId(), static_cast<uint32_t>(kMain));
  EXPECT_NE(window->getBehavior(), nullptr);
  TString left, center, right;
  window->getSoftkeyTexts(left, center, right);
  EXPECT_EQ(std::string(left.c_str()), cp949("안녕"));
  EXPECT_STREQ(center.c_str(), "");
  EXPECT_EQ(std::string(right.c_str()), cp949("닫기"));

  // Without a label reader the children end at the label: Box and Pic.
  TContainer* client = window->getClientContainer();
  ASSERT_NE(client, nullptr);
  ASSERT_EQ(client->getChildCount(), 2);
  auto* box = dynamic_cast<TContainer*>(client->getChildAt(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getLayoutMode(), 1);
  EXPECT_TRUE(box->isWrapFocus());
  // Backgrounds are kept per state, and Box has separate ones for states 1 and 2. The colour
  // object is reused for both, so each getColor call must overwrite what the former left.
  TBackground* normal = box->getBackgroundForState(1);
  ASSERT_NE(normal, nullptr);
  TColor color;
  normal->getColor(color);
  EXPECT_EQ(color.getRed(), 255);
  EXPECT_EQ(normal->getAlpha(), 128);
  EXPECT_EQ(normal->getType(), 1);
  TBackground* focused = box->getBackgroundForState(2);
  ASSERT_NE(focused, nullptr);
  focused->getColor(color);
  EXPECT_EQ(color.getGreen(), 255);
  ASSERT_EQ(box->getChildCount(), 1);
  TComponent* inner = box->getChildAt(0);
  EXPECT_FALSE(inner->isVisible());
  EXPECT_FALSE(inner->isEnabled());
  TRectangle r;
  inner->getBounds(r);
  EXPECT_EQ(r.getX(), 5);
  EXPECT_EQ(r.getWidth(), 10);

  TComponent* pic = client->getChildAt(1);
  EXPECT_TRUE(pic->isFocusable());
  TBackground* image = pic->getBackgroundForState(1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getType(), 2);
  EXPECT_EQ(image->getImageMode(), 2);
  // The image id in the record has already been resolved to a loaded image by the time the
  // component is returned.
  ASSERT_NE(image->getImage(), nullptr);
  EXPECT_EQ(image->getImage()->getWidth(), 2);
  TRectangle m;
  image->getMargins(m);  // left, top, right, bottom
  EXPECT_EQ(m.getX(), 1);
  EXPECT_EQ(m.getY(), 3);
  EXPECT_EQ(m.getWidth(), 2);
  EXPECT_EQ(m.getHeight(), 4);
  int option = 0;
  image->getOption(option);
  EXPECT_EQ(option, 18);
}

TEST_F(ComponentReaderTest, ReaderOfARegisteredPackageReadsItsLevel) {
  registerLabelReader();
  TRef on(app()->readComponent(kLabelOn, false));
  ASSERT_TRUE(on);
  auto* label = on.as<TComponent>();
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(label->isEnabled());
  EXPECT_FALSE(label->isFocusable());
  TRectangle r;
  label->getBounds(r);
  EXPECT_EQ(r, TRectangle(10, 20, 100, 30));
  EXPECT_STREQ(prop(label, "test.text").c_str(), "A");
  EXPECT_STREQ(prop(label, "test.align").c_str(), "2");

  TRef off(app()->readComponent(kLabelOff, false));
  ASSERT_TRUE(off);
  EXPECT_FALSE(off.as<TComponent>()->isVisible());
  EXPECT_FALSE(off.as<TComponent>()->isEnabled());

  // Now the window's children go on past the label.
  TRef window(app()->readComponent(kMain, false));
  // The same record gave two children without the label reader. With it, reading continues through
  // the label to the end of the list, which makes four.
  EXPECT_EQ(window.as<TWindow>()->getClientContainer()->getChildCount(), 4);
}

TEST_F(ComponentReaderTest, LoadWindowCachesByItsFlagAndSetsTheHandler) {
  TComponent* first = app()->loadWindow(kMain, true);
  ASSERT_NE(first, nullptr);
  // A cached load hands out the same object again, so changes made to the window by one caller are
  // seen by the next.
  EXPECT_EQ(app()->loadWindow(kMain, true), first);
  EXPECT_FALSE(app()->hasCacheOverride());
  TRef a(app()->loadWindow(kPlain, false));
  // Both windows are held at once, so the second cannot be placed at the address of a freed first
  // one and the pointer comparison below is meaningful.
  TRef b(app()->loadWindow(kPlain, false));
  ASSERT_TRUE(a);
  EXPECT_NE(a.get(), b.get());
  TWindowTransition t;
  a.as<TWindow>()->getTransition(t);  // no window tags
  EXPECT_EQ(t.duration, 100);
  EXPECT_EQ(t.steps, 10);
  EXPECT_EQ(t.option, 0);
  EXPECT_EQ(t.showEffect, -1);
  EXPECT_EQ(t.hideEffect, -1);
  // Components are asked of the reader's own files only.
  EXPECT_EQ(skin_.as<TResourceReader>()->readComponent(kMain, false), nullptr);
  // An id that is in none of the reader's files gives null.
  EXPECT_EQ(app()->readComponent(ZimResourceId::make(7, 999), false), nullptr);
}

// The component is in the application's file, but its soft key text and background image are
// resources of the skin, found although the call is made on the application's reader.
TEST_F(ComponentReaderTest, StringsAndImagesOfTheSkinComeThroughTheReaderList) {
  TRef c(app()->readComponent(kSkinText, false));
  ASSERT_TRUE(c);
  TString left, center, right;
  c.as<TComponent>()->getSoftkeyTexts(left, center, right);
  EXPECT_EQ(std::string(left.c_str()), cp949("확인"));
  TBackground* bg = c.as<TComponent>()->getBackgroundForState(1);
  ASSERT_NE(bg, nullptr);
  // Equal pointers show that the background took its image from the same cache a direct cached
  // read uses, and did not load a copy.
  EXPECT_EQ(bg->getImage(), app()->readImage(ZimResourceId::make(1, 1), true));
  TString s;
  // An id with bit 31 set names no string and yields an empty text.
  EXPECT_STREQ(app()->readString(s, static_cast<int>(0x80000001u), true).c_str(), "");
}

TEST_F(ComponentReaderTest, ArraysRoundTrip) {
  TResourceFileReader* file = app()->findFileReader(kMain);
  ASSERT_NE(file, nullptr);
  int count = 0;
  // The arrays are allocated for the caller, who frees them with delete[]. The length comes back
  // through count, which the string array below overwrites.
  uint32_t* ints = file->readIntArray(ZimResourceId::make(7, 3), count);
  ASSERT_NE(ints, nullptr);
  ASSERT_EQ(count, 3);
  // Elements are returned as unsigned words: -2 is stored as 0xFFFFFFFE and needs the cast to
  // compare as a negative number.
  EXPECT_EQ(static_cast<int>(ints[1]), -2);
  EXPECT_EQ(ints[2], 0x30u);
  delete[] ints;
  TString* words = file->readStringArray(ZimResourceId::make(7, 4), count);
  ASSERT_NE(words, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::string(words[0].c_str()), cp949("하나"));
  delete[] words;
}

// Records built by hand: the generic tag rules and damaged records.
class ComponentRecordTest : public ::testing::Test {
 protected:
  // Builds the six words in front of a record's tags. The type is the second, the child count the
  // fourth and the flags the sixth; the other three stay fixed in these tests. Tags follow up to
  // the end mark 0xFFFFFFFF, and then the children.
  static Bytes header(int type, int children, uint32_t flags) {
    Bytes b;
    b.u32(0).u32(static_cast<uint32_t>(type)).u32(1).u32(static_cast<uint32_t>(children)).u32(2).u32(flags);
    return b;
  }
  // Writes the record as the sole component of a new file and reads it through a new reader. The
  // component is returned as a bare pointer that the reader's cache keeps alive, so it is good
  // only until the next call replaces holder_, unless the test takes a reference. Null means
  // either that the file did not open or that the record was refused.
  TComponent* read(const Bytes& record) {
    folder_.write("resources/r.res", FileBuilder(4).add(RES_SECTION_COMPONENTS, id_, record.data()).build());
    holder_ = nullptr;
    holder_ = new TResourceFileReader();
    if (!holder_.as<TResourceFileReader>()->open("resources\\r.res", 0, 0)) return nullptr;
    return holder_.as<TResourceFileReader>()->readComponentById(id_, true);
  }
  qevtest::TempProgramFolder folder_;
  restest::StartedFramework framework_;
  TRef holder_;
  const int id_ = ZimResourceId::make(4, 1);
};

TEST_F(ComponentRecordTest, GenericTagRules) {
  // -2 is skipped, tag 5 applies to a container (containers size
  // themselves), tag 1000 stays for the container level, a UI id with bit 31
  // set reads no look.
  Bytes b = header(1, 0, 0x1);
  b.u32(3).u32(0x80000005);
  b.u32(0xFFFFFFFE).u32(5).i16(1).i16(2).i16(3).i16(4).u32(10).u32(1234);
  // Two key entries: 0x1FF, which behaviorKeyFor maps to key 5, with an action text, and 256 with
  // soft key texts in the "s:" form. The first is enough for the component to end up with a
  // behaviour.
  b.u32(11).u32(2).u32(0x1FF).str("p:").u32(256).str("s:only");
  // The component level must stop at 1000 without consuming it; the container level then takes the
  // byte 2 as its layout mode. The last word is the end mark.
  b.u32(1000).u8(2).u32(0xFFFFFFFF);
  TComponent* c = read(b);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getId(), 1234u);
  TRectangle minimum;
  c->getMinimumBounds(minimum);
  EXPECT_EQ(minimum, TRectangle(1, 2, 3, 4));
  EXPECT_EQ(static_cast<TContainer*>(c)->getLayoutMode(), 2);
  EXPECT_NE(c->getBehavior(), nullptr);
  TString l, m, r;
  c->getSoftkeyTexts(l, m, r);  // replaced by the (absent) soft-key tags
  EXPECT_STREQ(l.c_str(), "");
  EXPECT_EQ(c->getBackgroundForState(1), nullptr);
}

TEST_F(ComponentRecordTest, DamagedRecordsYieldNoComponent) {
  // An unknown type at the top of the record fails the read; only as a child can such a record be
  // passed over, as the test after this one shows.
  Bytes unknown = header(9999, 0, 1);
  unknown.u32(0xFFFFFFFF);
  EXPECT_EQ(read(unknown), nullptr);

  // The bounds value is complete with its 8 bytes, but the data stops where the next tag or the
  // end mark should be.
  Bytes noEnd = header(1, 0, 1);
  noEnd.u32(4).i16(0).i16(0).i16(10).i16(10);
  EXPECT_EQ(read(noEnd), nullptr);

  // The header promises three children and the data ends right after the container's own end mark.
  Bytes missingChildren = header(1, 3, 1);
  missingChildren.u32(0xFFFFFFFF);
  EXPECT_EQ(read(missingChildren), nullptr);

  // The key text claims 1000 bytes where two, and the end mark, are left. The length has to be
  // checked against the remaining data before the text is read.
  Bytes longKeyText = header(1, 0, 1);
  longKeyText.u32(11).u32(1).u32(5).u32(1000).raw("xx").u32(0xFFFFFFFF);
  EXPECT_EQ(read(longKeyText), nullptr);

  // Nesting past the bound fails the whole record; just within it reads.
  auto nested = [&](int depth) {
    Bytes b;
    // A chain in which each record but the last declares one child: depth 3 gives child counts 1,
    // 1, 0. The root counts as the first level, so kMaxDepth records are the longest chain that
    // reads.
    for (int i = 0; i < depth; ++i) b.raw(header(1, i + 1 < depth ? 1 : 0, 1).data()).u32(0xFFFFFFFF);
    return b;
  };
  EXPECT_NE(read(nested(TResourceFileReader::kMaxDepth)), nullptr);
  EXPECT_EQ(read(nested(TResourceFileReader::kMaxDepth + 1)), nullptr);
}

// A record of a type that no reader knows is read past whole: an image
// background, a list of state backgrounds, a child; the sibling behind it is
// read, also behind many such records. One that cannot be read past (its
// children nested beyond the bound) ends the reading of children there.
TEST_F(ComponentRecordTest, ARecordOfNoKnownTypeIsReadPastWithItsValuesAndDepth) {
  auto imageBackground = [](Bytes& b) { b.u32(0).i16(1).i16(2).i16(3).i16(4); };
  // The id 77 is the proof of a correct skip. If the reader left the unknown record even one byte
  // off, it would take the sibling's header from the wrong place and the id would not turn up.
  auto sibling = [](Bytes& b) { b.raw(header(1, 0, 1).data()).u32(10).u32(77).u32(0xFFFFFFFF); };
  // A null component and one that is no container both give an empty list, since dynamic_cast
  // passes null through and the loop then does not start.
  auto childIds = [](TComponent* c) {
    std::vector<uint32_t> ids;
    auto* container = dynamic_cast<TContainer*>(c);
    for (int i = 0; container && i < container->getChildCount(); ++i) ids.push_back(container->getChildAt(i)->getId());
    return ids;
  };
  Bytes b = header(1, 2, 1);
  b.u32(0xFFFFFFFF);
  // Type 99 has no reader, yet its tags have to be walked value by value to find its end, because
  // the header holds no length to jump by. Its one child must be passed over as well before the
  // sibling begins.
  b.raw(header(99, 1, 1).data());
  b.u32(15);
  imageBackground(b);
  b.u32(1001).u8(1).u8(1).u8(1).u32(0xFF0000).u32(255);
  imageBackground(b);
  b.u8(0).u8(0).u8(18);
  b.u32(0xFFFFFFFF);
  b.raw(header(1, 0, 1).data()).u32(0xFFFFFFFF);  // the unknown record's child
  sibling(b);
  EXPECT_EQ(childIds(read(b)), std::vector<uint32_t>{77});
  Bytes one = header(1, 2, 1);  // an image background alone
  one.u32(0xFFFFFFFF).raw(header(99, 0, 1).data()).u32(15);
  imageBackground(one);
  one.u32(0xFFFFFFFF);
  sibling(one);
  EXPECT_EQ(childIds(read(one)), std::vector<uint32_t>{77});

  // More unknown records in a row than the nesting bound allows levels, each with a child. They
  // are siblings, so the depth must return to its former value after each one; a level left over
  // per skipped record would pass the bound before the last sibling is reached.
  const int many = TResourceFileReader::kMaxDepth + 8;
  Bytes m = header(1, many + 1, 1);
  m.u32(0xFFFFFFFF);
  for (int i = 0; i < many; ++i) m.raw(header(99, 1, 1).data()).u32(0xFFFFFFFF).raw(header(1, 0, 1).data()).u32(0xFFFFFFFF);
  sibling(m);
  EXPECT_EQ(childIds(read(m)), std::vector<uint32_t>{77});

  // {container, unknown, containers ... to the depth given, sibling}
  auto nested = [&](int depth) {
    Bytes n = header(1, 2, 1);
    n.u32(0xFFFFFFFF);
    // The root is level 1 and the unknown record level 2, so skipping counts from where it starts
    // and not from zero. With depth 3 the chain is root, type 99 with one child, then type 1 with
    // none, and the sibling follows behind it.
    for (int i = 1; i < depth; ++i) n.raw(header(i == 1 ? 99 : 1, i + 1 < depth ? 1 : 0, 1).data()).u32(0xFFFFFFFF);
    sibling(n);
    return n;
  };
  EXPECT_EQ(childIds(read(nested(TResourceFileReader::kMaxDepth))), std::vector<uint32_t>{77});
  EXPECT_EQ(childIds(read(nested(TResourceFileReader::kMaxDepth + 1))), std::vector<uint32_t>{});
}

TEST(ComponentReaderKeys, KeyTableAndSoftkeyTexts) {
  // Several file codes may lead to one key, as 0xFF and 0x1FF both give 5. Digits and '#' stand
  // for themselves, and 0 means no key. '/' and ':' are the neighbours of '0' and '9' in ASCII, so
  // they catch a digit range that is one too wide at either end.
  const struct {
    uint32_t fileKey;
    int key;
  } keys[] = {{0xFF, 5}, {0x1FF, 5}, {0xFB, 9}, {0xF0, 3}, {0xF5, 2}, {'#', '#'}, {'7', '7'}, {0x41, 0}, {0xEF, 16},
              {'0', '0'}, {'9', '9'}, {'/', 0},   {':', 0}};
  for (const auto& k : keys) EXPECT_EQ(TComponentReader::behaviorKeyFor(k.fileKey), k.key) << k.fileKey;

  // Missing parts repeat the last one given: "s:a;b" puts b in the centre and on the right, and
  // "s:only" fills all three. A part that is present but empty stays empty. Without the "s:" in
  // front the text is refused.
  const struct {
    const char* text;
    bool ok;
    const char* left;
    const char* center;
    const char* right;
  } texts[] = {
      {"s:a;b;c", true, "a", "b", "c"},
      {"s:only", true, "only", "only", "only"},
      {"s:a;b", true, "a", "b", "b"},
      {"s:", true, "", "", ""},
      {"s:;b;c", true, "", "b", "c"},     // an empty first part
      {"s:a;b;c;d", true, "a", "b", "c"},  // parts past the third are no soft keys
      {"s:a;b;c;d;e", true, "a", "b", "c"},
      {"s", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const auto& t : texts) {
    TString l, c, r;
    ASSERT_EQ(TComponentReader::parseSoftkeyTexts(TString(t.text), l, c, r), t.ok) << t.text;
    // For a refused text the contents of the three outputs are left unchecked, so callers should
    // go by the result and not by them.
    if (!t.ok) continue;
    EXPECT_STREQ(l.c_str(), t.left) << t.text;
    EXPECT_STREQ(c.c_str(), t.center) << t.text;
    EXPECT_STREQ(r.c_str(), t.right) << t.text;
  }
  // Commands are separated by semicolons. Here w needs its colon while p may stand alone, and an
  // empty command is refused in front of another but accepted after the last separator.
  EXPECT_TRUE(TComponentReader::isActionTextSound(TString("w:12;p")));
  EXPECT_TRUE(TComponentReader::isActionTextSound(TString("p")));
  EXPECT_FALSE(TComponentReader::isActionTextSound(TString("w")));
  EXPECT_FALSE(TComponentReader::isActionTextSound(TString("x:1;f")));
  EXPECT_TRUE(TComponentReader::isActionTextSound(TString("w:")));   // the separator, an empty argument
  EXPECT_FALSE(TComponentReader::isActionTextSound(TString(";w")));  // after an empty command
  EXPECT_TRUE(TComponentReader::isActionTextSound(TString("p;")));
}

}  // namespace

namespace {

// Records with the fixed header: type, child count, flags, look id.
TEST_F(ComponentRecordTest, FixedHeaderRecordsWithTheManagersLooks) {
  Bytes b;
  // The fixed header takes 12 bytes: two 16-bit values for type and child count, then flags and
  // look id. The root adds its id 55 and the end mark, 24 bytes in total; the two children have no
  // tags and take 16 bytes each.
  b.i16(1).i16(2).u32(0x1).u32(0).u32(10).u32(55).u32(0xFFFFFFFF);
  b.i16(1).i16(0).u32(0x0).u32(0).u32(0xFFFFFFFF);
  b.i16(1).i16(0).u32(0x5).u32(0).u32(0xFFFFFFFF);
  folder_.write("resources/x.res", FileBuilder(4).add(RES_SECTION_COMPONENTS, id_, b.data()).build());
  TRef holder(new TResourceFileReaderEx());
  auto* reader = holder.as<TResourceFileReaderEx>();
  ASSERT_TRUE(reader->open("resources\\x.res", 0, 0));
  TRef set(new TUiSet(TString("test")));
  // The look ids in these records are 0, so the container's look has to come from this set, by way
  // of the manager handed to the reader. The set is filled and the manager attached before the
  // read, because looks are given out while the components are built.
  set.as<TUiSet>()->registerUi(&TContainer::s_class, &TComponentUi::s_class, true, 0);
  TRef manager(new TAppComponentManager());
  manager.as<TAppComponentManager>()->setUiSet(set.as<TUiSet>());
  reader->setComponentManager(manager.as<TAppComponentManager>());
  // Type 1 is bound to its reader class on this reader object, and that has to happen before the
  // first record of the type is read.
  ASSERT_TRUE(reader->setReaderClass(1, &TContainerReader::s_class));

  TRef c(reader->readComponentById(id_, false));
  ASSERT_TRUE(c);
  auto* container = c.as<TContainer>();
  EXPECT_EQ(container->getId(), 55u);
  EXPECT_EQ(container->getUi(), set.as<TUiSet>()->getComponentUi(&TContainer::s_class));
  ASSERT_EQ(container->getChildCount(), 2);
  EXPECT_FALSE(container->getChildAt(0)->isVisible());
  EXPECT_TRUE(container->getChildAt(1)->isEnabled());
  // The reader for a type is created once and kept: asking twice gives the same object.
  EXPECT_EQ(reader->getComponentReader(1), reader->getComponentReader(1));

  // A record cut short reads nothing.
  folder_.write("resources/y.res", FileBuilder(4).add(RES_SECTION_COMPONENTS, id_, b.data().substr(0, 30)).build());
  ASSERT_TRUE(reader->open("resources\\y.res", 0, 0));
  // The cut at 30 bytes leaves the root's 24 whole and ends 6 bytes into the first child's header.
  // The root is not returned with fewer children; the whole read fails.
  EXPECT_EQ(reader->readComponentById(id_, false), nullptr);
}

}  // namespace

namespace {

TEST_F(ComponentRecordTest, AutoSizeDecidesWhetherMinimumBoundsApply) {
  const TComponentReaderCreatorTable::Pair pairs[1] = {{10, &TestLabelReader::make}};
  TComponentReaderCreatorTable table(pairs, 1, 78);
  ASSERT_TRUE(TComponentReaderCreatorTable::registerTable(&table));
  // The two flag words differ in bit 3 alone, and the minimum bounds are taken over only when it
  // is set. The record is of type 10 because a container accepts tag 5 whatever this bit says.
  for (uint32_t flags : {0x1u, 0x9u}) {
    Bytes b = header(10, 0, flags);
    b.u32(5).i16(1).i16(2).i16(3).i16(4).u32(10).u32(77).u32(11).u32(0).u32(0xFFFFFFFF);
    TComponent* c = read(b);
    ASSERT_NE(c, nullptr) << flags;
    EXPECT_EQ(c->getId(), 77u) << flags;  // the 8 bytes were consumed either way
    TRectangle minimum;
    c->getMinimumBounds(minimum);
    EXPECT_EQ(minimum == TRectangle(1, 2, 3, 4), flags == 0x9u) << flags;
    EXPECT_EQ(c->getBehavior(), nullptr) << flags;  // an empty key table
  }
}

TEST_F(ComponentRecordTest, LookIdsGiveOwnLooksSharedThroughTheCache) {
  const int look = ZimResourceId::make(4, 2);
  Bytes b;
  // Tag 3 carries the look id. The container and both children name the same one, so three lookups
  // must end in a single object.
  b.raw(header(1, 2, 1).data()).u32(3).u32(static_cast<uint32_t>(look)).u32(0xFFFFFFFF);
  for (int i = 0; i < 2; ++i) b.raw(header(1, 0, 1).data()).u32(3).u32(static_cast<uint32_t>(look)).u32(0xFFFFFFFF);
  folder_.write("resources/l.res", FileBuilder(4)
                                       .add(RES_SECTION_COMPONENTS, id_, b.data())
                                       .add(RES_SECTION_UIS, look, Bytes().u32(1).data())
                                       .build());
  TRef holder(new TResourceFileReader());
  auto* reader = holder.as<TResourceFileReader>();
  ASSERT_TRUE(reader->open("resources\\l.res", 0, 0));
  TRef c(reader->readComponentById(id_, false));
  ASSERT_TRUE(c);
  auto* container = c.as<TContainer>();
  ASSERT_EQ(container->getChildCount(), 2);
  // This is the look the registered sets would supply for a container; the record's own look must
  // win over it.
  TComponentUi* shared = TUiSetRegistry::findAnyComponentUi(&TContainer::s_class);
  ASSERT_NE(shared, nullptr);
  EXPECT_NE(container->getUi(), shared);
  EXPECT_EQ(container->getChildAt(0)->getUi(), container->getUi());
  EXPECT_EQ(container->getChildAt(1)->getUi(), container->getUi());
  // A look read for no component is made by the class of its type word.
  TRef fresh(reader->readUi(look, false, nullptr));
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.get(), container->getUi());
  // The component itself was read uncached, but its look did go into the cache, and a cached read
  // finds that object there. The uncached read above neither used it nor replaced it.
  EXPECT_EQ(reader->readUi(look, true, nullptr), container->getUi());
}

TEST_F(ComponentRecordTest, ReopenEmptiesTheComponentCacheOnRequest) {
  Bytes b = header(1, 0, 1);
  b.u32(0xFFFFFFFF);
  TComponent* first = read(b);
  ASSERT_NE(first, nullptr);
  // Without this reference the first component would be freed when the cache is emptied, and a new
  // one could land at the same address and make the last comparison fail by chance.
  TRef keep(first);
  auto* reader = holder_.as<TResourceFileReader>();
  ASSERT_TRUE(reader->reopen("resources\\r.res", 0, 0));
  // Reopening without flags keeps the cached components, so an object made before the reopen is
  // still handed out, whatever the file now holds.
  EXPECT_EQ(reader->readComponentById(id_, true), first);
  ASSERT_TRUE(reader->reopen("resources\\r.res", TResourceFileReader::REFRESH_COMPONENTS, 0));
  EXPECT_NE(reader->readComponentById(id_, true), first);
}

}  // namespace
