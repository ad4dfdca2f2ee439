// A card payment against the stand-in service leaves no copy of the card
// number anywhere in the process's writable memory: the URL that carried it
// has been wiped at every step of the request path (builder, web client,
// HTTP client, worker stacks), including the buffers already given back.
#include "support/StandInFixture.h"
#include "app/data/TDataText.h"
#include "app/data/TRequestType.h"
#include "app/data/TSeedCipher.h"
#include "support/MemoryScan.h"

#include <gtest/gtest.h>

#include <cstring>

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
};

TEST_F(PersonalValuesInMemory, NoCopyOfTheCardNumberOutlivesThePayment) {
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

  // A booking up to the payment: a show of tomorrow, two seats, the price.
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
  std::string total = std::to_string(2 * store->adultUnitPrice);
  store->setTotalMoney(total.c_str());
  store->setAdultCost(std::to_string(store->adultUnitPrice).c_str());
  store->setKidCost("0");
  store->setCardCode("BCC");

  ASSERT_EQ(request(REQ_PAYMENT, [&] {
              return store->requestCardPayment(&page, kCard, "12", "1012", total.c_str(), phone, phone, nullptr,
                                               phone);
            }),
            100)
      << store->serverMessage;
  ASSERT_NE(store->reservation.booking_no, nullptr);
  settle();

  std::vector<uintptr_t> copies = findInWritableMemory(kCard);
  EXPECT_TRUE(copies.empty()) << copies.size() << " copies of the card number, the first at 0x" << std::hex
                              << (copies.empty() ? 0 : copies[0]);
}

// A value long enough for the cipher's heap buffer, and a short one on its
// stack buffer, enciphered and deciphered (then a shorter text deciphered in
// its place) by a cipher that lives on the heap: once the cipher is gone, no copy of the value is left in the process's
// writable memory, freed blocks included. The values are read-only data
// given to the cipher as they are, so that every copy found is one the
// cipher made.
TEST(PersonalValuesInMemoryCipher, NoCopyOfAnEncipheredValueOutlivesTheCipher) {
#define QEV_SIXTEEN "wq8Tz3Lm0Xk5Pv2N"
  static const char kLong[] = QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN
      QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN QEV_SIXTEEN
      QEV_SIXTEEN "RRN7305121829450";
#undef QEV_SIXTEEN
  static const char kShort[] = "RRN6402282937716";
  static_assert(sizeof kLong - 1 > 256, "past the stack buffer");
  struct Case {
    const char* value;
    const char* needle;
  } cases[] = {{kLong, "RRN7305121829450"}, {kShort, kShort}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strlen(c.value));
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

}  // namespace
