// The log: every line goes into the trace; the terminal gets what the echo setting lets through
// (the desktop game: errors, or everything with --verbose).
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/trace.h"

namespace bw {
namespace {

// Standard error, captured while it lives.
struct CapturedStderr {
    std::ostringstream text;
    std::streambuf* old = std::cerr.rdbuf(text.rdbuf());
    ~CapturedStderr() { std::cerr.rdbuf(old); }
};

TEST(Log, TheTerminalGetsWhatTheEchoLetsThroughAndTheTraceGetsEverything) {
    struct Case {
        LogEcho echo;
        std::string terminal;
    } cases[] = {
        {LogEcho::None, ""},
        {LogEcho::Errors, "error: the lid is stuck\n"},
        {LogEcho::All, "hammerIn\nerror: the lid is stuck\n"},
    };
    for (const Case& c : cases) {
        Trace trace;
        std::vector<std::string> traced;
        trace.addListener([&](const nlohmann::json& e) {
            traced.push_back(e["ev"].get<std::string>() + " " + e["text"].get<std::string>());
        });
        Log log(&trace);
        log.setEcho(c.echo);
        CapturedStderr err;
        log.info("hammerIn");
        log.error("the lid is stuck");
        EXPECT_EQ(err.text.str(), c.terminal) << static_cast<int>(c.echo);
        EXPECT_EQ(traced, (std::vector<std::string>{"log hammerIn", "error the lid is stuck"}));
    }
}

}  // namespace
}  // namespace bw
