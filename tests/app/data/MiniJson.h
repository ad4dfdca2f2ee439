#pragma once
// A small JSON reader for the stand-in's request log (objects, arrays,
// strings, numbers, true, false, null).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datatest {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;  // in document order

  const Json& operator[](const std::string& key) const;
  bool isNull() const { return kind == Kind::Null; }
  std::string str() const { return kind == Kind::String ? text : std::string(); }

  // Parses one value; a Null value with ok false on malformed input.
  static Json parse(const std::string& input, bool* ok = nullptr);
};

}  // namespace datatest
