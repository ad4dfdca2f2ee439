/*
 * Stores posters, favourites and the reservation marker as files below the program root, and reads
 * them back. Favourites and the marker share one tagged text form: a table pairs each tag name
 * with a record member, and the same table drives writing and reading, so the two directions stay
 * in step. Most access goes through the small program-file helpers, while the marker is written
 * with direct system calls to control its permissions. Image helpers read a file whole, take its
 * natural size and scale that into a box. The folders have to exist before files are written into
 * them.
 */
#include "app/data/CacheFiles.h"

#include "app/data/TDataText.h"
#include "app/data/TMovieListReader.h"
#include "app/data/TReplyScanner.h"
#include "graphics/TImage.h"
#include "gup/GupError.h"
#include "gup/GupFile.h"
#include "host/Host.h"
#include "host/ImageDecode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

const char kPosterFolder[] = "PosterImage";
const char kReserveFolder[] = "Reserve";
const char kMovieInfoFolder[] = "MovieInfo";
const char kScrapFolder[] = "ScrapData";
const char kScrapFile[] = "ScrapData/scrap.dat";
const char kReserveFile[] = "Reserve/myReserveInfo.dat";

namespace {

const char kFileHeader[] = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<MovieTable>\r\n";
// Size limit handed to the field reader for each favourite value.
constexpr size_t kFavouriteValueMax = 5015;
// Largest buffer listProgramFolder grows to before it gives up.
constexpr int kMaxListing = 1 << 20;

// Ties a tag name to the record member holding its text. Writing, reading, copying and freeing all
// loop over the table below, so a text member left out of it would be neither saved, copied nor
// released.
struct FavouriteTag {
  const char* name;
  char* TFavouriteRecord::*member;
};

const FavouriteTag kFavouriteTags[] = {
    {"MovieIdx", &TFavouriteRecord::MovieIdx},         {"GroupTitle", &TFavouriteRecord::GroupTitle},
    {"Info", &TFavouriteRecord::Info},                 {"Synopsis", &TFavouriteRecord::Synopsis},
    {"DirectorName", &TFavouriteRecord::DirectorName}, {"HeroName", &TFavouriteRecord::HeroName},
    {"AverageSpoint", &TFavouriteRecord::AverageSpoint}, {"NowTicketRank", &TFavouriteRecord::NowTicketRank},
    {"NowViewerRank", &TFavouriteRecord::NowViewerRank},
};

// Appends one element on its own line. A null value writes nothing, while an empty string still
// writes an empty element. The punctuation and line end add 7 characters to the value and the two
// tag names; writeReserveFile counts on that figure when it sizes its buffer.
void appendTagLine(std::string& out, const char* tag, const char* value) {
  if (!value) return;
  out += '<';
  out += tag;
  out += '>';
  out += value;
  out += "</";
  out += tag;
  out += ">\r\n";
}

}  // namespace

int createCacheFolders() {
  // Only folders that are absent are made, so calling this again is harmless to what they already
  // hold.
  for (const char* folder : {kPosterFolder, kReserveFolder, kMovieInfoFolder, kScrapFolder})
    if (GUPStd_exists(folder, GUP_ROOT_PROGRAM) != 0) GUPStd_mkdir(folder, GUP_ROOT_PROGRAM);
  return 1;
}

bool readProgramFile(const char* name, std::string* out) {
  // Cleared first, so every failure path leaves the caller with empty text instead of an earlier
  // file's content.
  out->clear();
  if (!name || GUPStd_exists(name, GUP_ROOT_PROGRAM) != 0) return false;
  int size = GUPStd_getFileSize(name, GUP_ROOT_PROGRAM);
  int id = GUPStd_fopen(name, GUP_OPEN_READ, GUP_ROOT_PROGRAM);
  if (id <= 0) return false;
  out->resize(static_cast<size_t>(size > 0 ? size : 0));
  // An empty file skips the read and counts as a success with empty text. A failed read drops the
  // buffer, which by then has the file's size but no dependable content.
  int r = size > 0 ? GUPStd_fread(id, out->data(), size) : 0;
  GUPStd_fclose(id);
  if (r != 0) out->clear();
  return r == 0;
}

// Compares the two proportions by cross-multiplying in 64 bits, which avoids both rounding and int
// overflow. An image of 200 x 300 in a box of 100 x 100 gives 20000 <= 30000, so the height fills
// the box, the width becomes 66 and the left margin 17. Any size that is zero or negative gives
// the empty rectangle.
TRectangle fitImageSize(int iw, int ih, int w, int h) {
  if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0) return TRectangle(0, 0, 0, 0);
  long long fw, fh;
  // Ratios compared exactly: the image never ends wider or taller than the box.
  if (static_cast<long long>(iw) * h <= static_cast<long long>(ih) * w) {
    fh = h;
    fw = static_cast<long long>(iw) * h / ih;
  } else {
    fw = w;
    fh = static_cast<long long>(ih) * w / iw;
    if (fh > h) fh = h;
  }
  return TRectangle(static_cast<int>((w - fw) / 2), static_cast<int>((h - fh) / 2), static_cast<int>(fw),
                    static_cast<int>(fh));
}

// Either pointer may be null when the caller needs one dimension or just the verdict. After a
// failed read, info keeps its initial values and those are what is reported.
bool imageFileSize(const char* name, int* width, int* height) {
  std::string bytes;
  host::ImageInfo info;
  if (readProgramFile(name, &bytes))
    info = host::imageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (width) *width = info.width;
  if (height) *height = info.height;
  return info.width > 0 && info.height > 0;
}

TRectangle fitImageFile(const char* name, int width, int height) {
  int w = 0, h = 0;
  // The result can be ignored: a size of 0 x 0 makes fitImageSize return the empty rectangle.
  imageFileSize(name, &w, &h);
  return fitImageSize(w, h, width, height);
}

// Each record becomes one root element, numbered by its position. A null entry still takes its
// number and writes a Movie element without fields.
std::string scrapFileText(TFavouriteRecord* const* records, int count) {
  std::string out = kFileHeader;
  for (int i = 0; i < count; ++i) {
    const TFavouriteRecord* r = records[i];
    out += "<root>\r\n<Movie num=" + std::to_string(i) + ">\r\n";
    if (r)
      for (const FavouriteTag& t : kFavouriteTags) appendTagLine(out, t.name, r->*t.member);
    out += "</Movie>\r\n</root>\r\n";
  }
  out += "</MovieTable>\r\n";
  return out;
}

int writeScrapFile(TFavouriteRecord* const* records, int count) {
  std::string text = scrapFileText(records, count);
  return writeProgramFile(kScrapFile, text.data(), text.size());
}

// --- Program files -------------------------------------------------------

std::string posterFileName(const char* folder, const char* code) {
  return std::string(folder) + "/" + code + ".gif";
}

bool programFileExists(const std::string& name) { return GUPStd_exists(name.c_str(), GUP_ROOT_PROGRAM) == 0; }

int writeProgramFile(const std::string& name, const void* data, size_t n) {
  int id = GUPStd_fopen(name.c_str(), GUP_OPEN_CREATE, GUP_ROOT_PROGRAM);
  if (id <= 0) return -1;
  // With n = 0 the file is still created or emptied, just without a write call. The file is closed
  // before the outcome is reported, so a failed write does not leak the handle.
  int r = n ? GUPStd_fwrite(id, data, static_cast<int>(n)) : 0;
  GUPStd_fclose(id);
  return r == 0 ? 0 : -1;
}

void removeProgramFile(const std::string& name) { GUPStd_remove(name.c_str(), GUP_ROOT_PROGRAM); }

std::vector<std::string> listProgramFolder(const char* folder) {
  std::vector<std::string> names;
  if (GUPStd_countDir(folder, GUP_ROOT_PROGRAM) <= 0) return names;
  std::vector<char> listing(2048);
  int r;
  // Retries with a doubled buffer as long as the listing does not fit: from 2048 bytes, nine
  // doublings reach the limit of 1048576, and if that is also too small the result is empty.
  while ((r = GUPStd_listDir(folder, listing.data(), static_cast<int>(listing.size()), GUP_ROOT_PROGRAM)) ==
         GUP_ERR_BUFFER_SMALL) {
    if (listing.size() >= static_cast<size_t>(kMaxListing)) return names;
    listing.assign(listing.size() * 2, 0);
  }
  if (r != 0) return names;
  // The listing is a run of NUL-terminated names closed by an empty one, so each step skips a name
  // and its terminator. The bound also ends the walk if the names fill the buffer.
  for (const char* p = listing.data(); p < listing.data() + listing.size() && *p; p += std::strlen(p) + 1)
    names.emplace_back(p);
  return names;
}

bool isImageData(const char* body, int length) {
  // Eight bytes is the longest signature compared below, so no comparison reads past the body.
  if (!body || length < 8) return false;
  if (std::memcmp(body, "GIF87a", 6) == 0 || std::memcmp(body, "GIF89a", 6) == 0) return true;
  return std::memcmp(body, "\x89PNG\r\n\x1A\n", 8) == 0;
}

TImage* loadFittedImage(const char* name, int width, int height) {
  std::string bytes;
  if (!readProgramFile(name, &bytes)) return nullptr;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  host::ImageInfo info = host::imageInfo(data, bytes.size());
  TRectangle fit = fitImageSize(info.width, info.height, width, height);
  // Also refuses images so narrow that one side rounds down to nothing: 1 x 1000 in a box of 100 x
  // 100 gets a width of 100 / 1000 = 0.
  if (fit.getWidth() <= 0 || fit.getHeight() <= 0) return nullptr;
  return TImage::createImage(data, static_cast<int>(bytes.size()), fit.getWidth(), fit.getHeight());
}

// --- Favourites ------------------------------------------------------------

TFavouriteRecord* copyFavourite(const TFavouriteRecord* record) {
  // Zeroed memory starts every member as null, and it must come from calloc because freeFavourite
  // returns the record with std::free.
  auto* fav = static_cast<TFavouriteRecord*>(std::calloc(1, sizeof(TFavouriteRecord)));
  if (!fav) return nullptr;
  for (const FavouriteTag& t : kFavouriteTags) fav->*t.member = TDataText::copy(record->*t.member);
  return fav;
}

// Takes the pointer by reference so the caller's own variable becomes null; a second call then
// does nothing.
void freeFavourite(TFavouriteRecord*& record) {
  if (!record) return;
  for (const FavouriteTag& t : kFavouriteTags) TDataText::release(record->*t.member);
  std::free(record);
  record = nullptr;
}

// Fills out from the front and hands ownership of each stored record to the caller, who frees it
// with freeFavourite. Reading stops at max, at the end of the table, at the first incomplete
// record or when memory runs out; records stored before that remain valid and counted.
int readScrapFile(TFavouriteRecord** out, int max) {
  std::string text;
  if (!readProgramFile(kScrapFile, &text)) return -1;
  TReplyScanner::Span table =
      TReplyScanner::enclosed(TReplyScanner::whole(text.data(), text.size()), "<MovieTable>", "</MovieTable>");
  TReplyScanner::Records records(table, "<root>", "</root>");
  TReplyScanner::Span record;
  int count = 0;
  while (count < max && records.next(&record)) {
    auto* fav = static_cast<TFavouriteRecord*>(std::calloc(1, sizeof(TFavouriteRecord)));
    if (!fav) break;
    TReplyScanner::Fields fields(record);
    bool complete = true;
    // Fields are requested in table order, which is also the order scrapFileText writes them in.
    for (const FavouriteTag& t : kFavouriteTags) {
      std::string open = std::string("<") + t.name + ">";
      std::string close = std::string("</") + t.name + ">";
      if (!fields.read(open.c_str(), close.c_str(), &(fav->*t.member), kFavouriteValueMax)) {
        complete = false;
        break;
      }
    }
    if (complete && fav->AverageSpoint) {
      // The shortened score is held in its own string before the old text is released, since it is
      // made from that text.
      std::string cut = TMovieListReader::cutDecimal(fav->AverageSpoint, std::strlen(fav->AverageSpoint));
      TDataText::release(fav->AverageSpoint);
      fav->AverageSpoint = TDataText::copy(cut.c_str());
    }
    if (!complete) {
      // The record may be only partly filled; the members not reached are still null from calloc.
      freeFavourite(fav);
      break;
    }
    out[count++] = fav;
  }
  return count;
}

// --- The reservation marker ------------------------------------------------

namespace {

// The reservation's fields in the marker, in the order they are written.
struct ReserveTag {
  const char* name;
  char* TReservation::*member;
};
// Used by both writeReserveFile and readReserveFile. Changing a name here, even its spelling,
// makes markers already on disk unreadable under the new tag.
const ReserveTag kReserveTags[] = {
    {"MovieCode", &TReservation::MovieCode},     {"MovieName", &TReservation::MovieName},
    {"TheaterCode", &TReservation::TheaterCode}, {"TheaterName", &TReservation::TheaterName},
    {"AreaCode", &TReservation::AreaCode},       {"AreaName", &TReservation::AreaName},
    {"GradeCode", &TReservation::GradeCode},     {"GradeName", &TReservation::GradeName},
    {"MovieDate", &TReservation::MovieDate},     {"MovieTime", &TReservation::MovieTime},
    {"ScreenNum", &TReservation::ScreenNum},     {"ScreenSchedule", &TReservation::ScreenSchedule},
    {"SeatCode", &TReservation::SeatCode},       {"AdultCount", &TReservation::AdultCount},
    {"KidCount", &TReservation::KidCount},       {"TotalMoney", &TReservation::TotalMoney},
    {"jojoCode", &TReservation::jojoCode},       {"TimeCode", &TReservation::TimeCode},
    {"SeatReseserveCode", &TReservation::SeatReseserveCode}, {"CardCode", &TReservation::CardCode},
    {"CardName", &TReservation::CardName},       {"CertiResult", &TReservation::CertiResult},
    {"MobTransNo", &TReservation::MobTransNo},   {"PhoneId", &TReservation::PhoneId},
    {"VanCode", &TReservation::VanCode},         {"adultCost", &TReservation::adultCost},
    {"kidCost", &TReservation::kidCost},
};

// Requires exactly n digits and treats null as a failure. With n = 0 an empty string passes, which
// is why the amount in readReserveFile gets a separate test for being non-empty.
bool allDigits(const char* s, size_t n) {
  if (!s || std::strlen(s) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

int writeReserveFile(const TReservation& r) {
  std::string out;
  std::time_t now = static_cast<std::time_t>(host::utcMillis() / 1000);
  std::tm t{};
  gmtime_r(&now, &t);
  char stamp[32];
  // Twelve digits, year to minute: 09:05 on 29 February 2024 gives 202402290905. The reader does
  // not use this value, as CurTime is not in kReserveTags.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min);
  // The text carries personal values: its buffer is sized once so that no
  // copy is left behind unwiped by growing.
  size_t size = std::strlen(kFileHeader) + std::strlen("<root>\r\n") + std::strlen("</root>\r\n") +
                2 * std::strlen("CurTime") + std::strlen(stamp) + 7;
  // Mirrors appendTagLine: two tag names, the value and 7 fixed characters, with null members left
  // out. CurTime with its 12-digit stamp takes 14 + 12 + 7 = 33. A change to the line format must
  // be made here too, or the string may grow and leave a copy behind.
  for (const ReserveTag& f : kReserveTags)
    if (const char* v = r.*f.member) size += 2 * std::strlen(f.name) + std::strlen(v) + 7;
  out.reserve(size);
  out = kFileHeader;
  out += "<root>\r\n";
  appendTagLine(out, "CurTime", stamp);
  for (const ReserveTag& f : kReserveTags) appendTagLine(out, f.name, r.*f.member);
  out += "</root>\r\n";

  // The marker is the user's own: written for the owner only.
  std::string path;
  // Stays -1 unless the path resolves, the file opens and every byte is written.
  int result = -1;
  if (GUPStd_makePath(kReserveFile, GUP_ROOT_PROGRAM, path) == 0) {
    // The mode given to open applies only when the file is created; the fchmod after it puts the
    // same permissions on a marker that already existed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);
      size_t done = 0;
      // write may accept fewer bytes than asked for, so the loop carries on from where it stopped;
      // an error or zero ends it and the result stays -1.
      while (done < out.size()) {
        ssize_t w = ::write(fd, out.data() + done, out.size() - done);
        if (w <= 0) break;
        done += static_cast<size_t>(w);
      }
      result = done == out.size() ? 0 : -1;
      ::close(fd);
    }
  }
  // Reached on success and failure alike, so the personal values do not linger in this buffer.
  TDataText::wipeBytes(out.data(), out.size());
  return result;
}

int readReserveFile(TReservation* r, int today) {
  if (!programFileExists(kReserveFile)) return 0;
  std::string text;
  // An oversized or unreadable marker is wiped from memory and rejected before any parsing.
  if (!readProgramFile(kReserveFile, &text) || text.size() > kReserveFileMax) {
    TDataText::wipeBytes(text.data(), text.size());
    return -1;
  }
  // Values are collected in a separate, zeroed reservation, so the caller's stays unchanged until
  // the whole marker has passed.
  TReservation read{};
  TReplyScanner::Span record =
      TReplyScanner::enclosed(TReplyScanner::whole(text.data(), text.size()), "<root>", "</root>");
  bool whole = !record.empty();
  TReplyScanner::Fields fields(record);
  for (const ReserveTag& f : kReserveTags) {
    if (!whole) break;
    const std::string open = std::string("<") + f.name + ">";
    const std::string close = std::string("</") + f.name + ">";
    whole = fields.read(open.c_str(), close.c_str(), &(read.*f.member), kReserveValueMax);
  }
  // The raw text is wiped before the checks, which use the collected values alone. The date must
  // be exactly 8 digits before atoi sees it, so it fits an int and compares in calendar order:
  // 20240229 is before a today of 20240301 and is refused.
  TDataText::wipeBytes(text.data(), text.size());
  // Whole, for a show not passed yet, with what a payment needs.
  const bool valid = whole && allDigits(read.MovieDate, 8) && std::atoi(read.MovieDate) >= today &&
                     read.TotalMoney && allDigits(read.TotalMoney, std::strlen(read.TotalMoney)) &&
                     *read.TotalMoney && read.SeatReseserveCode && *read.SeatReseserveCode;
  // On success the old texts are wiped and the new pointers handed over without copying, so read
  // must not wipe them as well. Otherwise the collected values are wiped here, including those
  // from a marker that broke off halfway.
  for (const ReserveTag& f : kReserveTags) {
    if (valid) {
      TDataText::wipe(r->*f.member);
      r->*f.member = read.*f.member;
    } else {
      TDataText::wipe(read.*f.member);
    }
  }
  return valid ? 1 : -1;
}
