#include "ResourceCompiler.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "ByteWriter.h"
#include "CompileError.h"
#include "RawImageConverter.h"
#include "ResourceFileWriter.h"
#include "ResourceTables.h"
#include "TextEncoder.h"
#include "ui/ComponentLevels.h"
#include "widgets/WidgetLevels.h"

namespace rescomp {
namespace {

constexpr uint32_t kMaxLocalId = 0x3FFFFF;
constexpr int kMaxFileId = 511;
constexpr size_t kMaxStringBytes = 65535;

// Tags and flags the compiler treats specially, by their readers' names.
constexpr int kTagComponentId = restab::kComponentLevel.tag("componentId");
constexpr int kTagMinBounds = restab::kComponentLevel.tag("minBounds");
constexpr int kTagMaxBounds = restab::kComponentLevel.tag("maxBounds");
constexpr int kFlagAutoSize = restab::kComponentLevel.flag("autoSize");
constexpr int kTagItemsPerPage = restab::kListLevel.tag("itemsPerPage");
constexpr int kFlagItemsPerPage = restab::kListLevel.flag("itemsPerPageEnabled");

enum class Kind { Component, Image, Font, String, Data, IntArray, StringArray, Look };

int sectionOf(Kind k) {
  switch (k) {
    case Kind::Component: return 0;
    case Kind::Image: return 1;
    case Kind::Font: return 2;
    case Kind::String: return 3;
    case Kind::Data: return 5;
    case Kind::IntArray: return 6;
    case Kind::StringArray: return 7;
    case Kind::Look: return 8;
  }
  return 0;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Component: return "component";
    case Kind::Image: return "image";
    case Kind::Font: return "font";
    case Kind::String: return "string";
    case Kind::Data: return "data";
    case Kind::IntArray: return "int array";
    case Kind::StringArray: return "string array";
    case Kind::Look: return "look";
  }
  return "?";
}

// "an image", "a font".
std::string aKind(Kind k) {
  std::string name = kindName(k);
  return (name[0] == 'i' ? "an " : "a ") + name;
}

std::optional<Kind> kindOfElement(const std::string& name) {
  if (name == "image") return Kind::Image;
  if (name == "font") return Kind::Font;
  if (name == "string") return Kind::String;
  if (name == "data") return Kind::Data;
  if (name == "ints") return Kind::IntArray;
  if (name == "strings") return Kind::StringArray;
  if (name == "look") return Kind::Look;
  if (findComponentByElement(name)) return Kind::Component;
  return std::nullopt;
}

struct Symbol {
  Kind kind;
  uint32_t id;
  bool raw = false;   // a RAW image block
  int lookType = 0;   // type id of a look record
};

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Splits on whitespace and commas.
std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Decimal or 0x hexadecimal, optionally negative.
bool parseInteger(const std::string& text, int64_t& value) {
  std::string s = trim(text);
  bool negative = false;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return false;
  }
  value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

bool isIdentifier(const std::string& s) {
  static const std::set<std::string> kKeywords = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
      "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const",
      "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return",
      "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
      "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
      "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
      "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
      "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
      "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
      "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
      "kFileId"};
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  if (s.find("__") != std::string::npos || (s[0] == '_' && s.size() > 1 && std::isupper(static_cast<unsigned char>(s[1]))))
    return false;
  return !kKeywords.count(s);
}

std::string hex32(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// One parsed source file with its line table.
struct Source {
  std::string path;
  std::string dir;   // with a trailing slash, or empty
  std::string stem;
  std::string text;
  pugi::xml_document doc;
  std::vector<size_t> lineStarts;

  int lineAt(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<size_t>(offset));
    return static_cast<int>(it - lineStarts.begin());
  }
  int line(const pugi::xml_node& n) const { return lineAt(n.offset_debug()); }
  [[noreturn]] void fail(const pugi::xml_node& n, const std::string& message) const {
    throw CompileError(path, line(n), message);
  }
};

std::unique_ptr<Source> loadSource(const std::string& path, const std::string& requester, int requesterLine) {
  auto src = std::make_unique<Source>();
  src->path = path;
  size_t slash = path.find_last_of('/');
  src->dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  src->stem = dot == std::string::npos ? base : base.substr(0, dot);
  if (!readFile(path, src->text)) throw CompileError(requester, requesterLine, "cannot read " + path);
  src->lineStarts.push_back(0);
  for (size_t i = 0; i < src->text.size(); ++i)
    if (src->text[i] == '\n') src->lineStarts.push_back(i + 1);
  pugi::xml_parse_result r = src->doc.load_buffer(src->text.data(), src->text.size(),
                                                   pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration,
                                                   pugi::encoding_utf8);
  if (!r) throw CompileError(path, src->lineAt(r.offset), std::string("XML: ") + r.description());
  for (pugi::xml_node n : src->doc.children())
    if (n.type() == pugi::node_declaration) {
      std::string enc = n.attribute("encoding").value();
      for (char& c : enc) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!enc.empty() && enc != "utf-8" && enc != "utf8")
        throw CompileError(path, src->line(n), "sources are UTF-8, not " + std::string(n.attribute("encoding").value()));
    }
  pugi::xml_node root = src->doc.document_element();
  if (std::string(root.name()) != "resources") src->fail(root, "the root element must be <resources>");
  if (!isIdentifier(src->stem))
    throw CompileError(path, 0, "the file name '" + src->stem + "' is not a C++ identifier");
  return src;
}

// The names and ids of one source file.
struct FileSymbols {
  std::string stem;
  int fileId = 0;
  std::map<std::string, Symbol> byName;
  std::vector<std::string> order;             // names in source order
  std::map<const void*, uint32_t> nodeIds;    // element -> full id
};

struct Definition {
  pugi::xml_node node;
  Kind kind;
};

void collectComponent(const Source& src, pugi::xml_node node, std::vector<Definition>& defs) {
  defs.push_back({node, Kind::Component});
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && findComponentByElement(child.name()))
      collectComponent(src, child, defs);
}

FileSymbols collectSymbols(const Source& src) {
  FileSymbols fs;
  fs.stem = src.stem;
  pugi::xml_node root = src.doc.document_element();
  pugi::xml_attribute fid = root.attribute("fileId");
  int64_t v = 0;
  if (!fid) src.fail(root, "<resources> needs a fileId (0 to 511)");
  if (!parseInteger(fid.value(), v) || v < 0 || v > kMaxFileId)
    src.fail(root, std::string("file id ") + fid.value() + " out of range (0 to 511)");
  fs.fileId = static_cast<int>(v);
  for (pugi::xml_attribute a : root.attributes())
    if (std::string(a.name()) != "fileId") src.fail(root, std::string("unknown attribute '") + a.name() + "' on <resources>");

  std::vector<Definition> defs;
  for (pugi::xml_node n : root.children()) {
    if (n.type() != pugi::node_element) continue;
    std::string name = n.name();
    if (name == "import") continue;
    std::optional<Kind> k = kindOfElement(name);
    if (!k) src.fail(n, "unknown element <" + name + ">");
    if (*k == Kind::Component) collectComponent(src, n, defs);
    else defs.push_back({n, *k});
  }

  // Explicit ids first, so that the ids given to the others avoid them.
  std::map<int, std::set<uint32_t>> usedBySection;
  std::set<uint32_t> usedAnywhere;
  std::map<const void*, uint32_t> local;
  for (const Definition& d : defs) {
    pugi::xml_attribute ida = d.node.attribute("id");
    if (!ida) continue;
    int64_t id = 0;
    if (!parseInteger(ida.value(), id) || id < 1 || id > kMaxLocalId)
      src.fail(d.node, std::string("id ") + ida.value() + " out of range (1 to 4194303)");
    if (!usedBySection[sectionOf(d.kind)].insert(static_cast<uint32_t>(id)).second)
      src.fail(d.node, std::string("id ") + ida.value() + " is used twice for " + aKind(d.kind));
    usedAnywhere.insert(static_cast<uint32_t>(id));
    local[d.node.internal_object()] = static_cast<uint32_t>(id);
  }
  uint32_t next = 1;
  for (const Definition& d : defs) {
    bool topLevel = d.node.parent() == root;
    pugi::xml_attribute na = d.node.attribute("name");
    if (!na && !d.node.attribute("id") && !topLevel) continue;  // an unnamed child component
    if (!na && topLevel) src.fail(d.node, "<" + std::string(d.node.name()) + "> needs a name");
    uint32_t id;
    auto it = local.find(d.node.internal_object());
    if (it != local.end()) {
      id = it->second;
    } else {
      while (usedAnywhere.count(next)) ++next;
      if (next > kMaxLocalId) src.fail(d.node, "more ids than a file can hold");
      id = next++;
      usedAnywhere.insert(id);
    }
    uint32_t full = (static_cast<uint32_t>(fs.fileId) << 22) | id;
    fs.nodeIds[d.node.internal_object()] = full;
    if (!na) continue;
    std::string name = na.value();
    if (!isIdentifier(name)) src.fail(d.node, "name '" + name + "' is not a C++ identifier");
    Symbol sym{d.kind, full};
    if (d.kind == Kind::Image) sym.raw = d.node.attribute("raw");
    if (d.kind == Kind::Look)
      if (const LookClassDef* look = findLookByName(d.node.attribute("class").value())) sym.lookType = look->typeId;
    if (!fs.byName.emplace(name, sym).second) src.fail(d.node, "name '" + name + "' is defined twice");
    fs.order.push_back(name);
  }
  return fs;
}

class Compiler {
 public:
  explicit Compiler(const std::string& path) : src_(loadSource(path, path, 0)) {
    inputs_.push_back(path);
  }

  CompileOutput run() {
    self_ = collectSymbols(*src_);
    pugi::xml_node root = src_->doc.document_element();
    for (pugi::xml_node n : root.children("import")) loadImport(n);

    for (pugi::xml_node n : root.children()) {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        if (!trim(n.value()).empty()) src_->fail(n.parent(), "text is not allowed in <resources>");
        continue;
      }
      if (n.type() != pugi::node_element) continue;
      std::string name = n.name();
      if (name == "import") continue;
      Kind k = *kindOfElement(name);
      ByteWriter w;
      switch (k) {
        case Kind::Component: compileComponent(n, *findComponentByElement(name), w); break;
        case Kind::Image: compileImage(n, w); break;
        case Kind::Font: compileFont(n, w); break;
        case Kind::String: compileString(n, w); break;
        case Kind::Data: compileData(n, w); break;
        case Kind::IntArray: compileInts(n, w); break;
        case Kind::StringArray: compileStrings(n, w); break;
        case Kind::Look: compileLook(n, w); break;
      }
      file_.add(sectionOf(k), idOf(n), w.data());
    }
    CompileOutput out;
    out.resourceFile = file_.build(static_cast<uint32_t>(self_.fileId));
    out.idsHeader = idsHeader();
    out.inputs = inputs_;
    return out;
  }

 private:
  uint32_t idOf(const pugi::xml_node& n) const {
    auto it = self_.nodeIds.find(n.internal_object());
    return it == self_.nodeIds.end() ? 0 : it->second;
  }

  [[noreturn]] void fail(const pugi::xml_node& n, const std::string& message) const { src_->fail(n, message); }

  // A path inside the source's folder: relative, without "..".
  std::string localPath(const pugi::xml_node& n, const std::string& rel) {
    if (rel.empty()) fail(n, "empty file path");
    if (rel[0] == '/') fail(n, "file path '" + rel + "' must be relative to the source's folder");
    for (const std::string& part : tokensBy(rel, '/'))
      if (part == "..") fail(n, "file path '" + rel + "' must not leave the source's folder");
    std::string p = src_->dir + rel;
    if (std::find(inputs_.begin(), inputs_.end(), p) == inputs_.end()) inputs_.push_back(p);
    return p;
  }

  static std::vector<std::string> tokensBy(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
      if (c == sep) {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    out.push_back(cur);
    return out;
  }

  void loadImport(const pugi::xml_node& n) {
    for (pugi::xml_attribute a : n.attributes())
      if (std::string(a.name()) != "src") fail(n, std::string("unknown attribute '") + a.name() + "' on <import>");
    std::string path = localPath(n, n.attribute("src").value());
    std::unique_ptr<Source> other = loadSource(path, src_->path, src_->line(n));
    FileSymbols fs = collectSymbols(*other);
    if (fs.fileId == self_.fileId) fail(n, "imported file " + path + " has this file's id " + std::to_string(fs.fileId));
    for (const auto& [stem, imported] : imports_) {
      if (stem == fs.stem) fail(n, "file " + stem + " is imported twice");
      if (imported.fileId == fs.fileId) fail(n, "imported files " + stem + " and " + fs.stem + " have the same file id");
    }
    std::string stem = fs.stem;
    imports_.emplace(stem, std::move(fs));
  }

  // Resolves a name ("Logo", "Common.Logo") or a numeric id to an id of the
  // wanted kind. Empty text answers 0.
  uint32_t resolve(const pugi::xml_node& n, const std::string& text, Kind wanted, const Symbol** found = nullptr) {
    std::string t = trim(text);
    if (found) *found = nullptr;
    if (t.empty()) return 0;
    if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+') {
      int64_t v = 0;
      if (!parseInteger(t, v) || v < 0 || v > 0xFFFFFFFFll) fail(n, "'" + t + "' is not a resource id");
      if (v > 0x7FFFFFFFll) fail(n, "resource id " + t + " out of range (file id above 511)");
      return static_cast<uint32_t>(v);
    }
    const FileSymbols* fs = &self_;
    std::string name = t;
    size_t dot = t.find('.');
    if (dot != std::string::npos) {
      auto it = imports_.find(t.substr(0, dot));
      if (it == imports_.end()) fail(n, "undefined " + std::string(kindName(wanted)) + " '" + t + "': no import named " + t.substr(0, dot));
      fs = &it->second;
      name = t.substr(dot + 1);
    }
    auto it = fs->byName.find(name);
    if (it == fs->byName.end()) fail(n, "undefined " + std::string(kindName(wanted)) + " '" + t + "'");
    if (it->second.kind != wanted)
      fail(n, "'" + t + "' is " + aKind(it->second.kind) + ", not " + aKind(wanted));
    if (found) *found = &it->second;
    return it->second.id;
  }

  std::string cp949(const pugi::xml_node& n, const std::string& utf8) {
    std::string out, error;
    if (!TextEncoder::toCp949(utf8, out, error)) fail(n, error);
    if (out.size() > kMaxStringBytes) fail(n, "text longer than 65535 bytes");
    return out;
  }

  int64_t integer(const pugi::xml_node& n, const std::string& what, const std::string& text, int64_t lo, int64_t hi) {
    int64_t v = 0;
    if (!parseInteger(text, v)) fail(n, what + ": '" + text + "' is not a number");
    if (v < lo || v > hi)
      fail(n, what + ": " + trim(text) + " out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return v;
  }

  std::vector<int64_t> numbers(const pugi::xml_node& n, const std::string& what, const std::string& text, size_t count,
                               int64_t lo, int64_t hi) {
    std::vector<std::string> parts = tokens(text);
    if (parts.size() != count) fail(n, what + ": expected " + std::to_string(count) + " numbers");
    std::vector<int64_t> out;
    for (const std::string& p : parts) out.push_back(integer(n, what, p, lo, hi));
    return out;
  }

  void writeField(const pugi::xml_node& n, const std::string& what, FieldType type, const std::string& text, ByteWriter& w) {
    switch (type) {
      case FieldType::U8: w.u8(static_cast<uint32_t>(integer(n, what, text, 0, 255))); break;
      case FieldType::Bool: {
        std::string t = trim(text);
        if (t == "true" || t == "1" || t == "yes") w.u8(1);
        else if (t == "false" || t == "0" || t == "no") w.u8(0);
        else fail(n, what + ": '" + t + "' is not true or false");
        break;
      }
      case FieldType::I16: w.i16(static_cast<int32_t>(integer(n, what, text, -32768, 32767))); break;
      case FieldType::U32: w.u32(static_cast<uint32_t>(integer(n, what, text, INT32_MIN, UINT32_MAX))); break;
      case FieldType::ResourceId: w.u32(static_cast<uint32_t>(integer(n, what, text, 0, 0x7FFFFFFF))); break;
      case FieldType::Color: {
        std::string t = trim(text);
        if (!t.empty() && t[0] == '#') t = "0x" + t.substr(1);
        w.u32(static_cast<uint32_t>(integer(n, what, t, 0, 0xFFFFFF)));
        break;
      }
      case FieldType::KeyCode: {
        uint32_t code = 0;
        if (!keyCodeFromName(trim(text), code)) code = static_cast<uint32_t>(integer(n, what, text, INT32_MIN, UINT32_MAX));
        w.u32(code);
        break;
      }
      case FieldType::Rect16:
        for (int64_t v : numbers(n, what, text, 4, 0, 65535)) w.u16(static_cast<uint32_t>(v));
        break;
      case FieldType::Rect:
      case FieldType::Insets:
        for (int64_t v : numbers(n, what, text, 4, INT32_MIN, INT32_MAX)) w.u32(static_cast<uint32_t>(v));
        break;
      case FieldType::Point:
      case FieldType::Size:
        for (int64_t v : numbers(n, what, text, 2, INT32_MIN, INT32_MAX)) w.u32(static_cast<uint32_t>(v));
        break;
      case FieldType::StringRef: {
        // "@Name" refers to a string resource; "@@" starts a text with '@'.
        if (text.size() >= 1 && text[0] == '@' && !(text.size() >= 2 && text[1] == '@')) {
          uint32_t id = resolve(n, text.substr(1), Kind::String);
          if (id == 0) fail(n, what + ": string reference without a name");
          w.u8(1);
          w.u32(id);
        } else {
          w.u8(0);
          w.inlineString(cp949(n, text.rfind("@@", 0) == 0 ? text.substr(1) : text));
        }
        break;
      }
      case FieldType::InlineString: w.inlineString(cp949(n, text)); break;
      case FieldType::ImageRef: w.u32(resolve(n, text, Kind::Image)); break;
      case FieldType::FontRef: w.u32(resolve(n, text, Kind::Font)); break;
      case FieldType::ImageBackground: {
        std::vector<std::string> parts = tokens(text);
        if (parts.size() != 0 && parts.size() != 1 && parts.size() != 5)
          fail(n, what + ": expected an image name and optionally four margins (left right top bottom)");
        const Symbol* sym = nullptr;
        uint32_t id = parts.empty() ? 0 : resolve(n, parts[0], Kind::Image, &sym);
        if (sym && sym->raw)
          fail(n, what + ": RAW image '" + parts[0] + "' cannot be a background (backgrounds are encoded images)");
        w.u32(id);
        for (size_t i = 1; i <= 4; ++i)
          w.i16(parts.size() == 5 ? static_cast<int32_t>(integer(n, what, parts[i], -32768, 32767)) : 0);
        break;
      }
    }
  }

  // Writes the fields of one list item or look record from the attributes of
  // n; the attributes in skip are someone else's.
  void writeFields(const pugi::xml_node& n, std::span<const FieldDef> fields, const std::set<std::string>& skip,
                   ByteWriter& w) {
    for (pugi::xml_attribute a : n.attributes()) {
      std::string an = a.name();
      if (skip.count(an)) continue;
      bool known = std::any_of(fields.begin(), fields.end(), [&](const FieldDef& f) { return an == f.name; });
      if (!known) fail(n, "unknown attribute '" + an + "' on <" + n.name() + ">");
    }
    for (const FieldDef& f : fields) {
      pugi::xml_attribute a = n.attribute(f.name);
      if (!a && !f.defaultValue) fail(n, "<" + std::string(n.name()) + "> needs " + f.name);
      writeField(n, f.name, f.form, a ? a.value() : f.defaultValue, w);
    }
    for (pugi::xml_node c : n.children())
      if (c.type() == pugi::node_element || ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !trim(c.value()).empty()))
        fail(c.type() == pugi::node_element ? c : n, "<" + std::string(n.name()) + "> holds no content");
  }

  // One selected button per radio group: the reader would switch every one
  // but the last off again. A group is the RadioButton children of one
  // container, wherever they stand among the other children; list items
  // each sit in a row of their own, so a list's children form no group.
  void checkRadioGroup(const ComponentClassDef& cls, const std::vector<pugi::xml_node>& kids) {
    if (cls.listTemplates) return;
    const ComponentClassDef* radio = findComponentByElement("RadioButton");
    const TagDef* selected = radio ? findTagInChain(*radio, "selected") : nullptr;
    if (!selected) return;
    int firstLine = 0;
    for (const pugi::xml_node& c : kids) {
      if (findComponentByElement(c.name()) != radio) continue;
      pugi::xml_attribute a = c.attribute(selected->name);
      if (!a) continue;
      ByteWriter b;
      writeField(c, selected->name, FieldType::Bool, a.value(), b);
      if (!b.data()[0]) continue;
      if (firstLine)
        fail(c, "a second selected RadioButton in one group (the first is at line " + std::to_string(firstLine) +
                    "): one button of a group can be selected");
      firstLine = src_->line(c);
    }
  }

  void compileComponent(const pugi::xml_node& n, const ComponentClassDef& cls, ByteWriter& w) {
    const std::string cname = cls.element;
    uint32_t flags = 0;
    for (const LevelDef* l : cls.chain)
      for (const FlagDef& f : l->flags)
        if (f.defaultOn) flags |= 1u << f.bit;
    std::map<int, std::string> scalars;
    std::optional<uint32_t> ui;

    for (pugi::xml_attribute a : n.attributes()) {
      std::string an = a.name();
      if (an == "name" || an == "id") continue;
      if (an == "ui") {
        if (cls.lookTypeId == 0) fail(n, cname + " has no look record to name");
        const Symbol* sym = nullptr;
        uint32_t id = resolve(n, a.value(), Kind::Look, &sym);
        if (id == 0) fail(n, "ui: look name missing");
        if (static_cast<int>(id >> 22) != self_.fileId)
          fail(n, "ui: look '" + trim(a.value()) + "' lies in another file; a component names a look of its own file");
        if (sym && sym->lookType != cls.lookTypeId) {
          const LookClassDef* want = findLookByType(cls.lookTypeId);
          fail(n, "ui: look '" + trim(a.value()) + "' is not a " + (want ? want->className : "look of this class") +
                      " record, which " + cname + " reads");
        }
        ui = id;
        continue;
      }
      if (an == "flags") {
        flags |= static_cast<uint32_t>(integer(n, "flags", a.value(), 0, UINT32_MAX));
        continue;
      }
      bool done = false;
      for (const LevelDef* l : cls.chain)
        for (const FlagDef& f : l->flags)
          if (an == f.name) {
            ByteWriter b;
            writeField(n, an, FieldType::Bool, a.value(), b);
            if (b.data()[0]) flags |= 1u << f.bit;
            else flags &= ~(1u << f.bit);
            done = true;
          }
      if (done) continue;
      const TagDef* tag = findTagInChain(cls, an);
      if (tag && tag->tag == kTagComponentId) fail(n, "the component id comes from name or id");
      if (tag && tag->isList())
        fail(n, an + " (tag " + std::to_string(tag->tag) + ") is written as <" + tag->itemElement + "> elements");
      if (tag) {
        scalars[tag->tag] = a.value();
        continue;
      }
      const TagDef* other = nullptr;
      if (const ComponentClassDef* owner = findClassWithTag(an, &other))
        fail(n, an + " (tag " + std::to_string(other->tag) + ", read by " + owner->element +
                    ") is outside the reader chain of " + cname);
      fail(n, "unknown attribute '" + an + "' on " + cname);
    }

    // Values the reader reads and then drops unless a flag bit says otherwise.
    if ((scalars.count(kTagMinBounds) || scalars.count(kTagMaxBounds)) && !(flags & (1u << kFlagAutoSize)))
      fail(n, "minBounds and maxBounds take effect only with autoSize");
    if (cls.listTemplates && scalars.count(kTagItemsPerPage) && !(flags & (1u << kFlagItemsPerPage)))
      fail(n, "itemsPerPage takes effect only with itemsPerPageEnabled");

    std::vector<pugi::xml_node> kids;
    std::map<int, std::vector<pugi::xml_node>> items;
    for (pugi::xml_node c : n.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        if (!trim(c.value()).empty()) fail(n, "text is not allowed in <" + cname + ">");
        continue;
      }
      if (c.type() != pugi::node_element) continue;
      std::string en = c.name();
      if (findComponentByElement(en)) {
        if (!cls.hasChildren) fail(c, cname + " reads no child components");
        kids.push_back(c);
        continue;
      }
      const TagDef* listTag = nullptr;
      for (const LevelDef* l : cls.chain)
        for (const TagDef& t : l->tags)
          if (t.isList() && en == t.itemElement) listTag = &t;
      if (!listTag) fail(c, "<" + en + "> is neither a component nor a property element of " + cname);
      items[listTag->tag].push_back(c);
    }
    if (cls.listTemplates) {
      const TagDef* t = findTagInChain(cls, "templates");
      size_t templates = items[t->tag].size();
      if (templates != kids.size())
        fail(n, cname + " has " + std::to_string(kids.size()) + " children but " + std::to_string(templates) +
                    " templates (one <template> per child)");
    }
    checkRadioGroup(cls, kids);

    w.u32(0);
    w.u32(static_cast<uint32_t>(cls.typeId));
    w.u32(1);
    w.u32(static_cast<uint32_t>(kids.size()));
    w.u32(2);
    w.u32(flags);
    if (ui) {
      w.u32(3);
      w.u32(*ui);
    }
    const uint32_t componentId = idOf(n);
    for (const LevelDef* l : cls.chain) {
      for (const TagDef& t : l->tags) {
        if (t.tag == kTagComponentId) {
          if (componentId) {
            w.u32(static_cast<uint32_t>(kTagComponentId));
            w.u32(componentId);
          }
          continue;
        }
        if (t.isList()) {
          const std::vector<pugi::xml_node>& list = items[t.tag];
          if (list.empty()) continue;
          if (t.count == CountType::U8 && list.size() > 255)
            fail(list[255], std::string("at most 255 <") + t.itemElement + "> elements");
          w.u32(static_cast<uint32_t>(t.tag));
          if (t.count == CountType::U8) w.u8(static_cast<uint32_t>(list.size()));
          else w.u32(static_cast<uint32_t>(list.size()));
          for (const pugi::xml_node& item : list) writeFields(item, t.itemFields, {}, w);
          continue;
        }
        auto it = scalars.find(t.tag);
        if (it == scalars.end()) continue;
        w.u32(static_cast<uint32_t>(t.tag));
        writeField(n, t.name, t.form, it->second, w);
      }
    }
    w.u32(0xFFFFFFFFu);
    for (const pugi::xml_node& k : kids) compileComponent(k, *findComponentByElement(k.name()), w);
  }

  void onlyAttributes(const pugi::xml_node& n, const std::set<std::string>& allowed) {
    for (pugi::xml_attribute a : n.attributes())
      if (!allowed.count(a.name())) fail(n, std::string("unknown attribute '") + a.name() + "' on <" + n.name() + ">");
  }

  void noChildren(const pugi::xml_node& n) {
    for (pugi::xml_node c : n.children())
      if (c.type() == pugi::node_element) fail(c, "<" + std::string(n.name()) + "> holds no elements");
  }

  // All text inside n (character data and CDATA sections).
  std::string textOf(const pugi::xml_node& n) {
    std::string s;
    for (pugi::xml_node c : n.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
      else if (c.type() == pugi::node_element) fail(c, "<" + std::string(n.name()) + "> holds only text");
    }
    return s;
  }

  void compileImage(const pugi::xml_node& n, ByteWriter& w) {
    onlyAttributes(n, {"name", "id", "src", "raw"});
    noChildren(n);
    std::string path = localPath(n, n.attribute("src").value());
    std::string bytes;
    if (!readFile(path, bytes)) fail(n, "cannot read " + path);
    bool isPng = bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
    bool isGif = bytes.rfind("GIF87a", 0) == 0 || bytes.rfind("GIF89a", 0) == 0;
    if (!isPng && !isGif) fail(n, path + " is neither a PNG nor a GIF file");
    pugi::xml_attribute raw = n.attribute("raw");
    if (!raw) {
      w.bytes(bytes);
      return;
    }
    std::string format = raw.value();
    if (format != "0" && format != "1" && format != "2") fail(n, "raw: format must be 0, 1 or 2");
    if (!isPng) fail(n, "raw: only a PNG source can be turned into a RAW block");
    std::string block, error;
    if (!RawImageConverter::fromPng(bytes, format[0], block, error)) fail(n, path + ": " + error);
    w.bytes(block);
  }

  void compileFont(const pugi::xml_node& n, ByteWriter& w) {
    onlyAttributes(n, {"name", "id", "face", "height", "size", "style", "extra"});
    noChildren(n);
    pugi::xml_attribute face = n.attribute("face");
    if (!face) fail(n, "<font> needs a face");
    pugi::xml_attribute height = n.attribute("height"), size = n.attribute("size");
    if (!height == !size) fail(n, "<font> needs either a pixel height or a size code");
    uint32_t style = static_cast<uint32_t>(integer(n, "style", n.attribute("style").as_string("0"), 0, UINT32_MAX));
    if (height) {
      w.u32(0);
      w.inlineString(cp949(n, face.value()));
      w.u32(0);
      w.u32(static_cast<uint32_t>(integer(n, "height", height.value(), 1, 32767)));
      w.u32(style);
      w.u32(static_cast<uint32_t>(integer(n, "extra", n.attribute("extra").as_string("0"), INT32_MIN, UINT32_MAX)));
    } else {
      if (n.attribute("extra")) fail(n, "extra belongs to fonts with a pixel height");
      w.u32(1);
      w.inlineString(cp949(n, face.value()));
      w.u32(static_cast<uint32_t>(integer(n, "size", size.value(), INT32_MIN, INT32_MAX)));
      w.u32(style);
    }
  }

  void compileString(const pugi::xml_node& n, ByteWriter& w) {
    onlyAttributes(n, {"name", "id"});
    w.inlineString(cp949(n, textOf(n)));
  }

  void compileData(const pugi::xml_node& n, ByteWriter& w) {
    onlyAttributes(n, {"name", "id", "src", "hex"});
    noChildren(n);
    pugi::xml_attribute srcA = n.attribute("src"), hexA = n.attribute("hex");
    if (!srcA == !hexA) fail(n, "<data> needs either src or hex");
    if (srcA) {
      std::string path = localPath(n, srcA.value()), bytes;
      if (!readFile(path, bytes)) fail(n, "cannot read " + path);
      w.bytes(bytes);
      return;
    }
    std::string digits;
    for (char c : std::string(hexA.value()))
      if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) fail(n, "hex: odd number of digits");
    for (size_t i = 0; i < digits.size(); i += 2) {
      if (!std::isxdigit(static_cast<unsigned char>(digits[i])) || !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
        fail(n, "hex: '" + digits.substr(i, 2) + "' is not a hex byte");
      w.u8(static_cast<uint32_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
  }

  void compileInts(const pugi::xml_node& n, ByteWriter& w) {
    onlyAttributes(n, {"name", "id"});
    std::vector<std::string> parts = tokens(textOf(n));
    w.u32(static_cast<uint32_t>(parts.size()));
    for (const std::string& p : parts) w.u32(static_cast<uint32_t>(integer(n, "value", p, INT32_MIN, UINT32_MAX)));
  }

  void compileStrings(const pugi::xml_node& n, ByteWriter& w) {
    onlyAttributes(n, {"name", "id"});
    std::vector<std::string> texts;
    for (pugi::xml_node c : n.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        if (!trim(c.value()).empty()) fail(n, "text in <strings> goes into <item> elements");
        continue;
      }
      if (c.type() != pugi::node_element) continue;
      if (std::string(c.name()) != "item") fail(c, "<strings> holds only <item> elements");
      onlyAttributes(c, {});
      texts.push_back(cp949(c, textOf(c)));
    }
    w.u32(static_cast<uint32_t>(texts.size()));
    for (const std::string& t : texts) w.inlineString(t);
  }

  void compileLook(const pugi::xml_node& n, ByteWriter& w) {
    std::string cls = n.attribute("class").value();
    if (cls.empty()) fail(n, "<look> needs a class");
    const LookClassDef* look = findLookByName(cls);
    if (!look) fail(n, "unknown look class '" + cls + "'");
    if (!lookRecordDefined(*look)) fail(n, "the record layout of " + cls + " is not defined yet");
    w.u32(static_cast<uint32_t>(look->typeId));
    writeLookFields(n, *look->layout, {"name", "id", "class"}, w);
  }

  // The fields of a look layout from n: plain fields from attributes,
  // counted ones from an attribute listing the items, embedded looks from
  // the child element of the field's name (all defaults when absent). A null
  // n gives every field its default.
  void writeLookFields(const pugi::xml_node& n, const LookLayoutDef& layout, const std::set<std::string>& skip,
                       ByteWriter& w) {
    const std::vector<const restab::LookField*> fields = layoutFields(layout);
    auto named = [&](const std::string& name) -> const restab::LookField* {
      for (const restab::LookField* f : fields)
        if (name == f->name) return f;
      return nullptr;
    };
    for (pugi::xml_attribute a : n.attributes()) {
      std::string an = a.name();
      if (skip.count(an)) continue;
      const restab::LookField* f = named(an);
      if (!f) fail(n, "unknown attribute '" + an + "' on <" + n.name() + ">");
      if (f->embedded) fail(n, an + " is a look of its own, written as a <" + an + "> element");
    }
    std::set<std::string> seen;
    for (pugi::xml_node c : n.children()) {
      if (c.type() == pugi::node_element) {
        const restab::LookField* f = named(c.name());
        if (!f || !f->embedded) fail(c, "<" + std::string(n.name()) + "> holds no <" + c.name() + ">");
        if (!seen.insert(c.name()).second) fail(c, "<" + std::string(c.name()) + "> given twice");
      } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !trim(c.value()).empty()) {
        fail(n, "<" + std::string(n.name()) + "> holds no text");
      }
    }
    for (const restab::LookField* f : fields) {
      if (f->embedded) {
        writeLookFields(n ? n.child(f->name) : pugi::xml_node(), *f->embedded, {}, w);
        continue;
      }
      pugi::xml_attribute a = n ? n.attribute(f->name) : pugi::xml_attribute();
      if (!a && !f->defaultValue) fail(n, "<" + std::string(n.name()) + "> needs " + f->name);
      const std::string text = a ? a.value() : f->defaultValue;
      if (f->isPlain()) {
        writeField(n, f->name, f->form, text, w);
        continue;
      }
      const std::vector<std::string> items = tokens(text);
      const size_t most = f->maxCount > 0 ? static_cast<size_t>(f->maxCount) : (f->count == CountType::U8 ? 255 : 0xFFFFFFFFu);
      if (items.size() > most)
        fail(n, std::string(f->name) + ": " + std::to_string(items.size()) + " items, at most " + std::to_string(most));
      if (f->count == CountType::U8) w.u8(static_cast<uint32_t>(items.size()));
      else w.u32(static_cast<uint32_t>(items.size()));
      for (const std::string& item : items) writeField(n, f->name, f->form, item, w);
    }
  }

  std::string idsHeader() const {
    std::ostringstream h;
    h << "#pragma once\n"
      << "// Resource ids of " << self_.stem << ".res, generated by rescomp from " << self_.stem
      << ".xml. Do not edit.\n"
      << "// Component ids have the type TComponent::getId answers; the others are ints.\n"
      << "#include <cstdint>\n\n"
      << "namespace " << self_.stem << " {\n\n"
      << "inline constexpr int kFileId = " << self_.fileId << ";\n\n";
    for (const std::string& name : self_.order) {
      const Symbol& s = self_.byName.at(name);
      const bool component = s.kind == Kind::Component;
      h << "inline constexpr " << (component ? "uint32_t " : "int ") << name << " = " << hex32(s.id)
        << (component ? "u" : "") << ";  // " << kindName(s.kind) << "\n";
    }
    h << "\n}  // namespace " << self_.stem << "\n";
    return h.str();
  }

  std::unique_ptr<Source> src_;
  FileSymbols self_;
  std::map<std::string, FileSymbols> imports_;
  std::vector<std::string> inputs_;
  ResourceFileWriter file_;
};

}  // namespace

CompileOutput ResourceCompiler::compile(const std::string& sourcePath) {
  Compiler c(sourcePath);
  return c.run();
}

}  // namespace rescomp
