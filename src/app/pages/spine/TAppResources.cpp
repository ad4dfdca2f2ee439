/*
 * Keeps one process-wide reader over the listed resource files and hands out images from it. The
 * first getInstance call creates the object and loads it; later calls return the same one until
 * destroyInstance. Loading goes on past a file that fails.
 */
#include "app/pages/spine/TAppResources.h"

#include "graphics/TImage.h"
#include "ui/TResourceReader.h"

namespace {
TAppResources* g_resources = nullptr;
}

const char* const TAppResources::kFiles[kFileCount] = {
    "resources\\CommonResource.res",     "resources\\PageMovieInfo.res",      "resources\\PageMovieInfoDetail.res",
    "resources\\PageRsv.res",            "resources\\PageRsvMov.res",         "resources\\PageRsvPlace.res",
    "resources\\PageRsvDate.res",        "resources\\PageRsvDateTime.res",    "resources\\PageRsvCount.res",
    "resources\\PageRsvSeatsel.res",     "resources\\PageRsvMovieInfo.res",   "resources\\PageRsvCardSort.res",
    "resources\\PageRsvCard.res",        "resources\\PageRsvIdCheck.res",     "resources\\PageRsvList.res",
    "resources\\PageRsvCancel.res",      "resources\\PageScrap.res",          "resources\\PageRsvPlaceSel.res",
    "resources\\PageMovieWideInfo.res",  "resources\\PageRsvCurDateTime.res", "resources\\PageRsvPhoneStep2.res",
    "resources\\PageRsvPayInfo.res",     "resources\\PageQevInfo.res",
};

TAppResources* TAppResources::getInstance() {
  if (!g_resources) {
    g_resources = new TAppResources();
    // The result is dropped here: an instance is returned even when files failed, and isComplete
    // or missingFile tells.
    g_resources->load();
  }
  return g_resources;
}

void TAppResources::destroyInstance() {
  delete g_resources;
  // Cleared so that the next getInstance builds and loads a new instance instead of returning a
  // deleted one.
  g_resources = nullptr;
}

TAppResources::TAppResources() : m_reader(new TResourceReader()) {}

TAppResources::~TAppResources() = default;

bool TAppResources::load() {
  m_missing = nullptr;
  auto* reader = m_reader.as<TResourceReader>();
  for (const char* file : kFiles) {
    if (!reader || !reader->addFile(file, 0, 0)) {
      // Only the first failure is kept; without a reader that is the first entry of kFiles.
      if (!m_missing) m_missing = file;
    }
  }
  return m_missing == nullptr;
}

TResourceReader* TAppResources::getReader() const { return m_reader.as<TResourceReader>(); }

TImage* TAppResources::getImage(int id, int arg) {
  TResourceReader* reader = getReader();
  return reader ? reader->readImage(id, arg != 0, -1, -1) : nullptr;
}
