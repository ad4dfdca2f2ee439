// A card payment against the stand-in service leaves no copy of the card
// number anywhere in the process's writable memory: the URL that carried it
// has been wiped at every step of the request path (builder, web client,
// HTTP client, worker stacks), including the buffers already given back.
#include "support/StandInFixture.h"
#include "app/data/TDataText.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TSeedCipher.h"
#include "support/MemoryScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <emmintrin.h>

using namespace datatest;
using qevtest::findInWritableMemory;

namespace {

class PersonalValuesInMemory : public StandInFixture {
 protected:
  int request(int type, const std::function<int()>& call) {
    page.calls.clear();
    if (call() != 0) return -1000;
    if (!runUntil([&] { return page.hasType(type); })) return -2000;
    return page.calls.back().second;
  }
  // A booking up to the payment: a show of tomorrow, two seats held, the
  // price; the amount to pay in total.
  void holdTwoSeats(std::string& total) {
    ASSERT_EQ(request(REQ_SCHEDULES_THEATER_DATE, [&] {
                store->setTheaterCode("1001");
                return store->requestMovieSchedules(&page);
              }),
              100);
    ASSERT_GE(store->playDateCount, 2);
    std::string date = str(store->playDates[1]);
    store->setMovieDate(date.c_str());
    ASSERT_EQ(request(REQ_TIMETABLE, [&] { return store->requestTimeTable(&page, "1001", "", date.c_str()); }), 100);
    TTimeTableRow* show = store->getTimetableRow(0);
    ASSERT_NE(show, nullptr);
    store->setMovieCode(show->Movie);
    store->setScreenNum(show->Screen);
    store->setScreenSchedule(show->PlayNum);
    store->setJojoCode(show->PlayCl);
    store->setTimeCode(show->StartHHMM);
    store->setAdultCount("2");
    store->setKidCount("0");
    ASSERT_EQ(request(REQ_SEAT_MAP, [&] { return store->requestSeatMap(&page); }), 100);
    std::string seats;
    for (int r = 0, picked = 0; r < store->seatMap.rows && picked < 2; ++r)
      for (int c = 0; c < store->seatMap.columns && picked < 2; ++c)
        if (store->seatMap.status[r][c] == 'Y') {
          if (picked++) seats += ",";
          seats += store->seatMap.codes[r][c];
        }
    store->setSeatCode(seats.c_str());
    store->setJumin("8001011234567");
    ASSERT_EQ(request(REQ_RESERVE_SEATS, [&] { return store->requestReserveSeats(&page, seats.c_str(), 2); }), 100);
    ASSERT_EQ(request(REQ_PRICE, [&] { return store->requestPrice(&page); }), 100);
    total = std::to_string(2 * store->adultUnitPrice);
    store->setTotalMoney(total.c_str());
    store->setAdultCost(std::to_string(store->adultUnitPrice).c_str());
    store->setKidCost("0");
    store->setCardCode("BCC");
  }
};

TEST_F(PersonalValuesInMemory, NoCopyOfTheCardNumberOutlivesThePayment) {
  if (!qevtest::inAFreshProcess()) return;
  static const char kCard[] = "9410555512347788";
  const char* phone = "01012345678";
  // The scan finds a copy that is there. It is planted a byte at a time, so
  // that no register holds the whole number (a register saved on the stack
  // later would be a copy of the test's own).
  {
    std::vector<char> planted(sizeof(kCard));
    volatile char* to = planted.data();
    for (size_t i = 0; i < sizeof(kCard); ++i) to[i] = kCard[i];
    EXPECT_FALSE(findInWritableMemory(kCard).empty());
    TDataText::wipeBytes(planted.data(), planted.size());
  }
  ASSERT_TRUE(findInWritableMemory(kCard).empty());

  std::string total;
  ASSERT_NO_FATAL_FAILURE(holdTwoSeats(total));

  ASSERT_EQ(request(REQ_PAYMENT, [&] {
              return store->requestCardPayment(&page, kCard, "12", "9912", total.c_str(), phone, phone, nullptr,
                                               phone);
            }),
            100)
      << store->serverMessage;
  ASSERT_NE(store->reservation.booking_no, nullptr);
  settle();

  // Neither as bytes nor in UTF-16.
  std::vector<qevtest::TextCopy> copies = qevtest::findTextInWritableMemory(kCard);
  EXPECT_TRUE(copies.empty()) << copies.size() << " copies of the card number, the first at 0x" << std::hex
                              << (copies.empty() ? 0 : copies[0].at) << std::dec << " in characters of "
                              << (copies.empty() ? 0 : copies[0].unit) << " bytes";
}

// The URL of a payment carries the card's password and expiry as they are
// (and the resident number enciphered): once the request has ended, paid or
// refused, no copy of it is left (the web client's, the HTTP client's
// request line, the builder's), freed buffers included.
TEST_F(PersonalValuesInMemory, NoCopyOfAPaymentsUrlOutlivesItsRequest) {
  if (!qevtest::inAFreshProcess()) return;
  static const char kPart[] = "&cardPwd=12&validPeriod=9909&";
  const char* phone = "01012345678";
  {
    std::vector<char> planted(sizeof(kPart));
    volatile char* to = planted.data();
    for (size_t i = 0; i < sizeof(kPart); ++i) to[i] = kPart[i];
    EXPECT_FALSE(findInWritableMemory(kPart).empty());
    TDataText::wipeBytes(planted.data(), planted.size());
  }
  ASSERT_TRUE(findInWritableMemory(kPart).empty());
  std::string total;
  ASSERT_NO_FATAL_FAILURE(holdTwoSeats(total));
  // Refused (the declined test card), then paid.
  for (const char* card : {"0000111122223333", "9410555512347788"}) {
    SCOPED_TRACE(card);
    const int status = request(REQ_PAYMENT, [&] {
      return store->requestCardPayment(&page, card, "12", "9909", total.c_str(), phone, phone, nullptr, phone);
    });
    EXPECT_EQ(status, card[0] == '0' ? REQUEST_REFUSED : REQUEST_OK) << store->serverMessage;
    settle();
    std::vector<uintptr_t> copies = findInWritableMemory(kPart);
    EXPECT_TRUE(copies.empty()) << copies.size() << " copies of the URL, the first at 0x" << std::hex
                                << (copies.empty() ? 0 : copies[0]);
  }
}

// A value long enough for the cipher's heap buffer, and a short one on its
// stack buffer, enciphered and deciphered (then a shorter text deciphered in
// its place) by a cipher that lives on the heap: once the cipher is gone, no copy of the value is left in the process's
// writable memory, freed blocks included. The values are read-only data
// given to the cipher as they are, so that every copy found is one the
// cipher made.
TEST(PersonalValuesInMemoryCipher, NoCopyOfAnEncipheredValueOutlivesTheCipher) {
  if (!qevtest::inAFreshProcess()) return;
#define QEV_SIXTEEN "wq8Tz3Lm0Xk5Pv2N"
  static const char kLong[] = QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN
      QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN
      QEV_SIXTEEN "RRN7305121829450";
#undef QEV_SIXTEEN
  static const char kShort[] = "RRN6402282937716";
  static_assert(sizeof kLong - 1 > 256, "past the stack buffer");
  struct Case {
    const char* name;
    const char* value;
    const char* needle;
  } cases[] = {{"long", kLong, "RRN7305121829450"}, {"short", kShort, kShort}};
  for (const Case& c : cases) {
    // Named, not measured: the test reads no value before the cipher does.
    SCOPED_TRACE(c.name);
    {
      // The scan finds a copy that is there (planted a byte at a time).
      const size_t n = std::strlen(c.needle) + 1;
      std::vector<char> planted(n);
      volatile char* to = planted.data();
      for (size_t i = 0; i < n; ++i) to[i] = c.needle[i];
      EXPECT_FALSE(findInWritableMemory(c.needle).empty());
      TDataText::wipeBytes(planted.data(), planted.size());
    }
    ASSERT_TRUE(findInWritableMemory(c.needle).empty());

    auto* cipher = new TSeedCipher("0123456789ABCDEF");
    const std::string text = cipher->encryptToBase64(c.value);
    ASSERT_FALSE(text.empty());
    const char* back = cipher->decryptFromBase64(text.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back, c.value, std::strlen(c.value)), 0);  // compared in place: no copy
    // A later, shorter result takes the place of this one.
    EXPECT_STREQ(cipher->decryptFromBase64("Zm9v"), "foo");
    back = nullptr;
    delete cipher;
    std::vector<uintptr_t> copies = findInWritableMemory(c.needle);
    EXPECT_TRUE(copies.empty()) << copies.size() << " copies, the first at 0x" << std::hex
                                << (copies.empty() ? 0 : copies[0]);
  }
}

// Copies of a value that no buffer holds: a lazily bound library's first
// call of one of its functions runs the dynamic linker's resolver, which saves
// the register file, the value in it, on the stack. The program binds its own
// calls at start-up, but the system's libraries (the C++ runtime, X11) may be
// bound lazily; the store's wipe of personal values clears the stack such a
// call left behind, and the registers.
using LazyOuter = int (*)(__m128i);

// Deep below the test's frame (a touched 32 KiB frame), so that the scans
// that follow, which run shallower, do not write over the resolver's save.
__attribute__((noinline)) int passThroughALazyLibrary(LazyOuter outer, const char* value) {
  volatile unsigned char depth[32 * 1024];
  depth[0] = 1;
  depth[sizeof depth - 1] = 1;
  return outer(_mm_loadu_si128(reinterpret_cast<const __m128i*>(value))) + depth[0];
}

TEST_F(PersonalValuesInMemory, TheWipeOfPersonalValuesClearsTheStackALazyResolverLeft) {
  if (!qevtest::inAFreshProcess()) return;
  static const char kValue[] = "RRN5811203746128";  // 16 bytes: one vector register
  void* library = dlopen(QEV_LAZY_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto outer = reinterpret_cast<LazyOuter>(dlsym(library, "qev_lazy_outer"));
  ASSERT_NE(outer, nullptr);
  ASSERT_TRUE(findInWritableMemory(kValue).empty());

  EXPECT_EQ(passThroughALazyLibrary(outer, kValue), 2);
  // The resolver's save is found (the scan sees the copy it is to rule out).
  EXPECT_FALSE(findInWritableMemory(kValue).empty());

  store->setJumin("8001011234567");
  store->wipePersonalValues();
  std::vector<uintptr_t> copies = findInWritableMemory(kValue);
  EXPECT_TRUE(copies.empty()) << copies.size() << " copies, the first at 0x" << std::hex
                              << (copies.empty() ? 0 : copies[0]);
  dlclose(library);
}

}  // namespace
