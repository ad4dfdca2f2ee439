#pragma once
// The handset's identity, in place of the carrier's telephony library and the
// cellular line: both come from settings.
//   handset_profile  the device profile URI as the carrier library reports it;
//                    the profile code is its 4 characters at offset 5
//                    (for example "PROF/SS12")
//   phone_number     the phone's own number
#include <string>

namespace host {

// The profile URI; empty when none is set.
std::string handsetProfile();
// The phone's own number; empty when none is set.
std::string phoneNumber();

}  // namespace host
