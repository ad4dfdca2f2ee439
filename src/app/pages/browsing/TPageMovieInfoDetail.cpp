/*
 * Shows one film of the list chosen in the data store and lets the user step along that list, see
 * the poster full screen, reserve, or change the favourites. onShow fixes the list kind and its
 * count, then fillPanel turns the row at an index into labels, pictures and m_fields, the copy of
 * the film's texts that the buttons work from later. A step copies the main panel to the second
 * one, refills the main one and slides the two. That order matters, because the second panel has
 * no source but the main panel and m_fields. SlideSwitch settles which panel is visible.
 */
#include "app/pages/browsing/TPageMovieInfoDetail.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "app/data/TDataStore.h"
#include "app/data/TMovieDetailRow.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "app/pages/spine/TPageNumber.h"
#include "base/CZimPoint.h"
#include "base/Cp949Text.h"
#include "base/IObject.h"
#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "base/ZimCodes.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageMovieInfoDetail.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "ui/TAnimationKind4.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TScrollPane.h"

namespace {

namespace ids = PageMovieInfoDetail;

// The common images the page shows, by slot.
enum ImageSlot {
  // Each name is the index of its picture in kImageIds and, after onCreate, in m_images, so the
  // names and the ids must stay in the same order.
  STAR_LIT, STAR_UNLIT, FAVOURITE_ON, FAVOURITE_ON_FOCUSED, FAVOURITE_OFF, FAVOURITE_OFF_FOCUSED, RESERVE_ON,
  RESERVE_OFF, PLACEHOLDER
};
constexpr int kImageIds[] = {CommonResource::StarFull,           CommonResource::StarEmpty,
                             CommonResource::FavouriteButtonOn,  CommonResource::FavouriteButtonOnFocused,
                             CommonResource::FavouriteButtonOff, CommonResource::FavouriteButtonOffFocused,
                             CommonResource::ReserveButton,      CommonResource::ReserveButtonDisabled,
                             CommonResource::DetailPosterPlaceholder};
// The heading of each list kind, and the shadow behind the poster.
constexpr int kHeadingIds[] = {CommonResource::HeadingRunning, CommonResource::HeadingComing,
                               CommonResource::HeadingRanking, CommonResource::HeadingFavourites};
constexpr int kPosterShadowId = CommonResource::PosterShadow;
// The stars of each panel, left to right.
constexpr int kMainStars[] = {ids::Star1, ids::Star2, ids::Star3, ids::Star4, ids::Star5};
// Must run in the same order as kMainStars: showStars picks one of the two arrays and lights stars
// by index.
constexpr int kSecondStars[] = {ids::SecondStar1, ids::SecondStar2, ids::SecondStar3, ids::SecondStar4,
                                ids::SecondStar5};

constexpr const char* kSavedText = cp949::text<"찜한영화에\n저장 되었습니다.">;
constexpr const char* kFullText =
    cp949::text<"찜하기 용량이 가득찼습니다.\n찜하기는 최대 50개까지 저장 가능합니다.">;
constexpr const char* kRemovedText = cp949::text<"찜한영화에서\n해제 되었습니다.">;
constexpr const char* kMinutes = cp949::text<"분">;
constexpr const char* kOpening = cp949::text<"개봉">;
constexpr const char* kRank = cp949::text<"위">;
// The key under which onCreate stores the SlideSwitch in the form and startSlide looks it up;
// without a match there, a step changes the film with no slide.
constexpr const char* kSlideProperty = "detail.slide";

// Turns an absent text into an empty one, since building a std::string from a null pointer is
// undefined. Where absent and empty must stay apart, fillPanel uses its field helper instead.
const char* text(const char* s) { return s ? s : ""; }

// The two panels change places when a slide starts and when it ends: the
// outgoing film's panel hides, the film shown comes back. It lives in the
// form's properties, so that a slide still running when the page goes finds
// it there.
class SlideSwitch : public TObject, public IAnimationCallback {
 public:
  explicit SlideSwitch(TWindow* form) : m_form(form) {}
  bool onAnimationStep(void*) override {
    flip();
    return false;
  }
  void onAnimationEnd(void*, TObject*) override { flip(); }

 private:
  // Sets fixed states rather than toggling, so running it at the step and again at the end leaves
  // the same result. A panel that isn't found is skipped.
  void flip() {
    if (TComponent* outgoing = m_form->findComponentById(ids::SecondPanel)) outgoing->setVisible(false);
    if (TComponent* incoming = m_form->findComponentById(ids::DetailPanel)) incoming->setVisible(true);
  }
  TWindow* m_form;
};

}  // namespace

TPageMovieInfoDetail::TPageMovieInfoDetail() = default;

TPageMovieInfoDetail::~TPageMovieInfoDetail() {
  // The same three labels whose marquees onShow starts; a label added to one list belongs in the
  // other too.
  for (int id : {ids::Title, ids::Cast, ids::SecondCast})
    if (TLabel* marquee = find<TLabel>(id)) marquee->stopMarquee();
}

const PageRecord TPageMovieInfoDetail::kRecord = {
    .number = PAGE_MOVIE_INFO_DETAIL,
    .form = ids::Form,
    .back = PageBack::CloseToLandscape,
    .fit = {.bar = ids::BottomBar, .areas = {ids::DetailPanel, ids::SecondPanel}},
    .clientOptionFlag4 = true,
};

// Of the two message boxes, kRemovedBox alone has a close handler here. After a successful add the
// panel is refilled at once, while after a removal the refill waits for the box to close.
PAGE_EVENTS(TPageMovieInfoDetail,
            ON_RAW_INPUT(ids::DetailPanel, &TPageMovieInfoDetail::onPanelInput),
            ON_SELECT(ids::BackButton, &TPageMovieInfoDetail::onBack),
            ON_SELECT(ids::Favourite, &TPageMovieInfoDetail::onFavourite),
            ON_SELECT(ids::ReservationCheck, &TPageMovieInfoDetail::onReservationCheck),
            ON_SELECT(ids::Reserve, &TPageMovieInfoDetail::onReserve),
            ON_SELECT(ids::Poster, &TPageMovieInfoDetail::onPoster),
            ON_SELECT(ids::FullView, &TPageMovieInfoDetail::onFullViewSelected),
            ON_SELECT(ids::PreviousArrow, &TPageMovieInfoDetail::onPrevious),
            ON_SELECT(ids::NextArrow, &TPageMovieInfoDetail::onNext),
            ON_MESSAGE_CLOSED(TPageMovieInfoDetail::kRemovedBox, &TPageMovieInfoDetail::onRemovalNoticeClosed),
            ON_SHOWN(ids::Form, &TPageMovieInfoDetail::onFirstSlideEnded));

// --- Parts ---------------------------------------------------------------

TImage* TPageMovieInfoDetail::image(int slot) const { return m_images[static_cast<size_t>(slot)].as<TImage>(); }

void TPageMovieInfoDetail::onCreate() {
  TWindow* form = getForm();
  TAppResources* resources = TAppResources::getInstance();
  // The references are kept in the page, so image() can hand out plain pointers for as long as the
  // page lives.
  for (size_t i = 0; i < std::size(kImageIds); ++i) m_images[i] = TRef(resources->getImage(kImageIds[i], 0));
  m_posterFrame.assign(applook::imageBackground(kPosterShadowId, 3, 3, 8, 3));

  // The swipe reads the panel's raw input.
  if (TComponent* panel = find(ids::DetailPanel)) panel->setHasBehavior(true);
  if (TComponent* view = find(ids::FullView)) {
    // The view takes the full 480 x 800 screen and stays hidden until showFullPoster has a picture
    // for it.
    view->setBounds(0, 0, 480, 800);
    view->setVisible(false);
  }
  // Both synopsis labels get the same line settings, so a text copied to the second panel for a
  // slide is laid out as it was in the first.
  for (int id : {ids::Synopsis, ids::SecondSynopsis}) {
    if (TLabel* synopsis = find<TLabel>(id)) {
      synopsis->setMultiLine(true);
      synopsis->setLineHeight(28, true);
      synopsis->setLineSpacing(12, true);
      synopsis->setMaximumBounds(TRectangle(0, 0, 480, 5000));
      synopsis->setOptionFlag(true);
    }
  }
  // The local reference ends with this method; it is the form's property that keeps the object for
  // later slides.
  TRef slide(new SlideSwitch(form));
  form->put(TString(kSlideProperty), slide.get());
}

// The order matters: the kind decides which count takeList reads, fillPanel limits the index by
// that count, and the marquees start once their labels hold the film's texts.
void TPageMovieInfoDetail::onShow(int) {
  m_kind = m_store->detailListKind;
  // A kind outside 0 to 3 falls back to the running films. This also keeps the index into
  // kHeadingIds in range.
  if (m_kind < KIND_RUNNING || m_kind > KIND_FAVOURITES) m_kind = KIND_RUNNING;
  if (TImageLabel* heading = find<TImageLabel>(ids::Heading)) {
    TRef picture(TAppResources::getInstance()->getImage(kHeadingIds[m_kind], 0));
    heading->setImage(picture.as<TImage>(), false, false);
    heading->setImage(picture.as<TImage>(), true, false);
    if (m_kind == KIND_FAVOURITES) heading->setBounds(188, 10, 138, 60);
    else heading->setBounds(120, 10, 240, 60);
  }
  takeList();
  fillPanel(m_store->detailIndex);
  for (int id : {ids::Title, ids::Cast, ids::SecondCast})
    if (TLabel* marquee = find<TLabel>(id)) marquee->startMarquee();
}

// --- The list ----------------------------------------------------------------

void TPageMovieInfoDetail::takeList() {
  // A missing running or coming array counts as an empty list, whatever its stored count says, so
  // detailRow can't index a null pointer on the strength of this count.
  switch (m_kind) {
    case KIND_RUNNING: m_count = m_store->runningMovies ? m_store->runningMovieCount : 0; break;
    case KIND_COMING: m_count = m_store->comingMovies ? m_store->comingMovieCount : 0; break;
    case KIND_RANKING: m_count = m_store->rankedChartCount(); break;
    default: m_count = m_store->favouriteCount; break;
  }
  if (m_count < 0) m_count = 0;
}

// m_count was taken when the page was shown, so the index is also checked against the store's
// present count. The row returned belongs to the store. Favourites give null here and come from
// favouriteRow.
const TMovieDetailRow* TPageMovieInfoDetail::detailRow(int index) const {
  if (index < 0 || index >= m_count) return nullptr;
  switch (m_kind) {
    case KIND_RUNNING: return index < m_store->runningMovieCount ? &m_store->runningMovies[index] : nullptr;
    case KIND_COMING: return index < m_store->comingMovieCount ? &m_store->comingMovies[index] : nullptr;
    case KIND_RANKING: return index < m_store->chartCount ? &m_store->chartRows[index] : nullptr;
    default: return nullptr;
  }
}

const TFavouriteRecord* TPageMovieInfoDetail::favouriteRow(int index) const {
  // The store's count is checked again because removing a favourite can shorten the list while
  // m_count keeps its old value.
  if (m_kind != KIND_FAVOURITES || index < 0 || index >= m_count || index >= m_store->favouriteCount) return nullptr;
  return m_store->favourites[index];
}

const TFavouriteRecord& TPageMovieInfoDetail::getRecord() {
  // The slots must follow the order of FieldIndex, as the loop pairs them with m_fields by number.
  // A field added to one has to be added to the other at the same place.
  char** slots[F_COUNT] = {&m_record.MovieIdx,     &m_record.GroupTitle,    &m_record.Info,
                           &m_record.Synopsis,     &m_record.DirectorName,  &m_record.HeroName,
                           &m_record.AverageSpoint, &m_record.NowTicketRank, &m_record.NowViewerRank};
  for (int i = 0; i < F_COUNT; ++i)
    *slots[i] = m_fields[static_cast<size_t>(i)] ? const_cast<char*>(m_fields[static_cast<size_t>(i)]->c_str())
                                                 : nullptr;
  // The record owns no text: its pointers lead into m_fields and hold until fillPanel next assigns
  // them. A caller that needs the texts longer must copy them.
  return m_record;
}

// --- Texts -------------------------------------------------------------------

const char* TPageMovieInfoDetail::getRatingLabel(const char* code) {
  static constexpr struct {
    const char* code;
    const char* label;
  } kLabels[] = {
      {"230", cp949::text<"12세이상">},
      {"231", cp949::text<"15세이상">},
      {"232", cp949::text<"청소년관람불가">},
      {"233", cp949::text<"전체관람가">},
  };
  // The test for null comes first, so strcmp is not handed a null code; such a code ends at the
  // empty label, like an unknown one.
  for (const auto& l : kLabels)
    if (code && std::strcmp(code, l.code) == 0) return l.label;
  return "";
}

std::string TPageMovieInfoDetail::infoLine(const TMovieDetailRow& row) {
  // The slashes stay even when a text is absent. Genre "Drama", 123 minutes, no nation and grade
  // "231" give "Drama/123분//15세이상/개봉".
  std::string line = std::string(text(row.Genre)) + "/" + std::to_string(row.RunningTime) + kMinutes + "/" +
                     text(row.NationName) + "/" + getRatingLabel(row.Grade) + "/" + kOpening;
  const std::string date = text(row.OpenDate);
  // "20120315" is added as "2012-03-15". The min calls keep the start position within the text,
  // because substr throws when it lies past the end; a bare "2012" becomes "2012--".
  if (!date.empty()) line += date.substr(0, 4) + "-" + date.substr(std::min<size_t>(4, date.size()), 2) + "-" +
                             date.substr(std::min<size_t>(6, date.size()), 2);
  return line;
}

void TPageMovieInfoDetail::fullPosterSize(int w, int h, int available, int* outW, int* outH) {
  // The products are formed in long long so that a large poster side times the screen size doesn't
  // overflow an int.
  long long fw = 0, fh = 0;
  // A poster without a size has no place (its proportions divide).
  if (w > 0 && h > 0 && available > 0) {
    // Compares the room left in width with the room left in height to choose the side to fill
    // first. With 800 available, 300 x 700 leaves 180 against 100, so the height is filled: 300 *
    // 800 / 700 gives 342 x 800. A 260 x 372 poster leaves 220 against 428, so the width is
    // filled: 480 x 686.
    if (480 - w >= available - h) {
      fw = static_cast<long long>(w) * available / h;
      fh = available;
      // The gaps are compared in pixels, not as proportions, so the first choice may overshoot.
      // 600 x 920 with 800 available would come out 521 wide; it is refitted to 480 x 736.
      if (fw > 480) {
        fw = 480;
        fh = static_cast<long long>(h) * 480 / w;
      }
    } else {
      fw = 480;
      fh = static_cast<long long>(h) * 480 / w;
      // The same correction for the height: 300 x 600 with 800 available would be 960 high, so it
      // becomes 400 x 800.
      if (fh > available) {
        fw = static_cast<long long>(w) * available / h;
        fh = available;
      }
    }
  }
  if (outW) *outW = static_cast<int>(fw);
  if (outH) *outH = static_cast<int>(fh);
}

// --- Filling -----------------------------------------------------------------

void TPageMovieInfoDetail::scrollToTop() {
  if (auto* panel = find<TScrollPane>(ids::DetailPanel)) panel->setScrollPosition(CZimPoint(0, 0));
}

// The picture and the focus setting change together. The same face is set for both states, as the
// second argument of setImage selects the focused picture.
void TPageMovieInfoDetail::setReserve(bool on) {
  TImageLabel* reserve = find<TImageLabel>(ids::Reserve);
  if (!reserve) return;
  TImage* face = image(on ? RESERVE_ON : RESERVE_OFF);
  reserve->setFocusable(on);
  reserve->setImage(face, false, false);
  reserve->setImage(face, true, false);
  reserve->repaint();
}

void TPageMovieInfoDetail::placePoster(TImageLabel* poster, TImageLabel* frame, TImage* picture) {
  if (!poster) return;
  // The old bounds are read for their top edge alone; left, width and height follow the new
  // picture.
  TRectangle b;
  poster->getBounds(b);
  const int w = picture ? picture->getWidth() : 0, h = picture ? picture->getHeight() : 0;
  if (w > 0 && h > 0) {
    // Centres the poster on the 480 wide screen: a 260 wide one starts at 240 - 130 = 110. The
    // frame shares its top left corner, so the 6 extra pixels show on the right and at the bottom.
    poster->setBounds(240 - w / 2, b.getY(), w, h);
    if (frame) {
      frame->setBounds(240 - w / 2, b.getY(), w + 6, h + 6);
      frame->setBackgroundForState(m_posterFrame.as<TBackground>(), TComponent::BG_NORMAL);
    }
  } else {
    // The placeholder fills the poster's place whatever the last film's
    // poster measured.
    picture = image(PLACEHOLDER);
    poster->setBounds(240 - kPosterWidth / 2, b.getY(), kPosterWidth, kPosterHeight);
    if (frame) {
      frame->setBounds(240 - kPosterWidth / 2, b.getY(), kPosterWidth + 6, kPosterHeight + 6);
      frame->setBackgroundForState(m_posterFrame.as<TBackground>(), TComponent::BG_NORMAL);
    }
  }
  poster->setImage(picture, false, false);
  poster->setImage(picture, true, false);
  poster->setVisible(true);
}

void TPageMovieInfoDetail::showStars(const char* score, bool second) {
  // Stars with an index below this number are lit: 3 lights the first three of five. A null score
  // is passed on for an empty list or a film without one.
  const int lit = applook::litStars(score);
  const int* stars = second ? kSecondStars : kMainStars;
  for (int i = 0; i < 5; ++i) {
    if (TImageLabel* star = find<TImageLabel>(stars[i])) {
      star->setImage(image(i < lit ? STAR_LIT : STAR_UNLIT), false, false);
      star->setImage(image(i < lit ? STAR_LIT : STAR_UNLIT), true, false);
    }
  }
}

// Makes the film at the index the current one. m_index, m_fields, m_isFavourite and the widgets
// change together here, so the handlers may rely on them agreeing. It also serves as the refresh
// after a favourite is added or removed.
void TPageMovieInfoDetail::fillPanel(int index) {
  // An index from elsewhere is kept inside the list it names.
  if (index >= m_count) index = m_count - 1;
  // An index of 7 in a list of 5 has become 4. In an empty list it has become -1 and is set to 0
  // here, which both row lookups refuse because 0 is not below the count.
  if (index < 0) index = 0;
  m_index = index;
  // The list doesn't wrap round, so the arrow is hidden at the end it would run past, and both are
  // hidden for a single film.
  if (TComponent* previous = find(ids::PreviousArrow)) previous->setVisible(m_count > 1 && index > 0);
  if (TComponent* next = find(ids::NextArrow)) next->setVisible(m_count > 1 && index < m_count - 1);

  auto setText = [&](int id, const std::string& value) {
    if (TLabel* l = find<TLabel>(id)) l->setText(TString(value.c_str()));
  };
  // Keeps a null text as an absent field rather than an empty one, so getRecord can give null
  // back.
  auto field = [](const char* s) { return s ? Field(s) : Field(); };
  const TMovieDetailRow* row = detailRow(index);
  const TFavouriteRecord* favourite = favouriteRow(index);
  TRef poster;
  if (row) {
    scrollToTop();
    // Running films can be reserved and coming ones cannot. A ranked film may be either or
    // neither, so its code is looked up among the running films and then among the coming ones.
    bool reservable = m_kind == KIND_RUNNING;
    if (m_kind == KIND_RANKING && row->MovieIdx) {
      // The search leaves its result in the store and the count call reads it, so the two must
      // stay together in this order.
      m_store->findRunningCodes(row->MovieIdx);
      reservable = m_store->getRunningCodeCount() > 0;
      if (!reservable) {
        m_store->findComingCodes(row->MovieIdx);
        reservable = m_store->getComingCodeCount() > 0;
      }
    }
    setReserve(reservable);
    const std::string info = infoLine(*row);
    setText(ids::Info, info);
    poster = TRef(m_store->loadPoster(row->MovieIdx, kPosterWidth, kPosterHeight));
    setText(ids::Director, text(row->DirectorName));
    setText(ids::Cast, text(row->HeroName));
    setText(ids::Synopsis, text(row->Synopsis));
    setText(ids::Title, text(row->GroupTitle));
    showStars(row->AverageSpoint, false);
    // The ranking shows its own rank and share: rank 1 with a rate of "23.4" reads "1위(23.4%)".
    // The other lists show the rank alone, as "1위".
    const std::string ticket = m_kind == KIND_RANKING
                                   ? std::to_string(row->RANK) + kRank + "(" + text(row->TICKETRATE) + "%)"
                                   : std::to_string(row->NowTicketRank) + kRank;
    const std::string viewer = std::to_string(row->NowViewerRank) + kRank;
    setText(ids::TicketRank, ticket);
    setText(ids::ViewerRank, viewer);
    // The values must stand in the order of FieldIndex. Info and the two ranks are kept as
    // composed for the screen, so a film added to the favourites carries finished texts.
    m_fields = {field(row->MovieIdx), field(row->GroupTitle), Field(info),          field(row->Synopsis),
                field(row->DirectorName), field(row->HeroName), field(row->AverageSpoint), Field(ticket),
                Field(viewer)};
  } else if (favourite) {
    bool reservable = false;
    if (favourite->MovieIdx) {
      m_store->findRunningCodes(favourite->MovieIdx);
      reservable = m_store->getRunningCodeCount() > 0;
    }
    setReserve(reservable);
    poster = TRef(m_store->loadFavouritePoster(favourite->MovieIdx, kPosterWidth, kPosterHeight));
    // A favourite holds its information line and ranks as ready text, so they are shown as stored
    // and not built again.
    setText(ids::Info, text(favourite->Info));
    setText(ids::Director, text(favourite->DirectorName));
    setText(ids::Cast, text(favourite->HeroName));
    setText(ids::Synopsis, text(favourite->Synopsis));
    setText(ids::Title, text(favourite->GroupTitle));
    setText(ids::TicketRank, text(favourite->NowTicketRank));
    setText(ids::ViewerRank, text(favourite->NowViewerRank));
    showStars(favourite->AverageSpoint, false);
    m_fields = {field(favourite->MovieIdx),     field(favourite->GroupTitle),    field(favourite->Info),
                field(favourite->Synopsis),     field(favourite->DirectorName),  field(favourite->HeroName),
                field(favourite->AverageSpoint), field(favourite->NowTicketRank), field(favourite->NowViewerRank)};
  } else {
    // Nothing to show: an empty list.
    setReserve(false);
    for (int id : {ids::Info, ids::Director, ids::Cast, ids::Synopsis, ids::Title, ids::TicketRank, ids::ViewerRank})
      setText(id, "");
    showStars(nullptr, false);
    // With the fields cleared, filmCode() returns null and getRecord() holds null texts, so
    // nothing of the previous film is left for the buttons.
    m_fields = {};
  }
  placePoster(find<TImageLabel>(ids::Poster), find<TImageLabel>(ids::PosterFrame), poster.as<TImage>());

  // Has to follow the assignment of m_fields, since filmCode() reads the code from there. A result
  // other than 1 counts as not a favourite.
  m_isFavourite = m_store->isFavourite(filmCode()) == 1 ? 1 : 0;
  if (TImageLabel* button = find<TImageLabel>(ids::Favourite)) {
    button->setImage(image(m_isFavourite ? FAVOURITE_ON : FAVOURITE_OFF), false, false);
    button->setImage(image(m_isFavourite ? FAVOURITE_ON_FOCUSED : FAVOURITE_OFF_FOCUSED), true, false);
    button->repaint();
  }
  if (TWindow* form = getForm()) form->repaint();
}

void TPageMovieInfoDetail::fillSecondPanel() {
  auto copyBounds = [&](int from, int to) {
    TComponent* a = find(from);
    TComponent* b = find(to);
    if (!a || !b) return;
    TRectangle r;
    a->getBounds(r);
    b->setBounds(r);
  };
  // Poster size and synopsis bounds differ from film to film, so the second panel takes over the
  // present places before fillPanel moves the originals.
  copyBounds(ids::Poster, ids::SecondPoster);
  copyBounds(ids::PosterFrame, ids::SecondPosterFrame);
  copyBounds(ids::Synopsis, ids::SecondSynopsis);
  if (TImageLabel* frame = find<TImageLabel>(ids::SecondPosterFrame))
    frame->setBackgroundForState(m_posterFrame.as<TBackground>(), TComponent::BG_NORMAL);
  // The title is not among the pairs, so it changes to the new film at once while the panels are
  // still moving.
  const int texts[][2] = {{ids::Info, ids::SecondInfo},           {ids::Director, ids::SecondDirector},
                          {ids::Cast, ids::SecondCast},           {ids::Synopsis, ids::SecondSynopsis},
                          {ids::TicketRank, ids::SecondTicketRank}, {ids::ViewerRank, ids::SecondViewerRank}};
  for (const auto& pair : texts) {
    TLabel* from = find<TLabel>(pair[0]);
    TLabel* to = find<TLabel>(pair[1]);
    if (from && to) to->setText(from->getText());
  }
  TImageLabel* poster = find<TImageLabel>(ids::Poster);
  if (TImageLabel* second = find<TImageLabel>(ids::SecondPoster); poster && second) {
    // Takes the picture from the label itself, so the outgoing poster, or the placeholder, needs
    // no second decoding.
    TImage* shown = poster->getCurrentImage();
    second->setImage(shown, false, false);
    second->setImage(shown, true, false);
  }
  // m_fields still describes the outgoing film at this point, because step fills the main panel
  // afterwards.
  const Field& score = m_fields[F_SPOINT];
  showStars(score ? score->c_str() : nullptr, true);
}

// --- Stepping ----------------------------------------------------------------

bool TPageMovieInfoDetail::isSliding() const {
  TWindow* form = getForm();
  auto* manager = form ? dynamic_cast<TAnimationManager*>(form->getAnimationManager()) : nullptr;
  return manager && manager->countActive() > 0;
}

void TPageMovieInfoDetail::showNext() {
  // The check keeps step within the list: from the last film nothing happens. Arrows and swipes
  // both pass through it.
  if (m_count > 1 && m_index < m_count - 1) step(+1);
}

void TPageMovieInfoDetail::showPrevious() {
  if (m_count > 1 && m_index > 0) step(-1);
}

// The film on show must be copied before fillPanel overwrites it; the other way round, both panels
// would slide with the new film.
void TPageMovieInfoDetail::step(int direction) {
  fillSecondPanel();
  fillPanel(m_index + direction);
  startSlide(direction);
}

void TPageMovieInfoDetail::startSlide(int direction) {
  TWindow* form = getForm();
  auto* manager = form ? dynamic_cast<TAnimationManager*>(form->getAnimationManager()) : nullptr;
  TComponent* panel = find(ids::DetailPanel);
  TComponent* second = find(ids::SecondPanel);
  auto* slide = form ? dynamic_cast<SlideSwitch*>(form->get(TString(kSlideProperty))) : nullptr;
  // Giving up here loses just the movement: the main panel was filled before the slide was asked
  // for.
  if (!manager || !panel || !second || !slide) return;
  TAnimation* push = manager->createAnimation(4, panel, true);
  if (!push) return;
  push->setParameter(TAnimationParam(TAnimation::PARAM_FRAME_COUNT, kSlideFrames));
  push->setParameter(TAnimationParam(TAnimationKind4::PARAM_SECOND, second));
  // The direction is +1 towards the next film and -1 towards the previous one, as showNext and
  // showPrevious pass it.
  push->setParameter(TAnimationParam(TAnimationKind2::PARAM_HORIZONTAL, direction));
  manager->setBlocksInput(true);
  push->setCallback(slide);
  // A push that doesn't start is taken out of the manager again, as its callback can't be counted
  // on to end it.
  if (!push->start(slide, nullptr)) manager->removeAnimation(push);
}

// --- Handlers ----------------------------------------------------------------

int TPageMovieInfoDetail::onPanelInput(TEvent& event) {
  const TEvent* input = rawInputOf(event);
  if (!input || input->getType() != TEvent::TOUCH_EVENT) return 0;
  const CZimPoint p = input->getPoint();
  switch (input->getSubType()) {
    // A double click begins a stroke just as a press does, so a swipe that follows a quick tap is
    // measured from its own starting point.
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK:
      m_pressX = p.x;
      m_pressY = p.y;
      m_armed = true;
      break;
    case ZIM_TOUCH_MOVE: {
      // Moves count only between a press and the first step or release, so a long stroke can't run
      // through several films.
      if (!m_armed) break;
      const int dx = p.x - m_pressX, dy = p.y - m_pressY;
      // A mostly vertical stroke is left alone here, but the swipe stays armed and may still turn
      // sideways. Equal distances count as sideways.
      if (std::abs(dx) < std::abs(dy)) break;
      // Going from x 300 to 239 gives -61 and steps to the next film; -60 is not enough. The swipe
      // is disarmed before the step, so another needs a new press.
      if (dx < -kSwipeDistance) {
        m_armed = false;
        showNext();
      } else if (dx > kSwipeDistance) {
        m_armed = false;
        showPrevious();
      }
      break;
    }
    case ZIM_TOUCH_RELEASE:
      m_armed = false;
      break;
    default:
      break;
  }
  return 0;
}

// The pointer leads into m_fields and is good until the next fillPanel.
const char* TPageMovieInfoDetail::filmCode() const {
  const Field& code = m_fields[F_MOVIE_IDX];
  return code ? code->c_str() : nullptr;
}

int TPageMovieInfoDetail::onBack() {
  // Set before the page closes, so the value is in place by the time another page comes up.
  m_store->keepListPosition = 1;
  TMainApplication::getInstance()->closePage(PAGE_MOVIE_INFO_DETAIL,
                                             TPageManager::getInstance()->getPage(PAGE_MOVIE_WIDE_INFO) ? 0 : 1);
  return 0;
}

int TPageMovieInfoDetail::onFavourite() {
  if (m_isFavourite) removeFromFavourites();
  else addToFavourites();
  return 0;
}

int TPageMovieInfoDetail::onReservationCheck() {
  m_store->idCheckPurpose = 3;
  TMainApplication::getInstance()->showPage(PAGE_RSV_ID_CHECK, 1);
  return 0;
}

int TPageMovieInfoDetail::onReserve() {
  // The film and the flow mode go into the store before the page is shown, since showPage is given
  // neither.
  m_store->setCurrentMovie(filmCode());
  m_store->setFlowMode(2);
  TMainApplication::getInstance()->showPage(PAGE_RSV_MOV, 1);
  return 0;
}

int TPageMovieInfoDetail::onPoster() {
  showFullPoster(filmCode());
  return 0;
}

int TPageMovieInfoDetail::onFullViewSelected() {
  // Undoes showFullPoster: the panels come back before the poster is given the focus, because the
  // poster lies among the parts that were hidden. The decoded picture stays in m_fullPoster for
  // the next opening.
  if (TComponent* view = find(ids::FullView)) {
    view->setVisible(false);
    coverPanels(false);
    if (TComponent* poster = find(ids::Poster)) poster->requestFocus(0);
    getForm()->repaint();
  }
  return 0;
}

int TPageMovieInfoDetail::onPrevious() {
  showPrevious();
  return 0;
}

int TPageMovieInfoDetail::onNext() {
  showNext();
  return 0;
}

int TPageMovieInfoDetail::onRemovalNoticeClosed() {
  // From the favourites, the film on show has just left the list and m_count no longer matches it,
  // so the page closes instead of refilling. In the other lists the film is still there and the
  // refill updates the button.
  if (m_kind == KIND_FAVOURITES) {
    TMainApplication::getInstance()->closePage(PAGE_MOVIE_INFO_DETAIL, 1);
    return 0;
  }
  fillPanel(m_index);
  return 0;
}

int TPageMovieInfoDetail::onFirstSlideEnded() {
  // Acts once per page object: m_firstShown starts at 1 and is cleared below, so later events of
  // this kind leave the user's scroll position alone.
  if (!m_firstShown) return 0;
  scrollToTop();
  getForm()->repaint();
  TMainApplication::getInstance()->repaint();
  m_firstShown = 0;
  return 0;
}

// --- Favourites and the full-screen poster -----------------------------------

void TPageMovieInfoDetail::addToFavourites() {
  // The record's pointers lead into m_fields, so the call has to come before the fillPanel below
  // replaces those texts. A result of -1 is reported as a full list and the panel stays as it is.
  if (m_store->addFavourite(&getRecord()) == -1) {
    showMessage(1, kNoticeBox, kFullText, 1, kNoticeMs);
    return;
  }
  showMessage(1, kNoticeBox, kSavedText, 1, kNoticeMs);
  fillPanel(m_index);
}

void TPageMovieInfoDetail::removeFromFavourites() {
  // On failure there is no notice and the page keeps its state. On success m_isFavourite and the
  // button's picture stay unchanged until the box closes and onRemovalNoticeClosed acts.
  if (m_store->removeFavourite(filmCode()) == -1) return;
  showMessage(1, kRemovedBox, kRemovedText, 1, kNoticeMs);
  if (TComponent* button = find(ids::Favourite)) button->repaint();
}

void TPageMovieInfoDetail::showFullPoster(const char* code) {
  const bool favourite = m_kind == KIND_FAVOURITES;
  TImageLabel* full = find<TImageLabel>(ids::FullPoster);
  TComponent* view = find(ids::FullView);
  if (!full || !view) return;
  // The poster last opened is kept: opening it again decodes nothing.
  const std::string key = std::string(favourite ? "ScrapData/" : "PosterImage/") + (code ? code : "");
  // The key names the source as well as the code, because the same film may have a poster in both
  // places. A key alone isn't enough: without a held picture the poster is read again.
  if (!m_fullPoster || key != m_fullPosterKey) {
    int w = 0, h = 0;
    // The store reads only a poster whose code may name a file.
    if (!m_store->posterSize(code, favourite, &w, &h)) return;
    TWindowStack* stack = getForm()->getWindowStack();
    CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
    // The task bar's height is taken off the 800 pixel screen: a bar of 50 leaves 750. Without
    // graphics the full height is used.
    const int available = 800 - (graphics ? graphics->getTaskBarHeight() : 0);
    int fw = 0, fh = 0;
    fullPosterSize(w, h, available, &fw, &fh);
    if (fw <= 0 || fh <= 0) return;
    // The size was worked out first, so the picture is asked for at the size it will be shown.
    TRef picture(favourite ? m_store->loadFavouritePoster(code, fw, fh) : m_store->loadPoster(code, fw, fh));
    if (!picture) return;
    // Picture, key and place are replaced together, and not before the picture has loaded, so a
    // failed attempt leaves the last poster usable.
    m_fullPoster = picture;
    m_fullPosterKey = key;
    // Centred sideways and set at the top: a 400 wide poster starts at x 40.
    m_fullPosterBounds = TRectangle((480 - fw) / 2, 0, fw, fh);
  }
  // The page is covered after the last step that can fail, so an early return leaves the panels in
  // view.
  coverPanels(true);
  view->setVisible(true);
  full->setBounds(m_fullPosterBounds);
  full->setImage(m_fullPoster.as<TImage>(), false, false);
  full->setImage(m_fullPoster.as<TImage>(), true, false);
  view->requestFocus(0);
  view->repaint();
}

// SecondPanel must stay out of this list: uncovering makes the listed parts visible, which would
// bring back the panel that SlideSwitch hides.
void TPageMovieInfoDetail::coverPanels(bool covered) {
  // What the full-screen view covers is not painted beneath it.
  for (uint32_t id : {ids::TitleBar, ids::Title, ids::TitleRule, ids::DetailPanel, ids::BottomBar})
    if (TComponent* part = find(id)) part->setVisible(!covered);
}
