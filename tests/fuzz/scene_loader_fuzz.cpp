// Any bytes as a scene file: the loader either builds a scene or says what is wrong; it never
// crashes, and a scene it accepts runs a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"

namespace {
bw::Engine& engine() {
    static bw::Engine* e = [] {
        auto* en = new bw::Engine();
        (void)en->loadContent(BIKEWORKS_SOURCE_DIR "/tests/fixtures/chain");
        return en;
    }();
    return *e;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    bw::Engine& e = engine();
    if (e.loadSceneFromJson("Fuzz", json, "fuzz.json").empty())
        for (int i = 0; i < 3; ++i) e.frame();
    return 0;
}
