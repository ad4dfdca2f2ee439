// The class records of the framework and widget classes: each class's record
// name, whether the record makes an instance, getClass, and the whole table
// of isKindOf answers (every class against every record), so that a class
// declared with the wrong kind-of flags is caught.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "base/TClass.h"
#include "ui/TAppComponentManager.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceFileReaderEx.h"
#include "ui/TResourceReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"
#include "support/WindowFixture.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TMessageBox.h"
#include "widgets/TProgressBar.h"
#include "widgets/TRadioButton.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"
#include "widgets/TSearchField.h"
#include "widgets/TSlider.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"

namespace {

// Every record the table asks about; null and the root record included.
const TClass* const kRecords[] = {
    nullptr,
    &TRootClass,
    &TComponentUi::s_class,
    &TContainer::s_class,
    &TWindow::s_class,
    &TResourceFileReader::s_class,
    &TResourceFileReaderEx::s_class,
    &TResourceReader::s_class,
    &TAppComponentManager::s_class,
    &TLabel::s_class,
    &TImageLabel::s_class,
    &TButton::s_class,
    &TCheckBox::s_class,
    &TRadioButton::s_class,
    &TProgressBar::s_class,
    &TSlider::s_class,
    &TScrollBar::s_class,
    &TScrollPane::s_class,
    &TList::s_class,
    &TTextField::s_class,
    &TTextArea::s_class,
    &TSearchField::s_class,
    &TFrame::s_class,
    &TDialog::s_class,
    &TMessageBox::s_class,
};

// One row of expectations for a class. Both tests walk the same rows, so a new class needs one row
// here plus its record in kRecords to be asked of the others.
struct ClassCase {
  const char* name;                           // the record's name; null: the class has no record of its own
  const TClass* record;                       // what getClass answers
  bool creatable;                             // the record's creator makes an instance
  // Each call allocates a new object and hands over a plain pointer; the tests wrap it in Held at
  // once.
  std::function<TObject*()> make;             // a fresh instance
  // The full set of accepted records, not only the surprising ones. A class's own record counts
  // like the others: TWindow's row lists it, while TLabel's row lists only the root record, so a
  // TLabel is expected to answer false for TLabel::s_class.
  std::vector<const TClass*> kindOf;          // the records isKindOf accepts; every other answers false
};

template <class T>
std::function<TObject*()> maker() {
  // The T pointer converts to TObject*, so T must derive from TObject and have a default
  // constructor.
  return [] { return new T(); };
}

// Short form for the rows below. A row without it expects false for the root record, as the
// TContainer, TWindow and TFrame rows do.
const TClass* root = &TRootClass;

// Builds the table anew on each call. No instance is made here: the rows hold only makers, which
// run inside the test bodies, after the fixture has set up its window.
std::vector<ClassCase> cases() {
  return {
      {nullptr, nullptr, false, maker<TComponent>(), {}},
      {"TComponentUi", &TComponentUi::s_class, true, maker<TComponentUi>(), {&TRootClass}},
      {"TContainer", &TContainer::s_class, true, maker<TContainer>(), {&TContainer::s_class}},
      // The soft-key pane has its own record and answers for its base's.
      {"TSoftkeyPane", &TSoftkeyPane::s_class, true, maker<TSoftkeyPane>(), {&TContainer::s_class}},
      {"TWindow", &TWindow::s_class, true, maker<TWindow>(), {&TWindow::s_class, &TContainer::s_class}},
      {"TResourceFileReader", &TResourceFileReader::s_class, false, maker<TResourceFileReader>(), {}},
      {"TResourceFileReaderEx", &TResourceFileReaderEx::s_class, false, maker<TResourceFileReaderEx>(), {}},
      {"TResourceReader", &TResourceReader::s_class, false, maker<TResourceReader>(), {}},
      {"TAppComponentManager", &TAppComponentManager::s_class, false, maker<TAppComponentManager>(), {}},
      {"TLabel", &TLabel::s_class, true, maker<TLabel>(), {root}},
      {"TImageLabel", &TImageLabel::s_class, true, maker<TImageLabel>(), {&TLabel::s_class, root}},
      {"TButton", &TButton::s_class, true, maker<TButton>(), {&TImageLabel::s_class, &TLabel::s_class, root}},
      {"TCheckBox", &TCheckBox::s_class, true, maker<TCheckBox>(),
       {&TImageLabel::s_class, &TLabel::s_class, root}},
      {"TRadioButton", &TRadioButton::s_class, true, maker<TRadioButton>(),
       {&TImageLabel::s_class, &TLabel::s_class, root}},
      {"TProgressBar", &TProgressBar::s_class, true, maker<TProgressBar>(), {root}},
      {"TSlider", &TSlider::s_class, true, maker<TSlider>(), {&TProgressBar::s_class, root}},
      {"TScrollBar", &TScrollBar::s_class, true, maker<TScrollBar>(), {root}},
      {"TScrollPane", &TScrollPane::s_class, true, maker<TScrollPane>(), {&TContainer::s_class, root}},
      {"TList", &TList::s_class, true, maker<TList>(), {&TScrollPane::s_class, &TContainer::s_class, root}},
      {"TTextField", &TTextField::s_class, true, maker<TTextField>(), {root}},
      {"TTextArea", &TTextArea::s_class, true, maker<TTextArea>(), {&TTextField::s_class, root}},
      {"TSearchField", &TSearchField::s_class, true, maker<TSearchField>(), {&TTextField::s_class, root}},
      {"TFrame", &TFrame::s_class, true, maker<TFrame>(), {&TWindow::s_class, &TContainer::s_class}},
      {"TDialog", &TDialog::s_class, true, maker<TDialog>(),
       {&TFrame::s_class, &TWindow::s_class, &TContainer::s_class}},
      {"TMessageBox", &TMessageBox::s_class, true, maker<TMessageBox>(),
       {&TDialog::s_class, &TFrame::s_class, &TWindow::s_class, &TContainer::s_class}},
  };
}

// Compares record addresses, not names. No row lists a null record, so for the null entry of
// kRecords this gives false, and isKindOf(nullptr) must be false for every class.
bool contains(const std::vector<const TClass*>& records, const TClass* record) {
  for (const TClass* r : records)
    if (r == record) return true;
  return false;
}

// Timers and looks of some classes need a host window and a started framework.
class ClassKindTest : public uitest::WindowFixture {};

// Checks each record in two directions: an instance must lead to its record through getClass, and
// a creatable record must lead back to an instance of the same class.
TEST_F(ClassKindTest, RecordsNamesAndCreators) {
  for (const ClassCase& c : cases()) {
    uitest::Held<TObject> object(c.make());
    EXPECT_EQ(object->getClass(), c.record) << (c.name ? c.name : "TComponent");
    // The row without a record is done after getClass; the checks below read through the record
    // pointer.
    if (c.record == nullptr) continue;
    EXPECT_STREQ(c.record->className, c.name);
    EXPECT_EQ(c.record->creator != nullptr, c.creatable) << c.name;
    // For these rows a null creator is the expected result, so there is no instance to ask for.
    if (!c.creatable) continue;
    TObject* made = TClass::newInstance(c.record, nullptr);
    // An assertion, because made is used right after. Its failure ends the whole test, so the rows
    // behind it are not run.
    ASSERT_NE(made, nullptr) << c.name;
    uitest::Held<TObject> heldMade(made);
    // Catches a record whose creator makes another class, for example a TButton record that
    // creates a TImageLabel.
    EXPECT_EQ(made->getClass(), c.record) << c.name;
  }
}

// Asks all 25 rows about all 25 entries of kRecords, which makes 625 answers. Failures are only
// expectations, so one run lists every wrong pair.
TEST_F(ClassKindTest, EveryClassAgainstEveryRecord) {
  for (const ClassCase& c : cases()) {
    uitest::Held<TObject> object(c.make());
    // typeid on a reference to a polymorphic object gives the class really made, so the message
    // stays useful even if a row pairs a name with the wrong maker.
    TObject& made = *object.get();
    const std::string who = std::string(c.name ? c.name : "TComponent") + " (" + typeid(made).name() + ")";
    for (const TClass* record : kRecords) {
      // A missing kind and a surplus one both fail. TSlider, for example, must accept
      // TProgressBar's record and the root record and refuse the other 23 entries.
      EXPECT_EQ(object->isKindOf(record), contains(c.kindOf, record))
          << who << " isKindOf " << (record ? record->className : "null");
    }
  }
}

}  // namespace
