#pragma once
// Reads the properties every component has out of a component record: the
// reader flags (visible, focusable, enabled, auto-size), bounds, id, key
// actions, background and soft keys. Widget readers add their own levels on
// top: each level reads the tags of its range and leaves a tag above it to
// the next level. One reader object serves every record of its type.
#include <cstdint>
#include <functional>

#include "base/TClassDecl.h"
#include "base/TObjectHash.h"
#include "ui/ReaderTable.h"

class TComponent;
class TContainer;
class TResourceFileReader;
class TBackground;

class TComponentReader : public TObjectHash {
  QEV_ABSTRACT_CLASS(TComponentReader, TObjectHash, kindOf::none);

 public:
  TComponentReader();
  ~TComponentReader() override;

  // The new component with its properties read; the base makes none.
  virtual TComponent* createComponent(TResourceFileReader* reader);
  // The component level (ui/ComponentLevels.h): its flags and tags. Null for
  // a null component.
  virtual TComponent* readProperties(TResourceFileReader* reader, TComponent* component);
  // Reads up to count child records into the component. A reader whose
  // components hold no children cannot place them: the record is damaged.
  virtual bool readChildren(TResourceFileReader* reader, TComponent* component, int count);

  void setReaderFlags(uint32_t flags) { m_flags = flags; }
  uint32_t getReaderFlags() const { return m_flags; }
  bool isPropertiesEnded() const { return m_ended != 0; }
  void setPropertiesEnded(bool ended) { m_ended = ended ? 1 : 0; }
  bool hasFlag(int bit) const { return (m_flags >> bit) & 1u; }

  // The next tag of a level whose range ends at maxTag: false when the
  // stream ended (the end tag, now or at a lower level), when the record is
  // damaged, or at a tag above the range, which is stepped back over.
  bool nextTag(TResourceFileReader* reader, int maxTag, int& tag);

  // A list of strings: a count word (u8 or u32), then that many string
  // references, each handed to add as it is read; reading stops at a
  // damaged value.
  static void readStrings(TResourceFileReader* reader, restab::Count count,
                          const std::function<void(const TString&)>& add);

  // The behaviour key of a key in a component's key table.
  static int behaviorKeyFor(uint32_t fileKey);
  // The three soft-key texts of a key-256 text ("s", one character, then
  // left;centre;right); false for a text shorter than that form.
  static bool parseSoftkeyTexts(const TString& text, TString& left, TString& center, TString& right);
  // False for an action text with a command too short for its form.
  static bool isActionTextSound(const TString& text);
  // A background read the way records encode one, for a state (container
  // entries and the component level): applied to the component at once.
  static void applyBackground(TComponent* component, int state, int type, uint32_t color, uint32_t alpha,
                              TBackground* imageBackground, int imageMode, int imageOption, int option);

 private:
  uint32_t m_flags = 0;
  uint8_t m_ended = 0;
};
