#pragma once
// A media clip shown by the platform: its source, size and play state, its
// settings handed to the platform's media operations and the platform's
// media events turned into component events 32 to 39. This host plays no
// media: every platform operation answers 0, so a media component stays in
// state 0 and raises nothing.
#include "base/TClassDecl.h"
#include "ui/TComponent.h"

class TMedia : public TComponent {
  QEV_CLASS(TMedia, TComponent, kindOf::root | kindOf::chain);

 public:
  TMedia();
  ~TMedia() override;

  void setSource(const TString& source);
  TString getSource() const;
  void setSize(int width, int height);
  int getWidth() const;
  int getHeight() const;
  // Repeat at the end of the clip.
  void setOption0(bool on);
  bool isOption0() const;
  int getState() const;
  int sendSetting(int value);
  int replay();

  // Media events (type 2) go to the platform; other events are not handled.
  bool processKeyEvent(TEvent& event) override;
  bool paint(CZimGraphics* graphics) override;

  // The state change and event of one answer of the platform's media-event
  // operation (-3 to 5); false for any other answer.
  bool applyMediaAnswer(int answer);

 private:
  struct Record;
  Record* m_mediaRecord;
};
