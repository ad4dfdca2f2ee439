// Reading a film-list reply of 200 films (a DataSet diffgram, UTF-8): the
// client's path (re-encoding to CP949, then the index and detail tables read
// by tag scanning, sorted) beside expat parsing the same bytes with element
// and text handlers that count what they see. Figures: both rates in replies
// per second and their ratio (ours / expat).
#include <benchmark/benchmark.h>

#include <expat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/data/ReplyEncoding.h"
#include "app/data/TMovieListReader.h"

namespace {

constexpr int kFilms = 200;
constexpr int kRounds = 7;
constexpr int kPerRound = 200;

// A reply shaped like the service's: schema, index table, detail table,
// list table; Hangul titles and synopses with the service's escapes.
std::string makeReply() {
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
  s += "<Table2 diffgr:id=\"Table21\" msdata:rowOrder=\"0\"><ListDate>20090515</ListDate><ListCount>200</ListCount>"
       "</Table2>\r\n</NewDataSet>\r\n</diffgr:diffgram>\r\n</DataSet>\r\n";
  return s;
}

double oursRate(const std::string& reply, size_t& sink) {
  std::string buffer(reply.size() + kXmlToEucKrExtra, '\0');
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPerRound; ++i) {
    int n = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()), buffer.data(),
                              static_cast<int>(buffer.size()));
    TMovieIndexRow* index = nullptr;
    TMovieDetailRow* details = nullptr;
    int indexCount = TMovieListReader::readIndexRows(buffer.data(), static_cast<size_t>(n), &index);
    int detailCount = TMovieListReader::readDetailRows(buffer.data(), static_cast<size_t>(n), &details);
    TMovieListReader::sortRunning(details, detailCount);
    sink += static_cast<size_t>(indexCount + detailCount);
    TMovieListReader::freeIndexRows(index, indexCount);
    TMovieListReader::freeDetailRows(details, detailCount);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return kPerRound / s;
}

struct Counts {
  size_t elements = 0;
  size_t text = 0;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**) { ++static_cast<Counts*>(data)->elements; }
void XMLCALL onEnd(void*, const XML_Char*) {}
void XMLCALL onText(void* data, const XML_Char*, int len) { static_cast<Counts*>(data)->text += static_cast<size_t>(len); }

double expatRate(const std::string& reply, size_t& sink, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPerRound; ++i) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    Counts counts;
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    ok = ok && XML_Parse(parser, reply.data(), static_cast<int>(reply.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    sink += counts.elements + counts.text;
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return kPerRound / s;
}

void BM_FilmListVsExpat(benchmark::State& state) {
  const std::string reply = makeReply();
  size_t sink = 0;
  bool ok = true;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    // Alternate rounds and keep each side's best.
    for (int r = 0; r < kRounds; ++r) {
      const double a = oursRate(reply, sink);
      const double b = expatRate(reply, sink, ok);
      if (a > ours) ours = a;
      if (b > theirs) theirs = b;
    }
  }
  benchmark::DoNotOptimize(sink);
  if (!ok) {
    state.SkipWithError("expat refused the reply");
    return;
  }
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  state.counters["ours_per_s"] = ours;
  state.counters["expat_per_s"] = theirs;
  state.counters["ratio"] = ours / theirs;
}

}  // namespace

BENCHMARK(BM_FilmListVsExpat)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
