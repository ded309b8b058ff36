// Component lifecycle: awake, enable and disable hooks, the start slot, per-frame steps and
// removals at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::journal;
using test::position;
using test::Probe;
using test::World;

// Steps a small world frame by frame and checks when the hooks of its components run. Probes write
// "label:hook" lines to a shared journal and count their own calls, and callbacks on a probe let a
// test change the scene in the middle of a frame. Objects and probes are set up first, then finish
// ends the loading and runs the awake and enable hooks, and each step runs one frame with its
// start slot before its updates. Labels are set after the component is added, so a hook that runs
// inside add does not see them yet.
Probe* probe(GameObject& o, const std::string& label) {
    auto* p = o.add<Probe>();
    p->label = label;
    return p;
}

// The journal lines of one hook, in order ("A", "B", ...).
std::vector<std::string> hooks(const std::string& hook) {
    std::vector<std::string> out;
    for (auto& line : journal()) {
        // A line such as "A1a:awake" is split at its colon into the label "A1a" and the hook
        // "awake".
        auto colon = line.find(':');
        if (line.substr(colon + 1) == hook) out.push_back(line.substr(0, colon));
    }
    return out;
}

// A, with children A1 (two probes) and A2, then B: file order is A, A1a, A1b, A2, B.
class LoadOrder : public ::testing::Test {
  protected:
    World w;
    void SetUp() override {
        GameObject& a = w.object("A");
        GameObject& a1 = w.object("A1", {}, &a);
        GameObject& a2 = w.object("A2", {}, &a);
        GameObject& b = w.object("B");
        probe(b, "B");  // added first, yet B comes after A's subtree
        probe(a, "A");
        probe(a1, "A1a");
        probe(a1, "A1b");
        probe(a2, "A2");
    }
};

TEST_F(LoadOrder, AwakeHooksOfTheWholeFileComeBeforeAnyEnableHookAndBothGoInFileOrder) {
    w.finish();
    const std::vector<std::string> order{"A", "A1a", "A1b", "A2", "B"};
    EXPECT_EQ(hooks("awake"), order);
    EXPECT_EQ(hooks("enable"), order);
    // B comes last and A first in the file order, so comparing these two covers every pair of an
    // awake and an enable hook.
    EXPECT_LT(position("B:awake"), position("A:enable"));
    EXPECT_TRUE(hooks("start").empty()) << "start waits for the start slot of the first frame";
}

TEST_F(LoadOrder, StartHooksRunInFileOrderDepthFirstThenComponentOrderBeforeAnyUpdate) {
    w.finish();
    w.step();
    const std::vector<std::string> order{"A", "A1a", "A1b", "A2", "B"};
    EXPECT_EQ(hooks("start"), order);
    EXPECT_EQ(hooks("update"), order);
    EXPECT_LT(position("B:start"), position("A:update"));
    w.step(3);
    EXPECT_EQ(hooks("start"), order) << "start runs once";
}

// Two root objects with one probe each, A before B. Loading is left unfinished, so that a test can
// add objects, disable probes or set callbacks before the first hook runs.
class LifecycleTest : public ::testing::Test {
  protected:
    World w;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Probe* pa = nullptr;
    Probe* pb = nullptr;
    void SetUp() override {
        a = &w.object("A");
        b = &w.object("B");
        pa = probe(*a, "A");
        pb = probe(*b, "B");
    }
    // Frame numbers of a label's hook, from the journal written by `hookFrames`.
    std::vector<int64_t> framesOf(const std::string& line) const {
        std::vector<int64_t> out;
        for (auto& [l, f] : seen)
            if (l == line) out.push_back(f);
        return out;
    }
    // Pairs of "label:hook" and frame number, in the order the hooks ran.
    std::vector<std::pair<std::string, int64_t>> seen;
    // Notes the frame of every start and update of a probe.
    void hookFrames(Probe* p) {
        // The callbacks already set are kept and called after the note is taken. Order matters: a
        // callback assigned after this call replaces the wrapper, and the frames are no longer
        // noted.
        auto prevStart = p->onStart;
        auto prevUpdate = p->onUpdate;
        p->onStart = [this, prevStart](Probe& q) {
            seen.emplace_back(q.label + ":start", w.frame());
            if (prevStart) prevStart(q);
        };
        p->onUpdate = [this, prevUpdate](Probe& q) {
            seen.emplace_back(q.label + ":update", w.frame());
            if (prevUpdate) prevUpdate(q);
        };
    }
};

TEST_F(LifecycleTest, AComponentAddedInTheMiddleOfAFrameStartsInTheNextFramesSlot) {
    Probe* late = nullptr;
    pb->onUpdate = [&](Probe& p) {
        // The counter already includes the update that is running, so this is frame 2, and the new
        // component starts and first updates in frame 3.
        if (p.updates == 2) {
            // A comes before B in the frame's order: the new one must still wait a frame.
            late = probe(*a, "late");
            hookFrames(late);
            EXPECT_EQ(late->awakes, 1);
            EXPECT_EQ(late->enables, 1);
            EXPECT_EQ(late->starts, 0);
        }
    };
    w.finish();
    w.step(4);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(framesOf("late:start"), std::vector<int64_t>{3});
    EXPECT_EQ(framesOf("late:update"), (std::vector<int64_t>{3, 4}));
}

TEST_F(LifecycleTest, AComponentAddedByAStartHookStartsInTheNextFrame) {
    Probe* late = nullptr;
    pa->onStart = [&](Probe&) {
        // B's place in the start order is after A, which is running its start hook now, so a start
        // slot that read the live list would start the new probe in this same frame.
        late = probe(*b, "late");
        hookFrames(late);
    };
    w.finish();
    w.step(2);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(framesOf("late:start"), std::vector<int64_t>{2});
}

TEST_F(LifecycleTest, AComponentEnabledInTheMiddleOfAFrameStartsInTheNextFrame) {
    pb->setEnabled(false);
    hookFrames(pb);
    pa->onUpdate = [&](Probe& p) {
        // A's third update falls in frame 3. B still has its turn to come in that frame, yet its
        // start and first update wait for frame 4.
        if (p.updates == 3) pb->setEnabled(true);
    };
    w.finish();
    EXPECT_EQ(pb->enables, 0);
    w.step(2);
    EXPECT_EQ(pb->starts, 0) << "a disabled component does not start";
    w.step();
    EXPECT_EQ(pb->enables, 1);
    w.step(2);
    EXPECT_EQ(framesOf("B:start"), std::vector<int64_t>{4});
    EXPECT_EQ(framesOf("B:update"), (std::vector<int64_t>{4, 5}));
}

TEST_F(LifecycleTest, AComponentOnAnObjectThatStartsInactiveStartsWhenFirstShown) {
    GameObject& hint = w.object("Hint");
    GameObject& inner = w.object("Inner", {}, &hint);
    Probe* ph = probe(inner, "inner");
    hookFrames(ph);
    // Only the parent is switched off. The inner object's own flag stays on, so showing the parent
    // is enough to bring the probe to life.
    hint.setActive(false);
    w.finish();
    w.step(3);
    EXPECT_EQ(ph->enables, 0);
    EXPECT_EQ(ph->starts, 0);
    hint.setActive(true);  // between frames 3 and 4
    // The enable hook runs inside setActive, while the start hook waits for the slot of the next
    // frame.
    EXPECT_EQ(ph->enables, 1);
    w.step();
    EXPECT_EQ(framesOf("inner:start"), std::vector<int64_t>{4});
}

TEST_F(LifecycleTest, EnableAndDisableHooksFollowTheObjectAndItsParents) {
    GameObject& child = w.object("Child", {}, a);
    Probe* pc = probe(child, "C");
    Probe* off = probe(child, "off");
    // This probe stays disabled throughout, so no change of its object or parent may give it a
    // hook.
    off->setEnabled(false);
    w.finish();
    w.step();
    a->setActive(false);
    EXPECT_EQ(pa->disables, 1);
    EXPECT_EQ(pc->disables, 1);
    EXPECT_EQ(off->disables, 0);
    // The child's own flag changes here though its effective state does not, and that flag is what
    // keeps it inactive when the parent returns.
    child.setActive(false);  // already inactive through its parent: nothing more
    EXPECT_EQ(pc->disables, 1);
    a->setActive(true);
    EXPECT_EQ(pa->enables, 2);
    EXPECT_EQ(pc->enables, 1) << "held inactive by its own flag";
    child.setActive(true);
    EXPECT_EQ(pc->enables, 2);
    EXPECT_EQ(off->enables, 0) << "a disabled component gets no enable hook";
    pc->setEnabled(false);
    // Setting the same value again changes nothing: one disable came from the parent and one from
    // the first of these two calls, which makes 2.
    pc->setEnabled(false);
    EXPECT_EQ(pc->disables, 2);
    w.step(2);
    EXPECT_EQ(pc->starts, 1) << "start runs once in a component's life";
}

// Two frames before the pause and two after it give 4 updates. The three frames between are lost
// and not made up later, and start does not run again.
TEST_F(LifecycleTest, ADisabledComponentTakesNoStepsAndResumesWhenEnabled) {
    w.finish();
    w.step(2);
    pa->setEnabled(false);
    w.step(3);
    EXPECT_EQ(pa->updates, 2);
    pa->setEnabled(true);
    w.step(2);
    EXPECT_EQ(pa->updates, 4);
    EXPECT_EQ(pa->starts, 1);
}

TEST_F(LifecycleTest, ARemovedComponentTakesNoStepsFromTheMomentItIsRemoved) {
    Probe* second = probe(*b, "B2");
    Ref<Probe> handle(pb);
    hookFrames(pb);
    pa->onUpdate = [&](Probe& p) {
        // The removal comes before B's turn in frame 2, so its probe has updated once, in frame 1.
        // The other probe on B misses nothing: 1 + 1 + 3 frames give 5 updates.
        if (p.updates == 2) b->remove(pb);  // A steps before B in each frame
    };
    w.finish();
    w.step();
    EXPECT_EQ(b->components().size(), 2u);
    w.step();
    EXPECT_EQ(handle.get(), nullptr) << "a handle of a removed component reads empty";
    EXPECT_EQ(b->get<Probe>(), second) << "lookups skip it; the other one of its class stays";
    EXPECT_EQ(b->components().size(), 1u) << "gone at the end of the frame";
    w.step(3);
    EXPECT_EQ(framesOf("B:update"), std::vector<int64_t>{1});
    EXPECT_EQ(second->updates, 5);
}

TEST_F(LifecycleTest, ARemovedComponentGetsItsDisableHookAndTheCodeThatRemovedItRunsToItsEnd) {
    bool ranOn = false;
    pa->onUpdate = [&](Probe& p) {
        if (p.updates != 1) return;
        a->remove(&p);
        // Reads a member of the probe after its removal, which needs the component to outlive the
        // callback that removed it.
        ranOn = p.label == "A";  // still there until the end of the frame
    };
    w.finish();
    w.step();
    EXPECT_TRUE(ranOn);
    // The removed probe is the one whose code is running, and its disable hook still runs once.
    EXPECT_EQ(hooks("disable"), std::vector<std::string>{"A"});
    EXPECT_EQ(a->get<Probe>(), nullptr);
}

TEST_F(LifecycleTest, SeveralComponentsOfOneClassKeepTheirOwnState) {
    Probe* second = probe(*a, "A2");
    w.finish();
    w.step(2);
    // Disabling one probe leaves the other of its class on the same object running: 4 updates
    // against 2.
    second->setEnabled(false);
    w.step(2);
    EXPECT_EQ(pa->updates, 4);
    EXPECT_EQ(second->updates, 2);
    EXPECT_EQ(a->getAll<Probe>().size(), 2u);
}

TEST_F(LifecycleTest, ADestroyedObjectGoesWithItsChildrenAtTheEndOfTheFrame) {
    GameObject& child = w.object("Child", {}, a);
    Probe* pc = probe(child, "C");
    ObjectRef ra = a->ref(), rc = child.ref();
    w.finish();
    w.step();
    // Destroyed between frames. References, lookups and disable hooks react at once, for the child
    // too, before the next step takes the objects out of the scene's lists.
    a->destroy();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_EQ(w.scene->tryFind("A"), nullptr);
    EXPECT_EQ(w.scene->findAny("Child"), nullptr);
    EXPECT_EQ(pa->disables, 1);
    EXPECT_EQ(pc->disables, 1);
    w.step(2);
    EXPECT_EQ(w.scene->ordered(), std::vector<GameObject*>{b});
    EXPECT_EQ(w.scene->roots(), std::vector<GameObject*>{b});
    EXPECT_EQ(pb->updates, 3);
}

TEST_F(LifecycleTest, DestroyingAChildLeavesItsParent) {
    GameObject& child = w.object("Child", {}, a);
    w.finish();
    w.step();
    // The link is cut from the parent's side as well: after the next frame its list of children is
    // empty, and the parent goes on updating.
    child.destroy();
    w.step();
    EXPECT_TRUE(a->children().empty());
    EXPECT_EQ(w.scene->tryFind("A"), a);
    EXPECT_EQ(pa->updates, 2);
}

}  // namespace
}  // namespace bw
