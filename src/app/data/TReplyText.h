#pragma once
// A reply as its readers go through it. Either a text at hand (CP949), or a
// UTF-8 reply converted to CP949 (convertXmlToEucKr) piece by piece, only
// where the readers look: a table a reader keeps 1000 records of is
// converted up to its last record, and the text between such places is only
// searched, in its UTF-8 form, exactly as its conversion would be. The
// conversion goes into the reply's own buffer when the reply may be
// rewritten (so no second copy of it is ever made), else into a buffer of
// the reply's size of which only the converted pieces are written.
//
// What a reader sees is the converted text from the first "?>" on (or the
// whole text when it has none): the declaration convertXmlToEucKr puts
// before it is left out, as no reader looks for a tag that begins with "<?".
// Every tag asked for begins with '<' and holds no other '<'; the pieces
// end where a '<' begins, so that no tag stands across the end of a piece.
#include "app/data/TReplyScanner.h"

#include <cstddef>
#include <memory>
#include <vector>

class TReplyText {
 public:
  using Span = TReplyScanner::Span;

  // A CP949 text at hand: nothing is converted.
  static TReplyText text(const char* text, size_t length);
  // A UTF-8 reply converted into a buffer of its own.
  static TReplyText utf8(const char* reply, size_t length);
  // A UTF-8 reply converted where it stands: the buffer no longer holds the
  // reply afterwards.
  static TReplyText utf8InPlace(char* reply, size_t length);

  TReplyText(TReplyText&&) = default;
  TReplyText& operator=(TReplyText&&) = default;

  // False when the reply could not be taken (a null text, or no memory for
  // the buffer): it then reads as an empty text.
  bool ok() const { return ok_; }

  // The first place of tag at or behind from (a place in a converted piece;
  // null: the start of the text), as a place in a converted piece, which
  // then goes on from there; null when the text has none.
  const char* find(const char* from, const char* tag);
  // Whether tag stands at or behind from (null: the start), converting
  // nothing.
  bool contains(const char* from, const char* tag);
  // Where the converted piece that holds p ends.
  const char* end(const char* p) const;
  // Converts the piece that follows the one ending at pieceEnd; its new end
  // (pieceEnd itself when the text ends there).
  const char* more(const char* pieceEnd);
  // The whole text converted, as one span (from the first "?>" on).
  Span whole();

  // Bytes converted so far (for the benchmarks' accounts).
  size_t convertedBytes() const;

  // For a reply converted where it stands, from the reader on that goes
  // forward only and is the last to look at it: the pages of the buffer its
  // reader has gone past are given back to the system as it goes
  // (letGoBefore), so that the reply and the rows made of it are not held
  // whole at once. Pages given back read as zeros.
  void letGoAsRead();
  // Gives back the whole pages of the buffer before p (a place in a
  // converted piece, before which nothing is looked at again), once they
  // make up kLetGoStep; nothing unless letGoAsRead was called.
  void letGoBefore(const char* p);
  // The buffer's first bytes given back so far (zeros now): what is left
  // to wipe begins there.
  size_t letGone() const { return letGone_; }
  static constexpr size_t kLetGoStep = 256 * 1024;

  // Searching a UTF-8 reply while it is still being received, as its
  // conversion will read it: bytes [0, received) are at hand (whole: that
  // is all of it), and from is a boundary (a place where a unit of the
  // conversion begins) at or behind the first "?>". A place whose answer
  // needs bytes not received yet is waited at.
  enum Seen { kSeen, kUnseen, kWait };
  struct Received {
    const char* bytes;
    size_t received;
    bool whole;
  };
  // The first boundary at or behind from where tag stands (kSeen, *at
  // there), the place to wait at (kWait), or kUnseen, *at then a boundary
  // behind which tag stands nowhere and where a later search goes on.
  static Seen searchReceived(const Received& reply, size_t from, const char* tag, size_t* at);
  // Several tags searched at once: each begins with '<' and holds no other,
  // and has at least three bytes; at most kMaxTags of them, with at most
  // kMaxTags pairs of second and third bytes. Made once for a reply's
  // searches.
  class Tags {
   public:
    static constexpr int kMaxTags = 8;
    Tags(const char* const* tags, int count);
    int count() const { return count_; }
    const char* tag(int t) const { return tags_[t]; }

   private:
    friend class TReplyText;
    const char* tags_[kMaxTags] = {};
    size_t lengths_[kMaxTags] = {};
    int count_ = 0;
    // The distinct pairs of the tags' second and third bytes (the first
    // repeated behind them up to kMaxTags), and how many there are (0: the
    // tags do not keep to the form above, and every '<' is looked at).
    unsigned char second_[kMaxTags] = {}, third_[kMaxTags] = {};
    int pairs_ = 0;
  };
  // The same for the first of several tags: *which is its index, *tagEnd
  // where the units that give it end. With goOn, a tag seen is handed to it
  // (its index and the end of its units), and when it answers true the
  // search goes on behind it, in the same pass: the search then answers for
  // what lies behind the last tag goOn took.
  using GoOn = bool (*)(void* context, int which, size_t tagEnd);
  static Seen searchReceived(const Received& reply, size_t from, const Tags& tags, size_t* at, int* which,
                             size_t* tagEnd, GoOn goOn = nullptr, void* context = nullptr);

 private:
  // A converted piece: the reply's bytes [rawBegin, rawEnd) became the
  // converted bytes [rawBegin, outEnd) of the output (the output never
  // grows past the bytes it came from, so each piece keeps to its own place).
  struct Piece {
    size_t rawBegin;
    size_t rawEnd;
    size_t outEnd;
  };

  TReplyText() = default;
  size_t pieceOf(size_t outOffset) const;
  // Opens a piece at raw offset at (where a '<' begins) and converts its
  // first part; its index.
  size_t open(size_t at);
  // Converts on from the end of piece k: at least a step, then up to the
  // next '<' (or the next piece, which is then joined to it).
  void grow(size_t k);

  const char* raw_ = nullptr;
  size_t length_ = 0;
  char* out_ = nullptr;
  std::unique_ptr<char[]> own_;
  size_t start_ = 0;  // the first "?>", where the conversion begins
  bool ok_ = true;
  bool inPlace_ = false;  // out_ is the reply's own buffer
  bool letGoAsRead_ = false;
  size_t letGone_ = 0;
  std::vector<Piece> pieces_;  // ordered by place, apart from each other
};
