/*
 * Keeps the table of look class records and gets it into the class registry. install hands
 * registerAll to the framework as a registrar and remembers that it did; registerAll then walks
 * the table. When the framework is already running, install also registers the records itself.
 */
#include "uiset/UiSetClasses.h"

#include "ui/TZimFramework.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiCalendar.h"
#include "uiset/YuxsUiCheckBox.h"
#include "uiset/YuxsUiComboBox.h"
#include "uiset/YuxsUiDialog.h"
#include "uiset/YuxsUiFrame.h"
#include "uiset/YuxsUiImageLabel.h"
#include "uiset/YuxsUiLabel.h"
#include "uiset/YuxsUiLabelEx.h"
#include "uiset/YuxsUiList.h"
#include "uiset/YuxsUiMenu.h"
#include "uiset/YuxsUiMenubar.h"
#include "uiset/YuxsUiMessageBox.h"
#include "uiset/YuxsUiProgressBar.h"
#include "uiset/YuxsUiRadioButton.h"
#include "uiset/YuxsUiScrollBar.h"
#include "uiset/YuxsUiScrollPane.h"
#include "uiset/YuxsUiSearchField.h"
#include "uiset/YuxsUiSlider.h"
#include "uiset/YuxsUiSlidingTab.h"
#include "uiset/YuxsUiSoftkeyPane.h"
#include "uiset/YuxsUiSpin.h"
#include "uiset/YuxsUiStandardDialog.h"
#include "uiset/YuxsUiSubTitle.h"
#include "uiset/YuxsUiTab.h"
#include "uiset/YuxsUiTextArea.h"
#include "uiset/YuxsUiTextField.h"
#include "uiset/YuxsUiTimePicker.h"
#include "uiset/YuxsUiTitle.h"
#include "uiset/YuxsUiWindow.h"

namespace {

// A look must be listed here to be registered by registerAll; records() derives its count from the
// array, now 30 entries.
const TClass* const kRecords[] = {
    &YuxsUiSoftkeyPane::s_class,  &YuxsUiWindow::s_class,         &YuxsUiButton::s_class,
    &YuxsUiCheckBox::s_class,     &YuxsUiComboBox::s_class,       &YuxsUiDialog::s_class,
    &YuxsUiFrame::s_class,        &YuxsUiImageLabel::s_class,     &YuxsUiLabel::s_class,
    &YuxsUiList::s_class,         &YuxsUiMenu::s_class,           &YuxsUiMessageBox::s_class,
    &YuxsUiProgressBar::s_class,  &YuxsUiRadioButton::s_class,    &YuxsUiScrollBar::s_class,
    &YuxsUiScrollPane::s_class,   &YuxsUiSlider::s_class,         &YuxsUiSpin::s_class,
    &YuxsUiStandardDialog::s_class, &YuxsUiTab::s_class,          &YuxsUiTextArea::s_class,
    &YuxsUiTextField::s_class,    &YuxsUiSearchField::s_class,    &YuxsUiSubTitle::s_class,
    &YuxsUiTitle::s_class,        &YuxsUiMenubar::s_class,        &YuxsUiTimePicker::s_class,
    &YuxsUiCalendar::s_class,     &YuxsUiLabelEx::s_class,        &YuxsUiSlidingTab::s_class,
};

// Set only after the framework has accepted the registrar, so an install that failed can be tried
// again.
bool g_installed = false;

}  // namespace

// The returned array is static and stays owned here; the caller must not free it.
const TClass* const* UiSetClasses::records(int& count) {
  count = static_cast<int>(sizeof(kRecords) / sizeof(kRecords[0]));
  return kRecords;
}

void UiSetClasses::registerAll() {
  for (const TClass* record : kRecords) TClass::registerClass(record);
}

bool UiSetClasses::install() {
  if (g_installed) return true;
  if (!TZIM_addClassRegistrar(&UiSetClasses::registerAll)) return false;
  g_installed = true;
  // A start count above 0 means a start has already taken place, so waiting for the registrar to
  // be run would leave the looks unregistered for now.
  if (TZIM_getStartCount() > 0) registerAll();
  return true;
}
