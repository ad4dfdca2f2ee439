/*
 * Converts between the two byte orders with one swap that undoes itself: 0x112233 becomes 0x332211
 * and back.
 */
#include "base/TColor.h"

namespace {
uint32_t swapRedBlue(uint32_t v) {
  return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}
}  // namespace

uint32_t TColor::toPlatformColor() const { return swapRedBlue(m_rgb); }

TColor TColor::fromPlatformColor(uint32_t bgr) { return TColor(swapRedBlue(bgr)); }
