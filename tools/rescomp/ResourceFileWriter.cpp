/*
 * Collects records by section, then turns them into one byte string. Everything is sized before
 * the first byte is written, because the header and tables come first yet hold offsets to what
 * follows. Sections come out in ascending number, as the map orders them.
 */
#include "ResourceFileWriter.h"

#include "ByteWriter.h"

namespace rescomp {

void ResourceFileWriter::add(int section, uint32_t id, std::string data) {
  sections_[section].push_back({id, std::move(data)});
}

std::string ResourceFileWriter::build(uint32_t fileId) const {
  const uint32_t directoryBytes = static_cast<uint32_t>(sections_.size() * 12);
  // Each directory entry and each record entry takes 12 bytes. Two sections with three records in
  // all give tables at 28 + 24 = 52 and data at 52 + 36 = 88.
  uint32_t tableOffset = kHeaderBytes + directoryBytes;
  uint32_t headerSize = tableOffset;
  for (const auto& [type, records] : sections_) headerSize += static_cast<uint32_t>(records.size() * 12);
  uint32_t fileSize = headerSize;
  for (const auto& [type, records] : sections_)
    for (const Record& r : records) fileSize += static_cast<uint32_t>(r.data.size());

  ByteWriter w;
  // Bytes 0-7 are not read; they mark the file for people and the dumper.
  w.bytes("QEVRES");
  w.u8(0);
  w.u8(1);
  w.u32(fileId);
  w.u32(headerSize);
  w.u32(fileSize);
  w.u32(0);
  w.i16(static_cast<int32_t>(kHeaderBytes));
  w.i16(static_cast<int32_t>(directoryBytes));
  for (const auto& [type, records] : sections_) {
    w.u32(static_cast<uint32_t>(type));
    w.u32(tableOffset);
    w.u32(static_cast<uint32_t>(records.size()));
    tableOffset += static_cast<uint32_t>(records.size() * 12);
  }
  // Must advance in the same order as the data loop below.
  uint32_t dataOffset = headerSize;
  for (const auto& [type, records] : sections_)
    for (const Record& r : records) {
      w.u32(r.id);
      w.u32(dataOffset);
      w.u32(static_cast<uint32_t>(r.data.size()));
      dataOffset += static_cast<uint32_t>(r.data.size());
    }
  for (const auto& [type, records] : sections_)
    for (const Record& r : records) w.bytes(r.data);
  return w.data();
}

}  // namespace rescomp
