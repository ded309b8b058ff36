// The tool collecting stage on its real scene: the streams of falling items, the catches in the
// box's trigger, the end of the stage, and the box's rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/tap_button.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/tool_collecting/tool_box_collider.h"
#include "stages/tool_collecting/tool_box_drag.h"
#include "stages/tool_collecting/tool_collecting.h"
#include "support/real_scene.h"
#include "support/run_binary.h"

namespace bw {
namespace {

// Hands out a reference to the field in the GameManager singleton, so tests assign through it as
// well as read it. The count lives outside the scene and is not tied to one visit.
int& toolsCount() {
    return GameManager::Instance().toolsCount;
}

// Gtest builds a new fixture object for each TEST_F, so fuelStart and dropped_ start afresh per
// test. The scene, input, event and log helpers used below come from the RealScene base.
class ToolStage : public ::testing::Test, public test::RealScene {
  protected:
    void SetUp() override {
        // Written before the scene loads and not zero, so a 0 read afterwards shows that the
        // stage's own start did the reset.
        toolsCount() = 7;  // what an earlier visit may leave behind
        ASSERT_EQ(contentError, "");
        restart();
    }

    // A fresh visit of the scene.
    void restart() {
        // A failed ASSERT here leaves restart() alone, not its caller. When SetUp is that caller,
        // gtest skips the test body; in the tests that call restart() in a loop, the loop would
        // carry on.
        ASSERT_EQ(engine.loadSceneNow("Sceene-7"), "");
        engine.frame();  // the start slot
        // Taken after the start frame, so later checks compare the bar with what the stage itself
        // set up and need no absolute height.
        fuelStart = fuel();
    }
    // The fill level is the bar's vertical scale; one catch moves it by 0.1.
    float fuel() { return named("fuel-bar").localScale().y; }
    float fuelStart = 0;

    GameObject& box() { return named("tool-box"); }
    S5CooletingTools& controller() { return *named("ToolStageRoot").get<S5CooletingTools>(); }

    // The streams drop at x -2.92..3.1: with the box over there, only a test's own items reach it.
    void boxOutOfTheStreams() { box().setPosition({-5.2f, -2.0f, 0}); }

    // An item like a stream's, falling from just above the trigger over the opening, `dx` off
    // its middle.
    GameObject& dropIntoBox(const char* templateName, int sprite, float dx = 0) {
        // The template has no body of its own, so the copy hangs still until the RigidBody below
        // is added.
        GameObject& item = *scene().instantiate(named(templateName));
        // Reads the trigger's world position at the moment of the drop. The trigger is a child of
        // the box, so a test must move the box before it calls this, not after.
        Vec3 opening = named("colider").position();
        item.setPosition({opening.x + dx, opening.y + 0.6f, 0});
        item.get<SpriteView>()->setSprite("Sceen_4/f_" + std::to_string(sprite));
        // The "test-" prefix keeps these items out of the searches for names starting with
        // "ToolN", and the counter keeps names distinct: the first wrench is "test-Obj-1".
        item.setName(std::string("test-") + templateName + "-" + std::to_string(++dropped_));
        auto* body = item.add<RigidBody>();
        // Drag and locks match what the stream test expects of real items, so a dropped item falls
        // the same way.
        body->drag = 3;
        body->lockZ = body->lockRotationX = body->lockRotationY = body->lockRotationZ = true;
        return item;
    }

    // Counts "play" entries of one event kind for one object. The object and action keys are read
    // only when the kind matches, thanks to the short circuit.
    int played(const std::string& ev, const std::string& object) const {
        int n = 0;
        for (auto& e : events)
            if (e["ev"] == ev && e["object"] == object && e["action"] == "play") ++n;
        return n;
    }
    // Items the streams made so far and that are still in the scene.
    int itemsInScene() {
        int n = 0;
        // rfind with position 0 is a prefix test. "ToolN" covers both streams' names, "ToolNo0"
        // and "ToolN0", but not "ToolStageRoot".
        for (GameObject* o : scene().ordered())
            if (o->name().rfind("ToolN", 0) == 0) ++n;
        return n;
    }

  private:
    int dropped_ = 0;
};

// ---- the scene ----

TEST_F(ToolStage, SceneHasEveryObjectTheStageNamesWithItsComponents) {
    // Lists what must be present; a further component on an object does not fail the test.
    const std::map<std::string, std::vector<std::string>> expected{
        {"ToolStageRoot", {"S5CooletingTools"}},
        {"CameraRig", {"Camera"}},
        {"tool-box", {"SpriteView", "BoxCollider", "SoundSource", "ToolBoxDrag"}},
        {"colider", {"BoxCollider", "ToolBox_Collider"}},
        {"front", {"SoundSource"}},
        {"Obj", {"SpriteView", "BoxCollider"}},
        {"Obj2", {"SpriteView", "BoxCollider"}},
        {"fuel-bar", {"SpriteView"}},
        {"bar", {"SpriteView"}},
        {"Catch-the-tools", {"SpriteView"}},
        {"Particle System1", {"ParticleEmitter", "SoundSource"}},
        {"Particle System2", {"ParticleEmitter"}},
        {"Particle System3", {"ParticleEmitter"}},
        {"nextBtn", {"SpriteView", "TapButton"}},
    };
    for (auto& [name, types] : expected) {
        // The ASSERT on the result has to come before the first use of the pointer, since a
        // missing object would otherwise crash the run instead of naming itself.
        GameObject* o = scene().findAny(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->activeInHierarchy()) << name;
        for (auto& type : types) {
            bool found = false;
            for (auto& c : o->components()) found |= c->typeName() == type;
            EXPECT_TRUE(found) << name << " has no " << type;
        }
    }
    EXPECT_EQ(scene().roots().front()->name(), "ToolStageRoot") << "the controller starts first";
    EXPECT_EQ(named("colider").parent(), &box()) << "the trigger moves with the box";
    EXPECT_TRUE(named("colider").get<BoxCollider>()->isTrigger);
    EXPECT_FALSE(box().get<BoxCollider>()->isTrigger);

    auto* next = named("nextBtn").get<TapButton>();
    EXPECT_EQ(next->TouchUp, "NextLevel");
    EXPECT_EQ(next->TouchDown, "") << "named in both, it would be called twice";
    EXPECT_EQ(next->targetObject.get(), &named("ToolStageRoot"));
    // The second argument is a margin around the point, so the whole button has to be outside the
    // view, not just its middle. The end-of-stage test checks the opposite with the same 0.7.
    EXPECT_FALSE(scene().mainCamera()->inView(named("nextBtn").position(), 0.7f))
        << "it flies in at the end";
    EXPECT_TRUE(named("Catch-the-tools").get<SpriteView>()->enabled());

    const SpriteInfo* fill = engine.sprites().find(named("fuel-bar").get<SpriteView>()->sprite);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->pivot.y, 0.0f) << "the fuel bar grows from its base";
}

TEST_F(ToolStage, TemplatesCarryOneTagEachAndNoBodyAndWaitOutOfViewAwayFromTheBox) {
    // Comparing the collected set with a set of two proves both that the tags are the expected
    // ones and that the templates do not share one.
    std::set<std::string> tags;
    for (const char* name : {"Obj", "Obj2"}) {
        GameObject& t = named(name);
        tags.insert(t.tag());
        EXPECT_EQ(t.get<RigidBody>(), nullptr) << name << " would fall";
        EXPECT_TRUE(t.activeInHierarchy()) << name << " is found by name";
        Vec2 size = t.get<SpriteView>()->size();
        // Half the longer side serves as the margin, so no edge of the template may show.
        EXPECT_FALSE(scene().mainCamera()->inView(t.position(), std::max(size.x, size.y) / 2))
            << name;
        EXPECT_GT(std::fabs(t.position().x - box().position().x), 5.0f) << name;
    }
    EXPECT_EQ(named("Obj").tag(), "toolsCollect") << "the stream puttar draws the tools";
    EXPECT_EQ(tags, (std::set<std::string>{"toolsCollect", "FruitsCollect"}));
}

TEST_F(ToolStage, TheFourteenItemSpritesShareTheTemplatesSizeAndStayOutOfViewAtTheirStart) {
    Vec2 templateSize = named("Obj").get<SpriteView>()->size();
    EXPECT_EQ(named("Obj2").get<SpriteView>()->size(), templateSize);
    // Fifteen numbers with 11 left out make the fourteen sprites: 1 to 10 for one stream, 12 to 15
    // for the other.
    for (int k = 1; k <= 15; ++k) {
        const SpriteInfo* s = engine.sprites().find("Sceen_4/f_" + std::to_string(k));
        if (k == 11) {
            EXPECT_EQ(s, nullptr) << "no item shows number 11";
            continue;
        }
        ASSERT_NE(s, nullptr) << k;
        EXPECT_EQ(s->size, templateSize) << k;
        // Made at y 4.1: the whole drawing starts above the view's top edge, 3.6.
        EXPECT_GT(4.1f - s->size.y * s->pivot.y, 3.6f) << k;
    }
}

// ---- the streams ----

struct Drop {
    // The values are copied out of the object because items are removed once they have fallen,
    // long before the checks run.
    std::string name, tag, sprite;
    Vec3 at;
    int frame;
};

TEST_F(ToolStage, StartResetsTheCountAndTheTitleGoesAfterTwoSeconds) {
    EXPECT_EQ(toolsCount(), 0);
    // 1.95 s and then 0.1 s more bracket the two seconds: the title must still show at 1.95 and be
    // gone by 2.05.
    seconds(1.95);
    EXPECT_TRUE(named("Catch-the-tools").get<SpriteView>()->enabled());
    seconds(0.1);
    EXPECT_FALSE(named("Catch-the-tools").get<SpriteView>()->enabled());
}

TEST_F(ToolStage, EachStreamDropsItsOwnItemsFromAboveEverySevenTenthsToTwoSeconds) {
    // With the box in the way, caught tools would raise the count, and the thirteenth would stop
    // the streams in the middle of the measurement.
    boxOutOfTheStreams();
    std::map<std::string, Drop> seen;
    std::vector<Drop> tools, rubbish;
    // 5400 frames, or 90 s at 60 frames a second.
    for (int i = 0; i < 60 * 90; ++i) {
        engine.frame();
        // Scanning after each single frame catches an item where it was made; a later look would
        // find it already below 4.1. Names already in `seen` are skipped, so an item is recorded
        // once.
        for (GameObject* o : scene().roots()) {
            if (o->name().rfind("ToolN", 0) != 0 || seen.count(o->name())) continue;
            Drop d{o->name(), o->tag(), o->get<SpriteView>()->sprite, o->position(),
                   static_cast<int>(engine.frameCount())};
            // The longer prefix "ToolNo" is tested next, because "ToolN" alone would also match
            // the tools and could not tell the streams apart.
            seen[d.name] = d;
            (d.name.rfind("ToolNo", 0) == 0 ? tools : rubbish).push_back(d);
            auto* body = o->get<RigidBody>();
            ASSERT_NE(body, nullptr) << d.name;
            EXPECT_EQ(body->drag, 3.0f);
            EXPECT_TRUE(body->lockZ && body->lockRotationX && body->lockRotationY &&
                        body->lockRotationZ);
            EXPECT_TRUE(body->useGravity);
            EXPECT_EQ(o->euler(), (Vec3{0, 0, 0})) << d.name;
        }
    }
    struct Stream {
        // A reference to the vector filled above, so the table below does not copy the drops.
        std::vector<Drop>& drops;
        const char* prefix;
        const char* tag;
        int first, last;
    };
    for (const Stream& s : {Stream{tools, "ToolNo", "toolsCollect", 1, 10},
                            Stream{rubbish, "ToolN", "FruitsCollect", 12, 15}}) {
        // Even the slowest allowed pace gives more than 40: a first drop at about 1.53 s, then one
        // every 2.05 s, makes 44 in 90 s.
        ASSERT_GT(s.drops.size(), 40u) << s.prefix;
        std::set<int> sprites;
        for (size_t i = 0; i < s.drops.size(); ++i) {
            const Drop& d = s.drops[i];
            EXPECT_EQ(d.name, s.prefix + std::to_string(i)) << "named in order from 0";
            EXPECT_EQ(d.tag, s.tag) << d.name;
            EXPECT_FLOAT_EQ(d.at.y, 4.1f) << d.name;
            EXPECT_GE(d.at.x, -2.92f) << d.name;
            EXPECT_LE(d.at.x, 3.1f) << d.name;
            // Cuts off the folder and "f_", so "Sceen_4/f_12" becomes 12.
            int k = std::stoi(d.sprite.substr(std::string("Sceen_4/f_").size()));
            EXPECT_GE(k, s.first) << d.name;
            EXPECT_LE(k, s.last) << d.name;
            sprites.insert(k);
            // Seconds since the previous drop of the same stream. The first has no predecessor and
            // is measured from frame 1, the start frame run by restart(). Drops in frames 61 and
            // 121 are 1.0 s apart.
            double gap = (d.frame - (i ? s.drops[i - 1].frame : 1)) / 60.0;
            if (i == 0) {
                // The tiny slack below absorbs rounding in the division. The slack above is a few
                // whole frames, as a wait can end only when a frame runs.
                EXPECT_GE(gap, 0.5 - 1e-6) << d.name;
                EXPECT_LE(gap, 1.5 + 2 / 60.0) << d.name;
            } else {
                EXPECT_GE(gap, 0.7 - 1e-6) << d.name;
                EXPECT_LE(gap, 2.0 + 3 / 60.0) << d.name;
            }
        }
        // 10 - 1 + 1 gives ten sprites for the tools, 15 - 12 + 1 gives four for the rest.
        EXPECT_EQ(static_cast<int>(sprites.size()), s.last - s.first + 1)
            << "every sprite of the stream turns up";
    }
}

TEST_F(ToolStage, ItemsThatMissTheBoxFallOutOfViewAndAreThenRemoved) {
    boxOutOfTheStreams();
    // Just past the latest allowed first drop, 1.5 s plus two frames, so the stream has made an
    // item by now.
    seconds(1.6);
    // The loop below relies on get() turning null once the item is removed; a plain pointer would
    // be left dangling.
    ObjectRef first = controller().Qamar;
    ASSERT_NE(first.get(), nullptr);
    float bottom = -3.6f - S5CooletingTools::kGoneBelowView;
    // Starts above the drop height of 4.1, so the first reading replaces it.
    float lowest = 10;
    while (GameObject* item = first.get()) {
        lowest = std::min(lowest, item->position().y);
        // Stops the test after 20 s of frames if the item is not removed; without it the loop
        // would never end.
        ASSERT_LT(engine.frameCount(), 60 * 20) << "still there at y " << item->position().y;
        engine.frame();
    }
    EXPECT_LT(lowest, -3.6f - 0.45f) << "it left the view before it went";
    // The last height seen may be a little to either side of the limit, because the item moves a
    // whole frame's distance at a time.
    EXPECT_LT(lowest, bottom + 0.2f);
    EXPECT_GE(lowest, bottom - 0.2f);
}

TEST_F(ToolStage, ALongVisitKeepsTheNumberOfItemsBounded) {
    boxOutOfTheStreams();
    // The first minute's peak is the yardstick: if items were left behind, the later peak would
    // climb minute by minute, well past the small allowance of 2.
    int firstMinute = 0, laterMax = 0;
    for (int minute = 0; minute < 5; ++minute)
        for (int i = 0; i < 3600; ++i) {
            engine.frame();
            int n = itemsInScene();
            if (minute == 0)
                firstMinute = std::max(firstMinute, n);
            else
                laterMax = std::max(laterMax, n);
        }
    // Five minutes at 1.35 s, the middle of the allowed gap, would give about 220 items, so 150
    // leaves room for slow draws.
    EXPECT_GT(controller().Jpphi, 150) << "the streams kept going";
    EXPECT_LE(laterMax, firstMinute + 2);
    EXPECT_LE(laterMax, 16);
    // The controller's own list must shrink along with the scene, or it would keep entries for
    // items long gone.
    EXPECT_LE(controller().fallingCount(), static_cast<size_t>(laterMax));
}

// ---- catches ----

TEST_F(ToolStage, UnwantedItemIntoAnEmptyBoxIsNotTakenAndFallsOnThrough) {
    boxOutOfTheStreams();
    GameObject& peel = dropIntoBox("Obj2", 12);
    ObjectRef ref = peel.ref();
    seconds(1.0);
    EXPECT_EQ(logCount("No"), 1);
    EXPECT_EQ(toolsCount(), 0) << "never below 0";
    // Checked through the ref before `peel` is used again, as the plain reference would be invalid
    // had the item been removed.
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_TRUE(peel.activeInHierarchy());
    EXPECT_EQ(peel.parent(), nullptr);
    EXPECT_NE(peel.get<RigidBody>(), nullptr);
    EXPECT_LT(peel.position().y, named("colider").position().y - 1) << "it went on through";
    EXPECT_EQ(played("sound", "front"), 0);
    EXPECT_EQ(fuel(), fuelStart);
}

TEST_F(ToolStage, CaughtToolStaysInTheBoxAndMovesWithIt) {
    boxOutOfTheStreams();
    GameObject& wrench = dropIntoBox("Obj", 1);
    seconds(0.5);
    EXPECT_EQ(toolsCount(), 1);
    EXPECT_EQ(logCount("yes"), 1);
    // The new count is logged as bare text, so "1" appears once after the first catch.
    EXPECT_EQ(logCount("1"), 1);
    ASSERT_EQ(wrench.parent(), &box());
    EXPECT_EQ(wrench.get<RigidBody>(), nullptr);
    // With body and collider both gone, nothing pulls the tool down or lets it touch the trigger
    // again.
    EXPECT_EQ(wrench.get<BoxCollider>(), nullptr);
    EXPECT_EQ(played("sound", "tool-box"), 1);
    EXPECT_NEAR(fuel(), fuelStart + 0.1f, 1e-5f);
    // It sits in the opening: half in the box, its top above the rim.
    EXPECT_NEAR(wrench.localPosition().x, named("colider").localPosition().x, 1e-4f);
    EXPECT_GT(wrench.localPosition().y, named("colider").localPosition().y);

    // Kept as the yardstick for the rest of the test: compared exactly, so even a slight drift
    // inside the box would show.
    Vec3 local = wrench.localPosition();
    seconds(2);
    EXPECT_EQ(wrench.localPosition(), local) << "it stopped falling";

    Vec3 from = box().position();
    mouse(InputEvent::Type::MouseDown, from);
    frames(1);
    // Twenty moves take the pointer 4 right and 1 up in all. The box was parked at x -5.2, left of
    // its rectangle's -2.92, so its path need not match the pointer's; the checks compare the
    // wrench with the box instead.
    for (int i = 1; i <= 20; ++i) {
        mouse(InputEvent::Type::MouseMove,
              from + Vec3{0.2f * static_cast<float>(i), 0.05f * static_cast<float>(i), 0});
        frames(1);
        EXPECT_EQ(wrench.localPosition(), local);
        // Adding the local offset to the box's position gives the world position only while the
        // box is neither turned nor scaled.
        Vec3 expected = box().position() + local;
        EXPECT_NEAR(wrench.position().x, expected.x, 1e-4f);
        EXPECT_NEAR(wrench.position().y, expected.y, 1e-4f);
    }
    mouse(InputEvent::Type::MouseUp, box().position());
    frames(1);
    EXPECT_GT(box().position().x, from.x + 2) << "the box was dragged";
}

// What a child sees decides: a tool whose middle falls over the box's open mouth (0.88 either
// side of its middle, as drawn) goes in behind the front and counts, up to the screwdriver that
// fell at 0.908 once and passed through; one that falls clear of the box's walls (1.1) passes by.
TEST_F(ToolStage, ToolFallingOverTheDrawnOpeningIsCaughtAndOneBesideTheBoxIsNot) {
    struct Case {
        // Sideways distance from the middle of the trigger, not from the middle of the box.
        float dx;
        bool caught;
    };
    for (const Case& c :
         {Case{0, true}, Case{-0.5f, true}, Case{0.5f, true}, Case{-0.88f, true}, Case{0.88f, true},
          Case{0.908f, true}, Case{-1.6f, false}, Case{1.6f, false}}) {
        // A new visit per case brings the count back to 0, and the box returns to its starting
        // place, so it must be moved aside again before the drop.
        restart();
        boxOutOfTheStreams();
        GameObject& tool = dropIntoBox("Obj", 8, c.dx);
        seconds(1);
        EXPECT_EQ(toolsCount(), c.caught ? 1 : 0) << "at " << c.dx;
        EXPECT_EQ(tool.parent() == &box(), c.caught) << "at " << c.dx;
    }
}

TEST_F(ToolStage, UnwantedItemIsTakenWhenTheBoxHoldsATool) {
    boxOutOfTheStreams();
    // The tool has to land first, since an empty box lets unwanted items through.
    dropIntoBox("Obj", 3);
    seconds(0.5);
    ASSERT_EQ(toolsCount(), 1);
    GameObject& shoe = dropIntoBox("Obj2", 13);
    seconds(0.5);
    // "No" is logged for an unwanted item whether or not it is taken, so the count and the parent
    // tell the two outcomes apart.
    EXPECT_EQ(logCount("No"), 1);
    EXPECT_EQ(toolsCount(), 0);
    EXPECT_EQ(logCount("0"), 1);
    // The item is switched off and kept under the box rather than destroyed, so `shoe` can still
    // be inspected.
    EXPECT_FALSE(shoe.activeSelf()) << "it disappears at once";
    EXPECT_EQ(shoe.parent(), &box());
    EXPECT_EQ(shoe.get<RigidBody>(), nullptr);
    EXPECT_EQ(shoe.get<BoxCollider>(), nullptr);
    EXPECT_EQ(played("sound", "front"), 1);
    // One step up for the tool and one down for the shoe bring the bar back to where it began.
    EXPECT_NEAR(fuel(), fuelStart, 1e-5f);
    EXPECT_GT(controller().fallingCount(), 0u) << "the streams go on";
}

// Catches closer together than the bar's 0.1 s each still move it one step each.
TEST_F(ToolStage, QuickCatchesEachMoveTheFuelBarOneStep) {
    struct Case {
        std::vector<const char*> items;
        int count;
    };
    for (const Case& c : {Case{{"Obj", "Obj"}, 2}, Case{{"Obj", "Obj", "Obj2"}, 1},
                          Case{{"Obj", "Obj", "Obj", "Obj"}, 4}}) {
        restart();
        boxOutOfTheStreams();
        for (const char* t : c.items) {
            // Wrapping the literal in std::string compares the text; two plain char pointers would
            // be compared by address.
            dropIntoBox(t, t == std::string("Obj") ? 5 : 14);
            if (t == std::string("Obj2")) frames(2);
            // Three frames are 0.05 s, and five after an "Obj2" about 0.083 s, both shorter than
            // the bar's 0.1 s, so a new step starts while the last is still running.
            frames(3);
        }
        seconds(1);
        EXPECT_EQ(toolsCount(), c.count);
        // Four tools must give fuelStart + 0.4. A step that began from a half-moved bar would end
        // short of that.
        EXPECT_NEAR(fuel(), fuelStart + 0.1f * static_cast<float>(c.count), 1e-4f)
            << c.items.size();
    }
}

// ---- the end ----

TEST_F(ToolStage, ThirteenthToolEndsTheStage) {
    boxOutOfTheStreams();
    // Long enough for both streams to have made an item, which the two ASSERTs below confirm.
    seconds(2.5);
    // Setting the count by hand leaves one real catch to reach 13. The bar does not follow this
    // write, so it stands one step up at the end, not thirteen.
    toolsCount() = 12;
    ASSERT_NE(controller().Qamar.get(), nullptr);
    ASSERT_NE(controller().Qamar2.get(), nullptr);
    dropIntoBox("Obj", 7);
    int took = 0;
    // Stops in the very frame of the catch, so the checks below show that the end steps take
    // effect at once. The limit of 60 frames ends the loop if the catch never comes.
    while (toolsCount() != 13 && took < 60) {
        engine.frame();
        ++took;
    }
    ASSERT_EQ(toolsCount(), 13);
    EXPECT_EQ(logCount("ho gaya"), 1);
    EXPECT_EQ(box().get<ToolBoxDrag>(), nullptr) << "the box can no longer be dragged";
    EXPECT_EQ(box().get<BoxCollider>(), nullptr);
    EXPECT_TRUE(controller().streamsOver());
    EXPECT_EQ(played("particles", "Particle System1"), 1);
    EXPECT_EQ(played("particles", "Particle System2"), 1);
    EXPECT_EQ(played("particles", "Particle System3"), 1);
    EXPECT_EQ(played("sound", "Particle System1"), 1);
    EXPECT_EQ(controller().Qamar.get(), nullptr) << "removeObj took the newest item of each stream";
    EXPECT_EQ(controller().Qamar2.get(), nullptr);

    // The sum of both counters is the number of items made so far; it must stay the same from here
    // on.
    int made = controller().Jpphi + controller().Jpphi2;
    seconds(1.6);
    EXPECT_NEAR(named("bar").position().x, -5.39f, 1e-4f);
    EXPECT_NEAR(named("nextBtn").position().x, 3.55f, 1e-4f);
    EXPECT_NEAR(named("nextBtn").position().y, -1.55f, 1e-4f);
    EXPECT_TRUE(scene().mainCamera()->inView(named("nextBtn").position(), 0.7f));
    float biggest = 0;
    // The scale rises and falls, so one reading might meet the low point; the largest over two
    // seconds does not depend on the phase.
    for (int i = 0; i < 120; ++i) {
        engine.frame();
        biggest = std::max(biggest, named("nextBtn").localScale().x);
    }
    EXPECT_GT(biggest, 1.1f) << "it pulses";
    // More than twice the longest gap between drops, so a stream still running would have added an
    // item.
    seconds(5);
    EXPECT_EQ(controller().Jpphi + controller().Jpphi2, made) << "no new items come";

    // The box ignores the pointer now; the next button takes the tap.
    Vec3 at = box().position();
    // The same press and move that drags the box in other tests, compared exactly because it must
    // not shift at all.
    mouse(InputEvent::Type::MouseDown, at);
    frames(1);
    mouse(InputEvent::Type::MouseMove, at + Vec3{2, 0, 0});
    frames(2);
    mouse(InputEvent::Type::MouseUp, at + Vec3{2, 0, 0});
    frames(1);
    EXPECT_EQ(box().position(), at);
    Vec3 next = named("nextBtn").position();
    mouse(InputEvent::Type::MouseDown, next);
    frames(1);
    mouse(InputEvent::Type::MouseUp, next);
    // Half a second for the tap to lead to the next scene. From here the old stage's objects must
    // not be looked up any more.
    frames(30);
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), "Sceene-3");
}

TEST_F(ToolStage, LateItemsAreStillCountedAndTheEndStepsCanRunAgain) {
    boxOutOfTheStreams();
    seconds(1);
    toolsCount() = 12;
    dropIntoBox("Obj", 2);
    seconds(0.5);
    ASSERT_EQ(toolsCount(), 13);
    // The bar's level right after the catch that made 13; the later checks count steps up and down
    // from it.
    float full = fuel();
    // Items already falling when the box filled up.
    dropIntoBox("Obj2", 15);
    seconds(0.5);
    EXPECT_EQ(toolsCount(), 12);
    EXPECT_NEAR(fuel(), full - 0.1f, 1e-4f) << "the bar still moves";
    int made = controller().Jpphi + controller().Jpphi2;
    // Twice the usual longest wait. Were the streams stopped by comparing the count with 13, they
    // would start again now that it is 12.
    seconds(4);
    EXPECT_EQ(controller().Jpphi + controller().Jpphi2, made)
        << "the streams stay over below 13 too";

    // Only the growth in error lines matters, so entries from before the second ending do not
    // count.
    size_t errorsBefore = lines("error").size();
    dropIntoBox("Obj", 4);
    seconds(0.5);
    // From 12 back to 13, so the end steps run a second time, now with the box's components
    // already removed.
    EXPECT_EQ(toolsCount(), 13);
    EXPECT_EQ(logCount("ho gaya"), 2) << "the end steps ran again";
    EXPECT_EQ(lines("error").size(), errorsBefore) << "removing what is gone does nothing";
    dropIntoBox("Obj", 6);
    seconds(0.5);
    // The end steps belong to reaching 13 exactly: the step from 13 to 14 moves the bar but adds
    // no further "ho gaya".
    EXPECT_EQ(toolsCount(), 14) << "a late catch counts past 13";
    EXPECT_EQ(logCount("ho gaya"), 2);
    // One step down and two up since `full` was read: -0.1 + 0.1 + 0.1.
    EXPECT_NEAR(fuel(), full + 0.1f, 1e-4f);
    seconds(4);
    EXPECT_EQ(controller().Jpphi + controller().Jpphi2, made);
    seconds(1.5);
    // Running the end steps twice must still leave the button in the same place, not carry it on
    // by a second flight.
    EXPECT_NEAR(named("nextBtn").position().x, 3.55f, 1e-4f);
    EXPECT_NEAR(named("nextBtn").position().y, -1.55f, 1e-4f);
}

TEST_F(ToolStage, RemoveObjOnItemsAlreadyGoneDoesNothing) {
    boxOutOfTheStreams();
    seconds(2.5);
    GameObject* tool = controller().Qamar.get();
    GameObject* rubbish = controller().Qamar2.get();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(rubbish, nullptr);
    tool->destroy();
    // A destroyed item leaves the scene within this frame, so `before` no longer includes it.
    frames(1);
    int before = itemsInScene();
    controller().removeObj();
    // The ref is null straight after the call, while the scene's own count is read a frame later.
    EXPECT_EQ(controller().Qamar2.get(), nullptr);
    frames(1);
    EXPECT_EQ(itemsInScene(), before - 1) << "only the newest of the second stream went";
    // Both refs are empty now, so this call has nothing left to remove.
    controller().removeObj();
    frames(1);
    EXPECT_EQ(itemsInScene(), before - 1);
    EXPECT_TRUE(lines("error").empty());
}

// ---- the box's rectangle ----

struct DragCase {
    Vec3 grab;    // where the finger takes hold, from the box's position
    Vec3 target;  // where the finger goes
    Vec3 box;     // where the box ends up
};

TEST_F(ToolStage, TheBoxStaysInsideItsRectangleAfterTheGrabOffset) {
    const wall& r = box().get<ToolBoxDrag>()->boundary;
    // The same limits as the streams' range of x.
    EXPECT_EQ(r.xMin, -2.92f);
    EXPECT_EQ(r.xMax, 3.1f);
    EXPECT_LT(r.yMin, r.yMax);
    // The box's centre reaches under every place an item can fall from.
    const std::vector<DragCase> cases{
        {{0, 0, 0}, {0.5f, -1.5f, 0}, {0.5f, -1.5f, 0}},
        {{0, 0, 0}, {6.3f, 3.5f, 0}, {r.xMax, r.yMax, 0}},
        {{0, 0, 0}, {-6.3f, -3.5f, 0}, {r.xMin, r.yMin, 0}},
        {{0, 0, 0}, {6.3f, -1.5f, 0}, {r.xMax, -1.5f, 0}},
        {{0, 0, 0}, {-1.0f, 3.5f, 0}, {-1.0f, r.yMax, 0}},
        {{0.8f, 0.5f, 0}, {1.0f, -1.2f, 0}, {0.2f, -1.7f, 0}},
        {{0.8f, 0.5f, 0}, {4.5f, -1.2f, 0}, {r.xMax, -1.7f, 0}},
        {{-0.9f, -0.6f, 0}, {-3.0f, -3.3f, 0}, {-2.1f, r.yMin, 0}},
    };
    for (const DragCase& c : cases) {
        // Back to one known place inside the rectangle, so a case does not start from the edge
        // where the last one ended.
        box().setPosition({0.1f, -2.0f, 0});
        Vec3 press = box().position() + c.grab;
        mouse(InputEvent::Type::MouseDown, press);
        frames(1);
        // Ten equal moves let the limits be checked along the whole way, not just at the end; at i
        // = 10 the factor is 1 and the pointer is on the target.
        for (int i = 1; i <= 10; ++i) {
            float k = static_cast<float>(i) / 10;
            mouse(InputEvent::Type::MouseMove, press + (c.target - press) * k);
            frames(1);
            Vec3 p = box().position();
            EXPECT_GE(p.x, r.xMin);
            EXPECT_LE(p.x, r.xMax);
            EXPECT_GE(p.y, r.yMin);
            EXPECT_LE(p.y, r.yMax);
            EXPECT_EQ(p.z, 0.0f);
        }
        mouse(InputEvent::Type::MouseUp, c.target);
        frames(1);
        Vec3 p = box().position();
        EXPECT_NEAR(p.x, c.box.x, 2e-3f) << "to " << c.target.x << "," << c.target.y;
        EXPECT_NEAR(p.y, c.box.y, 2e-3f) << "to " << c.target.x << "," << c.target.y;
    }
}

// ---- whole runs for several seeds, through the program ----

TEST(ToolStageWalkthrough, CatchesThirteenToolsAndReachesTheNextStageForManySeeds) {
    // The two literals are joined at compile time, which works only while the macro expands to a
    // string literal.
    const std::string assets = BIKEWORKS_SOURCE_DIR "/assets";
    // The same script is played for all seeds, so it has to cope with different falls of items.
    for (int seed : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89}) {
        // The single quotes keep a path with spaces together as one argument.
        test::ProgramRun r = test::runBikeworks(
            "--assets '" + assets + "' --scene Sceene-7 --seed " + std::to_string(seed) +
            " --script '" + assets + "/walkthroughs/Sceene-7.txt' --trace -");
        EXPECT_EQ(r.status, 0) << "seed " << seed << "\n" << r.tail();
        // The text is searched with its JSON quotes, as the trace prints it. This line marks the
        // thirteenth catch, and the scene name below shows that the next button was reached as
        // well.
        EXPECT_NE(r.out.find("\"text\":\"ho gaya\""), std::string::npos) << "seed " << seed;
        EXPECT_NE(r.out.find("\"name\":\"Sceene-3\""), std::string::npos) << "seed " << seed;
    }
}

}  // namespace
}  // namespace bw
