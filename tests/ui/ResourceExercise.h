/*
 * Lists the records of a resource file straight from its bytes, then asks a reader for each by
 * section and id. recordIds walks the directory and the record tables with le32; exerciseFile
 * opens the file by path and picks the typed read by section. The bytes passed in must be the
 * content of the file at that path, since the ids come from the bytes and the data from the
 * reader.
 */
#pragma once
// Reads every record of a resource file through the framework's readers, the
// way its users would: the corpus test and the fuzzing target share it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/TFont.h"
#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TComponent.h"
#include "ui/TComponentUi.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceFileReaderEx.h"

namespace restest {

// Does no bounds check: the caller makes sure that at + 4 lies within the bytes. The casts to
// uint8_t keep a byte of 0x80 or more from being sign-extended. The bytes 2C 01 00 00 give 300.
inline uint32_t le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// {section, id} of every record whose table lies in the bytes.
inline std::vector<std::pair<int, int>> recordIds(const std::string& b) {
  std::vector<std::pair<int, int>> out;
  if (b.size() < 28) return out;
  // Offset and length are signed 16-bit values: the bytes FC FF give -4, which the check below
  // turns into an empty list.
  const int dir = static_cast<int16_t>(static_cast<uint8_t>(b[24]) | static_cast<uint8_t>(b[25]) << 8);
  const int len = static_cast<int16_t>(static_cast<uint8_t>(b[26]) | static_cast<uint8_t>(b[27]) << 8);
  if (dir < 0 || len < 0) return out;
  for (int e = 0; e < len / 12; ++e) {
    const size_t at = static_cast<size_t>(dir) + static_cast<size_t>(e) * 12;
    if (at + 12 > b.size()) break;
    const uint32_t type = le32(b, at);
    // Held in 64 bits so that table + r * 12 cannot wrap: 0xFFFFFFF0 + 24 would come out as 8 in
    // 32 bits and pass the bounds check.
    const uint64_t table = le32(b, at + 4);
    const uint64_t count = le32(b, at + 8);
    // A damaged count can be huge, so at most 4096 records of a directory entry are listed.
    for (uint64_t r = 0; r < count && r < 4096; ++r) {
      const uint64_t rec = table + r * 12;
      if (rec + 12 > b.size()) break;
      out.push_back({static_cast<int>(type), static_cast<int>(le32(b, static_cast<size_t>(rec)))});
    }
  }
  return out;
}

// Opens the file and reads every record it lists; answers whether it opened.
// The fixed-header reader takes the same files as the tagged one. With seen,
// a line per record tells what was read (its class, size or text), so that
// two readings can be compared.
template <class Reader = TResourceFileReader>
bool exerciseFile(const char* programPath, const std::string& bytes, uint32_t flags, std::string* seen = nullptr) {
  // The holder owns the reader, so it is released on the early return too.
  TRef holder(new Reader());
  auto* reader = holder.as<TResourceFileReader>();
  if (!reader->open(programPath, flags, 0)) return false;
  auto note = [&](int section, int id, const std::string& what) {
    if (seen) *seen += std::to_string(section) + ":" + std::to_string(id) + " " + what + "\n";
  };
  auto className = [](TObject* object) -> std::string {
    if (!object) return "null";
    const TClass* record = object->getClass();
    return record ? record->className : "object";
  };
  for (const auto& [section, id] : recordIds(bytes)) {
    switch (section) {
      case RES_SECTION_COMPONENTS: {
        // Reads the component twice, with the flag false and then true; the TRef holds the first,
        // while the second is not released here.
        TRef a(reader->readComponentById(id, false));
        note(section, id, className(a.get()) + " " + className(reader->readComponentById(id, true)));
        break;
      }
      case RES_SECTION_IMAGES: {
        TRef image(reader->readImage(id, false));
        // The pixels are fetched for the access itself; the noted line has just the width and
        // height.
        if (image) image.as<TImage>()->getPixels();
        note(section, id, image ? std::to_string(image.as<TImage>()->getWidth()) + "x" +
                                     std::to_string(image.as<TImage>()->getHeight())
                               : "null");
        break;
      }
      case RES_SECTION_FONTS: {
        TRef font(reader->readFont(id, false));
        note(section, id, className(font.get()));
        break;
      }
      case RES_SECTION_STRINGS: {
        TString s;
        reader->readString(s, id, true);
        note(section, id, s.c_str());
        break;
      }
      case RES_SECTION_DATA: {
        int size = 0;
        uint8_t* data = reader->readData(id, size);
        // The size is passed along because the data may contain zero bytes, which would otherwise
        // cut the text short.
        note(section, id, data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)) : "null");
        delete[] data;
        break;
      }
      case RES_SECTION_INT_ARRAYS: {
        int count = 0;
        uint32_t* values = reader->readIntArray(id, count);
        std::string text;
        // A failed read may leave count unset, so values is tested first. An empty array notes an
        // empty text, a failed one "null".
        for (int i = 0; values && i < count; ++i) text += std::to_string(values[i]) + ",";
        note(section, id, values ? text : "null");
        delete[] values;
        break;
      }
      case RES_SECTION_STRING_ARRAYS: {
        int count = 0;
        TString* texts = reader->readStringArray(id, count);
        std::string text;
        for (int i = 0; texts && i < count; ++i) text += std::string(texts[i].c_str()) + ",";
        note(section, id, texts ? text : "null");
        delete[] texts;
        break;
      }
      case RES_SECTION_UIS: {
        TRef ui(reader->readUi(id, false, nullptr));
        note(section, id, className(ui.get()));
        break;
      }
      // A section type without a case is neither read nor noted.
      default:
        break;
    }
  }
  return true;
}

}  // namespace restest
