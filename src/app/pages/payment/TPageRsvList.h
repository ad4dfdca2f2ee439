#pragma once
// Page 15, my reservations: the user's paid bookings one at a time, read from
// the store's reservation rows that the list request filled. A horizontal
// stroke over the booking moves to the next or the previous one (wrapping),
// sliding the new booking in while its twin panel carries the old one out.
// The cancel button asks, sends the cancellation of the booking shown and,
// once the service has taken it, says so and closes the page; when its reply
// is lost, the service's bookings are looked up: cancelled (as on success),
// still there (shown again), or, that failing too, the page says so and
// closes, to be opened again. Leaving the
// page wipes the personal values the list and the cancellation needed.
#include <string>

#include <optional>

#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TPage.h"
#include "base/IObject.h"
#include "base/TRef.h"

struct TMyReservationRow;
class TComponent;
class TImage;
class TImageLabel;
class TLabel;

class TPageRsvList : public TPage, public IAnimationCallback {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The question before a cancellation, the notice of a refused one and
  // the notice of a cancellation done.
  static constexpr int kAskBox = 58001;
  static constexpr int kRefusedBox = 58000;
  static constexpr int kDoneBox = 58002;
  // A cancellation whose outcome could not be found out: the page closes
  // with the box, as after one done.
  static constexpr int kUnknownBox = 58003;
  static constexpr int kNoticeMs = 2000;
  // A stroke changes the booking once it has gone this far sideways.
  static constexpr int kStrokeDistance = 30;
  // The slide's frames.
  static constexpr int kSlideFrames = 10;
  // Where the count's digits start in the title bar and how wide each is.
  static constexpr int kDigitX = 304;
  static constexpr int kDigitWidth = 21;

  TPageRsvList();
  ~TPageRsvList() override;

  void onCreate() override;
  void onShow(int arg) override;

  int getShownIndex() const { return m_index; }
  // The image of a digit of the count (0 to 9).
  TImage* getDigitImage(int d) const;
  int getCount() const { return m_count; }
  // Texts of the play date ("2009년 12월 05일"), the start time ("09:30")
  // and the screen ("7관"); empty where the text is too short to cut.
  static std::string dateText(const char* playYmd);
  static std::string timeText(const char* startHm);
  static std::string screenText(const char* screen);
  // The booking after / before the one shown (wrapping), with the slide.
  void next();
  void previous();

  // IAnimationCallback: the slide shows panel A and hides its twin when it
  // starts and again when it ends.
  bool onAnimationStep(void* argument) override;
  void onAnimationEnd(void* argument, TObject* animation) override;

 private:
  enum Part { POSTER, RATING, NAME, THEATER, DATE, TIME, SEATS, SCREEN, BOOKING, PLAY_DATE, PAYMENT, PART_COUNT };

  int onRawInput(TEvent& event);
  int onPrevious();
  int onCancel();
  int onAskClosed(TEvent& event);
  int onDoneClosed();
  void onCancelled(int status);
  // The look-up of the bookings after a cancellation whose reply was lost.
  void onLookedUp(int status);

  // Panel A shows row `index`; with copy set, panel B first takes what
  // panel A shows.
  void showReservation(int index, bool copy);
  void startSlide(int direction);
  void showCount(int n);
  void showPanelA();
  // The slide still running is ended (the page going away).
  void endSlide();

  TComponent* part(int panel, int which) const;
  TLabel* label(int panel, int which) const;

  TMyReservationRow* m_rows = nullptr;
  int m_count = 0;
  int m_index = 0;
  // Made with the page's form.
  std::optional<payflow::FilmPictures> m_pictures;
  TRef m_digitImages[10];
  TRef m_slide;
  // The stroke under way: where it was pressed, and whether it may still
  // change the booking.
  int m_pressX = 0;
  int m_pressY = 0;
  bool m_tracking = false;
  // The reservation id of the booking whose cancellation went out last.
  std::string m_cancelling;
};
