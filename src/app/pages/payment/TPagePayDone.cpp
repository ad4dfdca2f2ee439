/*
 * Shows the result of a paid booking from the reservation and payment kind in the shared data
 * store, then leaves for home. The page keeps no copy of the booking: onShow fetches the store and
 * showSummary writes the labels from it. The card page ends the booking before it opens this one,
 * so the reservation's texts must outlast that call. Both buttons and the back key meet in onEnd.
 */
#include "app/pages/payment/TPagePayDone.h"

#include <cstdlib>

#include "app/data/AppHelpers.h"

#include <string>

#include "app/data/TDataStore.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/Cp949Text.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvMovieInfo.h"
#include "ui/TWindow.h"
#include "widgets/TLabel.h"

namespace {

// personsText puts the counts between these pieces, so kYouths begins with the unit that closes
// the adults' count.
constexpr const char* kAdults = cp949::text<"어른:">;
constexpr const char* kYouths = cp949::text<"명 청소년:">;
constexpr const char* kPersons = cp949::text<"명">;
constexpr const char* kWon = cp949::text<"원">;
constexpr const char* kPhoneKind = cp949::text<"휴대폰 결제">;
constexpr const char* kPhoneResult = cp949::text<"휴대폰 결제가 정상처리 되었습니다.">;
constexpr const char* kCardKind = cp949::text<"신용카드 결제">;
constexpr const char* kCardResult = cp949::text<"신용카드 결제가 정상처리 되었습니다.">;

// The store's texts may be null, and building a std::string from null is undefined.
const char* orEmpty(const char* s) { return s ? s : ""; }

}  // namespace

const PageRecord TPagePayDone::kRecord = {
    .number = PAGE_PAY_DONE,
    .form = PageRsvMovieInfo::Form,
    // The back key goes home with the buttons (the page's table).
    .back = PageBack::Page,
    .fit = {.bar = PageRsvMovieInfo::BottomBar, .areas = {PageRsvMovieInfo::MainArea}},
    .clientOptionFlag4 = true,
    .personal = true,
};

PAGE_EVENTS(TPagePayDone,
            ON_SHOWN(PageRsvMovieInfo::Form, &TPagePayDone::onShown),
            ON_SELECT(PageRsvMovieInfo::Home, &TPagePayDone::onEnd),
            ON_SELECT(PageRsvMovieInfo::Done, &TPagePayDone::onEnd),
            ON_BACK_KEY(&TPagePayDone::onEnd));

TPagePayDone::TPagePayDone() = default;

TPagePayDone::~TPagePayDone() = default;

void TPagePayDone::onCreate() {
  if (TWindow* form = getForm()) form->setHasBehavior(true);
  // The frame's corners are drawn 10 pixels deep (the common image's own
  // nine-piece margins).
  m_boxFace.assign(applook::imageBackground(CommonResource::BoxBackground, 10, 10, 10, 10));
  for (uint32_t id : {PageRsvMovieInfo::BookingBox, PageRsvMovieInfo::PaymentBox})
    if (TComponent* box = find(id)) box->setBackgroundForState(m_boxFace.as<TBackground>(), TComponent::BG_NORMAL);
}

void TPagePayDone::onShow(int) {
  // Must come before showSummary, which reads through m_store unchecked.
  m_store = TDataStore::getInstance();
  showSummary();
}

// A null count leaves its place blank, while the words around it stay.
std::string TPagePayDone::personsText(const char* adults, const char* youths) {
  return std::string(kAdults) + orEmpty(adults) + kYouths + orEmpty(youths) + kPersons;
}

void TPagePayDone::showSummary() {
  const TReservation& r = m_store->reservation;
  // Anything but the phone step's page number counts as a card payment; the card page sets
  // paymentKind to its own number before it sends.
  const bool phone = m_store->paymentKind == PAGE_RSV_PHONE_STEP2;
  auto set = [&](uint32_t id, const std::string& text) {
    if (auto* l = find<TLabel>(id)) l->setText(TString(text.c_str()));
  };
  set(PageRsvMovieInfo::MovieName, orEmpty(r.MovieName));
  set(PageRsvMovieInfo::Persons, personsText(r.AdultCount, r.KidCount));
  set(PageRsvMovieInfo::BookingNo, orEmpty(r.booking_no));
  set(PageRsvMovieInfo::PayKind, phone ? kPhoneKind : kCardKind);
  set(PageRsvMovieInfo::Result, phone ? kPhoneResult : kCardResult);
  // Grouped by thousands, as every other page writes an amount.
  set(PageRsvMovieInfo::Amount, std::string(formatThousands(std::atoi(orEmpty(r.TotalMoney)))) + kWon);
  if (TWindow* form = getForm()) form->repaint();
}

int TPagePayDone::onShown(TEvent& event) {
  // Only the first shown event goes on to onRootShown. The flag is not set back, so later ones
  // return 0 for the life of the page.
  if (m_shown) return 0;
  m_shown = true;
  return onRootShown(event);
}

int TPagePayDone::onEnd() {
  goHome();
  return 1;
}
