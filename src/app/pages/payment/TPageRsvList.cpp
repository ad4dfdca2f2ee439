/*
 * Shows the user's paid bookings one at a time and cancels the one on show. onShow takes the count
 * and the rows from the store, and showReservation writes the row at m_index into panel A. A
 * sideways stroke goes through onRawInput to next or previous, which save the old contents in
 * panel B, refill panel A and slide between the two. Cancelling is a chain: onCancel asks,
 * onAskClosed sends, onCancelled reads the result and onLookedUp settles a lost reply. The rows
 * stay in the store and a look-up replaces them, so m_rows, m_count and m_index have to be renewed
 * together.
 */
#include "app/pages/payment/TPageRsvList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/Cp949Text.h"
#include "base/TColor.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "base/ZimCodes.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/HandsetServices.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvList.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace {

constexpr const char* kDoneText = cp949::text<"예매취소가\n완료되었습니다.">;
// A cancellation whose reply was lost, looked up: the booking still paid.
constexpr const char* kNotCancelledText = cp949::text<"예매가 취소되지 않았습니다.\n다시 시도해 주세요.">;
constexpr const char* kYear = cp949::text<"년 ">;
constexpr const char* kMonth = cp949::text<"월 ">;
constexpr const char* kDay = cp949::text<"일">;
constexpr const char* kScreenSuffix = cp949::text<"관">;

// The poster's place.
constexpr int kPosterWidth = 138;
constexpr int kPosterHeight = 197;

// The parts of both panels, in the order of TPageRsvList::Part.
constexpr uint32_t kParts[2][11] = {
    {PageRsvList::PanelAPoster, PageRsvList::PanelARating, PageRsvList::PanelAMovieName,
     PageRsvList::PanelATheaterName, PageRsvList::PanelADate, PageRsvList::PanelATime, PageRsvList::PanelASeats,
     PageRsvList::PanelAScreen, PageRsvList::PanelABookingNo, PageRsvList::PanelAPlayDate,
     PageRsvList::PanelAPayment},
    {PageRsvList::PanelBPoster, PageRsvList::PanelBRating, PageRsvList::PanelBMovieName,
     PageRsvList::PanelBTheaterName, PageRsvList::PanelBDate, PageRsvList::PanelBTime, PageRsvList::PanelBSeats,
     PageRsvList::PanelBScreen, PageRsvList::PanelBBookingNo, PageRsvList::PanelBPlayDate,
     PageRsvList::PanelBPayment},
};

// A std::string cannot be built from a null pointer, so a missing field of a row becomes an empty
// text.
const char* orEmpty(const char* s) { return s ? s : ""; }

using applook::showImage;

}  // namespace

const PageRecord TPageRsvList::kRecord = {
    .number = PAGE_RSV_LIST,
    .form = PageRsvList::Form,
    .busy = {.cover = PageRsvList::BusyCover, .label = PageRsvList::BusyLabel},
    .fit = {.bar = PageRsvList::BottomBar, .areas = {PageRsvList::PanelA, PageRsvList::PanelB}},
    .clientOptionFlag4 = true,
    .personal = true,
};

// The done and the unknown box share onDoneClosed, so both outcomes close the page. kRefusedBox
// has no entry: after a refusal the page stays open on the booking.
PAGE_EVENTS(TPageRsvList,
            ON_SHOWN(PageRsvList::Form, &TPageRsvList::onRootShown),
            ON_RAW_INPUT(PageRsvList::PanelA, &TPageRsvList::onRawInput),
            ON_SELECT(PageRsvList::Previous, &TPageRsvList::onPrevious),
            ON_SELECT(PageRsvList::Cancel, &TPageRsvList::onCancel),
            ON_MESSAGE_CLOSED(TPageRsvList::kAskBox, &TPageRsvList::onAskClosed),
            ON_MESSAGE_CLOSED(TPageRsvList::kDoneBox, &TPageRsvList::onDoneClosed),
            ON_MESSAGE_CLOSED(TPageRsvList::kUnknownBox, &TPageRsvList::onDoneClosed),
            ON_REQUEST(REQ_CANCEL, &TPageRsvList::onCancelled),
            ON_REQUEST(REQ_MY_RESERVATIONS, &TPageRsvList::onLookedUp));

TPageRsvList::TPageRsvList() = default;

TPageRsvList::~TPageRsvList() {
  // The slide calls back into this object, so it is ended before anything else is taken down.
  endSlide();
  for (int panel = 0; panel < 2; ++panel) {
    showImage(find<TImageLabel>(kParts[panel][POSTER]), nullptr);
    showImage(find<TImageLabel>(kParts[panel][RATING]), nullptr);
    // POSTER and RATING come before NAME and are image labels, so the loop over the texts starts
    // at NAME.
    for (int p = NAME; p < PART_COUNT; ++p)
      if (TLabel* l = label(panel, p)) l->setText(TString(""));
  }
  // The resident number kept for the list and the cancellation goes with
  // the page.
  if (m_store) m_store->endBooking(BookingEnd::PersonalDone);
}

void TPageRsvList::onCreate() {
  if (TComponent* panel = find(PageRsvList::PanelA)) panel->setHasBehavior(true);
  TAppResources* resources = TAppResources::getInstance();
  // The ten digit images have consecutive ids, so the index in m_digitImages is the digit itself.
  for (int d = 0; d < 10; ++d) m_digitImages[d] = TRef(resources->getImage(CommonResource::CountDigit0 + d, 0));
  // Made before the loop below, which uses m_pictures without testing it.
  m_pictures.emplace(PageRsvList::NoPoster, kPosterWidth, kPosterHeight);
  for (int panel = 0; panel < 2; ++panel) {
    if (TLabel* name = label(panel, NAME)) name->setMarqueeMode(4);
    m_pictures->placePoster(find<TImageLabel>(kParts[panel][POSTER]));
  }
}

void TPageRsvList::onShow(int) {
  // Filled before the form goes on the stack: the slide that brings the
  // page in shows the first booking from its first frame.
  m_count = m_store->myReservationCount;
  // A negative count is taken as no bookings, as onLookedUp does too.
  if (m_count < 0) m_count = 0;
  showCount(m_count);
  // With no bookings the panels are left unfilled; next, previous and onCancel return at once on a
  // count of 0.
  if (m_count > 0) {
    m_index = 0;
    // This is a pointer into the store's data, not a copy. It holds until the next look-up, after
    // which onLookedUp takes it anew.
    m_rows = m_store->myReservations;
    showReservation(0, false);
  }
}

// --- Texts -----------------------------------------------------------------------

std::string TPageRsvList::dateText(const char* ymd) {
  // The text is cut at fixed places: 20091205 gives the year 2009, the month 12 and the day 05,
  // with leading zeros kept. Null is tested before strlen reads the text, and characters past the
  // eighth are ignored.
  if (!ymd || std::strlen(ymd) < 8) return "";
  return std::string(ymd, 4) + kYear + std::string(ymd + 4, 2) + kMonth + std::string(ymd + 6, 2) + kDay;
}

std::string TPageRsvList::timeText(const char* hm) {
  // 0930 becomes 09:30. The digits are not checked against a clock, so 2510 comes out as 25:10.
  if (!hm || std::strlen(hm) < 4) return "";
  return std::string(hm, 2) + ":" + std::string(hm + 2, 2);
}

std::string TPageRsvList::screenText(const char* screen) {
  if (!screen || !*screen) return "";
  // Going through a number drops leading zeros: 07 is shown as 7 with the suffix.
  return std::to_string(std::atoi(screen)) + kScreenSuffix;
}

// --- Panels ----------------------------------------------------------------------

TComponent* TPageRsvList::part(int panel, int which) const { return find(kParts[panel][which]); }

// May return null, so each caller tests the label before using it.
TLabel* TPageRsvList::label(int panel, int which) const { return find<TLabel>(kParts[panel][which]); }

// One call does one of two jobs. With copy set it carries what panel A shows over to panel B and
// returns without looking at index; without it, panel A is filled from the row. next and previous
// call it twice, the copy first, because filling panel A overwrites what the twin has to carry
// out.
void TPageRsvList::showReservation(int index, bool copy) {
  if (copy) {
    for (int p : {POSTER, RATING}) {
      auto* from = find<TImageLabel>(kParts[0][p]);
      auto* to = find<TImageLabel>(kParts[1][p]);
      if (!from || !to) continue;
      showImage(to, from->getCurrentImage());
      // The visibility goes along with the image, so a picture hidden in panel A is hidden in its
      // twin too.
      to->setVisible(from->isVisible());
    }
    for (int p = NAME; p < PART_COUNT; ++p) {
      TLabel* from = label(0, p);
      TLabel* to = label(1, p);
      if (from && to) to->setText(from->getText());
    }
    return;
  }
  // Without rows, or with an index outside 0 to m_count - 1, panel A keeps what it shows.
  if (!m_rows || index < 0 || index >= m_count) return;
  const TMyReservationRow& row = m_rows[index];

  if (auto* poster = find<TImageLabel>(kParts[0][POSTER]); poster && m_pictures) {
    m_pictures->showPoster(poster, row.MovieCD);
    poster->setVisible(true);
  }
  if (m_pictures) m_pictures->showGrade(find<TImageLabel>(kParts[0][RATING]), row.RatingCD);
  // The entries stand in the order of Part, so texts[p] belongs to kParts[0][p]. The two empty
  // ones keep the places of POSTER and RATING and are not written. The play date is used twice:
  // cut into year, month and day for DATE, and as it stands for PLAY_DATE. A new Part needs its
  // entry at the same position here.
  const std::string texts[PART_COUNT] = {"",
                                         "",
                                         orEmpty(row.MovieName),
                                         orEmpty(row.TheaterName),
                                         dateText(row.PlayYMD),
                                         timeText(row.StartHM),
                                         orEmpty(row.Seats),
                                         screenText(row.Screen),
                                         orEmpty(row.BookingNo),
                                         orEmpty(row.PlayYMD),
                                         orEmpty(row.PayAmtType)};
  for (int p = NAME; p < PART_COUNT; ++p)
    if (TLabel* l = label(0, p)) l->setText(TString(texts[p].c_str()));
  if (TWindow* form = getForm()) form->repaint();
}

void TPageRsvList::next() {
  if (m_count <= 0) return;
  showReservation(m_index, true);
  // Wraps at the end: with three bookings, index 2 goes on to 0. With a single booking the index
  // stays 0 and startSlide returns without moving anything.
  m_index = m_index + 1 >= m_count ? 0 : m_index + 1;
  showReservation(m_index, false);
  startSlide(1);
}

void TPageRsvList::previous() {
  if (m_count <= 0) return;
  showReservation(m_index, true);
  // Wraps at the start: with three bookings, index 0 goes back to 2.
  m_index = m_index - 1 < 0 ? m_count - 1 : m_index - 1;
  showReservation(m_index, false);
  startSlide(-1);
}

void TPageRsvList::startSlide(int direction) {
  if (m_count <= 1) return;
  TComponent* panelA = find(PageRsvList::PanelA);
  TComponent* panelB = find(PageRsvList::PanelB);
  TWindow* form = getForm();
  // The cast gives null when the form's manager is of another type, which the test below treats
  // like having none.
  auto* manager = form ? dynamic_cast<TAnimationManager*>(form->getAnimationManager()) : nullptr;
  // Panel A already holds the new booking when startSlide is called, so returning here loses the
  // movement but not the content.
  if (!panelA || !panelB || !manager) return;
  // A stroke can come while the last slide is still moving the same two panels. That one is ended
  // first, since m_slide holds one animation at a time.
  endSlide();
  TAnimation* slide = manager->createAnimation(4, panelA, true);
  if (!slide) return;
  m_slide.assign(slide);
  // The twin panel and the direction, 1 from next and -1 from previous, are set before start.
  slide->setParameter(TAnimationParam(4000, panelB));
  slide->setParameter(TAnimationParam(3000, direction));
  slide->setCallback(this);
  slide->setParameter(TAnimationParam(TAnimation::PARAM_FRAME_COUNT, kSlideFrames));
  // When the slide does not start, it is taken out of the manager while m_slide still refers to
  // it, and panel A is shown directly, so the new booking is on view either way.
  if (!slide->start(this, nullptr)) {
    manager->removeAnimation(slide);
    m_slide.release();
    showPanelA();
  }
}

void TPageRsvList::endSlide() {
  auto* slide = m_slide.as<TAnimation>();
  // A slide that is no longer running is not finished again; the reference is dropped in both
  // cases, so m_slide holds no old animation after this call.
  if (slide && slide->getState() == TAnimation::STATE_RUNNING) slide->finish();
  m_slide.release();
}

// Restores the resting state: panel A, which holds the booking at m_index, is visible and its twin
// hidden.
void TPageRsvList::showPanelA() {
  if (TComponent* b = find(PageRsvList::PanelB)) b->setVisible(false);
  if (TComponent* a = find(PageRsvList::PanelA)) a->setVisible(true);
}

bool TPageRsvList::onAnimationStep(void*) {
  showPanelA();
  return false;
}

void TPageRsvList::onAnimationEnd(void*, TObject*) {
  showPanelA();
  m_slide.release();
  // Tied to the end of a slide, so a stroke with a single booking, which starts none, makes no
  // sound here.
  host::playSound("PageChangeSound");
}

TImage* TPageRsvList::getDigitImage(int d) const {
  // A digit outside 0 to 9 gives null instead of reading past the array.
  return d >= 0 && d < 10 ? m_digitImages[d].as<TImage>() : nullptr;
}

void TPageRsvList::showCount(int n) {
  if (n < 0) n = 0;
  // There are three digit labels, so 1200 bookings are shown as 999. m_count is not touched by
  // this limit, and strokes still reach the later rows.
  if (n > 999) n = 999;
  const int digits = n >= 100 ? 3 : n >= 10 ? 2 : 1;
  // One digit stands in the tens label, two in the tens and units labels,
  // three in all three; the closing bracket follows the last.
  const uint32_t labels[3] = {PageRsvList::CountHundreds, PageRsvList::CountTens, PageRsvList::CountUnits};
  // Each value lies between 0 and 9, so it can index m_digitImages directly. 7 gives {0, 7, 7}
  // with the middle one used, 42 gives {0, 4, 2} with the last two used, and 305 gives {3, 0, 5}
  // with all used.
  const int values[3] = {n / 100, digits == 2 ? n / 10 : digits == 3 ? (n / 10) % 10 : n, n % 10};
  const int first = digits == 3 ? 0 : 1;
  for (int i = 0; i < 3; ++i) {
    auto* l = find<TImageLabel>(labels[i]);
    if (!l) continue;
    const bool used = i >= first && i < first + digits;
    l->setVisible(used);
    if (!used) continue;
    showImage(l, m_digitImages[values[i]].as<TImage>());
    // The offset counts from the first label used, so the number starts at kDigitX whatever its
    // length: for 42 the 4 stands at 304 and the 2 at 325.
    l->setBounds(kDigitX + (i - first) * kDigitWidth, 10, kDigitWidth, 60);
  }
  // Moves with the number of digits: 325 after one, 346 after two, 367 after three.
  if (TComponent* close = find(PageRsvList::CountClose)) close->setBounds(kDigitX + digits * kDigitWidth, 10, 10, 60);
}

// --- Input -----------------------------------------------------------------------

int TPageRsvList::onRawInput(TEvent& event) {
  const TEvent* input = rawInputOf(event);
  if (!input || input->getType() != TEvent::TOUCH_EVENT) return 0;
  const CZimPoint point = input->getPoint();
  const int action = input->getSubType();
  if (isTouchPress(action)) {
    m_pressX = point.x;
    m_pressY = point.y;
    // From here on one change of booking is allowed; reaching the distance or letting go ends
    // that.
    m_tracking = true;
  } else if (action == ZIM_TOUCH_RELEASE) {
    m_tracking = false;
  } else if (action == ZIM_TOUCH_MOVE && m_tracking) {
    const int dx = std::abs(point.x - m_pressX);
    const int dy = std::abs(point.y - m_pressY);
    // A move more vertical than horizontal changes nothing but leaves m_tracking on, so the same
    // stroke can still turn sideways and count.
    if (dx >= dy) {
      // The distance has to be passed, not just reached: pressed at x 200, 170 does nothing and
      // 169 brings the next booking. m_tracking is cleared before the change, so further moves of
      // the same press do not skip through more bookings.
      if (point.x < m_pressX - kStrokeDistance) {
        m_tracking = false;
        next();
      } else if (point.x > m_pressX + kStrokeDistance) {
        m_tracking = false;
        previous();
      }
    }
  }
  return 0;
}

int TPageRsvList::onPrevious() {
  TMainApplication::getInstance()->closePage(PAGE_RSV_LIST, 1);
  return 0;
}

int TPageRsvList::onCancel() {
  // There must be a booking to cancel, and no second question is asked while a request is under
  // way.
  if (m_count <= 0 || isBusy()) return 0;
  showMessage(3, kAskBox, payflow::kCancelQuestion, 3, 0);
  return 0;
}

int TPageRsvList::onAskClosed(TEvent& event) {
  // Any answer other than 3 leaves the booking alone. The other two tests make sure that m_index
  // points at a row before it is read below.
  if (event.getArgument() != 3 || !m_rows || m_index >= m_count) return 0;
  const TMyReservationRow& row = m_rows[m_index];
  // Copied into the page's own string, because a look-up replaces the rows and onLookedUp still
  // has to find this booking by its id.
  m_cancelling = orEmpty(row.ReserveId);
  startBusy();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  const int sent = m_store->requestCancel(this, row.MemberName, row.ReserveId, row.BookingNo, row.PlayYMD,
                                          row.StartHM);
  finishUnsent(REQ_CANCEL, sent);
  return 0;
}

int TPageRsvList::onDoneClosed() {
  TMainApplication* app = TMainApplication::getInstance();
  // The page may go away with this call, so what follows uses the local app pointer and no member.
  app->closePage(PAGE_RSV_LIST, 0);
  app->closePage(PAGE_RSV_ID_CHECK, 0);
  return 0;
}

void TPageRsvList::onCancelled(int status) {
  stopBusy();
  // The unknown outcome has its own branch ahead of the plain status < 0, so a lost reply is
  // looked up and not reported as a refusal. The look-up needs the resident number kept in the
  // store, which is why that is not given up before the destructor runs.
  if (status == REQUEST_OK) {
    showMessage(1, kDoneBox, kDoneText, 1, kNoticeMs);
  } else if (status == REQUEST_OUTCOME_UNKNOWN) {
    // The reply was lost: the service's bookings tell whether it cancelled.
    requestUnderBusy(REQ_MY_RESERVATIONS, [&] { return m_store->requestBookingLookup(this, m_store->savedJumin()); });
  } else if (status < 0) {
    // The service's reason; a failure of the connection says so instead.
    showFailureNotice(status, kRefusedBox, kNoticeMs, m_store->serverMessage[0] ? m_store->serverMessage : nullptr,
                      REQ_CANCEL);
  }
}

void TPageRsvList::onLookedUp(int status) {
  stopBusy();
  // The look-up replaced the rows shown: the page takes them anew.
  m_count = std::max(0, m_store->myReservationCount);
  // Taken before the status is tested, so that even after a failed look-up the page does not hold
  // on to the old rows. With no bookings left the pointer is null, which showReservation and
  // onAskClosed test for.
  m_rows = m_count > 0 ? m_store->myReservations : nullptr;
  // Looks for the booking just tried, since its place in the new rows may differ; when it is not
  // among them the first row is chosen.
  m_index = 0;
  for (int i = 0; i < m_count; ++i)
    if (m_cancelling == orEmpty(m_rows[i].ReserveId)) m_index = i;
  if (status != REQUEST_OK) {
    // Not known either way: the page closes, my reservations opened again
    // will show it.
    showMessage(1, kUnknownBox, kCancelUnknownText, 1, kNoticeMs);
    return;
  }
  // The look-up worked and the booking is gone, so the cancellation did go through and ends as in
  // onCancelled.
  if (!m_store->findBooking(m_cancelling.c_str(), false)) {
    showMessage(1, kDoneBox, kDoneText, 1, kNoticeMs);
    return;
  }
  // The booking is still there. The count and the panel are drawn from the new rows, and the
  // notice uses kRefusedBox, whose closing leaves the page open for another try.
  showCount(m_count);
  showReservation(m_index, false);
  if (TWindow* form = getForm()) form->repaint();
  showMessage(1, kRefusedBox, kNotCancelledText, 1, kNoticeMs);
}
