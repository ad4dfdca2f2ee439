/*
 * Draws one 240 x 200 scene through a single CZimGraphics and compares its pixels with the golden
 * picture "reference_scene". The steps share that surface's clip, alpha, translation and font, so
 * a step that changes one puts it back before the next relies on it. Order counts too: later
 * shapes blend over what is already there. Pictures come from fixture files or are painted in
 * memory, and each is held by a reference until the comparison is done.
 */
#include "base/TFont.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "support/Golden.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The returned image carries one reference, which the caller must release. A file that cannot be
// opened reads as zero bytes rather than failing here.
TImage* fixtureImage(const std::string& name, int w = -1, int h = -1) {
  std::ifstream in(std::string(QEV_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TImage* image = TImage::createImage(bytes.data(), static_cast<int>(bytes.size()), w, h);
  if (image) image->addRef();
  return image;
}

// A 12 x 12 frame picture for the nine-piece: dark border, light inside,
// a marked corner so that orientation shows.
TImage* framePicture() {
  TImage* image = TImage::createImage(12, 12);
  image->addRef();
  CZimGraphics* g = image->createGraphics();
  g->addRef();
  g->reset();
  g->setClip(TRectangle(0, 0, 12, 12));
  g->setColor(TColor(0x203060));
  g->fillRect(TRectangle(0, 0, 12, 12));
  g->setColor(TColor(0xD0E0F0));
  // 3 + 6 + 3 = 12, so a dark border 3 pixels wide remains on each side. The corner and edge marks
  // are painted afterwards, over that border.
  g->fillRect(TRectangle(3, 3, 6, 6));
  g->setColor(TColor(0xF0C000));
  g->fillRect(TRectangle(0, 0, 2, 2));
  g->setColor(TColor(0x80A0C0));
  g->fillRect(TRectangle(5, 0, 2, 3));  // a mark on the top edge shows its repeats
  g->release();
  return image;
}

TEST(ReferenceScene, FillsImagesBackgroundsAndText) {
  qevtest::TempProgramFolder home;
  const int W = 240, H = 200;
  CZimGraphics* g = CZimGraphics::getGraphics(W, H);
  g->addRef();
  g->setClip(TRectangle(0, 0, W, H));
  // A checkered ground so that blending shows.
  for (int y = 0; y < H; y += 8) {
    for (int x = 0; x < W; x += 8) {
      // Cell (0, 0) gives 0 and is dark, (8, 0) gives 1 and is white, so neighbours alternate both
      // ways.
      g->setColor(TColor(((x + y) / 8) % 2 ? 0xFFFFFF : 0x303030));
      g->fillRect(TRectangle(x, y, 8, 8));
    }
  }
  // Fills at several alphas.
  const int alphas[] = {0, 7, 40, 100, 128, 200, 248, 255};
  for (int i = 0; i < 8; ++i) {
    g->setColor(TColor(0xE03010));
    g->setAlpha(static_cast<uint8_t>(alphas[i]));
    // Bars 26 wide at steps of 29 leave 3 pixels of bare ground between them; the last spans x 207
    // to 232.
    g->fillRect(TRectangle(4 + i * 29, 4, 26, 20));
  }
  // Alpha stays set on the graphics, so without this the images below would inherit the loop's
  // last value.
  g->setAlpha(255);
  // Images: unscaled with alpha, scaled, and clipped.
  TImage* rgba = fixtureImage("rgba.png");
  TImage* gif = fixtureImage("transparent.gif");
  g->drawImage(CZimPoint(4, 30), rgba, nullptr, 0);
  g->drawImageRect(CZimPoint(12, 30), rgba, TRectangle(0, 0, 32, 24), 0, true);
  g->drawImageRect(CZimPoint(48, 30), gif, TRectangle(0, 0, 24, 18), 0, true);
  g->setClip(TRectangle(80, 34, 20, 10));
  g->drawImageRect(CZimPoint(76, 30), gif, TRectangle(0, 0, 40, 30), 0, true);
  g->setClip(TRectangle(0, 0, W, H));
  g->setAlpha(128);
  g->drawImageRect(CZimPoint(124, 30), rgba, TRectangle(0, 0, 24, 18), 0, true);
  g->setAlpha(255);
  // A nine-piece background, translated, and a dimmed strip.
  TImage* frame = framePicture();
  TBackground* bg = new TBackground;
  bg->addRef();
  bg->setImage(frame, TRectangle(3, 3, 3, 3));
  g->translate(CZimPoint(150, 28));
  g->drawBackgroundRect(bg, TRectangle(0, 0, 86, 30));
  // The opposite move cancels the translation, so dimRect takes surface coordinates again and its
  // strip falls across the background just drawn.
  g->translate(CZimPoint(-150, -28));
  g->dimRect(TRectangle(150, 46, 86, 8), false);
  // Korean and Latin text in three sizes and bold.
  const TFont::FontSize sizes[] = {TFont::FONT_SIZE_SMALL, TFont::FONT_SIZE_MEDIUM, TFont::FONT_SIZE_LARGE};
  const std::string line = host::utf8ToCp949("\xec\x98\x88\xeb\xa7\xa4 Ticket 12:30 \xea\xb0\x80\xeb\x82\x98");
  int y = 66;
  for (int bold = 0; bold < 2; ++bold) {
    for (TFont::FontSize size : sizes) {
      TFont* font = new TFont("DEFAULT", size, bold ? TFont::FONT_STYLE_BOLD : TFont::FONT_STYLE_PLAIN);
      g->setFont(font);
      g->setColor(TColor(0xFFFFFF));
      g->fillRect(TRectangle(4, y, font->getStringWidth(line.c_str(), -1), font->getHeight()));
      g->setColor(TColor(bold ? 0x1040A0 : 0x000000));
      g->drawString(CZimPoint(4, y), line.c_str(), static_cast<int>(line.size()));
      y += font->getHeight() + 4;
      // Drops the graphics' reference, the only one taken on this font, so the loop needs no
      // release. The font must not be used after this, which is why y is advanced first.
      g->setFont(nullptr);
    }
  }
  // Lines and an outline.
  g->setColor(TColor(0x008000));
  g->drawLine(CZimPoint(180, 70), CZimPoint(230, 120));
  g->drawLine(CZimPoint(230, 70), CZimPoint(180, 90));
  g->drawRect(176, 66, 58, 58);

  EXPECT_TRUE(qevtest::matchesGolden("reference_scene", g->lockBuffer(), W, H, W));
  bg->release();
  frame->release();
  rgba->release();
  gif->release();
  g->release();
}

}  // namespace
