/*
 * Draws a hall twice, as a small overview and as one large picture of lettered cells, and lets the
 * user pick as many seats as there are persons. load asks for the map, onSeatMap builds the
 * overview from it, and the first tap there builds the zoom picture, in which taps toggle seats
 * and drags move the view. Seat codes are pointers into the store's map, so the views and choices
 * built on them must go when the map is freed. confirmSeats sends the choice once its count equals
 * the persons, and onReserved leads to the payment page.
 */
#include "app/pages/booking/TPageRsvSeatsel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TSeatMap.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/CZimPoint.h"
#include "base/TEvent.h"
#include "base/TObjTString.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvSeatsel.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TLabel.h"

namespace {

// Common images: row letters A to Y and digits 0 to 9 of the seat codes;
// overview squares and zoom cells (taken, free, chosen).
constexpr int kLetterImage = CommonResource::SeatRowA;
constexpr int kDigitImage = CommonResource::SeatDigit0;
// The order is that of the TAKEN, FREE and CHOSEN values below, since onCreate loads by index and
// the drawing code picks by enum. The cell images follow the same order.
constexpr int kSeatImages[3] = {CommonResource::SeatTakenSmall, CommonResource::SeatFreeSmall,
                                CommonResource::SeatChosenSmall};
constexpr int kCellImages[3] = {CommonResource::SeatTakenCell, CommonResource::SeatFreeCell,
                                CommonResource::SeatChosenCell};
enum { TAKEN = 0, FREE = 1, CHOSEN = 2 };
constexpr int kSeatIdBase = 2000;

// setZoomMode shows one of these two lists and hides the other; the array sizes given here are
// repeated in the loops of onCreate.
constexpr uint32_t kOverviewOnly[5] = {PageRsvSeatsel::SeatGrid, PageRsvSeatsel::OverviewBar,
                                       PageRsvSeatsel::OverviewHint, PageRsvSeatsel::ScreenMark,
                                       PageRsvSeatsel::Legend};
constexpr uint32_t kZoomOnly[3] = {PageRsvSeatsel::ZoomView, PageRsvSeatsel::ZoomBar, PageRsvSeatsel::ZoomHeader};

constexpr const char* kChooseText = cp949::text<"좌석을 선택해 주세요">;
constexpr const char* kPersonsPrefix = cp949::text<"인원 ">;
constexpr const char* kPersonsUnit = cp949::text<"명">;
constexpr const char* kCountMismatchText = cp949::text<"인원수와 선택 좌석수가\n같아야 합니다.">;
constexpr const char* kHoldFailedText = cp949::text<"좌석확보에 실패했습니다.\n다시 시도해 주십시오">;

// The stylus points the raw-input handler remembers between strokes.
CZimPoint& overviewPress() {
  // One static point serves all instances of the page and outlives each of them; the reference
  // lets onRawInput assign through the call.
  static CZimPoint point;
  return point;
}
CZimPoint& zoomLast() {
  static CZimPoint point;
  return point;
}

}  // namespace

const PageRecord TPageRsvSeatsel::kRecord = {
    .number = PAGE_RSV_SEATSEL,
    .form = PageRsvSeatsel::Form,
    .busy = {.cover = PageRsvSeatsel::BusyCover, .label = PageRsvSeatsel::BusyLabel},
    .clientOptionFlag4 = true,
    .personal = true,
};

PAGE_EVENTS(TPageRsvSeatsel,
            ON_SHOWN(PageRsvSeatsel::Form, &TPageRsvSeatsel::onRootShown),
            ON_RAW_INPUT(PageRsvSeatsel::SeatGrid, &TPageRsvSeatsel::onRawInput),
            ON_RAW_INPUT(PageRsvSeatsel::ZoomView, &TPageRsvSeatsel::onRawInput),
            ON_SELECT(kAnyId, &TPageRsvSeatsel::onCommand),
            ON_WINDOW_CLOSED(kAnyId, &TPageRsvSeatsel::onChildClosed),
            ON_REQUEST(REQ_SEAT_MAP, &TPageRsvSeatsel::onSeatMap),
            ON_REQUEST(REQ_RESERVE_SEATS, &TPageRsvSeatsel::onReserved),
            ON_ANY_REQUEST(&TPageRsvSeatsel::onOtherRequest));

TPageRsvSeatsel::TPageRsvSeatsel() { m_store = TDataStore::getInstance(); }

TPageRsvSeatsel::~TPageRsvSeatsel() {
  if (auto* label = m_personLabel.as<TLabel>()) label->setText(TString(""));
  if (auto* label = m_seatList.as<TLabel>()) label->setText(TString(""));
  resetSeatViews();
  // The store must not keep a pointer to a page that is gone, but a target set by another page
  // since then is left alone.
  if (m_store && m_store->getCompletionTarget() == this) m_store->clearCompletionTarget(this);
}

// --- Creation ----------------------------------------------------------------------

void TPageRsvSeatsel::onCreate() {
  auto* area = find<TContainer>(PageRsvSeatsel::MainArea);
  if (area) area->setOptionFlag4(true);
  m_grid.assign(find<TContainer>(PageRsvSeatsel::SeatGrid));
  m_zoomView.assign(find(PageRsvSeatsel::ZoomView));
  m_panel.assign(find(PageRsvSeatsel::InfoPanel));
  m_seatList.assign(find<TLabel>(PageRsvSeatsel::SeatList));
  m_personLabel.assign(find<TLabel>(PageRsvSeatsel::PersonCount));
  for (int i = 0; i < 5; ++i) m_overviewOnly[i].assign(find(kOverviewOnly[i]));
  for (int i = 0; i < 3; ++i) m_zoomOnly[i].assign(find(kZoomOnly[i]));

  // The panel's face stretches over nine pieces.
  if (TComponent* panel = m_panel.as<TComponent>()) {
    // A new background takes over the picture already set, with margins of 5 pixels on each side;
    // a panel without a picture keeps what it has.
    TBackground* current = panel->getBackgroundForState(TComponent::BG_NORMAL);
    if (current && current->getImage()) {
      auto* face = new TBackground();
      face->setType(2);
      face->setImage(current->getImage(), TRectangle(5, 5, 5, 5));
      panel->setBackgroundForState(face, TComponent::BG_NORMAL);
    }
  }
  // The main area reaches down to the bar, which sits on the task bar; the
  // zoom view's bar takes the same place, the overview's hint stays at the
  // foot of the area.
  TComponent* bar = find(PageRsvSeatsel::OverviewBar);
  if (area && bar) {
    TRectangle a;
    area->getBounds(a);
    const int height = fitAboveBar(area, bar);
    // The zoom bar starts where the fitted area ends: an area at y 50 with a height of 600 puts it
    // at y 650.
    if (TComponent* zoomBar = find(PageRsvSeatsel::ZoomBar)) {
      TRectangle z;
      zoomBar->getBounds(z);
      zoomBar->setBounds(z.getX(), a.getY() + height, z.getWidth(), z.getHeight());
    }
    if (TComponent* hint = find(PageRsvSeatsel::OverviewHint)) {
      TRectangle h;
      hint->getBounds(h);
      hint->setBounds(h.getX(), a.getHeight() - h.getHeight(), h.getWidth(), h.getHeight());
    }
  }
  if (TComponent* header = find(PageRsvSeatsel::ZoomHeader)) header->setBounds(0, 0, 480, 80);

  TAppResources* resources = TAppResources::getInstance();
  for (int i = 0; i < 25; ++i) m_letterImages[i].assign(resources->getImage(kLetterImage + i, 0));
  for (int i = 0; i < 10; ++i) m_digitImages[i].assign(resources->getImage(kDigitImage + i, 0));
  for (int k = 0; k < 3; ++k) {
    // One background per kind is shared by all seats of that kind: choosing a seat only swaps
    // which one it shows, and overviewSeatKind tells the kind by comparing these pointers.
    auto* background = new TBackground();
    background->setType(2);
    TRef image(resources->getImage(kSeatImages[k], 0));
    background->setImage(image.as<TImage>(), TRectangle(0, 0, 0, 0));
    m_seatBackgrounds[k].assign(background);
    m_cellImages[k].assign(resources->getImage(kCellImages[k], 0));
  }
  if (TComponent* grid = m_grid.as<TComponent>()) grid->setHasBehavior(true);
  if (TComponent* view = m_zoomView.as<TComponent>()) {
    view->setHasBehavior(true);
    view->setFocusable(true);
    view->setEnabled(true);
  }
  m_store = TDataStore::getInstance();
}

// Marks the map as due for a reload: until load clears the flag, the closing of a child window
// makes onChildClosed load again.
void TPageRsvSeatsel::onShow(int) { m_store->backToSeats = 1; }

void TPageRsvSeatsel::onFirstShown() {
  m_store->clearSeatCode();
  if (TComponent* grid = m_grid.as<TComponent>()) grid->setHasBehavior(true);
  if (TComponent* view = m_zoomView.as<TComponent>()) view->setHasBehavior(true);
}

// --- Loading ---------------------------------------------------------------------------

int TPageRsvSeatsel::onRootShown() {
  if (!m_initialised) {
    load(true);
    return 0;
  }
  repaintForm();
  TMainApplication::getInstance()->repaint();
  return 0;
}

int TPageRsvSeatsel::onChildClosed() {
  // With the flag clear, the closing of a notice does not reload the map, which would drop the
  // chosen seats.
  if (m_store->backToSeats) load(false);
  return 1;
}

// Drops all that hangs on the old map and asks for a new one. first is set by onRootShown on the
// first showing and adds the person count and the places for chosen seats; a reload keeps both, as
// the arrays are only emptied.
void TPageRsvSeatsel::load(bool first) {
  m_store->backToSeats = 0;
  resetSeatViews();
  // The chosen seats pointed into the map just freed: they go before
  // anything (the seat text of the zoom-mode switch) can read them.
  for (size_t i = 0; i < m_chosenCodes.size(); ++i) {
    m_chosenCodes[i] = nullptr;
    m_chosenColumns[i] = -1;
    m_chosenRows[i] = -1;
  }
  m_chosenCount = 0;
  m_cursorCode = nullptr;
  m_store->clearSeatCode();
  const int sent = m_store->requestSeatMap(this);
  // The busy state starts only for a request that was sent; otherwise no reply would come to end
  // it.
  if (sent == 0) startBusy();
  m_zoomBuilt = 0;
  setZoomMode(0);
  updateSeatInfo();
  if (!first) return;

  m_zoomBuilt = 0;
  setZoomMode(0);
  const TReservation& r = m_store->reservation;
  // A missing count adds 0: "2" adults and "1" kid give 3, "2" adults without a kid count give 2.
  m_personCount = (r.AdultCount ? std::atoi(r.AdultCount) : 0) + (r.KidCount ? std::atoi(r.KidCount) : 0);
  // The count sizes the three arrays below, and a negative one would turn into a huge size_t.
  if (m_personCount < 0) m_personCount = 0;
  m_chosenCount = 0;
  m_chosenCodes.assign(static_cast<size_t>(m_personCount), nullptr);
  m_chosenColumns.assign(static_cast<size_t>(m_personCount), 0);
  m_chosenRows.assign(static_cast<size_t>(m_personCount), 0);
  m_seatMap = &m_store->seatMap;
  buildSeatGrid();
  repaintForm();
  TMainApplication::getInstance()->repaint();
  m_initialised = 1;
  // A map that cannot be asked for shows nothing; the overview stays empty.
  if (sent != 0) m_store->releaseConnection();
}

void TPageRsvSeatsel::freeSeatGrid() {
  // The seats go together with the code pointers into the store's map; resetSeatViews calls this
  // before it frees that map.
  m_seats.clear();
  m_codePointers.clear();
}

void TPageRsvSeatsel::resetSeatViews() {
  freeSeatGrid();
  m_store->freeSeatMap();
  if (auto* grid = m_grid.as<TContainer>()) {
    for (int i = 0; i < grid->getChildCount(); ++i)
      if (auto* child = dynamic_cast<TContainer*>(grid->getChildAt(i))) child->removeAllChildren();
    grid->removeAllChildren();
  }
  // The zoom image goes with the map its cells point into; the screen's own
  // graphics are left alone.
  if (TComponent* view = m_zoomView.as<TComponent>()) view->setBackgroundForState(nullptr, TComponent::BG_FOCUSABLE);
  // The view has let go of the picture above, so the graphics and the image can follow. With
  // m_zoomBuilt at 0 the next tap on the overview builds them anew.
  m_zoomGraphics.release();
  m_zoomImage.release();
  m_zoomBuilt = 0;
}

// The guarded read of the map: a place outside it, or a missing row, gives 0, which the callers
// treat like a gap. 'Y' is a free seat, 'N' a taken one.
char TPageRsvSeatsel::cellStatus(int row, int column) const {
  const TSeatMap* map = m_seatMap;
  if (!map || !map->status || row < 0 || column < 0 || row >= map->rows || column >= map->columns ||
      !map->status[row])
    return 0;
  return map->status[row][column];
}

void TPageRsvSeatsel::buildSeatGrid() {
  auto* grid = m_grid.as<TContainer>();
  const TSeatMap* map = m_seatMap;
  const int rows = map ? map->rows : 0;
  const int columns = map ? map->columns : 0;
  m_seats.assign(static_cast<size_t>(rows), std::vector<TRef>(static_cast<size_t>(columns)));
  int k = 0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const char status = cellStatus(i, j);
      // Other values are gaps in the hall: no component is made, and the place in m_seats keeps an
      // empty ref.
      if (status != 'Y' && status != 'N') continue;
      auto* seat = new TContainer();
      seat->setId(static_cast<uint32_t>(kSeatIdBase + k++));
      // The position comes from the indices, so gaps keep their room: with a pitch of 10, row 2
      // and column 3 would give x 30 and y 20.
      seat->setBounds(kSeatPitch * j, kSeatPitch * i, kSeatSize, kSeatSize);
      seat->setVisible(true);
      seat->setFocusable(true);
      seat->setBackgroundForState(m_seatBackgrounds[status == 'Y' ? FREE : TAKEN].as<TBackground>(),
                                  TComponent::BG_NORMAL);
      m_seats[i][j].assign(seat);
      if (grid) grid->add(seat);
    }
  }
  if (!grid) return;
  // The grid is centred on x 240: a width of 200 starts at x 140.
  const int width = kSeatPitch * columns;
  if (rows == 0) grid->setBounds(240, kGridY, 0, 40);
  else grid->setBounds(240 - width / 2, kGridY, width, kSeatPitch * rows + 40);
}

TComponent* TPageRsvSeatsel::overviewSeat(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_seats.size())) return nullptr;
  const auto& line = m_seats[row];
  if (column < 0 || column >= static_cast<int>(line.size())) return nullptr;
  return line[column].as<TComponent>();
}

char TPageRsvSeatsel::overviewSeatKind(int row, int column) const {
  TComponent* seat = overviewSeat(row, column);
  if (!seat) return 0;
  TBackground* b = seat->getBackgroundForState(TComponent::BG_NORMAL);
  if (b == m_seatBackgrounds[FREE].as<TBackground>()) return 'Y';
  if (b == m_seatBackgrounds[TAKEN].as<TBackground>()) return 'N';
  if (b == m_seatBackgrounds[CHOSEN].as<TBackground>()) return 'C';
  return 0;
}

void TPageRsvSeatsel::setSeatBackground(int row, int column, int kind) {
  if (TComponent* seat = overviewSeat(row, column)) {
    seat->setBackgroundForState(m_seatBackgrounds[kind].as<TBackground>(), TComponent::BG_NORMAL);
    seat->repaint();
  }
}

// --- The zoom image ------------------------------------------------------------------------

bool TPageRsvSeatsel::buildZoomImage() {
  const TSeatMap* map = m_seatMap;
  const int rows = map ? map->rows : 0;
  const int columns = map ? map->columns : 0;
  // Unusable sizes stop here, before an image is created; the limits are those onSeatMap applies
  // to the reply.
  if (rows <= 0 || columns <= 0 || rows > kMaxRows || columns > kMaxColumns) return false;
  // Local refs hold the image and its graphics until both exist, so a failure leaves the members
  // as they were.
  TRef image(TImage::createImage(columns * kCellWidth, rows * kCellHeight));
  auto* picture = image.as<TImage>();
  TRef graphics(picture ? picture->createGraphics() : nullptr);
  if (!picture || !graphics) return false;
  m_zoomImage = image;
  m_zoomGraphics = graphics;
  auto* g = graphics.as<CZimGraphics>();
  g->setClip(TRectangle(0, 0, columns * kCellWidth, rows * kCellHeight));
  // Each entry is filled before its cell is drawn, because drawCell takes the code from this
  // table. The entries point into the store's map and are not copies.
  m_codePointers.assign(static_cast<size_t>(rows), std::vector<const char*>(static_cast<size_t>(columns), nullptr));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const char status = cellStatus(i, j);
      if (status != 'Y' && status != 'N') continue;
      m_codePointers[i][j] = map->codes && map->codes[i] ? map->codes[i][j] : nullptr;
      drawCell(i, j, m_cellImages[status == 'Y' ? FREE : TAKEN].as<TImage>());
    }
  }
  m_zoomWidth = columns * kCellWidth;
  m_zoomHeight = rows * kCellHeight;
  auto* face = new TBackground();
  face->setType(2);
  face->setImage(picture, TRectangle(0, 0, 0, 0));
  if (TComponent* view = m_zoomView.as<TComponent>()) view->setBackgroundForState(face, TComponent::BG_FOCUSABLE);
  else delete face;
  m_zoomBuilt = 1;
  return true;
}

// Paints over the old cell: the image first and the code on top, since the image covers the code
// painted before. Toggling a seat therefore changes one cell and leaves the rest of the picture
// alone.
void TPageRsvSeatsel::drawCell(int row, int column, TImage* cellImage) {
  auto* g = m_zoomGraphics.as<CZimGraphics>();
  if (!g) return;
  const int x = kCellWidth * column;
  const int y = kCellHeight * row;
  if (cellImage) g->drawImage(CZimPoint(x, y), cellImage, nullptr, 0);
  if (row < static_cast<int>(m_codePointers.size()) && column < static_cast<int>(m_codePointers[row].size()))
    drawSeatCode(x, y, m_codePointers[row][column]);
  if (TComponent* view = m_zoomView.as<TComponent>()) view->repaint();
}

// A code is drawn as a letter and up to two digits: "B07" puts letter image 1 at x + 8, y + 6 and
// the digits 0 and 7 at x + 22 and x + 42, y + 32. Further characters are not drawn.
void TPageRsvSeatsel::drawSeatCode(int x, int y, const char* code) {
  auto* g = m_zoomGraphics.as<CZimGraphics>();
  if (!g || !code) return;
  // A character the images cannot show is left out.
  const char letter = code[0];
  if (letter >= 'A' && letter <= 'Y')
    if (auto* image = m_letterImages[letter - 'A'].as<TImage>()) g->drawImage(CZimPoint(x + 8, y + 6), image, nullptr, 0);
  // An empty code ends here; the loop below would read past its terminator.
  if (letter == 0) return;
  for (int d = 0; d < 2; ++d) {
    const char c = code[1 + d];
    if (c == 0) return;
    if (c >= '0' && c <= '9')
      if (auto* image = m_digitImages[c - '0'].as<TImage>())
        g->drawImage(CZimPoint(x + 22 + 20 * d, y + 32), image, nullptr, 0);
  }
}

void TPageRsvSeatsel::zoomOffsetFor(int x, int y, int* ox, int* oy) const {
  *ox = std::min(3 * x, m_zoomWidth - kZoomViewWidth);
  *oy = std::min(3 * y, m_zoomHeight - kZoomViewHeight);
}

// --- Touches ---------------------------------------------------------------------------------

int TPageRsvSeatsel::onRawInput(TEvent& event) {
  const TEvent* input = rawInputOf(event);
  TComponent* source = event.getComponent();
  if (!input || !source || input->getType() != TEvent::TOUCH_EVENT) return 0;
  const CZimPoint p = input->getPoint();
  const int action = input->getSubType();
  // Both views share this handler. The overview acts on release and opens the zoom at the tapped
  // place; the zoom view acts on moves and leaves a tap to onCommand.
  if (source->getId() == PageRsvSeatsel::SeatGrid) {
    if (isTouchPress(action)) {
      overviewPress() = p;
      return 1;
    }
    if (action != ZIM_TOUCH_RELEASE) return 0;
    const CZimPoint& press = overviewPress();
    if (std::abs(press.x - p.x) < kTapRange || std::abs(press.y - p.y) < kTapRange) {
      // The picture is built on the first tap that needs it and kept until resetSeatViews, so
      // going back and forth costs no redraw.
      if (m_zoomBuilt || buildZoomImage()) {
        int ox = 0, oy = 0;
        zoomOffsetFor(p.x, p.y, &ox, &oy);
        // The view is as large as the picture and is pushed left and up to bring the wanted part
        // into the main area. The zoom is three times the overview: a tap at x 100 gives an offset
        // of 300 and a view at x -300, unless the picture's right edge limits it.
        if (TComponent* view = m_zoomView.as<TComponent>()) view->setBounds(-ox, -oy, m_zoomWidth, m_zoomHeight);
        setZoomMode(1);
        repaintForm();
      }
    }
    return 1;
  }
  // The zoom view.
  CZimPoint& last = zoomLast();
  if (isTouchPress(action)) {
    last = p;
    m_zoomPressX = p.x;
    m_zoomPressY = p.y;
    m_dragged = 0;
    return 0;
  }
  if (action != ZIM_TOUCH_MOVE) return 0;
  // A jitter below the threshold in both directions is ignored, and last stays where it was, so a
  // slow drag still adds up to a move.
  if (std::abs(last.x - p.x) < kDragThreshold && std::abs(last.y - p.y) < kDragThreshold) return 1;
  TComponent* view = m_zoomView.as<TComponent>();
  TRectangle before;
  if (view) {
    view->getBounds(before);
    view->setBounds(before.getX() + p.x - last.x, before.getY() + p.y - last.y, m_zoomWidth, m_zoomHeight);
  }
  // The fill is settled before the repaint, as the move may just have uncovered a part of the
  // form.
  updateFormFill();
  repaintDraggedView(view ? &before : nullptr);
  last = p;
  m_dragged = 1;
  return 1;
}

// --- Choosing --------------------------------------------------------------------------------

bool TPageRsvSeatsel::isSeatChosen(int column, int row) {
  // The cell becomes the cursor even when the answer is no; toggleSeat relies on m_cursorCode
  // being set here. The column comes first in the parameters, unlike in the drawing methods.
  m_cursorRow = row;
  m_cursorColumn = column;
  if (row < 0 || column < 0 || row >= static_cast<int>(m_codePointers.size()) ||
      column >= static_cast<int>(m_codePointers[row].size())) {
    m_cursorCode = nullptr;
    return false;
  }
  m_cursorCode = m_codePointers[row][column];
  // Codes are compared by pointer, which works because the chosen ones were taken from this same
  // table.
  for (int i = 0; i < m_chosenCount; ++i)
    if (m_chosenCodes[i] == m_cursorCode) return true;
  return false;
}

void TPageRsvSeatsel::toggleSeat() {
  // Integer division turns the press into a cell: with cells 60 wide, x 130 gives column 2. It
  // also turns -5 into column 0, hence the test for negative points below.
  const int column = m_zoomPressX / kCellWidth;
  const int row = m_zoomPressY / kCellHeight;
  if (m_zoomPressX < 0 || m_zoomPressY < 0 || cellStatus(row, column) != 'Y') return;
  if (!isSeatChosen(column, row)) {
    // A free cell without a code cannot be named in the request, so it is not taken up.
    if (!m_cursorCode) return;
    // All persons have a seat: the tap changes no seat, and one must be dropped first.
    if (m_chosenCount >= m_personCount) {
      repaintForm();
      return;
    }
    m_chosenCodes[m_chosenCount] = m_cursorCode;
    m_chosenColumns[m_chosenCount] = column;
    m_chosenRows[m_chosenCount] = row;
    drawCell(row, column, m_cellImages[CHOSEN].as<TImage>());
    setSeatBackground(row, column, CHOSEN);
    ++m_chosenCount;
  } else {
    const int places = static_cast<int>(m_chosenCodes.size());
    for (int i = 0; i < places; ++i) {
      if (m_chosenCodes[i] != m_cursorCode) continue;
      m_chosenCodes[i] = nullptr;
      m_chosenColumns[i] = -1;
      m_chosenRows[i] = -1;
    }
    // The seats after the dropped one move up, so the rest keep their order.
    for (int i = 0; i + 1 < places; ++i) {
      // Each null changes places with its right neighbour, so the hole travels to the end: null,
      // B, C becomes B, null, C and then B, C, null.
      if (m_chosenCodes[i] != nullptr) continue;
      m_chosenCodes[i] = m_chosenCodes[i + 1];
      m_chosenColumns[i] = m_chosenColumns[i + 1];
      m_chosenRows[i] = m_chosenRows[i + 1];
      m_chosenCodes[i + 1] = nullptr;
      m_chosenColumns[i + 1] = -1;
      m_chosenRows[i + 1] = -1;
    }
    drawCell(row, column, m_cellImages[FREE].as<TImage>());
    setSeatBackground(row, column, FREE);
    --m_chosenCount;
  }
  updateSeatInfo();
  repaintForm();
}

std::vector<std::string> TPageRsvSeatsel::chosenCodes() const {
  std::vector<std::string> out;
  for (int i = 0; i < m_chosenCount; ++i) out.emplace_back(m_chosenCodes[i] ? m_chosenCodes[i] : "");
  return out;
}

void TPageRsvSeatsel::clearChosenSeats() {
  if (m_chosenCount == 0) return;
  for (int i = 0; i < m_chosenCount; ++i) {
    m_chosenCodes[i] = nullptr;
    // drawCell reads the code from m_codePointers, so clearing the choice above does not keep it
    // from writing the seat's code again.
    drawCell(m_chosenRows[i], m_chosenColumns[i], m_cellImages[FREE].as<TImage>());
    setSeatBackground(m_chosenRows[i], m_chosenColumns[i], FREE);
  }
  m_chosenCount = 0;
  updateSeatInfo();
}

void TPageRsvSeatsel::updateSeatInfo() {
  auto* list = m_seatList.as<TLabel>();
  TComponent* panel = m_panel.as<TComponent>();
  TRectangle b;
  // The label's size is read before either branch moves it: the zoom mode centres it in the 60
  // pixel panel, so a height of 40 gives y 10.
  if (list) list->getBounds(b);
  std::string text;
  if (m_zoomMode) {
    if (panel) panel->setBounds(0, 0, 480, 60);
    if (list) list->setBounds(b.getX(), (60 - b.getHeight()) / 2, b.getWidth(), b.getHeight());
    if (auto* persons = m_personLabel.as<TLabel>()) {
      const std::string count = std::string(kPersonsPrefix) + std::to_string(m_chosenCount) + "/" +
                                std::to_string(m_personCount) + kPersonsUnit;
      persons->setText(TString(count.c_str()));
      persons->repaint();
    }
  } else {
    text = kChooseText;
    if (panel) panel->setBounds(0, 0, 480, 60);
    if (list) list->setBounds(0, -5, b.getWidth(), b.getHeight());
  }
  if (m_chosenCount > 0) {
    text.clear();
    for (int i = 0; i < m_chosenCount; ++i) {
      // Eight codes fill a line: the break after index 7 replaces the space before index 8, so ten
      // seats read as eight codes, a new line and two codes.
      if (i > 0 && i != 8) text += ' ';
      text.append(m_chosenCodes[i] ? m_chosenCodes[i] : "", 0, 3);
      if (i == 7) text += '\n';
    }
  }
  if (list) {
    list->setText(TString(text.c_str()));
    list->repaint();
  }
  if (panel) panel->repaint();
}

void TPageRsvSeatsel::setZoomMode(int flag) {
  m_zoomMode = flag ? 1 : 0;
  for (auto& c : m_zoomOnly)
    if (TComponent* component = c.as<TComponent>()) component->setVisible(m_zoomMode != 0);
  for (auto& c : m_overviewOnly)
    if (TComponent* component = c.as<TComponent>()) component->setVisible(m_zoomMode == 0);
  updateFormFill();
  updateSeatInfo();
}

void TPageRsvSeatsel::updateFormFill() {
  // While the opaque zoom image covers the whole main area, the form's own
  // fill below it would only be painted over again each frame of a drag.
  // The form then shows a hidden background in every state: without one of
  // its own, the window look would paint the skin's background instead.
  TWindow* form = getForm();
  TComponent* view = m_zoomView.as<TComponent>();
  TComponent* area = find(PageRsvSeatsel::MainArea);
  bool covered = false;
  if (m_zoomMode && m_zoomBuilt && view && area) {
    TRectangle v, a;
    view->getBounds(v);
    area->getBounds(a);
    // All four edges have to be covered: with an area 480 wide, a view 600 wide covers it at x
    // -100 (right edge 500) but not at x -150 (right edge 450).
    covered = v.getX() <= 0 && v.getY() <= 0 && v.getX() + v.getWidth() >= a.getWidth() &&
              v.getY() + v.getHeight() >= a.getHeight();
  }
  // Nothing happens without a change of state. A second pass while covered would save the hidden
  // background over the saved ones and lose the form's own.
  if (!form || covered == (m_formFillOff != 0)) return;
  constexpr int kStates[] = {TComponent::BG_NORMAL, TComponent::BG_FOCUSED, TComponent::BG_FOCUSABLE,
                             TComponent::BG_DISABLED};
  if (covered) {
    if (!m_hiddenFill) {
      auto* hidden = new TBackground();
      hidden->setType(4);
      m_hiddenFill = hidden;
    }
    for (int i = 0; i < 4; ++i) {
      m_formFill[i] = form->getBackgroundForState(kStates[i]);
      form->setBackgroundForState(m_hiddenFill.as<TBackground>(), kStates[i]);
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      form->setBackgroundForState(m_formFill[i].as<TBackground>(), kStates[i]);
      m_formFill[i].release();
    }
  }
  m_formFillOff = covered ? 1 : 0;
}

void TPageRsvSeatsel::repaintDraggedView(const TRectangle* before) {
  // A drag changes only what the zoom view shows of the main area below the
  // opaque header: the header, the panel and texts over it and the bar
  // below the area stay as they are.
  TComponent* area = find(PageRsvSeatsel::MainArea);
  if (!area) {
    repaintForm();
    return;
  }
  TRectangle a;
  area->getBounds(a);
  int top = 0;
  TComponent* header = find(PageRsvSeatsel::ZoomHeader);
  TComponentUi* look = header ? header->getUi() : nullptr;
  TBackground* fill = look ? look->getBackground(header) : nullptr;
  // Only a visible header with a type 1 fill at full alpha is left out of the repaint, because the
  // moved picture could show through another one. With the bounds set in onCreate, 480 by 80, the
  // part to repaint starts at y 80.
  if (header && header->isVisible() && fill && fill->getType() == 1 && fill->getAlpha() == 255) {
    TRectangle h;
    header->getBounds(h);
    if (h.getX() <= 0 && h.getY() <= 0 && h.getRight() >= a.getWidth()) top = std::max(0, h.getBottom());
  }
  if (top >= a.getHeight()) return;
  const TRectangle shown(0, top, a.getWidth(), a.getHeight() - top);
  // Where the opaque zoom picture alone fills that part before the move and
  // after it, the pixels on the screen move with it and only the edge the
  // move exposes is painted.
  if (before && scrollsWithView(*before, shown)) {
    TRectangle now;
    m_zoomView.as<TComponent>()->getBounds(now);
    CZimPoint origin(0, 0);
    area->getAbsolutePosition(origin);
    // shown is relative to the area; its place on the screen adds the area's origin, so y 80 in an
    // area at y 50 becomes 130.
    TRectangle onScreen = shown;
    onScreen.moveTo(CZimPoint(origin.x + shown.getX(), origin.y + shown.getY()));
    TWindow* form = getForm();
    TWindowStack* stack = form ? form->getWindowStack() : nullptr;
    if (stack && stack->scrollArea(form, onScreen, now.getX() - before->getX(), now.getY() - before->getY())) return;
  }
  area->repaintRect(shown);
}

bool TPageRsvSeatsel::scrollsWithView(const TRectangle& before, const TRectangle& shown) {
  TComponent* view = m_zoomView.as<TComponent>();
  auto* picture = m_zoomImage.as<TImage>();
  // Shifting pixels is right only if the screen shows the bare picture: an alpha plane lets the
  // ground through, a busy cover lies on top, and suspended painting may have left the screen
  // behind the view's bounds.
  if (!m_zoomMode || !m_zoomBuilt || !view || !view->isVisible() || !picture || picture->getAlphaPlane() || isBusy() ||
      TMainApplication::getInstance()->isPaintingSuspended())
    return false;
  // Nothing else of the main area is shown there while the view is.
  for (const auto& c : m_overviewOnly)
    if (TComponent* component = c.as<TComponent>(); component && component->isVisible()) return false;
  TRectangle now;
  view->getBounds(now);
  auto covers = [&](const TRectangle& v) {
    return v.getX() <= shown.getX() && v.getY() <= shown.getY() && v.getRight() >= shown.getRight() &&
           v.getBottom() >= shown.getBottom();
  };
  // Before, because the shifted pixels must have come from the picture; now, because the edge left
  // open must be filled from it.
  return covers(before) && covers(now);
}

void TPageRsvSeatsel::repaintForm() {
  updateFormFill();
  if (TWindow* form = getForm()) form->repaint();
}

// --- Commands ----------------------------------------------------------------------------------

int TPageRsvSeatsel::onCommand(TEvent& event) {
  TComponent* source = event.getComponent();
  if (!source) return 0;
  TMainApplication* app = TMainApplication::getInstance();
  switch (source->getId()) {
    case PageRsvSeatsel::ZoomView:
      // A stroke that moved the view is no choice; the next press clears m_dragged.
      if (!m_dragged) toggleSeat();
      break;
    case PageRsvSeatsel::Confirm: confirmSeats(); break;
    case PageRsvSeatsel::Back:
      app->closePage(PAGE_RSV_SEATSEL, 0);
      app->showPage(PAGE_RSV_COUNT, 0);
      break;
    case PageRsvSeatsel::DropSeats:
      // Leaving the zoom keeps its picture, so clearChosenSeats still redraws the dropped cells in
      // it for the next tap on the overview.
      setZoomMode(0);
      clearChosenSeats();
      repaintForm();
      break;
    case PageRsvSeatsel::KeepSeats:
      setZoomMode(0);
      repaintForm();
      break;
    case PageRsvSeatsel::Home:
      goHome();
      break;
    default: break;
  }
  return 0;
}

void TPageRsvSeatsel::confirmSeats() {
  // One hold at a time: the focused button's key as well as a tap.
  if (isBusy()) return;
  // No booking without persons: the counts come from the page before.
  if (m_chosenCount != m_personCount || m_personCount <= 0) {
    showMessage(1, kSeatBox, kCountMismatchText, 1, kSeatNoticeMs);
    return;
  }
  startBusy();
  std::string seats;
  for (int i = 0; i < m_chosenCount; ++i) {
    // The codes are joined by commas without spaces, each cut to three characters: "A01,A02".
    if (i > 0) seats += ',';
    seats.append(m_chosenCodes[i] ? m_chosenCodes[i] : "", 0, 3);
  }
  m_store->setSeatCode(seats.c_str());
  finishUnsent(REQ_RESERVE_SEATS, m_store->requestReserveSeats(this, seats.c_str(), m_personCount));
}

// --- Completions -------------------------------------------------------------------------------

bool TPageRsvSeatsel::commonFailure(int type, int status) {
  // True means that the notice is already up. For other failures the busy state has ended but the
  // result is false, so onSeatMap and onReserved test for a negative status again and show their
  // own notice.
  if (status >= 0) return false;
  stopBusy();
  repaintForm();
  // A hold whose reply was lost has its own notice: the seats may be held,
  // nothing is paid, and confirming again takes the place of that hold.
  if (status == REQUEST_STORAGE_FULL || isNetworkFailure(status) || status == REQUEST_OUTCOME_UNKNOWN) {
    showFailureNotice(status, kFailureBox, kFailureMs, nullptr, type);
    return true;
  }
  return false;
}

void TPageRsvSeatsel::onSeatMap(int status) {
  if (commonFailure(REQ_SEAT_MAP, status)) return;
  stopBusy();
  if (status < 0) {
    // A refused or unreadable map: the service's word, not an empty hall.
    showFailureNotice(status, kFailureBox, kFailureMs, m_store->serverMessage);
    return;
  }
  const TSeatMap& map = m_store->seatMap;
  if (map.rows <= 0 || map.columns <= 0 || map.rows > kMaxRows || map.columns > kMaxColumns) {
    // A hall the seat codes cannot name, or none at all.
    m_store->freeSeatMap();
    showFailureNotice(REQUEST_REFUSED, kFailureBox, kFailureMs);
    return;
  }
  m_seatMap = &m_store->seatMap;
  // The grid laid out by load goes before the new one, or its components would stay in the
  // container beside the new seats.
  freeSeatGrid();
  if (auto* grid = m_grid.as<TContainer>()) grid->removeAllChildren();
  buildSeatGrid();
  repaintForm();
  TMainApplication::getInstance()->repaint();
}

void TPageRsvSeatsel::onReserved(int status) {
  if (commonFailure(REQ_RESERVE_SEATS, status)) return;
  stopBusy();
  setZoomMode(0);
  if (status < 0) {
    // An empty server message falls back to the page's own text, so the notice is not blank.
    const char* message = m_store->serverMessage[0] ? m_store->serverMessage : kHoldFailedText;
    showMessage(1, kSeatBox, message, 1, kSeatNoticeMs);
    return;
  }
  TMainApplication* app = TMainApplication::getInstance();
  // Only REQUEST_OK opens the payment page; another status that is not negative leaves this page
  // open and repaints it.
  if (status == REQUEST_OK) {
    app->closePage(PAGE_RSV_SEATSEL, 0);
    app->showPage(PAGE_RSV_PAY_INFO, 1);
    return;
  }
  repaintForm();
  app->repaint();
}

void TPageRsvSeatsel::onOtherRequest(int type, int status) { commonFailure(type, status); }

TImage* TPageRsvSeatsel::getZoomImage() const { return m_zoomImage.as<TImage>(); }
