#pragma once
// A launch as every front end makes it, in one order: the script read, the content read and
// checked (its sound bank too), the start scene, the game-state fields and the video-ad answer of
// the options; then, once the front end has given the trace its stream, the trace's first line
// saying where the content came from, and the start scene requested.
#include <string>
#include <vector>

#include "runner/options.h"
#include "runner/script.h"

namespace bw {
class Engine;
}

namespace bw::runner {

struct LaunchScript {
    std::string path;  // empty: the launch plays no script
    std::vector<Command> commands;
    std::string error;  // for the player, or empty
    bool ok() const { return error.empty(); }
};

// The script the options play: the whole chain below the content folder for --autoplay (which
// must lie inside it), --script's file, or none. Read before anything is written.
LaunchScript readLaunchScript(const Options& options, const std::string& assetsDir);

// Loads the content and checks what the options ask of it. Returns the error to show the player,
// or empty. Nothing is requested yet.
std::string prepareGame(Engine& engine, const Options& options, const std::string& assetsDir);

// The trace's first line (the content folder and how it was found) and the start scene.
void startGame(Engine& engine, const Options& options, const std::string& assetsDir,
               const std::string& foundBy);

}  // namespace bw::runner
