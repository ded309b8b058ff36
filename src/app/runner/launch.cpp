/*
 * Turns parsed options into an engine that is ready to play, in three calls made in order.
 * readLaunchScript() needs no engine and only reads; prepareGame() loads the content and applies
 * the options to the engine and the game state; startGame() writes the first trace event and
 * requests the scene. The first two report problems as text, and the caller must stop on it.
 */
#include "runner/launch.h"

#include "audio/sound_bank.h"
#include "core/game_state_fields.h"
#include "platform/content_file.h"
#include "platform/engine.h"

namespace bw::runner {
namespace {

// The build's scene names as --scene takes them, quoted where a name has a blank.
std::string sceneList(const BuildSettings& build) {
    std::string list;
    for (const auto& name : build.scenes) {
        if (!list.empty()) list += ", ";
        list += name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
    }
    return list;
}

}  // namespace

// An empty path is a success with no commands. Otherwise the path stays set even on an error.
LaunchScript readLaunchScript(const Options& o, const std::string& assets) {
    LaunchScript s;
    s.path = o.autoplay ? assets + "/walkthroughs/chain.txt" : o.scriptPath;
    if (s.path.empty()) return s;
    // Only the walkthrough is held to the content folder; --script may name a file anywhere.
    if (o.autoplay && !liesInside(s.path, assets)) {
        s.error = s.path + ": lies outside " + assets;
        return s;
    }
    std::string text;
    if (auto e = readTextFile(s.path, text); !e.empty()) {
        s.error = (o.autoplay ? "" : "--script: ") + e;
        return s;
    }
    auto parsed = parseScript(text, s.path);
    if (!parsed.ok()) {
        s.error = parsed.error;
        return s;
    }
    s.commands = std::move(parsed.commands);
    // A script that names its seed plays as written; a different --seed would play another game.
    if (o.seedGiven && !s.commands.empty() && s.commands.front().kind == Command::Kind::Seed &&
        s.commands.front().seed != o.seed)
        s.error = "--seed " + std::to_string(o.seed) + ": " + s.path + ":" +
                  std::to_string(s.commands.front().line) + " sets seed " +
                  std::to_string(s.commands.front().seed);
    return s;
}

std::string prepareGame(Engine& engine, const Options& o, const std::string& assets) {
    if (auto e = engine.loadContent(assets); !e.empty()) return e;
    // With sound or without, every clip is checked: one bad clip would silence them all.
    if (auto r = audio::SoundBank::check(assets + "/sounds"); !r.ok())
        return assets + "/sounds: " + r.error;
    if (!engine.build().hasScene(o.scene))
        return "--scene: '" + o.scene +
               "' is not in the build's scene list: " + sceneList(engine.build());
    // Applied in the order given, so the last assignment to a field wins. Each takes effect at
    // once, before the next is looked at.
    for (const auto& s : o.state) {
        auto field = stateField(s.field);
        if (!field || !field->set(s.value))
            return "--state " + s.field + "=" + s.value + ": " +
                   (field ? "the value does not fit the field" : "no such field");
    }
    if (o.video) {
        // NotReady gives supported but not ready; Unsupported gives neither. Without --video the
        // engine's own answer stands.
        engine.video().setSupported(*o.video != VideoMode::Unsupported);
        engine.video().setReady(*o.video == VideoMode::Ready);
    }
    return {};
}

void startGame(Engine& engine, const Options& o, const std::string& assets,
               const std::string& foundBy) {
    engine.trace().event("assets", {{"folder", assets}, {"from", foundBy}});
    engine.requestScene(o.scene);
}

}  // namespace bw::runner
