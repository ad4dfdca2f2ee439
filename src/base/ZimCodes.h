#pragma once
// The code tables carried by TEvent: key values, touch actions and the
// component event codes of the component model.

// Key values (TEvent data bits 0-15).
enum ZimKeyValue : int {
  ZIM_KEY_NONE = 0,
  ZIM_KEY_DEVICE1 = 1,  // 1, 4, 12, 13 and 16: further device keys of the behaviour key table;
  ZIM_KEY_END = 2,      // the window procedure never produces them
  ZIM_KEY_BACK = 3,     // back (clear)
  ZIM_KEY_DEVICE4 = 4,
  ZIM_KEY_UP = 5,
  ZIM_KEY_DOWN = 6,
  ZIM_KEY_LEFT = 7,
  ZIM_KEY_RIGHT = 8,
  ZIM_KEY_SELECT = 9,
  ZIM_KEY_SOFT1 = 10,  // left soft key
  ZIM_KEY_SOFT2 = 11,  // right soft key
  ZIM_KEY_DEVICE12 = 12,
  ZIM_KEY_DEVICE13 = 13,
  ZIM_KEY_PAGE_UP = ZIM_KEY_DEVICE12,    // the page keys of scroll panes and lists
  ZIM_KEY_PAGE_DOWN = ZIM_KEY_DEVICE13,
  ZIM_KEY_DEVICE16 = 16,
  ZIM_KEY_POUND = 35,  // '#'
  ZIM_KEY_STAR = 42,   // '*'
  ZIM_KEY_0 = 48,
  ZIM_KEY_1 = 49,
  ZIM_KEY_2 = 50,
  ZIM_KEY_3 = 51,
  ZIM_KEY_4 = 52,
  ZIM_KEY_5 = 53,
  ZIM_KEY_6 = 54,
  ZIM_KEY_7 = 55,
  ZIM_KEY_8 = 56,
  ZIM_KEY_9 = 57,
  ZIM_KEY_KEYPAD_TEXT = 256,    // the text keypad accepted text
  ZIM_KEY_KEYPAD_CLOSED = 257,  // the text keypad was closed without text
};

// Touch actions (sub-type of touch events). The point is in the receiving
// component's coordinates.
enum ZimTouchAction : int {
  ZIM_TOUCH_PRESS = 0,
  ZIM_TOUCH_MOVE = 1,
  ZIM_TOUCH_RELEASE = 2,
  ZIM_TOUCH_REPEAT = 3,  // every 100 ms while the stylus rests where it was pressed
  ZIM_TOUCH_DOUBLE_CLICK = 4,
};

// A press or a double click: the actions that start a gesture.
inline bool isTouchPress(int action) { return action == ZIM_TOUCH_PRESS || action == ZIM_TOUCH_DOUBLE_CLICK; }

// Component event codes of the component model (sub-type of component events
// and the codes of the notification maps). Widgets raise further codes whose
// meaning belongs to the widget class.
enum ZimComponentEventCode : int {
  ZIM_EVENT_SELECT = 1,             // select key on a focused component, or a tap released on it
  ZIM_EVENT_FOCUS_GAINED = 2,
  ZIM_EVENT_FOCUS_LOST = 3,
  ZIM_EVENT_RAW_INPUT = 4,          // raw key or touch offered to the behaviour; argument: the event's address
  ZIM_EVENT_SOFTKEY1 = 5,
  ZIM_EVENT_SOFTKEY2 = 6,
  ZIM_EVENT_USER_TEXT = 7,          // action command u; argument: the address of the text
  ZIM_EVENT_RESIZED = 8,            // a container resized itself after a child's height changed
  ZIM_EVENT_FOCUS_SHOWN = 9,        // touch mode only
  ZIM_EVENT_FOCUS_HIDDEN = 10,      // touch mode only
  ZIM_EVENT_CHILD_FOCUS_MOVED = 32, // argument: the new focus index
  ZIM_EVENT_CHILD_SELECTED = 33,    // argument: the focus index
  ZIM_EVENT_CHILD_FOCUS_SHOWN = 34, // argument: the focus index
  ZIM_EVENT_CHILD_FOCUS_HIDDEN = 35,
  ZIM_EVENT_WINDOW_COVERED = 64,    // component: the newly attached window
  ZIM_EVENT_WINDOW_ATTACHED = 65,
  ZIM_EVENT_WINDOW_ABOVE_CLOSED = 66, // component: the removed window
  ZIM_EVENT_WINDOW_CLOSING = 67,
  ZIM_EVENT_TRANSITION_DONE = 68,
};
