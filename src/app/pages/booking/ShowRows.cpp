/*
 * Turns the store's timetable rows into list rows and a chosen list row back into a reservation.
 * The constructor loads the images and looks once, and add() shares them among the rows. caption()
 * serves both ends: add() shows its text and choose() stores the same text as the movie time.
 * choose() uses one index for the list and for the store's timetable, so the rows must be added in
 * timetable order, without gaps.
 */
#include "app/pages/booking/ShowRows.h"

#include "app/data/TDataStore.h"
#include "app/data/TTimeTableRow.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "base/Cp949Text.h"
#include "base/TColor.h"
#include "base/TFont.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TList.h"

#include <cstdlib>
#include <cstring>

namespace {


// The order is the index weekdayName() takes, from 0 for Sunday to 6 for Saturday.
constexpr const char* kWeekdays[7] = {cp949::text<"일요일">, cp949::text<"월요일">, cp949::text<"화요일">,
                                      cp949::text<"수요일">, cp949::text<"목요일">, cp949::text<"금요일">,
                                      cp949::text<"토요일">};
// Both suffixes close the bracket that caption() opens before the show number.
constexpr const char* kShowSuffix = cp949::text<"회)">;
constexpr const char* kEarlySuffix = cp949::text<"회 조조)">;

TLabel* textLabel(int x, int y, int w, int h, const std::string& text, const TRef& look, int lineHeight) {
  TLabel* label = applook::textLabel(x, y, w, h, text.c_str(), look.as<TComponentUi>());
  label->setLineHeight(lineHeight, true);
  return label;
}

}  // namespace

const char* const ShowRows::kNoSeatText = cp949::text<"잔여 좌석이 없습니다.\n다른 시간을 선택해 주세요.">;

const char* ShowRows::weekdayName(int weekday) { return weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : ""; }

ShowRows::ShowRows() {
  TAppResources* resources = TAppResources::getInstance();
  // Relies on the number images having consecutive ids: k = 4 loads ScreenNumber1 + 4, the image
  // of screen 5.
  for (int k = 0; k < kScreenImages; ++k) m_screens[k].assign(resources->getImage(CommonResource::ScreenNumber1 + k, 0));
  m_arrow.assign(resources->getImage(CommonResource::RowArrow, 0));
  // The start time in black, the seats in grey.
  m_timeLook = applook::textLook(TRef(applook::font("Tahoma", 28, 1)).as<TFont>(), 0x000000);
  m_seatsLook = applook::textLook(TRef(applook::font("Tahoma", 20, 1)).as<TFont>(), 0x666666);
  m_focusable.assign(applook::choiceRowFace(applook::RowFill::AsMade));
  m_focused.assign(applook::focusFace());
}

// Fields that are null count as empty text. For example, StartHHMM "0930", PlayNum "2" and PlayCl
// "2" give "0930(2회 조조)"; with PlayCl "1" or null the result is "0930(2회)".
std::string ShowRows::caption(const TTimeTableRow& row) {
  std::string text = row.StartHHMM ? row.StartHHMM : "";
  text += "(";
  text += row.PlayNum ? row.PlayNum : "";
  text += row.PlayCl && std::strcmp(row.PlayCl, "2") == 0 ? kEarlySuffix : kShowSuffix;
  return text;
}

int ShowRows::screenImageIndex(const char* screen) {
  // Text that does not start with a number reads as 0 and so takes the first image, as null does.
  // "7" gives index 6, "20" gives 19 and "21" gives -1.
  const int n = screen ? std::atoi(screen) : 0;
  if (n < 1) return 0;
  if (n > kScreenImages) return -1;
  return n - 1;
}

void ShowRows::clear(TList* list) {
  if (!list) return;
  // Each row is emptied while it is still in the list. The loop changes only the rows' own
  // children, so the list's count and indexes hold until the list itself is emptied.
  for (int i = 0; i < list->getChildCount(); ++i)
    if (auto* row = dynamic_cast<TContainer*>(list->getChildAt(i))) row->removeAllChildren();
  list->removeAllChildren();
}

void ShowRows::prepare(TList* list) const { applook::setUpRowList(list, kRowHeight); }

void ShowRows::add(TList* list, const TTimeTableRow& row, uint32_t id) const {
  if (!list) return;
  auto* box = new TContainer();
  box->setId(id);
  box->setBounds(0, 0, 480, kRowHeight);
  box->setOptionFlag4(true);
  box->setBackgroundForState(m_focusable.as<TBackground>(), TComponent::BG_FOCUSABLE);
  box->setBackgroundForState(m_focused.as<TBackground>(), TComponent::BG_FOCUSED);
  // A screen above 20 has index -1, which must not reach m_screens; its label is added with a null
  // image, and the other parts keep their places.
  const int screen = screenImageIndex(row.Screen);
  box->add(applook::imageLabel(16, 22, 60, 32, screen >= 0 ? m_screens[screen].as<TImage>() : nullptr));
  // 200 wide (not 186): an early show's caption runs that long at 28 pixels.
  box->add(textLabel(86, 22, 200, 28, caption(row), m_timeLook, 38));
  // Reads as remaining/total, such as "12/180". A missing number leaves its side empty, as in
  // "/180".
  std::string seats = row.SeatQty ? row.SeatQty : "";
  seats += "/";
  seats += row.SeatTot ? row.SeatTot : "";
  box->add(textLabel(288, 26, 146, 24, seats, m_seatsLook, 24));
  box->add(applook::imageLabel(446, 22, 22, 30, m_arrow.as<TImage>()));
  list->addItem(box, nullptr, static_cast<int>(id), true);
}

ShowRows::Choice ShowRows::choose(TList* list, int built, int index, int purpose) {
  TDataStore* store = TDataStore::getInstance();
  // The index must lie within the rows the page says it built and within the rows the list holds
  // now, since the two counts can differ.
  if (!list || index < 0 || index >= built || index >= list->getChildCount()) return NONE;
  TTimeTableRow* row = store->getTimetableRow(index);
  if (!row) return NONE;
  // Tested before the first write to the store, so a full show leaves an earlier choice as it was.
  // A missing seat count is not taken as full.
  if (row->SeatQty && std::strcmp(row->SeatQty, "0") == 0) return FULL;
  store->setScreenSchedule(row->PlayNum);
  store->setScreenNum(row->Screen);
  store->setTimeCode(row->StartHHMM);
  store->setJojoCode(row->PlayCl);
  store->setMovieTime(caption(*row).c_str());
  // The check learns why it opens before the page that opens it goes.
  store->idCheckPurpose = purpose;
  return STORED;
}
