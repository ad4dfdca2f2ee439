#pragma once
// The files the data store keeps below the program folder: poster images
// ("PosterImage/<MovieIdx>.gif"), the favourites with copies of their
// posters ("ScrapData/scrap.dat", "ScrapData/<MovieIdx>.gif") and the marker
// of a phone-bill payment under way ("Reserve/myReserveInfo.dat"): their
// names, their formats and the file operations the store builds on.
#include "app/data/TFavouriteRecord.h"
#include "app/data/TReservation.h"
#include "base/TRectangle.h"

#include <cstddef>
#include <string>
#include <vector>

class TImage;

extern const char kPosterFolder[];
extern const char kReserveFolder[];
extern const char kMovieInfoFolder[];
extern const char kScrapFolder[];
extern const char kScrapFile[];
extern const char kReserveFile[];

// Creates the four folders when absent; 1.
int createCacheFolders();
// The natural size of the image in the file (a name below the program
// folder); false, and 0 x 0, when it cannot be read or decoded.
bool imageFileSize(const char* name, int* width, int* height);
// Where an image of the file (a name below the program folder) fits into a
// box of width x height keeping its proportions, centred; {0, 0, 0, 0} when
// the file cannot be read or decoded.
TRectangle fitImageFile(const char* name, int width, int height);
// The same for an image's own size.
TRectangle fitImageSize(int imageWidth, int imageHeight, int width, int height);
// The image of the file decoded at the size that fits width x height; null
// when it cannot be read or decoded.
TImage* loadFittedImage(const char* name, int width, int height);
// True for the bytes of a GIF or PNG image.
bool isImageData(const char* body, int length);

// "<folder>/<code>.gif": a film's poster (the code is checked by the caller).
std::string posterFileName(const char* folder, const char* code);
// Files below the program folder.
bool programFileExists(const std::string& name);
// The whole file; false when it cannot be read.
bool readProgramFile(const char* name, std::string* out);
// Creates or replaces the file; 0 or -1.
int writeProgramFile(const std::string& name, const void* data, size_t n);
void removeProgramFile(const std::string& name);
// The names in the folder; none when it is empty or cannot be listed.
std::vector<std::string> listProgramFolder(const char* folder);

// A favourite record with copies of the texts of another; null when memory
// is short. Freed (texts and record) by freeFavourite, which nulls it.
TFavouriteRecord* copyFavourite(const TFavouriteRecord* record);
void freeFavourite(TFavouriteRecord*& record);
// The favourites file's text for these records.
std::string scrapFileText(TFavouriteRecord* const* records, int count);
// Writes the favourites file; 0 or -1.
int writeScrapFile(TFavouriteRecord* const* records, int count);
// Reads up to max records of the favourites file into records, up to the
// first incomplete one; the number read, -1 when the file cannot be read.
int readScrapFile(TFavouriteRecord** records, int max);

// Writes the reservation marker with the reservation's fields, stamped with
// the current UTC minute, readable by the owner only; 0 or -1.
int writeReserveFile(const TReservation& reservation);
// The largest marker read back, and the largest value in it.
constexpr size_t kReserveFileMax = 8192;
constexpr size_t kReserveValueMax = 512;
// Reads the marker back into the reservation's fields: 1 when it is whole
// and valid (every field it holds complete, an 8-digit show date not before
// today, YYYYMMDD as a number, the amount and the seat hold present); 0
// when there is none; -1 (the reservation untouched) otherwise.
int readReserveFile(TReservation* reservation, int today);
