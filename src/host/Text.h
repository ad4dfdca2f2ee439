#pragma once
// Host text: font faces by name rendered through FreeType.
//
// A face name (UTF-8) is looked up in the setting "font_map", a list of
// "name=/path/file.ttf" pairs separated by ';' ("DEFAULT" is the fallback
// entry; "name:bold" gives a face's bold file). Without an entry every face
// uses NanumGothic, and NanumGothicBold for bold. A bold face without its own
// bold file is emboldened synthetically.
//
// Fonts are integer handles (-1 = none) shared by reference count. Glyphs are
// cached per font, and advances are whole pixels, so the width that textWidth
// measures is exactly the advance that forEachGlyph draws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct FontMetrics {
  int height = 0;   // ascent + descent
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below the baseline
};

// One rendered glyph: 8-bit coverage rows, placed relative to the pen
// position on the baseline (left to the right, top above the baseline).
// Rows lie pitch values apart; a row wider than 8 values is laid in 16 or a
// multiple of 16, the values past its width 0.
struct GlyphImage {
  const uint8_t* coverage = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
};

enum FontFlags : unsigned { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4 };

// A font with one more reference, or -1 when its file cannot be loaded or
// the height is not positive. Fonts of the same file, height and style are
// one font (the same handle), so they share their glyphs.
int createFont(const std::string& faceUtf8, int pixelHeight, unsigned flags);
// Adds a reference to a font; false for an unknown handle.
bool retainFont(int font);
// Drops a reference; the font goes with its last one.
void releaseFont(int font);
// How many references a font has (0 for an unknown handle).
int fontReferences(int font);

bool fontMetrics(int font, FontMetrics* out);
unsigned fontFlags(int font);
// The font file that a face resolves to (for diagnostics and tests).
std::string fontFileFor(const std::string& faceUtf8, bool bold);

// Width of UTF-16 text in pixels (sum of glyph advances); 0 for a bad handle.
int textWidth(int font, const char16_t* text, size_t n);

// Calls fn for every glyph of the text, with the pen position on the baseline
// that starts at (x, baseline); returns the total advance.
using GlyphFn = void (*)(void* context, const GlyphImage& glyph, int penX, int baseline);
int forEachGlyph(int font, const char16_t* text, size_t n, int x, int baseline, GlyphFn fn,
                 void* context);

// The same for CP949 text: exactly forEachGlyph of its conversion to UTF-16
// (cp949ToUtf16), without converting it through the code page each time.
int forEachGlyphCp949(int font, const char* text, size_t n, int x, int baseline, GlyphFn fn, void* context);
// A glyph placed from the pen start on the baseline: its image and the
// top-left corner of its box.
struct PlacedGlyph {
  const GlyphImage* image;
  int x, y;
};
// The glyphs forEachGlyphCp949 hands out from (0, 0), placed into *placed
// (cleared first); the total advance.
int placeCp949(int font, const char* text, size_t n, std::vector<PlacedGlyph>* placed);
// Width of CP949 text: textWidth of its conversion.
int textWidthCp949(int font, const char* text, size_t n);

// A value naming the glyph images forEachGlyph hands out for the font as they
// are now (0: no such font): it changes when they are dropped (by
// clearGlyphCache, or the font freed and its handle given to another), and
// while it stays, every image handed out stays where it is.
uint64_t glyphsStamp(int font);
// Drops every cached glyph (the fonts stay).
void clearGlyphCache();
// Number of glyphs that were rendered through FreeType since start (cache misses).
long glyphRenderCount();

// The families of the mapped and default font files, comma-separated.
std::u16string fontFamilies();

}  // namespace host
