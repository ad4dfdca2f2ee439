#pragma once
// Readers of the replies that carry a booking forward: the seat map, the
// single-string results (seat hold, cancellation), the key=value replies of
// the booking pages and the user's reservation list.
#include "app/data/TMyReservationRow.h"
#include "app/data/TSeatMap.h"

#include <cstddef>
#include <string>

class TBookingReader {
 public:
  // Largest seat map taken from a reply (rows and columns each).
  static constexpr int kMaxSeatSide = 256;
  // Longest value of a key=value reply.
  static constexpr size_t kMaxKeyValue = 255;

  // Replaces the map's seats by those of the reply; false (map unchanged)
  // when the reply lacks its size or the size is out of bounds.
  static bool readSeatMap(const char* text, size_t length, TSeatMap& map);
  static void freeSeatMap(TSeatMap& map);

  // The text of the first <string xmlns="namespace"> element; false when
  // there is none.
  static bool readStringResult(const char* text, size_t length, const char* ns, std::string* out);

  // A key's value: from behind key, where a pair starts (at the start of the
  // text or behind an "&"), to the next "&" (or the end of the text when
  // toEnd). 1 found and an "&" follows (or toEnd); 0 key absent; -1 key
  // present and no "&" follows (the value runs to the end; later keys stay
  // unread).
  static int keyValue(const char* text, size_t length, const char* key, bool toEnd, std::string* out,
                      size_t maxValue = kMaxKeyValue);
  // Trailing blanks cut back to the second character; the first is kept.
  static std::string trimMessage(const std::string& text);

  struct Payment {
    std::string answer, message, reserveId, bookingNo;
    bool hasMessage = false, hasReserveId = false, hasBookingNo = false;
  };
  static Payment readPayment(const char* text, size_t length);
  // The reply names a reservation other than the one whose payment was sent:
  // it is no answer to that payment.
  static bool namesAnotherReservation(const Payment& payment, const char* sentReserveId);
  // The payment went through: an answer other than "error" together with
  // the booking's number, and the reservation sent where the reply names
  // one. Any other reply that is no refusal leaves the outcome unknown.
  static bool isPaid(const Payment& payment, const char* sentReserveId);
  // False when the reply holds no adult price at all (not the price reply).
  static bool readPrices(const char* text, size_t length, int* adult, int* youth);
  // The certification's transaction number, phone id and VAN code are
  // personal: wiped when the reading goes.
  struct Certification {
    std::string answer, message, mobTransNo, phoneId, vanCode;
    bool hasMessage = false;
    ~Certification();
  };
  static Certification readCertification(const char* text, size_t length);
  // The certification went through: an answer other than "error" and the
  // transaction number and phone id the payment needs.
  static bool isCertified(const Certification& certification);

  // The <Movie .../> elements inside the first <Reserve>; *message gets the
  // last Error attribute (trimmed), empty when none; -1 when the reply holds
  // no <Reserve> list at all.
  static int readMyReservations(const char* text, size_t length, TMyReservationRow** out, std::string* message);
  static void freeMyReservations(TMyReservationRow*& rows, int& count);
};
