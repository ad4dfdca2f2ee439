#pragma once
// The effect context of a screen transition: the old and the new full-screen
// frames, the step counter, the thirty built-in effects and the elastic
// slide. It renders one step into a surface; driving it on a timer is the
// animator's business.
#include <cstdint>
#include <vector>

#include "base/TObject.h"
#include "graphics/ITransitionEffect.h"

class TTransition : public TObject {
 public:
  enum : int { EFFECT_COUNT = 30, EFFECT_CUSTOM = 30, EFFECT_CROSS_FADE = 28, EFFECT_FLIP = 29 };

  TTransition();
  ~TTransition() override;

  // 0-29 the built-in effects, 30 the given one (the cross-fade without
  // one), anything else the cross-fade.
  void selectEffect(int code, ITransitionEffect* custom);
  // The smallest step count an effect can run with (the flip halves it).
  static int minimumSteps(int code);

  // Frame size; the buffers follow it (a changed size frees them, the next
  // use allocates them black). The frames are written through the getters'
  // pointers before a run begins or after asking for them again: a pointer
  // kept from before the last step and written through during a run may not
  // show in its later steps.
  void setFrameSize(int width, int height);
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  uint16_t* getFromBuffer();
  uint16_t* getToBuffer();

  // Prepares a run: false (and nothing changes) when the step count is
  // below what the effect needs.
  bool begin(int code, int duration, int steps, bool elastic);
  int getDuration() const { return m_duration; }
  int getSteps() const { return m_steps; }
  int getStep() const { return m_step; }
  void setStep(int step) { m_step = step; }
  bool isElasticRun() const;

  // Composes the current step into the surface (getWidth() x getHeight()).
  // The elastic slide moves one step per call and then sets the step to 1
  // or, once it has settled, to the step count.
  void render(uint16_t* surface);

  // The elastic slide's position in pixels (for the tests' benefit too).
  int getElasticPosition() const { return m_slide.position; }

 private:
  struct Slide {
    int code = 14;
    int distance = 0;
    int position = 0;
    float divisor = 10.0f;
    int overshootLimit = 0;
    int advance = 10;
    int returnStep = 10;
    float growth = 1.1f;
    uint8_t phase = 0;
  };
  void initSlide();
  // Moves the slide one step; true once it has settled.
  bool moveSlide();
  void drawSlide(uint16_t* shown, const uint16_t* next, const uint16_t* old) const;
  uint16_t* buffer(std::vector<uint16_t>& frame);
  // The cube turns across from the frames turned (each column a row): true
  // where drawn so.
  bool renderTurned(uint16_t* surface, const uint16_t* next, const uint16_t* old);
  // The turned frames made stale (a frame may be written).
  void staleTurned();

  int m_duration = 0;
  int m_steps = 0;
  int m_step = 0;
  uint8_t m_elastic = 0;
  int m_effect = EFFECT_CROSS_FADE;
  int m_width = 0;
  int m_height = 0;
  std::vector<uint16_t> m_next;
  std::vector<uint16_t> m_old;
  // Both frames turned, made at the first or the second step a run draws
  // from them and kept with the frames (a frame and 64 pixels each, from the
  // first 64-byte line's start in the vector); whatever may write the frames
  // (their getters, begin, a new size) makes them stale.
  std::vector<uint16_t> m_nextTurned;
  std::vector<uint16_t> m_oldTurned;
  // 0: stale, 1: a step drawn from the frames since, 2: made, 3: made and
  // drawn from again.
  uint8_t m_turnedState = 0;
  // Whether the first step turns the frames at AVX-512: where the copies
  // made last were drawn from again. A caller that writes the frames before
  // every step (runs of one step) would not repay the turning.
  bool m_turnFirst = false;
  ITransitionEffect* m_current = nullptr;
  Slide m_slide;
};
