#pragma once
// Reading a list of rows from tagged records in two passes: the records are
// found and counted, the rows allocated once with their exact number, then
// read field by field. Also the release of such rows.
#include "app/data/TDataText.h"
#include "app/data/TReplyScanner.h"

#include <cstdlib>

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
