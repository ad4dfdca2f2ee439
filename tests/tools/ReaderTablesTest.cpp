// The readers held to the level tables they share with the resource
// compiler: for every component class that has a reader, a record with each
// tag of its reader chain alone and one with all of them are compiled from
// the compiler's own tables and read back. A reader that passes over a tag of
// its table, or reads its value in another form, leaves the stream off the
// record's end.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceTables.h"
#include "base/TRef.h"
#include "ui/ComponentLevels.h"
#include "ui/RecordBytes.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TComponent.h"
#include "ui/TResourceFileReader.h"
#include "widgets/WidgetFixture.h"
#include "widgets/WidgetLevels.h"

namespace {

constexpr int kFileId = 9;

using restest::EndWatchingReader;

// A source value of each form.
std::string sample(restab::Form form) {
  using F = restab::Form;
  switch (form) {
    case F::U8: return "1";
    case F::Bool: return "true";
    case F::I16: return "3";
    case F::U32: return "2";
    case F::ResourceId: return "5";
    case F::Color: return "#102030";
    case F::KeyCode: return "select";
    case F::Rect16:
    case F::Rect:
    case F::Insets: return "1 2 30 40";
    case F::Point:
    case F::Size: return "3 4";
    case F::StringRef: return "x";
    case F::InlineString: return "c";  // a key action
    case F::ImageRef: return "Pic";
    case F::FontRef: return "Fnt";
    case F::ImageBackground: return "Pic 1 2 3 4";
  }
  return "";
}

// One component element of the class: every reader flag on, and the tags
// given (all of the chain when null); a list tag gets one item.
std::string element(const rescomp::ComponentClassDef& cls, const std::string& name, int id,
                    const restab::Tag* only) {
  std::ostringstream attrs, items;
  attrs << " name=\"" << name << "\" id=\"" << id << "\"";
  for (const restab::Level* level : cls.chain)
    for (const restab::Flag& flag : level->flags) attrs << " " << flag.name << "=\"true\"";
  bool templates = false;
  for (const restab::Level* level : cls.chain)
    for (const restab::Tag& tag : level->tags) {
      if (only && &tag != only) continue;
      // The component id is written from the element's name.
      if (tag.tag == restab::kComponentLevel.tag("componentId")) continue;
      if (!tag.isList()) {
        attrs << " " << tag.name << "=\"" << sample(tag.form) << "\"";
        continue;
      }
      items << "<" << tag.itemElement;
      for (const restab::Field& field : tag.itemFields) items << " " << field.name << "=\"" << sample(field.form) << "\"";
      items << "/>";
      templates = templates || (cls.listTemplates && std::string(tag.name) == "templates");
    }
  // A list has one child per item template.
  if (templates) items << "<Label name=\"" << name << "_item\"/>";
  return "<" + std::string(cls.element) + attrs.str() + ">" + items.str() + "</" + cls.element + ">\n";
}

struct Record {
  int id;
  std::string what;
};

class ReaderTablesTest : public widgettest::WidgetFixture {};

TEST_F(ReaderTablesTest, EveryTagOfEveryLevelIsReadWhole) {
  ASSERT_TRUE(rescomp::checkTables().empty()) << rescomp::checkTables();

  TRef holder(new EndWatchingReader());
  auto* reader = holder.as<EndWatchingReader>();
  // The classes whose readers the framework has.
  std::vector<const rescomp::ComponentClassDef*> classes;
  std::set<std::string> covered;
  for (const auto& cls : rescomp::componentClasses())
    if (reader->getComponentReader(cls.typeId)) {
      classes.push_back(&cls);
      covered.insert(cls.element);
    }
  // Readers of both layers are there: a test over none would prove nothing.
  for (const char* name : {"Container", "Window", "Label", "List", "MessageBox"}) EXPECT_TRUE(covered.count(name)) << name;

  std::string source = "<resources fileId=\"" + std::to_string(kFileId) + "\">\n";
  source += "<image name=\"Pic\" src=\"pic.png\"/>\n<font name=\"Fnt\" face=\"Tahoma\" height=\"20\"/>\n";
  std::vector<Record> records;
  for (const rescomp::ComponentClassDef* cls : classes) {
    for (const restab::Level* level : cls->chain)
      for (const restab::Tag& tag : level->tags) {
        const int id = static_cast<int>(records.size()) + 1;
        source += element(*cls, std::string(cls->element) + "_" + std::to_string(tag.tag), id, &tag);
        records.push_back({id, std::string(cls->element) + " " + level->name + " " + tag.name});
      }
    const int id = static_cast<int>(records.size()) + 1;
    source += element(*cls, std::string(cls->element) + "_all", id, nullptr);
    records.push_back({id, std::string(cls->element) + " with every tag"});
  }
  source += "</resources>\n";
  folder_.write("resources/pic.png", restest::readFile(QEV_FIXTURES_DIR "/images/rgb.png"));
  folder_.write("resources/All.xml", source);
  ASSERT_EQ(restest::rescomp(folder_.path() + "resources/All.xml", folder_.path() + "resources/All.res",
                             folder_.path() + "rescomp.err"),
            0)
      << folder_.read("rescomp.err");

  ASSERT_TRUE(reader->open("resources\\All.res", 0, 0));
  for (const Record& r : records) {
    reader->left = -1;
    TRef component(reader->readComponentById(ZimResourceId::make(kFileId, r.id), false));
    EXPECT_TRUE(component && !reader->failed && reader->left == 0)
        << r.what << ": " << (component ? "read" : "no component") << (reader->failed ? ", read past the end" : "")
        << ", " << reader->left << " bytes left";
  }
}

}  // namespace
