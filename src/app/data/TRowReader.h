#pragma once
// Reading a list of rows from tagged records in two passes: the records are
// found and counted, the rows allocated once with their exact number, then
// read field by field. Also the release of such rows.
#include "app/data/TDataText.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TReplyText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

class TRowReader {
 public:
  template <class Row>
  struct Field {
    const char* open;
    const char* close;
    char* Row::*member;
  };

  // Rows read from the records open ... close of text; the count of
  // complete records (a record whose field lacks its closing tag ends the
  // reading and is not counted). *out is null when no row was read.
  // readRow(record, row) fills one zero-filled row from the record's inside
  // and answers false for an incomplete record; clearRow(row) then frees
  // what it had taken.
  template <class Row, class ReadRow, class ClearRow>
  static int readWith(TReplyScanner::Span text, const char* open, const char* close, Row** out, ReadRow readRow,
                      ClearRow clearRow) {
    *out = nullptr;
    // The records found while counting are read from where they were found.
    TReplyScanner::Span found[TReplyScanner::kMaxRecords];
    TReplyScanner::Records records(text, open, close);
    int count = 0;
    while (count < TReplyScanner::kMaxRecords && records.next(&found[count])) ++count;
    if (count <= 0) return 0;
    Row* rows = static_cast<Row*>(std::calloc(static_cast<size_t>(count), sizeof(Row)));
    if (!rows) return 0;
    int done = 0;
    while (done < count) {
      const TReplyScanner::Span& record = found[done];
      if (!readRow(record, rows[done])) {
        clearRow(rows[done]);
        break;
      }
      ++done;
    }
    if (done == 0) {
      std::free(rows);
      return 0;
    }
    *out = rows;
    return done;
  }

  // The same rows as readWith over the table from the first first to the
  // first bound behind it (TReplyScanner::enclosed), read in one walk over
  // the text's '<' (TReplyScanner::Walk): the table's end is met where it
  // stands rather than searched first, and each record's fields and end are
  // found in the same steps. Every tag (first, bound, open, close and the
  // fields readRow asks for) begins with '<' and holds no other '<'.
  // readRow(fields, row) takes a TReplyScanner::WalkedFields.
  // A reply converted piece by piece (TReplyText) is converted as far as the
  // walk goes: a step that meets the end of the converted piece is taken
  // again once the next piece is there, and the table's bound behind the
  // last record kept is only looked for, not converted.
  // The rows are read into room for the most a table keeps, whose pages are
  // only taken where rows are written, and cut to their number when all are
  // read: they are never held twice (rows gathered from pieces were, for
  // the moment of the gathering, as the list's largest block).
  // *found (when given) tells whether the text has first at all. What lies
  // before first and behind each record read is let go as the walk goes on
  // (TReplyText::letGoBefore: nothing unless the text lets go as read).
  template <class Row, class ReadRow, class ClearRow>
  static int readWalking(TReplyText& text, const char* first, const char* bound, const char* open,
                         const char* close, Row** out, ReadRow readRow, ClearRow clearRow, bool* found = nullptr) {
    *out = nullptr;
    const char* table = text.find(nullptr, first);
    if (found) *found = table != nullptr;
    if (!table) return 0;
    text.letGoBefore(table);
    const size_t openLength = std::strlen(open), closeLength = std::strlen(close);
    TReplyScanner::Walk walk(text.end(table), bound, table + std::strlen(first));
    // The next piece, when the walk has met the end of this one.
    auto more = [&] {
      const char* end = walk.end();
      const char* grown = text.more(end);
      walk.setEnd(grown);
      return grown != end;
    };
    Grown<Row> rows;
    bool bounded = false;
    const char* pos = table;  // behind the last complete record
    while (rows.count < TReplyScanner::kMaxRecords) {
      const char* at = nullptr;
      const TReplyScanner::Walk::Stop stop = walk.seek(pos, open, openLength, nullptr, 0, &at);
      if (stop == TReplyScanner::Walk::kEnd && more()) continue;
      if (stop != TReplyScanner::Walk::kFound) {
        bounded = stop == TReplyScanner::Walk::kBound;
        break;
      }
      Row* row = rows.add();
      if (!row) {
        rows.clear(clearRow);
        return 0;
      }
      const char* end = nullptr;
      for (;;) {
        TReplyScanner::WalkedFields fields(walk, at + openLength, close);
        end = readRow(fields, *row) ? fields.recordEnd() : nullptr;
        if (end || fields.reached() != TReplyScanner::Walk::kEnd || !more()) {
          if (!end) bounded = fields.reached() == TReplyScanner::Walk::kBound;
          break;
        }
        // The record goes on in the next piece: read again.
        clearRow(*row);
        std::memset(static_cast<void*>(row), 0, sizeof(Row));
      }
      if (!end) {
        clearRow(*row);
        --rows.count;
        break;
      }
      pos = end + closeLength;
      text.letGoBefore(pos);
    }
    // Without its bound there is no table.
    if (!bounded && !text.contains(std::max(pos, walk.boundFrom()), bound)) rows.clear(clearRow);
    if (rows.count == 0) return 0;
    const int count = rows.count;
    *out = rows.take();
    return count;
  }

  // Rows in one block with room for the most a table keeps (zero-filled as
  // added), cut to their number when taken.
  template <class Row>
  struct Grown {
    Row* block = nullptr;
    int count = 0;
    ~Grown() { std::free(block); }
    Row* add() {
      if (!block && !(block = static_cast<Row*>(std::malloc(TReplyScanner::kMaxRecords * sizeof(Row)))))
        return nullptr;
      Row* row = &block[count++];
      std::memset(static_cast<void*>(row), 0, sizeof(Row));
      return row;
    }
    Row& operator[](int i) { return block[i]; }
    template <class ClearRow>
    void clear(ClearRow clearRow) {
      for (int i = 0; i < count; ++i) clearRow(block[i]);
      count = 0;
    }
    // The rows, cut to their number (glibc shrinks a block where it
    // stands); the caller frees them.
    Row* take() {
      Row* rows = static_cast<Row*>(std::realloc(static_cast<void*>(block), static_cast<size_t>(count) * sizeof(Row)));
      if (!rows) rows = block;
      block = nullptr;
      return rows;
    }
  };

  // The same for rows of text fields only.
  template <class Row, size_t N>
  static int read(TReplyScanner::Span text, const char* open, const char* close, const Field<Row> (&fields)[N],
                  Row** out) {
    return readWith(
        text, open, close, out,
        [&](TReplyScanner::Span record, Row& row) {
          TReplyScanner::Fields reader(record);
          return readTexts(reader, row, fields);
        },
        [&](Row& row) { clear(row, fields); });
  }

  // Reads the text fields of one row in order; false when one lacks its
  // closing tag.
  template <class Row, size_t N>
  static bool readTexts(TReplyScanner::Fields& reader, Row& row, const Field<Row> (&fields)[N]) {
    for (const Field<Row>& f : fields)
      if (!reader.read(f.open, f.close, &(row.*f.member))) return false;
    return true;
  }

  template <class Row, size_t N>
  static void clear(Row& row, const Field<Row> (&fields)[N]) {
    for (const Field<Row>& f : fields) TDataText::release(row.*f.member);
  }

  template <class Row, size_t N>
  static void release(Row*& rows, int& count, const Field<Row> (&fields)[N]) {
    releaseWith(rows, count, [&](Row& row) { clear(row, fields); });
  }

  // Frees the rows after clearRow has freed what each row holds.
  template <class Row, class ClearRow>
  static void releaseWith(Row*& rows, int& count, ClearRow clearRow) {
    if (rows)
      for (int i = 0; i < count; ++i) clearRow(rows[i]);
    std::free(rows);
    rows = nullptr;
    count = 0;
  }
};
