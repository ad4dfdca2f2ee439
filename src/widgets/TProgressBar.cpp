/*
 * Keeps a value between two limits and reports a change made through setValue with a repaint and
 * an event. kRanged records that a limit has been set; from then on a limit that would meet or
 * cross the other is refused.
 */
#include "widgets/TProgressBar.h"

namespace {
constexpr uint32_t kOption0 = 1u << 0;
constexpr uint32_t kRanged = 1u << 16;
}  // namespace

struct TProgressBar::Record {
  uint32_t flags = 0;
  int maximum = 100;
  int minimum = 0;
  int value = 0;
};

TProgressBar::TProgressBar() : m_barRecord(new Record()) {}

TProgressBar::TProgressBar(int maximum, int minimum, int value) : m_barRecord(new Record()) {
  Record& r = *m_barRecord;
  // An empty range falls back to 0..100 without setting kRanged. Arguments (50, 50, 80) first
  // limit the value to 50, which the fallback range then keeps.
  if (maximum <= minimum) {
    r.maximum = 100;
    r.minimum = 0;
  } else {
    r.maximum = maximum;
    r.minimum = minimum;
    r.flags |= kRanged;
  }
  // Limited by the arguments as given, so an empty range still keeps the
  // value within what the caller asked for where it can.
  if (value > maximum) value = maximum;
  else if (value < minimum) value = minimum;
  // The fallback range must hold the value too.
  if (value > r.maximum) value = r.maximum;
  if (value < r.minimum) value = r.minimum;
  r.value = value;
}

TProgressBar::~TProgressBar() { delete m_barRecord; }

int TProgressBar::getMaximum() { return m_barRecord->maximum; }

bool TProgressBar::setMaximum(int maximum) {
  Record& r = *m_barRecord;
  // Before kRanged is set, the limits are not compared. That lets a default bar move to 200..300
  // by setting the minimum first.
  if ((r.flags & kRanged) && maximum <= r.minimum) return false;
  r.maximum = maximum;
  // The value is trimmed silently, without the repaint or event that setValue gives.
  if (r.value > maximum) r.value = maximum;
  r.flags |= kRanged;
  return true;
}

int TProgressBar::getMinimum() { return m_barRecord->minimum; }

bool TProgressBar::setMinimum(int minimum) {
  Record& r = *m_barRecord;
  if ((r.flags & kRanged) && r.maximum <= minimum) return false;
  r.minimum = minimum;
  if (r.value < minimum) r.value = minimum;
  r.flags |= kRanged;
  return true;
}

int TProgressBar::getValue() { return m_barRecord->value; }

bool TProgressBar::setValue(int value) {
  Record& r = *m_barRecord;
  // A value out of range is refused, not limited; setting the present value again succeeds without
  // an event.
  if (value < r.minimum || value > r.maximum) return false;
  if (value != r.value) {
    r.value = value;
    repaint();
    fireEvent(kValueChangedEvent, 0);
  }
  return true;
}

void TProgressBar::setOption0(bool on) {
  if (on) m_barRecord->flags |= kOption0;
  else m_barRecord->flags &= ~kOption0;
}

bool TProgressBar::isOption0() { return (m_barRecord->flags & kOption0) != 0; }
