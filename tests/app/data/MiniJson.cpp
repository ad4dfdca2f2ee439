/*
 * Reads one JSON value out of a string by recursive descent and finds object members by key.
 * Json::parse sets a Parser on the input and calls value(), which chooses a branch by the next
 * character, calls itself for nested values and string() for keys and text. They all move one
 * shared cursor, i, and report trouble through one shared flag, ok, which is never set back to
 * true, so it is read once the whole value is done.
 */
#include "MiniJson.h"

#include <cstdlib>

namespace datatest {
namespace {

struct Parser {
  // Held by reference, so the input has to outlive the Parser.
  const std::string& s;
  size_t i = 0;
  bool ok = true;

  void ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  // On a mismatch the white space stays skipped but the character is left, so a caller can try ','
  // and then '}'.
  bool eat(char c) {
    ws();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Each continuation byte takes six bits: 0xAC00 becomes EA B0 80.
  static void utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  std::string string() {
    std::string out;
    if (!eat('"')) {
      ok = false;
      return out;
    }
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) break;
      char e = s[i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned cp = static_cast<unsigned>(std::strtoul(s.substr(i, 4).c_str(), nullptr, 16));
          i += 4;
          if (cp >= 0xD800 && cp < 0xDC00 && i + 6 <= s.size() && s[i] == '\\' && s[i + 1] == 'u') {
            unsigned lo = static_cast<unsigned>(std::strtoul(s.substr(i + 2, 4).c_str(), nullptr, 16));
            i += 6;
            // Each half of a surrogate pair gives ten bits: D83D DE00 becomes 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          utf8(out, cp);
          break;
        }
        // A quote, backslash or slash after the backslash stands for itself.
        default: out += e;
      }
    }
    // Steps over the closing quote; at the end of the input there was none.
    if (i < s.size()) ++i;
    else ok = false;
    return out;
  }
  Json value() {
    Json v;
    ws();
    if (i >= s.size()) {
      ok = false;
      return v;
    }
    char c = s[i];
    if (c == '{') {
      ++i;
      v.kind = Json::Kind::Object;
      if (eat('}')) return v;
      do {
        std::string k = string();
        if (!eat(':')) ok = false;
        v.members.emplace_back(k, value());
      } while (ok && eat(','));
      if (!eat('}')) ok = false;
    } else if (c == '[') {
      ++i;
      v.kind = Json::Kind::Array;
      if (eat(']')) return v;
      do v.items.push_back(value());
      while (ok && eat(','));
      if (!eat(']')) ok = false;
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.text = string();
    } else if (s.compare(i, 4, "true") == 0) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
      i += 4;
    } else if (s.compare(i, 5, "false") == 0) {
      v.kind = Json::Kind::Bool;
      i += 5;
    } else if (s.compare(i, 4, "null") == 0) {
      i += 4;
    } else {
      char* end = nullptr;
      v.kind = Json::Kind::Number;
      v.number = std::strtod(s.c_str() + i, &end);
      // strtod took no characters, so this is no value of any kind.
      if (end == s.c_str() + i) ok = false;
      i = static_cast<size_t>(end - s.c_str());
    }
    return v;
  }
};

// Lookups return a reference, so a missing key needs an object that outlasts the call.
const Json kNull;

}  // namespace

const Json& Json::operator[](const std::string& key) const {
  // With duplicate keys the first one wins. Anything but an object has no members and gives kNull,
  // so lookups can be chained.
  for (const auto& m : members)
    if (m.first == key) return m.second;
  return kNull;
}

Json Json::parse(const std::string& input, bool* ok) {
  Parser p{input};
  Json v = p.value();
  if (ok) *ok = p.ok;
  return v;
}

}  // namespace datatest
