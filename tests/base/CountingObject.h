#pragma once
// A small object that records its deletion, for reference-counting tests.
#include <string>
#include <vector>

#include "base/TObject.h"
#include "base/TRef.h"

class CountingObject : public TObject {
 public:
  explicit CountingObject(std::vector<std::string>* log = nullptr, std::string name = {})
      : m_log(log), m_name(std::move(name)) {}
  ~CountingObject() override {
    ++deletions;
    if (m_log != nullptr) m_log->push_back(m_name);
  }

  // A reference this object holds to another.
  TRef held;

  static inline int deletions = 0;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};
