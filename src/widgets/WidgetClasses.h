#pragma once
// The widget classes and their component readers as the framework knows
// them: the table of class records that framework start puts into the class
// registry, so that widgets and readers can be made by class name, and the
// component type ids of the widget classes.
#include "base/TClass.h"

// Component type ids of the widget classes as resource records name them.
enum WidgetTypeId {
  WIDGET_TYPE_LABEL = 10,
  WIDGET_TYPE_SCROLL_BAR = 11,
  WIDGET_TYPE_SCROLL_PANE = 12,
  WIDGET_TYPE_LIST = 13,
  WIDGET_TYPE_TEXT_FIELD = 14,
  WIDGET_TYPE_FRAME = 20,
  WIDGET_TYPE_DIALOG = 21,
  WIDGET_TYPE_MENU = 22,
  WIDGET_TYPE_IMAGE_LABEL = 25,
  WIDGET_TYPE_BUTTON = 26,
  WIDGET_TYPE_CHECK_BOX = 27,
  WIDGET_TYPE_RADIO_BUTTON = 28,
  WIDGET_TYPE_SPIN = 29,
  WIDGET_TYPE_TEXT_AREA = 30,
  WIDGET_TYPE_MESSAGE_BOX = 50,
  WIDGET_TYPE_STANDARD_DIALOG = 51,
  WIDGET_TYPE_COMBO_BOX = 52,
  WIDGET_TYPE_PROGRESS_BAR = 53,
  WIDGET_TYPE_SLIDER = 54,
  WIDGET_TYPE_SEARCH_FIELD = 71,
  WIDGET_TYPE_SUB_TITLE = 72,
  WIDGET_TYPE_TITLE = 73,
  WIDGET_TYPE_MENUBAR = 74,
  WIDGET_TYPE_TIME_PICKER = 76,
  WIDGET_TYPE_TAB = 77,
  WIDGET_TYPE_CALENDAR = 78,
  WIDGET_TYPE_LABEL_EX = 100,
  WIDGET_TYPE_SLIDING_TAB = 101,
  WIDGET_TYPE_MEDIA = 102,
};

class WidgetClasses {
 public:
  // Hands the widget registrar to framework start (once; later calls do
  // nothing). Call it before TZIM_Initialize; a framework already started
  // gets the records at once as well. False when framework start has no
  // room for another registrar.
  static bool install();
  // Puts every widget and reader class record into the class registry.
  static void registerAll();
  // The records registerAll puts in, and their number.
  static const TClass* const* records(int& count);
};
