// Korean literals converted at compile time against the system's own CP949
// converter (iconv), over the KS X 1001 block, the extension area and ASCII.
#include <gtest/gtest.h>

#include <string>

#include "base/Cp949Text.h"
#include "host/CodePage.h"

namespace {

struct Case {
  const char* converted;
  const char* utf8;
};

TEST(Cp949TextTest, LiteralsMatchTheSystemConverter) {
  const Case cases[] = {
      {cp949::text<"확인">, "확인"},
      {cp949::text<"가">, "가"},                  // first syllable of the KS block
      {cp949::text<"힝">, "힝"},                  // last one of the KS block
      {cp949::text<"갂똠힣">, "갂똠힣"},          // extension area, its first and last syllables
      {cp949::text<"예매율%s%%">, "예매율%s%%"},  // ASCII kept as it is
      {cp949::text<"">, ""},
      {cp949::text<"QEV 어플리케이션은 영화정보확인\n(최초 실행 시 3~4MB 데이터를 불러옴)\n">,
       "QEV 어플리케이션은 영화정보확인\n(최초 실행 시 3~4MB 데이터를 불러옴)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.converted), host::utf8ToCp949(c.utf8)) << c.utf8;
  EXPECT_EQ(std::string(cp949::text<"확인">), "\xC8\xAE\xC0\xCE");
}

}  // namespace
