#pragma once
// Drops, while a list reply is received, the records its readers never
// read, so that a catalogue of thousands of films is never held whole: the
// readers keep at most TReplyScanner::kMaxRecords records of each table, and
// what lies between the last record kept of a table and the tag that ends
// it goes as it comes in.
//
// The reply is followed as its conversion will read it (TReplyText): from
// the first "?>" on, tags found only at boundaries of the conversion's
// units. A drop runs from the end of the last record kept to a boundary, so
// that what is left converts to the text the readers would have read, less
// the records they skip: each reader reads the same rows, the same table
// ends are found and the same tables are missing. The trimmer keeps to the
// shape the services send (every table's records one after another, each
// closed before the next opens, then the tag that ends the table); where a
// reply strays from it before anything was dropped, nothing more is.
#include "app/data/TReplyScanner.h"
#include "app/data/TReplyText.h"

#include <cstddef>

class TReplyTrimmer {
 public:
  // A table: its records open ... close, and the tag that ends it (the next
  // table's open, or the tag that follows the last table).
  struct Table {
    const char* open;
    const char* close;
    const char* end;
  };
  static constexpr int kMaxTables = 2;

  // A reply shorter than this is held whole, as the readers read it: looking
  // for what to drop costs more than holding it (what the web client gives).
  static constexpr size_t kHeldWhole = size_t{1} << 20;

  // tables in the reply's order; each one but the last ends where the next
  // one's records begin (its end is the next one's open). keep: the records
  // kept of each table (what the readers read). Until heldWhole bytes are
  // at hand nothing is looked at; a reply that ends before is kept whole,
  // and one that reaches them is trimmed from its start on. start (when
  // given): the records count from the first place of this tag on, as a
  // reader that takes the text from there takes them.
  TReplyTrimmer(const Table* tables, int count, int keep = TReplyScanner::kMaxRecords, size_t heldWhole = 0,
                const char* start = nullptr);

  // bytes holds the reply as kept so far, [0, *kept) of it, the last of
  // them just received; whole: the reply ends there. Drops what no reader
  // will read, moving what follows it down, and makes *kept the bytes left.
  void take(char* bytes, size_t* kept, bool whole);

  // Bytes dropped so far.
  size_t dropped() const { return dropped_; }
  // Bytes its searches went over so far (for the benchmarks' accounts: a
  // reply is searched once, so this stays within the bytes received).
  size_t scanned() const { return scanned_; }
  // Whether the reply strayed from its shape (nothing more is dropped).
  bool strayed() const { return phase_ == kStrayed; }

 private:
  enum Phase { kDeclaration, kStart, kFirst, kInRecord, kBetween, kSkipping, kDone, kStrayed };

  // One tag met (index into tags_) at a boundary, its units ending at end.
  void met(int tag, size_t end);
  // The same handed over by a search: whether it goes on in these phases.
  static bool goOn(void* trimmer, int tag, size_t end);

  Table tables_[kMaxTables] = {};
  int count_ = 0;
  // Every tag the tables have, once each: open, close and end of table 0,
  // then those of the next tables that are new.
  const char* tags_[3 * kMaxTables] = {};
  int tagCount_ = 0;
  TReplyText::Tags searched_{nullptr, 0};
  int open_[kMaxTables] = {}, close_[kMaxTables] = {}, end_[kMaxTables] = {};

  int keep_ = TReplyScanner::kMaxRecords;
  size_t heldWhole_ = 0;
  const char* start_ = nullptr;
  Phase phase_ = kDeclaration;
  int table_ = 0;
  int records_ = 0;
  size_t pos_ = 0;  // where reading goes on: a boundary
  size_t cut_ = 0;  // behind the last record kept of the table being skipped
  size_t dropped_ = 0;
  size_t scanned_ = 0;
};
