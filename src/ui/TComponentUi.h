#pragma once
// The look of one component class: it lays the component out, paints it and
// answers hit tests, reading the component's state through its getters. One
// look object serves every component of its class in a UI set; the component
// is passed to every call. Looks also carry typed properties: numbered values
// bound to members of the look, read and written through the value types.
#include <cstdint>

#include "base/CZimPoint.h"
#include "base/TClass.h"
#include "base/TClassDecl.h"
#include "base/TObjectHash.h"
#include "base/TRef.h"

class CZimGraphics;
class TBackground;
class TComponent;

class TComponentUi : public TObjectHash {
  // The record's creator makes a plain look that paints only the background.
  QEV_CLASS(TComponentUi, TObjectHash, kindOf::root);

 public:
  TComponentUi();
  ~TComponentUi() override;

  // Null when the component's "bg.shows" is "false" or its background for
  // the current state is absent or of type 0.
  virtual TBackground* getBackground(TComponent* component);
  // Draws getBackground over the component's bounds (not type 4).
  virtual void paintBackground(TComponent* component, CZimGraphics* graphics);
  // True tells a container that the look painted the children as well.
  virtual bool paint(TComponent* component, CZimGraphics* graphics);
  virtual int reserved();
  virtual int layout(TComponent* component);
  virtual int applyFonts(TComponent* component);
  // A new look of the same class with this look's data copied in; without
  // forceNew a look that nothing holds yet is answered itself.
  virtual TComponentUi* getInstance(bool forceNew);
  // Reads the look's record from the skin file; the reader is the resource
  // file reader positioned at the record.
  virtual int readSkin(TObject* stream);
  // Hit test of a point in the component's coordinates: non-zero inside
  // (looks answer part codes).
  virtual int contains(TComponent* component, const CZimPoint& point);
  // Typed properties: the value type's answer for the member (its address,
  // or for references the object held); null for an unknown id. The
  // isKindOf answer is true for the look's proper bases and the root.
  virtual void* getProperty(int id);
  // Copies the value (laid out as the member) into the member; for object
  // properties (codes 8 to 12) value is the object itself, held by reference.
  virtual bool setProperty(int id, const void* value);
  virtual int copyFrom(TComponentUi* source);
  // Copies this look's data into target (a new look when null).
  virtual int clone(TComponentUi* target);
  virtual bool initProperties();
  virtual bool defineProperty(int id, int typeCode, void* field);

  // Number of defined typed properties.
  int getPropertyCount() const;

 private:
  TRef m_properties;
};
