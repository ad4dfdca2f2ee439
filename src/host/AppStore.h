#pragma once
// The phone's application store client, which the program asks to show its
// own entry for an update. A desktop has no such client: the request is
// logged and answered as not carried out.
#include <string>

namespace host {

// Asks the store client to show the program with this store identifier;
// false when no store client is there (always, on this host).
bool openAppStore(const std::string& storeId);

}  // namespace host
