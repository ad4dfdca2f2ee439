#pragma once
// Page 2, the film detail: one film of a list (now showing, coming, the
// ranking or the favourites) with its poster, information line, stars, ranks,
// director, cast and synopsis. The arrows and a sideways swipe step to the
// previous and next film of the same list with a slide of the panels; the
// poster opens full screen; the bar reserves the film (the booking path of
// one film), lists the user's reservations, and adds the film to the
// favourites or removes it. The back button keeps the start page's list
// positions; the back key (the application's) does not.
#include <array>
#include <optional>
#include <string>

#include "app/data/TFavouriteRecord.h"
#include "app/pages/spine/TPage.h"
#include "base/TRectangle.h"
#include "base/TRef.h"

struct TMovieDetailRow;
class TImage;
class TImageLabel;
class TLabel;
class TScrollPane;

class TPageMovieInfoDetail : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The list kinds: the start page's three tabs and the favourites.
  enum Kind { KIND_RUNNING = 0, KIND_COMING = 1, KIND_RANKING = 2, KIND_FAVOURITES = 3 };
  // The boxes: the removal notice (its closing refills the panel or, from
  // the favourites, closes the page) and the other notices.
  static constexpr int kRemovedBox = 15000;
  static constexpr int kNoticeBox = 15001;
  static constexpr int kNoticeMs = 2000;
  // A stroke longer than this, more sideways than up or down, steps once.
  static constexpr int kSwipeDistance = 60;
  static constexpr int kSlideFrames = 10;
  // The poster as the panel shows it (the frame around it is 6 larger).
  static constexpr int kPosterWidth = 260;
  static constexpr int kPosterHeight = 372;

  TPageMovieInfoDetail();
  ~TPageMovieInfoDetail() override;

  void onCreate() override;
  void onShow(int arg) override;

  void showNext();
  void showPrevious();
  // The full-screen view of this film's stored poster; nothing when there
  // is none (or it cannot be decoded).
  void showFullPoster(const char* code);

  // The age-rating text of a grade code (CP949; empty for an unknown code).
  static const char* getRatingLabel(const char* code);
  // "genre/123분/nation/rating/개봉" and the opening date when there is one.
  static std::string infoLine(const TMovieDetailRow& row);
  // Where a poster of w x h goes full screen on a screen `available` pixels
  // high: 480 wide or `available` high, proportions kept; 0 x 0 for a
  // poster without a size.
  static void fullPosterSize(int w, int h, int available, int* outW, int* outH);

  // What the tests read.
  int getKind() const { return m_kind; }
  int getIndex() const { return m_index; }
  int getCount() const { return m_count; }
  bool isFavouriteShown() const { return m_isFavourite != 0; }
  bool isSliding() const;
  const TFavouriteRecord& getRecord();

 private:
  // The swipe over the detail panel.
  int onPanelInput(TEvent& event);
  // The buttons.
  int onBack();
  int onFavourite();
  int onReservationCheck();
  int onReserve();
  int onPoster();
  int onFullViewSelected();
  int onPrevious();
  int onNext();
  // The removal notice closed: the panel follows, or (from the favourites)
  // the page closes.
  int onRemovalNoticeClosed();
  // The page's own slide in ended.
  int onFirstSlideEnded();

  // One text of the film shown; absent (null in the record) when the film
  // has none.
  using Field = std::optional<std::string>;
  enum FieldIndex {
    F_MOVIE_IDX, F_GROUP_TITLE, F_INFO, F_SYNOPSIS, F_DIRECTOR, F_HERO, F_SPOINT, F_TICKET_RANK, F_VIEWER_RANK,
    F_COUNT
  };

  // The list of the kind, and how many of its films can be browsed.
  void takeList();
  const TMovieDetailRow* detailRow(int index) const;
  const TFavouriteRecord* favouriteRow(int index) const;
  void fillPanel(int index);
  void fillSecondPanel();
  void placePoster(TImageLabel* poster, TImageLabel* frame, TImage* image);
  void showStars(const char* score, bool second);
  void setReserve(bool on);
  void step(int direction);
  void startSlide(int direction);
  // The parts below the full-screen view hidden while it is up, or shown.
  void coverPanels(bool covered);
  void addToFavourites();
  void removeFromFavourites();
  void scrollToTop();
  // The code of the film shown; null when there is none.
  const char* filmCode() const;
  TImage* image(int slot) const;

  int m_kind = KIND_RUNNING;
  int m_index = 0;
  int m_count = 0;
  uint8_t m_isFavourite = 0;
  uint8_t m_firstShown = 1;
  std::array<Field, F_COUNT> m_fields;
  TFavouriteRecord m_record{};
  std::array<TRef, 10> m_images;
  TRef m_posterFrame;
  // The full-screen poster last decoded, what it was read from and its place.
  TRef m_fullPoster;
  std::string m_fullPosterKey;
  TRectangle m_fullPosterBounds;
  // The swipe of one press.
  bool m_armed = false;
  int m_pressX = 0;
  int m_pressY = 0;
};
