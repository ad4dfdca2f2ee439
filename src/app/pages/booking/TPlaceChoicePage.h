#pragma once
// What the twin pages of the place choice share, the areas (page 5) and the
// theaters of an area (page 6): a list of the store's rows, name and arrow,
// that reaches down to the foot of the screen; rows taken only once the
// page's own window has been shown (its show transition ended, event 68);
// the busy state of the request a row starts and the notice of a failed one.
#include "app/pages/booking/ChoiceRows.h"
#include "app/pages/spine/TPage.h"

class TList;

class TPlaceChoicePage : public TPage {
 public:
  static constexpr int kNoticeMs = 2000;
  static constexpr int kFailureMs = 3000;
  static constexpr int kFailureBox = 3022;
  // The notice of an area without a theater for the booking's film or date.
  static constexpr const char* kNoTheaterText =
      cp949::text<"해당 지역에 선택 영화를\n상영하는 영화관이 없습니다.\n다른 지역을 선택해 주세요.">;

  // True once the window has been shown and the list filled.
  bool isReady() const { return m_ready; }
  int rowCount() const { return m_rowCount; }

 protected:
  // The list's id and the id of the first row.
  TPlaceChoicePage(uint32_t listId, int rowBase);

  void onCreate() override;
  void onShow(int arg) override;
  // The own window shown: the list filled when it is still empty, commands
  // taken from now on. Answers 0.
  int onShown();

  // The rows of the store the list shows.
  virtual int storeCount() const = 0;
  virtual const char* rowText(int row) const = 0;
  // The list came out empty.
  virtual void onEmpty() {}

  // The row a command chose (-1: none, or the page not ready).
  int chosenRow(const TEvent& event) const;
  // A completion: false after a failure (its notice shown) or a status other
  // than success, which end the busy state.
  bool finish(int status);
  // On success the next page opens, then the busy state ends.
  void openOnSuccess(int status, int nextPage);
  TList* list() const;

 private:
  void fillList();

  uint32_t m_listId;
  int m_rowBase;
  ChoiceRows m_rows{true};
  TRef m_list;
  TRef m_arrow;
  int m_rowCount = 0;
  bool m_ready = false;
};
