#pragma once
// Tag scanning of the services' replies. The replies are not parsed as XML
// documents: records and fields are found by their literal tag texts, each
// search bounded by the span it belongs to.
#include <cstddef>
#include <cstring>

class TReplyScanner {
 public:
  // A span of reply text [begin, end); empty when begin is null.
  struct Span {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool empty() const { return !begin || begin >= end; }
    size_t size() const { return empty() ? 0 : static_cast<size_t>(end - begin); }
  };

  // At most this many records are read of any list.
  static constexpr int kMaxRecords = 1000;
  // Longest value kept of a field (longer values are cut at a character
  // boundary), and of a play date.
  static constexpr size_t kMaxValue = 1023;
  static constexpr size_t kMaxShortValue = 255;

  static Span whole(const char* text, size_t length);
  // First occurrence of tag in [from, end); null when absent.
  static const char* find(const char* from, const char* end, const char* tag);
  // From the first open to the first close after it (close not included);
  // empty when either is missing.
  static Span enclosed(Span text, const char* open, const char* close);

  // Walks records open ... close through a span.
  class Records {
   public:
    // At most maxRecords records are given (a seat map has one per seat).
    Records(Span text, const char* open, const char* close, int maxRecords = kMaxRecords);
    // The next record's inside (behind its open tag up to its close tag);
    // false when either tag is missing or the most records have been given.
    bool next(Span* record);

   private:
    Span text_;
    const char* pos_;
    const char* open_;
    const char* close_;
    int max_;
    int given_ = 0;
  };

  static int countRecords(Span text, const char* open, const char* close);

  // Reads the fields of one record in order, each searched behind the
  // previous field found.
  class Fields {
   public:
    explicit Fields(Span record) : record_(record), pos_(record.begin) {}
    // The value between open and close (a new text, or null when open is
    // absent); false when open is present and close is not: the record is
    // incomplete.
    // (Inline, so that the lengths of literal tags are known where they are
    // written.)
    bool read(const char* open, const char* close, char** out, size_t maxValue = kMaxValue) {
      return read(open, open ? std::strlen(open) : 0, close, close ? std::strlen(close) : 0, out, maxValue);
    }
    // The same for the span of the value only.
    bool span(const char* open, const char* close, Span* out, bool* found) {
      return span(open, open ? std::strlen(open) : 0, close, close ? std::strlen(close) : 0, out, found);
    }
    // The same with the tags' lengths given.
    bool read(const char* open, size_t openLength, const char* close, size_t closeLength, char** out,
              size_t maxValue);
    bool span(const char* open, size_t openLength, const char* close, size_t closeLength, Span* out, bool* found);

   private:
    Span record_;
    const char* pos_;
  };

  // One walk over the '<' of a text, for tags that begin with '<' and hold
  // no other '<' (every tag of the services' tables): such a tag first
  // stands at the first '<' where its bytes stand, so a reader that looks at
  // each '<' in turn finds fields, the end of their record and the end of
  // the table exactly where the searches of the rules find them, without
  // searching the same text again for each of them. The table ends at the
  // first place of the bound tag at or behind boundFrom.
  class Walk {
   public:
    Walk(const char* end, const char* bound, const char* boundFrom)
        : end_(end), bound_(bound), boundLength_(std::strlen(bound)), boundFrom_(boundFrom) {}
    enum Stop { kFound, kStopTag, kBound, kEnd };
    // The first '<' at or behind p where tag stands (kFound), unless the
    // bound (kBound) or the stop tag (kStopTag; may be null) stands at an
    // earlier '<' or at the same one, or the text ends first (kEnd). *at is
    // that '<' (for kFound and kStopTag).
    Stop seek(const char* p, const char* tag, size_t n, const char* stop, size_t stopLength, const char** at) const;
    const char* end() const { return end_; }
    // The text goes on to end now (a reply converted piece by piece).
    void setEnd(const char* end) { end_ = end; }
    const char* bound() const { return bound_; }
    size_t boundLength() const { return boundLength_; }
    const char* boundFrom() const { return boundFrom_; }

   private:
    const char* end_;
    const char* bound_;
    size_t boundLength_;
    const char* boundFrom_;
  };

  // Reads the fields of one record found by a Walk (as Fields does for a
  // record whose end is known), stepping from '<' to '<': the record's end
  // is the first place of its close tag. spans answers false, as Fields
  // does, when a field lacks its close tag, and also when the record has no
  // close before the bound or the end of the text (reached()).
  class WalkedFields {
   public:
    WalkedFields(const Walk& walk, const char* inside, const char* close)
        : walk_(walk), pos_(inside), close_(close), closeLength_(std::strlen(close)) {}
    // A field's tags with their lengths.
    struct Tag {
      const char* open;
      size_t openLength;
      const char* close;
      size_t closeLength;
    };
    template <size_t A, size_t B>
    static constexpr Tag tag(const char (&open)[A], const char (&close)[B]) {
      return {open, A - 1, close, B - 1};
    }
    // The fields tags[0, n) read in order (each searched behind the close
    // of the previous one found) into values: a missing field's begin is
    // null, a present one's never.
    bool spans(const Tag* tags, int n, Span* values);
    // Where the record's close tag stands (found now when no field has
    // needed it); null when the record has none before the bound or the end
    // of the text.
    const char* recordEnd();
    // How the last step ended where it ended the record early.
    Walk::Stop reached() const { return reached_; }

   private:
    bool step(const char* open, size_t openLength, const char* close, size_t closeLength, Span* out, bool* found);

    const Walk& walk_;
    const char* pos_;
    const char* close_;
    size_t closeLength_;
    const char* end_ = nullptr;  // the record's end, once a step has met it
    Walk::Stop reached_ = Walk::kFound;
  };

  // First place of c in [p, end), or null (also for a null p or an empty
  // range).
  static const char* findByte(const char* p, const char* end, char c);

  // The value of attribute name (name="value") inside an element; null when
  // absent.
  static char* attribute(Span element, const char* name, size_t maxValue = kMaxValue);
  // n bytes of text cut back to max bytes without splitting a CP949 character.
  static size_t boundedLength(const char* text, size_t n, size_t max);
  // The decimal value of the leading digits (optional sign, blanks before
  // it); 0 for null or no digits; clamped to int.
  static int toInt(const char* text);
  static int toInt(Span text);
};
