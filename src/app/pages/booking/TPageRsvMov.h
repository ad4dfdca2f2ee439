#pragma once
// Page 4, the film choice: the films the user can book, one row each with the
// title and the rating icon. Its rows come from the last schedule reply, or,
// for a booking started on the film detail page (flow mode 2), from the
// reservation codes of that film (one row per version). Choosing a film
// stores it, warns about a film for adults only, and starts the request of
// the page the flow names next (areas, play dates or the timetable); that
// page opens when the reply arrives.
#include <string>
#include <vector>

#include "app/pages/booking/ChoiceRows.h"
#include "app/pages/spine/TPage.h"

class TList;

class TPageRsvMov : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kRowBase = 5000;
  // Boxes: the adults-only notice, no film to choose, an empty timetable,
  // a failed request.
  static constexpr int kAdultsBox = 56002;
  static constexpr int kNoFilmBox = 56003;
  static constexpr int kNoTimesBox = 3021;
  static constexpr int kFailureBox = 3022;
  static constexpr int kNoticeMs = 2000;
  static constexpr int kScheduleAdultsMs = 5000;
  static constexpr int kFailureMs = 3000;

  TPageRsvMov();
  ~TPageRsvMov() override;

  void onCreate() override;
  void onShow(int arg) override;
  void onFirstShown() override;

  // The rows shown and the film codes of a versions fill (empty for the
  // schedule fill).
  int rowCount() const { return m_rowCount; }
  const std::vector<std::string>& codes() const { return m_codes; }

 private:
  int onRow(TEvent& event);
  int onBack();
  int onHome();
  int onAdultsNoticeClosed();
  void onAreasLoaded(int status);
  void onDatesLoaded(int status);
  void onTimetableLoaded(int status);
  void onOtherRequest(int type, int status);

  // Starts the request that the next page needs, under the busy animation.
  void goNext(int page);
  // A completion: the busy state ends, a failure's notice, else the page.
  bool finish(int status);
  void fillFromSchedules();
  void fillFromCodes();

  ChoiceRows m_rows{false};
  ChoiceRows m_versionRows{true};
  TRef m_list;
  TRef m_ratingIcons[4];
  std::vector<std::string> m_codes;
  int m_rowCount = 0;
  bool m_filling = true;
};
