// bikeworks: the desktop game, or with --headless the runner that plays input scripts.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/engine.h"
#include "runner/launch.h"
#include "runner/options.h"
#include "runner/runner.h"
#include "runner/script.h"

#ifdef BIKEWORKS_HAS_DESKTOP
#include "desktop/desktop.h"
#endif

namespace {

std::string assetsFolder(const bw::runner::Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("BIKEWORKS_ASSETS"); env && *env) return env;
    return BIKEWORKS_DEFAULT_ASSETS;
}

int runHeadless(bw::Engine& engine, const bw::runner::Options& o, const std::string& assets) {
    bw::runner::Runner runner(engine);
    runner.setTimeLimit(o.seconds);
#ifdef BIKEWORKS_HAS_DESKTOP
    std::unique_ptr<bw::desktop::OffscreenRenderer> renderer;
    if (!o.screenshotsDir.empty()) {
        renderer = std::make_unique<bw::desktop::OffscreenRenderer>(engine);
        runner.setScreenshots(o.screenshotsDir, renderer.get());
    }
#else
    if (!o.screenshotsDir.empty()) std::cerr << "bikeworks: built without drawing; screenshots are skipped\n";
#endif
    std::string scriptPath = o.autoplay ? assets + "/walkthroughs/chain.txt" : o.scriptPath;
    if (scriptPath.empty()) return runner.idle().status;
    auto parsed = bw::runner::loadScript(scriptPath);
    if (!parsed.ok()) {
        std::cerr << "bikeworks: " << parsed.error << "\n";
        return 2;
    }
    auto result = runner.run(parsed.commands, scriptPath);
    if (result.status != 0) std::cerr << "bikeworks: " << result.message << "\n";
    return result.status;
}

}  // namespace

int main(int argc, char** argv) {
    [[maybe_unused]] const auto launchedAt = std::chrono::steady_clock::now();
    auto parsed = bw::runner::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "bikeworks: " << parsed.error << "\n" << bw::runner::usageText();
        return 2;
    }
    const auto& o = parsed.options;
    if (o.help) {
        std::cout << bw::runner::usageText();
        return 0;
    }

    bw::Engine engine({1.0 / o.fps, o.seed});
    std::ofstream traceFile;
    if (o.tracePath == "-") {
        engine.trace().setStream(&std::cout);
    } else if (!o.tracePath.empty()) {
        traceFile.open(o.tracePath);
        if (!traceFile) {
            std::cerr << "bikeworks: " << o.tracePath << ": cannot be written\n";
            return 2;
        }
        engine.trace().setStream(&traceFile);
    }
    engine.log().setEcho(!o.headless);

    std::string assets = assetsFolder(o);
    if (auto e = bw::runner::prepareGame(engine, o, assets); !e.empty()) {
        std::cerr << "bikeworks: " << e << "\n";
        return 2;
    }

    if (o.headless) return runHeadless(engine, o, assets);
#ifdef BIKEWORKS_HAS_DESKTOP
    bw::desktop::DesktopOptions d;
    d.noAds = o.noAds;
    d.assetsDir = assets;
    d.launchedAt = launchedAt;
    return bw::desktop::runDesktop(engine, d);
#else
    std::cerr << "bikeworks: built without the desktop front end; use --headless\n";
    return 2;
#endif
}
