/*
 * Fills a list from a constant table and turns the selected row back into a table entry, whose
 * code and name go to the store. onCreate must come before onShow: it loads the faces, arrow, font
 * and text look that buildList then shares among the rows. A row carries no pointer to its
 * company; its id alone links the two, set in buildList, matched by the event table and decoded in
 * onRow.
 */
#include "app/pages/payment/TPageRsvCardSort.h"

#include "app/data/TDataStore.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/Cp949Text.h"
#include "base/TColor.h"
#include "base/TEvent.h"
#include "base/TFont.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvCardSort.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "graphics/CZimGraphics.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TList.h"

// An entry's position gives its row id, so the order here is the order on screen. Name and code of
// one company must stay in the same entry, since onRow stores both by one index.
const TPageRsvCardSort::Company TPageRsvCardSort::kCompanies[kCompanyCount] = {
    {cp949::text<"BC카드">, "BCC"},
    {cp949::text<"국민카드">, "CNB"},
    {cp949::text<"외환카드">, "KEB"},
    {cp949::text<"신한카드">, "SHB"},
    {cp949::text<"삼성카드(올앳포함)">, "WIN"},
    {cp949::text<"신한카드(구)">, "LGC"},
    {cp949::text<"현대카드">, "DIN"},
    {cp949::text<"외국카드">, "BRD"},
    {cp949::text<"축협카드">, "NLC"},
    {cp949::text<"한미카드">, "KAB"},
    {cp949::text<"수협카드">, "NFF"},
    {cp949::text<"우리(평화)카드">, "PHB"},
    {cp949::text<"씨티카드">, "CIT"},
    {cp949::text<"제주카드">, "CJB"},
    {cp949::text<"광주카드">, "KJB"},
    {cp949::text<"전북카드">, "CBB"},
    {cp949::text<"조흥카드">, "CHB"},
    {cp949::text<"하나카드/하나T드림카드">, "HNB"},
    {"JCB", "JCB"},
    {cp949::text<"아멕스">, "AMX"},
    {cp949::text<"비자카드">, "VSA"},
    {cp949::text<"마스터카드">, "MST"},
    {cp949::text<"롯데아멕스카드">, "LTC"},
    {cp949::text<"신세계카드">, "SIN"},
};

const PageRecord TPageRsvCardSort::kRecord = {
    .number = PAGE_RSV_CARD_SORT,
    .form = PageRsvCardSort::Form,
    .clientOptionFlag4 = true,
    .personal = true,
};

// The range's last id is written as base plus count less one, 57000 to 57023 for 24 companies, so
// it follows kCompanyCount when the table grows.
PAGE_EVENTS(TPageRsvCardSort,
            ON_SHOWN(PageRsvCardSort::Form, &TPageRsvCardSort::onRootShown),
            ON_SELECT_RANGE(TPageRsvCardSort::kRowIdBase,
                            TPageRsvCardSort::kRowIdBase + TPageRsvCardSort::kCompanyCount - 1,
                            &TPageRsvCardSort::onRow),
            ON_SELECT(PageRsvCardSort::Back, &TPageRsvCardSort::onBack),
            ON_SELECT(PageRsvCardSort::Home, &TPageRsvCardSort::onHome));

TPageRsvCardSort::TPageRsvCardSort() = default;

TPageRsvCardSort::~TPageRsvCardSort() { emptyList(); }

TList* TPageRsvCardSort::getList() const { return find<TList>(PageRsvCardSort::Companies); }

void TPageRsvCardSort::onCreate() {
  m_rowFaces[0].assign(applook::rowFace());
  m_rowFaces[1].assign(applook::focusFace());
  m_arrow = TRef(TAppResources::getInstance()->getImage(CommonResource::RowArrow, 0));
  m_font.assign(applook::font("Tahoma", 28, 1));
  m_textLook = applook::textLook(m_font.as<TFont>(), 0x000000);

  TList* list = getList();
  if (!list) return;
  // Down to the task bar at the foot of the screen.
  TRectangle r;
  list->getBounds(r);
  TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
  // Without a window stack or its graphics the task bar counts as 0 high, and the list runs to the
  // bottom of the 800-pixel screen.
  const int taskBar = stack && stack->getGraphics() ? stack->getGraphics()->getTaskBarHeight() : 0;
  // Only the height changes: a list starting at y 100 above a 50-pixel task bar becomes 650 high.
  list->setBounds(r.getX(), r.getY(), r.getWidth(), 800 - r.getY() - taskBar);
  applook::setUpRowList(list, kRowHeight);
}

void TPageRsvCardSort::onShow(int) { buildList(); }

void TPageRsvCardSort::emptyList() {
  TList* list = getList();
  if (!list) return;
  // Takes the children out of the rows, not the rows out of the list, so the count and indexes
  // hold still during the loop; the rows themselves go afterwards in one call.
  for (int i = 0; i < list->getChildCount(); ++i)
    if (auto* row = dynamic_cast<TContainer*>(list->getChildAt(i))) row->removeAllChildren();
  list->removeAllChildren();
}

void TPageRsvCardSort::buildList() {
  TList* list = getList();
  if (!list) return;
  // Built anew at every show: a second show does not add the rows again.
  emptyList();
  for (int i = 0; i < kCompanyCount; ++i) {
    TRef held(new TContainer());
    auto* row = held.as<TContainer>();
    const uint32_t id = kRowIdBase + static_cast<uint32_t>(i);
    row->setId(id);
    row->setBounds(0, 0, 480, 76);
    row->setOptionFlag4(true);
    row->setBackgroundForState(m_rowFaces[0].as<TBackground>(), TComponent::BG_FOCUSABLE);
    row->setBackgroundForState(m_rowFaces[1].as<TBackground>(), TComponent::BG_FOCUSED);
    // The name spans x 16 to 416 and the arrow starts at 446, so a long name stays clear of it
    // within the 480-pixel row.
    TLabel* name = applook::textLabel(16, 20, 400, 32, kCompanies[i].name, m_textLook.as<TComponentUi>());
    name->setLineHeight(14, true);
    row->add(name);
    row->add(applook::imageLabel(446, 22, 22, 30, m_arrow.as<TImage>()));
    list->addItem(row, nullptr, static_cast<int>(id), true);
  }
  applook::focusFirstRow(list);
  list->repaint();
}

int TPageRsvCardSort::onRow(TEvent& event) {
  TComponent* row = event.getComponent();
  if (!row) return 0;
  // Id 57004 gives 4, the entry with code WIN. An id below the base wraps in the unsigned
  // subtraction and turns negative in the cast, so the check below rejects it as well.
  const int i = static_cast<int>(row->getId() - kRowIdBase);
  if (i < 0 || i >= kCompanyCount) return 0;
  m_store->setCardCode(kCompanies[i].code);
  m_store->setCardName(kCompanies[i].name);
  TMainApplication* app = TMainApplication::getInstance();
  // The choice is already in the store here, ready for the page shown next. Closing may end this
  // page, so from here on only the local app pointer is used, no member.
  app->closePage(PAGE_RSV_CARD_SORT, 0);
  app->showPage(PAGE_RSV_CARD, 1);
  return 0;
}

// Leaves the store's card code and name untouched; only onRow writes them.
int TPageRsvCardSort::onBack() {
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_CARD_SORT, 0);
  app->showPage(PAGE_RSV_PAY_INFO, 0);
  return 0;
}

int TPageRsvCardSort::onHome() {
  goHome();
  return 0;
}
