// What a scene file builds lives in the scene's arena and what play makes on the heap; a scene of
// the build is loaded by the plan of its check at launch. Each thing ends once, and a planned
// build is the build its file gives.
#include <gtest/gtest.h>

#include <malloc.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine_host.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_library.h"
#include "support/real_scene.h"

namespace bw {
namespace {

// Counts the instances alive, so an instance ended twice or never shows.
class Tally : public Component {
    BW_COMPONENT(Tally)
  public:
    static int& live() {
        static int n = 0;
        return n;
    }
    std::string note = "a setting long enough to be kept on the heap";
    Tally() { ++live(); }
    Tally(const Tally& other) : Component(other), note(other.note) { ++live(); }
    ~Tally() override { --live(); }
};

void Tally::describe(TypeBuilder<Tally>& t) {
    t.field("note", &Tally::note);
}
BW_REGISTER_COMPONENT(Tally, "Tally")

TEST(SceneArena, EveryComponentAndObjectOfABuiltSceneEndsOnceWhateverPlayDidToIt) {
    ASSERT_EQ(Tally::live(), 0);
    EngineHost e;
    ASSERT_EQ(e.loadSceneFromJson("Built", nlohmann::json::parse(R"({"objects": [
        {"name": "Kept", "components": [{"type": "Tally"}, {"type": "Tally"}],
         "children": [{"name": "KeptChild"}]},
        {"name": "Gone", "components": [{"type": "Tally"}],
         "children": [{"name": "GoneChild", "components": [{"type": "Tally"}]}]},
        {"name": "Template", "components": [{"type": "Tally", "note": "copied"}]}]})"),
                                  "Built.json"),
              "");
    ASSERT_EQ(Tally::live(), 5);
    Scene& s = *e.scene();
    GameObject* kept = s.findAny("Kept");
    GameObject* gone = s.findAny("Gone");
    ObjectRef goneRef = gone->ref(), childRef = s.findAny("GoneChild")->ref();
    Ref<Tally> removed(kept->get<Tally>());
    e.frame();

    // Play: a built object destroyed with its child, a built component removed, a component
    // added to a built object, a copy of a built object, an object made in play under one.
    gone->destroy();
    kept->remove(removed.get());
    kept->add<Tally>();
    GameObject* copy = s.instantiate(*s.findAny("Template"));
    GameObject* made = s.create("Made", kept);
    made->add<Tally>();
    EXPECT_FALSE(goneRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(removed);
    e.frame();
    EXPECT_EQ(Tally::live(), 5 - 3 + 3);
    EXPECT_EQ(copy->get<Tally>()->note, "copied");
    EXPECT_EQ(kept->getAll<Tally>().size(), 2u);
    EXPECT_EQ(s.findAny("Gone"), nullptr);

    // Copies and objects made in play are destroyed in play too, then the scene goes whole; a
    // copy of a built object's list is its copier's and may outlive the scene.
    copy->destroy();
    e.frame();
    EXPECT_EQ(Tally::live(), 4);
    ChildList children = kept->children();
    const GameObject* first = children.front();
    ASSERT_EQ(e.loadSceneFromJson("Next", nlohmann::json::parse(R"({"objects": []})"), "Next.json"),
              "");
    EXPECT_EQ(Tally::live(), 0);
    children.resize(64);
    EXPECT_EQ(children.front(), first) << "the copy keeps its own memory";
}

// What a scene holds, in order: each object's place, transform, flags and components.
std::string digest(const Scene& s) {
    std::ostringstream out;
    for (const GameObject* o : s.ordered()) {
        Vec3 p = o->localPosition(), r = o->localEuler(), sc = o->localScale();
        out << o->name() << " in " << (o->parent() ? o->parent()->name() : "-") << " at " << p.x
            << "," << p.y << "," << p.z << " turned " << r.x << "," << r.y << "," << r.z
            << " scaled " << sc.x << "," << sc.y << "," << sc.z << " " << o->tag()
            << (o->activeSelf() ? " on" : " off");
        for (const auto& c : o->components())
            out << " " << c->typeName() << (c->enabled() ? "" : "(off)");
        out << "\n";
    }
    return out.str();
}

TEST(SceneArena, EveryShippedSceneLoadedByItsPlanIsTheSceneItsFileBuildsAndAgainTheSame) {
    test::RealScene game;
    ASSERT_EQ(game.contentError, "");
    for (const std::string& name : game.engine.build().scenes) {
        SCOPED_TRACE(name);
        const KeptScene* kept = game.engine.library().kept(name);
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(game.engine.loadSceneFromJson(name, kept->file, name + ".json"), "");
        const std::string fromFile = digest(game.scene());
        ASSERT_EQ(game.engine.loadSceneNow(name), "");
        EXPECT_EQ(digest(game.scene()), fromFile);
        ASSERT_EQ(game.engine.loadSceneNow(name), "");
        EXPECT_EQ(digest(game.scene()), fromFile) << "the second load in a row";
    }
}

// A load leaves nothing behind: the heap in use settles once the engine's lists have grown to
// what the game needs (a few KB over the first rounds), and a leak of even a few dozen bytes a
// load would show over 550 loads.
TEST(SceneArena, ManyLoadsOfTheShippedScenesDoNotGrowTheHeap) {
    EngineHost engine;  // no trace listener: the test keeps nothing itself
    ASSERT_EQ(engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");
    auto loadAll = [&] {
        for (const std::string& name : engine.build().scenes) {
            ASSERT_EQ(engine.loadSceneNow(name), "");
            engine.frame();
        }
    };
    for (int round = 0; round < 10; ++round) loadAll();
    const size_t inUse = mallinfo2().uordblks;
    for (int round = 0; round < 50; ++round) loadAll();
    const size_t after = mallinfo2().uordblks;
    EXPECT_LE(after, inUse + 16384)
        << "the heap in use grew by " << (after - inUse) << " bytes over 550 loads";
}

}  // namespace
}  // namespace bw
