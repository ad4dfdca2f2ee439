#pragma once
// The look the pages and the application's own widgets share: a private
// copy of a component's look with numbered properties set on it, image and
// colour backgrounds, fonts by pixel height, the lists of rows built in code
// (their look, the faces of a row, its labels) and the star rule of a
// film's score.
#include <cstdint>
#include <string>

#include "base/TRef.h"

class TBackground;
class TComponent;
class TComponentUi;
class TContainer;
class TFont;
class TImage;
class TImageLabel;
class TLabel;
class TList;

namespace applook {

// A private copy of the component's look, attached with force; null when
// the component has no look (the framework's fall-back then paints it).
TComponentUi* privateLook(TComponent* component);
// Property setters that do nothing on a null look.
void setInt(TComponentUi* look, int id, int32_t value);
void setBool(TComponentUi* look, int id, bool value);
void setMargins(TComponentUi* look, int id, int left, int top, int right, int bottom);
void setObject(TComponentUi* look, int id, TObject* object);
// A look of its own for text labels: the label look with this font and
// colour (empty without a look).
TRef textLook(TFont* font, int colour);
// A copy of the list's look for the pages' film and row lists: no
// alternating colours, rows of the given height, 1-pixel separators in
// 0xE2E5EA; not put on the list (empty when the list has no look).
TRef rowListLook(TComponent* list, int rowHeight);
// The list made ready for rows built in code: item style 3, option 13 off,
// and a copy of the row look (rowListLook) of its own, or the one given
// (lists that share one copy).
void setUpRowList(TList* list, int rowHeight);
void setUpRowList(TList* list, TComponentUi* rowLook);
// A list page starts a user on its first row: the list takes the focus
// there, shown with the row's focus tint, so that the first key acts on it
// (select chooses it, the arrows move on from it). Nothing without a row.
void focusFirstRow(TList* list);
// A background of type 2 with a common image and nine-piece margins.
TBackground* imageBackground(int imageId, int left, int top, int right, int bottom);
// A background of type 1: the colour (0xRRGGBB) at the alpha (0 to 255).
TBackground* colourFace(int rgb, int alpha = 255);
// The faces of a row (or a button) built in code: white while it can take
// the focus, the blue focus tint (0x56BDFF at alpha 60) while it has it.
TBackground* rowFace();
TBackground* focusFace();
// The white face of the booking's choice rows (a film's versions, areas,
// theaters) and show rows: white at alpha 100, a colour fill for the
// choice rows; the show rows' keeps the type a background is made with,
// which fills nothing.
enum class RowFill { Colour, AsMade };
TBackground* choiceRowFace(RowFill fill);
// The face of a busy cover: the page dimmed as the window stack dims it
// below a box.
TBackground* dimFace();
// The panel the busy ring stands on: the boxes' white panel, so that the
// ring reads the same over every control of a page.
TBackground* busyPanelFace();
// A font of the face with a pixel height and style (1 bold).
TFont* font(const char* face, int pixelHeight, int style);

// The parts of a row built in code, none of them focusable. A text label
// at its bounds in a look of its own (textLook; null: the class look); an
// image label showing the image in both states (null: none).
TLabel* textLabel(int x, int y, int width, int height, const char* text, TComponentUi* look);
TImageLabel* imageLabel(int x, int y, int width, int height, TImage* image);
// The image (null: none) in both of a label's slots.
void showImage(TImageLabel* label, TImage* image);

// The stars a film's score out of ten lights, of five: the whole points
// (TString::toInt) halved, rounded up where a film is shown (7 lights four)
// and truncated on the favourites (7 lights three); 0 to 5.
enum class StarRounding { Up, Down };
int litStars(const char* score, StarRounding rounding = StarRounding::Up);

// The film rows of the start page's tabs and of the favourites: 480 x 134 on
// the row faces, the poster at the left, texts in three styles (the title in
// Tahoma 28 bold black, the cast in 24 grey, the small print in 20 grey) and
// the five stars of the score at (108 + 28 k, 90) with the score after them.
class FilmRowLook {
 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 134;
  enum Text { TITLE, CAST, SMALL };

  FilmRowLook();
  // An empty row with the row faces; the caller holds it.
  TContainer* newRow() const;
  // A text of the style added to the row (too long a text ends in "..").
  TLabel* addText(TContainer* row, int x, int y, int width, int height, const std::string& text, Text style) const;
  // The stars of the score and "%s점" after them.
  void addStars(TContainer* row, const char* score, StarRounding rounding) const;

 private:
  TRef m_looks[3];
  TRef m_faces[2];
  TRef m_stars[2];  // lit, unlit
};

}  // namespace applook
