// Operations invoked by name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::journal;
using test::OtherProbe;
using test::Probe;
using test::World;

// A second class whose "Ping" takes a number.
class PingWithNumber : public Component {
    BW_COMPONENT(PingWithNumber)
  public:
    // Arguments received, in call order. It stays empty when a call is refused, which is what the
    // tests look at.
    std::vector<int> numbers;
    void Ping(int n) { numbers.push_back(n); }
};

BW_REGISTER_COMPONENT(PingWithNumber, "PingWithNumber")
void PingWithNumber::describe(TypeBuilder<PingWithNumber>& t) {
    // The name is the same as that of the operation on Probe and OtherProbe, which takes no
    // argument, so one invoke can meet receivers that want different argument kinds.
    t.op<&PingWithNumber::Ping>("Ping");
}

class InvokeTest : public ::testing::Test {
  protected:
    World w;
    GameObject* o = nullptr;
    Probe* p = nullptr;
    // Leaves one object with a probe that has been through its first frame. The journal is cleared
    // last, so that lines from the lifecycle hooks do not mix with those the test causes.
    void SetUp() override {
        o = &w.object("Target");
        p = o->add<Probe>();
        p->label = "first";
        w.finish();
        w.step();
        journal().clear();
    }
};

TEST_F(InvokeTest, ReachesEveryComponentThatHasTheOperationInComponentOrder) {
    auto* other = o->add<OtherProbe>();
    auto* second = o->add<Probe>();
    second->label = "second";
    // Components added after loading run their awake and enable hooks at once, so their lines must
    // go before the order of the calls is compared.
    journal().clear();
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:Ping", "other:Ping", "second:Ping"}));
    EXPECT_EQ(other->pings, 1);
    EXPECT_TRUE(w.lines().empty());
}

TEST_F(InvokeTest, ReachesADisabledComponentAndAnInactiveObject) {
    p->setEnabled(false);
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping"));
    o->setActive(false);
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping"));
    EXPECT_EQ(p->pings, 2);
}

// No frame runs between add and invoke, so the new component has not had its start slot, and the
// operation reaches it all the same.
TEST_F(InvokeTest, ReachesAComponentThatHasNotStartedYet) {
    auto* fresh = o->add<OtherProbe>();
    w.engine.invoke(o->ref(), "Ping");
    EXPECT_EQ(fresh->pings, 1);
}

TEST_F(InvokeTest, PassesAnIntOrASceneObject) {
    GameObject& thing = w.object("Thing");
    w.engine.invoke(o->ref(), "Count", Arg::of(3));
    w.engine.invoke(o->ref(), "Take", Arg::of(thing.ref()));
    EXPECT_EQ(p->numbers, std::vector<int>{3});
    EXPECT_EQ(p->taken, std::vector<std::string>{"Thing"});
}

TEST_F(InvokeTest, NoReceiverWritesOneErrorLineAndNothingElse) {
    EXPECT_FALSE(w.engine.invoke(o->ref(), "MagnetBtn"));
    auto errors = w.lines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MagnetBtn"), std::string::npos);
    EXPECT_NE(errors[0].find("Target"), std::string::npos);
    EXPECT_EQ(p->pings, 0);
    EXPECT_TRUE(p->numbers.empty());
}

// Two calls, two lines: one for a reference whose object was destroyed, one for a reference that
// never had an object.
TEST_F(InvokeTest, AGoneTargetWritesOneErrorLine) {
    ObjectRef ref = o->ref();
    o->destroy();
    EXPECT_FALSE(w.engine.invoke(ref, "Ping"));
    EXPECT_FALSE(w.engine.invoke(ObjectRef{}, "Ping"));
    EXPECT_EQ(w.lines().size(), 2u);
    EXPECT_EQ(p->pings, 0);
}

// No frame is stepped after the removal, so the component stops receiving at once and not at the
// end of the frame.
TEST_F(InvokeTest, ARemovedComponentIsNoLongerAReceiver) {
    o->remove(p);
    EXPECT_FALSE(w.engine.invoke(o->ref(), "Ping"));
    EXPECT_EQ(p->pings, 0);
    EXPECT_EQ(w.lines().size(), 1u);
}

struct Misfit {
    const char* op;
    Arg arg;
    // GoogleTest finds this by argument lookup and uses it to print the parameter of a failing
    // case.
    friend void PrintTo(const Misfit& m, std::ostream* os) {
        *os << m.op << " given " << argKindName(m.arg.kind);
    }
};

class WrongArgument : public InvokeTest, public ::testing::WithParamInterface<Misfit> {};

TEST_P(WrongArgument, WritesAnErrorLineAndDoesNotRunTheOperation) {
    GameObject& thing = w.object("Thing");
    Arg arg = GetParam().arg;
    // The table is built before any scene exists, so its object arguments hold empty references. A
    // live one is put in here, so that the call is refused for its kind and not for a dead object.
    if (arg.kind == ArgKind::Object) arg.object = thing.ref();
    EXPECT_FALSE(w.engine.invoke(o->ref(), GetParam().op, arg));
    EXPECT_EQ(w.lines().size(), 1u);
    EXPECT_EQ(p->pings, 0);
    EXPECT_TRUE(p->numbers.empty());
    EXPECT_TRUE(p->taken.empty());
    EXPECT_TRUE(journal().empty());
}

// Each operation is paired with the two argument kinds it does not take.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongArgument,
    ::testing::Values(Misfit{"Ping", Arg::of(3)}, Misfit{"Ping", Arg::of(ObjectRef{})},
                      Misfit{"Count", Arg::none()}, Misfit{"Count", Arg::of(ObjectRef{})},
                      Misfit{"Take", Arg::none()}, Misfit{"Take", Arg::of(5)}));

TEST_F(InvokeTest, AnOperationThatRemovesTheNextReceiverDoesNotReachIt) {
    auto* second = o->add<Probe>();
    // The removal happens while invoke is still going through the receivers, so each must be
    // checked again just before its turn.
    p->onPing = [&](Probe&) { o->remove(second); };
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping"));
    EXPECT_EQ(second->pings, 0);
}

// The result is true when at least one receiver ran. Without an argument the probe runs and the
// other is refused, giving one line; with 2 the roles swap and the count of lines reaches two.
TEST_F(InvokeTest, EachReceiverIsCheckedOnItsOwnArgumentKind) {
    auto* numbered = o->add<PingWithNumber>();
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping"));
    EXPECT_EQ(p->pings, 1);
    EXPECT_TRUE(numbered->numbers.empty());
    EXPECT_EQ(w.lines().size(), 1u);
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping", Arg::of(2)));
    EXPECT_EQ(p->pings, 1);
    EXPECT_EQ(numbered->numbers, std::vector<int>{2});
    EXPECT_EQ(w.lines().size(), 2u);
}

// Left in place, the second receiver would be refused for its missing argument and write an error
// line. Once removed it is passed over before that check, so no line appears.
TEST_F(InvokeTest, AReceiverRemovedByAnEarlierOneIsSkippedQuietly) {
    auto* numbered = o->add<PingWithNumber>();
    p->onPing = [&](Probe&) { o->remove(numbered); };
    EXPECT_TRUE(w.engine.invoke(o->ref(), "Ping"));
    EXPECT_EQ(p->pings, 1);
    EXPECT_TRUE(w.lines().empty());
}

TEST_F(InvokeTest, InvocationsAreTraced) {
    w.engine.invoke(o->ref(), "Count", Arg::of(4));
    // One call gives one "send" event, with the target by name and the argument as a plain JSON
    // number.
    auto sends = w.traced("send");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]["target"], "Target");
    EXPECT_EQ(sends[0]["op"], "Count");
    EXPECT_EQ(sends[0]["arg"], 4);
}

}  // namespace
}  // namespace bw
