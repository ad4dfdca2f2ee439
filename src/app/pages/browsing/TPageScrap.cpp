/*
 * Shows the favourite films as a list, with an edit mode for removing one film or all of them.
 * refresh reads the store, sets bars and count and calls startBuild; from there buildStep adds one
 * row per timer tick and enables the edit button at the end. The row at position i,
 * m_deleteMarks[i] and the store's favourite i have to stay in step, which deleteFavourite
 * restores after a removal. Rows taken out of the list wait in m_pinned, because the handler that
 * removes a row may be running inside it.
 */
#include "app/pages/browsing/TPageScrap.h"

#include <iterator>
#include <string>

#include "app/data/TDataStore.h"
#include "app/data/TFavouriteRecord.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "app/pages/spine/TPageNumber.h"
#include "base/CZimPoint.h"
#include "base/Cp949Text.h"
#include "base/TColor.h"
#include "base/TEvent.h"
#include "base/TFont.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageScrap.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace {

namespace ids = PageScrap;

constexpr int kMark = CommonResource::DeleteMark;
constexpr int kMarkFocused = CommonResource::DeleteMarkFocused;
// The edit button's face, its held face and its disabled face, in edit
// mode ("완료") and in view mode ("편집").
constexpr int kDone = CommonResource::EditDoneButton;
constexpr int kDoneFocused = CommonResource::EditDoneButtonFocused;
constexpr int kDoneDisabled = CommonResource::EditDoneButtonDisabled;
constexpr int kEdit = CommonResource::EditButton;
constexpr int kEditFocused = CommonResource::EditButtonFocused;
constexpr int kEditDisabled = CommonResource::EditButtonDisabled;
// showCount adds a digit from 0 to 9 to this id, so the ten digit images need consecutive ids.
constexpr int kDigit0 = CommonResource::CountDigit0;
constexpr int kPlaceholder = CommonResource::PosterPlaceholder;
// onCreate loads m_images in this order and image() finds an entry by the shared index. An id
// missing here gives null there, as does a call before onCreate.
constexpr int kImageIds[] = {kMark, kMarkFocused, kDone, kDoneFocused, kDoneDisabled, kEdit, kEditFocused, kEditDisabled,
                             kDigit0, kDigit0 + 1, kDigit0 + 2, kDigit0 + 3, kDigit0 + 4, kDigit0 + 5,
                             kDigit0 + 6, kDigit0 + 7, kDigit0 + 8, kDigit0 + 9, kPlaceholder};

constexpr const char* kRemovedText = cp949::text<"찜한영화에서\n해제 되었습니다.">;
constexpr const char* kDeleteAllText = cp949::text<"전체삭제\n하시겠습니까?">;

// Film strings in the store can be null; the labels get an empty text for those.
const char* text(const char* s) { return s ? s : ""; }

}  // namespace

TPageScrap::TPageScrap() = default;

// The order matters: no tick may add rows any more, clearList then moves the remaining rows to
// m_pinned, and releasePinned lets them go.
TPageScrap::~TPageScrap() {
  m_buildTimer.stop();
  clearList();
  releasePinned();
}

const PageRecord TPageScrap::kRecord = {
    .number = PAGE_SCRAP,
    .form = ids::Form,
    .show = PageShow::None,
    .close = PageClose::Direct,
    // Left by its buttons only.
    .back = PageBack::Ignore,
    .busy = {.cover = ids::Cover, .label = ids::Indicator},
    .fit = {.bar = ids::ViewBar, .areas = {ids::FavouriteList, ids::EmptyPanel}},
    .clientOptionFlag4 = true,
};

// Marks and rows are matched by id range, since addRow gives them a base plus the row's index.
// Both message boxes report back through their own box ids.
PAGE_EVENTS(TPageScrap,
            ON_MESSAGE_CLOSED(TPageScrap::kRemovedBox, &TPageScrap::onRemovedNoticeClosed),
            ON_MESSAGE_CLOSED(TPageScrap::kDeleteAllBox, &TPageScrap::onDeleteAllAnswered),
            ON_SELECT_RANGE(TPageScrap::kMarkIdBase, TPageScrap::kMarkIdLast, &TPageScrap::onDeleteMark),
            ON_SELECT_RANGE(TPageScrap::kRowIdBase, TPageScrap::kRowIdLast, &TPageScrap::onRow),
            ON_SELECT(ids::Home, &TPageScrap::onHome),
            ON_SELECT(ids::Reserve, &TPageScrap::onReserve),
            ON_SELECT(ids::EditButton, &TPageScrap::onEdit),
            ON_SELECT(ids::DeleteAll, &TPageScrap::onDeleteAll),
            ON_SHOWN(ids::Form, &TPageScrap::onListShown));

TList* TPageScrap::getList() const { return find<TList>(ids::FavouriteList); }

TImage* TPageScrap::image(int id) const {
  for (size_t i = 0; i < std::size(kImageIds) && i < m_images.size(); ++i)
    if (kImageIds[i] == id) return m_images[i].as<TImage>();
  return nullptr;
}

TImageLabel* TPageScrap::getDeleteMark(int k) const {
  return k >= 0 && k < static_cast<int>(m_deleteMarks.size()) ? m_deleteMarks[k].as<TImageLabel>() : nullptr;
}

bool TPageScrap::isBuilding() const { return m_buildTimer.isRunning(); }

// --- Creation ----------------------------------------------------------------

void TPageScrap::onCreate() {
  TAppResources* resources = TAppResources::getInstance();
  for (int id : kImageIds) m_images.emplace_back(resources->getImage(id, 0));
  m_rowLook.emplace();

  // The list's own look, film rows 134 high; put on when a build starts.
  TList* list = getList();
  m_listLook = applook::rowListLook(list, kRowHeight);
  m_posterBackground.assign(applook::colourFace(0x808080));
  m_editMode = 0;

  // The bar of edit mode takes the place the record gave the bar of view
  // mode, on the task bar.
  if (TComponent* viewBar = find(ids::ViewBar)) {
    TRectangle bar;
    viewBar->getBounds(bar);
    if (TComponent* editBar = find(ids::EditBar)) editBar->setBounds(bar);
  }
  // The button stays disabled until the first build has run through.
  showEditButton(false, false);
}

void TPageScrap::onShow(int) {
  // Hidden until refresh knows whether there are films, so an old or empty list does not show in
  // the meantime.
  if (TList* list = getList()) list->setVisible(false);
  // Coming back from the detail page, the list is built when the slide
  // that uncovers this page has ended.
  if (!TPageManager::getInstance()->getPage(PAGE_MOVIE_INFO_DETAIL)) refresh();
}

int TPageScrap::onListShown() {
  // The row event that led to the detail page is over by now, so the rows that onRow parked can
  // go.
  releasePinned();
  // onRow emptied the list before it left, so coming back means a full rebuild.
  refresh();
  if (TList* list = getList()) list->setScrollPosition(CZimPoint(0, 0));
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  return 0;
}

// --- The list ----------------------------------------------------------------

void TPageScrap::showEditButton(bool editMode, bool ready) {
  auto* button = find<TImageLabel>(ids::EditButton);
  if (!button) return;
  // Ready, the button shows its face and, held, its held face; while it
  // takes no press (no list yet, the rows still coming) its disabled face
  // in both (the held face there read as pressed).
  const int normalImage = ready ? (editMode ? kDone : kEdit) : (editMode ? kDoneDisabled : kEditDisabled);
  const int focusedImage = ready ? (editMode ? kDoneFocused : kEditFocused) : normalImage;
  button->setImage(image(normalImage), false, false);
  button->setImage(image(focusedImage), true, false);
  button->setEnabled(ready);
  button->repaint();
}

void TPageScrap::refresh() {
  m_favs = m_store->favourites;
  m_count = m_store->favouriteCount;
  TList* list = getList();
  // A count that differs from the rows built means rows are about to come, so the button goes off
  // at once. With equal counts it keeps its state, as startBuild then finds the list complete.
  if (m_builtCount != m_count) showEditButton(m_editMode != 0, false);
  TComponent* viewBar = find(ids::ViewBar);
  TComponent* editBar = find(ids::EditBar);
  TComponent* empty = find(ids::EmptyPanel);
  if (m_count == 0) {
    // A build still under way (delete all came while rows were being
    // added) ends here: its next tick would take the empty list for built
    // and enable the edit button.
    m_buildTimer.stop();
    m_builtCount = 0;
    showCount(0);
    if (viewBar) viewBar->setVisible(true);
    if (editBar) editBar->setVisible(false);
    showEditButton(false, false);
    clearList();
    if (list) list->setVisible(false);
    if (empty) empty->setVisible(true);
    if (TWindow* form = getForm()) form->repaint();
    return;
  }
  // The bars follow m_editMode, so a refresh does not drop the user out of edit mode while films
  // remain.
  if (viewBar) viewBar->setVisible(m_editMode == 0);
  if (editBar) editBar->setVisible(m_editMode != 0);
  showCount(m_count);
  if (empty) empty->setVisible(false);
  if (list) list->setVisible(true);
  startBuild();
}

void TPageScrap::startBuild() {
  TList* list = getList();
  if (list) list->setScrollPosition(CZimPoint(0, 0));
  if (TWindow* form = getForm()) form->repaint();
  // A list that already has m_count rows is kept. After a single removal this holds without a
  // rebuild, because deleteFavourite takes out the row together with the film.
  if (!list || m_count == 0 || list->getItemCount() == m_count) return;
  // Built afresh from the first row.
  m_builtCount = 0;
  clearList();
  list->setItemStyle(3);
  list->setOption13(false);
  // All slots exist before the first row, so addRow can store a mark by index and setEditMode can
  // walk over rows still to come, whose slots are empty.
  m_deleteMarks.assign(static_cast<size_t>(m_count), TRef());
  if (auto* look = m_listLook.as<TComponentUi>()) list->setUi(look, true);
  showEditButton(m_editMode != 0, false);
  m_buildTimer.start(kBuildStepMs);
}

void TPageScrap::buildStep() {
  // One row per tick: with three favourites the first three ticks add rows 0 to 2, and the fourth
  // finds m_builtCount at 3 and enables the edit button.
  m_buildTimer.stop();
  if (m_builtCount < m_store->favouriteCount) {
    addRow(m_builtCount);
    // The first row starts a user with the keys. The back key stays on
    // this page: past the last row the keys go on to the buttons below
    // (the list does not wrap round), which leave it.
    if (m_builtCount == 0) {
      applook::focusFirstRow(getList());
      if (TList* list = getList()) list->setWrapFocus(false);
    }
    ++m_builtCount;
    m_buildTimer.start(kBuildStepMs);
    return;
  }
  showEditButton(m_editMode != 0, true);
  if (TWindow* form = getForm()) form->repaint();
}

void TPageScrap::addRow(int i) {
  TList* list = getList();
  // Pointer and count are read again for each row, since the store can change between two ticks.
  m_favs = m_store->favourites;
  m_count = m_store->favouriteCount;
  if (!list || i < 0 || i >= m_count || !m_favs[i]) return;
  const TFavouriteRecord& film = *m_favs[i];

  // The reference holds the row until the list has taken it at the end.
  TRef content(m_rowLook->newRow());
  auto* row = content.as<TContainer>();

  TRef poster(m_store->loadFavouritePoster(film.MovieIdx, 90, 128));
  // The film's own poster is fitted to 90 by 128 in a label of 94 by 132, which leaves a grey edge
  // of 2 pixels round a full-sized one. The placeholder gets no grey background.
  TImageLabel* posterLabel = applook::imageLabel(0, 0, 94, 132, poster ? poster.as<TImage>() : image(kPlaceholder));
  posterLabel->setAlignment(18);
  if (poster) posterLabel->setBackgroundForState(m_posterBackground.as<TBackground>(), TComponent::BG_NORMAL);
  row->add(posterLabel);
  using Row = applook::FilmRowLook;
  m_rowLook->addText(row, 108, 10, 300, 42, text(film.GroupTitle), Row::TITLE);
  m_rowLook->addText(row, 108, 50, 356, 34, text(film.HeroName), Row::CAST);
  // Here the stars are half the whole points, truncated.
  m_rowLook->addStars(row, film.AverageSpoint, applook::StarRounding::Down);

  auto* mark = new TImageLabel();
  // onDeleteMark subtracts kMarkIdBase again to find the film, so this id has to follow the row's
  // place; deleteFavourite renumbers it when rows move up.
  mark->setId(static_cast<uint32_t>(kMarkIdBase + i));
  mark->setBounds(422, 12, 42, 40);
  mark->setFocusable(true);
  mark->setImage(image(kMark), false, false);
  mark->setImage(image(kMarkFocused), true, false);
  // Rows can be built while edit mode is on, so a new mark takes the present mode and does not
  // wait for setEditMode.
  mark->setVisible(m_editMode != 0);
  row->add(mark);
  if (i < static_cast<int>(m_deleteMarks.size())) m_deleteMarks[static_cast<size_t>(i)].assign(mark);

  const int id = kRowIdBase + i;
  row->setId(static_cast<uint32_t>(id));
  list->addItem(row, nullptr, id, true);
  list->repaint();
  TMainApplication::getInstance()->repaint();
}

// Parks the rows in m_pinned and empties the list. m_builtCount is left alone; callers that go on
// using the page set it to 0 themselves.
void TPageScrap::clearList() {
  TList* list = getList();
  if (list && list->getChildCount() > 0) {
    // A row may be the one whose event is running: it stays until then.
    for (int i = 0; i < list->getChildCount(); ++i) m_pinned.emplace_back(list->getChildAt(i));
    list->removeAllChildren();
  }
  m_deleteMarks.clear();
}

// Destroys rows nothing else holds, so it may run only when no event of such a row is still being
// handled.
void TPageScrap::releasePinned() { m_pinned.clear(); }

// Climbs from the component to the child that sits directly in the list: a poster label leads to
// its row, and the row's index is the result. A component outside the list gives -1.
int TPageScrap::rowOf(TComponent* component) const {
  TList* list = getList();
  if (!list) return -1;
  for (TComponent* c = component; c; c = c->getParent())
    if (c->getParent() == list) return list->indexOfChild(c);
  return -1;
}

// --- Handlers ----------------------------------------------------------------

int TPageScrap::onDeleteMark(TEvent& event) {
  // The mark at that place, and no other.
  const int k = static_cast<int>(event.getComponent()->getId()) - kMarkIdBase;
  // getDeleteMark gives null for an index out of range. Comparing the component as well turns away
  // the mark of a removed row, which keeps its old id while another mark has taken over its place.
  if (k < m_count && getDeleteMark(k) == event.getComponent()) deleteFavourite(k);
  return 1;
}

int TPageScrap::onRow(TEvent& event) {
  TList* list = getList();
  // The place is read from the list and not from the row's id, because deleteFavourite renumbers
  // the marks but leaves the row ids as they were.
  int index = rowOf(event.getComponent());
  // When the event's component is not inside a row, the focused row is taken.
  if (index < 0 && list) index = list->getFocusIndex();
  if (index < 0 || index >= m_store->favouriteCount) return 0;
  // A row can be chosen while others are still coming; a further tick would fill the list that is
  // emptied below.
  m_buildTimer.stop();
  // Kind 3 is the favourites list, next to the kinds 0 to 2 that TPageMovieWideInfo uses for its
  // tabs.
  m_store->detailListKind = 3;
  m_store->detailIndex = index;
  clearList();
  m_builtCount = 0;
  TMainApplication::getInstance()->showPage(PAGE_MOVIE_INFO_DETAIL, 1);
  return 0;
}

int TPageScrap::onHome() {
  TMainApplication::getInstance()->showPage(PAGE_MOVIE_INFO, 1);
  return 0;
}

int TPageScrap::onReserve() {
  TMainApplication* app = TMainApplication::getInstance();
  // Written before closePage, and app is kept in a local, so that no member of this page is needed
  // once it has been closed.
  m_store->keepListPosition = 1;
  app->closePage(PAGE_SCRAP, 0);
  app->showPage(PAGE_RSV, 1);
  return 0;
}

int TPageScrap::onEdit() {
  m_editMode = 1 - m_editMode;
  setEditMode(m_editMode);
  getForm()->repaint();
  return 0;
}

int TPageScrap::onDeleteAll() {
  // Nothing is deleted here; the answer arrives in onDeleteAllAnswered through the box id.
  showMessage(3, kDeleteAllBox, kDeleteAllText, 3, 0);
  return 0;
}

void TPageScrap::deleteFavourite(int k) {
  if (!m_favs || k < 0 || k >= m_count || !m_favs[k]) return;
  // The loop below needs the number of marks before the removal, and removeFavourite changes the
  // store's count.
  const int oldCount = m_count;
  m_store->removeFavourite(m_favs[k]->MovieIdx);
  if (TList* list = getList(); list && k < list->getChildCount()) {
    // The mark's own event is running inside this row.
    m_pinned.emplace_back(list->getChildAt(k));
    list->removeChildAt(k);
  }
  // The marks behind the removed row move up one place in both id and slot. With four rows and k =
  // 1, marks 2 and 3 get the ids kMarkIdBase + 1 and + 2 and the slots 1 and 2; the last slot is
  // then dropped.
  for (int j = k + 1; j < oldCount && j < static_cast<int>(m_deleteMarks.size()); ++j) {
    if (auto* mark = m_deleteMarks[j].as<TComponent>()) mark->setId(static_cast<uint32_t>(kMarkIdBase + j - 1));
    m_deleteMarks[j - 1] = m_deleteMarks[j];
  }
  if (!m_deleteMarks.empty() && k < static_cast<int>(m_deleteMarks.size())) m_deleteMarks.pop_back();
  m_favs = m_store->favourites;
  m_count = m_store->favouriteCount;
  showCount(m_count);
  // Brought down with the list, so the next refresh does not take the removal for a list that
  // needs building.
  if (TList* list = getList()) m_builtCount = list->getChildCount();
  showMessage(1, kRemovedBox, kRemovedText, 1, kNoticeMs);
  if (TWindow* form = getForm()) form->repaint();
}

int TPageScrap::onRemovedNoticeClosed() {
  // The mark's event ended before the notice closed, so the row parked by deleteFavourite can go.
  releasePinned();
  if (m_store->favouriteCount > 0) {
    if (TList* list = getList()) list->setScrollPosition(CZimPoint(0, 0));
    showCount(m_store->favouriteCount);
  } else {
    // The last film is gone. Edit mode has to end first, so that a list filled later opens in view
    // mode.
    m_editMode = 0;
    refresh();
  }
  return 0;
}

int TPageScrap::onDeleteAllAnswered(TEvent& event) {
  // An answer other than yes leaves films and edit mode untouched.
  if (event.getArgument() != MB_RESULT_YES) return 0;
  m_editMode = 0;
  m_store->removeAllFavourites();
  m_count = 0;
  showCount(0);
  // With the store empty this takes the branch for no films, which also stops a build under way.
  refresh();
  return 0;
}

// --- Modes and the count -----------------------------------------------------

void TPageScrap::setEditMode(int on) {
  const bool edit = on != 0;
  auto* button = find<TImageLabel>(ids::EditButton);
  if (button) {
    // Swaps the faces but leaves the enabled state alone, which belongs to showEditButton.
    button->setImage(image(edit ? kDone : kEdit), false, false);
    button->setImage(image(edit ? kDoneFocused : kEditFocused), true, false);
  }
  if (TComponent* viewBar = find(ids::ViewBar)) viewBar->setVisible(!edit);
  if (TComponent* editBar = find(ids::EditBar)) editBar->setVisible(edit);
  // The marks are shown or hidden in place, so changing the mode needs no rebuild and keeps the
  // scroll position.
  for (int k = 0; k < m_count && k < static_cast<int>(m_deleteMarks.size()); ++k)
    if (auto* mark = m_deleteMarks[k].as<TComponent>()) mark->setVisible(edit);
  if (TWindow* form = getForm()) form->repaint();
}

void TPageScrap::showCount(int n) {
  if (n < 0) n = 0;
  // There are two digit labels, so 120 films show as 99.
  if (n > 99) n = 99;
  auto digit = [&](int id, int d) {
    if (auto* label = find<TImageLabel>(id)) {
      // Both faces of the label get the same digit, so the number does not change with the label's
      // state.
      label->setImage(image(kDigit0 + d), true, false);
      label->setImage(image(kDigit0 + d), false, false);
      label->setVisible(true);
      label->repaint();
    }
  };
  TComponent* second = find(ids::SecondDigit);
  TComponent* close = find(ids::CloseMarkLabel);
  // A count of 7 puts 7 in the first label, hides the second and sets the closing mark at x 325. A
  // count of 42 shows 4 and 2 and moves the mark 21 pixels right to 346, making room for the
  // second digit.
  if (n < 10) {
    digit(ids::FirstDigit, n);
    if (second) second->setVisible(false);
    if (close) close->setBounds(325, 10, 10, 60);
  } else {
    digit(ids::FirstDigit, n / 10);
    digit(ids::SecondDigit, n % 10);
    if (close) close->setBounds(346, 10, 10, 60);
  }
  if (TComponent* bar = find(ids::TitleBar)) bar->repaint();
}
