#include "host/KeypadDialog.h"

#include "host/BackendSdl.h"
#include "host/CodePage.h"
#include "host/Log.h"
#include "host/Text.h"
#include "host/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string.h>
#include <vector>

namespace host {
namespace {

const char16_t kClassName[] = u"QEVKeypad";
constexpr size_t kTitleBytes = 31;   // the title buffer holds 32 bytes with its terminator
constexpr int kHeaderCharacters = 24;
constexpr int kMargin = 8;

// Colours (RGB565).
constexpr uint16_t kHeaderColour = 0x19CB;   // dark blue
constexpr uint16_t kBarColour = 0x3186;      // dark grey
constexpr uint16_t kPressedColour = 0x528A;  // lighter grey
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;

// Soft-key labels: "확인" (OK) and "취소" (Cancel).
const char kOkLabel[] = "\xC8\xAE\xC0\xCE";
const char kCancelLabel[] = "\xC3\xEB\xBC\xD2";

bool windowAlive(Window window) {
  WindowSystem* ws = WindowSystem::current();
  return ws && ws->lookup(window);
}

// The longest start of CP949 text of at most maxBytes that ends on a whole
// character.
std::string wholeCharacters(const std::string& text, size_t maxBytes) {
  size_t keep = 0;
  while (keep < text.size() && text[keep] != '\0') {
    size_t len = cp949CharLen(text.data() + keep, text.size() - keep);
    // A lead byte at the very end has lost its follower: that is no character.
    const bool lead = static_cast<unsigned char>(text[keep]) >= 0x80;
    if (keep + len > maxBytes || (lead && (len < 2 || text[keep + 1] == '\0'))) break;
    keep += len;
  }
  return text.substr(0, keep);
}

bool inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void fill(const Rect& area, uint16_t colour) {
  Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, primaryWidth()),
         std::min(area.bottom, primaryHeight())};
  if (r.right <= r.left || r.bottom <= r.top) return;
  uint16_t* pixels = primarySurface();
  int pitch = primaryPitchPixels();
  for (int y = r.top; y < r.bottom; ++y) std::fill(pixels + y * pitch + r.left, pixels + y * pitch + r.right, colour);
}

uint16_t blend(uint16_t bg, uint16_t fg, unsigned a) {
  auto mix = [a](unsigned b, unsigned f) { return (f * a + b * (255 - a) + 127) / 255; };
  unsigned r = mix(bg >> 11, fg >> 11);
  unsigned g = mix((bg >> 5) & 0x3F, (fg >> 5) & 0x3F);
  unsigned b = mix(bg & 0x1F, fg & 0x1F);
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

struct GlyphTarget {
  uint16_t colour;
  Rect clip;
};

void drawGlyph(void* context, const GlyphImage& glyph, int penX, int baseline) {
  const auto* target = static_cast<const GlyphTarget*>(context);
  uint16_t* pixels = primarySurface();
  int pitch = primaryPitchPixels();
  for (int row = 0; row < glyph.height; ++row) {
    int y = baseline - glyph.top + row;
    if (y < target->clip.top || y >= target->clip.bottom) continue;
    for (int col = 0; col < glyph.width; ++col) {
      int x = penX + glyph.left + col;
      if (x < target->clip.left || x >= target->clip.right) continue;
      unsigned a = glyph.coverage[row * glyph.pitch + col];
      if (a == 0) continue;
      uint16_t& p = pixels[y * pitch + x];
      p = blend(p, target->colour, a);
    }
  }
}

int drawText(int font, const std::u16string& text, int x, int baseline, uint16_t colour, const Rect& clip) {
  GlyphTarget target{colour, clip};
  return forEachGlyph(font, text.data(), text.size(), x, baseline, drawGlyph, &target);
}

// Draws a line centred in an area.
void drawCentred(int font, const std::u16string& text, const Rect& area, uint16_t colour) {
  FontMetrics m;
  if (font < 0 || !fontMetrics(font, &m)) return;
  int width = textWidth(font, text.data(), text.size());
  int x = area.left + std::max(0, (area.right - area.left - width) / 2);
  int baseline = area.top + (area.bottom - area.top - m.height) / 2 + m.ascent;
  drawText(font, text, x, baseline, colour, area);
}

// The SDL window's text and focus events while the dialog is open.
bool sdlHook(const SDL_Event& event) {
  KeypadDialog& dialog = KeypadDialog::instance();
  if (!dialog.isOpen()) return false;
  switch (event.type) {
    case SDL_TEXTINPUT:
      dialog.setComposition(std::string());
      dialog.type(event.text.text);
      return true;
    case SDL_TEXTEDITING:
      dialog.setComposition(event.edit.text);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Back in front: the dialog, not its owner, takes the input again.
        setForegroundWindow(dialog.window());
        invalidateRect(dialog.window(), nullptr, false);
        return true;
      }
      // The owner is already inactive behind the dialog.
      return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default:
      return false;
  }
}

}  // namespace

KeypadDialog& KeypadDialog::instance() {
  static KeypadDialog dialog;
  return dialog;
}

std::string KeypadDialog::formatHeader(const std::string& titleCp949, int bytes, int limit) {
  char counter[32];
  std::snprintf(counter, sizeof counter, "[%02d/%02d]", bytes, limit);
  std::string line = titleCp949 + counter;
  // At most 24 characters, never half of one.
  size_t keep = 0;
  for (int count = 0; keep < line.size() && count < kHeaderCharacters; ++count)
    keep += cp949CharLen(line.data() + keep, line.size() - keep);
  line.resize(keep);
  return line;
}

KeypadDialog::Layout KeypadDialog::layout(int width, int height) {
  bool small = width <= 240;
  int header = small ? 42 : 84;
  int bar = small ? 30 : 60;
  Layout l;
  l.header = Rect{0, 0, width, header};
  l.edit = Rect{0, header, width, std::max(header, height - bar)};
  l.ok = Rect{0, l.edit.bottom, width / 2, height};
  l.cancel = Rect{width / 2, l.edit.bottom, width, height};
  return l;
}

bool KeypadDialog::live() const {
  // Only this dialog makes windows of its class, so a stale handle never
  // matches the window found by class.
  return window_ && findWindow(kClassName, u"") == window_;
}

void KeypadDialog::forget() {
  window_ = nullptr;
  owner_ = nullptr;
  open_ = false;
  text_.wipe();
  composition_.clear();
  releaseFonts();
  pending_ = Answer::None;
  pendingOwner_ = nullptr;
  explicit_bzero(answer_.data(), sizeof answer_);
}

bool KeypadDialog::ensureWindow() {
  if (!WindowSystem::current()) return false;
  if (live()) return true;
  forget();
  registerClass(kClassName, proc);  // once per started window system
  window_ = createWindow(kClassName, u"", 0, 0, primaryWidth(), primaryHeight());
  return window_ != nullptr;
}

bool KeypadDialog::open(const KeypadRequest& request) {
  if (!ensureWindow()) return false;
  if (!windowAlive(request.owner) || request.owner == window_) return false;
  bool wasOpen = isOpen();
  Window previousOwner = owner_;

  owner_ = request.owner;
  password_ = request.password;
  title_ = wholeCharacters(request.titleCp949, kTitleBytes);
  // Every opening starts from the text it is given, never from the last one.
  text_.reset(request.limit, request.digitsOnly);
  text_.setCp949(request.initialCp949.data(), request.initialCp949.size());
  composition_.clear();
  pressedButton_ = 0;

  releaseFonts();
  Layout l = layout(primaryWidth(), primaryHeight());
  bool small = l.header.bottom <= 42;
  titleFont_ = createFont("DEFAULT", small ? 20 : 39, FONT_BOLD);
  editFont_ = createFont("Times New Romans", small ? 20 : 30, FONT_BOLD);
  if (titleFont_ < 0 || editFont_ < 0) debugWrite("keypad: no font for the dialog's text\n");

  open_ = true;
  showWindow(window_, SW_SHOW);
  setForegroundWindow(window_);
  // The owner goes inactive behind the dialog, as behind any window in
  // front; posted, because the owner is usually still handling the event
  // that opened the dialog.
  if (!wasOpen || previousOwner != owner_) postMessage(owner_, MSG_ACTIVATE, WA_INACTIVE, 0);
  if (wasOpen && previousOwner != owner_ && windowAlive(previousOwner))
    postMessage(previousOwner, MSG_ACTIVATE, WA_ACTIVE, 0);
  startTextInput(true);
  invalidateRect(window_, nullptr, false);
  return true;
}

int KeypadDialog::type(const std::string& utf8) {
  if (!isOpen()) return 0;
  int taken = text_.typeUtf8(utf8);
  redraw();
  return taken;
}

bool KeypadDialog::backspace() {
  if (!isOpen() || !text_.backspace()) return false;
  redraw();
  return true;
}

void KeypadDialog::setComposition(const std::string& utf8) {
  if (!isOpen()) return;
  composition_ = utf8;
  redraw();
}

int KeypadDialog::replace(const std::string& utf8) {
  if (!isOpen()) return 0;
  text_.reset(text_.limit(), text_.digitsOnly());
  return type(utf8);
}

bool KeypadDialog::accept() {
  if (!isOpen()) return false;
  close(Answer::Text);
  return true;
}

bool KeypadDialog::cancel() {
  if (!isOpen()) return false;
  close(Answer::Closed);
  return true;
}

void KeypadDialog::close(Answer answer, bool throughLoop) {
  explicit_bzero(answer_.data(), sizeof answer_);
  if (answer == Answer::Text) {
    std::u16string units = cp949ToUtf16(text_.data(), static_cast<size_t>(text_.bytes()));
    size_t n = std::min(units.size(), answer_.size() - 1);
    std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(n), answer_.begin());
    explicit_bzero(units.data(), units.size() * sizeof(char16_t));
  }
  // Nothing typed stays behind in the dialog.
  text_.wipe();
  if (!composition_.empty()) explicit_bzero(composition_.data(), composition_.size());
  composition_.clear();
  open_ = false;
  pressedButton_ = 0;
  startTextInput(false);
  releaseFonts();
  showWindow(window_, SW_HIDE);
  if (windowAlive(owner_)) setForegroundWindow(owner_);

  pending_ = answer;
  pendingOwner_ = owner_;
  owner_ = nullptr;
  if (!throughLoop || !postMessage(window_, kDeliverMessage, 0, 0)) deliver();
}

void KeypadDialog::windowDestroyed() {
  // Somebody else destroys the dialog's window (the foreground window when
  // the program ends): an open dialog counts as cancelled, and an answer on
  // its way is handed over now.
  if (open_)
    close(Answer::Closed, false);
  else if (pending_ != Answer::None)
    deliver();
}

void KeypadDialog::deliver() {
  Answer answer = pending_;
  Window owner = pendingOwner_;
  pending_ = Answer::None;
  pendingOwner_ = nullptr;
  if (answer != Answer::None && windowAlive(owner)) {
    // The owner comes back in front first, then hears the answer: only the
    // window that opened the dialog, whichever window is in front now.
    sendMessage(owner, MSG_ACTIVATE, WA_ACTIVE, 0);
    if (answer == Answer::Text) {
      CopyData record;
      record.data = 0;
      record.bytes = kAnswerBytes;
      record.payload = answer_.data();
      sendMessage(owner, MSG_COPYDATA, 0, reinterpret_cast<LParam>(&record));
    } else {
      sendMessage(owner, MSG_KEYPAD_CLOSED, reinterpret_cast<WParam>(owner), 0);
    }
  }
  explicit_bzero(answer_.data(), sizeof answer_);
}

void KeypadDialog::redraw() {
  if (open_ && window_) invalidateRect(window_, nullptr, false);
}

void KeypadDialog::releaseFonts() {
  if (titleFont_ >= 0) releaseFont(titleFont_);
  if (editFont_ >= 0) releaseFont(editFont_);
  titleFont_ = editFont_ = -1;
}

void KeypadDialog::startTextInput(bool on) {
  BackendSdl* sdl = BackendSdl::running();
  WindowSystem* ws = WindowSystem::current();
  if (!sdl || !ws || &ws->backend() != sdl) return;
  if (on) {
    BackendSdl::setEventHook(sdlHook);
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
    BackendSdl::setEventHook(nullptr);
  }
}

void KeypadDialog::paint() {
  int width = primaryWidth();
  int height = primaryHeight();
  Layout l = layout(width, height);

  // Header: the title with the byte counter.
  fill(l.header, kHeaderColour);
  std::string header = headerCp949();
  std::u16string headerText = cp949ToUtf16(header.data(), header.size());
  int titleFont = titleFont_;
  if (titleFont >= 0 && textWidth(titleFont, headerText.data(), headerText.size()) > width - 2 * kMargin)
    titleFont = editFont_;
  drawCentred(titleFont, headerText, l.header, kWhite);

  // The edit: wrapped lines, the last ones in view, the caret at the end.
  fill(l.edit, kWhite);
  std::u16string shown;
  if (password_) {
    shown.assign(static_cast<size_t>(text_.characters()), u'*');
  } else {
    shown = cp949ToUtf16(text_.data(), static_cast<size_t>(text_.bytes()));
  }
  size_t composeFrom = shown.size();
  // What the input method composes shows as far as it would fit.
  int room = text_.limit() - text_.bytes();
  for (char16_t c : utf8ToUtf16(composition_)) {
    int w = static_cast<int>(KeypadText::encode(c).size());
    if (w == 0 || w > room) break;
    room -= w;
    shown += password_ ? u'*' : c;
  }

  FontMetrics m;
  int caretX = l.edit.left + kMargin;
  int caretY = l.edit.top + kMargin;
  int lineHeight = 34;
  if (editFont_ >= 0 && fontMetrics(editFont_, &m)) {
    lineHeight = m.height + 4;
    int right = l.edit.right - kMargin;
    struct Line {
      size_t from, to;
    };
    std::vector<Line> lines{{0, 0}};
    std::vector<int> advance(shown.size());
    int x = l.edit.left + kMargin;
    size_t breakAfter = 0;  // one past the last space of the line, 0 for none
    for (size_t i = 0; i < shown.size(); ++i) {
      advance[i] = textWidth(editFont_, &shown[i], 1);
      if (x + advance[i] > right && lines.back().to > lines.back().from) {
        // Wrap after the line's last space when it has one, else here; a
        // word carried over that cannot take this character too wraps here.
        size_t from = breakAfter > lines.back().from ? breakAfter : i;
        int carried = 0;
        for (size_t k = from; k < i; ++k) carried += advance[k];
        if (l.edit.left + kMargin + carried + advance[i] > right) {
          from = i;
          carried = 0;
        }
        lines.back().to = from;
        lines.push_back({from, from});
        x = l.edit.left + kMargin + carried;
        breakAfter = 0;
      }
      x += advance[i];
      lines.back().to = i + 1;
      if (shown[i] == u' ') breakAfter = i + 1;
    }
    int visible = std::max(1, (l.edit.bottom - l.edit.top - 2 * kMargin) / lineHeight);
    size_t first = lines.size() > static_cast<size_t>(visible) ? lines.size() - static_cast<size_t>(visible) : 0;
    Rect clip{l.edit.left, l.edit.top, l.edit.right, l.edit.bottom};
    int top = l.edit.top + kMargin;
    for (size_t li = first; li < lines.size(); ++li, top += lineHeight) {
      int baseline = top + m.ascent;
      int pen = l.edit.left + kMargin;
      for (size_t i = lines[li].from; i < lines[li].to; ++i) {
        drawText(editFont_, shown.substr(i, 1), pen, baseline, kBlack, clip);
        if (i >= composeFrom) fill(Rect{pen, baseline + 2, pen + advance[i], baseline + 4}, kBlack);
        pen += advance[i];
      }
      caretX = pen;
      caretY = top;
    }
  }
  fill(Rect{caretX, caretY, caretX + 2, std::min(caretY + lineHeight - 4, l.edit.bottom)}, kBlack);

  // Soft keys.
  fill(l.ok, pressedButton_ == 1 ? kPressedColour : kBarColour);
  fill(l.cancel, pressedButton_ == 2 ? kPressedColour : kBarColour);
  fill(Rect{l.cancel.left, l.cancel.top + 8, l.cancel.left + 1, l.cancel.bottom - 8}, kPressedColour);
  drawCentred(editFont_, cp949ToUtf16(kOkLabel, sizeof kOkLabel - 1), l.ok, kWhite);
  drawCentred(editFont_, cp949ToUtf16(kCancelLabel, sizeof kCancelLabel - 1), l.cancel, kWhite);

  present(Rect{0, 0, width, height});

  // The input method's candidates appear beside the caret.
  if (BackendSdl* sdl = BackendSdl::running()) {
    WindowSystem* ws = WindowSystem::current();
    if (ws && &ws->backend() == sdl) {
      SDL_Rect r{caretX * sdl->scale(), caretY * sdl->scale(), 2 * sdl->scale(), lineHeight * sdl->scale()};
      SDL_SetTextInputRect(&r);
    }
  }
}

LResult KeypadDialog::proc(Window window, unsigned message, WParam wParam, LParam lParam) {
  KeypadDialog& d = instance();
  switch (message) {
    case MSG_PAINT: {
      PaintInfo info;
      beginPaint(window, &info);
      if (d.open_ && window == d.window_) d.paint();
      endPaint(window, &info);
      return 0;
    }
    case MSG_ERASEBKGND:
      return 1;
    case MSG_DESTROY:
      if (window == d.window_) d.windowDestroyed();
      return 0;
    case MSG_KEYDOWN:
      switch (wParam) {
        case VK_BACK:
          d.backspace();
          return 0;
        case VK_RETURN:
        case VK_SELECT:
        case VK_F1:  // left soft key
          d.accept();
          return 0;
        case VK_ESCAPE:
        case VK_F2:  // right soft key
          d.cancel();
          return 0;
        default:
          return 0;  // characters come as text
      }
    case MSG_KEYUP:
      return 0;
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
    case MSG_LBUTTONUP:
    case MSG_MOUSEMOVE: {
      if (!d.open_) return 0;
      int x = static_cast<int>(lParam & 0xFFFF);
      int y = static_cast<int>((lParam >> 16) & 0xFFFF);
      Layout l = layout(primaryWidth(), primaryHeight());
      int over = inside(l.ok, x, y) ? 1 : inside(l.cancel, x, y) ? 2 : 0;
      if (message == MSG_LBUTTONDOWN || message == MSG_LBUTTONDBLCLK) {
        d.pressedButton_ = over;
        d.redraw();
      } else if (message == MSG_MOUSEMOVE) {
        // Dragging selects nothing; leaving a soft key lets it go.
        if (d.pressedButton_ != 0 && over != d.pressedButton_) {
          d.pressedButton_ = 0;
          d.redraw();
        }
      } else {
        int pressed = d.pressedButton_;
        d.pressedButton_ = 0;
        d.redraw();
        if (pressed != 0 && pressed == over) pressed == 1 ? d.accept() : d.cancel();
      }
      return 0;
    }
    case kDeliverMessage:
      d.deliver();
      return 0;
    default:
      return defWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace host
