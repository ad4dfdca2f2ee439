// Every look record of the built looks, compiled by rescomp from the same
// layouts the looks read, is read back by the resource reader into the
// right class: each property answers its value and the look stops exactly
// at the record's end. A damaged or short record, or one of another class,
// yields no look at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "ui/RecordBytes.h"
#include "ui/ResourceTestFiles.h"
#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "ui/TUiSetRegistry.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiCheckBox.h"
#include "uiset/YuxsUiDialog.h"
#include "uiset/YuxsUiFrame.h"
#include "uiset/YuxsUiImageLabel.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiProgressBar.h"
#include "uiset/YuxsUiRadioButton.h"
#include "uiset/YuxsUiSlider.h"
#include "uiset/YuxsUiSoftkeyPane.h"
#include "uiset/YuxsUiSubTitle.h"
#include "uiset/YuxsUiTitle.h"
#include "uiset/YuxsUiWindow.h"
// message box, standard dialog, menu bar
#include "uiset/YuxsUiMenubar.h"
#include "uiset/YuxsUiMessageBox.h"
#include "uiset/YuxsUiStandardDialog.h"

// Runs rescomp as a child process on XML generated from a look layout, opens the resulting
// looks.res and compares what the look answers with the generated values. The link between the two
// sides is a running counter k: writeLook derives each plain value from it and checkLook counts
// again over the same layout in the same order, so no table of expected values is needed. The
// fixture's order is compile(), then open(), then reads through reader_, and readsBack does this
// twice, the second time with a shortened record. Other tests build record bytes by hand where the
// compiler would refuse the input or where the exact byte form matters.
extern char** environ;

namespace {

using skintest::SkinFixture;
// shorten() spells this number out as id bytes and the page source in
// AComponentNamesOnlyALookOfItsOwnFile writes it as text, so changing it here alone breaks
// shorten().
constexpr int kFileId = 9;
const std::string kRescomp = QEV_BINARY_DIR "/tools/rescomp/rescomp";

using Reader = restest::RemainingReader;
using restest::Watched;

// Source values of each form, distinct per field (k counts the fields).
std::string sample(restab::Form form, int k) {
  using F = restab::Form;
  switch (form) {
    // The product is taken before the mask: k = 2 gives 0x020406, written as 132102. The mask
    // keeps the value within 24 bits once k passes 254.
    case F::Color: return std::to_string(0x010203 * k & 0xFFFFFF);
    // The bare counter is written for all three widths, so a U8 field has to come up while k is
    // still at most 255.
    case F::U8:
    case F::I16:
    case F::U32: return std::to_string(k);
    case F::Bool: return "true";
    case F::Insets:
    case F::Rect16:
    case F::Rect: return std::to_string(k) + " " + std::to_string(k + 1) + " " + std::to_string(k + 2) + " " +
                         std::to_string(k + 3);
    case F::ImageRef: return "Pic";
    case F::FontRef: return "Fnt";
    // The first margin is k and the others are fixed and different from each other, so that a
    // swapped pair of sides shows up in checkLook.
    case F::ImageBackground: return "Pic " + std::to_string(k) + " 2 3 4";
    case F::StringRef: return "text " + std::to_string(k);
    default: return "";
  }
}

// Writes one element for the layout and recurses for embedded looks. k is shared by reference
// through the recursion: with a plain field, an embedded look of two plain fields and another
// plain field, the values are 1, then 2 and 3, then 4. head carries the extra attributes of the
// outermost element and is empty for embedded ones.
void writeLook(std::ostringstream& x, const restab::LookLayout& layout, int& k, const std::string& element,
               const std::string& head) {
  std::vector<const restab::LookField*> fields;
  std::vector<const restab::LookLayout*> chain;
  // Inserting at the front turns the walk from derived to base into base first, the order in which
  // checkLook counts as well.
  for (const restab::LookLayout* l = &layout; l; l = l->base) chain.insert(chain.begin(), l);
  // Child elements may only follow the finished opening tag, while attributes of later fields
  // still have to go into it. The children are therefore collected apart and appended after the
  // tag is closed.
  std::ostringstream children;
  x << "<" << element << head;
  for (const restab::LookLayout* l : chain)
    for (const restab::LookField& f : l->fields) {
      if (f.embedded) {
        // The embedded look's values are numbered here, at the field's place in the layout,
        // although its text comes out after all attributes. The embedded field itself uses up no
        // number.
        writeLook(children, *f.embedded, k, f.name, "");
      } else if (!f.isPlain()) {
        // A field that is not plain is given two images and leaves k alone; checkLook expects
        // exactly this count of 2.
        x << " " << f.name << "=\"Pic Pic\"";
      } else {
        x << " " << f.name << "=\"" << sample(f.form, ++k) << "\"";
      }
    }
  x << ">" << children.str() << "</" << element << ">";
}

// Checks every property of the look against the values the source gave.
void checkLook(TComponentUi* look, const restab::LookLayout& layout, int& k) {
  std::vector<const restab::LookLayout*> chain;
  for (const restab::LookLayout* l = &layout; l; l = l->base) chain.insert(chain.begin(), l);
  using F = restab::Form;
  for (const restab::LookLayout* l : chain)
    for (const restab::LookField& f : l->fields) {
      SCOPED_TRACE(f.name);
      if (f.embedded) {
        // An embedded look is reached as a property of its owner and is only borrowed here; the
        // recursion checks it with the shared counter.
        auto* owned = static_cast<TComponentUi*>(look->getProperty(f.propertyId));
        ASSERT_NE(owned, nullptr);
        checkLook(owned, *f.embedded, k);
        continue;
      }
      // Fields without a property (metrics the look keeps to itself) are
      // checked by the record's end alone.
      if (f.propertyId == 0) {
        // The source did give this field a value, so its number has to be used up although there
        // is nothing to compare.
        if (f.isPlain()) ++k;
        continue;
      }
      if (!f.isPlain()) {
        // The number of images is itself a property, whose id lies two below that of the first
        // image; the images follow at consecutive ids.
        EXPECT_EQ(*static_cast<int*>(look->getProperty(f.propertyId - 2)), 2) << "count";
        for (int i = 0; i < 2; ++i) {
          auto* image = static_cast<TImage*>(look->getProperty(f.propertyId + i));
          ASSERT_NE(image, nullptr);
          EXPECT_EQ(image->getWidth(), 32);
        }
        continue;
      }
      ++k;
      void* value = look->getProperty(f.propertyId);
      ASSERT_NE(value, nullptr);
      switch (f.form) {
        case F::Color: EXPECT_EQ(*static_cast<int*>(value), 0x010203 * k & 0xFFFFFF); break;
        // The look answers these forms as int whatever their width in the record, while a Bool is
        // read through a byte pointer below.
        case F::U8:
        case F::I16:
        case F::U32: EXPECT_EQ(*static_cast<int*>(value), k); break;
        case F::Bool: EXPECT_EQ(*static_cast<uint8_t*>(value), 1); break;
        case F::Insets:
        case F::Rect16:
        case F::Rect: EXPECT_EQ(*static_cast<TRectangle*>(value), TRectangle(k, k + 1, k + 2, k + 3)); break;
        case F::ImageRef: EXPECT_EQ(static_cast<TImage*>(value)->getWidth(), 32); break;
        case F::FontRef: EXPECT_EQ(static_cast<TFont*>(value)->getFontSizeEx(), 21); break;
        case F::ImageBackground: {
          TRectangle margins;
          static_cast<TBackground*>(value)->getMargins(margins);
          // The source lists left, right, top, bottom, but TRectangle takes left, top, right,
          // bottom. For k = 5 the source "Pic 5 2 3 4" must come back as (5, 3, 2, 4).
          EXPECT_EQ(margins, TRectangle(k, 3, 2, 4)) << "left, top, right, bottom";
          break;
        }
        case F::StringRef:
          EXPECT_EQ(*static_cast<TString*>(value), TString(("text " + std::to_string(k)).c_str()));
          break;
        default: ADD_FAILURE() << "no sample for this form";
      }
    }
}

// Runs the compiler to its end and returns its exit code, or -1 if it could not be started or did
// not exit normally. Its error output goes to rescomp.err in dir, which the tests read for
// messages.
int runRescomp(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> all = {kRescomp};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the buffers of the strings in all, so the vector must be complete before
  // this loop and stay unchanged until the spawn. The closing null pointer is how posix_spawn
  // finds the end of the arguments.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const std::string err = dir + "/rescomp.err";
  // O_TRUNC empties the file at each run, so a test that compiles twice finds only the last run's
  // messages.
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, kRescomp.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    // The exit code is valid only after a normal exit; a child ended by a signal gives -1, which
    // matches neither the 0 nor the 1 the tests expect.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  return status;
}

class LookRecordTest : public SkinFixture {
 protected:
  // Compiles one look record of the layout with every field given, as
  // resources/looks.res of the program folder.
  void compile(const restab::LookLayout& layout) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources fileId=\"" << kFileId << "\">"
      << "<image name=\"Pic\" src=\"pic.png\"/><font name=\"Fnt\" face=\"고딕\" height=\"21\"/>";
    // Counting starts at 0 and rises before use, so the first plain field gets 1. readsBack starts
    // checkLook the same way. The id 7 given below is the one the reads ask for.
    int k = 0;
    writeLook(x, layout, k, "look", std::string(" name=\"L\" id=\"7\" class=\"") + layout.className + "\"");
    x << "</resources>\n";
    folder_.write("src/looks.xml", x.str());
    folder_.write("src/pic.png", skintest::readFile(QEV_SOURCE_DIR "/resources/art/yuxs30/button_normal.png"));
    ASSERT_EQ(runRescomp({"-o", folder_.path() + "/resources/looks.res", folder_.path() + "/src/looks.xml"},
                         folder_.path()),
              0)
        << folder_.read("rescomp.err");
  }
  // Makes a new reader for the file as it is now on disk, so it has to be called again after the
  // file changes. reader_ is the typed pointer for calls, held_ the reference that goes with it,
  // and both are replaced together.
  void open() {
    reader_ = new Reader();
    held_ = reader_;
    ASSERT_TRUE(reader_->open("resources\\looks.res", 0, 0));
  }
  template <class Look>
  void readsBack(const restab::LookLayout& layout) {
    SCOPED_TRACE(layout.className);
    compile(layout);
    open();
    TRef look(new Watched<Look>());
    auto* watched = look.as<Watched<Look>>();
    EXPECT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, watched), watched);
    // The property checks alone would miss a field without a property that is skipped or read at
    // the wrong width at the end of the record; the rest of zero bytes catches it.
    EXPECT_EQ(watched->left, 0) << "bytes of the record left unread";
    int k = 0;
    checkLook(watched, layout, k);
    // The record cut short by one byte yields no look.
    reader_->close(true);
    // The old reader is closed before the file is rewritten. Only the stored size changes, so the
    // record's last field now runs one byte past its end.
    shorten(1);
    open();
    TRef other(new Look());
    EXPECT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, other.as<Look>()), nullptr);
    // With no look given the reader would make one itself, and that path has to refuse the short
    // record as well.
    EXPECT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, nullptr), nullptr);
  }
  // Makes the look record's size n bytes smaller in the file.
  void shorten(int n) {
    std::string bytes = folder_.read("resources/looks.res");
    // The explicit length is needed because the id contains a zero byte, at which a plain C string
    // would end.
    const std::string id = std::string("\x07\x00\x40\x02", 4);  // 9 << 22 | 7, little-endian
    const size_t at = bytes.find(id);
    ASSERT_NE(at, std::string::npos);
    uint32_t size = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bytes. The bytes 2C 01 00 00 give 300, which is written back as 2B 01 00 00 for n =
    // 1.
    for (int i = 0; i < 4; ++i) size |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 8 + i])) << (8 * i);
    size -= static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i) bytes[at + 8 + i] = static_cast<char>(size >> (8 * i));
    folder_.write("resources/looks.res", bytes);
  }
  Reader* reader_ = nullptr;
  TRef held_;
};

// The calls share one folder and overwrite looks.res in turn, each compiling its own record before
// it opens a reader.
TEST_F(LookRecordTest, EveryRecordOfTheBuiltLooksReadsBackWhole) {
  readsBack<YuxsUiLabel>(restab::kLabelLook);
  readsBack<YuxsUiImageLabel>(restab::kImageLabelLook);
  readsBack<YuxsUiButton>(restab::kButtonLook);
  readsBack<YuxsUiCheckBox>(restab::kCheckBoxLook);
  readsBack<YuxsUiRadioButton>(restab::kRadioButtonLook);
  readsBack<YuxsUiTitle>(restab::kTitleLook);
  readsBack<YuxsUiWindow>(restab::kWindowLook);
  readsBack<YuxsUiSubTitle>(restab::kSubTitleLook);
  readsBack<YuxsUiFrame>(restab::kFrameLook);
  readsBack<YuxsUiDialog>(restab::kDialogLook);
  readsBack<YuxsUiProgressBar>(restab::kProgressBarLook);
  readsBack<YuxsUiSlider>(restab::kSliderLook);
  readsBack<YuxsUiSoftkeyPane>(restab::kSoftkeyPaneLook);
}

// ---- message box, standard dialog, menu bar ----
TEST_F(LookRecordTest, DialogFamilyAndMenubarRecordsReadBackWhole) {
  readsBack<YuxsUiMessageBox>(restab::kMessageBoxLook);
  readsBack<YuxsUiStandardDialog>(restab::kStandardDialogLook);
  readsBack<YuxsUiMenubar>(restab::kMenubarLook);
}
// ---- end of message box, standard dialog, menu bar ----

TEST_F(LookRecordTest, ARecordOfAnotherLookClassFillsNoLook) {
  compile(restab::kButtonLook);
  open();
  TRef label(new YuxsUiLabel());
  EXPECT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, label.as<YuxsUiLabel>()), nullptr);
  TRef button(new YuxsUiButton());
  // The same reader serves this read after the refused one, so a refusal must leave it able to
  // read the record again from its start.
  EXPECT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, button.as<YuxsUiButton>()), button.get());
  // Without a look given, the record's type picks the class.
  TRef made(reader_->readUi(ZimResourceId::make(kFileId, 7), false, nullptr));
  ASSERT_TRUE(made);
  EXPECT_EQ(made.as<TComponentUi>()->getClass(), &YuxsUiButton::s_class);
}

TEST_F(LookRecordTest, DialogImagesBeyondTheFifthAreReadPastNotKept) {
  // Hand-written: a dialog record with seven (empty) image references.
  restest::Bytes r;
  // A background takes 12 bytes, an image reference and four 16-bit margins; reference 0 stands
  // for no image.
  auto background = [&r] { r.u32(0).i16(0).i16(0).i16(0).i16(0); };
  auto rect = [&r](int a) { r.u32(a).u32(a).u32(a).u32(a); };
  r.u32(21);
  background();                                      // window background
  r.u32(0);                                          // title label: font
  for (int i = 0; i < 6; ++i) r.u32(0);              // colours
  r.i16(0).u8(0).u32(0).u32(0);                      // marquee step, flag, line metrics
  rect(0);                                           // insets
  rect(0);                                           // image margins
  background();
  background();
  background();
  r.u32(40);                                         // title bar height
  background();
  rect(0);                                           // title insets
  // The count says seven although the look keeps five, so the two spare references have to be read
  // and dropped. If they stayed in the stream, the title image margins would read 0, 0, 3, 3 and
  // the client margins 3, 3, 4, 4, with 8 bytes left over.
  r.u8(7);
  for (int i = 0; i < 7; ++i) r.u32(0);
  rect(3);                                           // title image margins
  rect(4);                                           // client margins
  folder_.write("resources/looks.res", restest::FileBuilder(kFileId).add(RES_SECTION_UIS, ZimResourceId::make(kFileId, 7), r.data()).build());
  open();
  TRef look(new Watched<YuxsUiDialog>());
  auto* dialog = look.as<Watched<YuxsUiDialog>>();
  ASSERT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, dialog), dialog);
  EXPECT_EQ(dialog->left, 0);
  EXPECT_EQ(dialog->getImageCount(), 5);
  // The client margins are the last field and differ from the margins before them, so the value 4
  // on all sides proves that the fields after the image list kept their places.
  EXPECT_EQ(*static_cast<TRectangle*>(dialog->getProperty(lookprop::kDialogClientMargins)), TRectangle(4, 4, 4, 4));

  // The compiler refuses what the look could not address.
  std::ostringstream x;
  // Six images are one more than the limit, the smallest list that has to be refused.
  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources fileId=\"" << kFileId << "\">"
    << "<image name=\"Pic\" src=\"pic.png\"/>"
    << "<look name=\"L\" class=\"YuxsUiDialog\" images=\"Pic Pic Pic Pic Pic Pic\"/></resources>\n";
  folder_.write("src/six.xml", x.str());
  folder_.write("src/pic.png", skintest::readFile(QEV_SOURCE_DIR "/resources/art/yuxs30/button_normal.png"));
  EXPECT_EQ(runRescomp({"-o", folder_.path() + "/resources/six.res", folder_.path() + "/src/six.xml"}, folder_.path()),
            1);
  EXPECT_NE(folder_.read("rescomp.err").find("images: 6 items, at most 5"), std::string::npos)
      << folder_.read("rescomp.err");
}

TEST_F(LookRecordTest, AComponentNamesOnlyALookOfItsOwnFile) {
  folder_.write("src/other.xml",
                "<resources fileId=\"8\"><look name=\"Plain\" class=\"YuxsUiLabel\"/></resources>\n");
  folder_.write("src/page.xml",
                "<resources fileId=\"9\"><import src=\"other.xml\"/><look name=\"Mine\" class=\"YuxsUiLabel\"/>"
                "<Label name=\"A\" ui=\"Mine\"/><Label name=\"B\" ui=\"other.Plain\"/></resources>\n");
  EXPECT_EQ(runRescomp({"-o", folder_.path() + "/resources/page.res", folder_.path() + "/src/page.xml"},
                       folder_.path()),
            1);
  EXPECT_NE(folder_.read("rescomp.err").find("page.xml:1: error: ui: look 'other.Plain' lies in another file"),
            std::string::npos)
      << folder_.read("rescomp.err");
}

// String references as the reader reads them, on hand-written bytes: flag
// 0 and an inline text (5 + n bytes), flag 1 and an id (5), flag 1 and id 0
// followed by an inline text (9 + n).
constexpr restab::LookField kTextFields[] = {
    {"inline", restab::Form::StringRef, "", 1},
    {"byId", restab::Form::StringRef, "", 2},
    {"zeroId", restab::Form::StringRef, "", 3},
    {"after", restab::Form::U32, "0", 4},
};
// The class name is that of the label because TextLook is one and the hand-written record carries
// the label's type, 10; there is no base layout, so only the four fields above are read.
constexpr restab::LookLayout kTextLook = {"YuxsUiLabel", nullptr, kTextFields};

// A label look that reads its record by kTextLook instead of the label's own layout, so that the
// reader can drive string forms through its normal path. The property ids serve here only as slots
// for storeField.
class TextLook : public YuxsUiLabel {
 public:
  int readSkin(TObject* stream) override {
    const int answer = lookrecord::read(stream, kTextLook, this);
    // Taken right after the fields are read, while the stream still stands in this record. The
    // cast holds because the test reads through a Reader made by open().
    left = static_cast<Reader*>(stream)->left();
    return answer;
  }
  // Ids 1 to 3 go to texts[0] to texts[2] and id 4 to after; another id in kTextFields would need
  // a larger array. The text is copied, so it outlives the value passed in.
  void storeField(const restab::LookField& f, lookrecord::Value& v) {
    if (f.propertyId == 4) after = v.word;
    else texts[f.propertyId - 1] = std::string(v.text.c_str());
  }
  std::string texts[3];
  int after = 0;
  // Starts at -1 so that a readSkin that never ran cannot pass for a record read to its end.
  int64_t left = -1;
};

TEST_F(LookRecordTest, StringReferencesTakeTheirThreeForms) {
  const int text = ZimResourceId::make(kFileId, 3);
  restest::Bytes r;
  r.u32(10);
  // The three references take 7, 5 and 12 bytes. Between the type and the closing number, 4 bytes
  // each, this makes a record of 32 bytes.
  r.u8(0).u32(2).raw("ab");
  r.u8(1).u32(static_cast<uint32_t>(text));
  r.u8(1).u32(0).u32(3).raw("xyz");
  r.u32(7);
  restest::Bytes str;
  str.str("id");
  folder_.write("resources/looks.res", restest::FileBuilder(kFileId)
                                           .add(RES_SECTION_STRINGS, static_cast<uint32_t>(text), str.data())
                                           .add(RES_SECTION_UIS, ZimResourceId::make(kFileId, 7), r.data())
                                           .build());
  open();
  TRef look(new TextLook());
  auto* t = look.as<TextLook>();
  ASSERT_EQ(reader_->readUi(ZimResourceId::make(kFileId, 7), false, t), t);
  EXPECT_EQ(t->texts[0], "ab");
  EXPECT_EQ(t->texts[1], "id");
  EXPECT_EQ(t->texts[2], "xyz");
  // The number after the texts comes out as 7 only if each reference took exactly its own bytes.
  EXPECT_EQ(t->after, 7);
  EXPECT_EQ(t->left, 0);
}

// A skin whose label record breaks off: the shared label look keeps
// nothing of it, not even the fields read before the break.
class DamagedSkinTest : private skintest::ClassesInstalled, public uitest::WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installed);
    restest::Bytes label;
    label.u32(10).u32(0).u32(0x123456).u32(0x654321);  // type, font, two colours, then nothing
    restest::Bytes window;
    window.u32(2).u32(0).i16(0).i16(0).i16(0).i16(0);
    // The skin file has to be in place before the base SetUp below. The ids are 1 << 22 plus 10
    // for the label and plus 2 for the window, matching the file id 1 and the types the records
    // begin with.
    folder_.write("resources/yuxs30.res", restest::FileBuilder(1)
                                               .add(RES_SECTION_UIS, 0x40000A, label.data())
                                               .add(RES_SECTION_UIS, 0x400002, window.data())
                                               .build());
    uitest::WindowFixture::SetUp();
  }
};

TEST_F(DamagedSkinTest, ASharedLookWhoseRecordBreaksOffKeepsItsDefaults) {
  auto* label = dynamic_cast<YuxsUiLabel*>(TUiSetRegistry::findAnyComponentUi(&TLabel::s_class));
  ASSERT_NE(label, nullptr);
  // The record did hold two colours other than 0 before it broke off, so 0 here means that they
  // were discarded and not merely never read.
  EXPECT_EQ(*static_cast<int*>(label->getProperty(lookprop::kLabelFocusedColor)), 0);
  EXPECT_EQ(*static_cast<int*>(label->getProperty(lookprop::kLabelFocusedColor2)), 0);
  // The window's record is whole and its look must still be found: one damaged record does not
  // take the rest of the skin with it.
  EXPECT_NE(dynamic_cast<YuxsUiWindow*>(TUiSetRegistry::findAnyComponentUi(&TWindow::s_class)), nullptr);
}

}  // namespace

// ---- Scroll bar, scroll pane and list records ------------------------------
#include "uiset/YuxsUiList.h"
#include "uiset/YuxsUiScrollBar.h"
#include "uiset/YuxsUiScrollPane.h"
#include "uiset/YuxsUiSearchField.h"
#include "uiset/YuxsUiTextArea.h"
#include "uiset/YuxsUiTextField.h"

namespace {

// A new look class is covered by adding one such line, as long as sample() and checkLook() know
// the forms its layout uses.
TEST_F(LookRecordTest, ScrollAndListRecordsReadBackWhole) {
  readsBack<YuxsUiScrollBar>(restab::kScrollBarLook);
  readsBack<YuxsUiScrollPane>(restab::kScrollPaneLook);
  readsBack<YuxsUiList>(restab::kListLook);
}

TEST_F(LookRecordTest, TextFieldRecordsReadBackWhole) {
  readsBack<YuxsUiTextField>(restab::kTextFieldLook);
  readsBack<YuxsUiTextArea>(restab::kTextAreaLook);
  readsBack<YuxsUiSearchField>(restab::kSearchFieldLook);
}

}  // namespace
// ---- end of scroll bar, scroll pane and list records -----------------------

// ---- menu and combo box records ---------------------------------------------
#include "uiset/YuxsUiComboBox.h"
#include "uiset/YuxsUiMenu.h"

namespace {

TEST_F(LookRecordTest, MenuAndComboBoxRecordsReadBackWhole) {
  readsBack<YuxsUiMenu>(restab::kMenuLook);
  readsBack<YuxsUiComboBox>(restab::kComboBoxLook);
}

// Each size property joins two neighbouring record fields into one point, so it is checked here by
// hand instead of field by field.
TEST_F(LookRecordTest, MenuSizesComeFromTheirOwnFields) {
  compile(restab::kMenuLook);
  open();
  TRef look(new YuxsUiMenu());
  ASSERT_NE(reader_->readUi(ZimResourceId::make(kFileId, 7), false, look.as<YuxsUiMenu>()), nullptr);
  // The record's first six fields: fixed, minimum and maximum width and height.
  const int ids[] = {22006, 22007, 22008};
  for (int i = 0; i < 3; ++i) {
    const auto* size = static_cast<const CZimPoint*>(look.as<YuxsUiMenu>()->getProperty(ids[i]));
    ASSERT_NE(size, nullptr);
    // The nth field holds n: the first size is (1, 2), the second (3, 4) and the third (5, 6). A
    // swapped width and height or a shifted pair would show.
    EXPECT_EQ(size->x, 2 * i + 1);
    EXPECT_EQ(size->y, 2 * i + 2);
  }
}

}  // namespace
// ---- end of menu and combo box records --------------------------------------
// ---- time picker and calendar records ----------------------------------------
#include "uiset/YuxsUiCalendar.h"
#include "uiset/YuxsUiTimePicker.h"

namespace {

TEST_F(LookRecordTest, TimePickerAndCalendarRecordsReadBackWhole) {
  readsBack<YuxsUiTimePicker>(restab::kTimePickerLook);
  readsBack<YuxsUiCalendar>(restab::kCalendarLook);
}

}  // namespace
// ---- end of time picker and calendar records ---------------------------------
// ---- LabelEx, sliding tab, spin and tab records -------------------------------
#include "uiset/YuxsUiLabelEx.h"
#include "uiset/YuxsUiSlidingTab.h"
#include "uiset/YuxsUiSpin.h"
#include "uiset/YuxsUiTab.h"

namespace {

// readsBack puts the layout's class name into the trace, so a failure in this list tells which
// look it belongs to.
TEST_F(LookRecordTest, LabelExSlidingTabSpinAndTabRecordsReadBackWhole) {
  readsBack<YuxsUiLabelEx>(restab::kLabelExLook);
  readsBack<YuxsUiSlidingTab>(restab::kSlidingTabLook);
  readsBack<YuxsUiSpin>(restab::kSpinLook);
  readsBack<YuxsUiTab>(restab::kTabLook);
}

}  // namespace
// ---- end of LabelEx, sliding tab, spin and tab records ------------------------
