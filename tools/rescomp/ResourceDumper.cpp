/*
 * Turns the bytes of a resource file into readable text and stops at the first damage that makes
 * further reading impossible. The header is read first, then the section directory, then each
 * section's record table, and each record is decoded by its section type. Decoding pulls bytes
 * through a reader that moves forward as fields are read, so the order of the reads is the file
 * format and must not change. Field, flag and class descriptions come from shared tables, which
 * drive the look and component printers. Text is appended as it is produced, so a damaged file
 * still yields everything printed before the fault.
 */
#include "ResourceDumper.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "ByteReader.h"
#include "ResourceTables.h"
#include "host/CodePage.h"

namespace rescomp {
namespace {

// Thrown when the bytes contradict the format. ResourceDumper::dump catches it and makes its
// message the last line of the output.
struct Damaged : std::runtime_error {
  explicit Damaged(const std::string& m) : std::runtime_error(m) {}
};

std::string hex32(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// FNV-1a, 32 bits: xor first, then multiply, with unsigned wraparound. The loop takes unsigned
// char because a signed byte of 0x80 or more would sign-extend and change the hash. It stands in
// for data too long to print, so two dumps can still be compared.
uint32_t fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// CP949 text shown as a quoted UTF-8 string with escapes.
std::string quote(const std::string& cp949) {
  std::string utf8 = host::cp949ToUtf8(cp949);
  std::string out = "\"";
  // Escaping works on the UTF-8 bytes. Bytes of 0x80 and above match no escape case and pass
  // through, so multi-byte characters stay whole.
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Used for references where id 0 means there is none. A ResourceId field goes straight to hex32
// instead and shows 0x00000000.
std::string refText(uint32_t id) { return id ? hex32(id) : "none"; }

// Reads exactly one value of the given form and leaves the reader just past it. A wrong width here
// would shift every later field of the record.
std::string fieldText(FieldType type, ByteReader& r) {
  std::ostringstream s;
  switch (type) {
    case FieldType::U8: s << r.u8(); break;
    case FieldType::Bool: s << (r.u8() ? "true" : "false"); break;
    case FieldType::I16: s << r.i16(); break;
    // Shown signed, so 0xFFFFFFFF prints as -1.
    case FieldType::U32: s << static_cast<int32_t>(r.u32()); break;
    case FieldType::ResourceId: s << hex32(r.u32()); break;
    case FieldType::Color: {
      char buf[16];
      uint32_t v = r.u32();
      // Values that fit in 24 bits print in the short form, 0x00FF00 as #00FF00. Anything with a
      // bit set in the top byte prints all eight digits, so that byte is not lost.
      std::snprintf(buf, sizeof buf, v <= 0xFFFFFF ? "#%06X" : "0x%08X", v);
      s << buf;
      break;
    }
    case FieldType::KeyCode: {
      uint32_t v = r.u32();
      std::string name = keyCodeName(v);
      if (name.empty()) s << static_cast<int32_t>(v);
      else s << name;
      break;
    }
    case FieldType::Rect16: {
      // Each read has its own declarator, which fixes the order of the reads. The multi-value
      // cases below do the same.
      uint32_t a = r.u16(), b = r.u16(), c = r.u16(), d = r.u16();
      s << a << ' ' << b << ' ' << c << ' ' << d;
      break;
    }
    case FieldType::Rect:
    case FieldType::Insets: {
      int32_t a = r.u32(), b = r.u32(), c = r.u32(), d = r.u32();
      s << a << ' ' << b << ' ' << c << ' ' << d;
      break;
    }
    case FieldType::Point:
    case FieldType::Size: {
      int32_t a = r.u32(), b = r.u32();
      s << a << ' ' << b;
      break;
    }
    // A flag byte picks the form: 0 means an inline string follows, anything else means an id
    // follows. An id of 0 is in turn followed by an inline string, printed after "@0" to tell it
    // from the flag 0 form.
    case FieldType::StringRef: {
      uint32_t flag = r.u8();
      if (flag == 0) {
        s << quote(r.inlineString());
      } else {
        uint32_t id = r.u32();
        if (id) s << '@' << hex32(id);
        else s << "@0 " << quote(r.inlineString());
      }
      break;
    }
    case FieldType::InlineString: s << quote(r.inlineString()); break;
    case FieldType::ImageRef:
    case FieldType::FontRef: s << refText(r.u32()); break;
    case FieldType::ImageBackground: {
      uint32_t id = r.u32();
      int32_t l = r.i16(), rt = r.i16(), t = r.i16(), b = r.i16();
      s << refText(id) << " margins " << l << ' ' << rt << ' ' << t << ' ' << b;
      break;
    }
  }
  return s.str();
}

// Reads one list item: its fields lie back to back with no tags between them, so the order of the
// definitions is the order of the bytes.
std::string fieldsText(std::span<const FieldDef> fields, ByteReader& r) {
  std::string s;
  for (const FieldDef& f : fields) {
    if (!s.empty()) s += ' ';
    s += f.name;
    s += '=';
    s += fieldText(f.form, r);
  }
  return s;
}

// A look record's fields as the reader reads them: plain fields by form,
// counted ones as [items], embedded looks as name{fields}.
std::string lookText(const LookLayoutDef& layout, ByteReader& r) {
  std::string s;
  for (const restab::LookField* f : layoutFields(layout)) {
    if (!s.empty()) s += ' ';
    s += f->name;
    // An embedded look has no count or marker of its own in the data. Its fields simply continue
    // the stream, so the recursion shares the reader.
    if (f->embedded) {
      s += '{' + lookText(*f->embedded, r) + '}';
      continue;
    }
    s += '=';
    if (f->isPlain()) {
      s += fieldText(f->form, r);
      continue;
    }
    // The width of the count belongs to the field definition. Reading one byte where four are
    // stored would misplace all the items.
    const uint32_t n = f->count == CountType::U8 ? r.u8() : r.u32();
    s += '[';
    for (uint32_t i = 0; i < n; ++i) {
      if (i) s += ' ';
      s += fieldText(f->form, r);
    }
    s += ']';
  }
  return s;
}

// Prints at most 256 bytes, 16 to a line. For 300 bytes that gives 16 lines and then "... 44 more
// bytes".
void hexLines(const std::string& bytes, const std::string& indent, std::string& out) {
  const size_t shown = bytes.size() > 256 ? 256 : bytes.size();
  for (size_t i = 0; i < shown; i += 16) {
    out += indent;
    for (size_t k = i; k < i + 16 && k < shown; ++k) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[k]));
      if (k > i) out += ' ';
      out += buf;
    }
    out += '\n';
  }
  // The hash covers all the bytes, not just the hidden ones, so a change anywhere shows up in it.
  if (shown < bytes.size())
    out += indent + "... " + std::to_string(bytes.size() - shown) + " more bytes, fnv1a " + hex32(fnv1a(bytes)) + "\n";
}

class Dumper {
 public:
  // Bounds the recursion of component(), whose nesting is dictated by the file. The root is depth
  // 1, so 64 levels are accepted and the 65th throws.
  static constexpr int kMaxDepth = 64;

  Dumper(const std::string& file, std::string& out) : file_(file), out_(out) {}

  void run() {
    // 28 is the sum of the reads below: 8 bytes, four 32-bit words and two 16-bit values.
    if (file_.size() < 28) throw Damaged("file shorter than its 28-byte header");
    ByteReader h(file_, 0, file_.size());
    h.bytes(8);
    uint32_t fileId = h.u32(), headerSize = h.u32(), fileSize = h.u32();
    h.u32();
    int32_t dirOffset = h.i16(), dirLength = h.i16();
    line("file id " + std::to_string(static_cast<int16_t>(fileId)) + ", header size " + std::to_string(headerSize) +
         ", file size " + std::to_string(fileSize));
    // Only reported, not fatal, because the bounds checks use the real length of the file.
    if (fileSize != file_.size())
      line("  file size field differs from the file's length " + std::to_string(file_.size()));
    if (headerSize > file_.size()) throw Damaged("header size beyond the end of the file");
    // Both values come from 16-bit fields, so their sum cannot overflow an int. Negatives are
    // rejected first because the cast would turn them into huge offsets.
    if (dirOffset < 0 || dirLength < 0 || static_cast<uint32_t>(dirOffset + dirLength) > headerSize)
      throw Damaged("section directory outside the header");
    line("directory at " + std::to_string(dirOffset) + ", " + std::to_string(dirLength / 12) + " sections");
    // Only whole 12-byte entries are read: a directory length of 40 gives 3 entries and the last 4
    // bytes are ignored.
    ByteReader d(file_, dirOffset, dirOffset + (dirLength / 12) * 12);
    // Being a map, it also makes the sections print in order of type, whatever their order in the
    // directory.
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> tables;  // a later entry replaces an earlier one
    for (int i = 0; i < dirLength / 12; ++i) {
      uint32_t type = d.u32(), offset = d.u32(), count = d.u32();
      line("  section " + std::to_string(type) + " " + sectionName(type) + ": table at " + std::to_string(offset) +
           ", " + std::to_string(count) + " records");
      if (type > 8) throw Damaged("section type " + std::to_string(type) + " has no reader");
      // Computed in 64 bits because a 32-bit product can wrap: a count of 0x15555556 times 12
      // would become 8 and pass. Once this holds, the 32-bit arithmetic that builds the table
      // reader below cannot wrap either.
      if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * 12 > headerSize)
        throw Damaged("record table of section " + std::to_string(type) + " outside the header");
      tables[type] = {offset, count};
    }
    for (const auto& [type, table] : tables) {
      line("");
      line("section " + std::to_string(type) + " " + sectionName(type));
      ByteReader t(file_, table.first, table.first + table.second * 12);
      for (uint32_t i = 0; i < table.second; ++i) {
        uint32_t id = t.u32(), offset = t.u32(), size = t.u32();
        line("record " + hex32(id) + " at " + std::to_string(offset) + ", " + std::to_string(size) + " bytes");
        // Checked after the record's line is printed, so the output shows which record is at
        // fault. The cast keeps offset plus size from wrapping.
        if (static_cast<uint64_t>(offset) + size > file_.size()) throw Damaged("record data beyond the end of the file");
        dumpRecord(type, offset, size);
      }
    }
  }

 private:
  static const char* sectionName(uint32_t type) {
    static const char* kNames[] = {"components", "images", "fonts", "strings", "(none)",
                                   "data", "int arrays", "string arrays", "looks"};
    return type <= 8 ? kNames[type] : "(unknown)";
  }

  void line(const std::string& s) { out_ += s + "\n"; }

  // Bytes remaining after a decoded record mean that its layout and its stored size disagree. They
  // are reported and the dump goes on.
  void leftOver(const ByteReader& r) {
    if (r.remaining()) line("  " + std::to_string(r.remaining()) + " bytes left over");
  }

  // The reader ends where the record ends, so a field that runs past it counts as data ending
  // early instead of taking bytes from whatever follows. The cases that need the raw bytes use the
  // copy in rec.
  void dumpRecord(uint32_t type, uint32_t offset, uint32_t size) {
    ByteReader r(file_, offset, static_cast<size_t>(offset) + size);
    std::string rec = file_.substr(offset, size);
    switch (type) {
      case 0:
        component(r, 1);
        leftOver(r);
        break;
      case 1: image(rec); break;
      case 2: {
        uint32_t kind = r.u32();
        // The face follows the kind word for every kind, so it is read before the kind is tested.
        // With an unknown kind the rest stays unread and leftOver reports its length.
        std::string face = quote(r.inlineString());
        if (kind == 0) {
          uint32_t unused = r.u32(), height = r.u32(), style = r.u32(), extra = r.u32();
          line("  font kind 0 face " + face + " height " + std::to_string(height) + " style " + std::to_string(style) +
               " extra " + std::to_string(static_cast<int32_t>(extra)) + " unused " + std::to_string(unused));
        } else if (kind == 1) {
          int32_t code = r.u32();
          uint32_t style = r.u32();
          line("  font kind 1 face " + face + " size " + std::to_string(code) + " style " + std::to_string(style));
        } else {
          line("  font kind " + std::to_string(kind) + " (no font) face " + face);
        }
        leftOver(r);
        break;
      }
      case 3:
        line("  " + quote(r.inlineString()));
        leftOver(r);
        break;
      case 5:
        hexLines(rec, "  ", out_);
        break;
      case 6: {
        uint32_t n = r.u32();
        std::string s = "  " + std::to_string(n) + " values:";
        // The count is taken from the file, and the end of the record stops the loop if it is too
        // large. The line is printed only after all values are read, so a short array shows none
        // of them; string arrays print one by one.
        for (uint32_t i = 0; i < n; ++i) s += " " + std::to_string(static_cast<int32_t>(r.u32()));
        line(s);
        leftOver(r);
        break;
      }
      case 7: {
        uint32_t n = r.u32();
        line("  " + std::to_string(n) + " strings");
        for (uint32_t i = 0; i < n; ++i) line("    " + quote(r.inlineString()));
        leftOver(r);
        break;
      }
      case 8: {
        uint32_t word = r.u32();
        // The type id is the low 22 bits, so 0x00400005 gives type 5. Component type words are
        // masked the same way.
        int typeId = static_cast<int>(word & 0x3FFFFF);
        const LookClassDef* look = findLookByType(typeId);
        line("  look type " + std::to_string(typeId) + (look ? std::string(" ") + look->className : " (unknown)"));
        if (look && lookRecordDefined(*look)) {
          line("    " + lookText(*look->layout, r));
          leftOver(r);
        } else {
          // Without a defined layout the fields cannot be told apart, so everything after the type
          // word is shown as hex.
          hexLines(file_.substr(r.pos(), r.remaining()), "    ", out_);
        }
        break;
      }
      default: hexLines(rec, "  ", out_); break;
    }
  }

  void image(const std::string& rec) {
    // A RAW record starts with 16 bytes: the three letters, a format character and three 32-bit
    // words. The size test comes before any of them is read.
    if (rec.rfind("RAW", 0) == 0 && rec.size() >= 16) {
      ByteReader r(rec, 4, rec.size());
      uint32_t w = r.u32(), h = r.u32(), total = r.u32();
      char format = rec[3];
      line(std::string("  RAW '") + format + "' " + std::to_string(w) + "x" + std::to_string(h) + ", total " +
           std::to_string(total));
      uint64_t n = static_cast<uint64_t>(w) * h;
      // Dividing the space available avoids doubling n, which could overflow. A 20-byte record has
      // room for (20 - 16) / 2 = 2 pixels.
      if (n > (rec.size() - 16) / 2) throw Damaged("RAW pixels beyond the record");
      std::string pixels = rec.substr(16, static_cast<size_t>(n * 2));
      // The second plane starts at the next multiple of 4 after the 2-byte pixels. Three pixels
      // take 6 bytes, rounded up to 8, so it starts at 24; four pixels take 8 and also give 24.
      size_t planeOffset = 16 + ((static_cast<size_t>(n) * 2 + 3) & ~static_cast<size_t>(3));
      std::string plane = planeOffset < rec.size() ? rec.substr(planeOffset) : std::string();
      // Small images, up to 64 pixels such as 8x8, are printed in full; larger ones are reduced to
      // hashes.
      if (n <= 64) {
        for (uint32_t y = 0; y < h; ++y) {
          std::string s = "    ";
          for (uint32_t x = 0; x < w; ++x) {
            size_t i = (static_cast<size_t>(y) * w + x) * 2;
            char buf[8];
            // Pixels are stored low byte first: the bytes 34 12 print as 1234.
            std::snprintf(buf, sizeof buf, "%04X",
                          static_cast<unsigned char>(pixels[i]) | (static_cast<unsigned char>(pixels[i + 1]) << 8));
            if (x) s += ' ';
            s += buf;
          }
          line(s);
        }
        if (format != '0') {
          line(format == '1' ? "    mask:" : "    levels:");
          hexLines(plane, "      ", out_);
        }
      } else {
        line("    pixels fnv1a " + hex32(fnv1a(pixels)) +
             (format != '0' ? ", plane fnv1a " + hex32(fnv1a(plane)) : std::string()));
      }
      if (total != rec.size()) line("  total size differs from the record size " + std::to_string(rec.size()));
      return;
    }
    auto be32 = [&](size_t at) {
      return static_cast<uint32_t>(static_cast<unsigned char>(rec[at])) << 24 |
             static_cast<unsigned char>(rec[at + 1]) << 16 | static_cast<unsigned char>(rec[at + 2]) << 8 |
             static_cast<unsigned char>(rec[at + 3]);
    };
    // PNG keeps its width and height big-endian at offsets 16 and 20, after the signature and the
    // IHDR chunk's length and name. The 24-byte minimum covers both reads.
    if (rec.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && rec.size() >= 24) {
      line("  PNG " + std::to_string(be32(16)) + "x" + std::to_string(be32(20)) + ", " + std::to_string(rec.size()) +
           " bytes, fnv1a " + hex32(fnv1a(rec)));
    } else if ((rec.rfind("GIF87a", 0) == 0 || rec.rfind("GIF89a", 0) == 0) && rec.size() >= 10) {
      // GIF stores its size as two little-endian 16-bit values right after the six-byte signature.
      uint32_t w = static_cast<unsigned char>(rec[6]) | static_cast<unsigned char>(rec[7]) << 8;
      uint32_t h = static_cast<unsigned char>(rec[8]) | static_cast<unsigned char>(rec[9]) << 8;
      line("  GIF " + std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(rec.size()) +
           " bytes, fnv1a " + hex32(fnv1a(rec)));
    } else {
      line("  encoded image, " + std::to_string(rec.size()) + " bytes, fnv1a " + hex32(fnv1a(rec)));
    }
  }

  // One component record and its children, read as the record reader reads
  // it: three header pairs, the optional look id, the property stream level
  // by level, then the child records.
  void component(ByteReader& r, int depth) {
    if (depth > kMaxDepth) throw Damaged("components nested deeper than " + std::to_string(kMaxDepth));
    const std::string in(static_cast<size_t>(depth) * 2, ' ');
    uint32_t typeWord = 0, children = 0, flags = 0;
    // The three pairs may come in any order, and a missing one leaves its value at 0. An unknown
    // tag uses up one of the three turns and is taken without a value.
    for (int i = 0; i < 3; ++i) {
      uint32_t tag = r.u32();
      if (tag == 0) typeWord = r.u32();
      else if (tag == 1) children = r.u32();
      else if (tag == 2) flags = r.u32();
    }
    uint32_t ui = 0;
    // The ui id is optional. If the next word is not 3 it already belongs to the property stream,
    // so it is put back.
    if (r.u32() == 3) ui = r.u32();
    else r.stepBack(4);
    const int typeId = static_cast<int>(typeWord & 0x3FFFFF);
    const ComponentClassDef* cls = findComponentByType(typeId);
    // Fatal, because without the class's levels the length of the properties is unknown, and so is
    // where the children begin.
    if (!cls) throw Damaged("component type " + std::to_string(typeId) + " has no reader");
    std::string named;
    for (const LevelDef* l : cls->chain)
      for (const FlagDef& f : l->flags)
        if (flags & (1u << f.bit)) named += std::string(" ") + f.name;
    line(in + cls->element + " (type " + std::to_string(typeId) + "), " + std::to_string(children) +
         " children, flags " + hex32(flags) + (named.empty() ? "" : " (" + named.substr(1) + ")") +
         (ui ? ", ui " + hex32(ui) : ""));

    // Levels take turns on one stream of tags in chain order. A tag above a level's rangeEnd is
    // put back for the next level: with ranges ending at 10 and 20, tag 15 is returned by the
    // first and read by the second. Tag -1 is tested first and ends the stream for all remaining
    // levels.
    bool ended = false;
    for (const LevelDef* l : cls->chain) {
      if (!l->runsLoop || ended) continue;
      for (;;) {
        int32_t tag = static_cast<int32_t>(r.u32());
        if (tag == -1) {
          ended = true;
          break;
        }
        if (tag > l->rangeEnd) {
          r.stepBack(4);
          break;
        }
        const TagDef* def = nullptr;
        for (const TagDef& t : l->tags)
          if (t.tag == tag) def = &t;
        // No value is skipped, since its size is unknown. The word after it is taken as the next
        // tag.
        if (!def) {
          line(in + "  " + std::to_string(tag) + " (" + l->name + ": no such tag, consumed alone)");
          continue;
        }
        if (!def->isList()) {
          line(in + "  " + std::to_string(tag) + " " + def->name + " = " + fieldText(def->form, r));
          continue;
        }
        uint32_t n = def->count == CountType::U8 ? r.u8() : r.u32();
        line(in + "  " + std::to_string(tag) + " " + def->name + ": " + std::to_string(n));
        for (uint32_t i = 0; i < n; ++i) line(in + "    " + def->itemElement + " " + fieldsText(def->itemFields, r));
      }
    }
    if (!ended) {
      // Reached when the last level that reads tags put one back, so reading again gets that same
      // tag for the message.
      int32_t tag = static_cast<int32_t>(r.u32());
      throw Damaged("tag " + std::to_string(tag) + " is read by no level of " + cls->element);
    }
    line(in + "  -1 end");
    // Children follow their parent's end tag directly, each with its own descendants before the
    // next sibling, so one shared reader walks the whole tree.
    for (uint32_t i = 0; i < children; ++i) component(r, depth + 1);
  }

  // Both are references, so the file bytes and the output string must outlive the Dumper.
  const std::string& file_;
  std::string& out_;
};

}  // namespace

// Appends to out without clearing it. False means the dump stopped early: what was printed before
// stays, followed by a line giving the reason. Exceptions other than these two types pass through
// to the caller.
bool ResourceDumper::dump(const std::string& file, std::string& out) {
  try {
    Dumper(file, out).run();
    return true;
  } catch (const ByteReader::End&) {
    out += "damaged: record data ends early\n";
  } catch (const Damaged& e) {
    out += std::string("damaged: ") + e.what() + "\n";
  }
  return false;
}

}  // namespace rescomp
