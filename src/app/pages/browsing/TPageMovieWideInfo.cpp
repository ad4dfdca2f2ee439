/*
 * Runs a landscape page that shows one of three film lists as a poster carousel. A tab press goes
 * through switchTab to reloadTab, which starts a chain of timer ticks: onBuildStep handles one
 * film per tick, then onBuildFinish uncovers the result. Films without a poster get no place in
 * the carousel, so m_order translates carousel positions into store rows and rowOf does the
 * checked lookup. The store's detailListKind and detailIndex carry the chosen film to the detail
 * page, and detailListKind also decides which tab a new page opens on.
 */
#include "app/pages/browsing/TPageMovieWideInfo.h"

#include "app/data/TDataStore.h"
#include "app/data/TMovieDetailRow.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TColor.h"
#include "base/TFont.h"
#include "base/TString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageMovieWideInfo.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace {

// The tab buttons in tab order, and their faces: not selected, selected,
// held down.
constexpr uint32_t kTabIds[3] = {PageMovieWideInfo::TabRunning, PageMovieWideInfo::TabComing,
                                 PageMovieWideInfo::TabChart};
// The first index is the tab in the order of kTabIds, the second the face. onCreate keeps both
// indices in m_tabFaces, and showTabImages relies on them.
constexpr int kTabImages[3][3] = {
    {CommonResource::TabRunning, CommonResource::TabRunningSelected, CommonResource::TabRunningPressed},
    {CommonResource::TabComing, CommonResource::TabComingSelected, CommonResource::TabComingPressed},
    {CommonResource::TabRanking, CommonResource::TabRankingSelected, CommonResource::TabRankingPressed}};

// Where the film's lines stand below the carousel.
constexpr int kTitleBounds[4] = {0, 364, 800, 28};
constexpr int kCastBounds[4] = {0, 402, 800, 32};
// Five stars reach from x 332 to 470 (332 + 4 * 28 + 26), so the row is centred on the 800 wide
// page to within a pixel.
constexpr int kStarX = 332, kStarY = 436, kStarStep = 28, kStarSize = 26;
constexpr int kBusyBounds[4] = {354, 174, 94, 132};

// A touch between these rows of the window goes to the carousel.
constexpr int kTouchTop = 60;
// Both limits are exclusive in onRawInput: rows 61 to 479 belong to the carousel.
constexpr int kTouchBottom = 480;

// Gives -1 for an id that is not a tab button, which onTabButton takes as nothing to do.
int tabOfButton(uint32_t id) {
  for (int t = 0; t < 3; ++t)
    if (kTabIds[t] == id) return t;
  return -1;
}

}  // namespace

const PageRecord TPageMovieWideInfo::kRecord = {
    .number = PAGE_MOVIE_WIDE_INFO,
    .form = PageMovieWideInfo::Form,
    .show = PageShow::None,
    .back = PageBack::Ignore,
    .clientOptionFlag4 = true,
};

// The tab buttons share one handler, which tells them apart by component id. The tap entry names
// the first and last carousel ids as a range, so kCarouselIds has to stay ascending and without
// gaps.
PAGE_EVENTS(TPageMovieWideInfo,
            ON_EVENT(ZIM_EVENT_RAW_INPUT, kAnyId, kAnyId, &TPageMovieWideInfo::onRawInput),
            ON_SELECT(PageMovieWideInfo::Close, &TPageMovieWideInfo::onClose),
            ON_SELECT(PageMovieWideInfo::TabRunning, &TPageMovieWideInfo::onTabButton),
            ON_SELECT(PageMovieWideInfo::TabComing, &TPageMovieWideInfo::onTabButton),
            ON_SELECT(PageMovieWideInfo::TabChart, &TPageMovieWideInfo::onTabButton),
            ON_EVENT(TCoverFlow::kEventTap, TPageMovieWideInfo::kCarouselIds[0], TPageMovieWideInfo::kCarouselIds[2],
                     &TPageMovieWideInfo::onCarouselSelect),
            ON_WINDOW_CLOSED(PageMovieInfoDetail::Form, &TPageMovieWideInfo::onDetailClosed));

TPageMovieWideInfo::TPageMovieWideInfo() = default;

// The timers stop first, because a late tick would add posters to a carousel that is being
// emptied, or uncover it. The title, cast and stars were created and added to the form by this
// page's code, so they are taken out the same way.
TPageMovieWideInfo::~TPageMovieWideInfo() {
  m_rowTimer.stop();
  m_finishTimer.stop();
  for (const TRef& carousel : m_carousels)
    if (auto* c = carousel.as<TCoverFlow>()) c->stop();
  clearTabList();
  if (TWindow* form = getForm()) {
    for (TRef& star : m_stars)
      if (auto* s = star.as<TComponent>()) form->removeChild(s);
    if (auto* title = m_title.as<TComponent>()) form->removeChild(title);
    if (auto* cast = m_cast.as<TComponent>()) form->removeChild(cast);
  }
  if (auto* busy = m_busyIndicator.as<TImageLabel>()) busy->setImage(nullptr, false, false);
}

// Gives null for a tab outside 0 to 2, so callers test the result instead of the index.
TCoverFlow* TPageMovieWideInfo::getCarousel(int tab) const {
  return tab >= 0 && tab < 3 ? m_carousels[tab].as<TCoverFlow>() : nullptr;
}

TLabel* TPageMovieWideInfo::getTitleLabel() const { return m_title.as<TLabel>(); }
TLabel* TPageMovieWideInfo::getCastLabel() const { return m_cast.as<TLabel>(); }
TImageLabel* TPageMovieWideInfo::getStar(int i) const { return i >= 0 && i < 5 ? m_stars[i].as<TImageLabel>() : nullptr; }

// A build runs on the row timer and then waits one last tick on the finish timer, so both have to
// be asked.
bool TPageMovieWideInfo::isBuilding() const { return m_rowTimer.isRunning() || m_finishTimer.isRunning(); }

// Tab 0 and values outside the tabs fall to the running list. The array itself can be null, which
// reloadTab, rowOf and the build steps test before they use a count.
TMovieDetailRow* TPageMovieWideInfo::rowsOf(int tab) const {
  switch (tab) {
    case 1: return m_store->comingMovies;
    case 2: return m_store->chartRows;
    default: return m_store->runningMovies;
  }
}

// For the chart this is the length of the whole list, although onBuildStep stops at the ranked
// rows. m_builtFor is set from this count and compared with it, so both sides have to use the same
// measure.
int TPageMovieWideInfo::countOf(int tab) const {
  switch (tab) {
    case 1: return m_store->comingMovieCount;
    case 2: return m_store->chartCount;
    default: return m_store->runningMovieCount;
  }
}

int TPageMovieWideInfo::rowOf(int tab, int position) const {
  if (tab < 0 || tab > 2 || position < 0 || position >= m_itemCount[tab]) return -1;
  // Positions count posters while rows count films. If films 0, 1 and 3 have posters, m_order
  // starts 0, 1, 3 and position 2 gives row 3.
  const int row = m_order[tab][position];
  // The row is checked against the store as it is now, so a list that became shorter after the
  // build yields -1 and not a row past its end.
  return rowsOf(tab) && row >= 0 && row < countOf(tab) ? row : -1;
}

// --- Creation ----------------------------------------------------------------

void TPageMovieWideInfo::onCreate() {
  TWindow* form = getForm();
  TAppResources* resources = TAppResources::getInstance();
  auto image = [&](int id) { return TRef(resources->getImage(id, 0)); };
  for (int t = 0; t < 3; ++t) {
    auto* carousel = new TCoverFlow(this);
    m_carousels[t].assign(carousel);
    carousel->setId(kCarouselIds[t]);
    carousel->setBounds(0, TCoverFlow::kTop, TCoverFlow::kWidth, TCoverFlow::kHeight);
    carousel->setVisible(false);
    m_builtFor[t] = 0;
  }
  TRef background(applook::imageBackground(CommonResource::WidePageBackground, 10, 10, 10, 10));
  form->setBackgroundForState(background.as<TBackground>(), TComponent::BG_NORMAL);
  // TPageScrap stores 3 here for its own list, so a value outside 0 to 2 is normal and opens the
  // first tab.
  m_tab = m_store->detailListKind >= 0 && m_store->detailListKind < 3 ? m_store->detailListKind : 0;
  for (const TRef& carousel : m_carousels) form->add(carousel.as<TComponent>());

  // The film's title and cast: one line each, centred, black.
  TRef lineLook(applook::textLook(TRef(applook::font("Tahoma", 28, 0)).as<TFont>(), 0x000000));
  auto makeLine = [&](const int (&b)[4]) {
    TLabel* label = applook::textLabel(b[0], b[1], b[2], b[3], "", lineLook.as<TComponentUi>());
    // The lines start empty and hidden; showFilmLabels brings them out once a film is centred.
    label->setAlignment(18);
    label->setMultiLine(false);
    label->setVisible(false);
    return label;
  };
  m_title.assign(makeLine(kTitleBounds));

  TRef tabFont(applook::font("Tahoma", 24, 1));
  for (int t = 0; t < 3; ++t) {
    m_tabButtons[t].assign(find(kTabIds[t]));
    for (int s = 0; s < 3; ++s) m_tabFaces[t][s].assign(applook::imageBackground(kTabImages[t][s], 0, 0, 0, 0));
    // Captions in the bar text on the navy faces and on the pressed face;
    // the tab shown takes the accent on its white face (showTabImages).
    TComponentUi* look = applook::privateLook(m_tabButtons[t].as<TComponent>());
    // The look has to be private to the button: showTabImages changes the text colour of the
    // selected tab, and a shared look would carry that colour to the other two.
    applook::setObject(look, lookprop::kLabelFont, tabFont.get());
    applook::setInt(look, lookprop::kLabelFocusedColor, 0xFCFCFC);
    applook::setInt(look, lookprop::kLabelFocusableColor, 0xFCFCFC);
    applook::setInt(look, lookprop::kLabelDisabledColor, 0xFCFCFC);
  }
  m_cover.assign(find(PageMovieWideInfo::Cover));
  if (auto* cover = m_cover.as<TComponent>()) {
    // The cover spans the whole 800 by 480 page and stays hidden until reloadTab starts a build.
    cover->setBounds(0, 0, 800, 480);
    cover->setVisible(false);
  }
  m_busyIndicator.assign(find<TImageLabel>(PageMovieWideInfo::BusyIndicator));
  if (auto* busy = m_busyIndicator.as<TComponent>())
    busy->setBounds(kBusyBounds[0], kBusyBounds[1], kBusyBounds[2], kBusyBounds[3]);
  showTabImages(m_tab);

  m_cast.assign(makeLine(kCastBounds));
  form->add(m_title.as<TComponent>());
  form->add(m_cast.as<TComponent>());

  m_starImages[0] = image(CommonResource::StarFull);
  m_starImages[1] = image(CommonResource::StarEmpty);
  for (int i = 0; i < 5; ++i) {
    auto* star = new TImageLabel();
    star->setBounds(kStarX + kStarStep * i, kStarY, kStarSize, kStarSize);
    star->setImage(m_starImages[1].as<TImage>(), true, false);
    star->setFocusable(false);
    star->setVisible(false);
    m_stars[i].assign(star);
    form->add(star);
  }
  m_busyFrame = 0;
  m_buildIndex = 0;

  m_itemBackground.assign(applook::colourFace(0x808080));

  // The cover over everything.
  raiseToTop(m_cover.as<TComponent>());
}

void TPageMovieWideInfo::onShow(int) { TApplication::setRotateGraphics(true, true); }

// The first build waits for this call, since it works on the carousels, cover and labels that
// onCreate makes.
void TPageMovieWideInfo::onFirstShown() { reloadTab(); }

// Takes the tab as an argument and does not read m_tab, because switchTab calls it before m_tab
// changes.
void TPageMovieWideInfo::showTabImages(int selected) {
  for (int t = 0; t < 3; ++t) {
    auto* button = m_tabButtons[t].as<TComponent>();
    if (!button) continue;
    auto* face = m_tabFaces[t][t == selected ? 1 : 0].as<TBackground>();
    for (int state : {TComponent::BG_NORMAL, TComponent::BG_FOCUSABLE, TComponent::BG_DISABLED})
      button->setBackgroundForState(face, state);
    // Every tab acts (the one shown stops a gliding carousel) and shows its
    // pressed face while it is held.
    button->setBackgroundForState(m_tabFaces[t][2].as<TBackground>(), TComponent::BG_FOCUSED);
    // The focusable colour alone follows the selection. The focused colour stays as onCreate set
    // it, so a held tab keeps light text on its pressed face.
    if (TComponentUi* look = button->getUi())
      applook::setInt(look, lookprop::kLabelFocusableColor, t == selected ? 0x255AC5 : 0xFCFCFC);
    button->setFocusable(true);
    button->repaint();
  }
}

void TPageMovieWideInfo::showFilmLabels(bool shown) {
  if (auto* title = getTitleLabel()) title->setVisible(shown);
  if (auto* cast = getCastLabel()) cast->setVisible(shown);
  for (const TRef& star : m_stars)
    if (auto* s = star.as<TComponent>()) s->setVisible(shown);
  if (TWindow* form = getForm()) form->repaint();
}

// --- The film under the centre poster ----------------------------------------------

void TPageMovieWideInfo::onCarouselChanged(int position) {
  // A position without a film leaves the lines as they are. This happens when the store's list has
  // become shorter than the row noted for the poster.
  const int row = rowOf(m_tab, position);
  if (row < 0) return;
  const TMovieDetailRow& film = rowsOf(m_tab)[row];
  if (auto* title = getTitleLabel()) title->setText(TString(film.GroupTitle ? film.GroupTitle : ""));
  if (auto* cast = getCastLabel()) cast->setText(TString(film.HeroName ? film.HeroName : ""));
  // The stars fill from the left: with lit at 3, stars 0 to 2 take the full image and 3 and 4 the
  // empty one.
  const int lit = applook::litStars(film.AverageSpoint);
  for (int i = 0; i < 5; ++i) {
    auto* star = getStar(i);
    if (!star) continue;
    star->setImage(m_starImages[i < lit ? 0 : 1].as<TImage>(), true, false);
    star->setVisible(true);
    star->repaint();
  }
  showFilmLabels(true);
  TMainApplication::getInstance()->repaint();
}

// --- Handlers ------------------------------------------------------------------------

int TPageMovieWideInfo::onRawInput(TEvent& event) {
  // Returns 1 just for a touch that was handed to the carousel; other input and touches outside
  // the band give 0.
  const TEvent* input = rawInputOf(event);
  if (!input || input->getType() != TEvent::TOUCH_EVENT) return 0;
  const int y = input->getPoint().y;
  TCoverFlow* carousel = getCarousel(m_tab);
  if (y <= kTouchTop || y >= kTouchBottom || !carousel) return 0;
  // The carousel gets a copy, since the touch inside the raw event is const here.
  TEvent touch(*input);
  carousel->processTouchEvent(touch);
  return 1;
}

int TPageMovieWideInfo::onClose() {
  TApplication::setRotateGraphics(false, true);
  // Closes this page: nothing of it may be used afterwards.
  TPageManager::getInstance()->closeAll();
  return 0;
}

int TPageMovieWideInfo::onTabButton(TEvent& event) {
  TComponent* button = event.getComponent();
  const int tab = button ? tabOfButton(button->getId()) : -1;
  if (tab >= 0) switchTab(tab);
  return 0;
}

void TPageMovieWideInfo::switchTab(int tab) {
  // Fetched before m_tab changes, so this is the carousel being left, the one that has to stop
  // moving.
  TCoverFlow* carousel = getCarousel(m_tab);
  showTabImages(tab);
  if (tab == m_tab) {
    // The tab shown ends a glide where it is: a poster in the middle with
    // its film's lines below, the posters taking taps at once.
    if (carousel && carousel->isVisible()) carousel->halt();
    return;
  }
  if (carousel) carousel->stop();
  m_tab = tab;
  m_store->detailListKind = tab;
  // The old posters go before the new list is loaded, so two full sets are not held at the same
  // time. A tab whose build was cut short still has m_builtFor at 0 and is passed over here;
  // reloadTab empties its carousel when it is next chosen.
  clearTabList();
  reloadTab();
}

int TPageMovieWideInfo::onCarouselSelect(TEvent& event) {
  // The event carries the carousel position, which has to become a store row before it can serve
  // as detailIndex.
  const int row = rowOf(m_tab, static_cast<int>(event.getArgument()));
  if (row < 0) return 1;
  if (TCoverFlow* carousel = getCarousel(m_tab)) carousel->stop();
  TApplication::setRotateGraphics(false, true);
  // List and row are both set before showPage, so they are in place when the detail page opens.
  m_store->detailListKind = m_tab;
  m_store->detailIndex = row;
  TMainApplication::getInstance()->showPage(PAGE_MOVIE_INFO_DETAIL, 1);
  return 1;
}

int TPageMovieWideInfo::onDetailClosed() {
  TApplication::setRotateGraphics(true, true);
  if (TWindow* form = getForm()) form->repaint();
  return 0;
}

// --- Building a tab's carousel --------------------------------------------------------

void TPageMovieWideInfo::reloadTab() {
  TWindow* form = getForm();
  const int tab = m_tab;
  // A list without an array counts as empty, whatever its stored count says.
  const int count = rowsOf(tab) ? countOf(tab) : 0;
  for (const TRef& carousel : m_carousels)
    if (auto* c = carousel.as<TCoverFlow>()) c->setVisible(false);
  TCoverFlow* carousel = getCarousel(m_tab);
  if (count <= 0) {
    // Nothing to show: no carousel, no cover, no film lines.
    m_rowTimer.stop();
    m_finishTimer.stop();
    if (auto* cover = m_cover.as<TComponent>()) cover->setVisible(false);
    if (carousel) carousel->removeAllChildren();
    m_itemCount[m_tab] = 0;
    showFilmLabels(false);
    form->setHasBehavior(true);
    form->repaint();
    return;
  }
  // m_builtFor holds the list length the carousel was built from. An equal length shows the
  // carousel again from its first poster, another length falls through to a rebuild. Films without
  // a poster do not upset the test, as both sides count films and not posters.
  if (m_builtFor[tab] == count && carousel) {
    carousel->setVisible(true);
    carousel->reset();
    carousel->requestFocus(0);
    carousel->repaint();
    onCarouselChanged(0);
    form->setHasBehavior(true);
    form->repaint();
    return;
  }
  // Items, order and item count are reset together, since rowOf reads a position through all of
  // them.
  if (carousel) carousel->removeAllChildren();
  for (int& row : m_order[m_tab]) row = 0;
  m_itemCount[m_tab] = 0;
  m_busyFrame = 0;
  showFilmLabels(false);
  if (auto* cover = m_cover.as<TComponent>()) cover->setVisible(true);
  m_buildIndex = 0;
  // A finish tick left from a tab that was just switched away would act on the new m_tab, marking
  // it built and lifting the cover before its posters are in.
  m_finishTimer.stop();
  m_rowTimer.start(kBuildMs);
  form->repaint();
}

void TPageMovieWideInfo::onBuildStep() {
  // The count is read again on each tick, so a list that changes during the build is followed to
  // its present end.
  const int count = rowsOf(m_tab) ? countOf(m_tab) : 0;
  // The end of the list starts the finish timer in place of the row timer, which ends the chain of
  // steps.
  if (m_buildIndex >= count) {
    m_finishTimer.start(kBuildMs);
    ++m_buildIndex;
    return;
  }
  const TMovieDetailRow& film = rowsOf(m_tab)[m_buildIndex];
  // The chart shows its ranked films, ranks 1 to 10 up to the first row
  // without one: the rows the start page lists and the detail page steps
  // through, so that a poster opens its own film there.
  if (m_tab == 2 && m_buildIndex >= m_store->rankedChartCount()) {
    m_finishTimer.start(kBuildMs);
    return;
  }
  TRef poster(film.MovieIdx && *film.MovieIdx ? m_store->loadPoster(film.MovieIdx, kPosterWidth, kPosterHeight)
                                               : nullptr);
  TCoverFlow* carousel = getCarousel(m_tab);
  // A film without a poster uses up its tick but gets no place: if film 1 of 0 to 3 has none,
  // m_order receives 0, 2, 3. The limit also keeps the write to m_order inside its kMaxItems
  // entries.
  if (poster && carousel && m_itemCount[m_tab] < kMaxItems) {
    auto* item = new TContainer();
    // TCoverFlow::kPosterWidth and kPosterHeight size the item here, while the unqualified names
    // below are this page's own and size the label inside it.
    item->setBounds(TCoverFlow::kItemX, TCoverFlow::kItemY, TCoverFlow::kPosterWidth, TCoverFlow::kPosterHeight);
    item->setBackgroundForState(m_itemBackground.as<TBackground>(), TComponent::BG_NORMAL);
    auto* label = new TImageLabel();
    label->setBounds(2, 2, kPosterWidth, kPosterHeight);
    label->setAlignment(18);
    label->setFocusable(false);
    label->setImage(poster.as<TImage>(), true, false);
    item->add(label);
    // Moves on once per poster, so the indicator stands still over films that have none.
    stepBusyIndicator();
    // The row is noted first but counts only when addItem takes the item. After a negative result
    // m_itemCount stays, and the next poster overwrites the entry.
    m_order[m_tab][m_itemCount[m_tab]] = m_buildIndex;
    if (carousel->addItem(item) >= 0) ++m_itemCount[m_tab];
  }
  m_rowTimer.start(kBuildMs);
  ++m_buildIndex;
}

void TPageMovieWideInfo::onBuildFinish() {
  TWindow* form = getForm();
  if (auto* cover = m_cover.as<TComponent>()) cover->setVisible(false);
  const int tab = m_tab;
  // The length is recorded even when no film had a poster, so the tab counts as built and
  // clearTabList finds it later.
  m_builtFor[tab] = rowsOf(tab) ? countOf(tab) : 0;
  TCoverFlow* carousel = getCarousel(tab);
  if (getItemCount(tab) < 1 || !carousel) {
    showFilmLabels(false);
    form->setHasBehavior(true);
    form->repaint();
    return;
  }
  carousel->setVisible(true);
  carousel->reset();
  carousel->requestFocus(0);
  carousel->repaint();
  // Called directly, so the first film's title, cast and stars appear together with its poster.
  onCarouselChanged(0);
  form->repaint();
  form->setHasBehavior(true);
}

void TPageMovieWideInfo::stepBusyIndicator() {
  auto* busy = m_busyIndicator.as<TImageLabel>();
  if (busy) {
    TRef frame(TAppResources::getInstance()->getImage(busyFrameImageId(m_busyFrame), 0));
    busy->setImage(frame.as<TImage>(), false, false);
    busy->repaint();
  }
  // Runs from 0 to kBusyFrameCount - 1 and starts over, also when the form has no indicator to
  // show it.
  m_busyFrame = m_busyFrame >= kBusyFrameCount - 1 ? 0 : m_busyFrame + 1;
}

// Ends at the first built tab. That is enough because switchTab clears before it loads, so no more
// than one tab has m_builtFor above 0.
void TPageMovieWideInfo::clearTabList() {
  for (int t = 0; t < 3; ++t) {
    if (m_builtFor[t] <= 0) continue;
    clearList(t);
    return;
  }
}

void TPageMovieWideInfo::clearList(int tab) {
  TCoverFlow* carousel = getCarousel(tab);
  if (carousel) {
    // The images are taken out of the labels before the items are removed, so an item still
    // referenced elsewhere no longer holds on to its poster.
    for (int i = 0; i < carousel->getChildCount(); ++i) {
      auto* item = dynamic_cast<TContainer*>(carousel->getChildAt(i));
      auto* label = item && item->getChildCount() > 0 ? dynamic_cast<TImageLabel*>(item->getChildAt(0)) : nullptr;
      if (label) label->setImage(nullptr, true, false);
    }
    carousel->removeAllChildren();
  }
  // Zero makes the next reloadTab rebuild this tab. m_itemCount and m_order keep their old
  // contents until then.
  m_builtFor[tab] = 0;
}
