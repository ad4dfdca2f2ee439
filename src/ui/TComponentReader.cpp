/*
 * Turns the tagged property stream of a component record into calls on a component. readProperties
 * first applies four of the reader flags, so these must be set beforehand, then loops on nextTag.
 * Bounds, id and key actions are applied as they arrive, while flow, background and soft-key
 * values wait in locals and reach the component only if the whole level was read without failure.
 * The ended mark stays in the reader object, so a level that reads afterwards knows the stream is
 * over.
 */
#include "ui/TComponentReader.h"

#include "base/TClassRegistry.h"
#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "ui/ComponentLevels.h"
#include "ui/TBehavior.h"
#include "ui/TComponent.h"
#include "ui/TResourceFileReader.h"

namespace {

constexpr const restab::Level& kLevel = restab::kComponentLevel;
constexpr uint32_t kEndTag = 0xFFFFFFFFu;

// A new component of a class above this layer, by its class name (the image
// labels of soft keys); null when the class is not there.
TComponent* newComponentOf(const char* className) {
  TClassRegistry* registry = TClass::getRegistry();
  const TClass* record = registry ? registry->get(TString(className)) : nullptr;
  TObject* object = TClass::newInstance(record, nullptr);
  auto* component = dynamic_cast<TComponent*>(object);
  // The new object has no owner yet, so taking one reference and dropping it brings the count back
  // to zero and frees it.
  if (object && !component) {
    object->addRef();
    object->release();
  }
  return component;
}

}  // namespace

TComponentReader::TComponentReader() = default;
TComponentReader::~TComponentReader() = default;

TComponent* TComponentReader::createComponent(TResourceFileReader* reader) {
  (void)reader;
  return nullptr;
}

bool TComponentReader::readChildren(TResourceFileReader* reader, TComponent* component, int count) {
  (void)component;
  if (count != 0 && reader) reader->setFailed();
  return false;
}

bool TComponentReader::nextTag(TResourceFileReader* reader, int maxTag, int& tag) {
  // The end tag may already have been consumed by a lower level. Reading on would take the bytes
  // after this record for a tag.
  if (isPropertiesEnded()) return false;
  const uint32_t word = reader->readU32();
  // The end word has to be tested while unsigned: cast to int it is -1, which would pass the range
  // check below as an ordinary tag.
  if (reader->hasFailed() || word == kEndTag) {
    setPropertiesEnded(true);
    return false;
  }
  tag = static_cast<int>(word);
  if (tag > maxTag) {
    // Four bytes are the tag word just read. The ended mark stays clear, so the next level reads
    // the same tag again.
    reader->stepBack(4);
    return false;
  }
  return true;
}

void TComponentReader::readStrings(TResourceFileReader* reader, restab::Count count,
                                   const std::function<void(const TString&)>& add) {
  const uint32_t n = count == restab::Count::U32 ? reader->readU32() : reader->readU8();
  // Testing for failure on each pass keeps a damaged, huge count from looping on after the data
  // has run out.
  for (uint32_t i = 0; i < n && !reader->hasFailed(); ++i) {
    TString text;
    reader->readStringRef(text);
    if (!reader->hasFailed()) add(text);
  }
}

// Only the low byte counts, so 0xFFFFFFFF and 0xFF both give 5. Digits, '#' and '*' keep their
// character codes, and a byte without a mapping, such as 0xF8, gives 0.
int TComponentReader::behaviorKeyFor(uint32_t fileKey) {
  const int low = static_cast<int>(fileKey & 0xFFu);
  switch (low) {
    case 0xFF: return 5;
    case 0xFE: return 6;
    case 0xFD: return 7;
    case 0xFC: return 8;
    case 0xFB: return 9;
    case 0xFA: return 10;
    case 0xF9: return 11;
    case 0xF6: return 1;
    case 0xF5: return 2;
    case 0xF4: return 4;
    case 0xF3: return 12;
    case 0xF2: return 13;
    case 0xF0: return 3;
    case 0xEF: return 16;
    case '#': return '#';
    case '*': return '*';
    default: break;
  }
  if (low >= '0' && low <= '9') return low;
  return 0;
}

// The first two characters are dropped without being checked. "s,A;B" gives A, B, B and "s,A"
// gives A three times, while "s,A;;C" leaves the centre empty. Text after a third semicolon is
// ignored.
bool TComponentReader::parseSoftkeyTexts(const TString& text, TString& left, TString& center, TString& right) {
  if (text.length() < 2) return false;
  const TString rest = text.substring(2);
  TString parts[3];
  int from = 0;
  for (int i = 0; i < 3; ++i) {
    const int semicolon = rest.indexOf(';', from);
    if (semicolon < 0) {
      // The last part stands for every later one.
      const TString last = rest.substring(from);
      for (int j = i; j < 3; ++j) parts[j] = last;
      break;
    }
    parts[i] = rest.substring(from, semicolon);
    from = semicolon + 1;
  }
  left = parts[0];
  center = parts[1];
  right = parts[2];
  return true;
}

bool TComponentReader::isActionTextSound(const TString& text) {
  int from = 0;
  const int n = text.length();
  while (from < n) {
    int end = text.indexOf(';', from);
    if (end < 0) end = n;
    const int letter = text.charAt(from);
    // Commands with an argument need their separator before it.
    switch (letter) {
      case 'a': case 'b': case 'f': case 'r': case 'R': case 'u': case 'w': case 'W':
        // The letter and at least one more character are required: "b:1;f" fails at its second
        // command, whose length is 1. Empty text and empty commands pass.
        if (end - from < 2) return false;
        break;
      default:
        break;
    }
    from = end + 1;
  }
  return true;
}

void TComponentReader::applyBackground(TComponent* component, int state, int type, uint32_t color,
                                       uint32_t alpha, TBackground* imageBackground, int imageMode,
                                       int imageOption, int option) {
  switch (type) {
    case 1: {
      auto* background = new TBackground();
      if (!background) return;
      // Holds a reference while the new background is set up and handed over; the reference is
      // dropped on return.
      TRef hold(background);
      background->setColor(TColor(color), static_cast<int>(alpha & 0xFFu));
      background->setType(1);
      component->setBackgroundForState(background, state);
      return;
    }
    case 2:
    case 3:
      // Without an image the state keeps the background it had, since passing null on would remove
      // it. The image object itself is changed below, so sharing one between states would also
      // share its settings.
      if (!imageBackground) return;
      imageBackground->setImageMode(imageMode & 3);
      imageBackground->setImageOption((imageOption & 1) != 0);
      imageBackground->setOption(option);
      imageBackground->setColor(TColor(color), static_cast<int>(alpha & 0xFFu));
      imageBackground->setType(type);
      component->setBackgroundForState(imageBackground, state);
      return;
    case 4: {
      // This type ignores the state and marks the component as a whole, through a text property
      // rather than a boolean.
      auto* value = new TObjTString(TString("false"));
      if (value) component->put(TString("bg.shows"), value);
      return;
    }
    default:
      return;
  }
}

TComponent* TComponentReader::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!component) return nullptr;
  setPropertiesEnded(false);
  component->setVisible(hasFlag(kLevel.flag("visible")));
  component->setFocusable(hasFlag(kLevel.flag("focusable")));
  component->setEnabled(hasFlag(kLevel.flag("enabled")));
  component->setOptionFlag(hasFlag(kLevel.flag("autoSize")));

  int flowMode = 0;
  int flowX = 0;
  int flowY = 0;
  // The default type needs an image, so a record with neither a type nor an image leaves the
  // background alone.
  int bgType = 2;
  uint32_t bgColor = 0;
  uint32_t bgAlpha = 255;
  TRef bgImage;
  int bgImageMode = 0;
  int bgImageOption = 0;
  int bgOption = 18;
  TString softkeyTexts[3];
  TRef softkeyImages[3];

  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("bounds"): {
        TRectangle r;
        component->setBounds(reader->readRect16(r));
        break;
      }
      case kLevel.tag("minBounds"):
      case kLevel.tag("maxBounds"): {
        TRectangle r;
        // The rectangle is read even when it will not be used, otherwise its bytes would be taken
        // for the next tag. The auto-size flag tested below was set before the loop.
        reader->readRect16(r);
        if (component->isOptionFlag() && !reader->hasFailed()) {
          if (tag == kLevel.tag("minBounds")) component->setMinimumBounds(r);
          else component->setMaximumBounds(r);
          component->setLayoutDirty(true, false);
        }
        break;
      }
      case kLevel.tag("flowMode"): flowMode = reader->readU8(); break;
      case kLevel.tag("flowX"): flowX = reader->readI16(); break;
      case kLevel.tag("flowY"): flowY = reader->readI16(); break;
      case kLevel.tag("componentId"): component->setId(reader->readU32()); break;
      case kLevel.tag("keys"): {
        const int n = reader->readInt();
        TRef behavior;
        for (int i = 0; i < n && !reader->hasFailed(); ++i) {
          const uint32_t key = reader->readU32();
          TString text;
          reader->readInlineString(text);
          if (reader->hasFailed()) break;
          // Key 256 carries captions instead of an action, and 257 is skipped. The text was
          // already read, so a skipped or malformed entry costs only itself and the stream stays
          // in step.
          if (key == 256) {
            TString l, c, r;
            if (parseSoftkeyTexts(text, l, c, r)) component->setSoftkeyTexts(l, c, r);
          } else if (key != 257 && isActionTextSound(text)) {
            if (!behavior) behavior = new TBehavior();
            if (behavior) behavior.as<TBehavior>()->putAction(behaviorKeyFor(key), text, 0);
          }
        }
        // The behaviour is attached only after the whole list was read. After a failure the local
        // reference drops the partial one, and a list without actions leaves the component's
        // behaviour unchanged.
        if (n > 0 && behavior && !reader->hasFailed()) component->setBehavior(behavior.as<TBehavior>());
        break;
      }
      case kLevel.tag("bgType"): bgType = reader->readU8(); break;
      case kLevel.tag("bgColor"): bgColor = reader->readU32(); break;
      case kLevel.tag("bgAlpha"): bgAlpha = reader->readU32(); break;
      case kLevel.tag("bgImage"): bgImage = reader->readImageBackground(); break;
      case kLevel.tag("bgImageMode"): bgImageMode = reader->readU8(); break;
      case kLevel.tag("bgImageOption"): bgImageOption = reader->readU8(); break;
      case kLevel.tag("bgOption"): bgOption = reader->readU8(); break;
      case kLevel.tag("softkeyLeft"): reader->readStringRef(softkeyTexts[0]); break;
      case kLevel.tag("softkeyCenter"): reader->readStringRef(softkeyTexts[1]); break;
      case kLevel.tag("softkeyRight"): reader->readStringRef(softkeyTexts[2]); break;
      case kLevel.tag("softkeyLeftImage"): softkeyImages[0] = reader->readImageBackground(); break;
      case kLevel.tag("softkeyCenterImage"): softkeyImages[1] = reader->readImageBackground(); break;
      case kLevel.tag("softkeyRightImage"): softkeyImages[2] = reader->readImageBackground(); break;
      default: break;  // nothing is read for it
    }
  }
  // The component is returned even from a damaged record, with whatever was applied so far, so
  // callers must ask the reader whether it failed.
  if (reader->hasFailed()) return component;

  component->setLayoutParams(flowMode, flowX, flowY);
  applyBackground(component, 1, bgType, bgColor, bgAlpha, bgImage.as<TBackground>(), bgImageMode, bgImageOption,
                  bgOption);
  // These references keep the labels alive until the component has been given them. A slot without
  // an image, or whose label class is not registered, stays null.
  TRef labels[3];
  for (int i = 0; i < 3; ++i) {
    if (!softkeyImages[i]) continue;
    labels[i] = newComponentOf("TImageLabel");
    if (labels[i]) labels[i].as<TComponent>()->setBackgroundForState(softkeyImages[i].as<TBackground>(), 1);
  }
  component->setSoftkeyTexts(softkeyTexts[0], softkeyTexts[1], softkeyTexts[2]);
  component->setSoftkeyComponents(labels[0].as<TComponent>(), labels[1].as<TComponent>(),
                                  labels[2].as<TComponent>(), true);
  return component;
}
