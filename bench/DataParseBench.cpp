// Reading a film-list reply (a DataSet diffgram, UTF-8): the client's path
// (re-encoding to CP949, then the index and detail tables read by tag
// scanning, cleaned and sorted) beside
//  - pugixml parsing the same bytes in place and walking every field the
//    reader keeps into rows of the same shape (the goal: at least 1.0 x),
//  - expat parsing them with element and text handlers that only count.
// ratio = peer time / our time, median of alternating runs with min and max.
// The rows figure: our cost per row read for 50, 500, 1000 and 5000 films;
// the goal's ratio is the least cost per row over the most of 50, 500 and
// 5000 films (within 1.2 x, so at least 0.83). The reader keeps at most 1000
// records of a list, so at 5000 films it re-encodes and passes over 4000
// films it does not keep: that share is shown beside it.
// Where our time goes (perf, 200 films): the allocator about a third (every
// kept text is its own allocation, which the store, its callers and tests
// free one by one; the first large request after frees merges the freed
// small blocks), the walk over the tables' '<' about a quarter, the
// re-encoding of the whole reply about a sixth, the synopsis steps about a
// tenth; pugixml neither re-encodes nor copies.
#include <benchmark/benchmark.h>

#include <expat.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/ReplyEncoding.h"
#include "app/data/TMovieListReader.h"

#include "BenchSupport.h"

namespace {


// A reply shaped like the service's: schema, index table, detail table,
// list table; Hangul titles and synopses with the service's escapes.
std::string makeReply(int kFilms) {
  const std::string title = "\xEB\xB0\x94\xEB\x9E\x8C\xEC\x9D\x98 \xEC\xA0\x95\xEC\x9B\x90";  // UTF-8 Hangul
  std::string s =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DataSet xmlns=\"http://tempuri.org/\">\r\n"
      "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element "
      "name=\"NewDataSet\" /></xs:schema>\r\n<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
      "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\">\r\n<NewDataSet xmlns=\"\">\r\n";
  for (int i = 0; i < kFilms; ++i) {
    std::string idx = std::to_string(30000 + i);
    s += "<Table diffgr:id=\"Table" + std::to_string(i + 1) + "\" msdata:rowOrder=\"" + std::to_string(i) +
         "\">\r\n<MovieIdx>" + idx + "</MovieIdx>\r\n<QEVCode>0" + idx + "1</QEVCode>\r\n<KoreaTitle>" + title +
         "</KoreaTitle>\r\n<isTicket>1</isTicket>\r\n<Isindi>0</Isindi>\r\n</Table>\r\n";
  }
  for (int i = 0; i < kFilms; ++i) {
    std::string idx = std::to_string(30000 + (i * 7919) % kFilms);
    s += "<Table1 diffgr:id=\"Table1" + std::to_string(i + 1) + "\" msdata:rowOrder=\"" + std::to_string(i) +
         "\">\r\n<MovieIdx>" + idx + "</MovieIdx>\r\n<GroupTitle>" + title + "</GroupTitle>\r\n<Genre>224^723^</Genre>\r\n"
         "<Grade>231</Grade>\r\n<RunningTime>118</RunningTime>\r\n<OpenDate>20090425</OpenDate>\r\n"
         "<MakingYear>2009</MakingYear>\r\n<HomepageURL>http://example.org/" + idx + "</HomepageURL>\r\n<Synopsis>" +
         title + "&lt;br&gt;" + title + "&amp;nbsp;" + title + " " + title + "&amp;rsquo;s " + title +
         "</Synopsis>\r\n<DirectorName>" + title + "^</DirectorName>\r\n<HeroName>" + title + "^" + title +
         "^</HeroName>\r\n<NationName>" + title + "</NationName>\r\n<AverageSpoint>8.75</AverageSpoint>\r\n"
         "<NowTicketRank>3</NowTicketRank>\r\n<NowViewerRank>2</NowViewerRank>\r\n</Table1>\r\n";
  }
  s += "<Table2 diffgr:id=\"Table21\" msdata:rowOrder=\"0\"><ListDate>20090515</ListDate><ListCount>" + std::to_string(kFilms) + "</ListCount>"
       "</Table2>\r\n</NewDataSet>\r\n</diffgr:diffgram>\r\n</DataSet>\r\n";
  return s;
}

// Our side: what the client does with a running-films reply.
struct Ours {
  explicit Ours(const std::string& reply) : reply(reply), buffer(reply.size() + kXmlToEucKrExtra, '\0') {}
  int run() {
    int n = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()), buffer.data(),
                              static_cast<int>(buffer.size()));
    TMovieIndexRow* index = nullptr;
    TMovieDetailRow* details = nullptr;
    int indexCount = TMovieListReader::readIndexRows(buffer.data(), static_cast<size_t>(n), &index);
    int detailCount = TMovieListReader::readDetailRows(buffer.data(), static_cast<size_t>(n), &details);
    TMovieListReader::sortRunning(details, detailCount);
    const int rows = indexCount + detailCount;
    TMovieListReader::freeIndexRows(index, indexCount);
    TMovieListReader::freeDetailRows(details, detailCount);
    return rows;
  }
  const std::string& reply;
  std::string buffer;
};

// pugixml: the reply copied into a buffer parsed in place, and every field
// the reader keeps taken into rows (pointers into the buffer).
struct Pugi {
  explicit Pugi(const std::string& reply) : reply(reply) {}
  static constexpr const char* kIndexFields[] = {"MovieIdx", "QEVCode", "KoreaTitle", "isTicket", "Isindi"};
  static constexpr const char* kDetailFields[] = {
      "MovieIdx",   "GroupTitle",   "Genre",    "Grade",      "RunningTime",   "OpenDate",      "MakingYear",
      "HomepageURL", "Synopsis",    "DirectorName", "HeroName", "NationName", "AverageSpoint", "NowTicketRank",
      "NowViewerRank"};
  struct IndexRow {
    const char* v[5];
  };
  struct DetailRow {
    const char* v[15];
  };
  int run() {
    char* text = static_cast<char*>(pugi::get_memory_allocation_function()(reply.size()));
    std::memcpy(text, reply.data(), reply.size());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace_own(text, reply.size());
    ok = ok && parsed;
    index.clear();
    details.clear();
    const pugi::xml_node set = doc.child("DataSet").child("diffgr:diffgram").child("NewDataSet");
    for (pugi::xml_node t = set.first_child(); t; t = t.next_sibling()) {
      if (std::strcmp(t.name(), "Table") == 0) {
        IndexRow row;
        for (int i = 0; i < 5; ++i) row.v[i] = t.child_value(kIndexFields[i]);
        index.push_back(row);
      } else if (std::strcmp(t.name(), "Table1") == 0) {
        DetailRow row;
        for (int i = 0; i < 15; ++i) row.v[i] = t.child_value(kDetailFields[i]);
        details.push_back(row);
      }
    }
    return static_cast<int>(index.size() + details.size());
  }
  const std::string& reply;
  std::vector<IndexRow> index;
  std::vector<DetailRow> details;
  bool ok = true;
};

struct Counts {
  size_t elements = 0;
  size_t text = 0;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**) { ++static_cast<Counts*>(data)->elements; }
void XMLCALL onEnd(void*, const XML_Char*) {}
void XMLCALL onText(void* data, const XML_Char*, int len) { static_cast<Counts*>(data)->text += static_cast<size_t>(len); }

// expat: every element and text counted.
size_t expatCount(const std::string& reply, bool& ok) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  Counts counts;
  XML_SetUserData(parser, &counts);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  ok = ok && XML_Parse(parser, reply.data(), static_cast<int>(reply.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return counts.elements + counts.text;
}

void BM_FilmListVsPugixml(benchmark::State& state) {
  const std::string reply = makeReply(200);
  Ours ours(reply);
  Pugi pugi(reply);
  bool expatOk = true;
  // The same rows on both sides first.
  const int ourRows = ours.run(), theirRows = pugi.run();
  if (ourRows != theirRows || !pugi.ok) {
    qevbench::skip(state, "pugixml found " + std::to_string(theirRows) + " rows where the reader found " +
                              std::to_string(ourRows));
    return;
  }
  for (auto _ : state) {
    const qevbench::Runs runs = qevbench::alternate(20, [&] { benchmark::DoNotOptimize(ours.run()); },
                                                    [&] { benchmark::DoNotOptimize(pugi.run()); });
    qevbench::report(state, runs, 1.0, qevbench::kNoLevel);
    const qevbench::Runs expat = qevbench::alternate(20, [&] { benchmark::DoNotOptimize(ours.run()); },
                                                     [&] { benchmark::DoNotOptimize(expatCount(reply, expatOk)); });
    qevbench::reportRatios(state, qevbench::ratiosOf(expat), 0, "expat_");
  }
  if (!expatOk) state.SkipWithError("expat refused the reply");
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  state.counters["rows"] = ourRows;
}
BENCHMARK(BM_FilmListVsPugixml)->Iterations(1)->Unit(benchmark::kMillisecond);

// Our cost per row read at 50, 500, 1000 and 5000 films, the sizes in turn.
// The goal's figure is the issue's: 50, 500 and 5000 films within 1.2 x per
// row (least over most). The reader keeps at most 1000 records a table, so
// that at 5000 films the whole reply is still re-encoded and its tables'
// ends are searched behind the 4000 films not kept: the share of the
// re-encoding alone is shown beside it (convert_share_5000), and the cost
// per row the reply holds (ns_per_reply_row_5000). all_kept_ratio is the
// same figure over 50, 500 and 1000 films, where every row is kept.
void BM_FilmListCostPerRow(benchmark::State& state) {
  const int sizes[] = {50, 500, 1000, 5000};
  constexpr int kSizes = 4;
  const bool inGoal[kSizes] = {true, true, false, true};
  const bool allKept[kSizes] = {true, true, true, false};
  std::vector<std::string> replies;
  for (int n : sizes) replies.push_back(makeReply(n));
  std::vector<Ours> sides;
  std::vector<int> rows;
  for (const auto& r : replies) sides.emplace_back(r);
  for (auto& side : sides) rows.push_back(side.run());
  std::vector<std::vector<double>> perRow(kSizes);
  std::vector<double> ratios, allKeptRatios, convertShares;
  Ours& largest = sides[kSizes - 1];
  auto convertLargest = [&] {
    benchmark::DoNotOptimize(convertXmlToEucKr(largest.reply.data(), static_cast<int>(largest.reply.size()),
                                               largest.buffer.data(), static_cast<int>(largest.buffer.size())));
  };
  for (auto _ : state) {
    for (int run = 0; run < qevbench::kRuns; ++run) {
      double least = 1e30, most = 0, keptLeast = 1e30, keptMost = 0, largestBest = 1e30;
      for (int k = 0; k < kSizes; ++k) {
        // About the same number of rows in every batch.
        const int reps = std::max(1, 20000 / rows[k]);
        double best = 1e30;
        for (int b = 0; b < 3; ++b) best = std::min(best, qevbench::batch(reps, [&] { sides[k].run(); }));
        if (k == kSizes - 1) largestBest = best / reps;
        const double cost = best / reps / rows[k];
        perRow[k].push_back(cost);
        if (inGoal[k]) least = std::min(least, cost), most = std::max(most, cost);
        if (allKept[k]) keptLeast = std::min(keptLeast, cost), keptMost = std::max(keptMost, cost);
      }
      ratios.push_back(least / most);
      allKeptRatios.push_back(keptLeast / keptMost);
      double convert = 1e30;
      for (int b = 0; b < 3; ++b) convert = std::min(convert, qevbench::batch(4, convertLargest) / 4);
      convertShares.push_back(convert / largestBest);
    }
  }
  for (int k = 0; k < kSizes; ++k) {
    state.counters["ns_per_row_" + std::to_string(sizes[k])] = qevbench::median(perRow[k]) * 1e9;
    state.counters["rows_read_" + std::to_string(sizes[k])] = rows[k];
  }
  state.counters["ns_per_reply_row_5000"] = qevbench::median(perRow[kSizes - 1]) * 1e9 * rows[kSizes - 1] / (2 * 5000);
  state.counters["convert_share_5000"] = qevbench::median(convertShares);
  qevbench::reportRatios(state, ratios, 1 / 1.2);
  qevbench::reportRatios(state, allKeptRatios, 0, "all_kept_");
  qevbench::reportContext(state, qevbench::kNoLevel, qevbench::kRuns);
}
BENCHMARK(BM_FilmListCostPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
