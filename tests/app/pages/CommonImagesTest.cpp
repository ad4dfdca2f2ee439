// The common images of CommonResource.res as the program loads them from the
// built files: every image the pages take by id is there at the size its
// component shows it, and a catalogue of them (each with its local id under
// it) is the reference screenshot common_images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "PagesFixture.h"
#include "app/pages/spine/TAppResources.h"
#include "base/TFont.h"
#include "base/TRef.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "support/Golden.h"

namespace {

namespace C = CommonResource;

// A run of `count` images from `first`, `step` ids apart, all w x h.
struct ImageRun {
  int first;
  int count;
  int step;
  int w;
  int h;
};

// The busy frames and the message-box and progress images, drawn first on
// the catalogue.
const ImageRun kShared[] = {
    {C::Busy0, 9, 1, 80, 80},      {C::Busy9, 2, 1, 80, 80},
    {C::BoxPanel, 1, 1, 96, 128},  {C::BoxPanelInset, 1, 1, 144, 128}, {C::BoxButton, 2, 1, 32, 32},
    {C::BoxTitle, 1, 1, 40, 40},   {C::ProgressTitle, 1, 1, 40, 40},
    {C::ProgressFill, 1, 1, 12, 24}, {C::ProgressTrack, 1, 1, 10, 24},
};

// The start page's images.
const ImageRun kStartPage[] = {
    {C::RankDigit0, 10, 1, 54, 80},    {C::Grade0, 4, 1, 28, 28},      {C::PosterPlaceholder, 1, 1, 90, 128},
    {C::FavouriteMark, 1, 1, 18, 18},  {C::StarFull, 2, 1, 26, 26},    {C::TabRanking, 3, 1, 160, 60},
    {C::TabComing, 3, 1, 160, 60},     {C::TabRunning, 3, 1, 160, 60},
};

// The pages' images, in id order.
const ImageRun kPages[] = {
    {C::FavouriteButtonOn, 2, 1, 150, 64},
    {C::FavouriteButtonOff, 2, 1, 150, 64},
    {C::ReserveButton, 1, 1, 150, 64},
    {C::ReserveButtonDisabled, 1, 1, 150, 64},
    {C::CarouselBackground, 1, 1, 800, 320},
    {C::WidePageBackground, 1, 1, 32, 32},
    {C::SummaryPosterPlaceholder, 1, 1, 138, 196},
    {C::DetailPosterPlaceholder, 1, 1, 260, 372},
    {C::CodeButtonBase, 4, 1, 200, 60},  // bases and captions: one size, laid one over the other
    {C::ConfirmButton, 2, 1, 24, 24},
    {C::MessagesButtonLabel, 2, 1, 200, 60},
    {C::DateDigit0, 10, 1, 24, 40},
    {C::DaySelection, 1, 1, 64, 56},
    {C::DayPlayDate1, 31, 2, 64, 56},
    {C::DayNoPlay1, 31, 2, 64, 56},
    {C::DaySelected1, 31, 1, 64, 56},
    {C::SundayPlayDate1, 31, 2, 64, 56},
    {C::SundayNoPlay1, 31, 2, 64, 56},
    {C::PosterShadow, 1, 1, 24, 24},
    {C::SeatTakenSmall, 1, 1, 14, 14},
    {C::SeatTakenCell, 1, 1, 76, 72},
    {C::SeatRowA, 25, 1, 20, 22},
    {C::SeatDigit0, 10, 1, 20, 30},
    {C::SeatChosenSmall, 1, 1, 14, 14},
    {C::SeatChosenCell, 1, 1, 76, 72},
    {C::SeatFreeSmall, 1, 1, 14, 14},
    {C::SeatFreeCell, 1, 1, 76, 72},
    {C::ScreenNumber1, 20, 1, 60, 32},
    {C::RowArrow, 1, 1, 22, 30},
    {C::DeleteMark, 2, 1, 42, 40},
    {C::BoxBackground, 1, 1, 32, 32},
    {C::OtherNumberOpen, 4, 1, 48, 48},
    {C::FieldFrame, 2, 1, 32, 32},
    {C::KeypadPanel, 1, 1, 480, 404},
    {C::Key0, 24, 1, 156, 94},
    {C::ReflectionShade, 1, 1, 180, 50},
    {C::HeadingFavourites, 1, 1, 138, 60},
    {C::HeadingPhonePayment, 2, 1, 240, 60},
    {C::HeadingComing, 1, 1, 240, 60},
    {C::HeadingRunning, 1, 1, 240, 60},
    {C::CountDigit0, 10, 1, 21, 60},
    {C::EditDoneButton, 6, 1, 96, 56},  // the edit button's faces, held faces and disabled faces
};

std::vector<int> idsOf(const ImageRun* runs, size_t n) {
  std::vector<int> ids;
  for (size_t r = 0; r < n; ++r)
    for (int i = 0; i < runs[r].count; ++i) ids.push_back(runs[r].first + i * runs[r].step);
  return ids;
}

class CommonImagesTest : public pagestest::PagesFixture {
 protected:
  TRef image(int id) { return TRef(TAppResources::getInstance()->getImage(id, 0)); }
};

TEST_F(CommonImagesTest, EveryImageOfThePagesIsThereAtTheSizeItIsShown) {
  int checked = 0;
  std::vector<ImageRun> runs(std::begin(kPages), std::end(kPages));
  runs.insert(runs.end(), std::begin(kStartPage), std::end(kStartPage));
  for (const ImageRun& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      const int id = run.first + i * run.step;
      TRef picture = image(id);
      ASSERT_NE(picture.get(), nullptr) << std::hex << id;
      EXPECT_EQ(picture.as<TImage>()->getWidth(), run.w) << std::hex << id;
      EXPECT_EQ(picture.as<TImage>()->getHeight(), run.h) << std::hex << id;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 303 + 27);  // the pages' images and the start page's, its three pressed tab faces included
  // The date tables interleave: day d's two images of a weekday are
  // neighbours, the Sunday tables start after the selected days.
  EXPECT_EQ(C::DayNoPlay31, 0x258000A2);
  EXPECT_EQ(C::DaySelected31, 0x258000C3);
  EXPECT_EQ(C::SundayNoPlay31, 0x25800102);
  EXPECT_EQ(C::SeatRowY, 0x25800128);
  EXPECT_EQ(C::KeyDoneFocused, 0x25800195);
  // Ids between the runs stay empty.
  for (int gap : {0x25800014, 0x2580002C, 0x25800055, 0x25800064, 0x258000A3, 0x258000C4, 0x25800103, 0x2580010F, 0x25800129,
                  0x25800138, 0x258001C9, 0x258001E7})
    EXPECT_EQ(image(gap).get(), nullptr) << std::hex << gap;
}

TEST_F(CommonImagesTest, TheCatalogueShowsEveryImageWithItsId) {
  std::vector<int> ids = idsOf(kShared, std::size(kShared));
  for (const std::vector<int>& more : {idsOf(kStartPage, std::size(kStartPage)), idsOf(kPages, std::size(kPages))})
    ids.insert(ids.end(), more.begin(), more.end());

  // Flow layout: cells left to right, a new row when the width is used up.
  constexpr int kWidth = 1240, kGap = 12, kLabel = 20;
  struct Cell {
    TRef picture;
    int x, y, id;
  };
  std::vector<Cell> cells;
  int x = kGap, y = kGap, rowHeight = 0;
  for (int id : ids) {
    TRef picture = image(id);
    ASSERT_NE(picture.get(), nullptr) << std::hex << id;
    const int w = std::max(picture.as<TImage>()->getWidth(), 48);
    const int h = picture.as<TImage>()->getHeight() + kLabel;
    if (x + w + kGap > kWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cells.push_back({picture, x, y, id});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  const int height = y + rowHeight + kGap;

  TRef sheet(TImage::createImage(kWidth, height));
  ASSERT_NE(sheet.get(), nullptr);
  TRef graphics(sheet.as<TImage>()->createGraphics());
  auto* g = graphics.as<CZimGraphics>();
  g->reset();
  g->setClip(TRectangle(0, 0, kWidth, height));
  TRef font(new TFont("DEFAULT", 14, TFont::FONT_STYLE_PLAIN, 0));
  g->setFont(font.as<TFont>());
  TRef selection = image(C::DaySelection);
  for (const Cell& cell : cells) {
    TImage* picture = cell.picture.as<TImage>();
    const int w = picture->getWidth(), h = picture->getHeight();
    // A faint outline shows each image's bounds; the selected days (white)
    // are shown on the selection background, as the date page shows them.
    g->setColor(TColor(0xE2E5EA));
    g->drawRect(cell.x - 1, cell.y - 1, w + 1, h + 1);
    if (cell.id >= C::DaySelected1 && cell.id <= C::DaySelected31)
      g->drawImage(CZimPoint(cell.x, cell.y), selection.as<TImage>(), nullptr, 0);
    g->drawImage(CZimPoint(cell.x, cell.y), picture, nullptr, 0);
    char label[16];
    const int n = std::snprintf(label, sizeof label, "%X", cell.id & 0x3FFFFF);
    g->setColor(TColor(0x666666));
    g->drawString(CZimPoint(cell.x, cell.y + h + 3), label, n);
  }
  g->setFont(nullptr);
  EXPECT_TRUE(qevtest::matchesGolden("common_images", sheet.as<TImage>()->getPixels(), kWidth, height, kWidth));
}

}  // namespace
