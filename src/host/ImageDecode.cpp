/*
 * Turns GIF or PNG bytes held in memory into RGB565 pixels with an optional alpha plane. Both
 * entry points go through readAny, which picks a reader by signature; the reader fills an Rgba
 * and, with infoOnly set, stops once size and transparency are known. decodeImage then resamples
 * that picture and packs it. Each library pulls its bytes through a MemoryInput on the reader's
 * stack, so the library handle must be closed before the reader returns.
 */
#include "host/ImageDecode.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// An RGBA picture before conversion.
struct Rgba {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  // Rows from the top, each pixel as red, green, blue, alpha; stays empty when only the info was
  // asked for.
  std::vector<uint8_t> bytes;  // 4 per pixel
};

// The sides are checked before the product, so w * h is at most 8192 * 8192 and fits a 32-bit
// long. 8192 x 2048 is exactly the pixel limit and passes; 8192 x 2049 does not.
bool sizeAllowed(long w, long h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

bool isPng(const uint8_t* data, size_t size) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, sig, 8) == 0;
}

bool isGif(const uint8_t* data, size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

// The bytes being decoded and how far the decoder has read them.
struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// ---- PNG ------------------------------------------------------------------

void pngRead(png_structp png, png_bytep out, size_t len) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // pos never passes size, so the subtraction cannot wrap, whereas pos + len could. png_error does
  // not return, so the copy runs only when all len bytes are there.
  if (len > in->size - in->pos) png_error(png, "truncated");
  std::memcpy(out, in->data + in->pos, len);
  in->pos += len;
}

// Passing null instead would select libpng's default handler, which prints to stderr.
void pngWarning(png_structp, png_const_charp) {}
[[noreturn]] void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Sample values are taken as they stand (no gamma conversion); 16-bit
// samples are cut to their high byte, palettes and grey expanded to RGBA.
bool readPng(const uint8_t* data, size_t size, bool infoOnly, Rgba* out) {
  MemoryInput input{data, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_bytep> rows;
  bool ok = false;
  // An error inside libpng lands here a second time with 1, skips the block and reaches the
  // cleanup with ok still false, because ok is set only after the last call that can fail.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &input, pngRead);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    // A tRNS chunk has to precede the pixel data, so png_read_info has already seen it.
    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (sizeAllowed(w, h)) {
      out->width = static_cast<int>(w);
      out->height = static_cast<int>(h);
      out->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
      if (infoOnly) {
        ok = true;
      } else {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        // An opaque picture gets a filler alpha of 255. With tRNS the expansion above already
        // makes an alpha channel, so each case ends at four channels.
        if (!(colorType & PNG_COLOR_MASK_ALPHA) && !trns) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        // Must follow the transformations, or the row size checked next would describe the stored
        // format.
        png_read_update_info(png, info);
        // libpng writes this many bytes through each row pointer, and the rows are spaced w * 4
        // apart: 400 bytes for a width of 100.
        if (png_get_rowbytes(png, info) == static_cast<size_t>(w) * 4) {
          out->bytes.resize(static_cast<size_t>(w) * h * 4);
          rows.resize(h);
          for (png_uint_32 y = 0; y < h; ++y) rows[y] = &out->bytes[static_cast<size_t>(y) * w * 4];
          png_read_image(png, rows.data());
          ok = true;
        }
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) *out = Rgba();
  return ok;
}

// ---- GIF ------------------------------------------------------------------

int gifRead(GifFileType* gif, GifByteType* buf, int len) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  if (len <= 0) return 0;
  // Near the end this gives a short count: 10 bytes asked with 4 left returns 4, which giflib
  // takes as a failed read.
  size_t n = std::min(static_cast<size_t>(len), in->size - in->pos);
  std::memcpy(buf, in->data + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

// Closes the handle on every return path of readGif.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

// Reads the first frame onto the logical screen. The transparent index comes
// from the graphics control block that precedes the frame.
bool readGif(const uint8_t* data, size_t size, bool infoOnly, Rgba* out) {
  MemoryInput input{data, size, 0};
  int err = 0;
  GifFileType* gif = DGifOpen(&input, gifRead, &err);
  if (!gif) return false;
  GifCloser closer{gif};

  // -1 means no transparent index. Pixel indices are never negative, so none matches it in putRow.
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == TERMINATE_RECORD_TYPE) return false;  // no frame at all
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      // The remaining sub-blocks must be read until ext is null, so that the next record type is
      // read at a record boundary.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return false;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    break;
  }

  const GifImageDesc& desc = gif->Image;
  long fx = desc.Left, fy = desc.Top, fw = desc.Width, fh = desc.Height;
  long sw = gif->SWidth, sh = gif->SHeight;
  // Without a usable screen size the frame's extent stands in: left 10 and width 50 give a screen
  // 60 wide.
  if (sw <= 0 || sh <= 0) {
    sw = fx + fw;
    sh = fy + fh;
  }
  if (!sizeAllowed(sw, sh) || !sizeAllowed(fw, fh)) return false;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) return false;

  // The screen outside the first image stays transparent, as decoders of
  // the format show it (the background colour is not painted).
  const bool coversScreen = fx <= 0 && fy <= 0 && fx + fw >= sw && fy + fh >= sh;
  out->width = static_cast<int>(sw);
  out->height = static_cast<int>(sh);
  // Judged from the headers alone, so imageInfo and decodeImage agree; a declared index counts
  // even if no pixel uses it.
  out->hasAlpha = transparent >= 0 || !coversScreen;
  if (infoOnly) return true;

  // All zero is fully transparent, which is what pixels skipped by putRow keep.
  out->bytes.assign(static_cast<size_t>(sw) * sh * 4, 0);

  std::vector<GifPixelType> line(static_cast<size_t>(fw));
  // Places the decoded line on the screen, clipping what falls outside. Clipped rows are still
  // decoded by the loops below, since the compressed data can only be read in sequence.
  auto putRow = [&](long row) {
    long y = fy + row;
    if (y < 0 || y >= sh) return;
    for (long i = 0; i < fw; ++i) {
      long x = fx + i;
      if (x < 0 || x >= sw) continue;
      int index = line[i];
      uint8_t* p = &out->bytes[(static_cast<size_t>(y) * sw + x) * 4];
      if (index == transparent) continue;
      if (index >= map->ColorCount) {
        // An index outside the colour map: leave the canvas as it is.
        continue;
      }
      const GifColorType& c = map->Colors[index];
      p[0] = c.Red;
      p[1] = c.Green;
      p[2] = c.Blue;
      p[3] = 255;
    }
  };
  // Interlaced rows arrive in four passes. A frame of 10 rows comes as 0, 8, then 4, then 2, 6,
  // then 1, 3, 5, 7, 9.
  if (desc.Interlace) {
    static const int offsets[4] = {0, 4, 2, 1};
    static const int jumps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (long row = offsets[pass]; row < fh; row += jumps[pass]) {
        if (DGifGetLine(gif, line.data(), static_cast<int>(fw)) == GIF_ERROR) return false;
        putRow(row);
      }
    }
  } else {
    for (long row = 0; row < fh; ++row) {
      if (DGifGetLine(gif, line.data(), static_cast<int>(fw)) == GIF_ERROR) return false;
      putRow(row);
    }
  }
  return true;
}

// On false, out may be partly filled by readGif, so callers must not use it.
bool readAny(const uint8_t* data, size_t size, bool infoOnly, Rgba* out) {
  if (!data) return false;
  if (isPng(data, size)) return readPng(data, size, infoOnly, out);
  if (isGif(data, size)) return readGif(data, size, infoOnly, out);
  return false;
}

}  // namespace

// Pixel data is not decoded here, so a picture damaged there can report a size and still fail in
// decodeImage.
ImageInfo imageInfo(const uint8_t* data, size_t size) {
  Rgba rgba;
  ImageInfo info;
  if (!readAny(data, size, true, &rgba)) return info;
  info.width = rgba.width;
  info.height = rgba.height;
  info.hasAlpha = rgba.hasAlpha;
  return info;
}

DecodedImage decodeImage(const uint8_t* data, size_t size, int width, int height) {
  DecodedImage out;
  Rgba rgba;
  if (!readAny(data, size, false, &rgba)) return out;
  int tw = rgba.width, th = rgba.height;
  // A single -1 is enough to select the natural size. Zero and other negative sizes are refused
  // here, before they could become divisors below.
  if (width != -1 && height != -1) {
    if (!sizeAllowed(width, height)) return out;
    tw = width;
    th = height;
  }
  // Nearest-pixel sampling, the first sample half a step in.
  std::vector<int> xs(tw), ys(th);
  // Steps are 16.16 fixed point. Shrinking 100 to 40 gives a step of 2.5, so the samples at 1.25,
  // 3.75 and 6.25 pick columns 1, 3 and 6; enlarging 2 to 4 picks 0, 0, 1, 1.
  uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(rgba.width) << 16) / tw);
  uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(rgba.height) << 16) / th);
  for (int i = 0; i < tw; ++i) {
    uint64_t s = (static_cast<uint64_t>(stepX) >> 1) + static_cast<uint64_t>(i) * stepX;
    xs[i] = std::min(static_cast<int>(s >> 16), rgba.width - 1);
  }
  for (int i = 0; i < th; ++i) {
    uint64_t s = (static_cast<uint64_t>(stepY) >> 1) + static_cast<uint64_t>(i) * stepY;
    ys[i] = std::min(static_cast<int>(s >> 16), rgba.height - 1);
  }
  out.width = tw;
  out.height = th;
  out.hasAlpha = rgba.hasAlpha;
  out.pixels.resize(static_cast<size_t>(tw) * th);
  if (out.hasAlpha) out.alpha.resize(out.pixels.size());
  for (int y = 0; y < th; ++y) {
    const uint8_t* row = &rgba.bytes[static_cast<size_t>(ys[y]) * rgba.width * 4];
    for (int x = 0; x < tw; ++x) {
      const uint8_t* p = row + static_cast<size_t>(xs[x]) * 4;
      size_t i = static_cast<size_t>(y) * tw + x;
      // Colour is packed without being multiplied by alpha. Pixels a GIF frame left untouched come
      // out black with alpha 0.
      out.pixels[i] = rgb565(p[0], p[1], p[2]);
      if (out.hasAlpha) out.alpha[i] = p[3];
    }
  }
  return out;
}

}  // namespace host
