#include "app/data/TMovieListReader.h"

#include "app/data/TDataText.h"
#include "app/data/TRowReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Span = TReplyScanner::Span;

struct Genre {
  std::string_view code;
  std::string_view name;  // CP949
};

const Genre kGenres[] = {
    {"217", "\xC8\xA3\xB7\xAF"},                          // horror
    {"218", "\xB9\xC2\xC1\xF6\xC4\xC3"},                  // musical
    {"219", "\xB9\xCC\xBD\xBA\xC5\xCD\xB8\xAE"},          // mystery
    {"220", "\xB7\xCE\xB8\xC7\xBD\xBA"},                  // romance
    {"221", "TV\xB5\xE5\xB6\xF3\xB8\xB6"},                // TV drama
    {"222", "\xB9\xFC\xC1\xCB"},                          // crime
    {"223", "\xB4\xDC\xC6\xED"},                          // short film
    {"224", "\xBE\xD7\xBC\xC7"},                          // action
    {"225", "\xBE\xC6\xB5\xBF"},                          // children
    {"226", "\xB0\xA1\xC1\xB7\xBF\xB5\xC8\xAD"},          // family
    {"227", "\xC8\xAF\xC5\xB8\xC1\xF6"},                  // fantasy
    {"228", "\xB4\xC0\xBF\xCD\xB8\xA3"},                  // noir
    {"721", "SF"},                                        // science fiction
    {"722", "\xB4\xD9\xC5\xA5\xB8\xE0\xC5\xCD\xB8\xAE"},  // documentary
    {"723", "\xB5\xE5\xB6\xF3\xB8\xB6"},                  // drama
    {"724", "\xB9\xAB\xC7\xF9"},                          // martial arts
    {"725", "\xBD\xBA\xB8\xB1\xB7\xAF"},                  // thriller
    {"726", "\xBD\xC3\xB4\xEB\xB1\xD8"},                  // period drama
    {"727", "\xBE\xD6\xB4\xCF\xB8\xDE\xC0\xCC\xBC\xC7"},  // animation
    {"728", "\xBE\xEE\xB5\xE5\xBA\xA5\xC3\xB3"},          // adventure
    {"729", "\xBF\xA1\xB7\xCE"},                          // erotic
    {"730", "\xBF\xFE\xBD\xBA\xC5\xCF"},                  // western
    {"731", "\xC0\xFC\xC0\xEF"},                          // war
    {"732", "\xC4\xDA\xB9\xCC\xB5\xF0"},                  // comedy
    {"1228", "\xB8\xE1\xB7\xCE"},                         // melodrama
};

constexpr size_t kMaxGenreText = 99;

// The genre of a code (exact comparison), or null: the codes are 217 to 228,
// 721 to 732 and 1228, in the table's order.
const Genre* genreOf(const char* code, size_t n) {
  if (n == 4) return std::string_view(code, 4) == kGenres[24].code ? &kGenres[24] : nullptr;
  if (n != 3) return nullptr;
  int v = 0;
  for (size_t i = 0; i < 3; ++i) {
    const unsigned d = static_cast<unsigned char>(code[i]) - '0';
    if (d > 9) return nullptr;
    v = v * 10 + static_cast<int>(d);
  }
  if (v >= 217 && v <= 228) return &kGenres[v - 217];
  if (v >= 721 && v <= 732) return &kGenres[12 + v - 721];
  return nullptr;
}

// The searches below are over short values, mostly shorter than a library
// call's set-up.
const char* findByte(const char* p, const char* end, char c) { return TReplyScanner::findByte(p, end, c); }

// Room for any cleaned value: a value is cut to kMaxValue bytes and the
// clean-ups never lengthen it beyond the two LF of a synopsis.
struct Cleaned {
  char data[TReplyScanner::kMaxValue + 8];
};

// The value's bytes as the clean-ups see them (cut to kMaxValue).
Span valueText(const char* value, size_t n) {
  return TReplyScanner::whole(value ? value : "", value ? TReplyScanner::boundedLength(value, n, TReplyScanner::kMaxValue) : 0);
}

// The N - 1 (at most 8) bytes at p are the entity's: compared as one word
// of exactly those bytes.
template <size_t N>
bool sameEntity(const char* p, const char (&what)[N]) {
  static_assert(N - 1 <= 8);
  uint64_t a = 0, b = 0;
  std::memcpy(&a, p, N - 1);
  std::memcpy(&b, what, N - 1);
  return a == b;
}

// The places of the ';' in s[0, n) (a value holds at most kMaxValue bytes,
// so places fit 16 bits and there are fewer than kMarks); their count.
constexpr size_t kMarks = TReplyScanner::kMaxValue + 8;
using Marks = uint16_t[kMarks];
static_assert(kMarks <= 65536);

int semicolonsOf(const char* s, size_t n, Marks& marks) {
  int count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i semicolon = _mm_set1_epi8(';');
  for (; i + 16 <= n; i += 16) {
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), semicolon)));
    for (; mask; mask &= mask - 1) marks[count++] = static_cast<uint16_t>(i + static_cast<size_t>(__builtin_ctz(mask)));
  }
#endif
  for (; i < n; ++i) {
    marks[count] = static_cast<uint16_t>(i);
    count += s[i] == ';';
  }
  return count;
}

// The start of the first entity what (its only ';' its last byte) that
// begins at or behind from, looking at the marks from *k on (which moves to
// that entity's mark); -1 when there is none.
template <size_t N>
long nextEntity(const char* s, const Marks& marks, int count, int* k, size_t from, const char (&what)[N]) {
  for (; *k < count; ++*k) {
    const size_t m = marks[*k];
    if (m >= from + N - 2 && sameEntity(s + m - (N - 2), what)) return static_cast<long>(m - (N - 2));
  }
  return -1;
}

// Replaces every entity from in the text s[0, length) left to right (its
// ';' among the marks), optionally eating the one byte before each, in
// place: every replacement is no longer than what it replaces, so the text
// written never overtakes the text still to be read. Entities end in their
// only ';', so no two overlap, and no replacement brings one: the marks are
// moved with the text (the entities' own and an eaten one dropped). False
// when there was none.
template <size_t N, size_t M>
bool replaceAll(char* s, size_t& length, Marks& marks, int& count, const char (&from)[N], const char (&to)[M],
                bool eatBefore) {
  static_assert(M <= N);
  int k = 0;
  long hit = nextEntity(s, marks, count, &k, 0, from);
  if (hit < 0) return false;
  size_t w = 0, pos = 0;
  int kept = 0, next = 0;  // marks rewritten below the one read next
  for (; hit >= 0; hit = nextEntity(s, marks, count, &k, pos, from)) {
    for (; next < k; ++next) marks[kept++] = static_cast<uint16_t>(marks[next] - (pos - w));
    const size_t keep = static_cast<size_t>(hit) - pos;
    std::memmove(s + w, s + pos, keep);
    w += keep;
    if (eatBefore && w) {
      --w;
      if (kept && marks[kept - 1] == w) --kept;
    }
    std::memcpy(s + w, to, M - 1);
    w += M - 1;
    pos = static_cast<size_t>(hit) + N - 1;
    next = ++k;
  }
  for (; next < count; ++next) marks[kept++] = static_cast<uint16_t>(marks[next] - (pos - w));
  count = kept;
  std::memmove(s + w, s + pos, length - pos);
  length = w + (length - pos);
  return true;
}

size_t genreNamesInto(const char* value, size_t n, char* out) {
  const Span text = valueText(value, n);
  const char* hat = findByte(text.begin, text.end, '^');
  if (!hat) {
    const size_t k = TReplyScanner::boundedLength(text.begin, text.size(), kMaxGenreText);
    std::memcpy(out, text.begin, k);
    return k;
  }
  size_t o = 0;
  for (const char* pos = text.begin; hat; pos = hat + 1, hat = findByte(pos, text.end, '^')) {
    const Genre* g = genreOf(pos, static_cast<size_t>(hat - pos));
    if (!g) continue;
    const size_t nameLength = g->name.size();
    if (o + nameLength + (o ? 1 : 0) > kMaxGenreText) return o;
    if (o) out[o++] = ',';
    std::memcpy(out + o, g->name.data(), nameLength);
    o += nameLength;
  }
  return o;
}

size_t nameListInto(const char* value, size_t n, char* out) {
  const Span text = valueText(value, n);
  const char* hat = findByte(text.begin, text.end, '^');
  if (!hat) {
    std::memcpy(out, text.begin, text.size());
    return text.size();
  }
  size_t o = 0;
  for (const char* pos = text.begin; hat; pos = hat + 1, hat = findByte(pos, text.end, '^')) {
    if (pos != text.begin) out[o++] = ',';
    std::memcpy(out + o, pos, static_cast<size_t>(hat - pos));
    o += static_cast<size_t>(hat - pos);
  }
  return o;
}

size_t cleanSynopsisInto(const char* value, size_t n, char* out) {
  const Span text = valueText(value, n);
  const char* s = text.begin;
  const size_t length = text.size();
  // Every entity below ends in its only ';', and no replacement brings one:
  // the ';' of the text tell where each step has anything to do.
  Marks marks;
  int count = semicolonsOf(s, length, marks);
  // Escaped tags: every "&lt;" up to the next "&gt;" goes.
  size_t o = 0, pos = 0;
  int k = 0;
  for (long lt; (lt = nextEntity(s, marks, count, &k, pos, "&lt;")) >= 0;) {
    std::memcpy(out + o, s + pos, static_cast<size_t>(lt) - pos);
    o += static_cast<size_t>(lt) - pos;
    int g = k + 1;
    const long gt = nextEntity(s, marks, count, &g, static_cast<size_t>(lt) + 4, "&gt;");
    pos = static_cast<size_t>(gt < 0 ? lt : gt) + 4;
    if (gt >= 0) k = g;
  }
  std::memcpy(out + o, s + pos, length - pos);
  o += length - pos;
  if (o != length) count = semicolonsOf(out, o, marks);
  auto step = [&](const auto& from, const auto& to, bool eatBefore) {
    if (count) replaceAll(out, o, marks, count, from, to, eatBefore);
  };
  step("&amp;", "\n", false);
  step("nbsp;", " ", false);
  step("rsquo;", "", true);
  step("lsquo;", "", true);
  step("ldquo;", "\"", false);
  step("rdquo;", "\"", false);
  step("hellip;", "...", true);
  step("gt;", "", false);
  step("lt;", "", false);
  out[o++] = '\n';
  out[o++] = '\n';
  return o;
}

size_t cutDecimalInto(const char* value, size_t n, char* out) {
  const Span text = valueText(value, n);
  size_t k = text.size();
  const char* dot = findByte(text.begin, text.end, '.');
  if (dot && k > static_cast<size_t>(dot - text.begin) + 2) k = static_cast<size_t>(dot - text.begin) + 2;
  std::memcpy(out, text.begin, k);
  return k;
}

// A row's sort key: absent (null) before every text, texts by their bytes
// as strcmp orders them, the first eight taken as one number (most keys
// differ there).
struct SortKey {
  uint64_t head;
  const char* text;
  int index;
};

SortKey sortKey(const char* text, int index) {
  uint64_t head = 0;
  for (int i = 0; text && i < 8 && text[i]; ++i)
    head |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (56 - 8 * i);
  return {head, text, index};
}

bool keyBefore(const SortKey& a, const SortKey& b) {
  if (!a.text || !b.text) return !a.text && b.text;
  if (a.head != b.head) return a.head < b.head;
  return std::strcmp(a.text, b.text) < 0;
}

// The order the exchange rule gives (for each row i, for every row j after
// it, the two exchanged when exchange(i, j)). Where every key is usable and
// no two tie, that is the one sorted order (ascending keys, or descending),
// found in n log n over the keys and then taken by the rows in one move
// each; otherwise the rule runs itself, since it leaves ties and unusable
// keys where it alone puts them.
template <class Usable, class Exchange>
void exchangeOrder(TMovieDetailRow* rows, int count, char* TMovieDetailRow::*key, bool descending, Usable usable,
                   Exchange exchange) {
  if (count < 2) return;
  if (std::all_of(rows, rows + count, usable)) {
    SortKey held[TReplyScanner::kMaxRecords];
    std::unique_ptr<SortKey[]> more;
    SortKey* keys = count <= TReplyScanner::kMaxRecords ? held : (more.reset(new SortKey[count]), more.get());
    for (int i = 0; i < count; ++i) keys[i] = sortKey(rows[i].*key, i);
    const auto before = [descending](const SortKey& a, const SortKey& b) {
      return descending ? keyBefore(b, a) : keyBefore(a, b);
    };
    std::sort(keys, keys + count, before);
    bool sortable = true;
    for (int i = 1; i < count && sortable; ++i) sortable = before(keys[i - 1], keys[i]);
    if (sortable) {
      // Row i becomes the row keys[i].index was, cycle by cycle.
      for (int i = 0; i < count; ++i) {
        if (keys[i].index == i) continue;
        const TMovieDetailRow first = rows[i];
        for (int j = i;;) {
          const int k = keys[j].index;
          keys[j].index = j;
          if (k == i) {
            rows[j] = first;
            break;
          }
          rows[j] = rows[k];
          j = k;
        }
      }
      return;
    }
  }
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (exchange(rows[i], rows[j])) std::swap(rows[i], rows[j]);
}

// Whether text lies in the block (and so goes with it).
bool inBlock(const char* text, const char* block) {
  if (!text || !block) return false;
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  return text >= block && text < block + size;
}

// Puts a copy of src in a row's field, freeing what it held unless that is
// in the row's block.
void copyText(char*& dst, const char* src, const char* block) {
  if (!inBlock(dst, block)) TDataText::release(dst);
  dst = TDataText::copy(src);
}

// The film details a chart row takes from a list's detail row.
char* TMovieDetailRow::* const kDetailTexts[] = {
    &TMovieDetailRow::GroupTitle, &TMovieDetailRow::Genre,        &TMovieDetailRow::Grade,
    &TMovieDetailRow::OpenDate,   &TMovieDetailRow::MakingYear,   &TMovieDetailRow::HomepageURL,
    &TMovieDetailRow::Synopsis,   &TMovieDetailRow::DirectorName, &TMovieDetailRow::HeroName,
    &TMovieDetailRow::NationName, &TMovieDetailRow::AverageSpoint};

void releaseOutside(char*& text, const char* block);

// Lets go of a row's film details: frees them when they are its own (and
// outside its block), forgets them when they were lent.
void dropDetails(TMovieDetailRow& row) {
  for (char* TMovieDetailRow::*m : kDetailTexts) {
    if (row.lentBy) row.*m = nullptr;
    else releaseOutside(row.*m, row.textBlock);
  }
  row.lentBy = 0;
}

// Takes the film's details from a detail row of the list lentBy names,
// lent; the detail row takes the chart's rate and rank.
void takeDetails(TMovieDetailRow& chart, TMovieDetailRow& detail, int lentBy) {
  dropDetails(chart);
  for (char* TMovieDetailRow::*m : kDetailTexts) chart.*m = detail.*m;
  chart.lentBy = lentBy;
  chart.RunningTime = detail.RunningTime;
  chart.NowTicketRank = detail.NowTicketRank;
  chart.NowViewerRank = detail.NowViewerRank;
  copyText(detail.TICKETRATE, chart.TICKETRATE, detail.textBlock);
  detail.RANK = chart.RANK;
}

bool fillFrom(TMovieDetailRow& chart, TMovieDetailRow* rows, int count, int lentBy) {
  for (int i = 0; i < count; ++i)
    if (TDataText::equals(rows[i].MovieIdx, chart.MovieIdx)) {
      takeDetails(chart, rows[i], lentBy);
      return true;
    }
  return false;
}

}  // namespace

namespace {

using Walked = TReplyScanner::WalkedFields;
using Tag = Walked::Tag;

// Each record's fields are found first (all in order, as the rules search
// them), then taken: a record that ends early is dropped whole.
constexpr Tag kIndexTags[] = {
    Walked::tag("<MovieIdx>", "</MovieIdx>"), Walked::tag("<QEVCode>", "</QEVCode>"),
    Walked::tag("<KoreaTitle>", "</KoreaTitle>"), Walked::tag("<isTicket>", "</isTicket>"),
    Walked::tag("<Isindi>", "</Isindi>")};

constexpr Tag kDetailTags[] = {
    Walked::tag("<MovieIdx>", "</MovieIdx>"),         Walked::tag("<GroupTitle>", "</GroupTitle>"),
    Walked::tag("<Genre>", "</Genre>"),               Walked::tag("<Grade>", "</Grade>"),
    Walked::tag("<RunningTime>", "</RunningTime>"),   Walked::tag("<OpenDate>", "</OpenDate>"),
    Walked::tag("<MakingYear>", "</MakingYear>"),     Walked::tag("<HomepageURL>", "</HomepageURL>"),
    Walked::tag("<Synopsis>", "</Synopsis>"),         Walked::tag("<DirectorName>", "</DirectorName>"),
    Walked::tag("<HeroName>", "</HeroName>"),         Walked::tag("<NationName>", "</NationName>"),
    Walked::tag("<AverageSpoint>", "</AverageSpoint>"), Walked::tag("<NowTicketRank>", "</NowTicketRank>"),
    Walked::tag("<NowViewerRank>", "</NowViewerRank>")};

constexpr Tag kChartTags[] = {Walked::tag("<MOVIEIDX>", "</MOVIEIDX>"), Walked::tag("<TICKETRATE>", "</TICKETRATE>"),
                              Walked::tag("<RANK>", "</RANK>")};

bool found(Span v) { return v.begin != nullptr; }

// The texts of a table's rows, packed one after another into shared blocks
// of kBlockSize (a row's texts never span two): one allocation for a few
// dozen rows instead of one a row, without the allocator's header and
// rounding on each. A block begins with its size, so that a text can be told
// apart from one put in later (inBlock), and with the count of rows that
// hold texts in it, one more while it is the block being filled; it is freed
// with the last of them (releaseBlock).
class TextBlocks {
 public:
  static constexpr size_t kBlockSize = 8 * 1024;
  TextBlocks() = default;
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;
  ~TextBlocks() { release(current_); }
  // Room for n bytes in the block now filled or a new one, taken by one
  // more row: *block is that block. Null when memory is short.
  char* take(size_t n, char** block) {
    if (!current_ || used_ + n > sizeOf(current_)) {
      const size_t size = std::max(kBlockSize, kHeader + n);
      char* b = static_cast<char*>(std::malloc(size));
      if (!b) return nullptr;
      std::memcpy(b, &size, sizeof size);
      setUsers(b, 1);
      release(current_);
      current_ = b;
      used_ = kHeader;
    }
    setUsers(current_, usersOf(current_) + 1);
    *block = current_;
    char* p = current_ + used_;
    used_ += n;
    return p;
  }
  // One row fewer in the block; the block freed with the last.
  static void release(char* block) {
    if (!block) return;
    const size_t users = usersOf(block) - 1;
    if (users == 0) std::free(block);
    else setUsers(block, users);
  }

 private:
  static constexpr size_t kHeader = 2 * sizeof(size_t);
  static size_t sizeOf(const char* b) {
    size_t v = 0;
    std::memcpy(&v, b, sizeof v);
    return v;
  }
  static size_t usersOf(const char* b) {
    size_t v = 0;
    std::memcpy(&v, b + sizeof(size_t), sizeof v);
    return v;
  }
  static void setUsers(char* b, size_t users) { std::memcpy(b + sizeof(size_t), &users, sizeof users); }
  char* current_ = nullptr;
  size_t used_ = 0;
};

// The texts of one row, put in its table's blocks when the row is complete.
class RowTexts {
 public:
  // A value as it stands (cut to the longest kept).
  void text(char** field, Span v) {
    if (!found(v)) return;
    add(field, v.begin, TReplyScanner::boundedLength(v.begin, v.size(), TReplyScanner::kMaxValue));
  }
  // A value cleaned into the next buffer.
  void cleaned(char** field, size_t (*clean)(const char*, size_t, char*), Span v) {
    if (!found(v)) return;
    char* buffer = cleaned_[used_++].data;
    add(field, buffer, clean(v.begin, v.size(), buffer));
  }
  // The texts put in the blocks and the fields pointed at them; false when
  // memory is short (the fields stay null).
  bool commit(TextBlocks& blocks, char** block) {
    *block = nullptr;
    if (!count_) return true;
    char* p = blocks.take(total_, block);
    if (!p) return false;
    for (int k = 0; k < count_; ++k) {
      std::memcpy(p, parts_[k].data, parts_[k].n);
      p[parts_[k].n] = '\0';
      *parts_[k].field = p;
      p += parts_[k].n + 1;
    }
    return true;
  }

 private:
  struct Part {
    char** field;
    const char* data;
    size_t n;
  };
  void add(char** field, const char* data, size_t n) {
    parts_[count_++] = {field, data, n};
    total_ += n + 1;
  }
  Part parts_[16];
  int count_ = 0;
  size_t total_ = 0;
  Cleaned cleaned_[5];
  int used_ = 0;
};

void releaseOutside(char*& text, const char* block) {
  if (inBlock(text, block)) text = nullptr;
  else TDataText::release(text);
}

bool readIndexRow(Walked& fields, TMovieIndexRow& row, TextBlocks& blocks) {
  Span v[5];
  if (!fields.spans(kIndexTags, 5, v)) return false;
  RowTexts texts;
  texts.text(&row.MovieIdx, v[0]);
  texts.text(&row.QEVCode, v[1]);
  texts.text(&row.KoreaTitle, v[2]);
  row.isTicket = found(v[3]) && TReplyScanner::toInt(v[3]) == 1;
  row.Isindi = found(v[4]) && TReplyScanner::toInt(v[4]) == 1;
  return texts.commit(blocks, &row.textBlock);
}

bool readDetailRow(Walked& fields, TMovieDetailRow& row, TextBlocks& blocks) {
  Span v[15];
  if (!fields.spans(kDetailTags, 15, v)) return false;
  RowTexts texts;
  texts.text(&row.MovieIdx, v[0]);
  texts.text(&row.GroupTitle, v[1]);
  texts.cleaned(&row.Genre, genreNamesInto, v[2]);
  texts.text(&row.Grade, v[3]);
  row.RunningTime = TReplyScanner::toInt(v[4]);
  texts.text(&row.OpenDate, v[5]);
  texts.text(&row.MakingYear, v[6]);
  texts.text(&row.HomepageURL, v[7]);
  texts.cleaned(&row.Synopsis, cleanSynopsisInto, v[8]);
  texts.cleaned(&row.DirectorName, nameListInto, v[9]);
  texts.cleaned(&row.HeroName, nameListInto, v[10]);
  texts.text(&row.NationName, v[11]);
  texts.cleaned(&row.AverageSpoint, cutDecimalInto, v[12]);
  row.NowTicketRank = TReplyScanner::toInt(v[13]);
  row.NowViewerRank = TReplyScanner::toInt(v[14]);
  return texts.commit(blocks, &row.textBlock);
}

bool readChartRow(Walked& fields, TMovieDetailRow& row, TextBlocks& blocks) {
  Span v[3];
  if (!fields.spans(kChartTags, 3, v)) return false;
  RowTexts texts;
  texts.text(&row.MovieIdx, v[0]);
  texts.cleaned(&row.TICKETRATE, cutDecimalInto, v[1]);
  row.RANK = TReplyScanner::toInt(v[2]);
  return texts.commit(blocks, &row.textBlock);
}

void clearIndexRow(TMovieIndexRow& row) {
  for (char** t : {&row.MovieIdx, &row.QEVCode, &row.KoreaTitle}) releaseOutside(*t, row.textBlock);
  TextBlocks::release(row.textBlock);
  row = TMovieIndexRow{};
}

}  // namespace

// The tables are read in one walk over their '<' (every tag of these
// replies begins with '<' and holds no other).
const TReplyTrimmer::Table TMovieListReader::kListTables[2] = {
    {"<Table diffgr", "</Table>", "<Table1 diffgr"},
    {"<Table1 diffgr", "</Table1>", "<Table2 diffgr"},
};

TReplyTrimmer TMovieListReader::listTrimmer() {
  return TReplyTrimmer(kListTables, 2, TReplyScanner::kMaxRecords, TReplyTrimmer::kHeldWhole);
}

const char TMovieListReader::kChartStart[] = "<NewDataSet";
const TReplyTrimmer::Table TMovieListReader::kChartTable = {"<Table diffgr:", "</Table>", "</NewDataSet>"};

TReplyTrimmer TMovieListReader::chartTrimmer() {
  return TReplyTrimmer(&kChartTable, 1, TReplyScanner::kMaxRecords, kChartHeldWhole, kChartStart);
}

namespace {

// A table's rows read in one walk (TRowReader::readWalking), their texts
// packed in the table's own blocks.
template <class Row>
int readTable(TReplyText& text, const char* first, const char* bound, const char* open, const char* close, Row** out,
              bool (*readRow)(Walked&, Row&, TextBlocks&), void (*clearRow)(Row&), bool* found = nullptr) {
  TextBlocks blocks;
  return TRowReader::readWalking(
      text, first, bound, open, close, out, [&](Walked& fields, Row& row) { return readRow(fields, row, blocks); },
      clearRow, found);
}

}  // namespace

int TMovieListReader::readIndexRows(TReplyText& text, TMovieIndexRow** out) {
  const TReplyTrimmer::Table& t = kListTables[0];
  return readTable(text, t.open, t.end, t.open, t.close, out, readIndexRow, clearIndexRow);
}

int TMovieListReader::readDetailRows(TReplyText& text, TMovieDetailRow** out) {
  const TReplyTrimmer::Table& t = kListTables[1];
  return readTable(text, t.open, t.end, t.open, t.close, out, readDetailRow, clearDetailRow);
}

int TMovieListReader::readChart(TReplyText& text, TMovieDetailRow** out) {
  return readTable(text, kChartStart, kChartTable.end, kChartTable.open, kChartTable.close, out, readChartRow,
                   clearDetailRow);
}

namespace {

// Every reply of the movie-information service is a DataSet in diffgram
// form, an empty one too (whose diffgram may hold nothing at all).
constexpr char kDiffgram[] = "<diffgr:diffgram";

}  // namespace

namespace {

// The film-list rule of isFilmList from what was found: the diffgram, and
// for each table whether it stands in the reply at all.
bool filmListOf(bool diffgram, bool indexTable, int indexCount, bool detailTable, int detailCount) {
  if (!diffgram) return false;
  // A table whose records gave no row is not a table of this list.
  if (indexCount <= 0 && indexTable) return false;
  if (detailCount <= 0 && detailTable) return false;
  return true;
}

bool chartOf(bool diffgram, bool table, const TMovieDetailRow* rows, int count) {
  if (!diffgram) return false;
  if (count <= 0) return !table;
  for (int i = 0; i < count; ++i)
    if (rows[i].MovieIdx) return true;
  return false;
}

}  // namespace

bool TMovieListReader::isFilmList(TReplyText& text, int indexCount, int detailCount) {
  return filmListOf(text.contains(nullptr, kDiffgram), indexCount <= 0 && text.contains(nullptr, kListTables[0].open),
                    indexCount, detailCount <= 0 && text.contains(nullptr, kListTables[1].open), detailCount);
}

bool TMovieListReader::isChart(TReplyText& text, const TMovieDetailRow* rows, int count) {
  return chartOf(text.contains(nullptr, kDiffgram), count <= 0 && text.contains(nullptr, kChartTable.open), rows, count);
}

TMovieListReader::List TMovieListReader::readList(TReplyText& text, bool letGo) {
  // What is looked for from the reply's start is looked at before anything
  // is let go; a table's first record is found by its own reading.
  const bool diffgram = text.contains(nullptr, kDiffgram);
  List list;
  bool indexTable = false, detailTable = false;
  const TReplyTrimmer::Table& i = kListTables[0];
  list.indexCount =
      readTable(text, i.open, i.end, i.open, i.close, &list.index, readIndexRow, clearIndexRow, &indexTable);
  if (letGo) text.letGoAsRead();
  const TReplyTrimmer::Table& d = kListTables[1];
  list.detailCount =
      readTable(text, d.open, d.end, d.open, d.close, &list.details, readDetailRow, clearDetailRow, &detailTable);
  list.isList = filmListOf(diffgram, indexTable, list.indexCount, detailTable, list.detailCount);
  return list;
}

int TMovieListReader::readChart(TReplyText& text, bool letGo, TMovieDetailRow** out, bool* isChart) {
  const bool diffgram = text.contains(nullptr, kDiffgram);
  const bool table = text.contains(nullptr, kChartTable.open);
  if (letGo) text.letGoAsRead();
  const int count = readChart(text, out);
  *isChart = chartOf(diffgram, table, *out, count);
  return count;
}

int TMovieListReader::readIndexRows(const char* text, size_t length, TMovieIndexRow** out) {
  TReplyText t = TReplyText::text(text, length);
  return readIndexRows(t, out);
}

int TMovieListReader::readDetailRows(const char* text, size_t length, TMovieDetailRow** out) {
  TReplyText t = TReplyText::text(text, length);
  return readDetailRows(t, out);
}

int TMovieListReader::readChart(const char* text, size_t length, TMovieDetailRow** out) {
  TReplyText t = TReplyText::text(text, length);
  return readChart(t, out);
}

std::string TMovieListReader::genreNames(const char* value, size_t n) {
  Cleaned c;
  return std::string(c.data, genreNamesInto(value, n, c.data));
}

std::string TMovieListReader::nameList(const char* value, size_t n) {
  Cleaned c;
  return std::string(c.data, nameListInto(value, n, c.data));
}

std::string TMovieListReader::cleanSynopsis(const char* value, size_t n) {
  Cleaned c;
  return std::string(c.data, cleanSynopsisInto(value, n, c.data));
}

std::string TMovieListReader::cutDecimal(const char* value, size_t n) {
  Cleaned c;
  return std::string(c.data, cutDecimalInto(value, n, c.data));
}

void TMovieListReader::sortRunning(TMovieDetailRow* rows, int count) {
  exchangeOrder(
      rows, count, &TMovieDetailRow::MovieIdx, true, [](const TMovieDetailRow&) { return true; },
      [](const TMovieDetailRow& i, const TMovieDetailRow& j) {
        return TDataText::compare(i.MovieIdx, j.MovieIdx) < 0;
      });
}

void TMovieListReader::sortComing(TMovieDetailRow* rows, int count) {
  exchangeOrder(
      rows, count, &TMovieDetailRow::OpenDate, false,
      [](const TMovieDetailRow& r) { return r.OpenDate && *r.OpenDate; },
      [](const TMovieDetailRow& i, const TMovieDetailRow& j) {
        const char* a = i.OpenDate ? i.OpenDate : "";
        const char* b = j.OpenDate ? j.OpenDate : "";
        return !*a || std::strcmp(a, b) > 0;
      });
}

void TMovieListReader::completeChart(TMovieDetailRow* chart, int chartCount, TMovieDetailRow* running,
                                     int runningCount, TMovieDetailRow* coming, int comingCount) {
  for (int i = 0; i < chartCount; ++i) {
    TMovieDetailRow& row = chart[i];
    fillFrom(row, running, runningCount, kLentByRunning);
    if (!row.GroupTitle) fillFrom(row, coming, comingCount, kLentByComing);
    if (row.GroupTitle) continue;
    dropDetails(row);
    for (char* TMovieDetailRow::*m : kDetailTexts) copyText(row.*m, "", row.textBlock);
    copyText(row.AverageSpoint, "0", row.textBlock);
    row.RunningTime = 0;
    row.NowTicketRank = 0;
    row.NowViewerRank = 0;
  }
}

void TMovieListReader::ownDetails(TMovieDetailRow* chart, int chartCount, int lentBy) {
  for (int i = 0; i < chartCount; ++i) {
    TMovieDetailRow& row = chart[i];
    if (row.lentBy != lentBy || lentBy == 0) continue;
    for (char* TMovieDetailRow::*m : kDetailTexts) row.*m = TDataText::copy(row.*m);
    row.lentBy = 0;
  }
}

void TMovieListReader::clearDetailRow(TMovieDetailRow& row) {
  dropDetails(row);
  for (char** t : {&row.MovieIdx, &row.TICKETRATE}) releaseOutside(*t, row.textBlock);
  TextBlocks::release(row.textBlock);
  row = TMovieDetailRow{};
}

void TMovieListReader::freeIndexRows(TMovieIndexRow*& rows, int& count) {
  TRowReader::releaseWith(rows, count, clearIndexRow);
}

void TMovieListReader::freeDetailRows(TMovieDetailRow*& rows, int& count) {
  TRowReader::releaseWith(rows, count, clearDetailRow);
}
