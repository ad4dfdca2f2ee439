/*
 * Supplies the default behaviour of a look and its table of typed properties. Painting draws the
 * component's background and leaves the children to the container, while the layout, font and skin
 * hooks answer 0 without touching anything. The property calls share m_properties, which maps an
 * id to the address and type code of a member; while it is empty, getProperty and setProperty call
 * initProperties first, where a derived look can make its defineProperty calls.
 */
#include "ui/TComponentUi.h"

#include "base/TCppSysHeapScope.h"
#include "base/TIntHash.h"
#include "base/TObjTString.h"
#include "base/TTypeID.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "ui/TComponent.h"

namespace {

// One typed property: a numbered member of a look, read and written through
// the value type of its type code.
class TTypedProperty : public TObject {
 public:
  // The field is a bare address inside the look, so the property must not be used after the object
  // that owns the member is gone.
  TTypedProperty(int id, int typeCode, void* field) : m_id(id), m_typeCode(typeCode), m_field(field) {}
  int id() const { return m_id; }
  TTypeID* type() const { return getTypeID(m_typeCode); }
  void* field() const { return m_field; }
  // Codes 8 to 12 hold counted references (TRef members).
  bool isObject() const { return m_typeCode >= 8 && m_typeCode <= 12; }

 private:
  int m_id;
  int m_typeCode;
  void* m_field;
};

}  // namespace

TComponentUi::TComponentUi() = default;

TComponentUi::~TComponentUi() = default;

TBackground* TComponentUi::getBackground(TComponent* component) {
  if (component == nullptr) return nullptr;
  static constexpr THashtable::Key kShows("bg.shows");
  auto* shows = static_cast<TObjTString*>(component->get(kShows));
  // Just the exact text "false" hides the background; an absent property or other text lets the
  // lookup go on.
  if (shows != nullptr && shows->getString() == TString("false")) return nullptr;
  TBackground* background = component->getBackgroundForState(TComponent::BG_AUTO);
  if (background == nullptr || background->getType() == 0) return nullptr;
  return background;
}

void TComponentUi::paintBackground(TComponent* component, CZimGraphics* graphics) {
  if (graphics == nullptr) return;
  TBackground* background = getBackground(component);
  if (background == nullptr || background->getType() == 4) return;
  TRectangle bounds;
  component->getBounds(bounds);
  graphics->drawBackground(background, bounds, component);
}

bool TComponentUi::paint(TComponent* component, CZimGraphics* graphics) {
  paintBackground(component, graphics);
  return false;
}

int TComponentUi::reserved() { return 0; }

int TComponentUi::layout(TComponent* component) {
  (void)component;
  return 0;
}

int TComponentUi::applyFonts(TComponent* component) {
  (void)component;
  return 0;
}

TComponentUi* TComponentUi::getInstance(bool forceNew) {
  // A look that someone holds is never handed out again: a part that asks
  // for its own look gets a copy it may change.
  if (!forceNew && refCount() == 0) return this;
  // Made from the runtime class, so a derived look yields a copy of its own type, which its clone
  // override then fills.
  TObject* made = TClass::newInstance(getClass(), nullptr);
  if (made == nullptr) return nullptr;
  auto* copy = static_cast<TComponentUi*>(made);
  clone(copy);
  return copy;
}

int TComponentUi::readSkin(TObject* stream) {
  (void)stream;
  return 0;
}

int TComponentUi::contains(TComponent* component, const CZimPoint& point) {
  if (component == nullptr) return 0;
  TRectangle bounds;
  component->getBounds(bounds);
  // The point is relative to the component, so the position is dropped: bounds of 100 by 20 at
  // (40, 30) are tested as (0, 0, 100, 20).
  return TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()).contains(point) ? 1 : 0;
}

void* TComponentUi::getProperty(int id) {
  if (id < 1) return nullptr;
  if (getPropertyCount() == 0) initProperties();
  auto* table = m_properties.as<TIntHash>();
  TRef found;
  if (table == nullptr || !table->get(id, found)) return nullptr;
  auto* property = found.as<TTypedProperty>();
  TTypeID* type = property->type();
  return type ? type->get(property->field()) : nullptr;
}

// A null value is refused, so an object property can't be cleared this way. For object properties
// the pointer must have been a TObject pointer before it became void, because it is cast straight
// back to one.
bool TComponentUi::setProperty(int id, const void* value) {
  if (id < 1 || value == nullptr) return false;
  if (getPropertyCount() == 0) initProperties();
  auto* table = m_properties.as<TIntHash>();
  TRef found;
  if (table == nullptr || !table->get(id, found)) return false;
  auto* property = found.as<TTypedProperty>();
  // Object properties take the object itself; the others the data laid
  // out as the member.
  if (property->isObject()) {
    static_cast<TRef*>(property->field())->assign(static_cast<TObject*>(const_cast<void*>(value)));
    return true;
  }
  TTypeID* type = property->type();
  if (type == nullptr) return false;
  type->copy(property->field(), value);
  return true;
}

int TComponentUi::copyFrom(TComponentUi* source) { return source ? source->clone(this) : 0; }

// An override should leave the property table out: its entries hold addresses of this look's
// members, and writes through a copied table would land here instead of in the target.
int TComponentUi::clone(TComponentUi* target) {
  (void)target;
  return 0;
}

bool TComponentUi::initProperties() { return true; }

bool TComponentUi::defineProperty(int id, int typeCode, void* field) {
  TCppSysHeapScope sysHeap(true);
  if (!m_properties) m_properties = new TIntHash();
  auto* table = m_properties.as<TIntHash>();
  if (table == nullptr) return false;
  auto* property = new TTypedProperty(id, typeCode, field);
  if (property == nullptr) return false;
  table->put(id, property);
  return true;
}

int TComponentUi::getPropertyCount() const {
  // Zero also stands for "not initialised yet": one property defined earlier is enough to keep the
  // accessors from calling initProperties.
  auto* table = m_properties.as<TIntHash>();
  return table ? table->size() : 0;
}
