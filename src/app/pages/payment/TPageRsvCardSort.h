#pragma once
// Page 12, the card company: the first step of paying by card. The user
// picks the company from a fixed list; its name and code go into the
// store's reservation (the code is sent with the card payment) and the card
// payment page (13) opens in place of this one. The list is built anew at
// every show.
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

class TList;

class TPageRsvCardSort : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  struct Company {
    const char* name;  // CP949
    const char* code;
  };
  static constexpr int kCompanyCount = 24;
  static const Company kCompanies[kCompanyCount];
  // The ids of the rows: row i is company i.
  static constexpr uint32_t kRowIdBase = 57000;
  static constexpr int kRowHeight = 84;

  TPageRsvCardSort();
  ~TPageRsvCardSort() override;

  void onCreate() override;
  void onShow(int arg) override;

  TList* getList() const;

 private:
  int onRow(TEvent& event);
  int onBack();
  int onHome();

  void buildList();
  void emptyList();

  TRef m_rowFaces[2];
  TRef m_arrow;
  TRef m_font;
  TRef m_textLook;
};
