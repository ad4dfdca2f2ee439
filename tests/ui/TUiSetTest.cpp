// Looks and UI sets: shared looks per class, the registry's default and
// search order, typed properties, copies of looks, and the background a look
// paints for its component.
#include <gtest/gtest.h>

#include "support/WindowFixture.h"
#include "base/TTypeID.h"
#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"

namespace {

int g_looksMade = 0;
int g_skinReads = 0;
int g_lastSkinId = 0;
TObject* g_lastSkinReader = nullptr;

// A look with two typed properties over its own members.
class PropertyLook : public TComponentUi {
 public:
  static const TClass s_class;
  static TObject* create(const TClass*, void*) {
    ++g_looksMade;
    return new PropertyLook();
  }
  const TClass* getClass() const override { return &s_class; }
  bool initProperties() override {
    ++inits;
    defineProperty(1, 0, &step);
    defineProperty(2, 2, &caption);
    return true;
  }
  int clone(TComponentUi* target) override {
    auto* other = static_cast<PropertyLook*>(target);
    other->step = step;
    other->caption = caption;
    return 1;
  }
  int inits = 0;
  int step = 4;
  TString caption = TString("abc");
};
const TClass PropertyLook::s_class = {"PropertyLook", &PropertyLook::create};

class WidgetA : public TComponent {
 public:
  static const TClass s_class;
  const TClass* getClass() const override { return &s_class; }
};
const TClass WidgetA::s_class = {"WidgetA", nullptr};

class WidgetB : public TComponent {
 public:
  static const TClass s_class;
  const TClass* getClass() const override { return &s_class; }
};
const TClass WidgetB::s_class = {"WidgetB", nullptr};

TComponentUi* recordSkinRead(TObject* reader, int id, bool cached, TComponentUi* ui) {
  (void)cached;
  ++g_skinReads;
  g_lastSkinId = id;
  g_lastSkinReader = reader;
  return ui;
}

// Without the framework started: the registry holds only the sets made here.
class TUiSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TUiSetRegistry::getDefault(), nullptr);
    initTypeIDs();
    g_looksMade = g_skinReads = g_lastSkinId = 0;
    g_lastSkinReader = nullptr;
    TUiSet::setSkinReader(&recordSkinRead);
  }
  void TearDown() override {
    TUiSet::setSkinReader(nullptr);
    TUiSetRegistry::destroy();
    finalizeTypeIDs();
  }
};

TEST_F(TUiSetTest, ComponentsOfAClassShareTheirSetsLook) {
  auto* set = new TUiSet(TString("alpha"));
  ASSERT_TRUE(TUiSetRegistry::registerUiSet(set));
  set->registerUi(&WidgetA::s_class, &PropertyLook::s_class, false, 0);
  EXPECT_EQ(g_looksMade, 0);  // made on first use
  uitest::Held<WidgetA> one(new WidgetA());
  uitest::Held<WidgetA> two(new WidgetA());
  TComponentUi* look = one->getUi();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->getClass(), &PropertyLook::s_class);
  EXPECT_EQ(two->getUi(), look);
  EXPECT_EQ(g_looksMade, 1);
  EXPECT_EQ(g_skinReads, 0);  // no skin record
  EXPECT_FALSE(one->hasNonDefaultUi());

  // An explicit look stays unless forced.
  uitest::Held<TComponentUi> own(new TComponentUi());
  EXPECT_TRUE(one->setUi(own, false));
  EXPECT_EQ(one->getUi(), look);
  EXPECT_TRUE(one->setUi(own, true));
  EXPECT_EQ(one->getUi(), own.get());
  EXPECT_TRUE(one->hasNonDefaultUi());
  // A class no set maps gets no look.
  uitest::Held<WidgetB> other(new WidgetB());
  EXPECT_EQ(other->getUi(), nullptr);
  EXPECT_FALSE(other->setUi(nullptr, true));

  // Eager registration with a skin record reads it through the set's reader.
  uitest::Held<TComponentUi> reader(new TComponentUi());
  set->setResourceReader(reader);
  set->registerUi(&WidgetB::s_class, &PropertyLook::s_class, true, 0x400007);
  EXPECT_EQ(g_looksMade, 2);
  EXPECT_EQ(g_skinReads, 1);
  EXPECT_EQ(g_lastSkinId, 0x400007);
  EXPECT_EQ(g_lastSkinReader, reader.get());
  // New looks are unshared and read nothing.
  TComponentUi* fresh = set->newComponentUi(&WidgetB::s_class);
  TRef freshRef(fresh);
  EXPECT_NE(fresh, set->getComponentUi(&WidgetB::s_class));
  EXPECT_EQ(g_skinReads, 1);
  EXPECT_EQ(set->newComponentUi(&TContainer::s_class), nullptr);
}

TEST_F(TUiSetTest, TheRegistryKeepsItsFirstSetAsDefault) {
  auto* alpha = new TUiSet(TString("alpha"));
  auto* beta = new TUiSet(TString("beta"));
  auto* alphaAgain = new TUiSet(TString("alpha"));
  TRef keepAgain(alphaAgain);
  EXPECT_EQ(TUiSetRegistry::getDefault(), nullptr);
  EXPECT_EQ(TUiSetRegistry::findAnyComponentUi(&WidgetA::s_class), nullptr);
  ASSERT_TRUE(TUiSetRegistry::registerUiSet(alpha));
  ASSERT_TRUE(TUiSetRegistry::registerUiSet(beta));
  EXPECT_FALSE(TUiSetRegistry::registerUiSet(alphaAgain));
  EXPECT_EQ(TUiSetRegistry::findByName(TString("alpha")), alpha);
  EXPECT_EQ(TUiSetRegistry::getDefault(), alpha);
  EXPECT_EQ(TUiSetRegistry::findByName(TString("")), nullptr);
  EXPECT_EQ(TUiSetRegistry::findByName(TString("gamma")), nullptr);

  alpha->registerUi(&WidgetA::s_class, &TComponentUi::s_class, false, 0);
  beta->registerUi(&WidgetA::s_class, &PropertyLook::s_class, false, 0);
  beta->registerUi(&WidgetB::s_class, &PropertyLook::s_class, false, 0);
  // The default set first; a class only another set maps is found there.
  EXPECT_EQ(TUiSetRegistry::findAnyComponentUi(&WidgetA::s_class), alpha->getComponentUi(&WidgetA::s_class));
  EXPECT_EQ(TUiSetRegistry::findAnyComponentUi(&WidgetB::s_class), beta->getComponentUi(&WidgetB::s_class));
  EXPECT_EQ(TUiSetRegistry::findComponentUi(&WidgetA::s_class, TString("beta")),
            beta->getComponentUi(&WidgetA::s_class));
  EXPECT_EQ(TUiSetRegistry::findComponentUi(&WidgetB::s_class, TString("alpha")), nullptr);
  TComponentUi* made = TUiSetRegistry::createComponentUi(&WidgetB::s_class, TString("beta"));
  TRef madeRef(made);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, beta->getComponentUi(&WidgetB::s_class));
  EXPECT_EQ(TUiSetRegistry::createComponentUi(&WidgetB::s_class, TString("gamma")), nullptr);

  EXPECT_FALSE(TUiSetRegistry::unregisterUiSet(TString("")));
  EXPECT_TRUE(TUiSetRegistry::unregisterUiSet(TString("beta")));
  EXPECT_EQ(TUiSetRegistry::findAnyComponentUi(&WidgetB::s_class), nullptr);
  EXPECT_TRUE(TUiSetRegistry::destroy());
  EXPECT_EQ(TUiSetRegistry::getDefault(), nullptr);
}

TEST_F(TUiSetTest, TypedPropertiesReadAndWriteTheLooksMembers) {
  uitest::Held<PropertyLook> look(new PropertyLook());
  EXPECT_EQ(look->getProperty(0), nullptr);
  EXPECT_EQ(look->inits, 0);
  auto* step = static_cast<int*>(look->getProperty(1));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(*step, 4);
  EXPECT_EQ(look->inits, 1);
  auto* caption = static_cast<TString*>(look->getProperty(2));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(*caption, TString("abc"));
  EXPECT_EQ(look->getProperty(3), nullptr);
  EXPECT_EQ(look->inits, 1);  // defined once

  int seven = 7;
  EXPECT_TRUE(look->setProperty(1, &seven));
  EXPECT_EQ(look->step, 7);
  TString text("xyz");
  EXPECT_TRUE(look->setProperty(2, &text));
  EXPECT_EQ(look->caption, TString("xyz"));
  EXPECT_FALSE(look->setProperty(3, &seven));
  EXPECT_FALSE(look->setProperty(-1, &seven));

  // A copy is a new look of the same class with the data copied.
  // A look that someone holds is never handed out again: without force,
  // too, a copy comes back.
  {
    TRef own(look->getInstance(false));
    EXPECT_NE(own.get(), look.get());
  }
  TComponentUi* copy = look->getInstance(true);
  TRef copyRef(copy);
  ASSERT_NE(copy, look.get());
  EXPECT_EQ(copy->getClass(), &PropertyLook::s_class);
  EXPECT_EQ(static_cast<PropertyLook*>(copy)->step, 7);
  EXPECT_EQ(static_cast<PropertyLook*>(copy)->caption, TString("xyz"));
  // Shared by two holders: always a copy.
  TRef second(look.get());
  TComponentUi* shared = look->getInstance(false);
  TRef sharedRef(shared);
  EXPECT_NE(shared, look.get());
}

TEST_F(TUiSetTest, TheBaseLookPaintsTheBackgroundOfTheState) {
  uitest::Held<TComponent> c(new TComponent());
  c->setBounds(TRectangle(10, 10, 20, 20));
  uitest::Held<TComponentUi> look(new TComponentUi());
  c->setUi(look, true);
  EXPECT_EQ(look->getBackground(c), nullptr);
  auto* bg = new TBackground();
  bg->setType(1);
  bg->setColor(TColor(0xFFFFFF));
  c->setBackgroundForState(bg, TComponent::BG_NORMAL);
  EXPECT_EQ(look->getBackground(c), bg);

  CZimGraphics* g = CZimGraphics::getGraphics(64, 64);
  ASSERT_NE(g, nullptr);
  TRef gRef(g);
  auto paintAndProbe = [&]() {
    g->setClip(TRectangle(0, 0, 64, 64));
    g->setColor(TColor(0));
    g->fillRect(TRectangle(0, 0, 64, 64));
    EXPECT_FALSE(c->paint(g));  // the base look never paints children
    return g->lockBuffer()[15 * 64 + 15];
  };
  EXPECT_EQ(paintAndProbe(), 0xFFFF);
  EXPECT_EQ(g->lockBuffer()[5 * 64 + 5], 0);  // outside the bounds

  struct Case {
    int type;
    const char* shows;
    bool painted;
  } cases[] = {
      {4, nullptr, false},  // hidden
      {0, nullptr, false},  // none
      {1, "false", false},
      {1, "true", true},
  };
  for (const Case& k : cases) {
    bg->setType(k.type);
    c->put(TString("bg.shows"), k.shows ? new TObjTString(TString(k.shows)) : nullptr);
    EXPECT_EQ(paintAndProbe() != 0, k.painted) << k.type;
  }
  // Hit test of the base look: the component's own area.
  EXPECT_EQ(look->contains(c, CZimPoint(19, 19)), 1);
  EXPECT_EQ(look->contains(c, CZimPoint(20, 5)), 0);
}

}  // namespace
