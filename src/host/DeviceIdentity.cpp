/*
 * Reads both values from the settings at each call and keeps no copy here.
 */
#include "host/DeviceIdentity.h"

#include "host/Settings.h"

namespace host {

std::string handsetProfile() { return setting("handset_profile"); }

std::string phoneNumber() { return setting("phone_number"); }

}  // namespace host
