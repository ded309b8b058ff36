// The WebAssembly module's entry points for the page (web/main.js), and the page function the
// game calls (web_library.js). One game a page.
#include <emscripten.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine_host.h"
#include "web/web_game.h"

extern "C" {
// web_library.js
void bw_page_open_url(const char* url);
}

namespace {

class JsHooks : public bw::web::PageHooks {
  public:
    void openUrl(const std::string& url) override { bw_page_open_url(url.c_str()); }
};

JsHooks gHooks;
std::unique_ptr<bw::web::WebGame> gGame;
std::string gText;  // the last text handed to the page

const char* text(std::string s) {
    gText = std::move(s);
    return gText.c_str();
}

}  // namespace

extern "C" {

// `queryJson`: [[key, value], ...] of the page's address. Returns the error text, empty when the
// game is ready for its first frame.
EMSCRIPTEN_KEEPALIVE const char* bw_start(const char* queryJson, int withSound) {
    std::vector<std::pair<std::string, std::string>> query;
    auto parsed = nlohmann::json::parse(queryJson, nullptr, false);
    if (parsed.is_array())
        for (const auto& kv : parsed)
            if (kv.is_array() && kv.size() == 2 && kv[0].is_string() && kv[1].is_string())
                query.emplace_back(kv[0].get<std::string>(), kv[1].get<std::string>());
    gGame = std::make_unique<bw::web::WebGame>(bw::web::pageOptions(query, "/assets"), gHooks);
    return text(gGame->start("/assets", withSound != 0));
}

EMSCRIPTEN_KEEPALIVE int bw_script_player() {
    return gGame && gGame->page().scriptPlayer;
}
EMSCRIPTEN_KEEPALIVE int bw_speed_max() {
    return gGame && gGame->page().speedMax;
}
EMSCRIPTEN_KEEPALIVE int bw_draw_ads() {
    return gGame && gGame->page().drawAds;
}

EMSCRIPTEN_KEEPALIVE int bw_tick(double elapsed) {
    return gGame && gGame->tick(elapsed);
}
EMSCRIPTEN_KEEPALIVE void bw_resume_clock() {
    if (gGame) gGame->resumeClock();
}
EMSCRIPTEN_KEEPALIVE int bw_has_scene() {
    return gGame && gGame->engine().scene() != nullptr;
}
EMSCRIPTEN_KEEPALIVE double bw_frame_count() {
    return gGame ? static_cast<double>(gGame->engine().frameCount()) : 0;
}

EMSCRIPTEN_KEEPALIVE void bw_resize(int width, int height) {
    if (gGame) gGame->resize(width, height);
}
// kind: 0 mouse, 1 finger or pen; phase: 0 down, 1 move, 2 up, 3 cancel.
EMSCRIPTEN_KEEPALIVE void bw_pointer(int kind, int phase, double id, float x, float y) {
    if (!gGame || phase < 0 || phase > 3) return;
    gGame->pointer(kind == 0 ? bw::web::PointerKind::Mouse : bw::web::PointerKind::Finger,
                   static_cast<bw::web::PointerPhase>(phase), static_cast<int64_t>(id), x, y);
}
EMSCRIPTEN_KEEPALIVE void bw_back(int down) {
    if (gGame) gGame->back(down != 0);
}
EMSCRIPTEN_KEEPALIVE void bw_release_all() {
    if (gGame) gGame->releaseAll();
}

// The frame's floats (web/draw.js reads their layout from draw_buffer.h's slots).
EMSCRIPTEN_KEEPALIVE const float* bw_draw() {
    return gGame ? gGame->draw().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const char* bw_sprites() {
    return text(gGame ? gGame->spritesJson() : "[]");
}
EMSCRIPTEN_KEEPALIVE const char* bw_palette() {
    return text(bw::web::WebGame::paletteJson());
}

EMSCRIPTEN_KEEPALIVE void bw_mix(float* out, int frames) {
    if (gGame) gGame->mix(out, frames);
}
EMSCRIPTEN_KEEPALIVE void bw_set_muted(int muted) {
    if (gGame) gGame->setMuted(muted != 0);
}
EMSCRIPTEN_KEEPALIVE int bw_sample_rate() {
    return gGame ? gGame->sampleRate() : 48000;
}

// The script player. bw_script_start returns an error text, or empty; bw_script_step returns 0
// when the script has ended, 1 after a frame, 2 while it holds at a `screenshot NAME` line
// (bw_script_holding names it, bw_script_release goes on).
EMSCRIPTEN_KEEPALIVE const char* bw_script_start() {
    return text(gGame ? gGame->startScript() : "no game");
}
EMSCRIPTEN_KEEPALIVE int bw_script_step() {
    return gGame ? static_cast<int>(gGame->stepScript()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* bw_script_holding() {
    return text(gGame ? gGame->holding() : "");
}
EMSCRIPTEN_KEEPALIVE void bw_script_release() {
    if (gGame) gGame->releaseHold();
}
EMSCRIPTEN_KEEPALIVE int bw_script_status() {
    return gGame ? gGame->scriptResult().status : 2;
}
EMSCRIPTEN_KEEPALIVE const char* bw_script_message() {
    return text(gGame ? gGame->scriptResult().message : "");
}

EMSCRIPTEN_KEEPALIVE int bw_steps_due(double elapsed) {
    return gGame ? gGame->stepsDue(elapsed) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* bw_scene_name() {
    return text(gGame ? gGame->sceneName() : "");
}
EMSCRIPTEN_KEEPALIVE const char* bw_inspect(const char* name) {
    return text(gGame ? gGame->inspect(name) : R"({"found":false})");
}

EMSCRIPTEN_KEEPALIVE const char* bw_take_trace() {
    return text(gGame ? gGame->takeTrace() : "");
}

}  // extern "C"
