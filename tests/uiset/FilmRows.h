#pragma once
// Rows of the start page's kind for the list tests and the list benchmark:
// a poster placeholder, the film's title and a secondary line, in a list of
// item style 3 without the list's focus bar, as the start page fills it.
#include "base/TFont.h"
#include "base/TObjTString.h"
#include "host/CodePage.h"
#include "ids/yuxs30.h"
#include "ui/TContainer.h"
#include "ui/TResourceReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace filmlist {

inline TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

// A row of the start page's kind: poster, title and a secondary line.
inline TComponent* filmRow(int i, TFont* titleFont) {
  static const char* const kTitles[] = {"바람의 정원", "한밤의 질주", "별빛 항해", "고양이 탐정 나비", "마지막 편지", "검은 숲의 비밀"};
  static const char* const kLines[] = {"12세 관람가 · 141분", "15세 관람가 · 134분", "15세 관람가 · 109분",
                                       "전체 관람가 · 96분",  "15세 관람가 · 118분", "15세 관람가 · 113분"};
  auto* row = new TContainer();
  row->setBounds(TRectangle(0, 0, 440, 84));
  auto* poster = new TImageLabel();
  poster->setImage(static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader())
                       ->readImage(yuxs30::ListPoster, true, -1, -1),
                   false, false);
  poster->setBounds(TRectangle(0, 4, 56, 76));
  row->add(poster);
  auto* title = new TLabel(cp(kTitles[i % 6]));
  title->setBounds(TRectangle(72, 10, 360, 34));
  if (titleFont) title->put(TString("fontInfo.disabledFont"), titleFont);
  row->add(title);
  auto* line = new TLabel(cp(kLines[i % 6]));
  line->setBounds(TRectangle(72, 46, 360, 30));
  line->put(TString("fontInfo.disabledFontColor"), new TObjTString(TString::valueOf(0x666666)));
  row->add(line);
  return row;
}

// A list of n film rows as the start page fills it, the first being row
// first of such a list.
inline TList* filmList(int n, const TRectangle& bounds, int first = 0) {
  TFont* font = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader())
                    ->readFont(yuxs30::RowLabel, true);
  auto* list = new TList();
  list->setItemStyle(3);
  list->setOption13(false);
  for (int i = 0; i < n; ++i) list->addItem(filmRow(first + i, font), nullptr, i, true);
  list->setBounds(bounds);
  list->setScrollingEnabled(true);
  list->setScrollPosition(CZimPoint(0, 0));
  return list;
}

}  // namespace filmlist
