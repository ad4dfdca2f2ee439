/*
 * Makes images from bytes, an open file, a path or a blank size, and gives the interface its
 * default answers. The path and file overloads read the stated number of bytes into memory and
 * hand them to the byte overload, which picks the RAW or the encoded route by prefix. A failure at
 * any stage comes back as null, with the half-made image deleted.
 */
#include "graphics/TImage.h"

#include "base/TDimension.h"
#include "base/TFile.h"
#include "base/TString.h"
#include "graphics/TImageImpl.h"
#include "graphics/TRawBlock.h"

#include <vector>

TImage::TImage() = default;
TImage::~TImage() = default;

// Goes through getSize, the one size method a subclass has to supply.
int TImage::getWidth() {
  TDimension d;
  getSize(d);
  return d.getWidth();
}

int TImage::getHeight() {
  TDimension d;
  getSize(d);
  return d.getHeight();
}

// Images made here never animate; the owner would be told of each frame.
bool TImage::startAnimation(TObject* owner, bool restart) {
  (void)restart;
  if (!isAnimated()) return false;
  m_animationOwner = owner;
  return false;
}

bool TImage::stopAnimation() { return false; }

TImage* TImage::createImage(const unsigned char* data, int size, int width, int height) {
  if (!data || size <= 0) return nullptr;
  auto* image = new TImageImpl;
  // The prefix alone decides: a block that begins with RAW but fails its checks is not tried as an
  // encoded picture, and width and height play no part for it.
  bool ok = TRawBlock::hasPrefix(data, static_cast<size_t>(size))
                ? image->initRaw(data, static_cast<size_t>(size))
                : image->initEncoded(data, static_cast<size_t>(size), width, height);
  if (!ok) {
    delete image;
    return nullptr;
  }
  return image;
}

TImage* TImage::createImage(int width, int height) {
  auto* image = new TImageImpl;
  if (!image->initBlank(width, height)) {
    delete image;
    return nullptr;
  }
  return image;
}

namespace {

// Reads size bytes of an open file into an image.
TImage* imageFromFile(TFile* file, int size, int width, int height) {
  if (!file || size <= 0) return nullptr;
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  int got = 0;
  // A read may give fewer bytes than asked, so it is repeated until size is reached. An end or
  // error before that leaves got short and the result null, so a cut-off picture is not passed on.
  while (got < size) {
    int n = file->read(bytes.data() + got, size - got);
    if (n <= 0) break;
    got += n;
  }
  if (got != size) return nullptr;
  return TImage::createImage(bytes.data(), size, width, height);
}

}  // namespace

// A path starting with a slash or backslash is absolute; any other is
// relative to the program folder.
TImage* TImage::createImage(const TString& path, int width, int height) {
  const char* name = path.c_str();
  const int root = (name[0] == '/' || name[0] == '\\') ? TFile::ROOT_ABSOLUTE : TFile::ROOT_PROGRAM;
  int size = TFile::getFileSize(name, root);
  if (size <= 0) return nullptr;
  TFile* file = TFile::createFile(name, root);
  if (!file) return nullptr;
  // This reference is paired with the release below, which runs whether or not the open succeeds.
  file->addRef();
  TImage* image = nullptr;
  if (file->open(TFile::MODE_READ) == 0) {
    image = imageFromFile(file, size, width, height);
    file->close();
  }
  file->release();
  return image;
}

// The file must already be open; reading starts at its current position, and closing it stays with
// the caller.
TImage* TImage::createImage(TFile* file, int size, int width, int height) {
  return imageFromFile(file, size, width, height);
}
