// Handles to objects and components read as empty once their target is gone, and never reach
// whatever takes its place.
#include "platform/handle.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

TEST(Handles, AnEmptyHandleReadsAsEmpty) {
    EXPECT_EQ(ObjectRef{}.get(), nullptr);
    EXPECT_TRUE(ObjectRef{}.isNull());
    EXPECT_EQ(Ref<Probe>{}.get(), nullptr);
    EXPECT_EQ(ObjectRef(static_cast<GameObject*>(nullptr)).get(), nullptr);
}

TEST(Handles, AHandleOfADestroyedObjectReadsEmptyAtOnceAndAfterItsMemoryIsReused) {
    World w;
    GameObject& o = w.object("O");
    auto* p = o.add<Probe>();
    w.finish();
    ObjectRef ro = o.ref();
    Ref<Probe> rp(p);
    ASSERT_EQ(ro.get(), &o);
    ASSERT_EQ(rp.get(), p);
    o.destroy();
    EXPECT_EQ(ro.get(), nullptr);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(ro.isNull()) << "it was set; its object is gone";
    EXPECT_EQ(rp.get(), nullptr);
    w.step();
    // New objects and components take the freed slots; the old handles must not see them.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 8; ++i) {
        fresh.push_back(&w.object("N"));
        fresh.back()->add<Probe>();
    }
    EXPECT_EQ(ro.get(), nullptr);
    EXPECT_EQ(rp.get(), nullptr);
    for (GameObject* f : fresh) EXPECT_EQ(f->ref().get(), f);
}

TEST(Handles, AHandleOfARemovedComponentReadsEmptyAtOnce) {
    World w;
    GameObject& o = w.object("O");
    auto* a = o.add<Probe>();
    auto* b = o.add<Probe>();
    w.finish();
    Ref<Probe> ra(a), rb(b);
    Ref<Component> any(a);
    o.remove(a);
    EXPECT_EQ(ra.get(), nullptr);
    EXPECT_EQ(any.get(), nullptr);
    EXPECT_EQ(rb.get(), b);
    w.step();
    EXPECT_EQ(ra.get(), nullptr);
    EXPECT_EQ(rb.get(), b);
}

TEST(Handles, HandlesOfAnUnloadedSceneReadEmpty) {
    World w;
    GameObject& o = w.object("O");
    auto* p = o.add<Probe>();
    w.finish();
    ObjectRef ro = o.ref();
    Ref<Probe> rp(p);
    w.engine.newScene("Next");
    EXPECT_EQ(ro.get(), nullptr);
    EXPECT_EQ(rp.get(), nullptr);
}

TEST(Handles, HandlesOfTheSameTargetAreEqual) {
    World w;
    GameObject& a = w.object("A");
    GameObject& b = w.object("B");
    EXPECT_EQ(a.ref(), ObjectRef(&a));
    EXPECT_FALSE(a.ref() == b.ref());
}

TEST(Handles, AnInactiveObjectsHandleStillReadsIt) {
    World w;
    GameObject& o = w.object("O");
    w.finish();
    ObjectRef r = o.ref();
    o.setActive(false);
    EXPECT_EQ(r.get(), &o);
}

// Reaching a gone target through a handle, or an object through a component not yet on one, is
// a programmer's slip: checked builds stop there, naming it.
TEST(Handles, ASlipStopsACheckedBuildWhereItHappens) {
    if (!BW_ASSERTS_ON) GTEST_SKIP() << "a release build compiles the checks away";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto goneObject = [] {
        World w;
        ObjectRef r = w.object("O").ref();
        r->destroy();
        w.step();
        (void)r->name();
    };
    auto goneComponent = [] {
        World w;
        Ref<Probe> r(w.object("O").add<Probe>());
        w.finish();
        r->object().destroy();
        w.step();
        (void)r->label;
    };
    auto unattached = [] {
        Probe loose;
        (void)loose.object();
    };
    EXPECT_DEATH(goneObject(), "programmer error: an object reached through a handle is gone");
    EXPECT_DEATH(goneComponent(), "programmer error: a component reached through a handle is gone");
    EXPECT_DEATH(unattached(), "programmer error: component used before it is attached");
}

}  // namespace
}  // namespace bw
