/*
 * Keeps a media component's source, size, flags and state in one record and hands playback, volume
 * and painting to the platform layer. A media event goes through processKeyEvent to the platform,
 * whose numeric answer applyMediaAnswer turns into a stored state and a component event. replay
 * consults that state before asking for playback.
 */
#include "widgets/TMedia.h"

#include "base/ZimNew.h"
#include "platform/ZimPlatform.h"

// The pointer to this may be null: setters then do nothing and number getters return 0.
struct TMedia::Record {
  uint32_t flags = 0;
  TString source;
  int width = 0;
  int height = 0;
  int state = 0;
};

namespace {

constexpr uint32_t kRepeat = 1u;

// Component event of each platform answer, -3 to 5.
constexpr int kEventOfAnswer[] = {37, 38, 39, 0, 32, 33, 34, 35, 36};

}  // namespace

TMedia::TMedia() : m_mediaRecord(zimNew<Record>()) { ZIMPL_initializeMedia(); }

TMedia::~TMedia() {
  ZIMPL_finalizeMedia();
  zimDelete(m_mediaRecord);
}

void TMedia::setSource(const TString& source) {
  if (m_mediaRecord) m_mediaRecord->source = source;
}

TString TMedia::getSource() const { return m_mediaRecord ? m_mediaRecord->source : TString(); }

void TMedia::setSize(int width, int height) {
  if (!m_mediaRecord) return;
  m_mediaRecord->width = width;
  m_mediaRecord->height = height;
}

int TMedia::getWidth() const { return m_mediaRecord ? m_mediaRecord->width : 0; }
int TMedia::getHeight() const { return m_mediaRecord ? m_mediaRecord->height : 0; }

void TMedia::setOption0(bool on) {
  if (!m_mediaRecord) return;
  m_mediaRecord->flags = on ? (m_mediaRecord->flags | kRepeat) : (m_mediaRecord->flags & ~kRepeat);
}

bool TMedia::isOption0() const { return m_mediaRecord && (m_mediaRecord->flags & kRepeat); }

int TMedia::getState() const { return m_mediaRecord ? m_mediaRecord->state : 0; }

int TMedia::sendSetting(int value) { return ZIMPL_setMediaVolume(value); }

int TMedia::replay() {
  const int state = getState();
  // States 0 and 2 return 0 without reaching the platform.
  if (state == 1 || state >= 3) return ZIMPL_playMedia();
  return 0;
}

bool TMedia::applyMediaAnswer(int answer) {
  if (!m_mediaRecord || answer < -3 || answer > 5) return false;
  int& state = m_mediaRecord->state;
  switch (answer) {
    case -3: state = 0; break;
    case -2: break;
    case -1: if (state == 2) state = 3; break;
    case 5:
      // Set before replay, which would refuse if the state were still 2. With repeat on it stays
      // 5, otherwise it ends as 3.
      state = 5;
      if (isOption0())
        replay();
      else
        state = 3;
      break;
    default: state = answer; break;
  }
  // Answer -3 reads index 0, event 37; answer 0 reads index 3 and fires nothing. The state is
  // already updated when handlers run.
  const int code = kEventOfAnswer[answer + 3];
  if (code != 0) fireEvent(code, 0);
  return true;
}

bool TMedia::processKeyEvent(TEvent& event) {
  if (event.getType() != TEvent::MEDIA_EVENT) return false;
  Pin pin(this);
  return applyMediaAnswer(ZIMPL_handleMediaEvent(&event));
}

bool TMedia::paint(CZimGraphics* graphics) {
  ZIMPL_paintMedia(graphics);
  return false;
}
