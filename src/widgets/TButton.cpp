#include "widgets/TButton.h"

const TClass TButton::s_class = {"TButton", &TButton::create};

TObject* TButton::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new TButton();
}

TButton::TButton() { setAlignment(18); }
TButton::~TButton() = default;

const TClass* TButton::getClass() const { return &s_class; }

bool TButton::isKindOf(const TClass* classRecord) {
  return classRecord == &TImageLabel::s_class || TImageLabel::isKindOf(classRecord);
}
