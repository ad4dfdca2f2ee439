/*
 * Keeps a label's text, line array, rectangle and flag word in one heap record and leaves the
 * measuring to the look. A changed text marks both layouts dirty; the next layout pass lets the
 * look work, then fires the resized event and repaints.
 */
#include "widgets/TLabelEx.h"

#include "base/TObjTString.h"
#include "base/TStringArray.h"
#include "base/ZimNew.h"

struct TLabelEx::Record {
  TString text;
  TRef lines;
  TRectangle rect;
  // Bit 0 starts set, so isFlag0 answers true until setFlag0 clears it.
  uint32_t flags = 1;
};

namespace {
const char kOutlineMargin[] = "scrollPane.outlineMargin";
}

TLabelEx::TLabelEx() : m_labelExRecord(zimNew<Record>()) {}

TLabelEx::~TLabelEx() { zimDelete(m_labelExRecord); }

// Like the other accessors it tests the record first and falls back to an empty value.
TString TLabelEx::getText() { return m_labelExRecord ? m_labelExRecord->text : TString(); }

void TLabelEx::setText(const TString& text) {
  if (!m_labelExRecord || m_labelExRecord->text == text) return;
  m_labelExRecord->text = text;
  setUiLayoutDirty(true);
  setLayoutDirty(true, false);
}

TRectangle TLabelEx::getRect() { return m_labelExRecord ? m_labelExRecord->rect : TRectangle(); }

void TLabelEx::setRect(int x, int y, int width, int height) { setRect(TRectangle(x, y, width, height)); }

void TLabelEx::setRect(const TRectangle& rect) {
  if (m_labelExRecord) m_labelExRecord->rect = rect;
}

bool TLabelEx::isFlag0() { return m_labelExRecord && (m_labelExRecord->flags & 1u); }

void TLabelEx::setFlag0(bool on) {
  if (!m_labelExRecord) return;
  m_labelExRecord->flags = on ? (m_labelExRecord->flags | 1u) : (m_labelExRecord->flags & ~1u);
}

void TLabelEx::setLines(TStringArray* lines) {
  if (m_labelExRecord) m_labelExRecord->lines.assign(lines);
}

TStringArray* TLabelEx::getLines() { return m_labelExRecord ? m_labelExRecord->lines.as<TStringArray>() : nullptr; }

bool TLabelEx::doLayout() {
  Pin pin(this);
  TComponent::doLayout();
  getUi();  // a label without a look takes its class's
  if (isUiLayoutDirty()) {
    layoutByUi();
    setUiLayoutDirty(false);
  }
  // The property is written just when it is missing or holds another string, so repeated layouts
  // create no new string object.
  auto* margin = dynamic_cast<TObjTString*>(get(TString(kOutlineMargin)));
  if (!margin || !(margin->getString() == TString("applied")))
    put(TString(kOutlineMargin), new TObjTString(TString("applied")));
  fireEvent(ZIM_EVENT_RESIZED, 0);
  repaint();
  return true;
}
