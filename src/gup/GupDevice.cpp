// Handset model and phone number from the host's device identity.
#include "gup/GupDevice.h"

#include "host/CodePage.h"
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
  // The setting is UTF-8; the program's text is CP949, cut so that no
  // two-byte character loses its second half.
  std::string number = host::utf8ToCp949(host::phoneNumber());
  if (number.empty()) return buffer;
  size_t n = 0;
  while (n < number.size()) {
    size_t len = host::cp949CharLen(number.data() + n, number.size() - n);
    if (n + len > kMaxNumber) break;
    std::memcpy(buffer + n, number.data() + n, len);
    n += len;
  }
  buffer[n] = '\0';
  return buffer;
}
