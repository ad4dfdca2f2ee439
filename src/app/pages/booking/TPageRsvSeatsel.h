#pragma once
// Page 10, the seat choice. The seat map of the chosen show (held by the
// store, never copied) is shown in two views: the overview, one small square
// per seat, and the zoom view, one offscreen image with a large cell per seat
// carrying its code, which the user drags and taps to choose or drop seats.
// Exactly as many seats as persons must be chosen; confirming stores them and
// holds them at the service, and the summary opens.
//
// A chosen seat is the address of its code cell in the store's seat map; the
// chosen seats live only here until they are confirmed. The map is loaded
// again on the first appearance, and whenever a window above closes while
// the store's back-to-seats flag is set.
#include <cstdint>
#include <string>
#include <vector>

#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

struct TSeatMap;
class CZimGraphics;
class TContainer;
class TImage;
class TLabel;
class TRectangle;

class TPageRsvSeatsel : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // The page's boxes: the count and refusal notices, and the failures.
  static constexpr int kSeatBox = 56000;
  static constexpr int kFailureBox = 56001;
  static constexpr int kSeatNoticeMs = 2000;
  static constexpr int kFailureMs = 3000;
  // Overview squares and zoom cells.
  static constexpr int kSeatPitch = 16;
  static constexpr int kSeatSize = 14;
  static constexpr int kCellWidth = 76;
  static constexpr int kCellHeight = 72;
  static constexpr int kGridY = 132;
  // The zoom view shows this much of the image below its header.
  static constexpr int kZoomViewWidth = 480;
  static constexpr int kZoomViewHeight = 580;
  // A seat code names rows A to Y and columns 01 to 99: a larger hall
  // cannot be shown or chosen from.
  static constexpr int kMaxRows = 25;
  static constexpr int kMaxColumns = 99;
  // Overview strokes shorter than this (in x or in y) open the zoom view;
  // zoom-view moves shorter than this (in x and in y) are no drag.
  static constexpr int kTapRange = 40;
  static constexpr int kDragThreshold = 15;

  TPageRsvSeatsel();
  ~TPageRsvSeatsel() override;

  void onCreate() override;
  void onShow(int arg) override;
  void onFirstShown() override;

  // What the tests read.
  int getPersonCount() const { return m_personCount; }
  int getChosenCount() const { return m_chosenCount; }
  // The chosen codes in the order chosen.
  std::vector<std::string> chosenCodes() const;
  bool isZoomMode() const { return m_zoomMode != 0; }
  bool isZoomBuilt() const { return m_zoomBuilt != 0; }
  int getZoomWidth() const { return m_zoomWidth; }
  int getZoomHeight() const { return m_zoomHeight; }
  TImage* getZoomImage() const;
  // The overview square of a cell (null for none), and its background
  // image's kind: 'Y' free, 'N' taken, 'C' chosen, 0 none.
  TComponent* overviewSeat(int row, int column) const;
  char overviewSeatKind(int row, int column) const;
  // (ox, oy) of the zoom view for an overview release at (x, y).
  void zoomOffsetFor(int x, int y, int* ox, int* oy) const;

 private:
  int onRootShown();
  int onRawInput(TEvent& event);
  int onCommand(TEvent& event);
  int onChildClosed();
  void onSeatMap(int status);
  void onReserved(int status);
  void onOtherRequest(int type, int status);

  void load(bool first);
  void resetSeatViews();
  void freeSeatGrid();
  void buildSeatGrid();
  bool buildZoomImage();
  void drawSeatCode(int x, int y, const char* code);
  void drawCell(int row, int column, TImage* cellImage);
  bool isSeatChosen(int column, int row);
  void toggleSeat();
  void updateSeatInfo();
  void setZoomMode(int flag);
  void clearChosenSeats();
  void confirmSeats();
  void setSeatBackground(int row, int column, int kind);
  // true when the request failure was one of the common notices.
  bool commonFailure(int type, int status);
  char cellStatus(int row, int column) const;
  void repaintForm();
  // The area below the header again after the view moved from before
  // (null: not known).
  void repaintDraggedView(const TRectangle* before);
  // Whether the screen's pixels of that part may simply move with the view.
  bool scrollsWithView(const TRectangle& before, const TRectangle& shown);
  void updateFormFill();

  TRef m_grid;
  TRef m_zoomView;
  TRef m_panel;
  TRef m_seatList;
  TRef m_personLabel;
  TRef m_overviewOnly[5];
  TRef m_zoomOnly[3];
  TRef m_letterImages[25];
  TRef m_digitImages[10];
  TRef m_seatBackgrounds[3];  // taken, free, chosen
  TRef m_cellImages[3];       // taken, free, chosen
  std::vector<std::vector<TRef>> m_seats;
  std::vector<std::vector<const char*>> m_codePointers;
  TSeatMap* m_seatMap = nullptr;
  uint8_t m_zoomBuilt = 0;
  int m_zoomWidth = 0;
  int m_zoomHeight = 0;
  int m_personCount = 0;
  int m_chosenCount = 0;
  int m_cursorRow = -1;
  int m_cursorColumn = -1;
  std::vector<const char*> m_chosenCodes;
  std::vector<int> m_chosenColumns;
  std::vector<int> m_chosenRows;
  const char* m_cursorCode = nullptr;
  int m_zoomMode = 0;
  int m_zoomPressX = 0;
  int m_zoomPressY = 0;
  TRef m_zoomImage;
  TRef m_zoomGraphics;
  uint8_t m_dragged = 0;
  int m_initialised = 0;
  uint8_t m_formFillOff = 0;
  // The form's backgrounds while a hidden one stands in for them.
  TRef m_hiddenFill;
  TRef m_formFill[4];
};
