// An operation invoked by name on an object with a few components.
#include <benchmark/benchmark.h>

#include "platform/box_collider.h"
#include "platform/engine_host.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw {
namespace {

// Times EngineHost::invoke with an operation's name, once without an argument and once with an
// int. Setup builds a one-object scene whose target carries three components, and BenchTarget
// registers the operations under their names. Its counters then show whether the calls arrived.
class BenchTarget : public Component {
    BW_COMPONENT(BenchTarget)
  public:
    int pings = 0;
    int total = 0;
    void Ping() { ++pings; }
    void WheelBtn(int ab) { total += ab; }
    void Unused() {}
};

BW_REGISTER_COMPONENT(BenchTarget, "BenchTarget")
void BenchTarget::describe(TypeBuilder<BenchTarget>& t) {
    // Three names share one empty function; they are registered ahead of the two that are
    // measured, so the type has five names to tell apart.
    t.op<&BenchTarget::Unused>("Unused");
    t.op<&BenchTarget::Unused>("NextSceene");
    t.op<&BenchTarget::Unused>("MagnetBtn");
    t.op<&BenchTarget::WheelBtn>("WheelBtn");
    t.op<&BenchTarget::Ping>("Ping");
}

struct Setup {
    EngineHost e;
    GameObject* target = nullptr;
    BenchTarget* component = nullptr;
    Setup() {
        Scene& s = e.newScene("Bench");
        target = s.create("S1MoltenMetal");
        target->add<SpriteView>();
        target->add<BoxCollider>();
        component = target->add<BenchTarget>();
        e.finishLoading(s);
        e.frame();
    }
};

void BM_InvokeByNameNoArgument(benchmark::State& state) {
    Setup s;
    ObjectRef ref = s.target->ref();
    for (auto _ : state) benchmark::DoNotOptimize(s.e.invoke(ref, "Ping"));
    if (s.component->pings == 0) state.SkipWithError("not delivered");
}
BENCHMARK(BM_InvokeByNameNoArgument);

void BM_InvokeByNameIntArgument(benchmark::State& state) {
    Setup s;
    ObjectRef ref = s.target->ref();
    const Arg three = Arg::of(3);
    for (auto _ : state) benchmark::DoNotOptimize(s.e.invoke(ref, "WheelBtn", three));
    // Each delivered call adds 3, so a total still at zero means no call got through.
    if (s.component->total == 0) state.SkipWithError("not delivered");
}
BENCHMARK(BM_InvokeByNameIntArgument);

}  // namespace
}  // namespace bw
