// Find by name and copies of template objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

// Builds Panel with a Light and a Row holding another Light, then a root Light and Other. Depth
// first, the three Lights come in the order hidden, first, second.
class FindTest : public ::testing::Test {
  protected:
    World w;
    GameObject* first = nullptr;   // "Light" under Panel: first in file order, depth first
    GameObject* second = nullptr;  // the root "Light" after Panel
    // The Light directly under Panel, ahead of first in the search order. It starts active, so a
    // test that wants first to be found has to switch it off.
    GameObject* hidden = nullptr;
    void SetUp() override {
        GameObject& panel = w.object("Panel");
        hidden = &w.object("Light", {}, &panel);
        first = &w.object("Light", {}, &w.object("Row", {}, &panel));
        second = &w.object("Light");
        w.object("Other");
        w.finish();
    }
};

TEST_F(FindTest, FindsTheFirstActiveObjectInFileOrderDepthFirst) {
    hidden->setActive(false);
    EXPECT_EQ(w.scene->find("Light"), first);
    first->setActive(false);
    EXPECT_EQ(w.scene->find("Light"), second);
    EXPECT_TRUE(w.lines().empty());
}

TEST_F(FindTest, AFailedFindWritesOneErrorLineNamingTheObject) {
    EXPECT_EQ(w.scene->find("Nowhere"), nullptr);
    auto errors = w.lines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos) << errors[0];
}

TEST_F(FindTest, TryFindIsQuietAndFindAnySeesInactiveObjects) {
    for (GameObject* o : {hidden, first, second}) o->setActive(false);
    EXPECT_EQ(w.scene->tryFind("Light"), nullptr);
    // All three are inactive, so findAny gives the earliest in order, which is hidden.
    EXPECT_EQ(w.scene->findAny("Light"), hidden);
    EXPECT_TRUE(w.lines().empty());
}

TEST_F(FindTest, AnObjectUnderAnInactiveParentIsNotFound) {
    // Both Lights below Panel keep their own active flag, but the inactive parent rules them out,
    // which leaves the root one.
    w.scene->findAny("Panel")->setActive(false);
    EXPECT_EQ(w.scene->find("Light"), second);
}

TEST_F(FindTest, FindComponentLogsAMissingComponent) {
    // Other exists but has no Probe, so the error line must name the object and the component
    // type.
    EXPECT_EQ(w.scene->findComponent<Probe>("Other"), nullptr);
    auto errors = w.lines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Other"), std::string::npos);
    EXPECT_NE(errors[0].find("Probe"), std::string::npos);
}

TEST_F(FindTest, CopiesComeAfterTheFileObjects) {
    // Taken while second is still active, because a copy takes over the active flag; made after
    // the switch-off, it would not be found below.
    GameObject* copy = w.scene->instantiate(*second);
    second->setActive(false);
    hidden->setActive(false);
    first->setActive(false);
    EXPECT_EQ(w.scene->find("Light"), copy);
    first->setActive(true);
    EXPECT_EQ(w.scene->find("Light"), first);
}

// Holder scales the item's offset (1, 0, 0) to (2, 0, 0), turns it 90 degrees to (0, 2, 0) and
// moves it by (1, 2, 0), so the item is at (1, 4, 0) in the world. The copy has no parent and must
// carry these world values itself.
TEST(Copies, ACopyTakesTheWorldTransformTagActiveFlagAndComponentSettingsAtTheRoot) {
    World w;
    GameObject& holder = w.object("Holder", {1, 2, 0});
    holder.setLocalScale({2, 2, 1});
    holder.setLocalEuler({0, 0, 90});
    GameObject& item = w.object("Item", {1, 0, 0}, &holder);
    item.setTag("Tool");
    auto* original = item.add<Probe>();
    original->label = "setting";
    w.finish();
    w.step(3);

    GameObject* copy = w.scene->instantiate(item);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->name(), "Item");
    EXPECT_EQ(copy->tag(), "Tool");
    EXPECT_NEAR(copy->position().x, 1, 1e-5);
    EXPECT_NEAR(copy->position().y, 4, 1e-5);
    EXPECT_NEAR(copy->euler().z, 90, 1e-3);
    EXPECT_NEAR(copy->lossyScale().x, 2, 1e-5);
    auto* p = copy->get<Probe>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, original);
    EXPECT_EQ(p->label, "setting");
    // Its counters are copied with the other fields; its hooks run as for a new component.
    int awakes = original->awakes, starts = p->starts;
    EXPECT_EQ(p->awakes, awakes + 1);
    w.step();
    EXPECT_EQ(p->starts, starts + 1) << "a copy starts in the next frame like any added component";
    // Three steps before the copy and one after it: copying leaves the original's own updates
    // undisturbed.
    EXPECT_EQ(original->updates, 4);
}

TEST(Copies, ACopyOfAnInactiveTemplateIsInactive) {
    World w;
    GameObject& tmpl = w.object("Template");
    auto* original = tmpl.add<Probe>();
    tmpl.setActive(false);
    w.finish();
    GameObject* copy = w.scene->instantiate(tmpl);
    EXPECT_FALSE(copy->activeSelf());
    // No enable hook runs for a copy that is made inactive. Its start waits too, until it is
    // activated and a frame passes.
    EXPECT_EQ(copy->get<Probe>()->enables, 0);
    copy->setActive(true);
    w.step();
    EXPECT_EQ(copy->get<Probe>()->starts, 1);
    EXPECT_EQ(original->starts, 0);
}

}  // namespace
}  // namespace bw
