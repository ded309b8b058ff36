// URLs open through a program of their own with the URL as its one argument, never a shell;
// a log line when nothing can open it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/desktop_app_services.h"
#include "platform/log.h"
#include "platform/trace.h"

namespace bw::desktop {
namespace {

namespace fs = std::filesystem;

// Opens URLs through a small shell script that stands in for the system's opener, then checks what
// the script received and what was traced. A listener on the trace sorts error and url events into
// two lists, which the tests read once the opener has finished. The script and its output lie in a
// temp folder named after the process id, so test processes running side by side do not meet.
class AppServicesTest : public ::testing::Test {
  protected:
    AppServicesTest() : log(&trace), app(trace, log) {
        trace.addListener([this](const nlohmann::json& e) {
            if (e["ev"] == "error") errors.push_back(e["text"]);
            if (e["ev"] == "url") urls.push_back(e["url"]);
        });
        dir = fs::temp_directory_path() / ("bw_opener_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~AppServicesTest() override { fs::remove_all(dir); }

    // A stand-in opener that writes how many arguments it got and each one on a line.
    std::string opener(int exitStatus) {
        // The script writes the argument count first, so a URL split at its space would show as
        // more than 1.
        fs::path script = dir / "opener.sh";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '"
                              << (dir / "args").string() << "'\nexit " << exitStatus << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }
    std::string args() const {
        std::ifstream in(dir / "args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The order matters: log and app are built from trace, so it must be declared before them and
    // is destroyed after them.
    Trace trace;
    Log log;
    DesktopAppServices app;
    fs::path dir;
    std::vector<std::string> errors, urls;
};

TEST_F(AppServicesTest, TheUrlIsOneArgumentAndNothingInItIsRun) {
    app.setOpener(opener(0));
    // A shell would split this at the space and run the touch and echo commands.
    const std::string url =
        "https://example.org/a b?x=1&y=$(touch " + (dir / "pwned").string() + ");echo hi";
    app.openUrl(url);
    // The arguments file is complete only after the script has ended.
    app.waitAll();
    EXPECT_EQ(args(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(urls, std::vector<std::string>{url});
}

TEST_F(AppServicesTest, AMissingOpenerLogsOneLine) {
    app.setOpener((dir / "no-such-opener").string());
    app.openUrl("https://example.org/");
    app.waitAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot open https://example.org/"), std::string::npos) << errors[0];
}

TEST_F(AppServicesTest, AnOpenerThatFailsLogsOneLineWhenItIsReaped) {
    app.setOpener(opener(3));
    app.openUrl("https://example.org/x");
    // Waits at most 500 * 10 ms = 5 s, with poll collecting the finished opener.
    for (int i = 0; i < 500 && app.running() > 0; ++i) {
        usleep(10000);
        app.poll();
    }
    EXPECT_EQ(app.running(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("exit status 3"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace bw::desktop
