#pragma once
// Readers of the movie-information service's replies: the running and
// coming film lists (DataSet diffgrams with an index and a detail table) and
// the film chart, with the value clean-ups the pages rely on (genre names,
// name lists, synopsis, scores), the sorting of the lists and the chart's
// completion from the film details.
#include "app/data/TMovieDetailRow.h"
#include "app/data/TMovieIndexRow.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TReplyText.h"
#include "app/data/TReplyTrimmer.h"

#include <cstddef>
#include <string>

class TMovieListReader {
 public:
  // The two tables of a film list, index then detail, as the readers take
  // them (and as a received list is trimmed to what they read).
  static const TReplyTrimmer::Table kListTables[2];
  // The trimmer of a film list as it is received (the web client's): the
  // records the readers keep, a reply under TReplyTrimmer::kHeldWhole held
  // whole.
  static TReplyTrimmer listTrimmer();
  // The chart's table, inside its data set (kChartStart), and its trimmer
  // as it is received: a chart under kChartHeldWhole held whole (its
  // thousand records take about 180 KiB).
  static constexpr size_t kChartHeldWhole = 256 * 1024;
  static const char kChartStart[];
  static const TReplyTrimmer::Table kChartTable;
  static TReplyTrimmer chartTrimmer();

  static int readIndexRows(const char* text, size_t length, TMovieIndexRow** out);
  static int readDetailRows(const char* text, size_t length, TMovieDetailRow** out);
  static int readChart(const char* text, size_t length, TMovieDetailRow** out);
  // The same from a reply converted as far as the readers go (the index
  // rows first, then the detail rows, as the dispatcher reads them).
  static int readIndexRows(TReplyText& text, TMovieIndexRow** out);
  static int readDetailRows(TReplyText& text, TMovieDetailRow** out);
  static int readChart(TReplyText& text, TMovieDetailRow** out);

  // A film list read whole, as the dispatcher reads a reply: the index rows,
  // the detail rows and whether it is a film list (isFilmList). With letGo,
  // the pages of a reply converted where it stands are given back as its
  // detail table, the last thing read of it, is read (TReplyText::letGoAsRead);
  // nothing else may look at the text afterwards.
  struct List {
    TMovieIndexRow* index = nullptr;
    int indexCount = 0;
    TMovieDetailRow* details = nullptr;
    int detailCount = 0;
    bool isList = false;
  };
  static List readList(TReplyText& text, bool letGo);
  // The chart likewise (isChart): its rows in *out, their count, and in
  // *isChart whether it is one.
  static int readChart(TReplyText& text, bool letGo, TMovieDetailRow** out, bool* isChart);

  // Whether a reply read as a film list (indexCount index rows and
  // detailCount detail rows read from it) is one: the service's DataSet
  // diffgram whose tables either hold no record at all (an empty list) or
  // gave rows. A garbled body, another service's list or the chart in its
  // place is none, though each reads as no rows.
  static bool isFilmList(TReplyText& text, int indexCount, int detailCount);
  // The same for the chart (count rows read): a diffgram whose records, when
  // it has any, are rows of the chart, which name their film (MOVIEIDX); a
  // film list read as a chart gives rows that name none.
  static bool isChart(TReplyText& text, const TMovieDetailRow* rows, int count);

  // Genre codes, each followed by "^", as names joined by "," (at most 99 bytes).
  static std::string genreNames(const char* value, size_t n);
  // Names each followed by "^" joined by ","; the text after the last "^" dropped.
  static std::string nameList(const char* value, size_t n);
  // The service's escaped markup removed from a synopsis, two LF appended.
  static std::string cleanSynopsis(const char* value, size_t n);
  // At most one digit kept behind the first ".".
  static std::string cutDecimal(const char* value, size_t n);

  // Running films: descending MovieIdx. Coming films: by OpenDate, empty
  // dates moving forward as the exchange rule has them.
  static void sortRunning(TMovieDetailRow* rows, int count);
  static void sortComing(TMovieDetailRow* rows, int count);
  // Each chart row takes its film's details from the running list, else the
  // coming list (which receive the chart's rate and rank), else defaults.
  // The details taken from a list are its row's own texts, lent (lentBy):
  // a chart of a thousand films would otherwise hold a second copy of each
  // list's synopses beside the lists.
  static void completeChart(TMovieDetailRow* chart, int chartCount, TMovieDetailRow* running, int runningCount,
                            TMovieDetailRow* coming, int comingCount);
  static constexpr int kLentByRunning = 1, kLentByComing = 2;
  // The chart rows whose details that list lent get copies of their own:
  // for the list's rows about to be freed or replaced.
  static void ownDetails(TMovieDetailRow* chart, int chartCount, int lentBy);

  static void clearDetailRow(TMovieDetailRow& row);
  static void freeIndexRows(TMovieIndexRow*& rows, int& count);
  static void freeDetailRows(TMovieDetailRow*& rows, int& count);
};
