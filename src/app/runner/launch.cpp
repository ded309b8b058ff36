#include "runner/launch.h"

#include <fstream>
#include <sstream>

#include "core/game_state_fields.h"
#include "platform/engine.h"

namespace bw::runner {

std::string prepareGame(Engine& engine, const Options& o, const std::string& assets) {
    if (auto e = engine.loadContent(assets); !e.empty()) return e;
    if (!engine.build().hasScene(o.scene))
        return "--scene: '" + o.scene + "' is not in the build's scene list";
    for (const auto& s : o.state) {
        auto field = stateField(s.field);
        if (!field || !field->set(s.value))
            return "--state " + s.field + "=" + s.value + ": " +
                   (field ? "the value does not fit the field" : "no such field");
    }
    if (o.video) {
        engine.video().setSupported(*o.video != VideoMode::Unsupported);
        engine.video().setReady(*o.video == VideoMode::Ready);
    }
    engine.requestScene(o.scene);
    return {};
}

ParseResult loadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ParseResult r;
        r.error = path + ": cannot be read";
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), path);
}

}  // namespace bw::runner
