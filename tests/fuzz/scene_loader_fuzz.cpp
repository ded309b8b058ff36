// Any bytes as a scene file, read as the game reads one: the reader and the loader either build
// a scene or say what is wrong, naming the file; nothing crashes, and a scene they accept runs a
// few frames. The game's own content is loaded, so its scenes make seeds that reach every setting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content_file.h"
#include "platform/engine_host.h"
#include "platform/scene.h"

namespace {
bw::EngineHost& engine() {
    static bw::EngineHost* e = [] {
        auto* en = new bw::EngineHost();
        if (!en->loadContent(BIKEWORKS_SOURCE_DIR "/assets").empty()) __builtin_trap();
        return en;
    }();
    return *e;
}

void mustNameTheFile(const std::string& error) {
    if (!error.empty() && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bw::EngineHost& e = engine();
    nlohmann::json json;
    std::string error = bw::parseJson(text, "fuzz.json", json);
    mustNameTheFile(error);
    if (!error.empty()) return 0;
    error = e.loadSceneFromJson("Fuzz", json, "fuzz.json");
    mustNameTheFile(error);
    if (error.empty())
        for (int i = 0; i < 3; ++i) e.frame();
    return 0;
}
