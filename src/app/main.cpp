// bikeworks: the desktop game, or with --headless the runner that plays input scripts.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "runner/assets_folder.h"
#include "runner/launch.h"
#include "runner/options.h"
#include "runner/output_paths.h"
#include "runner/runner.h"
#include "runner/script.h"

#ifdef BIKEWORKS_HAS_DESKTOP
#include "desktop/desktop.h"
#endif

namespace {

// Collects the candidate places and leaves the choice between them to findAssets(). The three
// macros are fixed when the program is compiled; the option, the environment and the program's own
// path are read at run time.
bw::runner::AssetsChoice assetsFolder(const bw::runner::Options& o) {
    bw::runner::AssetsPlaces places;
    places.option = o.assetsDir;
    // getenv gives null for an unset variable, and a null must not be assigned to a std::string.
    // Unset therefore stays empty, which findAssets() takes as not given.
    if (const char* env = std::getenv("BIKEWORKS_ASSETS")) places.environment = env;
    places.program = bw::runner::runningProgram();
    places.buildFolder = BIKEWORKS_BUILD_FOLDER;
    places.installed = BIKEWORKS_INSTALLED_ASSETS;
    places.sourceTree = BIKEWORKS_SOURCE_ASSETS;
    return bw::runner::findAssets(places);
}

// Plays the script, or just runs frames without one, and returns the program's exit status. The
// engine must already be prepared and its start scene requested.
int runHeadless(bw::Engine& engine, const bw::runner::Options& o, const std::string& scriptPath,
                const std::vector<bw::runner::Command>& commands) {
    bw::runner::Runner runner(engine);
    runner.setTimeLimit(o.seconds);
#ifdef BIKEWORKS_HAS_DESKTOP
    // Declared at function scope because the runner holds a bare pointer to it; inside the `if` it
    // would be gone before the first screenshot.
    std::unique_ptr<bw::desktop::OffscreenRenderer> renderer;
    if (!o.screenshotsDir.empty()) {
        renderer = std::make_unique<bw::desktop::OffscreenRenderer>(engine);
        runner.setScreenshots(o.screenshotsDir, renderer.get());
    }
#else
    if (!o.screenshotsDir.empty()) std::cerr << "bikeworks: built without drawing; screenshots are skipped\n";
#endif
    // An empty path means neither --script nor --autoplay was given. A script file with no
    // commands still has a path and goes through run().
    if (scriptPath.empty()) return runner.idle().status;
    auto result = runner.run(commands, scriptPath);
    if (result.status != 0) std::cerr << "bikeworks: " << result.message << "\n";
    return result.status;
}

}  // namespace

// Each check that refuses the launch returns 2 before a frame has run. The order matters: options,
// then the content folder, the script, the engine's content, and the trace file last.
int main(int argc, char** argv) {
    // Taken before anything else so that the time covers the whole launch. Only the desktop build
    // reads it, hence maybe_unused.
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
    if (o.version) {
        std::cout << "bikeworks " BIKEWORKS_VERSION "\n";
        return 0;
    }

    // The runner makes this folder only at the script's first screenshot. Asking now turns a
    // hopeless path into a refused launch rather than a failure in the middle of a run.
    if (!o.screenshotsDir.empty()) {
        if (auto why = bw::runner::whyFolderCannotBeMade(o.screenshotsDir); !why.empty()) {
            std::cerr << "bikeworks: --screenshots: " << o.screenshotsDir << " cannot be made ("
                      << why << ")\n";
            return 2;
        }
    }
    const auto found = assetsFolder(o);
    if (!found.error.empty()) {
        std::cerr << "bikeworks: " << found.error << "\n";
        return 2;
    }
    const std::string& assets = found.folder;
    if (o.verbose) std::cerr << "bikeworks: content from " << assets << " (" << found.from << ")\n";
    // The script is read before the trace is opened, so a bad one leaves an old trace whole.
    const auto script = bw::runner::readLaunchScript(o, assets);
    if (!script.ok()) {
        std::cerr << "bikeworks: " << script.error << "\n";
        return 2;
    }

    // The first value is the length of a frame in seconds: --fps 50 gives 0.02. parseOptions()
    // keeps fps between 1 and 1000, so the division never meets zero. A script's seed line may
    // still replace this seed before the first frame.
    bw::Engine engine({1.0 / o.fps, o.seed});
    // The desktop prints its errors; the runner reports through its exit status and messages.
    if (o.verbose)
        engine.log().setEcho(bw::LogEcho::All);
    else if (!o.headless)
        engine.log().setEcho(bw::LogEcho::Errors);
    if (auto e = bw::runner::prepareGame(engine, o, assets); !e.empty()) {
        std::cerr << "bikeworks: " << e << "\n";
        return 2;
    }

    // The trace is opened (and emptied) only now that every input is read, and never over one.
    std::ofstream traceFile;
    if (o.tracePath == "-") {
        engine.trace().setStream(&std::cout);
    } else if (!o.tracePath.empty()) {
        // Opening an ofstream empties the file, so the comparison has to come first. A trace path
        // that does not exist yet matches nothing and passes.
        auto inputs = bw::runner::filesBelow(assets);
        if (!script.path.empty()) inputs.emplace_back(script.path);
        if (bw::runner::isOneOf(o.tracePath, inputs)) {
            std::cerr << "bikeworks: --trace: " << o.tracePath << " is one of the inputs\n";
            return 2;
        }
        traceFile.open(o.tracePath);
        if (!traceFile) {
            std::cerr << "bikeworks: " << o.tracePath << ": cannot be written\n";
            return 2;
        }
        engine.trace().setStream(&traceFile);
    }
    // Must follow setStream() above, since it writes the trace's first event.
    bw::runner::startGame(engine, o, assets, found.from);

    // Stays 2 when the desktop front end is not built and --headless was not given.
    int status = 2;
    if (o.headless) {
        status = runHeadless(engine, o, script.path, script.commands);
    } else {
#ifdef BIKEWORKS_HAS_DESKTOP
        bw::desktop::DesktopOptions d;
        d.noAds = o.noAds;
        d.assetsDir = assets;
        d.launchedAt = launchedAt;
        status = bw::desktop::runDesktop(engine, d);
#else
        std::cerr << "bikeworks: built without the desktop front end; use --headless\n";
#endif
    }
    // A trace cut short (a full disk) must not pass for a whole one.
    std::ostream& trace = o.tracePath == "-" ? std::cout : traceFile;
    engine.trace().setStream(nullptr);  // the file closes before the engine goes
    // A stream remembers an earlier failed write, so this one flush answers for the whole trace.
    // Without --trace the left side is false and the unopened file is not asked.
    if (!o.tracePath.empty() && !trace.flush()) {
        std::cerr << "bikeworks: " << (o.tracePath == "-" ? "standard output" : o.tracePath)
                  << ": the trace could not be written\n";
        // Replaces the run's own status, even a 0 or a 1.
        return 2;
    }
    return status;
}
