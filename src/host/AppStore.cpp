/*
 * Answers each store request with a debug line and false, launching nothing.
 */
#include "host/AppStore.h"

#include "host/Log.h"

namespace host {

bool openAppStore(const std::string& storeId) {
  debugWrite("no application store on this host: the update of '" + storeId + "' is not shown\n");
  return false;
}

}  // namespace host
