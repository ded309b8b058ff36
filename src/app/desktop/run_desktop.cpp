// The desktop game's outline: initialise, then update and draw until it ends, then deinitialise.
#include <cstdio>

#include "desktop/desktop.h"
#include "desktop/desktop_game.h"
#include "platform/engine_host.h"

namespace bw::desktop {

int runDesktop(EngineHost& engine, const DesktopOptions& options) {
    if (engine.quitRequested()) return 0;
    DesktopGame game(engine, options);
    if (auto e = game.initialise(); !e.empty()) {
        std::fprintf(stderr, "bikeworks: %s\n", e.c_str());
        return 2;
    }
    while (game.running()) {
        game.update();
        game.draw();
        game.rest();
    }
    return game.deinitialise();
}

}  // namespace bw::desktop
