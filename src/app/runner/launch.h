#pragma once
// A launch as every front end makes it: the content read and checked, the start scene, the
// game-state fields and the video-ad answer of the options, and the script read from its file.
#include <string>

#include "runner/options.h"
#include "runner/script.h"

namespace bw {
class Engine;
}

namespace bw::runner {

// Loads the content and requests the start scene. Returns the error to show the player, or empty.
std::string prepareGame(Engine& engine, const Options& options, const std::string& assetsDir);

// Reads and parses a script file; the error names the file.
ParseResult loadScript(const std::string& path);

}  // namespace bw::runner
