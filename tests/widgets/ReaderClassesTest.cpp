// The class records of the component readers: each made by its record under
// its own name, answering getClass with it, and answering isKindOf for
// exactly the records its class accepts (a reader's own record is part of
// the answer only for the container and window readers).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/TRef.h"
#include "ui/StdReaderWindow.h"
#include "ui/TComponentReader.h"
#include "ui/TContainerReader.h"
#include "widgets/StdReaderButton.h"
#include "widgets/StdReaderCheckBox.h"
#include "widgets/StdReaderDialog.h"
#include "widgets/StdReaderFrame.h"
#include "widgets/StdReaderImageLabel.h"
#include "widgets/StdReaderLabel.h"
#include "widgets/StdReaderList.h"
#include "widgets/StdReaderMessageBox.h"
#include "widgets/StdReaderProgressBar.h"
#include "widgets/StdReaderRadioButton.h"
#include "widgets/StdReaderScrollBar.h"
#include "widgets/StdReaderScrollPane.h"
#include "widgets/StdReaderSearchField.h"
#include "widgets/StdReaderSlider.h"
#include "widgets/StdReaderTextArea.h"
#include "widgets/StdReaderTextField.h"

namespace {

// Makes one reader from each record in a table and asks it about a fixed list of twenty records,
// comparing the answers with a set of expected names. The expected sets are written out by hand
// because the answers do not simply follow the class hierarchy. The base reader is handled apart
// at the end, since its record cannot make one.
TEST(ReaderClassesTest, RecordsNamesAndKindOfAnswers) {
  // The whole list is put to each reader, so it checks refusals as well as acceptances. A new
  // reader class needs an entry here as well as a row in the cases; otherwise nobody checks that
  // the other readers refuse it.
  const std::vector<const TClass*> all = {
      &TRootClass,
      &TComponentReader::s_class,
      &TContainerReader::s_class,
      &StdReaderWindow::s_class,
      &StdReaderFrame::s_class,
      &StdReaderDialog::s_class,
      &StdReaderMessageBox::s_class,
      &StdReaderLabel::s_class,
      &StdReaderImageLabel::s_class,
      &StdReaderButton::s_class,
      &StdReaderCheckBox::s_class,
      &StdReaderRadioButton::s_class,
      &StdReaderScrollBar::s_class,
      &StdReaderScrollPane::s_class,
      &StdReaderList::s_class,
      &StdReaderTextField::s_class,
      &StdReaderTextArea::s_class,
      &StdReaderSearchField::s_class,
      &StdReaderProgressBar::s_class,
      &StdReaderSlider::s_class,
  };
  struct Case {
    const TClass* record;
    const char* name;
    std::set<std::string> kinds;
  };
  // These sets are shared by rows with equal answers. Each is named after the nearest class it
  // accepts: label is the answer of the image label reader, imageLabel that of the button, check
  // box and radio button readers, and textField that of the text area and search field readers.
  const std::set<std::string> label = {"StdReaderLabel", "TComponentReader", "TRootClass"};
  const std::set<std::string> imageLabel = {"StdReaderImageLabel", "StdReaderLabel", "TComponentReader", "TRootClass"};
  const std::set<std::string> textField = {"StdReaderTextField", "TComponentReader", "TRootClass"};
  // The window reader accepts its own record, but the frame reader accepts only the window and
  // container ones. TRootClass is missing from the container, window, frame, dialog and message
  // box rows, yet the scroll pane and list readers accept it. A row therefore can't be filled in
  // from its neighbours.
  const Case cases[] = {
      {&TContainerReader::s_class, "TContainerReader", {"TContainerReader"}},
      {&StdReaderWindow::s_class, "StdReaderWindow", {"StdReaderWindow", "TContainerReader"}},
      {&StdReaderFrame::s_class, "StdReaderFrame", {"StdReaderWindow", "TContainerReader"}},
      {&StdReaderDialog::s_class, "StdReaderDialog", {"StdReaderFrame", "StdReaderWindow", "TContainerReader"}},
      {&StdReaderMessageBox::s_class,
       "StdReaderMessageBox",
       {"StdReaderDialog", "StdReaderFrame", "StdReaderWindow", "TContainerReader"}},
      {&StdReaderLabel::s_class, "StdReaderLabel", {"TComponentReader", "TRootClass"}},
      {&StdReaderImageLabel::s_class, "StdReaderImageLabel", label},
      {&StdReaderButton::s_class, "StdReaderButton", imageLabel},
      {&StdReaderCheckBox::s_class, "StdReaderCheckBox", imageLabel},
      {&StdReaderRadioButton::s_class, "StdReaderRadioButton", imageLabel},
      {&StdReaderScrollBar::s_class, "StdReaderScrollBar", {"TComponentReader", "TRootClass"}},
      {&StdReaderScrollPane::s_class, "StdReaderScrollPane", {"TContainerReader", "TRootClass"}},
      {&StdReaderList::s_class, "StdReaderList", {"StdReaderScrollPane", "TContainerReader", "TRootClass"}},
      {&StdReaderTextField::s_class, "StdReaderTextField", {"TComponentReader", "TRootClass"}},
      {&StdReaderTextArea::s_class, "StdReaderTextArea", textField},
      {&StdReaderSearchField::s_class, "StdReaderSearchField", textField},
      {&StdReaderProgressBar::s_class, "StdReaderProgressBar", {"TComponentReader", "TRootClass"}},
      {&StdReaderSlider::s_class, "StdReaderSlider", {"StdReaderProgressBar", "TComponentReader", "TRootClass"}},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.record->className, c.name);
    // The reference holds the new reader for one round of the loop, and the cast then checks that
    // the record made a component reader at all.
    TRef made(TClass::newInstance(c.record, nullptr));
    auto* reader = dynamic_cast<TComponentReader*>(made.get());
    ASSERT_NE(reader, nullptr) << c.name;
    EXPECT_EQ(reader->getClass(), c.record) << c.name;
    // Expected answers are looked up by className, so the names in kinds must be spelled as in the
    // records. For the slider reader, three of the twenty records must give true and the other
    // seventeen false, its own among them.
    for (const TClass* record : all)
      EXPECT_EQ(reader->isKindOf(record), c.kinds.count(record->className) == 1)
          << c.name << " isKindOf " << record->className;
  }

  // The base reader is never made from its record and is of no kind.
  EXPECT_STREQ(TComponentReader::s_class.className, "TComponentReader");
  EXPECT_EQ(TComponentReader::s_class.creator, nullptr);
  // Built with new because the record has no creator.
  TRef base(new TComponentReader());
  EXPECT_EQ(base.as<TComponentReader>()->getClass(), &TComponentReader::s_class);
  // Even its own record and TRootClass are refused here, although the label reader accepts both of
  // them.
  for (const TClass* record : all) EXPECT_FALSE(base.as<TComponentReader>()->isKindOf(record)) << record->className;
}

}  // namespace
