#pragma once
// The poster carousel of the landscape page: five posters side by side in
// perspective (the centre one full size, smaller towards the edges), each
// with a mirrored reflection, over the stage picture. The row is dragged
// sideways or flicked; it moves in sub-steps of one seventh of a slot,
// glides, snaps so that one poster is centred and wobbles briefly at rest.
// When motion ends the owner hears which item is centred; a tap on a poster
// sends a component event (kEventTap) with that item's index. It takes no
// keys.
//
// The items are the carousel's children (one container per film, placed at
// kItemX, kItemY with the poster size); the first paint after a reset renders
// each into a poster buffer of its own, and every frame after that only
// rescales those buffers and writes their pixels straight into the locked
// RGB565 target, clipped to the target's real size. The list does not wrap on
// screen: slots past either end stay empty.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ITimer.h"
#include "base/TRectangle.h"
#include "base/TRef.h"
#include "ui/TContainer.h"

class CZimGraphics;

// Told whenever the carousel's motion comes to rest, with the centred item.
class ICoverFlowOwner {
 public:
  virtual ~ICoverFlowOwner() = default;
  virtual void onCarouselChanged(int position) = 0;
};

class TCoverFlow : public TContainer, public ITimer {
 public:
  // The component event of a tap on a poster; its argument is the item index.
  static constexpr int kEventTap = 64;
  // Where the owner places the carousel in its window, and its items in it.
  static constexpr int kTop = 60;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 320;
  static constexpr int kItemX = 12;
  static constexpr int kItemY = 70;
  static constexpr int kPosterWidth = 180;
  static constexpr int kPosterHeight = 260;
  // Sub-steps of one slot, and the slots on screen.
  static constexpr int kPhases = 7;
  static constexpr int kSlots = 5;
  // Reflection rows below a poster (fewer under the centre one and the
  // entering one).
  static constexpr int kReflectionRows = 50;
  static constexpr int kCentreReflectionRows = 35;
  static constexpr int kEnteringReflectionRows = 48;
  // Release speeds: above kFlingSpeed a release flings.
  static constexpr int kFlingSpeed = 800;

  explicit TCoverFlow(ICoverFlowOwner* owner);
  ~TCoverFlow() override;

  // Appends an item; its index, or -1 when it cannot be added.
  int addItem(TComponent* item);
  // Forgets the rendered posters and the motion: the next paint renders every
  // item again and centres item 0.
  void reset(int unused = 0);
  // Stops the motion where it is.
  void stop();
  // Ends the motion at once on the nearer slot, so that a poster stands in
  // the middle and taps choose at once; the owner hears which.
  void halt();
  // The centred item (at phase 0), -1 when none.
  int findCurrentIndex() const;

  bool paint(CZimGraphics* graphics) override;
  // Press: 0; a move: 0 when it stepped the row, else 1; release: 1.
  bool processTouchEvent(TEvent& event) override;
  // One animation tick: the argument is the sub-steps of a glide tick, 0 in
  // the wobble.
  void onTimer(void* steps) override;

  // The slot rectangles (component coordinates) at a phase 0 to 6: slots 0
  // to 4 left to right, 5 the poster entering from the left.
  static TRectangle slotGeometry(int slot, int phase);
  // The rectangle of the static table (phase 0).
  static TRectangle slotAt(int slot);

  // State, for the owner and for tests.
  int getPhase() const { return m_phase; }
  int getFirstIndex() const { return m_first; }
  int getSelectedIndex() const { return m_selected; }
  int getSpeed() const { return m_speed; }
  bool isMovingRight() const { return m_movingRight != 0; }
  bool isMoving() const;
  bool isSettling() const { return m_settling != 0; }
  bool isCaptured() const { return m_captured != 0; }
  // The item shown in ring slot k (0 to 4), -1 before the first paint.
  int ringItem(int k) const { return k >= 0 && k < kSlots ? m_ring[k] : -1; }
  // Whether ring slot k is drawn in the current state.
  bool isSlotDrawn(int k) const;
  // Where slot k's reflection went in the last frame (component
  // coordinates), empty when the slot was not drawn.
  TRectangle reflectionRect(int k) const { return k >= 0 && k < kSlots ? m_reflections[k] : TRectangle(); }
  // The pixels rendered for an item (kPosterWidth x kPosterHeight), null
  // when there is none.
  const uint16_t* itemPixels(int index) const;

  // The pixel helpers (RGB565, rows of their own width). scaleImage samples
  // nearest neighbours in 16.16 fixed point; blit and blitMirrored clip to
  // the target's width and height on all four sides (a mirrored blit takes
  // source rows from the bottom up).
  static void scaleImage(const uint16_t* src, int srcW, int srcH, uint16_t* dst, int dstW, int dstH);
  struct Target {
    uint16_t* pixels;
    int width;
    int height;
  };
  static void blit(const uint16_t* src, int srcX, int srcY, int srcStride, const Target& dst, int dstX, int dstY,
                   int width, int rows);
  static void blitMirrored(const uint16_t* src, int srcX, int srcStride, int srcHeight, const Target& dst,
                           int dstX, int dstY, int width, int rows);
  // The reflection shade's top w x h laid over the target (the graphics'
  // surface) at (x, y) in the graphics' coordinates, inside its clip, as
  // drawImageRect at full alpha draws it.
  void drawShade(CZimGraphics* graphics, const Target& target, int x, int y, int w, int h);
  // Whether the shade is blended row by row (each of its rows one colour at
  // one alpha), not drawn as an image.
  bool shadesByRows() const { return !m_shadeLevels.empty(); }
  // A poster (kPosterWidth x kPosterHeight) scaled to w x h as scaleImage
  // samples it, its leftmost `columns` columns written at out (rows `stride`
  // apart) with `mirrorRows` mirrored rows below it, in the form the frames
  // use at the vector level in force.
  static void scalePoster(const uint16_t* poster, int w, int h, int columns, int mirrorRows, uint16_t* out,
                          int stride);

 private:
  using Buffer = std::vector<uint16_t>;

  int count();
  // Wraps an item index into 0 .. count - 1 (count 1 or more).
  int wrap(int index);
  bool firstIs(int offsetFromEnd);  // the first index is count - offset (wrapped)
  void rotate(bool backward);
  void stepRight(int n);
  void stepLeft(int n);
  void capture(CZimGraphics* graphics, const Target& target);
  void drawFrame(CZimGraphics* graphics, const Target& target, int phase);
  bool slotDrawn(int k, bool* leftEmpty) const;
  // Whether a poster with its mirror rows at (x, y) lies inside the target
  // (its columns clipped at the right edge), written in place.
  static bool posterInside(const Target& target, int x, int y, int w, int h, int mirrorRows);
  // One poster reaching past the target, scaled to w x h in `work` and its
  // leftmost `columns` columns written clipped at (x, y), with `mirrorRows`
  // mirrored rows below it.
  void drawPoster(const uint16_t* poster, Buffer& work, const Target& target, int x, int y, int w, int h,
                  int columns, int mirrorRows);
  void arm(int ms, int steps);
  void stopTimer();
  void comeToRest();
  void loadBackground();

  ICoverFlowOwner* m_owner;
  TRef m_timer;
  int m_interval = 0;
  uint32_t m_pressTime = 0;
  int m_pressX = 0, m_pressY = 0;
  int m_moveX = 0, m_moveY = 0;
  int m_lastX = 0, m_lastY = 0;
  int m_phase = 0;
  uint8_t m_movingRight = 0;
  uint8_t m_captured = 0;
  int m_speed = 0;
  uint8_t m_flingSeen = 0;
  int m_settleCounter = 0;
  int m_settling = 0;
  int m_selected = 0;
  int m_first = 0;
  int m_previousFirst = 0;
  uint8_t m_dragged = 0;
  uint8_t m_boundaryHandled = 0;
  uint8_t m_atEnd = 0;
  uint8_t m_locked = 0;
  Buffer m_background;                // kWidth x kHeight
  std::vector<int> m_stageSource;     // per stage row: the first row of its kind
  std::vector<Buffer> m_items;        // one poster per item, never shrinking
  Buffer m_work[kSlots + 1];          // the scaled posters of the current frame
  // How the posters' rows are scaled, per width drawn (TCoverFlow.cpp).
  struct RowPlan;
  RowPlan& rowPlan(int w, int columns, int lead);
  std::vector<std::unique_ptr<RowPlan>> m_rowPlans;
  int m_ring[kSlots] = {-1, -1, -1, -1, -1};
  TRectangle m_reflections[kSlots];
  TRef m_shade;
  // Where every row of the shade is one colour at one alpha: each row's
  // colour and level, blended without reading the image (else empty).
  std::vector<uint16_t> m_shadeColours;
  std::vector<uint8_t> m_shadeLevels;
  void prepareShade();
};
