// Reading a running-films reply of the stand-in (a DataSet diffgram, UTF-8,
// from tools/standin with --films N) the way the client does with a received
// body: converted to CP949 where it stands, as far as the index and detail
// tables are read (1000 records at most each), cleaned and sorted; beside
//  - pugixml parsing the same bytes in place and taking every field the
//    reader keeps by walking each record's children in order (the goal: at
//    least 1.0 x). Its rows point into its buffer: it neither re-encodes
//    nor copies a value.
//  - expat parsing them with element and text handlers that only count.
// Before every parse, both sides get the received bytes back in their buffer
// (not timed), as a received body is. The process keeps its heap between
// rounds, as the client does (no page faults of memory given back and taken
// again); ratio = peer time / our time, median of alternating runs with min
// and max.
// The rows figure: our cost per row kept at 50, 500, 5000 and 20000 films,
// reading the body as the web client keeps it: a film list is trimmed while
// it is received (on the HTTP worker, piece by piece) to the 1000 records a
// table the readers keep, so the parse never meets the records skipped
// (kept_share_N: the body's share of the reply). The goal's ratio is the
// least cost per row over the most (within 1.2 x, so at least 0.83;
// to_5000_ratio: the same without 20000). The trimming is the receiving
// side's work, timed apart: over the whole reply of 20000 films in pieces
// of the web client's read (trim_ms_20000), beside copying the same pieces
// into a buffer, the least the receiving does with them (copy_ms_20000;
// trim_vs_copy: trimming time / copying time, no goal).
#include <benchmark/benchmark.h>

#include <expat.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "app/data/ReplyEncoding.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TReplyText.h"
#include "app/data/TReplyTrimmer.h"
#include "app/data/TWebClient.h"
#include "support/StandIn.h"
#include "support/TempProgramFolder.h"

#include "BenchSupport.h"

namespace {

// The running films of a stand-in catalogue of that size, fetched once.
const std::string& runningFilms(int films) {
  static std::map<int, std::string> replies;
  auto it = replies.find(films);
  if (it != replies.end()) return it->second;
  qevtest::TempProgramFolder folder;
  datatest::StandIn standIn(folder.path(), false, "", films);
  int status = -1;
  std::string body = standIn.running() ? standIn.getAsClient("/QEVWebservice/service.asmx/GetRunningMoive", &status) : "";
  if (status != 200) body.clear();
  return replies[films] = body;
}

// How a received list is trimmed: as the web client does (a reply under
// TReplyTrimmer::kHeldWhole held whole), from its first byte on (the
// trimmer's own cost at every size), or not at all (only received).
enum class Trim { kAsTheClient, kFromTheStart, kNone };

// A film list as the web client keeps it: received in pieces of its read
// into a buffer (each piece written where the body kept so far ends, as the
// web client's receive writes it), trimmed as each piece comes in. The bytes
// kept: buffer[0, kept). scanned (when asked) gets the bytes the trimmer's
// searches went over.
size_t receivedAsKept(const std::string& reply, std::vector<char>& buffer, Trim how = Trim::kAsTheClient,
                      size_t* scanned = nullptr) {
  if (buffer.size() < reply.size() + 1) buffer.resize(reply.size() + 1);
  TReplyTrimmer trimmer = how == Trim::kAsTheClient ? TMovieListReader::listTrimmer()
                                                    : TReplyTrimmer(TMovieListReader::kListTables, 2);
  const bool trim = how != Trim::kNone;
  size_t kept = 0;
  for (size_t received = 0; received < reply.size();) {
    const size_t n = std::min<size_t>(TWebClient::kReadPiece, reply.size() - received);
    std::memcpy(buffer.data() + kept, reply.data() + received, n);
    received += n;
    kept += n;
    if (trim) trimmer.take(buffer.data(), &kept, received == reply.size());
  }
  if (scanned) *scanned = trimmer.scanned();
  return kept;
}

// A received body: the reply's bytes in a buffer of their own, given back
// before each parse.
struct Received {
  explicit Received(const std::string& reply) : reply(reply), buffer(reply.size() + 1) {}
  void restore() { std::memcpy(buffer.data(), reply.data(), reply.size()); }
  const std::string& reply;
  std::vector<char> buffer;
};

// Our side: what the dispatcher does with a received running-films reply.
struct Ours : Received {
  using Received::Received;
  int run(bool sort = true, size_t* converted = nullptr) { return read(reply.size(), sort, converted); }
  // The first length bytes of the buffer read.
  int read(size_t length, bool sort = true, size_t* converted = nullptr) {
    TReplyText text = TReplyText::utf8InPlace(buffer.data(), length);
    int indexCount = TMovieListReader::readIndexRows(text, &index);
    int detailCount = TMovieListReader::readDetailRows(text, &details);
    // The dispatcher takes the rows only from a reply that is the list.
    const bool list = TMovieListReader::isFilmList(text, indexCount, detailCount);
    if (sort) TMovieListReader::sortRunning(details, detailCount);
    if (converted) *converted = text.convertedBytes();
    indexRows = indexCount;
    detailRows = detailCount;
    return list ? indexCount + detailCount : -1;
  }
  void release() {
    TMovieListReader::freeIndexRows(index, indexRows);
    TMovieListReader::freeDetailRows(details, detailRows);
  }
  TMovieIndexRow* index = nullptr;
  TMovieDetailRow* details = nullptr;
  int indexRows = 0, detailRows = 0;
};

// pugixml: the received bytes parsed in place, and every field the reader
// keeps taken into rows (pointers into the buffer), each record's children
// walked once in the order of its fields.
struct Pugi : Received {
  using Received::Received;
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
  // Each field searched among the children from behind the last one found,
  // as the reader searches them; a missing one stays null.
  template <size_t N>
  static void take(pugi::xml_node record, const char* const (&fields)[N], const char* (&v)[N]) {
    pugi::xml_node from = record.first_child();
    for (size_t k = 0; k < N; ++k) {
      v[k] = nullptr;
      for (pugi::xml_node c = from; c; c = c.next_sibling())
        if (std::strcmp(c.name(), fields[k]) == 0) {
          v[k] = c.child_value();
          from = c.next_sibling();
          break;
        }
    }
  }
  int run() {
    pugi::xml_document doc;
    ok = ok && doc.load_buffer_inplace(buffer.data(), reply.size());
    index.clear();
    details.clear();
    const pugi::xml_node set = doc.child("DataSet").child("diffgr:diffgram").child("NewDataSet");
    // The records the readers keep: the first of each table.
    constexpr size_t kMost = TReplyScanner::kMaxRecords;
    for (pugi::xml_node t = set.first_child(); t; t = t.next_sibling()) {
      if (std::strcmp(t.name(), "Table") == 0) {
        if (index.size() == kMost) continue;
        index.emplace_back();
        take(t, kIndexFields, index.back().v);
      } else if (std::strcmp(t.name(), "Table1") == 0) {
        if (details.size() == kMost) continue;
        details.emplace_back();
        take(t, kDetailFields, details.back().v);
      }
    }
    return static_cast<int>(index.size() + details.size());
  }
  std::vector<IndexRow> index;
  std::vector<DetailRow> details;
  bool ok = true;
};

// The same output on both sides: as many rows, and the plain texts of each
// row the same (pugixml's UTF-8 converted for the comparison); why not, or
// empty.
// Rows read by both sides compared (ours are let go).
std::string sameRowsAs(Ours& ours, Pugi& pugi) {
  std::string why;
  if (why.empty() && (ours.indexRows != static_cast<int>(pugi.index.size()) ||
                      ours.detailRows != static_cast<int>(pugi.details.size())))
    why = "pugixml found " + std::to_string(pugi.index.size()) + " + " + std::to_string(pugi.details.size()) +
          " rows where the reader found " + std::to_string(ours.indexRows) + " + " + std::to_string(ours.detailRows);
  auto same = [](const char* cp949, const char* utf8) {
    if (!cp949 || !utf8) return !cp949 && !utf8;
    const size_t n = std::strlen(utf8);
    std::vector<char> out(n + kXmlToEucKrExtra);
    const int m = convertXmlToEucKr(utf8, static_cast<int>(n), out.data(), static_cast<int>(out.size()));
    return std::string(out.data(), m > 0 ? static_cast<size_t>(m) : 0) == cp949;
  };
  for (int i = 0; why.empty() && i < ours.indexRows; ++i) {
    const TMovieIndexRow& r = ours.index[i];
    const auto& p = pugi.index[static_cast<size_t>(i)].v;
    if (!same(r.MovieIdx, p[0]) || !same(r.QEVCode, p[1]) || !same(r.KoreaTitle, p[2]))
      why = "index row " + std::to_string(i) + " differs";
  }
  for (int i = 0; why.empty() && i < ours.detailRows; ++i) {
    const TMovieDetailRow& r = ours.details[i];
    const auto& p = pugi.details[static_cast<size_t>(i)].v;
    if (!same(r.MovieIdx, p[0]) || !same(r.GroupTitle, p[1]) || !same(r.Grade, p[3]) || !same(r.OpenDate, p[5]) ||
        !same(r.MakingYear, p[6]) || !same(r.HomepageURL, p[7]) || !same(r.NationName, p[11]))
      why = "detail row " + std::to_string(i) + " differs";
  }
  ours.release();
  return why;
}

std::string sameOutput(Ours& ours, Pugi& pugi) {
  ours.restore();
  pugi.restore();
  ours.run(false);
  pugi.run();
  if (!pugi.ok) {
    ours.release();
    return "pugixml refused the reply";
  }
  return sameRowsAs(ours, pugi);
}

using Clock = std::chrono::steady_clock;

// Seconds of reps parses, each after its bytes are given back (not timed).
template <class Side>
double parses(int reps, Side& side) {
  double t = 0;
  for (int i = 0; i < reps; ++i) {
    side.restore();
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(side.run());
    if constexpr (std::is_same_v<Side, Ours>) side.release();
    t += std::chrono::duration<double>(Clock::now() - start).count();
  }
  return t;
}

// Alternating batches of parses, each after its bytes are given back.
template <class A, class B>
qevbench::Runs alternateParses(int reps, A& a, B& b) {
  return qevbench::alternateBatches(
      reps, [&](int n) { return parses(n, a); }, [&](int n) { return parses(n, b); });
}

struct Counts {
  size_t elements = 0;
  size_t text = 0;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**) { ++static_cast<Counts*>(data)->elements; }
void XMLCALL onEnd(void*, const XML_Char*) {}
void XMLCALL onText(void* data, const XML_Char*, int len) { static_cast<Counts*>(data)->text += static_cast<size_t>(len); }

// expat: every element and text counted.
struct Expat : Received {
  using Received::Received;
  size_t run() {
    XML_Parser parser = XML_ParserCreate(nullptr);
    Counts counts;
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    ok = ok && XML_Parse(parser, buffer.data(), static_cast<int>(reply.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return counts.elements + counts.text;
  }
  bool ok = true;
};

void BM_FilmListVsPugixml(benchmark::State& state) {
  const std::string& reply = runningFilms(200);
  if (reply.empty()) {
    qevbench::skip(state, "the stand-in gave no film list");
    return;
  }
  Ours ours(reply);
  Pugi pugi(reply);
  Expat expat(reply);
  const std::string why = sameOutput(ours, pugi);
  if (!why.empty()) {
    qevbench::skip(state, why);
    return;
  }
  for (auto _ : state) {
    const qevbench::Runs runs = alternateParses(20, ours, pugi);
    qevbench::report(state, runs, 1.0, qevbench::kNoLevel);
    const qevbench::Runs byExpat = alternateParses(20, ours, expat);
    qevbench::reportRatios(state, qevbench::ratiosOf(byExpat), 0, "expat_");
  }
  if (!expat.ok) state.SkipWithError("expat refused the reply");
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  state.counters["rows"] = static_cast<double>(pugi.index.size() + pugi.details.size());
}
BENCHMARK(BM_FilmListVsPugixml)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same rows read twice (every text of each); why not, or empty.
std::string sameRows(const Ours& a, const Ours& b) {
  auto same = [](const char* x, const char* y) { return (!x && !y) || (x && y && std::strcmp(x, y) == 0); };
  if (a.indexRows != b.indexRows || a.detailRows != b.detailRows) return "other counts of rows";
  for (int i = 0; i < a.indexRows; ++i) {
    const TMovieIndexRow &x = a.index[i], &y = b.index[i];
    if (!same(x.MovieIdx, y.MovieIdx) || !same(x.QEVCode, y.QEVCode) || !same(x.KoreaTitle, y.KoreaTitle) ||
        x.isTicket != y.isTicket || x.Isindi != y.Isindi)
      return "index row " + std::to_string(i) + " differs";
  }
  for (int i = 0; i < a.detailRows; ++i) {
    const TMovieDetailRow &x = a.details[i], &y = b.details[i];
    if (!same(x.MovieIdx, y.MovieIdx) || !same(x.GroupTitle, y.GroupTitle) || !same(x.Genre, y.Genre) ||
        !same(x.OpenDate, y.OpenDate) || !same(x.Synopsis, y.Synopsis) || !same(x.DirectorName, y.DirectorName) ||
        !same(x.HeroName, y.HeroName) || x.RunningTime != y.RunningTime || x.NowTicketRank != y.NowTicketRank)
      return "detail row " + std::to_string(i) + " differs";
  }
  return "";
}

// Our cost per row kept at 50, 500, 5000 and 20000 films, the sizes in turn
// in each run; the goal's ratio is the least over the most.
void BM_FilmListCostPerRow(benchmark::State& state) {
  const int sizes[] = {50, 500, 5000, 20000};
  constexpr int kSizes = 4;
  std::vector<Ours> sides;
  std::vector<std::string> bodies;
  std::vector<char> scratch;
  bodies.reserve(kSizes);
  for (int n : sizes) {
    const std::string& reply = runningFilms(n);
    if (reply.empty()) {
      qevbench::skip(state, "the stand-in gave no film list of " + std::to_string(n) + " films");
      return;
    }
    const size_t kept = receivedAsKept(reply, scratch);
    bodies.emplace_back(scratch.data(), kept);
  }
  for (const std::string& body : bodies) sides.emplace_back(body);
  // The same rows from the body kept as from the whole reply.
  for (int k = 0; k < kSizes; ++k) {
    Ours whole(runningFilms(sizes[k]));
    whole.restore();
    Ours& kept = sides[static_cast<size_t>(k)];
    kept.restore();
    const int wholeRows = whole.run(), keptRows = kept.run();
    const std::string why = wholeRows != keptRows ? "the trimmed reply gave other rows" : sameRows(whole, kept);
    whole.release();
    kept.release();
    if (!why.empty()) {
      qevbench::skip(state, why + " at " + std::to_string(sizes[k]) + " films");
      return;
    }
  }
  std::vector<int> rows;
  for (int k = 0; k < kSizes; ++k) {
    sides[static_cast<size_t>(k)].restore();
    rows.push_back(sides[static_cast<size_t>(k)].run(true));
    sides[static_cast<size_t>(k)].release();
  }
  std::vector<std::vector<double>> perRow(kSizes);
  std::vector<double> ratios, ratiosTo5000;
  for (auto _ : state) {
    for (int run = 0; run < qevbench::kRuns; ++run) {
      double least = 1e30, most = 0, mostTo5000 = 0;
      for (int k = 0; k < kSizes; ++k) {
        // About the same number of rows in every batch.
        const int reps = std::max(1, 20000 / rows[static_cast<size_t>(k)]);
        double best = 1e30;
        for (int b = 0; b < 3; ++b) best = std::min(best, parses(reps, sides[static_cast<size_t>(k)]));
        const double cost = best / reps / rows[static_cast<size_t>(k)];
        perRow[static_cast<size_t>(k)].push_back(cost);
        least = std::min(least, cost);
        most = std::max(most, cost);
        if (sizes[k] <= 5000) mostTo5000 = std::max(mostTo5000, cost);
      }
      ratios.push_back(least / most);
      ratiosTo5000.push_back(least / mostTo5000);
    }
  }
  for (int k = 0; k < kSizes; ++k) {
    const std::string n = std::to_string(sizes[k]);
    state.counters["ns_per_row_" + n] = qevbench::median(perRow[static_cast<size_t>(k)]) * 1e9;
    state.counters["rows_kept_" + n] = rows[static_cast<size_t>(k)];
    state.counters["kept_share_" + n] =
        static_cast<double>(bodies[static_cast<size_t>(k)].size()) / static_cast<double>(runningFilms(sizes[k]).size());
  }
  qevbench::reportRatios(state, ratios, 1 / 1.2);
  qevbench::reportRatios(state, ratiosTo5000, 0, "to_5000_");
  qevbench::reportContext(state, qevbench::kNoLevel, qevbench::kRuns);
}
BENCHMARK(BM_FilmListCostPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

// The sizes of the catalogue the film-list figures read.
constexpr int kSizes[] = {50, 500, 5000, 20000};
constexpr int kSizeCount = 4;

// The stand-in's replies at every size, or why not.
std::string fetchAll() {
  for (int n : kSizes)
    if (runningFilms(n).empty()) return "the stand-in gave no film list of " + std::to_string(n) + " films";
  return "";
}

// The trimmer alone, at every size, trimming from the reply's first byte on
// (the web client holds a reply under TReplyTrimmer::kHeldWhole whole and
// trims only the larger ones): the reply received in the web client's
// pieces and trimmed after each, beside the same pieces only received (the
// least the receiving does with them; trim_vs_copy_N: trimming and
// receiving / receiving, no goal). Its goals: the receiving and trimming
// together within 1 ns a byte of the reply (trim_N_ratio: 1 ns a byte / the
// time a byte, at least 1), and one pass over the reply (pass_N_ratio: the
// reply's bytes / the bytes the trimmer's searches went over, at least 0.99:
// the few bytes at the end of a piece whose units the next piece decides
// are looked at again).
void BM_FilmListTrimming(benchmark::State& state) {
  const std::string why = fetchAll();
  if (!why.empty()) {
    qevbench::skip(state, why);
    return;
  }
  std::vector<char> scratch;
  std::vector<std::vector<double>> perByte(kSizeCount), vsCopy(kSizeCount), copyPerByte(kSizeCount);
  std::vector<double> passes(kSizeCount);
  for (int k = 0; k < kSizeCount; ++k) {
    size_t scanned = 0;
    receivedAsKept(runningFilms(kSizes[k]), scratch, Trim::kFromTheStart, &scanned);
    passes[static_cast<size_t>(k)] = static_cast<double>(runningFilms(kSizes[k]).size()) / static_cast<double>(scanned);
  }
  for (auto _ : state) {
    for (int k = 0; k < kSizeCount; ++k) {
      const std::string& reply = runningFilms(kSizes[k]);
      // Batches of about 25 MB.
      const int reps = std::max(1, static_cast<int>(25e6 / static_cast<double>(reply.size())));
      const qevbench::Runs runs = qevbench::alternate(
          reps, [&] { benchmark::DoNotOptimize(receivedAsKept(reply, scratch, Trim::kFromTheStart)); },
          [&] { benchmark::DoNotOptimize(receivedAsKept(reply, scratch, Trim::kNone)); });
      for (size_t r = 0; r < runs.ours.size(); ++r) {
        perByte[static_cast<size_t>(k)].push_back(1e-9 * static_cast<double>(reply.size()) / runs.ours[r]);
        vsCopy[static_cast<size_t>(k)].push_back(runs.ours[r] / runs.peer[r]);
        copyPerByte[static_cast<size_t>(k)].push_back(runs.peer[r] / static_cast<double>(reply.size()) * 1e9);
      }
    }
  }
  for (int k = 0; k < kSizeCount; ++k) {
    const std::string n = std::to_string(kSizes[k]);
    qevbench::reportRatios(state, perByte[static_cast<size_t>(k)], 1.0, "trim_" + n + "_");
    state.counters["trim_vs_copy_" + n] = qevbench::median(vsCopy[static_cast<size_t>(k)]);
    state.counters["copy_ns_per_byte_" + n] = qevbench::median(copyPerByte[static_cast<size_t>(k)]);
    qevbench::reportRatios(state, {passes[static_cast<size_t>(k)]}, 0.99, "pass_" + n + "_");
  }
  state.counters["reply_MB_20000"] = static_cast<double>(runningFilms(20000).size()) / 1e6;
  qevbench::reportContext(state, qevbench::kNoLevel, qevbench::kRuns);
}
BENCHMARK(BM_FilmListTrimming)->Iterations(1)->Unit(benchmark::kMillisecond);

// End to end, the reply's bytes as they come in to rows in the store:
//  - ours: each piece of the web client's read written where the body kept
//    so far ends and the body trimmed (as the HTTP worker does), then read
//    where it stands (converted as far as read), sorted and kept, and the
//    rows let go when the next ones replace them;
//  - pugixml: the whole reply written into its buffer (one copy: it must
//    hold all of it), parsed in place, the fields of the records the readers
//    keep (the first 1000 of each table) taken by the sibling walk.
// Both write every byte of the reply once, as a receive must. Per size: the
// ratio (pugixml's time / ours; e2e_N_ratio, at least 1) and our cost per
// row kept (e2e_ns_per_row_N); e2e_flat_ratio: the least cost per row kept
// over the most, within 1.2 x (at least 0.83).
struct OursEndToEnd : Ours {
  using Ours::Ours;
  int run() {
    kept = receivedAsKept(reply, buffer);
    const int rows = read(kept);
    release();
    return rows;
  }
  size_t kept = 0;
};

struct PugiEndToEnd : Pugi {
  using Pugi::Pugi;
  int run() {
    restore();
    return Pugi::run();
  }
};

// Seconds of reps runs of a side.
template <class Side>
double runs(int reps, Side& side) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < reps; ++i) benchmark::DoNotOptimize(side.run());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FilmListEndToEnd(benchmark::State& state) {
  const std::string why = fetchAll();
  if (!why.empty()) {
    qevbench::skip(state, why);
    return;
  }
  std::vector<OursEndToEnd> ours;
  std::vector<PugiEndToEnd> pugi;
  ours.reserve(kSizeCount);
  pugi.reserve(kSizeCount);
  std::vector<int> rows;
  for (int k = 0; k < kSizeCount; ++k) {
    const std::string& reply = runningFilms(kSizes[k]);
    ours.emplace_back(reply);
    pugi.emplace_back(reply);
    // The same rows on both sides, from the trimmed body and the whole reply.
    Ours check(reply);
    check.buffer.resize(reply.size() + 1);
    const size_t kept = receivedAsKept(reply, check.buffer);
    rows.push_back(check.read(kept, false));
    Pugi peer(reply);
    peer.restore();
    peer.run();
    std::string differs = sameRowsAs(check, peer);
    if (differs.empty() && !peer.ok) differs = "pugixml refused the reply";
    if (!differs.empty()) {
      qevbench::skip(state, differs + " at " + std::to_string(kSizes[k]) + " films");
      return;
    }
  }
  std::vector<std::vector<double>> ratios(kSizeCount), perRow(kSizeCount), peerPerRow(kSizeCount);
  std::vector<double> flat;
  for (auto _ : state) {
    for (int run = 0; run < qevbench::kRuns; ++run) {
      double least = 1e30, most = 0;
      for (int k = 0; k < kSizeCount; ++k) {
        const size_t i = static_cast<size_t>(k);
        // About the same number of rows in each of our batches.
        const int reps = std::max(1, 20000 / rows[i]);
        double a = 1e30, b = 1e30;
        for (int t = 0; t < 3; ++t) {
          if ((run + t) % 2 == 0) {
            a = std::min(a, runs(reps, ours[i]) / reps);
            b = std::min(b, runs(std::max(1, reps / 4), pugi[i]) / std::max(1, reps / 4));
          } else {
            b = std::min(b, runs(std::max(1, reps / 4), pugi[i]) / std::max(1, reps / 4));
            a = std::min(a, runs(reps, ours[i]) / reps);
          }
        }
        ratios[i].push_back(b / a);
        const double cost = a / rows[i];
        perRow[i].push_back(cost);
        peerPerRow[i].push_back(b / rows[i]);
        least = std::min(least, cost);
        most = std::max(most, cost);
      }
      flat.push_back(least / most);
    }
  }
  for (int k = 0; k < kSizeCount; ++k) {
    const std::string n = std::to_string(kSizes[k]);
    const size_t i = static_cast<size_t>(k);
    qevbench::reportRatios(state, ratios[i], 1.0, "e2e_" + n + "_");
    state.counters["e2e_ns_per_row_" + n] = qevbench::median(perRow[i]) * 1e9;
    state.counters["pugixml_ns_per_row_" + n] = qevbench::median(peerPerRow[i]) * 1e9;
  }
  qevbench::reportRatios(state, flat, 1 / 1.2, "e2e_flat_");
  qevbench::reportContext(state, qevbench::kNoLevel, qevbench::kRuns);
}
BENCHMARK(BM_FilmListEndToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap is kept between rounds, as in the long-running client: neither
  // side pays for memory given back to the system and faulted in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
