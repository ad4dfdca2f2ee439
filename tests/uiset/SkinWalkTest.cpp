// The whole built skin, walked from its own record table: every look record
// is read by the resource reader into the look class the UI set maps its type
// to, and the look reads it to its last byte and not past it (the record
// read whole succeeds, the same record one byte shorter yields no look).
// Every look class the UI set maps has its record in the skin.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "ui/TComponentUi.h"
#include "ui/TResourceFileReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/UiSetClasses.h"

namespace {

uint32_t u32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

void putU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// One entry of the look section's record table: where it stands in the file
// and what it says.
struct LookEntry {
  size_t tableAt;  // offset of the 12-byte entry {id, data offset, size}
  int id;
  uint32_t offset, size;
  int typeId;  // low 22 bits of the record's first word
};

// The look section (8) of a resource file, read from its header and
// directory: a 28-byte header whose directory offset and length are the i16
// values at 24 and 26, then 12-byte entries {section, table offset, count}.
std::vector<LookEntry> lookEntries(const std::string& file) {
  std::vector<LookEntry> out;
  if (file.size() < 28) return out;
  const size_t dirAt = static_cast<uint16_t>(u32At(file, 24) & 0xFFFF);
  const size_t dirLength = static_cast<uint16_t>(u32At(file, 24) >> 16);
  for (size_t d = dirAt; d + 12 <= dirAt + dirLength && d + 12 <= file.size(); d += 12) {
    if (u32At(file, d) != RES_SECTION_UIS) continue;
    const size_t table = u32At(file, d + 4);
    const uint32_t count = u32At(file, d + 8);
    for (uint32_t i = 0; i < count && table + 12 * (i + 1) <= file.size(); ++i) {
      const size_t at = table + 12 * i;
      LookEntry e{at, static_cast<int>(u32At(file, at)), u32At(file, at + 4), u32At(file, at + 8), -1};
      if (e.size >= 4 && e.offset + 4 <= file.size()) e.typeId = static_cast<int>(u32At(file, e.offset) & 0x3FFFFFu);
      out.push_back(e);
    }
  }
  return out;
}

class SkinWalkTest : public skintest::SkinFixture {
 protected:
  void SetUp() override {
    skintest::SkinFixture::SetUp();
    skin_ = skintest::readFile(skintest::kSkinPath);
    set_ = TUiSetRegistry::findByName(TString("yuxs"));
    ASSERT_NE(set_, nullptr);
  }
  // The look of a record read with no look given from the file as written
  // into the program folder (a fresh reader, no cache).
  TRef readLook(const std::string& bytes, int id) {
    folder_.write("resources/walk.res", bytes);
    TRef reader(new TResourceFileReader());
    if (!reader.as<TResourceFileReader>()->open("resources\\walk.res", 0, 0)) {
      ADD_FAILURE() << "the file does not open";
      return TRef();
    }
    return TRef(reader.as<TResourceFileReader>()->readUi(id, false, nullptr));
  }
  // The look class the UI set maps a component type to.
  const TClass* lookClassOf(int typeId) const {
    const TClass* component = TResourceFileReader::getClassForType(typeId);
    return component ? set_->getLookClass(component) : nullptr;
  }
  std::string skin_;
  TUiSet* set_ = nullptr;
};

TEST_F(SkinWalkTest, EveryLookRecordReadsIntoItsClassToItsLastByte) {
  const std::vector<LookEntry> entries = lookEntries(skin_);
  ASSERT_FALSE(entries.empty()) << "the skin has no look section";
  for (const LookEntry& e : entries) {
    SCOPED_TRACE(testing::Message() << "look record 0x" << std::hex << e.id << " of type " << std::dec << e.typeId);
    const TClass* expected = lookClassOf(e.typeId);
    ASSERT_NE(expected, nullptr) << "no look class for the record's type";
    TRef look = readLook(skin_, e.id);
    ASSERT_TRUE(look) << "the record does not read";
    EXPECT_EQ(look.as<TComponentUi>()->getClass(), expected) << expected->className;
    // One byte less and the look's last read runs past the record.
    std::string cut = skin_;
    putU32(cut, e.tableAt + 8, e.size - 1);
    EXPECT_FALSE(readLook(cut, e.id)) << expected->className << " leaves the last byte unread";
  }
}

TEST_F(SkinWalkTest, EveryLookClassTheSetMapsHasItsRecord) {
  std::set<int> recordIds;
  for (const LookEntry& e : lookEntries(skin_)) recordIds.insert(e.id);
  // The look classes the set maps, each with the record it reads.
  std::set<const TClass*> mapped;
  for (int typeId = 0; typeId < 1024; ++typeId) {
    const TClass* component = TResourceFileReader::getClassForType(typeId);
    const TClass* look = component ? set_->getLookClass(component) : nullptr;
    if (!look) continue;
    mapped.insert(look);
    const int id = set_->getLookResourceId(component);
    SCOPED_TRACE(look->className);
    if (look == &TComponentUi::s_class) {
      EXPECT_EQ(id, 0) << "the plain look reads no record";
      continue;
    }
    EXPECT_EQ(id, 0x400000 + typeId);
    EXPECT_TRUE(recordIds.count(id)) << "no record 0x" << std::hex << id << " in the skin";
  }
  // Every look class the UI set registers is mapped from a component type.
  int count = 0;
  const TClass* const* records = UiSetClasses::records(count);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(mapped.count(records[i])) << records[i]->className;
}

}  // namespace
