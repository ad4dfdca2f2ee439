#pragma once
// Page 18, the landscape page: the posters of one film list (running,
// coming, or the chart up to tenth place) glide past in a carousel, with the
// title, cast and stars of the centred film below. The screen turns to
// landscape on every show and back to portrait before the detail page opens
// (a tap on a poster) and when the close button leaves; the detail page
// closing turns it again. Each tab has its own carousel, built one poster
// per 100 ms under the busy indicator; only one tab stays built. The back key
// does nothing here: the close button leads home.
#include <cstdint>

#include "app/pages/spine/TCoverFlow.h"
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

struct TMovieDetailRow;
class TImage;
class TImageLabel;
class TLabel;

class TPageMovieWideInfo : public TPage, public ICoverFlowOwner {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The carousels' ids, by tab.
  static constexpr uint32_t kCarouselIds[3] = {12345, 12346, 12347};
  // A carousel holds at most this many posters.
  static constexpr int kMaxItems = 200;
  // One row of the build per tick.
  static constexpr int kBuildMs = 100;
  // Posters are fitted into this size on their item.
  static constexpr int kPosterWidth = 176;
  static constexpr int kPosterHeight = 256;

  TPageMovieWideInfo();
  ~TPageMovieWideInfo() override;

  void onCreate() override;
  void onShow(int arg) override;
  void onFirstShown() override;

  // The carousel of the tab shown came to rest with `position` centred.
  void onCarouselChanged(int position) override;

  int getTab() const { return m_tab; }
  TCoverFlow* getCarousel(int tab) const;
  int getItemCount(int tab) const { return tab >= 0 && tab < 3 ? m_itemCount[tab] : 0; }
  int getBuiltFor(int tab) const { return tab >= 0 && tab < 3 ? m_builtFor[tab] : 0; }
  // The store's row of the poster at a carousel position, -1 when none.
  int rowOf(int tab, int position) const;
  bool isBuilding() const;
  int getBusyFrame() const { return m_busyFrame; }
  TLabel* getTitleLabel() const;
  TLabel* getCastLabel() const;
  TImageLabel* getStar(int i) const;

 private:
  int onRawInput(TEvent& event);
  int onClose();
  int onTabButton(TEvent& event);
  int onCarouselSelect(TEvent& event);
  int onDetailClosed();

  void switchTab(int tab);
  void reloadTab();
  void onBuildStep();
  void onBuildFinish();
  void stepBusyIndicator();
  void clearTabList();
  void clearList(int tab);
  void showTabImages(int selected);
  void showFilmLabels(bool shown);
  // The store's rows and count of a tab's list.
  TMovieDetailRow* rowsOf(int tab) const;
  int countOf(int tab) const;

  int m_tab = 0;
  TRef m_carousels[3];
  int m_builtFor[3] = {};
  int m_itemCount[3] = {};
  int m_order[3][kMaxItems] = {};
  int m_buildIndex = 0;
  int m_busyFrame = 0;
  PageTimer m_rowTimer{this, &TPageMovieWideInfo::onBuildStep};
  PageTimer m_finishTimer{this, &TPageMovieWideInfo::onBuildFinish};
  TRef m_title;
  TRef m_cast;
  TRef m_stars[5];
  TRef m_starImages[2];  // lit, unlit
  TRef m_tabButtons[3];
  TRef m_tabFaces[3][3];  // per tab: not selected, selected, held down
  TRef m_cover;
  TRef m_busyIndicator;
  TRef m_itemBackground;
};
