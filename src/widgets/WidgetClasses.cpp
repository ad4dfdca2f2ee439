/*
 * Connects the widget library to the framework. install passes registerAll on as a registrar,
 * names the code-only calendar class, gives the soft-key pane the functions that make its parts,
 * and hands the record chains of WidgetLevels.h to the resource reader. The class records
 * themselves reach the registry when registerAll runs, which install does itself if the framework
 * has already started. g_installed makes a repeated install harmless once one has succeeded.
 */
#include "widgets/WidgetClasses.h"

#include "ui/TResourceFileReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TZimFramework.h"
#include "widgets/StdReaderButton.h"
#include "widgets/StdReaderCheckBox.h"
#include "widgets/StdReaderComboBox.h"
#include "widgets/StdReaderDialog.h"
#include "widgets/StdReaderFrame.h"
#include "widgets/StdReaderImageLabel.h"
#include "widgets/StdReaderLabel.h"
#include "widgets/StdReaderLabelEx.h"
#include "widgets/StdReaderList.h"
#include "widgets/StdReaderMedia.h"
#include "widgets/StdReaderMenu.h"
#include "widgets/StdReaderMenubar.h"
#include "widgets/StdReaderMessageBox.h"
#include "widgets/StdReaderProgressBar.h"
#include "widgets/StdReaderRadioButton.h"
#include "widgets/StdReaderScrollBar.h"
#include "widgets/StdReaderScrollPane.h"
#include "widgets/StdReaderSearchField.h"
#include "widgets/StdReaderSlider.h"
#include "widgets/StdReaderSlidingTab.h"
#include "widgets/StdReaderSoftkeyPane.h"
#include "widgets/StdReaderSpin.h"
#include "widgets/StdReaderStandardDialog.h"
#include "widgets/StdReaderSubTitle.h"
#include "widgets/StdReaderTab.h"
#include "widgets/StdReaderTextArea.h"
#include "widgets/StdReaderTextField.h"
#include "widgets/StdReaderTimePicker.h"
#include "widgets/StdReaderTitle.h"
#include "widgets/TButton.h"
#include "widgets/TCalendar.h"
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
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"
#include "widgets/TSearchField.h"
#include "widgets/TSlider.h"
#include "widgets/TSlidingTab.h"
#include "widgets/TSpin.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TSubTitle.h"
#include "widgets/TTab.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
#include "widgets/TTimePicker.h"
#include "widgets/TTitle.h"
#include "widgets/WidgetLevels.h"

namespace {

// Every widget class and every reader class, in no particular order. A new
// widget adds its class record and its reader's record here. TCalendar is
// made in code only and stays out: install hands it to the framework as a
// code-only class.
const TClass* const kRecords[] = {
    &TLabel::s_class,
    &StdReaderLabel::s_class,
    &TImageLabel::s_class,
    &StdReaderImageLabel::s_class,
    &TList::s_class,
    &StdReaderList::s_class,
    &TButton::s_class,
    &StdReaderButton::s_class,
    &TScrollBar::s_class,
    &StdReaderScrollBar::s_class,
    &TScrollPane::s_class,
    &StdReaderScrollPane::s_class,
    &TCheckBox::s_class,
    &StdReaderCheckBox::s_class,
    &TComboBox::s_class,
    &StdReaderComboBox::s_class,
    &TDialog::s_class,
    &StdReaderDialog::s_class,
    &TFrame::s_class,
    &StdReaderFrame::s_class,
    &TMenu::s_class,
    &StdReaderMenu::s_class,
    &TMessageBox::s_class,
    &StdReaderMessageBox::s_class,
    &TProgressBar::s_class,
    &StdReaderProgressBar::s_class,
    &TRadioButton::s_class,
    &StdReaderRadioButton::s_class,
    &TSlider::s_class,
    &StdReaderSlider::s_class,
    &TSpin::s_class,
    &StdReaderSpin::s_class,
    &TTab::s_class,
    &StdReaderTab::s_class,
    &TTextArea::s_class,
    &StdReaderTextArea::s_class,
    &TTextField::s_class,
    &StdReaderTextField::s_class,
    &TSearchField::s_class,
    &StdReaderSearchField::s_class,
    &StdReaderSoftkeyPane::s_class,
    &TSubTitle::s_class,
    &StdReaderSubTitle::s_class,
    &TTitle::s_class,
    &StdReaderTitle::s_class,
    &TMenubar::s_class,
    &StdReaderMenubar::s_class,
    &TLabelEx::s_class,
    &StdReaderLabelEx::s_class,
    &TMedia::s_class,
    &StdReaderMedia::s_class,
    &TSlidingTab::s_class,
    &StdReaderSlidingTab::s_class,
    &TTimePicker::s_class,
    &StdReaderTimePicker::s_class,
    &TStandardDialog::s_class,
    &StdReaderStandardDialog::s_class,
};

// The soft-key pane's parts: caption buttons, its progress bar and the
// placeholders of its key components.
TComponent* makePaneButton() { return new TButton(); }
// The pane holds its parts as plain TComponent pointers, so the cast finds the label again. A
// component that is no label, or a null pointer, is passed over without a word.
void setPaneButtonText(TComponent* button, const TString& text) {
  if (auto* label = dynamic_cast<TLabel*>(button)) label->setText(text);
}
TComponent* makePaneProgressBar() { return new TProgressBar(100, 0, 0); }
TComponent* makePaneImageLabel() { return new TImageLabel(); }
// The entries are matched to the members of Parts by position, so their order has to follow that
// struct. The table has static storage because setParts is given its address.
const TSoftkeyPane::Parts kPaneParts = {&makePaneButton, &setPaneButtonText, &makePaneProgressBar,
                                        &makePaneImageLabel};

// Becomes true only at the end of a successful install, so a call after a failed one goes through
// the steps again.
bool g_installed = false;

}  // namespace

// The count is worked out from the table's size, so a new record needs no number changed
// elsewhere. The table is static and stays ours; the caller must not free it.
const TClass* const* WidgetClasses::records(int& count) {
  count = static_cast<int>(sizeof(kRecords) / sizeof(kRecords[0]));
  return kRecords;
}

// Takes no arguments and returns nothing because it serves as the registrar callback. It can also
// be called directly, as install does for a running framework.
void WidgetClasses::registerAll() {
  for (const TClass* record : kRecords) {
    if (record) TClass::registerClass(record);
  }
}

bool WidgetClasses::install() {
  if (g_installed) return true;
  // The steps that can fail come first. If either does, the pane parts and the record chains have
  // not been handed over yet.
  if (!TZIM_addClassRegistrar(&WidgetClasses::registerAll)) return false;
  // Not made by name, but its look comes from the UI set like every widget's.
  if (!TZIM_addCodeOnlyClass(&TCalendar::s_class)) return false;
  TSoftkeyPane::setParts(&kPaneParts);
  // The chains tell the reader which levels a record of each component type consists of, from the
  // component level down.
  TResourceFileReader::addRecordChains(restab::kWidgetChains);
  g_installed = true;
  // With a start count above zero the framework start has already taken place, so the records are
  // put in now and not left to the registrar alone.
  if (TZIM_getStartCount() > 0) registerAll();
  return true;
}
