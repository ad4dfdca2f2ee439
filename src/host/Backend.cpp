/*
 * Picks the backend class by name and hands the caller sole ownership.
 */
#include "host/Backend.h"

#include "host/BackendHeadless.h"
#include "host/BackendSdl.h"

namespace host {

std::unique_ptr<Backend> Backend::create(const std::string& name) {
  if (name == "sdl") return std::make_unique<BackendSdl>();
  if (name == "headless") return std::make_unique<BackendHeadless>();
  // Matching is exact and case-sensitive, so "SDL" ends here.
  return nullptr;
}

}  // namespace host
