// The scene loader: scenes built from their JSON files, and the messages for bad files.
#include "platform/scene_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/scene_library.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::journal;
using test::Probe;
using test::World;

// Builds scenes from JSON and checks both the objects that result and the exact error texts.
// LoaderTest hands parsed text straight to buildScene, and BadScene runs a table of rejected files
// through the same path. ContentFolder writes a small content folder to a temporary directory and
// goes through SceneLibrary and EngineHost instead, as a launch does. In every case an empty
// string means success. LoaderProbe has a member for each kind of setting and notes its hooks in
// the shared journal, which shows that they wait until loading is finished.
struct Wall {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The values 0 and 1 are repeated by number where the names are registered, so the two places must
// change together.
enum class Side { Top, Bottom };

// One setting of every kind a scene file can give.
class LoaderProbe : public Component {
    BW_COMPONENT(LoaderProbe)
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vec2 size2;
    Vec3 offset;
    Color tint;
    std::string icon;
    std::string clip;
    ObjectRef target;
    Ref<Camera> view;
    std::vector<std::string> frames;
    Side side = Side::Top;
    Wall wall;
    // What the awake hook saw: the whole file is built by then.
    std::string targetAtAwake;

    // Reads the reference inside the hook, so a target that was not yet resolved would be noted as
    // "(none)". An object without a target takes the same branch.
    void awake() override {
        targetAtAwake = target ? target->name() : "(none)";
        journal().push_back(object().name() + ":awake");
    }
    void onEnable() override { journal().push_back(object().name() + ":enable"); }
    // Does nothing when called. It gives scene files an operation name that can be found on a
    // target.
    void Ping() {}
};

BW_REGISTER_COMPONENT(LoaderProbe, "LoaderProbe")

void LoaderProbe::describe(TypeBuilder<LoaderProbe>& t) {
    t.field("count", &LoaderProbe::count);
    t.field("speed", &LoaderProbe::speed);
    t.field("flag", &LoaderProbe::flag);
    t.field("text", &LoaderProbe::text);
    t.field("size2", &LoaderProbe::size2);
    t.field("offset", &LoaderProbe::offset);
    t.field("tint", &LoaderProbe::tint);
    // Held as a plain string like "text", but registered as a sprite name, so the loader refuses a
    // name the catalogue lacks. The same holds for "clip" with the sound bank and for each entry
    // of "frames".
    t.sprite("icon", &LoaderProbe::icon);
    t.sound("clip", &LoaderProbe::clip);
    t.object("target", &LoaderProbe::target);
    // The file gives the name of an object, and the loader stores the Camera found on it; an
    // object without one is an error.
    t.camera("view", &LoaderProbe::view);
    t.spriteList("frames", &LoaderProbe::frames);
    // The file must use one of these names. They are also listed, in this order, in the message
    // for an unknown one.
    t.enumeration("side", &LoaderProbe::side, {{"Top", 0}, {"Bottom", 1}});
    // Each member is registered by name. A key left out keeps the member's default, and a key not
    // listed here is refused.
    t.record("wall", &LoaderProbe::wall,
             {{{"xMin", &Wall::xMin},
               {"xMax", &Wall::xMax},
               {"yMin", &Wall::yMin},
               {"yMax", &Wall::yMax}}});
    t.op<&LoaderProbe::Ping>("Ping");
}

// A file the loader accepts, used by several tests. It has references to objects that come later,
// a nested object, one inactive object and one disabled component, a rotation given both as a
// number and as a list, and a wall without its yMax.
const char* kGoodScene = R"({
  "comment": "every kind of setting",
  "objects": [
    {"name": "Controller", "components": [
      {"type": "LoaderProbe", "count": 3, "speed": 1.5, "flag": true, "text": "ho gaya",
       "size2": [1, 2], "offset": [1, 2, 3], "tint": [1, 0.5, 0.25, 0], "icon": "box",
       "clip": "click_down", "target": "Wheel", "view": "CameraRig", "frames": ["box", "wide"],
       "side": "Bottom", "wall": {"xMin": -1, "xMax": 2, "yMin": -3}}]},
    {"name": "CameraRig", "position": [4.8, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Bike", "position": [1, 2], "rotation": 90, "scale": [2, 2], "tag": "Player",
     "children": [
       {"name": "Wheel", "position": [1, 0, 0.5], "rotation": [0, 0, 45],
        "components": [{"type": "SpriteView", "sprite": "wide", "sortingOrder": 4},
                       {"type": "BoxCollider", "size": [1, 1, 0.2], "isTrigger": true}]},
       {"name": "Hidden", "active": false, "components": [{"type": "LoaderProbe"}]}]},
    {"name": "Off", "components": [{"type": "LoaderProbe", "enabled": false}]}
  ]
})";

class LoaderTest : public ::testing::Test {
  protected:
    World w{"Good"};
    // Builds the text into the fixture's scene and returns the error, empty on success. The file
    // name is used in messages and no file is opened. The text must be well-formed JSON, since
    // parse throws otherwise. Hooks stay pending after this call until a test calls finishLoading.
    std::string load(const std::string& text, const std::string& file = "Bad.json") {
        auto json = nlohmann::json::parse(text);
        w.engine.beginLoading(*w.scene);
        return buildScene(*w.scene, json, file);
    }
};

TEST_F(LoaderTest, BuildsTheObjectsTheirHierarchyTransformsAndComponents) {
    // An assertion that stops the test, since the lookups below would otherwise dereference null
    // for objects that were not built.
    ASSERT_EQ(load(kGoodScene, "Good.json"), "");
    Scene& s = *w.scene;
    std::vector<std::string> names;
    for (GameObject* o : s.ordered()) names.push_back(o->name());
    // Depth first: the children of Bike come before Off, its next sibling.
    EXPECT_EQ(names, (std::vector<std::string>{"Controller", "CameraRig", "Bike", "Wheel", "Hidden",
                                               "Off"}));
    GameObject* bike = s.findAny("Bike");
    GameObject* wheel = s.findAny("Wheel");
    EXPECT_EQ(bike->localPosition(), (Vec3{1, 2, 0}));
    // A single number is a turn about z. The wheel's [0, 0, 45] is the list form of the same
    // setting.
    EXPECT_NEAR(bike->localEuler().z, 90, 1e-4);
    EXPECT_EQ(bike->localScale(), (Vec3{2, 2, 1})) << "a scale without z keeps z 1";
    EXPECT_EQ(bike->tag(), "Player");
    EXPECT_EQ(wheel->parent(), bike);
    EXPECT_EQ(wheel->localPosition(), (Vec3{1, 0, 0.5f})) << "positions are local to the parent";
    // The wheel's local (1, 0) is doubled by the bike's scale to (2, 0), turned by 90 degrees to
    // (0, 2) and moved by (1, 2) to (1, 4), so its world y is 4. Wrong order or a missing scale
    // gives another number.
    EXPECT_NEAR(wheel->position().y, 4, 1e-4);
    EXPECT_NEAR(wheel->localEuler().z, 45, 1e-4);
    // Checks the object's own flag, which is what the file sets.
    EXPECT_FALSE(s.findAny("Hidden")->activeSelf());
    auto* view = wheel->get<SpriteView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sprite, "wide");
    EXPECT_EQ(view->sortingOrder, 4);
    EXPECT_TRUE(wheel->get<BoxCollider>()->isTrigger);
    EXPECT_EQ(wheel->get<BoxCollider>()->size, (Vec3{1, 1, 0.2f}));
    EXPECT_FALSE(s.findAny("Off")->get<LoaderProbe>()->enabled());
}

TEST_F(LoaderTest, FillsEveryKindOfSetting) {
    ASSERT_EQ(load(kGoodScene, "Good.json"), "");
    auto* c = w.scene->findAny("Controller")->get<LoaderProbe>();
    EXPECT_EQ(c->count, 3);
    EXPECT_FLOAT_EQ(c->speed, 1.5f);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->text, "ho gaya");
    EXPECT_EQ(c->size2, (Vec2{1, 2}));
    EXPECT_EQ(c->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(c->tint, (Color{1, 0.5f, 0.25f, 0}));
    EXPECT_EQ(c->icon, "box");
    EXPECT_EQ(c->clip, "click_down");
    EXPECT_EQ(c->target.get(), w.scene->findAny("Wheel"))
        << "a reference to an object later in the file";
    // The reference must be the very Camera component of that object, not a copy or another
    // camera.
    EXPECT_EQ(c->view.get(), w.scene->findAny("CameraRig")->get<Camera>());
    EXPECT_EQ(c->frames, (std::vector<std::string>{"box", "wide"}));
    // Bottom differs from the member's default of Top, so a setting that was skipped would be
    // noticed.
    EXPECT_EQ(c->side, Side::Bottom);
    EXPECT_FLOAT_EQ(c->wall.xMin, -1);
    EXPECT_FLOAT_EQ(c->wall.xMax, 2);
    EXPECT_FLOAT_EQ(c->wall.yMin, -3);
    EXPECT_FLOAT_EQ(c->wall.yMax, 0) << "a record's missing number keeps its default";
}

TEST_F(LoaderTest, HooksRunOnceTheWholeFileIsBuiltAwakeFirstThenEnableInFileOrder) {
    ASSERT_EQ(load(kGoodScene, "Good.json"), "");
    EXPECT_TRUE(journal().empty()) << "no hook runs while the file is read";
    // The hooks run here. Hidden is inactive and the component on Off is disabled, so both get
    // their awake hook but no enable hook.
    w.engine.finishLoading(*w.scene);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Controller:awake", "Hidden:awake", "Off:awake",
                                                   "Controller:enable"}));
    // Wheel comes after Controller in the file, so the name can be known at awake only if
    // references are resolved before any hook runs.
    EXPECT_EQ(w.scene->findAny("Controller")->get<LoaderProbe>()->targetAtAwake, "Wheel");
}

// An operation a scene file names is looked for on every component of its target, wherever the
// target sits in the file; with no target there is nothing to look on.
TEST_F(LoaderTest, AnOperationNamedInTheFileIsFoundOnAnyComponentOfItsTarget) {
    // B is nested in the last object, after both buttons that name it, and its first component
    // lacks the operation. A search that stopped at the first component or at the objects read so
    // far would refuse this file.
    EXPECT_EQ(load(R"({"objects": [
      {"name": "A", "components": [{"type": "UiButton", "target": "B", "onClick": "Ping"},
                                   {"type": "TapButton", "targetObject": "B", "TouchUp": "Ping"}]},
      {"name": "Untargeted", "components": [{"type": "UiButton", "onClick": "Ping"}]},
      {"name": "P", "children": [{"name": "B", "components": [{"type": "SpriteView"},
                                                             {"type": "LoaderProbe"}]}]}]})"),
              "");
}

struct BadFile {
    // Also used as the name of the test case, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* json;
    const char* message;  // all of it after "Bad.json: "
    friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }
};

class BadScene : public LoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadScene, IsRejectedWithAMessageNamingTheFileAndTheJsonPath) {
    // Uses the default file name, which is why each expected message is compared after "Bad.json:
    // ".
    std::string error = load(GetParam().json);
    EXPECT_EQ(error, std::string("Bad.json: ") + GetParam().message);
}

// Each entry breaks one rule in a file that is otherwise accepted, and the whole message is
// compared, so any change of wording in the loader must be repeated here. The path counts from 0
// and gives the name of an object or the type of a component in brackets once it is known. The
// number 18446744073709551615 is the largest unsigned 64-bit value and would become -1 if read as
// signed, and 1e39 is beyond the largest float, about 3.4e38. In both cases the number must be
// refused, not converted.
const BadFile kBadFiles[] = {
    {"unknown_component_type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "objects[0] (A).components[0] (Nope): unknown component type 'Nope'"},
    {"unknown_setting",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "colour": 1}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).colour: unknown setting of LoaderProbe"},
    {"int_given_a_string",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": "3"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).count: expected a whole number, got a string"},
    {"int_given_a_fraction",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": 1.5}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).count: expected a whole number, got a number"},
    {"int_that_wraps_read_as_signed",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": 18446744073709551615}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).count: the number is out of range"},
    {"float_too_large_for_a_float",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "speed": -1e39}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).speed: the number is out of range"},
    {"float_given_a_bool",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "speed": true}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).speed: expected a number, got a boolean"},
    {"bool_given_a_number",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "flag": 1}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).flag: expected true or false, got a number"},
    {"vector_too_short",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "offset": [1, 2]}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).offset: expected three numbers [x, y, z], got a "
     "list"},
    {"colour_of_strings",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "tint": ["1", "1", "1", "1"]}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).tint: expected four numbers [r, g, b, a], got a "
     "list"},
    {"enumeration_unknown_name",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "side": "Left"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).side: 'Left' is not one of Top, Bottom"},
    {"sprite_list_with_a_number",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "frames": ["box", 2]}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).frames: [1]: expected a name, got a number"},
    {"record_unknown_key",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "wall": {"xMin": 0, "top": 1}}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).wall: top: unknown setting"},
    {"record_wrong_type",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "wall": {"xMax": "2"}}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).wall: xMax: expected a number, got a string"},
    {"sprite_not_in_catalogue",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "icon": "s1_nothing"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).icon: sprite 's1_nothing' is not in the "
     "catalogue"},
    {"sprite_list_entry_not_in_catalogue",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "frames": ["box", "gone"]}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).frames: [1]: sprite 'gone' is not in the "
     "catalogue"},
    {"sound_not_in_bank",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "clip": "boom"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).clip: sound clip 'boom' is not in the sound bank"},
    {"reference_to_a_missing_object",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "target": "Ghost"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).target: no object named 'Ghost' in this file"},
    {"reference_from_a_child_names_the_whole_path",
     R"({"objects": [{"name": "P"}, {"name": "Q", "children": [{"name": "C", "components": [
        {"type": "LoaderProbe"}, {"type": "LoaderProbe", "target": "Ghost"}]}]}]})",
     "objects[1] (Q).children[0] (C).components[1] (LoaderProbe).target: no object named 'Ghost' "
     "in "
     "this file"},
    {"reference_to_a_shared_name",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "target": "Twin"}]},
                     {"name": "Twin"}, {"name": "P", "children": [{"name": "Twin"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).target: 'Twin' names 2 objects; a reference needs "
     "a unique name"},
    {"camera_reference_without_camera",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "view": "A"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).view: 'A' has no Camera"},
    {"reference_given_a_number",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "target": 3}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).target: expected a string, got a number"},
    {"button_operation_misspelt",
     R"({"objects": [{"name": "A", "components": [{"type": "UiButton", "target": "B", "onClick": "Pnig"}]},
                     {"name": "B", "components": [{"type": "LoaderProbe"}]}]})",
     "objects[0] (A).components[0] (UiButton).onClick: no component of 'B' has an operation "
     "'Pnig'"},
    {"tap_button_operation_on_a_target_without_it",
     R"({"objects": [{"name": "A", "components": [{"type": "TapButton", "targetObject": "B",
                      "TouchDown": "Ping", "TouchUp": "Ping"}]},
                     {"name": "B", "components": [{"type": "SpriteView"}]}]})",
     "objects[0] (A).components[0] (TapButton).TouchDown: no component of 'B' has an operation "
     "'Ping'"},
    {"enabled_given_a_string",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "enabled": "no"}]}]})",
     "objects[0] (A).components[0] (LoaderProbe).enabled: expected true or false"},
    {"nested_child", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C",
                          "components": [{"type": "SpriteView", "sortingOrder": "front"}]}]}]})",
     "objects[0] (A).children[1] (C).components[0] (SpriteView).sortingOrder: expected a whole "
     "number, got a string"},
    {"component_without_type", R"({"objects": [{"name": "A", "components": [{"sprite": "box"}]}]})",
     "objects[0] (A).components[0]: a component needs a \"type\""},
    {"unknown_object_key", R"({"objects": [{"name": "A", "colour": [1, 1, 1]}]})",
     "objects[0] (A).colour: unknown key (expected name, tag, active, position, rotation, scale, "
     "components, "
     "children)"},
    {"object_without_name", R"({"objects": [{"name": "A"}, {"position": [0, 0]}]})",
     "objects[1]: needs a \"name\""},
    {"position_with_a_string", R"({"objects": [{"name": "A", "position": [0, "1"]}]})",
     "objects[0] (A).position: expected numbers"},
    {"position_with_four_numbers", R"({"objects": [{"name": "A", "position": [0, 1, 2, 3]}]})",
     "objects[0] (A).position: expected [x, y] or [x, y, z]"},
    {"rotation_too_large_for_a_float", R"({"objects": [{"name": "A", "rotation": 1e39}]})",
     "objects[0] (A).rotation: a number is out of range"},
    {"scale_too_large_for_a_float", R"({"objects": [{"name": "A", "scale": [1, 3.5e38]}]})",
     "objects[0] (A).scale: a number is out of range"},
    {"active_given_a_number", R"({"objects": [{"name": "A", "active": 0}]})",
     "objects[0] (A).active: expected true or false"},
    {"objects_not_a_list", R"({"objects": {"name": "A"}})", "objects: expected a list of objects"},
    {"unknown_top_level_key", R"({"objects": [], "camera": "CameraRig"})",
     "camera: unknown key (expected objects)"},
    {"no_objects", R"({"comment": "empty"})", "expected {\"objects\": [...]}"},
    {"not_an_object", R"([1, 2, 3])", "expected {\"objects\": [...]}"},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, BadScene, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) {
                             // Names the case after its entry instead of its index, so a failure
                             // points at the entry.
                             return std::string(p.param.name);
                         });

// However the file was read, the loader recurses into children only so deep.
TEST_F(LoaderTest, ObjectsNestOnlySoDeep) {
    // Builds a chain of the given depth from the inside out: the leaf counts as level 1 and each
    // pass wraps it once, so nested(3) wraps it twice. The braces around object make a list with
    // one element, which is the form "children" and "objects" need.
    auto nested = [](int depth) {
        nlohmann::json object = {{"name", "leaf"}};
        for (int i = 1; i < depth; ++i) object = {{"name", "n"}, {"children", {object}}};
        return nlohmann::json{{"objects", {object}}};
    };
    w.engine.beginLoading(*w.scene);
    // 32 levels are the last depth that is accepted and 33 the first that is refused, so both
    // sides of the limit are checked.
    EXPECT_EQ(buildScene(*w.scene, nested(32), "Deep.json"), "");
    // A new scene, because the first one already holds the 32 objects built above.
    std::string error = buildScene(w.engine.newScene("Deeper"), nested(33), "Deeper.json");
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix. The full path has one step for each level and is not spelt out.
    EXPECT_EQ(error.rfind("Deeper.json: objects[0] (n).children[0] (n).children[0]", 0), 0u)
        << error;
    EXPECT_NE(error.find(".children[0]: objects nested deeper than 32 levels"), std::string::npos)
        << error;
}

// Files on disk: bad JSON, and the engine's checks of a whole content folder.
class ContentFolder : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    // Writes the smallest folder the tests need: a build with two scenes, a catalogue with one
    // sprite and its picture, and a bank with one sound. The content is accepted as it stands, so
    // a test spoils one file and knows what caused the error.
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place with the name it
        // picked. A fresh name for each test keeps parallel runs apart.
        char tmpl[] = "/tmp/bikeworks-loader-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "sprites" / "shared");
        std::filesystem::create_directories(dir / "sounds");
        write("build.json", R"({"scenes": ["One", "Two"]})");
        write("sprites/shared/catalogue.json",
              R"({"sprites": {"box": {"file": "box.svg", "size": [1, 1]}}})");
        write("sprites/shared/box.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
        write("sounds/shared.json", R"({"clips": {"pop": {}}})");
        write("scenes/One.json", R"({"objects": [{"name": "Title"}]})");
        write(
            "scenes/Two.json",
            R"({"objects": [{"name": "Next", "components": [{"type": "SpriteView", "sprite": "box"}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Replaces a file that already exists. The stream is a temporary and closes at the end of the
    // statement, so the text is on disk before the engine reads it. The directory must exist
    // already.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
};

TEST_F(ContentFolder, BadJsonIsRejectedWithTheFileAndThePlaceInIt) {
    // The comma before the closing brace is the mistake, and it stands on the second line of the
    // text, which is the line the message must give.
    write("scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}");
    SceneLibrary lib;
    lib.setFolder((dir / "scenes").string());
    nlohmann::json out;
    std::string error = lib.read("Broken", out);
    // The message carries the full path of the file, unlike those of buildScene, which begin with
    // the bare file name it was handed.
    EXPECT_NE(error.find((dir / "scenes" / "Broken.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST_F(ContentFolder, AMissingSceneFileIsNamed) {
    SceneLibrary lib;
    lib.setFolder((dir / "scenes").string());
    nlohmann::json out;
    // The extension is added by the library: scenes are asked for by name alone.
    std::string error = lib.read("Sceene-99", out);
    EXPECT_NE(error.find("Sceene-99.json"), std::string::npos) << error;
}

TEST_F(ContentFolder, LoadingTheContentChecksEverySceneOfTheBuild) {
    // A fresh host for each load, so nothing from the first can affect the second.
    EngineHost good;
    EXPECT_EQ(good.loadContent(dir.string()), "");
    // The mistake is in the second scene, and no scene has been asked for yet, so the error can
    // come only from a check of the whole list in build.json.
    write(
        "scenes/Two.json",
        R"({"objects": [{"name": "Next", "components": [{"type": "SpriteView", "sprite": "bxo"}]}]})");
    EngineHost bad;
    EXPECT_EQ(bad.loadContent(dir.string()),
              "Two.json: objects[0] (Next).components[0] (SpriteView).sprite: sprite 'bxo' is not "
              "in the catalogue");
}

// A slip in an operation's name stops the game at launch, not when a child taps the button.
TEST_F(ContentFolder, AMisspeltOperationIsRefusedAtLaunch) {
    // Title exists, so the reference itself is fine. It has a SpriteView and no component with an
    // operation "Go", which is what gets refused.
    write("scenes/Two.json", R"({"objects": [
      {"name": "Next", "components": [{"type": "UiButton", "target": "Title", "onClick": "Go"}]},
      {"name": "Title", "components": [{"type": "SpriteView", "sprite": "box"}]}]})");
    EngineHost e;
    EXPECT_EQ(e.loadContent(dir.string()),
              "Two.json: objects[0] (Next).components[0] (UiButton).onClick: no component of "
              "'Title' has an operation 'Go'");
}

// The parental gate and the idle hints are on unless the build turns them off, with a flag and
// nothing else.
TEST_F(ContentFolder, TheParentalGateAndTheIdleHintsAreOnUnlessTheBuildTurnsThemOff) {
    const struct {
        const char* key;
        // A pointer to the member, so that one loop can test both flags by the same steps.
        bool BuildSettings::*flag;
    } flags[] = {{"parentalGate", &BuildSettings::parentalGate},
                 {"idleHints", &BuildSettings::idleHints}};
    for (const auto& f : flags) {
        // Adds the key to any failure message in this pass, since both passes run the same lines.
        SCOPED_TRACE(f.key);
        const std::string key = f.key;
        // Written again in each pass, because the pass before leaves a build file that is refused.
        write("build.json", R"({"scenes": ["One", "Two"]})");
        EngineHost byDefault;
        ASSERT_EQ(byDefault.loadContent(dir.string()), "");
        EXPECT_TRUE(byDefault.build().*f.flag);
        // The raw string is cut around the key, so the text reads, for instance, "idleHints":
        // false.
        write("build.json", R"({"scenes": ["One", "Two"], ")" + key + R"(": false})");
        EngineHost off;
        ASSERT_EQ(off.loadContent(dir.string()), "");
        EXPECT_FALSE(off.build().*f.flag);
        // A 0 is an error here and is not taken as false, so a wrong type cannot switch the gate
        // off or be ignored.
        write("build.json", R"({"scenes": ["One", "Two"], ")" + key + R"(": 0})");
        EngineHost wrong;
        EXPECT_EQ(wrong.loadContent(dir.string()),
                  (dir / "build.json").string() + ": " + key + ": expected true or false");
    }
}

TEST_F(ContentFolder, ASceneOfTheBuildIsBuiltFromTheFileCheckedAtStartUp) {
    EngineHost e;
    ASSERT_EQ(e.loadContent(dir.string()), "");
    // A file spoilt after the check cannot surface in the middle of play.
    write("scenes/Two.json", "{ not json");
    // Succeeds although the file on disk is no longer JSON, so the scene must come from what was
    // kept when the content was loaded.
    EXPECT_EQ(e.loadSceneNow("Two"), "");
    EXPECT_NE(e.scene()->findAny("Next"), nullptr);
}

TEST_F(ContentFolder, ARequestedSceneLoadsAtTheStartOfTheNextFrame) {
    EngineHost e;
    ASSERT_EQ(e.loadContent(dir.string()), "");
    ASSERT_EQ(e.loadSceneNow("One"), "");
    e.frame();
    // The request takes effect later: the current scene stays in place until the next frame
    // begins, so code that asks for a change can finish its own frame.
    e.requestScene("Two");
    EXPECT_EQ(e.scene()->name(), "One");
    e.frame();
    EXPECT_EQ(e.scene()->name(), "Two");
    EXPECT_NE(e.scene()->findAny("Next"), nullptr);
}

TEST_F(ContentFolder, ASceneTheBuildLacksWritesOneErrorLineAndKeepsTheCurrentScene) {
    EngineHost e;
    std::vector<std::string> errors;
    // Collects the text of "error" events alone. Other events pass through the same listener and
    // are ignored.
    e.trace().addListener([&](const nlohmann::json& ev) {
        if (ev["ev"] == "error") errors.push_back(ev["text"]);
    });
    ASSERT_EQ(e.loadContent(dir.string()), "");
    ASSERT_EQ(e.loadSceneNow("One"), "");
    // The name is not in the build. The request itself reports nothing to the caller, so the
    // failure shows as one error line once the frame has run.
    e.requestScene("Sceene-99");
    e.frame();
    EXPECT_EQ(e.scene()->name(), "One");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sceene-99"), std::string::npos);
}

TEST_F(ContentFolder, ABadSceneFileLoadedNowKeepsTheCurrentScene) {
    EngineHost e;
    ASSERT_EQ(e.loadContent(dir.string()), "");
    ASSERT_EQ(e.loadSceneNow("One"), "");
    // The text is valid JSON, so parsing succeeds and the loader refuses it: a name that is a
    // number counts as no name. The current scene must survive, so it cannot be dropped before the
    // new one is built.
    std::string error = e.loadSceneFromJson(
        "Three", nlohmann::json::parse(R"({"objects": [{"name": 1}]})"), "Three.json");
    EXPECT_EQ(error, "Three.json: objects[0]: needs a \"name\"");
    EXPECT_EQ(e.scene()->name(), "One");
}

}  // namespace
}  // namespace bw
