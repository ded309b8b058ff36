// The trace as a file: each event is a whole line that reaches the file as it happens, not when
// the program ends, so a trace read during play or after a crash has every event so far. And its
// readers: one that reads some kinds gets those, as they were traced, and nothing is made of the
// others.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/trace.h"

namespace bw {
namespace {

// What had been written each time the stream was flushed.
struct FlushRecorder : std::stringbuf {
    std::vector<std::string> atFlush;
    int sync() override {
        atFlush.push_back(str());
        return 0;
    }
};

TEST(Trace, EachLineIsFlushedAsItIsWritten) {
    FlushRecorder buffer;
    std::ostream out(&buffer);
    Trace trace;
    trace.setStream(&out);
    trace.setClock(3, 0.05);
    trace.event("scene", {{"name", "Sceene-1"}});
    ASSERT_EQ(buffer.atFlush.size(), 1u);
    EXPECT_EQ(buffer.atFlush[0], R"({"ev":"scene","frame":3,"name":"Sceene-1","t":0.05})"
                                 "\n");
    trace.event("quit");
    ASSERT_EQ(buffer.atFlush.size(), 2u);
    EXPECT_EQ(buffer.atFlush[1].substr(buffer.atFlush[0].size()),
              R"({"ev":"quit","frame":3,"t":0.05})"
              "\n");
}

TEST(Trace, AReaderGetsTheKindsItWantsAsTheLineWouldShowThem) {
    Trace trace;
    std::vector<nlohmann::json> read;
    auto id = trace.addListener([](std::string_view kind) { return kind == "sound"; },
                                [&](const TraceEvent& e) {
                                    ASSERT_NE(e.field("clip"), nullptr);
                                    EXPECT_EQ(e.field("clip")->text(), "hammer");
                                    read.push_back(e.line());
                                });
    EXPECT_TRUE(trace.wants("sound"));
    EXPECT_FALSE(trace.wants("send")) << "nobody would read it";
    trace.setClock(7, 1.23456);
    std::string clip = "hammer";
    trace.event("sound", {{"object", "Hammer"},
                          {"clip", clip},
                          {"n", 3},
                          {"u", 4u},
                          {"on", true},
                          {"x", 0.5},
                          {"none", {}}});
    trace.event("send", {{"op", "Go"}});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(
        read[0].dump(),
        R"({"clip":"hammer","ev":"sound","frame":7,"n":3,"none":null,"object":"Hammer","on":true,)"
        R"("t":1.235,"u":4,"x":0.5})");

    // A listener of lines gets the same line.
    std::vector<nlohmann::json> lines;
    auto all = trace.addListener([&](const nlohmann::json& line) { lines.push_back(line); });
    EXPECT_TRUE(trace.wants("send"));
    trace.event("sound", {{"object", "Hammer"}, {"clip", clip}});
    ASSERT_EQ(read.size(), 2u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], read[1]);

    trace.removeListener(all);
    trace.removeListener(id);
    EXPECT_FALSE(trace.wants("sound"));
    trace.event("sound", {{"clip", clip}});
    EXPECT_EQ(read.size(), 2u);
}

}  // namespace
}  // namespace bw
