#pragma once
// Page 17, the favourites: the user's favourite films (at most 50, kept by
// the store in "scrap.dat"), one row each with poster, title, cast, stars and
// score, built one row per 50 ms tick so that the page stays responsive
// while the posters are decoded. A row opens the film detail on the
// favourites; edit mode shows a delete mark on every row and a delete-all
// button that asks first. The title bar shows the count in digit images.
// Rows and delete marks are found by their position in the list; a row
// taken out of the list from inside its own event is kept alive until that
// event is over.
#include <optional>
#include <vector>

#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TContainer;
class TImage;
class TImageLabel;
class TList;
struct TFavouriteRecord;

class TPageScrap : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  static constexpr int kRowIdBase = 40000;
  static constexpr int kRowIdLast = 42999;
  static constexpr int kMarkIdBase = 45000;
  static constexpr int kMarkIdLast = kMarkIdBase + 49;
  static constexpr int kRemovedBox = 42000;
  static constexpr int kDeleteAllBox = 42001;
  static constexpr int kBuildStepMs = 50;
  static constexpr int kNoticeMs = 2000;
  static constexpr int kRowHeight = applook::FilmRowLook::kHeight;

  TPageScrap();
  ~TPageScrap() override;

  void onCreate() override;
  void onShow(int arg) override;

  void refresh();
  // The count in the title bar: one or two digit images and the closing
  // bracket after them.
  void showCount(int n);
  void setEditMode(int on);

  // What the tests read.
  int isEditMode() const { return m_editMode; }
  int getBuiltCount() const { return m_builtCount; }
  bool isBuilding() const;
  TList* getList() const;
  TImageLabel* getDeleteMark(int k) const;

 private:
  int onDeleteMark(TEvent& event);
  int onRow(TEvent& event);
  int onHome();
  int onReserve();
  int onEdit();
  int onDeleteAll();
  // The deletion notice closed; the delete-all question answered.
  int onRemovedNoticeClosed();
  int onDeleteAllAnswered(TEvent& event);
  // The window-shown notification: the list is built again from the store.
  int onListShown();

  void startBuild();
  void buildStep();
  void addRow(int i);
  void clearList();
  void deleteFavourite(int k);
  // The row of the list that holds this component (its position), -1 when
  // it is in none.
  int rowOf(TComponent* component) const;
  // The edit button of the mode: ready (the list built) it takes presses;
  // otherwise (a build to come, rows being added, no favourites) none, and
  // it shows its disabled face.
  void showEditButton(bool editMode, bool ready);
  void releasePinned();
  TImage* image(int id) const;

  TFavouriteRecord* const* m_favs = nullptr;
  int m_count = 0;
  int m_editMode = 0;
  int m_builtCount = 0;
  std::vector<TRef> m_deleteMarks;
  // Rows taken out of the list from inside their own event.
  std::vector<TRef> m_pinned;
  PageTimer m_buildTimer{this, &TPageScrap::buildStep};
  TRef m_listLook;
  std::optional<applook::FilmRowLook> m_rowLook;
  TRef m_posterBackground;
  std::vector<TRef> m_images;
};
