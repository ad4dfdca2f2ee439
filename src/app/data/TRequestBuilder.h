#pragma once
// The URLs of the request types: host, path, the query keys in their order
// and where each value comes from. Every value is percent-encoded, so no
// value can add a key or change the path; personal values are enciphered
// first. The hosts, the access key and the namespace of the string results
// are settings.
#include "app/data/TReservation.h"

#include <string>

class TRequestBuilder {
 public:
  static std::string reserveHost();
  static std::string movieHost();
  static std::string posterHost();
  static std::string accessKey();
  static std::string serviceNamespace();

  // A URL being built; its text is wiped when it goes (it may carry
  // personal values).
  class Url {
   public:
    Url(const std::string& host, const char* path);
    ~Url();
    Url(const Url&) = delete;
    Url& operator=(const Url&) = delete;
    // Appends the literal text (a key with its "=" and separator, or a
    // fixed pair).
    Url& text(const char* literal);
    // Appends the value percent-encoded (null: nothing).
    Url& value(const char* value);
    // Appends the value enciphered, in Base64 and percent-encoded.
    Url& enciphered(const char* value);
    Url& number(int value);
    const std::string& str() const { return m_text; }

   private:
    std::string m_text;
  };

  static void schedules(Url& url, const char* area, const char* theater, const char* movie, const char* date);
  static void timetable(Url& url, const char* theater, const char* movie, const char* date);
  static void seatMap(Url& url, const TReservation& r);
  static void reserveSeats(Url& url, const TReservation& r, const char* phone);
  static void cardPayment(Url& url, const TReservation& r, const char* cardNumber, const char* cardPassword,
                          const char* validity, const char* amount, const char* userId, const char* userName,
                          const char* otherJumin, const char* mobile);
  static void phonePayment(Url& url, const TReservation& r, const char* code, const char* phone, int adultPrice,
                           int youthPrice);
  static void price(Url& url, const TReservation& r);
  static void mobileAuth(Url& url, const TReservation& r, const char* phone, bool withJumin);
  static void myReservations(Url& url, const char* userId, const char* jumin);
  static void cancel(Url& url, const char* jumin, const char* userId, const char* reserveId, const char* bookingNo,
                     const char* playDate, const char* startTime);
};
