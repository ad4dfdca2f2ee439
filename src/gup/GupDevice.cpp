// Handset model and phone number from the host's device identity.
#include "gup/GupDevice.h"

#include "host/DeviceIdentity.h"

#include <cstring>

namespace {

// The profile code sits at offset 5 of the profile URI.
constexpr size_t kCodeOffset = 5;
constexpr size_t kCodeLength = 4;
constexpr size_t kMaxNumber = 31;

}  // namespace

int GUPDev_getModelIndex() {
  std::string profile = host::handsetProfile();
  if (profile.size() < kCodeOffset + kCodeLength) return 0;
  std::string code = profile.substr(kCodeOffset, kCodeLength);
  if (code == "SS12") return 1;
  if (code == "SS11") return 2;
  if (code == "SSZ9") return 3;
  return 0;
}

const char* GUPDev_getModelName(int index) {
  switch (index) {
    case 2: return "SCH-M490";
    case 3: return "SCH-M710";
    default: return "SCH-M830";
  }
}

char* GUPDev_getPhoneNumber(char* buffer) {
  if (!buffer) return buffer;
  std::string number = host::phoneNumber();
  if (number.empty()) return buffer;
  // Single-byte text only, as the line address is narrowed.
  size_t n = 0;
  for (; n < number.size() && n < kMaxNumber; ++n) buffer[n] = number[n];
  buffer[n] = '\0';
  return buffer;
}
