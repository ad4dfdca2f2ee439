// A record whose type has no reader is read past whole, children included,
// and its siblings are still read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/TRef.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "ui/TWindow.h"
#include "widgets/TLabel.h"
#include "widgets/WidgetFixture.h"

namespace {

class RecordSkipTest : public widgettest::WidgetFixture {};

TEST_F(RecordSkipTest, AnUnknownTypeIsReadPastAndItsSiblingsStay) {
  folder_.write("resources/.keep", "");
  const std::string path = folder_.path() + "resources/Skip.res";
  ASSERT_EQ(restest::rescomp(QEV_FIXTURES_DIR "/widgets/skip/Skip.xml", path), 0);
  // The container record's head {tag 0, type 1, tag 1, one child} gets the
  // type 99, which no reader and no table knows.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const char head[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const size_t at = bytes.find(std::string(head, sizeof head));
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(std::string(head, sizeof head), at + 1), std::string::npos);
  bytes[at + 4] = 99;
  folder_.write("resources/Skip.res", bytes);

  TRef reader(new TResourceReader());
  ASSERT_TRUE(reader.as<TResourceReader>()->addFile("resources\\Skip.res", 0, 0));
  TRef holder(reader.as<TResourceReader>()->readComponent(ZimResourceId::make(9, 1), false));
  auto* form = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(form, nullptr);
  TContainer* client = form->getClientContainer();
  ASSERT_EQ(client->getChildCount(), 2);
  auto* first = dynamic_cast<TLabel*>(client->getChildAt(0));
  auto* last = dynamic_cast<TLabel*>(client->getChildAt(1));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->getText(), TString("a"));
  EXPECT_EQ(last->getText(), TString("b"));
  reader.release();
}

}  // namespace
