// The trace as a file: each event is a whole line that reaches the file as it happens, not when
// the program ends, so a trace read during play or after a crash has every event so far.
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

}  // namespace
}  // namespace bw
