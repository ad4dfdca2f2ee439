// The fast paths of reply reading against plain reference forms: the tag
// search (sixteen places at a time), the re-encoding (ASCII runs at once)
// and the film lists read in one walk over the reply's '<', each through
// buffers of exactly their size on the heap, so that a sanitized build sees
// any read or write past them.
#include "app/data/ReplyEncoding.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TReplyScanner.h"
#include "app/data/TReplyText.h"
#include "app/data/TReplyTrimmer.h"
#include "app/data/TWebClient.h"
#include "graphics/TRgb565.h"
#include "support/StandIn.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first place of tag that lies wholly inside [from, end), byte by byte.
const char* referenceFind(const char* from, const char* end, const std::string& tag) {
  for (const char* p = from; p + tag.size() <= end; ++p)
    if (std::memcmp(p, tag.data(), tag.size()) == 0) return p;
  return nullptr;
}

TEST(ReplyScanning, TagSearchFindsWhatAPlainSearchFinds) {
  // Few letters, so that tags and their near misses are frequent; lengths
  // around the sixteen-place steps, tags of 1 to 20 bytes.
  const char letters[] = "<</>>aab";
  unsigned seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t length = next() % 70;
    std::unique_ptr<char[]> text(new char[length ? length : 1]);
    for (size_t i = 0; i < length; ++i) text[i] = letters[next() % 8];
    std::string tag(1 + next() % (trial % 3 == 0 ? 20 : 4), ' ');
    for (char& c : tag) c = letters[next() % 8];
    // Sometimes the tag is placed, at the end of the text too.
    if (length >= tag.size() && next() % 2) {
      const size_t at = next() % 3 == 0 ? length - tag.size() : next() % (length - tag.size() + 1);
      tag.copy(text.get() + at, tag.size());
    }
    const size_t from = length ? next() % (length + 1) : 0;
    const char* begin = text.get() + from;
    const char* end = text.get() + length;
    EXPECT_EQ(TReplyScanner::find(begin, end, tag.c_str()), referenceFind(begin, end, tag))
        << "trial " << trial << ": '" << tag << "' in '" << std::string(begin, end) << "'";
  }
}

TEST(ReplyScanning, ReEncodingNeedsExactlyItsBytesAndTheNul) {
  // ASCII runs of every length around eight, Hangul between them, a group
  // that is no syllable, and a group cut short at the end.
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>";
  const std::string hangul = "\xEC\x98\x81";  // one syllable
  for (int run = 0; run < 20; ++run) text += std::string(static_cast<size_t>(run), 'x') + hangul;
  text += "\xE2\x82\xAC" "end\xEC\x98";
  std::vector<char> roomy(text.size() + kXmlToEucKrExtra);
  const int n = convertXmlToEucKr(text.data(), static_cast<int>(text.size()), roomy.data(),
                                  static_cast<int>(roomy.size()));
  ASSERT_GT(n, 0);
  const std::string expected(roomy.data(), static_cast<size_t>(n));
  EXPECT_EQ(expected.rfind("<?xml version=\"1.0\" encoding=\"euc-kr\"?><a>", 0), 0u);
  EXPECT_EQ(expected.substr(expected.size() - 3), "end");
  std::unique_ptr<char[]> in(new char[text.size()]);
  text.copy(in.get(), text.size());
  for (int size = 1; size <= n + 1; ++size) {
    std::unique_ptr<char[]> out(new char[static_cast<size_t>(size)]);
    const int got = convertXmlToEucKr(in.get(), static_cast<int>(text.size()), out.get(), size);
    if (size <= n) {
      EXPECT_EQ(got, -1) << "output of " << size;
      EXPECT_EQ(out[0], '\0') << "output of " << size;
    } else {
      ASSERT_EQ(got, n);
      EXPECT_EQ(std::string(out.get(), static_cast<size_t>(got)), expected);
      EXPECT_EQ(out[static_cast<size_t>(got)], '\0');
    }
  }
}

// The film-list tables read by the rules written out with plain searches:
// the table from the first first to the first bound behind it, at most 1000
// records open ... close found in turn, each record's fields searched in
// order behind the previous field found; a field without its close ends the
// reading. Each row as the texts of its fields ("-" for a missing one).
std::vector<std::vector<std::string>> referenceTable(const std::string& text, const std::string& first,
                                                     const std::string& bound, const std::string& open,
                                                     const std::string& close,
                                                     const std::vector<std::string>& fields) {
  std::vector<std::vector<std::string>> rows;
  const size_t a = text.find(first);
  if (a == std::string::npos) return rows;
  const size_t b = text.find(bound, a + first.size());
  if (b == std::string::npos) return rows;
  const std::string table = text.substr(a, b - a);
  size_t pos = 0;
  while (rows.size() < 1000) {
    const size_t r = table.find(open, pos);
    if (r == std::string::npos) break;
    const size_t e = table.find(close, r + open.size());
    if (e == std::string::npos) break;
    const std::string record = table.substr(r + open.size(), e - r - open.size());
    std::vector<std::string> row;
    size_t at = 0;
    bool complete = true;
    for (const std::string& f : fields) {
      const size_t o = record.find("<" + f + ">", at);
      if (o == std::string::npos) {
        row.push_back("-");
        continue;
      }
      const size_t v = o + f.size() + 2, c = record.find("</" + f + ">", v);
      if (c == std::string::npos) {
        complete = false;
        break;
      }
      row.push_back(record.substr(v, c - v));
      at = c + f.size() + 3;
    }
    if (!complete) break;
    rows.push_back(row);
    pos = e + close.size();
  }
  return rows;
}

std::string shown(const char* t) { return t ? t : "-"; }
std::string number(const std::string& v) { return v == "-" ? "0" : std::to_string(TReplyScanner::toInt(v.c_str())); }
std::string flag(const std::string& v) { return v != "-" && TReplyScanner::toInt(v.c_str()) == 1 ? "1" : "0"; }

// Replies built of the tables' own tags and near misses: records with
// fields missing, doubled, out of place or unclosed, stray and cut tags,
// the tables' bounds inside records and values, values with '<' and the
// synopsis escapes, and values around the longest kept.
std::string mutatedReply(unsigned& seed) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  static const char* const kIndex[] = {"MovieIdx", "QEVCode", "KoreaTitle", "isTicket", "Isindi"};
  static const char* const kDetail[] = {"MovieIdx",   "GroupTitle", "Genre",         "Grade",         "RunningTime",
                                        "OpenDate",   "MakingYear", "HomepageURL",   "Synopsis",      "DirectorName",
                                        "HeroName",   "NationName", "AverageSpoint", "NowTicketRank", "NowViewerRank"};
  static const char* const kNoise[] = {"<Table diffgr", "<Table1 diffgr", "<Table2 diffgr", "</Table>", "</Table1>",
                                       "</NewDataSet>", "<MovieIdx>", "</Genre>", "<Synopsis>", "<", "</", ">",
                                       "&lt;br&gt;", "&amp;nbsp;", "224^723^", "8.75", "\r\n", "<Table diffgr:"};
  auto record = [&](bool detail) {
    const int n = detail ? 15 : 5;
    std::string s = detail ? "<Table1 diffgr:id=\"T\">" : "<Table diffgr:id=\"T\">";
    for (int i = 0; i < n; ++i) {
      const std::string f = detail ? kDetail[i] : kIndex[i];
      if (next() % 9 == 0) continue;
      std::string v = std::to_string(next() % 100000);
      if (next() % 3 == 0) v += "&lt;b&gt;x&amp;nbsp;y&amp;rsquo;s 224^999^723^ 1.234";
      if (next() % 13 == 0) v = std::string(1000 + next() % 40, 'v') + "\xB0\xA1";
      std::string e = "\r\n<" + f + ">" + v + "</" + f + ">";
      if (next() % 11 == 0) {
        const std::string g = detail ? kDetail[next() % 15] : kIndex[next() % 5];
        e += "<" + g + ">again</" + g + ">";
      }
      if (next() % 17 == 0) e = "<Extra>q</Extra>" + e;
      s += e;
    }
    return s + "\r\n" + (detail ? "</Table1>" : "</Table>");
  };
  std::string s = "<?xml version=\"1.0\" encoding=\"euc-kr\"?><NewDataSet>";
  // Sometimes a chart record first (the chart's table is the whole data set).
  if (next() % 4 == 0)
    s += "<Table diffgr:1\"><MOVIEIDX>7</MOVIEIDX><TICKETRATE>3.33</TICKETRATE><RANK>2</RANK></Table>";
  for (int i = 0, n = static_cast<int>(next() % 6); i < n; ++i) s += record(false);
  for (int i = 0, n = static_cast<int>(next() % 6); i < n; ++i) s += record(true);
  s += "<Table2 diffgr:id=\"x\"></Table2></NewDataSet>";
  for (int i = 0, n = static_cast<int>(next() % 7); i < n; ++i) {
    const size_t at = next() % (s.size() + 1);
    switch (next() % 3) {
      case 0: s.insert(at, kNoise[next() % (sizeof kNoise / sizeof *kNoise)]); break;
      case 1: s.erase(at, next() % 12); break;
      default:
        if (at < s.size()) s[at] = "<>/x;^"[next() % 6];
    }
  }
  return s;
}

TEST(ReplyScanning, FilmListsReadInOneWalkAsTheRulesWrittenOutRead) {
  const std::vector<std::string> indexFields = {"MovieIdx", "QEVCode", "KoreaTitle", "isTicket", "Isindi"};
  const std::vector<std::string> detailFields = {
      "MovieIdx", "GroupTitle", "Genre",    "Grade",      "RunningTime",   "OpenDate",      "MakingYear",
      "HomepageURL", "Synopsis", "DirectorName", "HeroName", "NationName", "AverageSpoint", "NowTicketRank",
      "NowViewerRank"};
  const std::vector<std::string> chartFields = {"MOVIEIDX", "TICKETRATE", "RANK"};
  // A value as the reader keeps it: cut to the longest kept, then cleaned.
  auto kept = [](const std::string& v, std::string (*clean)(const char*, size_t)) {
    if (v == "-") return v;
    const size_t n = TReplyScanner::boundedLength(v.data(), v.size(), TReplyScanner::kMaxValue);
    return clean ? clean(v.data(), n) : v.substr(0, n);
  };
  unsigned seed = 2009;
  int rowsSeen = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    std::string reply = mutatedReply(seed);
    std::unique_ptr<char[]> text(new char[reply.size()]);
    reply.copy(text.get(), reply.size());
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << reply);

    auto index = referenceTable(reply, "<Table diffgr", "<Table1 diffgr", "<Table diffgr", "</Table>", indexFields);
    TMovieIndexRow* ix = nullptr;
    int n = TMovieListReader::readIndexRows(text.get(), reply.size(), &ix);
    ASSERT_EQ(n, static_cast<int>(index.size()));
    for (int i = 0; i < n; ++i) {
      const auto& r = index[static_cast<size_t>(i)];
      EXPECT_EQ(shown(ix[i].MovieIdx), kept(r[0], nullptr));
      EXPECT_EQ(shown(ix[i].QEVCode), kept(r[1], nullptr));
      EXPECT_EQ(shown(ix[i].KoreaTitle), kept(r[2], nullptr));
      EXPECT_EQ(std::to_string(ix[i].isTicket) + std::to_string(ix[i].Isindi), flag(r[3]) + flag(r[4]));
    }
    TMovieListReader::freeIndexRows(ix, n);

    for (bool chart : {false, true}) {
      auto details = chart ? referenceTable(reply, "<NewDataSet", "</NewDataSet>", "<Table diffgr:", "</Table>",
                                            chartFields)
                           : referenceTable(reply, "<Table1 diffgr", "<Table2 diffgr", "<Table1 diffgr",
                                            "</Table1>", detailFields);
      TMovieDetailRow* d = nullptr;
      n = chart ? TMovieListReader::readChart(text.get(), reply.size(), &d)
                : TMovieListReader::readDetailRows(text.get(), reply.size(), &d);
      ASSERT_EQ(n, static_cast<int>(details.size())) << "chart " << chart;
      for (int i = 0; i < n; ++i) {
        const auto& r = details[static_cast<size_t>(i)];
        const TMovieDetailRow& row = d[i];
        std::vector<std::string> got, want;
        if (chart) {
          got = {shown(row.MovieIdx), shown(row.TICKETRATE), std::to_string(row.RANK)};
          want = {kept(r[0], nullptr), kept(r[1], TMovieListReader::cutDecimal), number(r[2])};
        } else {
          got = {shown(row.MovieIdx), shown(row.GroupTitle), shown(row.Genre), shown(row.Grade),
                 std::to_string(row.RunningTime), shown(row.OpenDate), shown(row.MakingYear), shown(row.HomepageURL),
                 shown(row.Synopsis), shown(row.DirectorName), shown(row.HeroName), shown(row.NationName),
                 shown(row.AverageSpoint), std::to_string(row.NowTicketRank), std::to_string(row.NowViewerRank)};
          want = {kept(r[0], nullptr),  kept(r[1], nullptr),
                  kept(r[2], TMovieListReader::genreNames), kept(r[3], nullptr),
                  number(r[4]),         kept(r[5], nullptr),
                  kept(r[6], nullptr),  kept(r[7], nullptr),
                  kept(r[8], TMovieListReader::cleanSynopsis), kept(r[9], TMovieListReader::nameList),
                  kept(r[10], TMovieListReader::nameList), kept(r[11], nullptr),
                  kept(r[12], TMovieListReader::cutDecimal), number(r[13]),
                  number(r[14])};
        }
        EXPECT_EQ(got, want) << "chart " << chart << ", row " << i;
      }
      rowsSeen += n;
      TMovieListReader::freeDetailRows(d, n);
    }
    if (HasFailure()) return;
  }
  // The replies are mostly readable, so that the rows are compared at all.
  EXPECT_GT(rowsSeen, 4000);
}

// The rows a reader gave, each as its fields in text.
std::vector<std::vector<std::string>> indexRowsOf(TMovieIndexRow* rows, int n) {
  std::vector<std::vector<std::string>> out;
  for (int i = 0; i < n; ++i)
    out.push_back({shown(rows[i].MovieIdx), shown(rows[i].QEVCode), shown(rows[i].KoreaTitle),
                   std::to_string(rows[i].isTicket), std::to_string(rows[i].Isindi)});
  TMovieListReader::freeIndexRows(rows, n);
  return out;
}

std::vector<std::vector<std::string>> detailRowsOf(TMovieDetailRow* rows, int n) {
  std::vector<std::vector<std::string>> out;
  for (int i = 0; i < n; ++i) {
    const TMovieDetailRow& r = rows[i];
    out.push_back({shown(r.MovieIdx), shown(r.GroupTitle), shown(r.Genre), shown(r.Grade),
                   std::to_string(r.RunningTime), shown(r.OpenDate), shown(r.MakingYear), shown(r.HomepageURL),
                   shown(r.Synopsis), shown(r.DirectorName), shown(r.HeroName), shown(r.NationName),
                   shown(r.AverageSpoint), std::to_string(r.NowTicketRank), std::to_string(r.NowViewerRank),
                   shown(r.TICKETRATE), std::to_string(r.RANK)});
  }
  TMovieListReader::freeDetailRows(rows, n);
  return out;
}

// What the readers take of a reply: the index rows, then the detail rows,
// and the chart from the same reply read again.
struct ReadLists {
  std::vector<std::vector<std::string>> index, details, chart;
  bool operator==(const ReadLists& o) const { return index == o.index && details == o.details && chart == o.chart; }
};

ReadLists readConverting(TReplyText& lists, TReplyText& chart) {
  ReadLists r;
  TMovieIndexRow* ix = nullptr;
  int n = TMovieListReader::readIndexRows(lists, &ix);
  r.index = indexRowsOf(ix, n);
  TMovieDetailRow* d = nullptr;
  n = TMovieListReader::readDetailRows(lists, &d);
  r.details = detailRowsOf(d, n);
  n = TMovieListReader::readChart(chart, &d);
  r.chart = detailRowsOf(d, n);
  return r;
}

// UTF-8 of every kind the re-encoding meets: syllables, other characters
// of two, three and four bytes (which it drops with neighbours), stray
// continuation bytes, a group that takes the '<' after it, characters inside
// the tags' texts, and a group cut short at the end.
std::string utf8Noise(const std::string& cp949ish, unsigned& seed) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  static const char* const kBits[] = {"\xEA\xB0\x80",     "\xED\x9E\xA3",  "\xEB\xB0\x94\xEB\x9E\x8C", "\xC2\xB7",
                                      "\xF0\x9F\x98\x80", "\xE2\x80\xA6",  "\x80",                     "\xBF\xBF",
                                      "\xC2\xB7<",        "\xEA\xB0<",     "\xE2\x80\xA6 ",            "\xED\xA0\x80"};
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + cp949ish.substr(cp949ish.find("?>") + 2);
  for (int i = 0, n = static_cast<int>(next() % 12); i < n; ++i) {
    const size_t at = next() % (s.size() + 1);
    s.insert(at, kBits[next() % (sizeof kBits / sizeof *kBits)]);
  }
  if (next() % 5 == 0) s += next() % 2 ? "\xEA" : "\xEA\xB0";
  return s;
}

// A reply longer than one converted piece, with more records than a table
// keeps, Hangul and the noise above in its values.
std::string longReply(unsigned& seed, bool shortIndex) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  static const char* const kValues[] = {"\xEB\xB0\x94\xEB\x9E\x8C\xEC\x9D\x98 \xEC\xA0\x95\xEC\x9B\x90", "8.75",
                                        "224^723^", "&lt;br /&gt;&amp;nbsp;\xEA\xB0\x80", "\xC2\xB7<x",
                                        "\xE2\x80\xA6", "12"};
  // Mostly a diffgram, as the service sends; now and then an index table
  // whose one record ends nowhere (no rows, and so no film list).
  const bool diffgram = next() % 4 != 0, brokenIndex = shortIndex && next() % 2 == 0;
  std::string s = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DataSet>") +
                  (diffgram ? "<diffgr:diffgram xmlns:diffgr=\"urn:x\">" : "") + "<NewDataSet>\r\n";
  auto value = [&] { return std::string(kValues[next() % 7]) + std::to_string(next()); };
  const int films = 1500 + static_cast<int>(next() % 400);
  if (brokenIndex) s += "<Table diffgr:id=\"Table0\">\r\n<MovieIdx>1</MovieIdx>\r\n";
  for (int i = 0; i < (brokenIndex ? 0 : shortIndex ? 40 : films); ++i)
    s += "<Table diffgr:id=\"Table" + std::to_string(i) + "\">\r\n<MovieIdx>" + value() + "</MovieIdx><QEVCode>" +
         value() + "</QEVCode><KoreaTitle>" + value() + "</KoreaTitle><isTicket>1</isTicket><Isindi>0</Isindi>\r\n"
         "</Table>\r\n";
  for (int i = 0; i < films; ++i) {
    s += "<Table1 diffgr:id=\"Table1" + std::to_string(i) + "\">";
    for (const char* f : {"MovieIdx", "GroupTitle", "Genre", "Grade", "RunningTime", "OpenDate", "MakingYear",
                          "HomepageURL", "Synopsis", "DirectorName", "HeroName", "NationName", "AverageSpoint",
                          "NowTicketRank", "NowViewerRank"})
      s += std::string("<") + f + ">" + value() + "</" + f + ">\r\n";
    s += "</Table1>\r\n";
  }
  switch (next() % 3) {
    case 0: s += "<Table2 diffgr:id=\"Table21\"><ListCount>1</ListCount></Table2>\r\n"; break;
    case 1: s += "<Ta\xE2\x80\xA6" "ble2 diffgr:id=\"x\"></Table2>\r\n"; break;  // a bound the conversion makes
    default: s += "<Table2 \xEA\xB0\x80" "diffgr>\r\n"; break;                     // no bound at all
  }
  return s + "</NewDataSet>" + (diffgram ? "</diffgr:diffgram>" : "") + "</DataSet>";
}

// A film list as the web client keeps it when it comes in pieces (of 1 to
// most bytes each, from seed): trimmed to what the readers read as each
// piece arrives, in a buffer of exactly the reply's size.
std::string trimmedInPieces(const std::string& reply, unsigned seed, size_t most, size_t* dropped = nullptr) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  TReplyTrimmer trimmer(TMovieListReader::kListTables, 2);
  std::unique_ptr<char[]> body(new char[reply.size()]);
  size_t kept = 0, received = 0;
  while (received < reply.size()) {
    const size_t n = std::min<size_t>(1 + next() % most, reply.size() - received);
    std::memcpy(body.get() + kept, reply.data() + received, n);
    received += n;
    kept += n;
    trimmer.take(body.get(), &kept, received == reply.size());
  }
  if (dropped) *dropped = trimmer.dropped();
  EXPECT_EQ(trimmer.dropped() + kept, reply.size());
  return std::string(body.get(), kept);
}

// The index and detail rows read from a UTF-8 reply where it stands.
ReadLists readLists(const std::string& reply) {
  std::unique_ptr<char[]> inPlace(new char[std::max<size_t>(reply.size(), 1)]);
  reply.copy(inPlace.get(), reply.size());
  TReplyText lists = TReplyText::utf8InPlace(inPlace.get(), reply.size());
  TReplyText none = TReplyText::text(nullptr, 0);
  ReadLists r = readConverting(lists, none);
  return r;
}

// A reply read as the dispatcher reads a received one, where it stands
// (TMovieListReader::readList and readChart), its pages given back as its
// last table is read: the rows, whether it is a film list and a chart, and
// how much of it was given back (which reads as zeros).
struct ReceivedRead {
  ReadLists rows;
  bool isList = false, isChart = false;
  size_t letGone = 0;
};

ReceivedRead readReceived(const std::string& reply) {
  ReceivedRead r;
  std::unique_ptr<char[]> lists(new char[std::max<size_t>(reply.size(), 1)]),
      chart(new char[std::max<size_t>(reply.size(), 1)]);
  reply.copy(lists.get(), reply.size());
  reply.copy(chart.get(), reply.size());
  TReplyText l = TReplyText::utf8InPlace(lists.get(), reply.size());
  TMovieListReader::List list = TMovieListReader::readList(l, true);
  r.rows.index = indexRowsOf(list.index, list.indexCount);
  r.rows.details = detailRowsOf(list.details, list.detailCount);
  r.isList = list.isList;
  r.letGone = l.letGone();
  EXPECT_EQ(std::find_if(lists.get(), lists.get() + r.letGone, [](char c) { return c != 0; }), lists.get() + r.letGone);
  TReplyText c = TReplyText::utf8InPlace(chart.get(), reply.size());
  TMovieDetailRow* rows = nullptr;
  const int n = TMovieListReader::readChart(c, true, &rows, &r.isChart);
  r.rows.chart = detailRowsOf(rows, n);
  return r;
}

// Whether the converted text (at hand) is a film list, and a chart.
std::pair<bool, bool> verdictsOf(const char* text, size_t n, const ReadLists& rows) {
  TReplyText lists = TReplyText::text(text, n), chart = TReplyText::text(text, n);
  const bool list = TMovieListReader::isFilmList(lists, static_cast<int>(rows.index.size()),
                                                  static_cast<int>(rows.details.size()));
  TMovieDetailRow* d = nullptr;
  int count = TMovieListReader::readChart(chart, &d);
  const bool isChart = TMovieListReader::isChart(chart, d, count);
  TMovieListReader::freeDetailRows(d, count);
  return {list, isChart};
}

// Trimmed as it comes in, a reply gives the rows its whole conversion gives.
void expectTrimmedReadAsWhole(const std::string& reply, const ReadLists& want, unsigned seed, size_t most) {
  const ReadLists got = readLists(trimmedInPieces(reply, seed, most));
  EXPECT_TRUE(got.index == want.index && got.details == want.details) << "pieces of up to " << most;
}

void readAsWholeConversions() {
  unsigned seed = 1977;
  int rowsSeen = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const bool large = trial % 100 == 0;
    const std::string reply = large ? longReply(seed, trial % 200 == 0) : utf8Noise(mutatedReply(seed), seed);
    SCOPED_TRACE(testing::Message() << "trial " << trial << (large ? "" : ": " + reply));
    // The reference: the whole reply converted, then read as a text at hand.
    std::vector<char> whole(reply.size() + kXmlToEucKrExtra);
    const int n = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()), whole.data(),
                                    static_cast<int>(whole.size()));
    ASSERT_GE(n, 0);
    TReplyText lists = TReplyText::text(whole.data(), static_cast<size_t>(n));
    TReplyText chart = TReplyText::text(whole.data(), static_cast<size_t>(n));
    const ReadLists want = readConverting(lists, chart);
    // Through buffers of exactly the reply's size, converted into a buffer
    // of their own and where they stand.
    std::unique_ptr<char[]> copy(new char[reply.size()]), inPlace(new char[reply.size()]),
        inPlaceChart(new char[reply.size()]);
    reply.copy(copy.get(), reply.size());
    reply.copy(inPlace.get(), reply.size());
    reply.copy(inPlaceChart.get(), reply.size());
    TReplyText own = TReplyText::utf8(copy.get(), reply.size());
    TReplyText ownChart = TReplyText::utf8(copy.get(), reply.size());
    EXPECT_TRUE(readConverting(own, ownChart) == want);
    TReplyText here = TReplyText::utf8InPlace(inPlace.get(), reply.size());
    TReplyText hereChart = TReplyText::utf8InPlace(inPlaceChart.get(), reply.size());
    EXPECT_TRUE(readConverting(here, hereChart) == want);
    // Read as a received reply, given back as it is read: the same rows and
    // verdicts; a long one gives back what lies before its detail table.
    const ReceivedRead received = readReceived(reply);
    EXPECT_TRUE(received.rows == want);
    EXPECT_EQ(std::make_pair(received.isList, received.isChart), verdictsOf(whole.data(), static_cast<size_t>(n), want));
    if (large && want.details.size() == 1000) {
      EXPECT_GE(received.letGone, reply.find("<Table1 diffgr") - std::min(reply.find("<Table1 diffgr"), size_t{8192}));
    }
    expectTrimmedReadAsWhole(reply, want, seed, large ? 4096 : 1 + trial % 13);
    // Converted whole after that, it is the conversion without the
    // declaration that the conversion puts first when the reply has a "?>".
    const size_t declared = reply.find("?>") != std::string::npos ? 37 : 0;
    const std::string rest(whole.data() + declared, whole.data() + n);
    const TReplyText::Span w = here.whole();
    EXPECT_EQ(std::string(w.begin, w.end), rest);
    if (large) {
      // Converted up to the last record kept of each table, a step behind it
      // at most; the records behind are only searched.
      auto thousandth = [&reply](const std::string& from, const std::string& close) {
        size_t at = reply.find(from);
        for (int k = 0; k < 1000 && at != std::string::npos; ++k) at = reply.find(close, at + 1);
        return at - reply.find(from);
      };
      const size_t kept = std::min(thousandth("<Table diffgr", "</Table>"), reply.find("<Table1 diffgr")) +
                          thousandth("<Table1 diffgr", "</Table1>");
      EXPECT_LT(own.convertedBytes(), kept + 2 * 20000);
      EXPECT_LT(kept + 2 * 20000, reply.size());
    }
    rowsSeen += static_cast<int>(want.index.size() + want.details.size());
    if (testing::Test::HasFailure()) return;
  }
  EXPECT_GT(rowsSeen, 20000);
}

TEST(ReplyScanning, RepliesConvertedAsFarAsReadGiveTheRowsOfTheirWholeConversion) {
  // The searches of the text between the pieces have a form for each vector
  // level: every level the processor has, the widest last.
  const int top = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
  for (int level = 0; level <= top; ++level) {
    TRgb565::limitVectorLevel(level);
    SCOPED_TRACE(testing::Message() << "vector level " << level);
    readAsWholeConversions();
    if (HasFailure()) break;
  }
  TRgb565::limitVectorLevel(top);
}
// Lists of about a thousand records a table (the most kept), with the noise
// of the mutated replies and of the conversion put where trimming decides:
// around the last record kept of each table and the tags that end them.
std::string thousandReply(unsigned& seed) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>";
  const int indexCount = 997 + static_cast<int>(next() % 6), detailCount = 997 + static_cast<int>(next() % 6);
  for (int i = 0; i < indexCount; ++i)
    s += "<Table diffgr:id=\"T\"><MovieIdx>" + std::to_string(i) + "</MovieIdx><QEVCode>q</QEVCode><KoreaTitle>"
         "\xEA\xB0\x80" + std::to_string(i) + "</KoreaTitle><isTicket>1</isTicket><Isindi>0</Isindi></Table>\r\n";
  for (int i = 0; i < detailCount; ++i)
    s += "<Table1 diffgr:id=\"T\"><MovieIdx>" + std::to_string(i) + "</MovieIdx><GroupTitle>\xEB\xB0\x94" +
         std::to_string(i) + "</GroupTitle><OpenDate>2027</OpenDate></Table1>\r\n";
  s += "<Table2 diffgr:id=\"x\"><ListCount>1</ListCount></Table2></NewDataSet>";
  // Where the index's 1000th record ends, where the details begin, where
  // their 1000th ends, where the last table begins.
  auto nth = [&s](const std::string& tag, int n) {
    size_t at = 0;
    for (int k = 0; k < n && at != std::string::npos; ++k) at = s.find(tag, k ? at + 1 : 0);
    return at == std::string::npos ? s.size() / 2 : at;
  };
  const size_t spots[] = {nth("</Table>", 1000), nth("<Table1 diffgr", 1), nth("</Table1>", 1000),
                          nth("<Table2 diffgr", 1), nth("</Table>", 999)};
  static const char* const kNoise[] = {"<Table diffgr",  "<Table1 diffgr", "<Table2 diffgr", "</Table>",
                                       "</Table1>",      "<",              "\xC2\xB7<",      "\xEA\xB0<",
                                       "\xE2\x80\xA6",   "<Ta\xE2\x80\xA6", "\xEA",           "\xC2\xB7"};
  for (int i = 0, n = static_cast<int>(next() % 4); i < n; ++i) {
    // Right before a tag a third of the time (a group there takes its '<').
    const size_t spot = spots[next() % 5], shift = next() % 3 ? next() % 120 : 0;
    const size_t at = std::min(s.size(), next() % 2 ? spot + shift : spot - std::min(spot, shift));
    if (next() % 4 == 0) s.erase(at, 1 + next() % 10);
    else s.insert(at, kNoise[next() % (sizeof kNoise / sizeof *kNoise)]);
  }
  // Now and then no declaration, or the first "?>" (where the reading
  // begins) behind some of the records.
  if (next() % 6 == 0) {
    s.erase(0, s.find("?>") + 2);
    if (next() % 2) s.insert(next() % 2 ? spots[0] : next() % spots[0], "?>");
  }
  return s;
}

// Trimmed in pieces as it comes in, a list of about a thousand records a
// table gives the rows of its whole conversion, and loses what lies behind
// the records kept when it keeps to the shape the services send.
TEST(ReplyScanning, ListsTrimmedAsTheyComeInGiveTheRowsOfTheirWholeConversion) {
  const int top = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
  unsigned seed = 2026;
  int trimmed = 0;
  for (int trial = 0; trial < 400 && !HasFailure(); ++trial) {
    TRgb565::limitVectorLevel(trial % (top + 1));
    const std::string reply = thousandReply(seed);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " at vector level " << trial % (top + 1));
    std::vector<char> whole(reply.size() + kXmlToEucKrExtra);
    const int n = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()), whole.data(),
                                    static_cast<int>(whole.size()));
    ASSERT_GE(n, 0);
    TReplyText lists = TReplyText::text(whole.data(), static_cast<size_t>(n));
    TReplyText none = TReplyText::text(nullptr, 0);
    const ReadLists want = readConverting(lists, none);
    for (size_t most : {size_t{1}, size_t{7}, size_t{2048}}) {
      size_t dropped = 0;
      const ReadLists got = readLists(trimmedInPieces(reply, seed + static_cast<unsigned>(most), most, &dropped));
      EXPECT_TRUE(got.index == want.index && got.details == want.details) << "pieces of up to " << most;
      trimmed += dropped > 0;
      if (most == 2048) {
        // As the dispatcher reads it: the same rows, and a film list.
        const ReceivedRead received = readReceived(trimmedInPieces(reply, seed + 2048, most));
        EXPECT_TRUE(received.rows.index == want.index && received.rows.details == want.details);
        EXPECT_EQ(received.isList, verdictsOf(whole.data(), static_cast<size_t>(n), want).first);
      }
    }
  }
  TRgb565::limitVectorLevel(top);
  // Most of them are trimmed.
  EXPECT_GT(trimmed, 3 * 400 / 4);
}

// The detail table's start behind more index records than are kept, in
// index records searched and never converted: true starts and near misses
// of every kind the conversion makes of them (a group that gives nothing
// inside the tag or right after its '<', a group that takes the '<', a
// syllable inside the tag) at every place of the search's blocks of 64 and
// 256 bytes, after text of ASCII only and after text with Hangul, read as the
// whole conversion reads at every vector level.
TEST(ReplyScanning, TheDetailTableStartsWhereTheWholeConversionHasIt) {
  const std::string index = [] {
    std::string s;
    for (int i = 0; i < 1001; ++i)
      s += "<Table diffgr:id=\"Table" + std::to_string(i) + "\"><MovieIdx>" + std::to_string(i) +
           "</MovieIdx><QEVCode>1</QEVCode><KoreaTitle>A</KoreaTitle><isTicket>1</isTicket><Isindi>0</Isindi></Table>\n";
    return s;
  }();
  const std::string details =
      "<Table1 diffgr:id=\"Table11\"><MovieIdx>7</MovieIdx><GroupTitle>G</GroupTitle><Genre>224^</Genre><Grade>1</Grade>"
      "<RunningTime>90</RunningTime><OpenDate>20280101</OpenDate><MakingYear>2027</MakingYear>"
      "<HomepageURL>h</HomepageURL><Synopsis>s</Synopsis><DirectorName>d^</DirectorName><HeroName>h^</HeroName>"
      "<NationName>n</NationName><AverageSpoint>8.5</AverageSpoint><NowTicketRank>1</NowTicketRank>"
      "<NowViewerRank>2</NowViewerRank></Table1>\n<Table2 diffgr:id=\"Table21\"></Table2>";
  // Each decoy's last field closes the record it opens, when it opens one.
  const char* const decoys[] = {
      "<Table1 diffgr>",                  // a start
      "<Ta\xE2\x80\xA6" "ble1 diffgr>",     // a group inside that gives nothing: a start
      "<\xE2\x80\xA6" "Table1 diffgr>",     // a group right after the '<': a start
      "\xC2\xB7<Table1 diffgr>",          // the '<' taken by the group before it: none
      "<Tab\xEA\xB0\x80le1 diffgr>",        // a syllable inside: none
      "<Table2 diffgr>",                  // another table: none
  };
  const int top = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
  int starts = 0;
  for (int level = 0; level <= top && !HasFailure(); ++level) {
    TRgb565::limitVectorLevel(level);
    for (int hangul = 0; hangul < 2 && !HasFailure(); ++hangul) {
      // Far enough behind the last record kept that the search, not the
      // conversion, meets the decoy.
      std::string filler;
      while (filler.size() < 20000) filler += hangul ? "<X>\xEC\x98\x81\xEC\x98\x81 xx</X>\n" : "<X>abc xx</X>\n";
      for (const char* decoy : decoys) {
        for (int shift = 0; shift < 260 && !HasFailure(); ++shift) {
          SCOPED_TRACE(testing::Message() << "level " << level << ", hangul " << hangul << ", decoy '" << decoy
                                          << "', shift " << shift);
          const std::string reply = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>" + index + filler +
                                    std::string(static_cast<size_t>(shift), hangul && shift % 7 == 3 ? 'y' : 'x') +
                                    decoy + "<MovieIdx>9</MovieIdx></Table1>" + details;
          std::vector<char> whole(reply.size() + kXmlToEucKrExtra);
          const int n = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()), whole.data(),
                                          static_cast<int>(whole.size()));
          ASSERT_GE(n, 0);
          TReplyText lists = TReplyText::text(whole.data(), static_cast<size_t>(n));
          TReplyText chart = TReplyText::text(whole.data(), static_cast<size_t>(n));
          const ReadLists want = readConverting(lists, chart);
          std::unique_ptr<char[]> inPlace(new char[reply.size()]), inPlaceChart(new char[reply.size()]);
          reply.copy(inPlace.get(), reply.size());
          reply.copy(inPlaceChart.get(), reply.size());
          TReplyText here = TReplyText::utf8InPlace(inPlace.get(), reply.size());
          TReplyText hereChart = TReplyText::utf8InPlace(inPlaceChart.get(), reply.size());
          EXPECT_TRUE(readConverting(here, hereChart) == want);
          // Trimmed as received: the search is the same, its pieces are not.
          if (shift % 3 == 0) expectTrimmedReadAsWhole(reply, want, static_cast<unsigned>(shift), shift % 2 ? 2048 : 97);
          // A start at the decoy opens a detail row of MovieIdx 9.
          starts += !want.details.empty() && !want.details[0].empty() && want.details[0][0] == "9";
        }
      }
    }
  }
  TRgb565::limitVectorLevel(top);
  // Three decoys of six are starts, at every shift, level and filler.
  EXPECT_EQ(starts, 3 * 260 * 2 * (top + 1));
}

// The synopsis steps written out with plain searches over whole strings.
std::string referenceSynopsis(std::string s) {
  s.resize(TReplyScanner::boundedLength(s.data(), s.size(), TReplyScanner::kMaxValue));
  std::string r;
  size_t pos = 0;
  for (size_t lt; (lt = s.find("&lt;", pos)) != std::string::npos;) {
    r += s.substr(pos, lt - pos);
    const size_t gt = s.find("&gt;", lt + 4);
    pos = gt == std::string::npos ? lt + 4 : gt + 4;
  }
  r += s.substr(pos);
  auto replace = [&r](const std::string& from, const std::string& to, bool eatBefore) {
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = r.find(from, at)) != std::string::npos; at = hit + from.size()) {
      out += r.substr(at, hit - at);
      if (eatBefore && !out.empty()) out.pop_back();
      out += to;
    }
    r = out + r.substr(at);
  };
  replace("&amp;", "\n", false);
  replace("nbsp;", " ", false);
  replace("rsquo;", "", true);
  replace("lsquo;", "", true);
  replace("ldquo;", "\"", false);
  replace("rdquo;", "\"", false);
  replace("hellip;", "...", true);
  replace("gt;", "", false);
  replace("lt;", "", false);
  return r + "\n\n";
}

TEST(ReplyScanning, SynopsisStepsByTheirSemicolonsAsWrittenOut) {
  // Entities, their parts and stray ';' in every order; some texts longer
  // than the longest value kept.
  const char* const pieces[] = {";",      "&",      "amp;",   "lt;",     "gt;",   "rsquo;", "lsquo;", "ldquo;",
                                "rdquo;", "hellip;", "nbsp;", "x",       "&lt;",  "&gt;",   "&amp;",  "\xB0\xA1"};
  unsigned seed = 31;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text;
    const int n = static_cast<int>(next() % (trial % 50 == 0 ? 400 : 30));
    for (int i = 0; i < n; ++i) text += pieces[next() % 16];
    std::unique_ptr<char[]> value(new char[text.size() + 1]);
    text.copy(value.get(), text.size());
    ASSERT_EQ(TMovieListReader::cleanSynopsis(value.get(), text.size()), referenceSynopsis(text)) << text;
  }
}

// Numbers of the replies (counts, prices, places, ranks) at the ends of the
// int range and one past them: held at the end, never wrapped.
TEST(ReplyScanning, NumbersStopAtTheEndsOfTheIntRange) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"2147483647", INT_MAX},  {"2147483648", INT_MAX},  {"99999999999999999999", INT_MAX},
      {"-2147483647", -INT_MAX}, {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
      {" +12", 12},             {"7x", 7},                {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TReplyScanner::toInt(c.text), c.value) << c.text;
}

// A reply received in pieces ending at each of ends (the last one its
// end), trimmed by trimmer after each, in a buffer of exactly its size: the
// body kept.
std::string keptInPieces(const std::string& reply, TReplyTrimmer trimmer, const std::vector<size_t>& ends) {
  std::unique_ptr<char[]> body(new char[std::max<size_t>(reply.size(), 1)]);
  size_t kept = 0, received = 0;
  for (size_t end : ends) {
    const size_t n = end - received;
    std::memcpy(body.get() + kept, reply.data() + received, n);
    received = end;
    kept += n;
    trimmer.take(body.get(), &kept, received == reply.size());
  }
  EXPECT_EQ(received, reply.size());
  EXPECT_EQ(trimmer.dropped() + kept, reply.size());
  return std::string(body.get(), kept);
}

// The first n of each table's rows.
ReadLists firstRows(ReadLists r, size_t n) {
  if (r.index.size() > n) r.index.resize(n);
  if (r.details.size() > n) r.details.resize(n);
  return r;
}

// The chart rows read from a UTF-8 reply where it stands.
std::vector<std::vector<std::string>> readChartOf(const std::string& reply) {
  std::unique_ptr<char[]> inPlace(new char[std::max<size_t>(reply.size(), 1)]);
  reply.copy(inPlace.get(), reply.size());
  TReplyText text = TReplyText::utf8InPlace(inPlace.get(), reply.size());
  TMovieDetailRow* rows = nullptr;
  const int n = TMovieListReader::readChart(text, &rows);
  return detailRowsOf(rows, n);
}

// The stand-in's chart at catalogues about the most a table keeps and far
// beyond, received in the web client's pieces and trimmed as it trims it
// (and from its first byte on), gives the rows of the whole reply.
TEST(ReplyTrimming, StandInChartsGiveTheRowsOfTheirWholeRepliesAtEverySize) {
  for (int films : {8, 1000, 1001, 2600}) {
    SCOPED_TRACE(testing::Message() << films << " running films");
    qevtest::TempProgramFolder folder;
    datatest::StandIn standIn(folder.path(), false, "20270105", films);
    ASSERT_TRUE(standIn.running());
    int status = 0;
    const std::string reply = standIn.getAsClient("/qevwebservice/service.asmx/GetMovieChart?ChartType=R", &status);
    ASSERT_EQ(status, 200);
    const auto want = readChartOf(reply);
    ASSERT_EQ(want.size(), static_cast<size_t>(std::min(films, TReplyScanner::kMaxRecords)));
    std::vector<size_t> ends;
    for (size_t end = 0; end < reply.size();) ends.push_back(end = std::min(end + TWebClient::kReadPiece, reply.size()));
    const std::string asTheClient = keptInPieces(reply, TMovieListReader::chartTrimmer(), ends);
    const std::string fromTheStart =
        keptInPieces(reply, TReplyTrimmer(&TMovieListReader::kChartTable, 1, TReplyScanner::kMaxRecords, 0,
                                          TMovieListReader::kChartStart),
                     ends);
    EXPECT_TRUE(readChartOf(asTheClient) == want);
    EXPECT_TRUE(readChartOf(fromTheStart) == want);
    if (films < TReplyScanner::kMaxRecords) EXPECT_TRUE(fromTheStart == reply);
    else EXPECT_LT(fromTheStart.size(), reply.size());
    EXPECT_EQ(asTheClient.size() < reply.size(),
              films > TReplyScanner::kMaxRecords && reply.size() >= TMovieListReader::kChartHeldWhole);
  }
}

// The stand-in's film lists at catalogues about the most a table keeps and
// far beyond, received in the web client's pieces and trimmed as it trims
// them (and as it would trim them from their first byte on), give the rows
// their whole replies give; lists of at most a thousand films a table lose
// nothing.
TEST(ReplyTrimming, StandInListsGiveTheRowsOfTheirWholeRepliesAtEverySize) {
  for (int films : {8, 999, 1000, 1001, 2600}) {
    SCOPED_TRACE(testing::Message() << films << " running films");
    qevtest::TempProgramFolder folder;
    datatest::StandIn standIn(folder.path(), false, "20270105", films);
    ASSERT_TRUE(standIn.running());
    for (const char* path : {"/QEVWebservice/service.asmx/GetRunningMoive", "/QEVWebservice/service.asmx/GetNextMovie"}) {
      SCOPED_TRACE(path);
      int status = 0;
      const std::string reply = standIn.getAsClient(path, &status);
      ASSERT_EQ(status, 200);
      const ReadLists want = readLists(reply);
      // The records of each table: the details one a film, the index one a
      // film and code.
      auto records = [&reply](const std::string& tag) {
        int n = 0;
        for (size_t at = reply.find(tag); at != std::string::npos; at = reply.find(tag, at + 1)) ++n;
        return n;
      };
      const int index = records("<Table diffgr"), details = records("<Table1 diffgr");
      const int listed = std::string(path).find("Running") != std::string::npos ? films : films / 2;
      ASSERT_EQ(details, listed);
      ASSERT_GE(index, listed);
      ASSERT_EQ(want.index.size(), static_cast<size_t>(std::min(index, TReplyScanner::kMaxRecords)));
      ASSERT_EQ(want.details.size(), static_cast<size_t>(std::min(details, TReplyScanner::kMaxRecords)));
      std::vector<size_t> ends;
      for (size_t end = 0; end < reply.size();) ends.push_back(end = std::min(end + TWebClient::kReadPiece, reply.size()));
      const std::string asTheClient = keptInPieces(reply, TMovieListReader::listTrimmer(), ends);
      const std::string fromTheStart = keptInPieces(reply, TReplyTrimmer(TMovieListReader::kListTables, 2), ends);
      EXPECT_TRUE(readLists(asTheClient) == want);
      EXPECT_TRUE(readLists(fromTheStart) == want);
      // (Behind a table's thousandth record, what lies before the tag that
      // ends the table goes, be it only blanks.)
      if (index < TReplyScanner::kMaxRecords && details < TReplyScanner::kMaxRecords) {
        EXPECT_TRUE(fromTheStart == reply) << fromTheStart.size() << " of " << reply.size() << " bytes kept";
        EXPECT_TRUE(asTheClient == reply) << asTheClient.size() << " of " << reply.size() << " bytes kept";
      } else {
        EXPECT_LT(fromTheStart.size(), reply.size());
        EXPECT_EQ(asTheClient.size() < reply.size(), reply.size() >= TReplyTrimmer::kHeldWhole);
      }
    }
  }
}

// A small list whose tables keep two records each, received in two pieces
// cut at every place of it (so that every tag stands across two pieces at
// each of its places once), and byte by byte: the rows kept are the first
// two of each table of the whole reply, whatever the cut. Also with units
// of the conversion inside the tags and groups that take a tag's '<'.
TEST(ReplyTrimming, ASmallListCutAtEveryPlaceKeepsTheRowsOfTheWholeReply) {
  qevtest::TempProgramFolder folder;
  datatest::StandIn standIn(folder.path(), false, "20270105", 6);
  ASSERT_TRUE(standIn.running());
  int status = 0;
  const std::string plain = standIn.getAsClient("/QEVWebservice/service.asmx/GetRunningMoive", &status);
  ASSERT_EQ(status, 200);
  auto replaced = [](std::string s, const std::string& what, const std::string& by, int nth) {
    size_t at = 0;
    for (int k = 0; k <= nth && at != std::string::npos; ++k) at = s.find(what, k ? at + 1 : 0);
    if (at != std::string::npos) s.replace(at, what.size(), by);
    return s;
  };
  // A group that gives nothing inside the tags the trimming goes by, and a
  // character of two bytes that takes the '<' of a record's end with it.
  const std::string inside = replaced(replaced(replaced(plain, "</Table>", "</Ta\xE2\x80\xA6" "ble>", 1),
                                               "<Table1 diffgr", "<\xE2\x80\xA6Table1 diffgr", 0),
                                      "</Table1>", "</\xC2\xB7" "Table1>", 2);
  const std::string taken = replaced(plain, "</Table>", "\xC2\xB7</Table>", 2);
  for (const std::string* reply : {&plain, &inside, &taken}) {
    SCOPED_TRACE(testing::Message() << "reply " << (reply == &plain ? "plain" : reply == &inside ? "inside" : "taken"));
    if (reply != &plain) {
      ASSERT_NE(*reply, plain);
    }
    const ReadLists want = firstRows(readLists(*reply), 2);
    ASSERT_EQ(want.index.size(), 2u);
    const TReplyTrimmer trimmer(TMovieListReader::kListTables, 2, 2);
    std::vector<size_t> bytes;
    for (size_t end = 1; end <= reply->size(); ++end) bytes.push_back(end);
    const std::string byteByByte = keptInPieces(*reply, trimmer, bytes);
    EXPECT_LT(byteByByte.size(), reply->size());
    EXPECT_TRUE(readLists(byteByByte) == want) << "byte by byte";
    for (size_t cut = 0; cut <= reply->size() && !HasFailure(); ++cut) {
      const std::vector<size_t> ends = cut == 0 || cut == reply->size() ? std::vector<size_t>{reply->size()}
                                                                        : std::vector<size_t>{cut, reply->size()};
      const std::string kept = keptInPieces(*reply, trimmer, ends);
      // The same bytes kept wherever the reply was cut.
      EXPECT_EQ(kept, byteByByte) << "cut at " << cut;
      EXPECT_TRUE(readLists(kept) == want) << "cut at " << cut;
    }
  }
  // The chart likewise, its records counted from its data set on (a record
  // before it is not read).
  const std::string chart = standIn.getAsClient("/qevwebservice/service.asmx/GetMovieChart?ChartType=R", &status);
  ASSERT_EQ(status, 200);
  const std::string before =
      replaced(chart, "<NewDataSet", "<Table diffgr:id=\"x\"><MOVIEIDX>1</MOVIEIDX></Table><NewDataSet", 0);
  for (const std::string* reply : {&chart, &before}) {
    SCOPED_TRACE(reply == &chart ? "chart" : "a record before the data set");
    auto want = readChartOf(*reply);
    ASSERT_GE(want.size(), 2u);
    want.resize(2);
    const TReplyTrimmer trimmer(&TMovieListReader::kChartTable, 1, 2, 0, TMovieListReader::kChartStart);
    for (size_t cut = 0; cut <= reply->size() && !HasFailure(); ++cut) {
      const std::vector<size_t> ends = cut == 0 || cut == reply->size() ? std::vector<size_t>{reply->size()}
                                                                        : std::vector<size_t>{cut, reply->size()};
      const std::string kept = keptInPieces(*reply, trimmer, ends);
      EXPECT_LT(kept.size(), reply->size()) << "cut at " << cut;
      EXPECT_TRUE(readChartOf(kept) == want) << "cut at " << cut;
    }
  }
}

}  // namespace
