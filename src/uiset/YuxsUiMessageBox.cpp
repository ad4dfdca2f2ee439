/*
 * Places a message box's parts by adding up their heights and fitting the box to the sum. layout
 * measures the texts through dressLabel, then either grows the box or gives spare height to the
 * message, sets the input field and buttons from the bottom edge and ends with the dialog's own
 * layout. The metrics and fonts it works with arrive through readSkin and storeField, so the skin
 * has to be read first. One button look and one check box look are kept here and handed to the
 * box's parts at each layout.
 */
#include "uiset/YuxsUiMessageBox.h"

#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiButton.h"
#include "uiset/YuxsUiCheckBox.h"
#include "uiset/YuxsUiLabel.h"
#include "widgets/LookProperties.h"
#include "widgets/TCheckBox.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TMessageBox.h"
#include "widgets/TTextLayout.h"

YuxsUiMessageBox::YuxsUiMessageBox() : m_buttonLook(new YuxsUiButton()), m_checkLook(new YuxsUiCheckBox()) {}

YuxsUiButton* YuxsUiMessageBox::getButtonLook() const { return m_buttonLook.as<YuxsUiButton>(); }
YuxsUiCheckBox* YuxsUiMessageBox::getCheckLook() const { return m_checkLook.as<YuxsUiCheckBox>(); }

// Returns the height the text takes at the given width, or 0 when the part is no label or has no
// text layout. The label's look is copied before the font, line metrics and colour are set, so
// other users of that look keep their values.
int YuxsUiMessageBox::dressLabel(TComponent* part, int width, TFont* font, int lineHeight, int lineSpacing,
                                 int color) {
  auto* label = dynamic_cast<TLabel*>(part);
  if (!label) return 0;
  if (TComponentUi* own = label->getUi()) {
    TRef copy(own->getInstance(true));
    if (auto* look = copy.as<TComponentUi>()) {
      if (font) look->setProperty(lookprop::kLabelFont, font);
      look->setProperty(lookprop::kLabelLineHeight, &lineHeight);
      look->setProperty(lookprop::kLabelLineSpacing, &lineSpacing);
      look->setProperty(lookprop::kLabelDisabledColor, &color);
      label->setUi(look, true);
    }
  }
  TTextLayout* text = label->getTextLayout();
  if (!text) return 0;
  text->setLineSpacing(lineSpacing);
  text->setLineHeight(lineHeight);
  if (font) text->setFont(font);
  // The height of 10 is only a starting value; the caller sizes the label from the text height
  // measured after the layout.
  text->setBounds(TRectangle(0, 0, width, 10));
  text->layout();
  return text->getTextHeight();
}

namespace {

// Marks a label this look set to the left, so that a later short text in the
// same (reused) box is centred again.
constexpr const char* kLeftForLength = "messageBox.leftForLength";

// Text that runs over three lines reads better from a straight left edge: a
// centred label of such text keeps its vertical alignment and goes left.
void alignLongText(TComponent* part, int textHeight, int lineHeight, int lineSpacing) {
  auto* label = dynamic_cast<TLabel*>(part);
  if (!label) return;
  const int alignment = label->getAlignment();
  const TString mark(kLeftForLength);
  // With lines of 20 and a spacing of 4 the limit is 68: three lines measure 68 and stay, four
  // measure 92 and go left.
  if (textHeight > 3 * lineHeight + 2 * lineSpacing) {
    if (alignment & 2) {
      // The low three bits hold the horizontal alignment, 1 for left and 2 for centre, so 34
      // becomes 33 and the higher bits stay. A label that was already left-aligned gets no mark,
      // so the branch below does not centre it.
      label->setAlignment((alignment & ~7) | 1);
      label->put(mark, new TObjTString(TString("1")));
    }
  } else if (label->get(mark)) {
    label->setAlignment((alignment & ~7) | 2);
    label->put(mark, nullptr);
  }
}

}  // namespace

int YuxsUiMessageBox::layout(TComponent* component) {
  auto* box = dynamic_cast<TMessageBox*>(component);
  if (!box) return YuxsUiDialog::layout(component);
  const int type = box->getType();
  const TRectangle boxRect = getBoxOnScreen(box);
  TRectangle D;
  if (boxRect.getWidth() > 0 && boxRect.getHeight() > 0) {
    D = boxRect;
    box->setBounds(D);
  } else {
    box->getBounds(D);
  }
  TComponent* first = box->getPart(3);
  TComponent* second = box->getPart(4);
  if (first) first->setUi(getButtonLook(), true);
  if (second) second->setUi(getButtonLook(), true);

  // The margins rectangle holds left, top, right and bottom in x, y, width and height. A 240 by
  // 160 box with margins of 4 and a title of 20 leaves 232 by 132. The parts below use only this
  // width and height and count their positions from 0,0.
  const TRectangle& cm = getClientMargins();
  const int titleHeight = getTitleBarHeight();
  const TRectangle R(cm.getX(), cm.getY() + titleHeight, D.getWidth() - cm.getX() - cm.getWidth(),
                     D.getHeight() - cm.getY() - titleHeight - cm.getHeight());

  TComponent* message = box->getPart(1);
  TRectangle M;
  if (message) {
    M = TRectangle(0, 0, R.getWidth(),
                   dressLabel(message, R.getWidth(), m_messageFont.as<TFont>(), m_messageLineHeight,
                              m_messageLineSpacing, m_messageColor));
    message->setBounds(M);
    alignLongText(message, M.getHeight(), m_messageLineHeight, m_messageLineSpacing);
  }

  TComponent* indicator = nullptr;
  TRectangle I;
  if (type == 5) indicator = box->getPart(5);
  if (type == 6) {
    indicator = box->getPart(6);
    auto* pane = dynamic_cast<TContainer*>(indicator);
    // Only an empty pane is filled, so a repeated layout does not add the frames twice.
    if (pane && pane->getChildCount() == 0)
      for (const TRef& frame : m_frames) {
        auto* image = new TImageLabel(frame.as<TImage>());
        image->setVisible(false);
        image->setFocusable(false);
        pane->add(image);
      }
  }
  if (indicator) {
    I = TRectangle((R.getWidth() - m_indicatorWidth) / 2, m_indicatorGap, m_indicatorWidth, m_indicatorHeight);
    indicator->setBounds(I);
  }

  auto* sub = dynamic_cast<TLabel*>(box->getPart(2));
  TRectangle S;
  if (sub && !sub->getText().isEmpty())
    S = TRectangle(0, 0, R.getWidth(),
                   dressLabel(sub, R.getWidth(), m_subFont.as<TFont>(), m_subLineHeight, m_subLineSpacing, m_subColor));
  if (sub && S.isValid()) alignLongText(sub, S.getHeight(), m_subLineHeight, m_subLineSpacing);

  int H = M.getHeight();
  if (type == 10 || type == 11) H += m_inputHeight + 2 * m_inputGap;
  // An indicator takes the place of the sub-message, which is hidden even if it has text.
  if ((type == 5 || type == 6) && indicator && I.isValid()) {
    I.setY(M.getY() + M.getHeight() + m_indicatorGap);
    indicator->setBounds(I);
    if (sub) sub->setVisible(false);
    H += I.getHeight() + 2 * m_indicatorGap;
  } else if (sub && S.isValid()) {
    S.setY(M.getY() + M.getHeight() + m_messageGap);
    sub->setBounds(S);
    sub->setVisible(true);
    H += S.getHeight() + 2 * m_messageGap;
  }

  // The bottom edge of B carries the buttons. The check box row is cut from it, so the buttons
  // stand above that row, and B is stretched again if the box grows.
  TRectangle B(0, 0, R.getWidth(), R.getHeight());
  TComponent* check = (type == 7 || type == 8) ? box->getPart(7) : nullptr;
  TRectangle C;
  if (check) {
    check->setUi(getCheckLook(), true);
    int w = 0;
    YuxsUiCheckBox* look = getCheckLook();
    auto* checkLabel = dynamic_cast<TLabel*>(check);
    if (TFont* font = look->getFont(); font && checkLabel) {
      const TString text = checkLabel->getText();
      w = font->getStringWidth(text.c_str(), text.length());
    }
    if (auto* normal = static_cast<TImage*>(look->getProperty(lookprop::kCheckBoxNormalImage))) w += normal->getWidth() / 2;
    if (auto* margins = static_cast<TRectangle*>(look->getProperty(lookprop::kImageLabelImageMargins))) w += margins->getWidth();
    C = TRectangle(m_checkX, R.getHeight() - m_checkRowHeight, w, m_checkRowHeight);
    check->setBounds(C);
    B.setHeight(B.getHeight() - m_checkRowHeight);
    H += m_checkRowHeight;
  }

  if (H + m_buttonHeight > R.getHeight()) {
    // The box grows for its content, but never past the screen, and stays
    // on it.
    int X = H + m_buttonHeight - R.getHeight();
    // With H 150, buttons of 30 and a client height of 132, X is 48. If the box is 160 high on a
    // screen of 200, X is cut to 40; a box already as high as the screen keeps its size.
    const TRectangle screen = screenOf(box);
    if (screen.getHeight() > 0 && D.getHeight() + X > screen.getHeight()) X = screen.getHeight() - D.getHeight();
    if (X > 0) {
      D.setY(D.getY() - X / 2);
      D.setHeight(D.getHeight() + X);
      if (screen.getHeight() > 0) {
        // Half the growth went upwards, which can push either edge off the screen. The bottom is
        // pulled in first and the top last, so the top edge wins.
        if (D.getY() + D.getHeight() > screen.getHeight()) D.setY(screen.getHeight() - D.getHeight());
        if (D.getY() < 0) D.setY(0);
      }
      box->setBounds(D);
      B.setHeight(B.getHeight() + X);
      if (check) {
        C.setY(C.getY() + X);
        check->setBounds(C);
      }
    }
  } else if (H + m_buttonHeight < R.getHeight()) {
    // Spare height goes into the message label, and the parts below it move down by the same
    // amount. With H 80, buttons of 30 and a client height of 132 that is 22.
    const int X = R.getHeight() - H - m_buttonHeight;
    if (message) {
      M.setHeight(M.getHeight() + X);
      message->setBounds(M);
    }
    if (indicator && I.isValid()) {
      I.setY(I.getY() + X);
      indicator->setBounds(I);
    }
    if (sub && S.isValid()) {
      S.setY(S.getY() + X);
      sub->setBounds(S);
    }
  }

  if (TComponent* input = box->getPart(8)) {
    // The field is placed from the bottom up. For types 10 and 11, with B 132 high, a field of 24,
    // a gap of 6 and buttons of 30, it starts at 72.
    int y = B.getHeight() - m_inputHeight - m_inputGap;
    if (type == 10 || type == 11) y -= m_buttonHeight;
    input->setBounds(TRectangle((B.getWidth() - m_inputWidth) / 2, y, m_inputWidth, m_inputHeight));
  }

  if (type != 9) {
    const int y = B.getHeight() - m_buttonHeight;
    if (box->getButtonCount() == 1 && first) {
      first->setBounds(TRectangle((B.getWidth() - m_oneButtonWidth) / 2, y, m_oneButtonWidth, m_buttonHeight));
    } else if (box->getButtonCount() >= 2) {
      const int m = B.getWidth() / 2;
      const int half = m_buttonGap / 2;
      if (first) {
        int x = m - half - m_twoButtonWidth;
        int w = m_twoButtonWidth;
        // A button that would cross the side keeps its inner edge and loses width. With B 232
        // wide, a gap of 8 and buttons of 120, x is -8, so the first runs from 4 to 112. The
        // second then starts at 120 and is cut to 108, ending at 228.
        if (x < half) {
          w -= half - x;
          x = half;
        }
        first->setBounds(TRectangle(x, y, w, m_buttonHeight));
      }
      if (second) {
        const int x = m + half;
        int w = m_twoButtonWidth;
        if (x + w > B.getWidth()) w = B.getWidth() - half - x;
        second->setBounds(TRectangle(x, y, w, m_buttonHeight));
      }
    }
  }

  // The dialog layout runs once the parts have their bounds. Afterwards a box with neither flag
  // set gets D again, whatever that layout did to its bounds.
  YuxsUiDialog::layout(box);
  if (!box->isFlag3() && !box->isFlag2()) box->setBounds(D);
  return 1;
}

bool YuxsUiMessageBox::paint(TComponent* component, CZimGraphics* graphics) {
  auto* box = dynamic_cast<TMessageBox*>(component);
  if (!box || !graphics) return false;
  if (TComponent* message = box->getPart(1))
    message->put(TString("fontInfo.disabledFontColor"), new TObjTString(TString::valueOf(m_messageColor)));
  paintBackground(box, graphics);
  // The result is false even though the background has been painted.
  return false;
}

int YuxsUiMessageBox::applyFonts(TComponent* component) {
  if (!m_messageFont || !m_subFont || !getButtonLook() || !getCheckLook()) return 0;
  // Both calls run before the test, so a replaced message font does not keep the second font from
  // being handled. The button and check box looks follow only if one of the two changed.
  const int a = YuxsUiLabel::replaceFontFace(m_messageFont);
  const int b = YuxsUiLabel::replaceFontFace(m_subFont);
  if (!a && !b) return 0;
  getButtonLook()->applyFonts(component);
  getCheckLook()->applyFonts(component);
  return 1;
}

// The input metrics, the frames and the two inner looks are not in this table. storeField and
// clone deal with them one by one, so a member left out here needs its own lines in both.
std::span<const lookrecord::Member<YuxsUiMessageBox>> YuxsUiMessageBox::members() {
  static constexpr lookrecord::Member<YuxsUiMessageBox> kMembers[] = {
      lookrecord::bind(restab::kMessageBoxLook.field("buttonHeight"), &YuxsUiMessageBox::m_buttonHeight),
      lookrecord::bind(restab::kMessageBoxLook.field("twoButtonWidth"), &YuxsUiMessageBox::m_twoButtonWidth),
      lookrecord::bind(restab::kMessageBoxLook.field("oneButtonWidth"), &YuxsUiMessageBox::m_oneButtonWidth),
      lookrecord::bind(restab::kMessageBoxLook.field("buttonGap"), &YuxsUiMessageBox::m_buttonGap),
      lookrecord::bind(restab::kMessageBoxLook.field("spareMetric"), &YuxsUiMessageBox::m_spareMetric),
      lookrecord::bind(restab::kMessageBoxLook.field("messageLineHeight"), &YuxsUiMessageBox::m_messageLineHeight),
      lookrecord::bind(restab::kMessageBoxLook.field("messageLineSpacing"), &YuxsUiMessageBox::m_messageLineSpacing),
      lookrecord::bind(restab::kMessageBoxLook.field("messageColor"), &YuxsUiMessageBox::m_messageColor),
      lookrecord::bindStoredWhenNull(restab::kMessageBoxLook.field("messageFont"), &YuxsUiMessageBox::m_messageFont),
      lookrecord::bind(restab::kMessageBoxLook.field("messageGap"), &YuxsUiMessageBox::m_messageGap),
      lookrecord::bind(restab::kMessageBoxLook.field("subLineHeight"), &YuxsUiMessageBox::m_subLineHeight),
      lookrecord::bind(restab::kMessageBoxLook.field("subLineSpacing"), &YuxsUiMessageBox::m_subLineSpacing),
      lookrecord::bind(restab::kMessageBoxLook.field("subColor"), &YuxsUiMessageBox::m_subColor, 0),
      lookrecord::bindStoredWhenNull(restab::kMessageBoxLook.field("subFont"), &YuxsUiMessageBox::m_subFont),
      lookrecord::bind(restab::kMessageBoxLook.field("indicatorGap"), &YuxsUiMessageBox::m_indicatorGap),
      lookrecord::bind(restab::kMessageBoxLook.field("indicatorWidth"), &YuxsUiMessageBox::m_indicatorWidth),
      lookrecord::bind(restab::kMessageBoxLook.field("indicatorHeight"), &YuxsUiMessageBox::m_indicatorHeight),
      lookrecord::bind(restab::kMessageBoxLook.field("checkRowHeight"), &YuxsUiMessageBox::m_checkRowHeight),
      lookrecord::bind(restab::kMessageBoxLook.field("checkX"), &YuxsUiMessageBox::m_checkX),
  };
  return kMembers;
}

// The frame count has to arrive before the frames: it comes with a negative index and sizes the
// list, and an entry past the end is dropped. Fields without a property id are matched by name and
// do not reach lookrecord::store.
void YuxsUiMessageBox::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (f.count != restab::Count::None) {
    // The animation frames: a new list of the count, each entry its image
    // or empty.
    if (v.index < 0) m_frames.assign(static_cast<size_t>(v.word), TRef());
    else if (v.index < static_cast<int>(m_frames.size())) m_frames[static_cast<size_t>(v.index)] = v.object;
    return;
  }
  if (f.propertyId == 0) {
    const std::string_view name = f.name;
    if (name == "inputWidth") m_inputWidth = v.word;
    else if (name == "inputHeight") m_inputHeight = v.word;
    else if (name == "inputGap") m_inputGap = v.word;
    return;
  }
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kMessageBoxButtonLook:
      // The inner look reads its record from the same reader at this point, so its failure marks
      // the whole read as failed.
      if (!getButtonLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    case lookprop::kMessageBoxCheckLook:
      if (!getCheckLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    case lookprop::kDialogBox: setBoxRect(v.rect); break;
    default: break;
  }
}

int YuxsUiMessageBox::readSkin(TObject* stream) {
  // The dialog's record is taken from the stream before this look's own, so the order of the two
  // reads is fixed.
  if (!YuxsUiDialog::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kMessageBoxLook, this);
}

int YuxsUiMessageBox::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiMessageBox*>(target);
  if (!t || !YuxsUiDialog::clone(t)) return 0;
  // The target keeps its own two look objects and takes over their values.
  getButtonLook()->clone(t->getButtonLook());
  getCheckLook()->clone(t->getCheckLook());
  lookrecord::copy(this, t, members());
  t->m_inputWidth = m_inputWidth;
  t->m_inputHeight = m_inputHeight;
  t->m_inputGap = m_inputGap;
  t->m_frames = m_frames;
  return 1;
}

bool YuxsUiMessageBox::initProperties() {
  YuxsUiDialog::initProperties();
  lookrecord::define(this, members());
  defineProperty(lookprop::kMessageBoxButtonLook, 9, &m_buttonLook);
  defineProperty(lookprop::kMessageBoxCheckLook, 9, &m_checkLook);
  return true;
}
