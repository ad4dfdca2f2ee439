/*
 * Checks how TImage reads, decodes, scales and draws pictures, from encoded bytes, from files and
 * as blank surfaces. Most pixel checks go through drawnRow, which draws the image on a small black
 * surface and hands back six pixels of one row. The four-column fixtures fill the middle four, so
 * the black pixel at either end also shows that nothing spilled sideways. Held keeps each object
 * referenced until its scope ends.
 */
#include "graphics/TImage.h"

#include "base/TDimension.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImageImpl.h"
#include "graphics/TRgb565.h"
#include "base/TString.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(QEV_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds one reference for the test's duration.
template <class T>
struct Held {
  // Null is accepted, so a failed creation reaches the test's own assertion instead of crashing
  // here.
  explicit Held(T* p) : ptr(p) {
    if (ptr) ptr->addRef();
  }
  ~Held() {
    if (ptr) ptr->release();
  }
  T* operator->() const { return ptr; }
  T* ptr;
};

// The byte vector dies on return while decoding may come later, so these tests depend on the image
// keeping its own copy of the bytes.
TImage* fromFixture(const std::string& name, int w = -1, int h = -1) {
  std::vector<uint8_t> bytes = fixture(name);
  return TImage::createImage(bytes.data(), static_cast<int>(bytes.size()), w, h);
}

// Pixels in RGB565: five bits of red, six of green, five of blue, with white and black at the
// ends.
constexpr uint16_t R = 0xF800, G = 0x07E0, B = 0x001F, W = 0xFFFF, K = 0x0000;

// Draws an image over black at (1, 1) and returns the first row it covers.
std::vector<uint16_t> drawnRow(TImage* image, uint8_t alpha = 255, int row = 0) {
  Held<CZimGraphics> g(CZimGraphics::getGraphics(8, 8));
  g->setClip(TRectangle(0, 0, 8, 8));
  g->setColor(TColor(0));
  g->fillRect(TRectangle(0, 0, 8, 8));
  g->setAlpha(alpha);
  g->drawImage(CZimPoint(1, 1), image, nullptr, 0);
  // Rows are 8 pixels apart and the image starts on row 1, so row 0 of the image begins at offset
  // 8. The pointer stays at column 0, one pixel left of the image.
  const uint16_t* px = g->lockBuffer() + (1 + row) * 8;
  return std::vector<uint16_t>(px, px + 6);
}

TEST(TImage, EncodedPicturesDecodeOnFirstDrawAndDropTheirBytes) {
  Held<TImage> png(fromFixture("rgb.png"));
  ASSERT_NE(nullptr, png.ptr);
  EXPECT_EQ(4, png->getWidth());
  EXPECT_EQ(3, png->getHeight());
  TDimension size;
  png->getSize(size);
  EXPECT_EQ(TDimension(4, 3), size);
  // The state has to be asked before drawnRow, because drawing is what triggers the decode and
  // lets the encoded bytes go.
  auto* impl = static_cast<TImageImpl*>(png.ptr);
  EXPECT_FALSE(impl->isDecoded());
  EXPECT_TRUE(impl->holdsEncodedBytes());
  EXPECT_EQ((std::vector<uint16_t>{K, R, G, B, W, K}), drawnRow(png.ptr));
  EXPECT_TRUE(impl->isDecoded());
  EXPECT_FALSE(impl->holdsEncodedBytes());
  EXPECT_EQ(nullptr, png->getAlphaPlane());  // no transparency, no plane
  EXPECT_FALSE(png->isAnimated());
  EXPECT_FALSE(png->startAnimation(nullptr, false));
  EXPECT_FALSE(png->stopAnimation());
}

TEST(TImage, TransparencyBlendsByThePixelAlpha) {
  Held<TImage> rgba(fromFixture("rgba.png"));  // alpha 255, 128, 0, 64 across
  ASSERT_NE(nullptr, rgba.ptr);
  // Pixel alpha is scaled by the graphics alpha before it becomes a blend level: 128 * 255 >> 8 is
  // 127 for the green pixel, and 64 * 255 >> 8 is 63 for the white one, expected at level 7. The
  // blue pixel has alpha 0 and leaves the black ground.
  EXPECT_EQ((std::vector<uint16_t>{K, R, TRgb565::blend(G, K, TRgb565::level33((128 * 255) >> 8)), K,
                                   TRgb565::blend(W, K, 7), K}),
            drawnRow(rgba.ptr));
  Held<TImage> gif(fromFixture("transparent.gif"));
  ASSERT_NE(nullptr, gif.ptr);
  EXPECT_EQ((std::vector<uint16_t>{K, R, G, B, K, K}), drawnRow(gif.ptr));
  EXPECT_NE(nullptr, gif->getAlphaPlane());
  Held<TImage> opaque(fromFixture("opaque.gif"));
  EXPECT_EQ((std::vector<uint16_t>{K, R, G, B, W, K}), drawnRow(opaque.ptr));
  // The graphics alpha scales the pixel alpha: half of an opaque pixel.
  EXPECT_EQ(TRgb565::blend(R, K, TRgb565::level33((255 * 128) >> 8)), drawnRow(gif.ptr, 128)[1]);
}

TEST(TImage, GivenSizeDefersReadingAndScalesTheDecode) {
  // The text is exactly 20 characters, so the length leaves out the terminator. With a size given,
  // creation succeeds on bytes that are no picture, and the failure shows only when pixels are
  // wanted.
  Held<TImage> garbage(TImage::createImage(reinterpret_cast<const unsigned char*>("not a picture at all"), 20, 5, 4));
  ASSERT_NE(nullptr, garbage.ptr);  // the bytes are not read yet
  EXPECT_EQ(5, garbage->getWidth());
  EXPECT_EQ(nullptr, garbage->getPixels());  // and cannot be decoded
  EXPECT_EQ((std::vector<uint16_t>{K, K, K, K, K, K}), drawnRow(garbage.ptr));
  EXPECT_FALSE(garbage->isDecoded());
  // A given size of 0 either way is no picture; 1 by 1 is one.
  const auto* bytes = reinterpret_cast<const unsigned char*>("not a picture at all");
  EXPECT_EQ(nullptr, TImage::createImage(bytes, 20, 0, 4));
  EXPECT_EQ(nullptr, TImage::createImage(bytes, 20, 5, 0));
  Held<TImage> dot(TImage::createImage(bytes, 20, 1, 1));
  EXPECT_NE(nullptr, dot.ptr);
  Held<TImage> wide(fromFixture("rgb.png", 8, 3));
  EXPECT_EQ(8, wide->getWidth());
  // Four columns stretched to eight double each one: R R G G B B W W. The six pixels returned hold
  // the black margin and the first five of these.
  EXPECT_EQ((std::vector<uint16_t>{K, R, R, G, G, B}), drawnRow(wide.ptr));
}

TEST(TImage, DamagedOrTruncatedFilesGiveNoPicture) {
  std::vector<uint8_t> png = fixture("rgb.png");
  std::vector<uint8_t> gif = fixture("opaque.gif");
  // A header that cannot be read: no image at all.
  EXPECT_EQ(nullptr, TImage::createImage(png.data(), 20));
  // Eight bytes of a GIF hold the signature and the width but stop before the height. The 20 bytes
  // of the PNG above likewise end right after its width.
  EXPECT_EQ(nullptr, TImage::createImage(gif.data(), 8));
  EXPECT_EQ(nullptr, TImage::createImage(png.data(), 0));
  // The cast gives the null a byte pointer's type, so the overload taking encoded bytes is the one
  // tested.
  EXPECT_EQ(nullptr, TImage::createImage(static_cast<const unsigned char*>(nullptr), 10));
  // A readable header over a damaged body: the image has its size but draws nothing.
  for (const auto& bytes : {std::vector<uint8_t>(png.begin(), png.end() - 20),
                            std::vector<uint8_t>(gif.begin(), gif.end() - 6)}) {
    // The header survives the cut, so creation succeeds and only the later decode fails.
    Held<TImage> img(TImage::createImage(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_NE(nullptr, img.ptr);
    EXPECT_EQ(nullptr, img->getPixels());
    EXPECT_EQ((std::vector<uint16_t>{K, K, K, K, K, K}), drawnRow(img.ptr));
  }
}

TEST(TImage, BlankImagesAreWhiteAndTakeDrawing) {
  Held<TImage> blank(TImage::createImage(3, 2));
  ASSERT_NE(nullptr, blank.ptr);
  EXPECT_TRUE(blank->isDecoded());
  // Index 5 is the last pixel of the 3 x 2 image: row 1, column 2.
  EXPECT_EQ(W, blank->getPixels()[5]);
  // These graphics draw straight into the image's pixels, so getPixels shows the fill with no
  // copying back.
  Held<CZimGraphics> g(blank->createGraphics());
  ASSERT_NE(nullptr, g.ptr);
  g->reset();
  g->setClip(TRectangle(0, 0, 3, 2));
  g->setColor(TColor(0xFF0000));
  // The rectangle reaches past the image and is cut to the clip, leaving only columns 1 and 2 of
  // row 1, indices 4 and 5. Index 3, just left of it, stays white.
  g->fillRect(TRectangle(1, 1, 5, 5));
  EXPECT_EQ(W, blank->getPixels()[3]);
  EXPECT_EQ(R, blank->getPixels()[4]);
  EXPECT_EQ(R, blank->getPixels()[5]);
  g->present(TRectangle(0, 0, 3, 2));  // presenting is disabled: nothing happens
  EXPECT_EQ(nullptr, TImage::createImage(0, 5));
  EXPECT_EQ(nullptr, TImage::createImage(5, 0));
  // Up to the largest pixel count, not one row of pixels more.
  Held<TImage> largest(TImage::createImage(8192, 2048));
  EXPECT_NE(nullptr, largest.ptr);
  // 8192 * 2048 is 16777216, the same as 4096 * 4096, so 4097 by 4096 is over by a single line of
  // 4096 pixels.
  EXPECT_EQ(nullptr, TImage::createImage(4097, 4096));
}

TEST(TImage, FromFilesBelowTheProgramFolderOrAbsolute) {
  qevtest::TempProgramFolder home;
  std::vector<uint8_t> bytes = fixture("opaque.gif");
  home.write("PosterImage/1234.gif", std::string(bytes.begin(), bytes.end()));
  // The file was written with a forward slash and is asked for with a backslash, so this covers
  // the separator as well as the lookup below the program folder.
  Held<TImage> relative(TImage::createImage(TString("PosterImage\\1234.gif")));
  ASSERT_NE(nullptr, relative.ptr);
  EXPECT_EQ((std::vector<uint16_t>{K, R, G, B, W, K}), drawnRow(relative.ptr));
  // The size given here wins over the file's own four columns, hence the width of 8 below.
  Held<TImage> absolute(TImage::createImage(TString((home.path() + "PosterImage/1234.gif").c_str()), 8, 3));
  ASSERT_NE(nullptr, absolute.ptr);
  EXPECT_EQ(8, absolute->getWidth());
  EXPECT_EQ(nullptr, TImage::createImage(TString("PosterImage\\missing.gif")));
  home.write("empty.gif", "");
  // A file that exists but is empty gives null, just as a missing one does.
  EXPECT_EQ(nullptr, TImage::createImage(TString("empty.gif")));
}

}  // namespace
