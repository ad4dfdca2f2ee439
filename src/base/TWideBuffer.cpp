#include "base/TWideBuffer.h"

#include <cstring>

#include "host/CodePage.h"

TWideBuffer::TWideBuffer(const char* cp949, int n) {
  if (!cp949) return;
  const size_t length = n < 0 ? std::strlen(cp949) : static_cast<size_t>(n);
  m_text = host::cp949ToUtf16(cp949, length);
}

// The text may be a personal value: wiped before its memory goes back.
TWideBuffer::~TWideBuffer() { host::wipeText(m_text); }
