#pragma once
// The files the data store keeps below the program folder: poster images
// ("PosterImage/<MovieIdx>.gif"), the favourites with copies of their
// posters ("ScrapData/scrap.dat", "ScrapData/<MovieIdx>.gif") and the marker
// of a phone-bill payment under way ("Reserve/myReserveInfo.dat"). The
// store's own file operations are defined in CacheFiles.cpp beside these.
#include "app/data/TFavouriteRecord.h"
#include "base/TRectangle.h"

#include <cstddef>
#include <string>

extern const char kPosterFolder[];
extern const char kReserveFolder[];
extern const char kMovieInfoFolder[];
extern const char kScrapFolder[];
extern const char kScrapFile[];
extern const char kReserveFile[];

// Creates the four folders when absent; 1.
int createCacheFolders();
// Where an image of the file (a name below the program folder) fits into a
// box of width x height keeping its proportions, centred; {0, 0, 0, 0} when
// the file cannot be read or decoded.
TRectangle fitImageFile(const char* name, int width, int height);
// The same for an image's own size.
TRectangle fitImageSize(int imageWidth, int imageHeight, int width, int height);
// The favourites file's text for these records.
std::string scrapFileText(TFavouriteRecord* const* records, int count);
// Writes the favourites file; 0 or -1.
int writeScrapFile(TFavouriteRecord* const* records, int count);
// The whole file below the program folder; false when it cannot be read.
bool readProgramFile(const char* name, std::string* out);
