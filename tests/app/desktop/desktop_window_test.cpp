// The desktop game in a real window, on a private Xvfb display with no window manager: its trace
// is on disk while it plays (the game is killed, not closed), the terminal gets errors only, and
// F11 keeps the frame filling the window, letter-boxed, compared with the same scene drawn off
// screen at the window's size. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#ifdef BIKEWORKS_HAS_X11_TESTS

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/desktop.h"
#include "desktop/png_io.h"
#include "platform/engine.h"
#include "view/layout.h"

// Last: X11's headers define macros (None, Bottom, Status) that the game's names would meet.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace bw::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSource = BIKEWORKS_SOURCE_DIR;
const std::string kRenderFixture = kSource + "/tests/fixtures/render";

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Polls `done` every 50 ms until it holds or the time is up.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// A process this test started; killed (by its own id) when it goes out of scope.
struct Child {
    pid_t pid = -1;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(SIGKILL); }
    void stop(int signal) {
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
};

// `program args...` with the environment changes, stdout and stderr into files.
void start(Child& child, const std::vector<std::string>& argv,
           const std::vector<std::pair<std::string, std::string>>& env, const fs::path& out,
           const fs::path& err, int keepFd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        (void)keepFd;
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    child.pid = pid;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Windows come and go while the game starts (SDL makes and drops some of its own): a request
// about one that is gone fails, and the caller looks again, where Xlib would end the process.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A private X server with no window manager, and a connection to it. Its screen is 16:10, so
// a full-screen frame has bars.
struct Xvfb {
    Child server;
    std::string display;  // ":N"
    Display* x = nullptr;
    fs::path dir;
    std::string error;

    explicit Xvfb(const fs::path& folder) : dir(folder) {
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe";
            return;
        }
        // -displayfd: the server picks a free display and writes its number there when ready.
        start(server,
              {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
               "-nolisten", "tcp", "-noreset"},
              {}, dir / "xvfb.out", dir / "xvfb.err", fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            error = "Xvfb did not start: " + readFile(dir / "xvfb.err");
            return;
        }
        display = ":" + number;
        XSetErrorHandler(ignoreXError);
        x = XOpenDisplay(display.c_str());
        if (!x) error = "cannot connect to Xvfb on " + display;
    }
    ~Xvfb() {
        if (x) XCloseDisplay(x);
    }

    // The game's window: the viewable top-level window of the process.
    std::optional<Window> windowOf(pid_t pid) {
        Window root = DefaultRootWindow(x), parent, *children = nullptr;
        unsigned n = 0;
        std::optional<Window> found;
        Atom pidAtom = XInternAtom(x, "_NET_WM_PID", True);
        if (!XQueryTree(x, root, &root, &parent, &children, &n)) return found;
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (pidAtom != None &&
                XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &data) == Success &&
                data && items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid)
                found = children[i];
            if (data) XFree(data);
        }
        if (children) XFree(children);
        return found;
    }

    std::pair<int, int> sizeOf(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(x, w, &a);
        return {a.width, a.height};
    }

    void resize(Window w, int width, int height) {
        XResizeWindow(x, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(x, False);
    }

    void pressKey(Window w, KeySym key) {
        XSetInputFocus(x, w, RevertToParent, CurrentTime);
        KeyCode code = XKeysymToKeycode(x, key);
        XTestFakeKeyEvent(x, code, True, 0);
        XTestFakeKeyEvent(x, code, False, 0);
        XSync(x, False);
    }

    // The window's pixels as they are on the screen.
    Image capture(Window w) {
        Image img;
        auto [width, height] = sizeOf(w);
        XImage* im = XGetImage(x, w, 0, 0, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!im) return img;
        img.width = width;
        img.height = height;
        img.pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int xx = 0; xx < width; ++xx)
                img.pixels[static_cast<size_t>(y) * width + xx] =
                    0xff000000u | static_cast<uint32_t>(XGetPixel(im, xx, y) & 0xffffff);
        XDestroyImage(im);
        return img;
    }
};

// The game's window on the display, run from its own folder of outputs, once its first frame is
// on screen (SDL may make its window anew for the renderer before that). The game writes its
// trace to `trace`.
struct WindowedGame {
    Xvfb& xvfb;
    Child game;
    fs::path dir;
    std::optional<Window> window;
    bool shown = false;  // the trace has the first frame

    WindowedGame(Xvfb& server, const fs::path& folder, const fs::path& trace,
                 std::vector<std::string> args)
        : xvfb(server), dir(folder) {
        args.insert(args.begin(), {BIKEWORKS_BINARY, "--trace", trace.string()});
        start(game, args, {{"DISPLAY", xvfb.display}, {"SDL_AUDIODRIVER", "dummy"}},
              dir / "game.out", dir / "game.err");
        shown = waitFor(
                    [&] {
                        return readFile(trace).find("\"firstFrame\"") != std::string::npos ||
                               !game.running();
                    },
                    20s) &&
                game.running();
        if (shown) window = xvfb.windowOf(game.pid);
    }
    std::string stderrText() const { return readFile(dir / "game.err"); }
};

fs::path freshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class DesktopWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        dir = freshFolder("bw_window");
        xvfb = std::make_unique<Xvfb>(dir);
        ASSERT_EQ(xvfb->error, "");
    }
    void TearDown() override {
        xvfb.reset();
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<Xvfb> xvfb;
};

// The trace of a game that never gets to close it: killed while it plays, the file already has
// every line so far, each one whole. The terminal meanwhile got no informational lines.
TEST_F(DesktopWindow, TheTraceIsOnDiskWhileTheGamePlaysAndTheTerminalGetsErrorsOnly) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        fs::path trace = dir / (verbose ? "verbose.jsonl" : "plain.jsonl");
        std::vector<std::string> args = {"--scene", "Sceene-1"};
        if (verbose) args.push_back("--verbose");
        // The first frame on screen is traced once it is shown; the stage logs a line at once.
        WindowedGame g(*xvfb, dir, trace, args);
        std::this_thread::sleep_for(300ms);
        g.game.stop(SIGKILL);
        ASSERT_TRUE(g.shown) << "trace so far: " << readFile(trace)
                             << "\nstderr: " << g.stderrText();

        std::stringstream lines(readFile(trace));
        int scenes = 0, logs = 0;
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(e.is_discarded()) << "not a whole line: " << line;
            scenes += e["ev"] == "scene";
            logs += e["ev"] == "log";
        }
        EXPECT_EQ(scenes, 1);
        EXPECT_GT(logs, 0) << "the stage's own log lines are in the trace";

        std::string terminal = g.stderrText();
        const std::string info = "ads: no interstitial to show";
        if (verbose)
            EXPECT_NE(terminal.find(info), std::string::npos) << terminal;
        else
            EXPECT_EQ(terminal, "") << "only error lines belong on the terminal";
    }
}

// The render fixture drawn off screen at a size, with no ads: what the window should show.
Image expectedPicture(int width, int height) {
    Engine engine;
    Image img;
    if (!engine.loadContent(kRenderFixture).empty() || !engine.loadSceneNow("RenderTest").empty())
        return img;
    OffscreenOptions o;
    o.width = width;
    o.height = height;
    OffscreenRenderer renderer(engine, o);
    for (int i = 0; i < 40; ++i) engine.frame();
    if (!renderer.draw().empty()) return img;
    img.width = width;
    img.height = height;
    img.pixels.assign(renderer.pixels(), renderer.pixels() + static_cast<size_t>(width) * height);
    return img;
}

// How far a window's picture is from the expected one: the share of 16-pixel blocks whose mean
// colour differs by more than a little (the window may draw through another renderer, so edges
// differ; a picture drawn at the wrong size or place differs nearly everywhere). The particles'
// corner of the view is left out: they move.
double differingBlocks(const Image& shown, const Image& expected) {
    if (shown.width != expected.width || shown.height != expected.height) return 1;
    view::Layout l = view::computeLayout(static_cast<float>(shown.width),
                                         static_cast<float>(shown.height), std::nullopt);
    Vec2 a = l.toWindow({640 + 2.6f * 100, 360 + 0.6f * 100});
    Vec2 b = l.toWindow({640 + 6.4f * 100, 360 - 3.6f * 100});
    view::PixelRect particles{a.x, a.y, b.x - a.x, b.y - a.y};
    constexpr int kBlock = 16;
    int blocks = 0, differing = 0;
    for (int by = 0; by + kBlock <= shown.height; by += kBlock)
        for (int bx = 0; bx + kBlock <= shown.width; bx += kBlock) {
            view::PixelRect block{static_cast<float>(bx), static_cast<float>(by), kBlock, kBlock};
            if (block.x < particles.x + particles.w && block.x + kBlock > particles.x &&
                block.y < particles.y + particles.h && block.y + kBlock > particles.y)
                continue;
            long sum[2][3] = {};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x)
                    for (int k = 0; k < 3; ++k) {
                        size_t i = static_cast<size_t>(y) * shown.width + x;
                        sum[0][k] += (shown.pixels[i] >> (16 - 8 * k)) & 0xff;
                        sum[1][k] += (expected.pixels[i] >> (16 - 8 * k)) & 0xff;
                    }
            ++blocks;
            for (int k = 0; k < 3; ++k)
                if (std::abs(sum[0][k] - sum[1][k]) > 12L * kBlock * kBlock) {
                    ++differing;
                    break;
                }
        }
    return blocks ? static_cast<double>(differing) / blocks : 1;
}

// From an 800 x 450 window, F11 and F11 again, then the same from a window of another shape:
// each time the picture fills the window as it now is, letter-boxed, whatever the display made of
// the request (with no window manager, nobody obeys a full-screen request but the game itself).
TEST_F(DesktopWindow, F11KeepsTheFrameFillingTheWindow) {
    WindowedGame g(*xvfb, dir, dir / "trace.jsonl",
                   {"--assets", kRenderFixture, "--scene", "RenderTest", "--no-ads"});
    ASSERT_TRUE(g.window) << g.stderrText();
    const Window w = *g.window;
    struct Step {
        const char* what;
        int width = 0, height = 0;  // a resize of the window, or F11
        bool full = false;          // the window then covers the display
    } steps[] = {{"the window made 800 x 450", 800, 450},
                 {"after F11", 0, 0, true},
                 {"after a second F11"},
                 {"the window made 700 x 500", 700, 500},
                 {"after F11 from 700 x 500", 0, 0, true},
                 {"after a second F11 from 700 x 500"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.width) {
            xvfb->resize(w, step.width, step.height);
        } else {
            xvfb->pressKey(w, XK_F11);
            // A wrong picture stays wrong: give the game time to take the key and draw.
            std::this_thread::sleep_for(1s);
        }
        Image shown, expected;
        double off = 1;
        // The game takes a few frames to see a new size; the picture must settle on it.
        waitFor(
            [&] {
                auto [width, height] = xvfb->sizeOf(w);
                if (expected.width != width || expected.height != height)
                    expected = expectedPicture(width, height);
                shown = xvfb->capture(w);
                off = differingBlocks(shown, expected);
                return off < 0.03;
            },
            10s);
        if (off >= 0.03) {
            fs::path picture = dir / (std::string(step.what) + ".png");
            writePngRgb(picture.string(), shown.pixels.data(), shown.width, shown.height,
                        shown.width);
            ADD_FAILURE() << static_cast<int>(off * 100) << "% of the " << shown.width << " x "
                          << shown.height << " window differs from the scene drawn at that size; "
                          << "the window showed " << picture;
        }
        if (step.full) {
            EXPECT_EQ(xvfb->sizeOf(w), std::make_pair(1280, 800));
        }
        if (const char* keep = std::getenv("BIKEWORKS_WINDOW_SHOTS"))
            writePngRgb((fs::path(keep) / (std::string(step.what) + ".png")).string(),
                        shown.pixels.data(), shown.width, shown.height, shown.width);
    }
}

// M mutes: traced, and the speaker shows at the top middle of the view for 2 s, then the picture
// there is as it was.
TEST_F(DesktopWindow, MShowsTheSpeakerForTwoSecondsAndIsTraced) {
    const fs::path trace = dir / "trace.jsonl";
    WindowedGame g(*xvfb, dir, trace,
                   {"--assets", kRenderFixture, "--scene", "RenderTest", "--no-ads"});
    ASSERT_TRUE(g.window) << g.stderrText();
    const Window w = *g.window;
    // The icon's middle, on the design surface, in the window.
    auto iconColour = [&] {
        Image shown = xvfb->capture(w);
        view::Layout l = view::computeLayout(static_cast<float>(shown.width),
                                             static_cast<float>(shown.height), std::nullopt);
        Vec2 at = l.toWindow({640, 720 - 70});
        long sum[3] = {};
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                uint32_t p = shown.pixels[static_cast<size_t>(at.y + dy) * shown.width +
                                          static_cast<size_t>(at.x + dx)];
                for (int k = 0; k < 3; ++k) sum[k] += (p >> (16 - 8 * k)) & 0xff;
            }
        return std::array<long, 3>{sum[0] / 81, sum[1] / 81, sum[2] / 81};
    };
    auto near = [](std::array<long, 3> a, std::array<long, 3> b) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(a[k] - b[k]) > 12) return false;
        return true;
    };
    const auto before = iconColour();
    xvfb->pressKey(w, XK_m);
    ASSERT_TRUE(waitFor([&] { return readFile(trace).find("\"mute\"") != std::string::npos; }, 5s))
        << g.stderrText();
    EXPECT_NE(readFile(trace).find(R"("call":"mute","ev":"app")"), std::string::npos);
    EXPECT_NE(readFile(trace).find(R"("value":true)"), std::string::npos);
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(near(iconColour(), before)) << "the speaker shows";
    EXPECT_TRUE(waitFor([&] { return near(iconColour(), before); }, 4s)) << "and goes";
}

}  // namespace
}  // namespace bw::desktop

#else

TEST(DesktopWindow, NeedsX11AndXTest) {
    GTEST_SKIP() << "built without the X11 and XTest development files";
}

#endif
