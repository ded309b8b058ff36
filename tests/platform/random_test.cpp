// The game's seeded random source and the streams of their own that features draw from.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"

namespace bw {
namespace {

std::vector<int> draws(Random& r, int n = 8) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(0, 1000000));
    return out;
}

TEST(RandomStreams, AStreamIsTheSameForASeedAndNameAndMovesNothingElse) {
    Engine a({1.0 / 60.0, 7});
    Engine b({1.0 / 60.0, 7});
    // Draws from a stream, however many, leave the game's own draws where they were.
    std::vector<int> fromStream = draws(a.stream("parental gate"), 50);
    EXPECT_EQ(draws(a.random()), draws(b.random()));
    // And the game's draws leave the stream where it was.
    EXPECT_EQ(fromStream, draws(b.stream("parental gate"), 50));
    EXPECT_EQ(&a.stream("parental gate"), &a.stream("parental gate")) << "one stream a name";

    Engine otherSeed({1.0 / 60.0, 8});
    EXPECT_NE(draws(Engine({1.0 / 60.0, 7}).stream("parental gate")),
              draws(otherSeed.stream("parental gate")));
    EXPECT_NE(draws(Engine({1.0 / 60.0, 7}).stream("parental gate")),
              draws(Engine({1.0 / 60.0, 7}).stream("hints")));
    EXPECT_NE(draws(Engine({1.0 / 60.0, 7}).stream("parental gate")),
              draws(Engine({1.0 / 60.0, 7}).random()));
}

TEST(RandomStreams, ReseedStartsTheGameAndEveryStreamAfresh) {
    Engine a({1.0 / 60.0, 1});
    draws(a.random());
    draws(a.stream("parental gate"));
    a.reseed(7);
    EXPECT_EQ(a.seed(), 7u);
    Engine fresh({1.0 / 60.0, 7});
    EXPECT_EQ(draws(a.random()), draws(fresh.random()));
    EXPECT_EQ(draws(a.stream("parental gate")), draws(fresh.stream("parental gate")));
}

}  // namespace
}  // namespace bw
