/*
 * Sums up the booking about to be paid and leads on to the ways of paying. onShow calls
 * showSummary, which reads the store's reservation afresh and also decides which payment buttons
 * appear and where. The select handlers then open the phone or card page, go home or, after a
 * question, return to the seats with a flag left in the store. onCreate has to come before the
 * first show, because it makes the m_pictures that draw the poster and the rating.
 */
#include "app/pages/payment/TPageRsvPayInfo.h"

#include <cstdlib>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/Cp949Text.h"
#include "base/TColor.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvPayInfo.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace {

constexpr const char* kBackToSeatsText = cp949::text<
    "좌석 선택 단계로 이동하시면,\n기존에 선택하신 좌석으로\n예매하실 수 없습니다.\n좌석 선택 단계로 이동 하시겠습니까?">;
constexpr const char* kWon = cp949::text<"원">;

// Where the payment buttons stand in their area: the first and the second
// place.
constexpr int kFirstButtonY = 60;
// The first place plus one button height, 60 + 76, so the two buttons stand edge to edge. A change
// to either of those has to be carried over here.
constexpr int kSecondButtonY = 136;
constexpr int kButtonHeight = 76;

// Reservation fields may be null, which neither std::string nor atoi accepts; an empty text makes
// atoi give 0.
const char* orEmpty(const char* s) { return s ? s : ""; }

}  // namespace

// No busy cover is named here, as the handlers of this page open other pages and send no request.
const PageRecord TPageRsvPayInfo::kRecord = {
    .number = PAGE_RSV_PAY_INFO,
    .form = PageRsvPayInfo::Form,
    .fit = {.bar = PageRsvPayInfo::BottomBar},
    .clientOptionFlag4 = true,
    .personal = true,
};

// The raw input handler is registered for any id, so a key is filtered whichever component it
// arrives for, while each select belongs to one button.
PAGE_EVENTS(TPageRsvPayInfo,
            ON_SHOWN(PageRsvPayInfo::Form, &TPageRsvPayInfo::onShown),
            ON_RAW_INPUT(kAnyId, &TPageRsvPayInfo::onRawInput),
            ON_SELECT(PageRsvPayInfo::BackToSeats, &TPageRsvPayInfo::onBackToSeats),
            ON_SELECT(PageRsvPayInfo::PayPhone, &TPageRsvPayInfo::onPhoneBill),
            ON_SELECT(PageRsvPayInfo::PayCard, &TPageRsvPayInfo::onCard),
            ON_SELECT(PageRsvPayInfo::Home, &TPageRsvPayInfo::onHome),
            ON_MESSAGE_CLOSED(TPageRsvPayInfo::kBackToSeatsBox, &TPageRsvPayInfo::onBackToSeatsClosed));

TPageRsvPayInfo::TPageRsvPayInfo() = default;

TPageRsvPayInfo::~TPageRsvPayInfo() {
  // The poster, the rating and the six labels below are those showSummary fills, so the booking's
  // details are taken off the form with the page. A field added there belongs in these lists too.
  for (uint32_t id : {PageRsvPayInfo::Poster, PageRsvPayInfo::Rating}) applook::showImage(find<TImageLabel>(id), nullptr);
  for (uint32_t id : {PageRsvPayInfo::MovieName, PageRsvPayInfo::TheaterName, PageRsvPayInfo::Date,
                      PageRsvPayInfo::ScreenTime, PageRsvPayInfo::Seats, PageRsvPayInfo::Total})
    if (auto* l = find<TLabel>(id)) l->setText(TString(""));
}

void TPageRsvPayInfo::onCreate() {
  m_buttonFaces[0].assign(applook::rowFace());
  m_buttonFaces[1].assign(applook::focusFace());
  for (uint32_t id : {PageRsvPayInfo::PayPhone, PageRsvPayInfo::PayCard})
    if (TComponent* button = find(id)) {
      // Both buttons share the same two faces, which the page holds in m_buttonFaces.
      button->setBackgroundForState(m_buttonFaces[0].as<TBackground>(), TComponent::BG_FOCUSABLE);
      button->setBackgroundForState(m_buttonFaces[1].as<TBackground>(), TComponent::BG_FOCUSED);
    }
  m_pictures.emplace(CommonResource::SummaryPosterPlaceholder, kPosterWidth, kPosterHeight);
  if (TWindow* form = getForm()) form->setHasBehavior(true);
}

void TPageRsvPayInfo::onShow(int) { showSummary(); }

void TPageRsvPayInfo::showSummary() {
  // A reference into the store: the summary shows what the reservation holds at this moment.
  const TReservation& r = m_store->reservation;
  if (auto* poster = find<TImageLabel>(PageRsvPayInfo::Poster); poster && m_pictures) {
    m_pictures->placePoster(poster);
    m_pictures->showPoster(poster, r.MovieCode);
  }
  if (auto* name = find<TLabel>(PageRsvPayInfo::MovieName)) {
    name->setMarqueeMode(4);
    name->setText(TString(orEmpty(r.MovieName)));
  }
  if (auto* l = find<TLabel>(PageRsvPayInfo::TheaterName)) l->setText(TString(orEmpty(r.TheaterName)));
  if (auto* l = find<TLabel>(PageRsvPayInfo::Date)) l->setText(TString(payflow::compactDate(r.MovieDate).c_str()));
  if (auto* l = find<TLabel>(PageRsvPayInfo::ScreenTime)) {
    // The two fields are joined as they stand: screen 7 and time 0930 give 7/0930. The slash is
    // there even when both are missing.
    const std::string text = std::string(orEmpty(r.ScreenNum)) + "/" + orEmpty(r.MovieTime);
    l->setText(TString(text.c_str()));
  }
  if (auto* l = find<TLabel>(PageRsvPayInfo::Seats)) l->setText(TString(orEmpty(r.SeatCode)));
  if (auto* l = find<TLabel>(PageRsvPayInfo::Total)) {
    // The total is kept as text and has to become a number before it can be formatted; a missing
    // total is shown as 0.
    const std::string text = std::string(formatThousands(std::atoi(orEmpty(r.TotalMoney)))) + kWon;
    l->setText(TString(text.c_str()));
  }
  if (m_pictures) m_pictures->showGrade(find<TImageLabel>(PageRsvPayInfo::Rating), r.GradeCode);
  // The months are counted with their years, so that a January show seen
  // in December is a later month.
  TComponent* phone = find(PageRsvPayInfo::PayPhone);
  TComponent* card = find(PageRsvPayInfo::PayCard);
  const bool phoneBill = payflow::offersPhoneBill(r.MovieDate);
  if (phone) {
    // Set both ways at each show, so a button hidden for one booking comes back for the next.
    phone->setVisible(phoneBill);
    phone->setBounds(0, kFirstButtonY, 480, kButtonHeight);
  }
  // The card button moves up to 60 when the phone button is hidden, so no gap is left above it;
  // otherwise it stands below it at 136.
  if (card) card->setBounds(0, phoneBill ? kSecondButtonY : kFirstButtonY, 480, kButtonHeight);
  if (TWindow* form = getForm()) form->repaint();
}

int TPageRsvPayInfo::onShown(TEvent& event) {
  // The first shown event is passed on to onRootShown, and later ones for the same page object are
  // dropped.
  if (m_shown) return 0;
  m_shown = true;
  return onRootShown(event);
}

int TPageRsvPayInfo::onRawInput(TEvent& event) {
  const TEvent* input = rawInputOf(event);
  // Returns 1 for a key press and 0 for anything else, so touches still reach the buttons. The
  // null test has to come first, since the event may carry no raw input.
  return input && input->getType() == TEvent::KEY_EVENT && input->getSubType() == TEvent::KEY_DOWN ? 1 : 0;
}

int TPageRsvPayInfo::onBackToSeats() {
  showMessage(3, kBackToSeatsBox, kBackToSeatsText, 3, 0);
  return 0;
}

int TPageRsvPayInfo::onPhoneBill() {
  // This page is not closed here. TPageRsvPhoneStep2 closes it together with itself once the
  // booking is paid.
  TMainApplication::getInstance()->showPage(PAGE_RSV_PHONE_STEP2, 1);
  return 0;
}

int TPageRsvPayInfo::onCard() {
  TMainApplication::getInstance()->showPage(PAGE_RSV_CARD_SORT, 1);
  return 0;
}

int TPageRsvPayInfo::onHome() {
  goHome();
  return 0;
}

int TPageRsvPayInfo::onBackToSeatsClosed(TEvent& event) {
  // An answer other than 3 keeps the user on the summary with the store unchanged.
  if (event.getArgument() != 3) return 0;
  // Set before the seat page is shown, so that the flag is already there when that page opens.
  m_store->backToSeats = 1;
  TMainApplication* app = TMainApplication::getInstance();
  // The page may go away with this call, so the next line works through the local app pointer and
  // touches no member.
  app->closePage(PAGE_RSV_PAY_INFO, 0);
  app->showPage(PAGE_RSV_SEATSEL, 0);
  return 0;
}
