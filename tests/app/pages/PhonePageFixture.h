#pragma once
// The phone-bill payment page as the summary opens it, with the payment
// pages of PaymentPagesFixture against the stand-in (which logs the texted
// code): the certification, the code typed on the page's keypad, the code
// the service texted, the marker of a payment under way.
#include "PaymentPagesFixture.h"

#include <sys/stat.h>

#include <string>

#include "app/pages/payment/TPageRsvPhoneStep2.h"
#include "app/pages/spine/TNumberPad.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"

namespace pagestest {

// The payment pages with the resident-number page as the application
// builds it: a phone payment left after its certification is resumed there.
inline TPage* makeResumePages(int n) {
  if (n == PAGE_RSV_ID_CHECK) return pageLine(n)->make();
  return makePaymentPages(n);
}

class PhonePageFixture : public PaymentPagesFixture {
 protected:
  PhonePageFixture() : PaymentPagesFixture(/*revealPersonal=*/true) {}

  TPageRsvPhoneStep2* phone() const {
    return dynamic_cast<TPageRsvPhoneStep2*>(manager_->getPage(PAGE_RSV_PHONE_STEP2));
  }
  std::string markerPath() const { return folder_.path() + "Reserve/myReserveInfo.dat"; }
  bool markerExists() const {
    struct stat st{};
    return stat(markerPath().c_str(), &st) == 0;
  }
  // The summary, then the phone bill.
  void arrive() {
    open(PAGE_RSV_PAY_INFO);
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    ASSERT_NE(phone(), nullptr);
  }
  // Digits by the handset's keys.
  void typeKeys(const std::string& digits) {
    for (char d : digits) {
      key(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(d));
      key(TEvent::KEY_UP, static_cast<ZimKeyValue>(d));
    }
  }
  // A tap on the code field opens the keypad; keys wait for its slide.
  void openPad() {
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
    settle(600);
  }
  // Its done key closes it again (it covers the bottom bar while open).
  void closePad() {
    tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
  }
  // The code of the last certification, as the handset shows it.
  std::string smsCode() const {
    std::string code;
    for (const datatest::Json& e : logOfPath("/RESERVE/ticket/booking/booking2.aspx"))
      if (e.contains("note") && e.at("note").is_object() && e.at("note").contains("sms_code"))
        code = e.at("note").at("sms_code").get<std::string>();
    return code;
  }
  // The certification asked for and answered, whatever the answer.
  void requestCode() {
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    ASSERT_TRUE(until([&] { return !phone()->isBusy(); }));
  }
  // The certification asked for and given (no box).
  void certify() {
    ASSERT_NO_FATAL_FAILURE(requestCode());
    ASSERT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
  }
  // The client ends with a phone payment certified: its pages and
  // everything the store held go, the marker stays. (PendingPaymentRestartTest
  // ends the process itself and starts the program again.)
  void endTheProgramKeepingTheMarker() {
    manager_->closeAll();
    host::headless::pump();
    store()->clearReservation();
    store()->wipePersonalValues();
    for (auto f : {&TReservation::SeatReseserveCode, &TReservation::jojoCode, &TReservation::TimeCode})
      store()->setReplyText(f, nullptr, 0);
    store()->setUnitPrices(0, 0);
    ASSERT_TRUE(markerExists());
  }
  // The code typed on the keypad, then Pay; true once payment complete shows.
  bool payWith(const std::string& code) {
    openPad();
    typeKeys(code);
    closePad();
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
    const bool done = until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr; });
    settle(100);
    return done;
  }
};

// The same with the resident-number page as the application builds it,
// where a phone payment left pending is offered (and resumed).
class ResumePagesFixture : public PhonePageFixture {
 protected:
  static constexpr const char* kNumber = "9001011234568";
  void prepareFolder() override {
    PhonePageFixture::prepareFolder();
    TPageManager::setPageFactory(&makeResumePages);
  }
};

}  // namespace pagestest
