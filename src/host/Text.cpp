#include "host/Text.h"

#include "host/CodePage.h"
#include "host/Settings.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace host {
namespace {

const char* const kDefaultRegular = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const char* const kDefaultBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

struct CachedGlyph {
  std::vector<uint8_t> coverage;
  GlyphImage image;
};

// A font file open for reading through a FreeType stream, with its one face.
// The face reads into the heap only what it keeps (the character map and the
// glyph locations) and each glyph's outline when it is loaded. A mapped file
// costs far more: the kernel maps about 64 KiB of neighbours with every page
// a glyph touches, so a few hundred glyphs of a large Hangul font made well
// over 1 MiB of it resident. The face serves every height of the file, each
// height an FT_Size of its own. FreeType reads a few bytes at a time while it
// opens a face and loads a glyph; those small reads are served from one block
// of the file read ahead.
struct FontFile {
  FontFile() = default;
  ~FontFile() {
    if (face) FT_Done_Face(face);
    if (fd >= 0) ::close(fd);
  }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  static constexpr unsigned long kBlockSize = 4096;
  int fd = -1;
  FT_StreamRec stream = {};  // the face keeps its address
  FT_Face face = nullptr;
  unsigned char block[kBlockSize];
  unsigned long blockStart = 0, blockLength = 0;
};

struct FontRecord {
  std::string path;
  int pixelHeight = 0;
  FontFile* file = nullptr;  // kept in g_files
  FT_Size size = nullptr;    // this record's height on the file's face
  int references = 0;
  unsigned flags = 0;
  bool synthBold = false;
  FontMetrics metrics;
  std::unordered_map<char32_t, CachedGlyph> glyphs;
  uint64_t stamp = 0;  // glyphsStamp: new for each record and each clearing
};

std::recursive_mutex g_mutex;
FT_Library g_library = nullptr;
std::vector<std::unique_ptr<FontRecord>> g_fonts;  // handle = index + 1
std::map<std::string, std::unique_ptr<FontFile>> g_files;  // kept once opened
long g_renders = 0;
uint64_t g_stamps = 0;
// Moves on (under g_mutex, after the change) whenever a handle's glyphs
// stamp changes: a font made or freed, the glyph cache cleared. A thread
// that saw a handle's stamp while it stood knows it still holds.
std::atomic<uint64_t> g_stampEpoch{0};
struct SeenStamp {
  int font = 0;
  uint64_t stamp = 0, epoch = 0;
};
thread_local SeenStamp t_seenStamps[8];

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::map<std::string, std::string> fontMap() {
  std::map<std::string, std::string> map;
  std::string value = setting("font_map");
  size_t pos = 0;
  while (pos <= value.size()) {
    size_t end = value.find(';', pos);
    if (end == std::string::npos) end = value.size();
    std::string item = value.substr(pos, end - pos);
    size_t eq = item.find('=');
    if (eq != std::string::npos) {
      std::string name = trim(item.substr(0, eq));
      std::string path = trim(item.substr(eq + 1));
      if (!name.empty() && !path.empty()) map[name] = path;
    }
    pos = end + 1;
  }
  return map;
}

// The file of a face and whether it still needs synthetic emboldening.
std::string resolve(const std::string& face, bool bold, bool* synth) {
  *synth = false;
  auto map = fontMap();
  if (bold) {
    for (const std::string& key : {face + ":bold", std::string("DEFAULT:bold")}) {
      auto it = map.find(key);
      if (it != map.end()) return it->second;
    }
  }
  for (const std::string& key : {face, std::string("DEFAULT")}) {
    auto it = map.find(key);
    if (it != map.end()) {
      *synth = bold;
      return it->second;
    }
  }
  return bold ? kDefaultBold : kDefaultRegular;
}

// Up to count bytes of the file at offset: the count read.
unsigned long readAt(int fd, unsigned long offset, unsigned char* buffer, unsigned long count) {
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

// FreeType's read (a count of 0 is a seek: non-zero answers an error). A
// read that fits a block comes from the block, read again where it does not
// hold the bytes.
unsigned long readFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return offset > stream->size ? 1 : 0;
  auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
  if (count > FontFile::kBlockSize) return readAt(file->fd, offset, buffer, count);
  if (offset < file->blockStart || offset + count > file->blockStart + file->blockLength) {
    file->blockStart = offset;
    file->blockLength = readAt(file->fd, offset, file->block, FontFile::kBlockSize);
  }
  // The block now starts at or before offset and holds all it can of the range.
  const unsigned long n = std::min(count, file->blockStart + file->blockLength - offset);
  std::memcpy(buffer, file->block + (offset - file->blockStart), n);
  return n;
}

FontFile* openFile(const std::string& path) {
  auto it = g_files.find(path);
  if (it != g_files.end()) return it->second.get();
  auto file = std::make_unique<FontFile>();
  file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file->fd < 0) return nullptr;
  struct stat st = {};
  if (::fstat(file->fd, &st) != 0 || st.st_size <= 0 || st.st_size > (256 << 20)) return nullptr;
  file->stream.size = static_cast<unsigned long>(st.st_size);
  file->stream.descriptor.pointer = file.get();
  file->stream.read = readFontFile;
  FT_Open_Args args = {};
  args.flags = FT_OPEN_STREAM;
  args.stream = &file->stream;
  if (FT_Open_Face(g_library, &args, 0, &file->face) != 0) {
    file->face = nullptr;
    return nullptr;
  }
  return (g_files[path] = std::move(file)).get();
}

FontRecord* find(int font) {
  if (font < 1 || static_cast<size_t>(font) > g_fonts.size()) return nullptr;
  return g_fonts[font - 1].get();
}

int ceil26_6(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

// 8-bit coverage rows of a rendered glyph. Outlines render to 256 grey
// levels; bitmap strikes (bitmap-only faces, embedded bitmaps) come in other
// pixel modes (1, 2 or 4 bits a pixel) and are converted and scaled to 0..255.
// Rows wider than 8 values are laid 16 apart (a multiple of 16 for wider
// ones), the values past the width 0, so that the drawing can take a row in
// whole vectors. *pitch gets the rows' distance.
bool copyCoverage(const FT_Bitmap& bm, std::vector<uint8_t>* out, int* pitch) {
  out->clear();
  *pitch = 0;
  if (bm.width == 0 || bm.rows == 0) return true;
  FT_Bitmap converted;
  FT_Bitmap_Init(&converted);
  const FT_Bitmap* src = &bm;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(g_library, &bm, &converted, 1) != 0) {
      FT_Bitmap_Done(g_library, &converted);
      return false;
    }
    src = &converted;
  }
  const size_t w = src->width, h = src->rows;
  const size_t laid = w <= 8 ? w : (w + 15) & ~size_t{15};
  const unsigned top = src->num_grays > 1 ? src->num_grays - 1u : 255u;
  out->assign(laid * h, 0);
  // A negative pitch stores the rows bottom up from the start of the buffer.
  const size_t stride = static_cast<size_t>(src->pitch < 0 ? -src->pitch : src->pitch);
  for (size_t y = 0; y < h; ++y) {
    const unsigned char* row = src->buffer + (src->pitch < 0 ? h - 1 - y : y) * stride;
    for (size_t x = 0; x < w; ++x)
      (*out)[y * laid + x] = static_cast<uint8_t>(std::min(255u, row[x] * 255u / top));
  }
  *pitch = static_cast<int>(laid);
  FT_Bitmap_Done(g_library, &converted);
  return true;
}

const CachedGlyph* glyphFor(FontRecord* rec, char32_t c) {
  auto it = rec->glyphs.find(c);
  if (it != rec->glyphs.end()) return &it->second;
  CachedGlyph g;
  FT_Face face = rec->file->face;
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (FT_Activate_Size(rec->size) == 0 && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (rec->synthBold) FT_GlyphSlot_Embolden(slot);
    if (rec->flags & FONT_ITALIC) FT_GlyphSlot_Oblique(slot);
    g.image.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    int pitch = 0;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && copyCoverage(slot->bitmap, &g.coverage, &pitch)) {
      g.image.width = static_cast<int>(slot->bitmap.width);
      g.image.height = static_cast<int>(slot->bitmap.rows);
      g.image.pitch = pitch;
      g.image.left = slot->bitmap_left;
      g.image.top = slot->bitmap_top;
    }
    ++g_renders;
  }
  auto [pos, inserted] = rec->glyphs.emplace(c, std::move(g));
  (void)inserted;
  pos->second.image.coverage = pos->second.coverage.empty() ? nullptr : pos->second.coverage.data();
  return &pos->second;
}

// Decodes one code point from UTF-16 (a lone surrogate becomes U+FFFD).
char32_t nextCodePoint(const char16_t* s, size_t n, size_t* i) {
  char32_t c = s[(*i)++];
  if (c >= 0xD800 && c < 0xDC00 && *i < n && s[*i] >= 0xDC00 && s[*i] < 0xE000) {
    c = 0x10000 + ((c - 0xD800) << 10) + (s[(*i)++] - 0xDC00);
  } else if (c >= 0xD800 && c < 0xE000) {
    c = 0xFFFD;
  }
  return c;
}

// CP949 straight to glyphs. A byte below 0x80 is its own character; a lead
// byte and the one after it are one character when the code page converts
// the pair alone to one UTF-16 unit (each pair asked once, for every thread:
// 0 not asked yet, 0xFFFF not one character). Text with any other byte goes
// through the code page whole, so that what it makes of such bytes stays
// its own.
constexpr uint16_t kNotOne = 0xFFFF;
std::atomic<uint16_t> g_pairUnits[126 * 190];  // lead 0x81..0xFE, trail 0x41..0xFE

uint16_t pairUnit(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x41 || trail > 0xFE) return kNotOne;
  std::atomic<uint16_t>& known = g_pairUnits[(lead - 0x81) * 190 + (trail - 0x41)];
  uint16_t unit = known.load(std::memory_order_relaxed);
  if (unit) return unit;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::u16string units = cp949ToUtf16(pair, 2);
  unit = units.size() == 1 && units[0] != 0 && units[0] != kNotOne ? units[0] : kNotOne;
  known.store(unit, std::memory_order_relaxed);
  return unit;
}

// The glyphs each thread looked up last by CP949 character: sets of two by
// hash of font and character, the one put in longer ago giving way, valid
// while the font's glyphs stamp stays (a stamp names one font's glyphs as
// they are: no two fonts share one; its low 32 bits are kept, as no program
// makes four billion of them). Each keeps what placing the glyph needs, so
// that a text is placed without a look at the glyphs themselves.
struct RecentGlyph {
  // The stamp's low 32 bits above the character's code (16 bits: an empty
  // entry's key is no character's), compared at once.
  uint64_t key = ~uint64_t{0};
  const CachedGlyph* glyph = nullptr;
  int16_t left = 0, top = 0, advance = 0;
  bool shown = false;  // it has coverage
};
constexpr size_t kRecentSets = 512;
thread_local std::unique_ptr<RecentGlyph[]> t_recent;

// Walks CP949 text character by character (a byte below 0x80, or a lead
// byte and the one after it): hit(entry) for each found among the thread's
// recent glyphs of the stamp, else miss(set, key, i, step), false to stop.
// True when it went through the whole text.
template <class Hit, class Miss>
bool walkCp949(RecentGlyph* recent, int font, uint32_t stamp, const unsigned char* s, size_t n, const Hit& hit,
               const Miss& miss) {
  for (size_t i = 0; i < n;) {
    unsigned code = s[i];
    size_t step = 1;
    if (code >= 0x80) {
      if (i + 1 >= n) return false;
      code = code << 8 | s[i + 1];
      step = 2;
    }
    RecentGlyph* set =
        recent + 2 * (((code * 0x9E3779B1u) ^ (static_cast<unsigned>(font) * 0x85EBCA6Bu)) >> 23 & (kRecentSets - 1));
    const uint64_t key = static_cast<uint64_t>(stamp) << 32 | code;
    // Which of the two it would be, without a branch on the answer.
    const RecentGlyph* found = set + (set[0].key != key);
    if (found->key == key) {
      hit(*found);
    } else if (!miss(set, key, i, step)) {
      return false;
    }
    i += step;
  }
  return true;
}

// What a glyph of CP949 text hands to glyphsOfCp949's add.
struct FoundGlyph {
  const CachedGlyph* glyph;
  int left, top, advance;
  bool shown;
};

// The glyphs of CP949 text in order, each handed to add (false when a byte
// of it is not a character of its own or of a pair: the text then goes
// through the code page, and what add was given does not count). Under
// g_mutex.
template <class Add>
bool glyphsOfCp949(int font, FontRecord* rec, const unsigned char* s, size_t n, const Add& add) {
  if (!t_recent) t_recent.reset(new RecentGlyph[2 * kRecentSets]);
  return walkCp949(
      t_recent.get(), font, static_cast<uint32_t>(rec->stamp), s, n,
      [&](const RecentGlyph& r) { add(FoundGlyph{r.glyph, r.left, r.top, r.advance, r.shown}); },
      [&](RecentGlyph* set, uint64_t key, size_t i, size_t step) {
        char16_t unit = s[i];
        if (step == 2) {
          const uint16_t u = pairUnit(s[i], s[i + 1]);
          if (u == kNotOne) return false;
          unit = static_cast<char16_t>(u);
        }
        // A lone surrogate unit is U+FFFD, as nextCodePoint has it.
        const char32_t c = unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit;
        const CachedGlyph* g = glyphFor(rec, c);
        const GlyphImage& image = g->image;
        // Places beyond 16 bits (a glyph of a very large font) are not kept.
        if (std::abs(image.left) < 32768 && std::abs(image.top) < 32768 && std::abs(image.advance) < 32768) {
          set[1] = set[0];
          set[0] = RecentGlyph{key, g, static_cast<int16_t>(image.left), static_cast<int16_t>(image.top),
                               static_cast<int16_t>(image.advance), image.coverage != nullptr};
        }
        add(FoundGlyph{g, image.left, image.top, image.advance, image.coverage != nullptr});
        return true;
      });
}

// CP949 text placed from the thread's recent glyphs alone, without the font
// table's lock: they hold while the font's stamp stays, and glyphsStamp
// tells it without the lock (a text drawn on one thread while another
// clears the glyph cache was never safe: its glyphs are drawn after the lock
// is let go). False where a character is not among them.
bool placedFromRecent(int font, const unsigned char* s, size_t n, std::vector<PlacedGlyph>* placed, int* advance) {
  const uint32_t stamp = static_cast<uint32_t>(glyphsStamp(font));
  if (!t_recent || !stamp) return false;
  int pen = 0;
  const bool whole = walkCp949(
      t_recent.get(), font, stamp, s, n,
      [&](const RecentGlyph& r) {
        if (r.shown) placed->push_back(PlacedGlyph{&r.glyph->image, pen + r.left, -r.top});
        pen += r.advance;
      },
      [](RecentGlyph*, uint64_t, size_t, size_t) { return false; });
  *advance = pen;
  return whole;
}

}  // namespace

std::string fontFileFor(const std::string& faceUtf8, bool bold) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  bool synth = false;
  return resolve(faceUtf8, bold, &synth);
}

int createFont(const std::string& faceUtf8, int pixelHeight, unsigned flags) {
  if (pixelHeight < 1 || pixelHeight > 1000) return -1;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!g_library && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    return -1;
  }
  auto rec = std::make_unique<FontRecord>();
  rec->flags = flags;
  std::string path = resolve(faceUtf8, (flags & FONT_BOLD) != 0, &rec->synthBold);
  // Fonts of the same file, height and style share one record and its glyphs.
  for (size_t i = 0; i < g_fonts.size(); ++i) {
    const auto& f = g_fonts[i];
    if (f && f->path == path && f->pixelHeight == pixelHeight && f->flags == flags) {
      ++f->references;
      return static_cast<int>(i + 1);
    }
  }
  rec->path = path;
  rec->pixelHeight = pixelHeight;
  rec->file = openFile(path);
  if (!rec->file) return -1;
  FT_Face face = rec->file->face;
  if (FT_New_Size(face, &rec->size) != 0) return -1;
  if (FT_Activate_Size(rec->size) != 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    FT_Done_Size(rec->size);
    return -1;
  }
  const FT_Size_Metrics& m = rec->size->metrics;
  rec->metrics.ascent = ceil26_6(m.ascender);
  rec->metrics.descent = ceil26_6(-m.descender);
  rec->metrics.height = rec->metrics.ascent + rec->metrics.descent;
  rec->references = 1;
  rec->stamp = ++g_stamps;
  int handle = 0;
  for (size_t i = 0; i < g_fonts.size() && !handle; ++i) {
    if (!g_fonts[i]) {
      g_fonts[i] = std::move(rec);
      handle = static_cast<int>(i + 1);
    }
  }
  if (!handle) {
    g_fonts.push_back(std::move(rec));
    handle = static_cast<int>(g_fonts.size());
  }
  g_stampEpoch.fetch_add(1, std::memory_order_release);
  return handle;
}

bool retainFont(int font) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  if (!rec) return false;
  ++rec->references;
  return true;
}

void releaseFont(int font) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  if (!rec || --rec->references > 0) return;
  FT_Done_Size(rec->size);
  g_fonts[font - 1].reset();
  g_stampEpoch.fetch_add(1, std::memory_order_release);
}

int fontReferences(int font) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  return rec ? rec->references : 0;
}

bool fontMetrics(int font, FontMetrics* out) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  if (!rec || !out) return false;
  *out = rec->metrics;
  return true;
}

unsigned fontFlags(int font) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  return rec ? rec->flags : 0;
}

int textWidth(int font, const char16_t* text, size_t n) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  if (!rec || !text) return 0;
  int width = 0;
  for (size_t i = 0; i < n;) width += glyphFor(rec, nextCodePoint(text, n, &i))->image.advance;
  return width;
}

int forEachGlyph(int font, const char16_t* text, size_t n, int x, int baseline, GlyphFn fn,
                 void* context) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  if (!rec || !text) return 0;
  int pen = x;
  for (size_t i = 0; i < n;) {
    const CachedGlyph* g = glyphFor(rec, nextCodePoint(text, n, &i));
    if (fn && g->image.coverage) fn(context, g->image, pen, baseline);
    pen += g->image.advance;
  }
  return pen - x;
}

namespace {
// The glyphs of one text (the UI thread's scratch; wiped after each text, as
// they spell it).
thread_local std::vector<const CachedGlyph*> t_glyphs;

struct WipedGlyphs {
  ~WipedGlyphs() {
    if (!t_glyphs.empty()) explicit_bzero(t_glyphs.data(), t_glyphs.size() * sizeof(t_glyphs[0]));
    t_glyphs.clear();
  }
};
}  // namespace

namespace {
// fast over the glyphs of CP949 text, or, for text with a byte that is no
// character of its own, slow over its conversion through the code page (the
// converted text wiped after); 0 for an unknown font.
template <class Fast, class Slow>
int withGlyphsOfCp949(int font, const char* text, size_t n, const Fast& fast, const Slow& slow) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  FontRecord* rec = find(font);
  if (!rec || !text) return 0;
  WipedGlyphs wiped;
  if (glyphsOfCp949(font, rec, reinterpret_cast<const unsigned char*>(text), n,
                    [](const FoundGlyph& g) { t_glyphs.push_back(g.glyph); }))
    return fast(t_glyphs);
  std::u16string units = cp949ToUtf16(text, n);
  const int result = slow(units);
  wipeText(units);
  return result;
}

void placeOne(void* placed, const GlyphImage& g, int penX, int baseline) {
  static_cast<std::vector<PlacedGlyph>*>(placed)->push_back(PlacedGlyph{&g, penX + g.left, baseline - g.top});
}
}  // namespace

int forEachGlyphCp949(int font, const char* text, size_t n, int x, int baseline, GlyphFn fn, void* context) {
  return withGlyphsOfCp949(
      font, text, n,
      [&](const std::vector<const CachedGlyph*>& glyphs) {
        int pen = x;
        for (const CachedGlyph* g : glyphs) {
          if (fn && g->image.coverage) fn(context, g->image, pen, baseline);
          pen += g->image.advance;
        }
        return pen - x;
      },
      [&](const std::u16string& units) {
        return forEachGlyph(font, units.data(), units.size(), x, baseline, fn, context);
      });
}


int placeCp949(int font, const char* text, size_t n, std::vector<PlacedGlyph>* placed) {
  placed->clear();
  if (!text) return 0;
  {
    int advance = 0;
    if (placedFromRecent(font, reinterpret_cast<const unsigned char*>(text), n, placed, &advance)) return advance;
    if (!placed->empty()) explicit_bzero(placed->data(), placed->size() * sizeof(PlacedGlyph));
    placed->clear();
  }
  {
    // Placed as they are found (every text drawn for the first time comes
    // here); a text that goes through the code page after all starts again.
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    FontRecord* rec = find(font);
    if (!rec) return 0;
    // Room for one glyph a character, a pair of bytes from 0x80 being one.
    size_t high = 0, i = 0;
    for (uint64_t w; i + 8 <= n; i += 8) {
      std::memcpy(&w, text + i, 8);
      high += static_cast<size_t>(((w & 0x8080808080808080ull) >> 7) * 0x0101010101010101ull >> 56);
    }
    for (; i < n; ++i) high += static_cast<unsigned char>(text[i]) >= 0x80;
    placed->reserve(n - high / 2);
    int pen = 0;
    if (glyphsOfCp949(font, rec, reinterpret_cast<const unsigned char*>(text), n, [&](const FoundGlyph& g) {
          if (g.shown) placed->push_back(PlacedGlyph{&g.glyph->image, pen + g.left, -g.top});
          pen += g.advance;
        }))
      return pen;
    if (!placed->empty()) explicit_bzero(placed->data(), placed->size() * sizeof(PlacedGlyph));
    placed->clear();
  }
  std::u16string units = cp949ToUtf16(text, n);
  const int advance = forEachGlyph(font, units.data(), units.size(), 0, 0, placeOne, placed);
  wipeText(units);
  return advance;
}

int textWidthCp949(int font, const char* text, size_t n) {
  return withGlyphsOfCp949(
      font, text, n,
      [](const std::vector<const CachedGlyph*>& glyphs) {
        int width = 0;
        for (const CachedGlyph* g : glyphs) width += g->image.advance;
        return width;
      },
      [&](const std::u16string& units) { return textWidth(font, units.data(), units.size()); });
}

uint64_t glyphsStamp(int font) {
  // Asked for every text drawn: the stamp this thread saw last for the
  // handle, while nothing has changed since, without the lock.
  SeenStamp& seen = t_seenStamps[static_cast<unsigned>(font) % 8];
  if (font > 0 && seen.font == font && seen.epoch == g_stampEpoch.load(std::memory_order_acquire)) return seen.stamp;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  const FontRecord* rec = find(font);
  seen = SeenStamp{font, rec ? rec->stamp : 0, g_stampEpoch.load(std::memory_order_relaxed)};
  return seen.stamp;
}

void clearGlyphCache() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (auto& rec : g_fonts) {
    if (!rec) continue;
    rec->glyphs.clear();
    rec->stamp = ++g_stamps;
  }
  g_stampEpoch.fetch_add(1, std::memory_order_release);
}

long glyphRenderCount() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_renders;
}

std::u16string fontFamilies() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!g_library && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    return u"";
  }
  std::vector<std::string> paths = {kDefaultRegular, kDefaultBold};
  for (const auto& [name, path] : fontMap()) paths.push_back(path);
  std::vector<std::string> families;
  for (const auto& path : paths) {
    FT_Face face = nullptr;
    if (FT_New_Face(g_library, path.c_str(), 0, &face) != 0) continue;
    std::string family = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    bool known = family.empty();
    for (const auto& f : families) known = known || f == family;
    if (!known) families.push_back(family);
  }
  std::u16string list;
  for (const auto& f : families) {
    if (!list.empty()) list += u',';
    for (unsigned char c : f) list += static_cast<char16_t>(c);
  }
  return list;
}

}  // namespace host
