/*
 * Runs coroutines across frames. start() gives a routine an entry and runs it to its first wait;
 * the wait stores the innermost coroutine and its due time in that entry, and resumeDue() later
 * goes on from there. An awaited routine shares its caller's entry and hands control back when it
 * ends. Cancelling only marks entries; sweep() destroys their frames once nothing is running here.
 * The clocks must be set before resumeDue(), which compares the waits with them.
 */
#include "platform/routine.h"

#include <algorithm>

#include "platform/log.h"

namespace bw {

namespace {
RoutineScheduler* gCurrent = nullptr;
}

RoutineScheduler* RoutineScheduler::current() {
    return gCurrent;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // Returning the handle resumes the awaiting routine directly; only the outermost routine,
    // which has no continuation, finishes the entry.
    if (p.continuation) return p.continuation;
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

// The final suspend still follows, so a routine awaiting the failed one goes on as if it had
// returned.
void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        platformLog().error(std::string("routine failed: ") + e.what());
    } catch (...) {
        platformLog().error("routine failed");
    }
}

std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> caller) noexcept {
    auto& p = handle_.promise();
    p.entry = caller.promise().entry;
    p.continuation = caller;
    return handle_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineEntry* e = h.promise().entry;
    RoutineScheduler* s = RoutineScheduler::current();
    if (!e || !s) return;
    e->leaf = h;
    e->wait.clock = clock;
    e->wait.until = s->now(clock) + seconds;
    // With zero seconds the time is already reached and only this holds the routine back: a wait
    // begun in frame 10 can end in frame 11.
    e->wait.afterFrame = s->frame();
}

RoutineScheduler::~RoutineScheduler() {
    cancelAll();
}

void RoutineScheduler::run(RoutineEntry& e, std::coroutine_handle<> h) {
    // Restored afterwards because a running routine may start another, which nests a second run()
    // in this one.
    RoutineScheduler* saved = gCurrent;
    gCurrent = this;
    e.running = true;
    ++depth_;
    h.resume();
    --depth_;
    e.running = false;
    gCurrent = saved;
}

void RoutineScheduler::start(Routine routine, ObjectRef owner, SlotTable<Component>::Id component) {
    if (!routine.valid()) return;
    auto entry = std::make_unique<RoutineEntry>();
    entry->root = routine.release();
    entry->root.promise().entry = entry.get();
    entry->owner = owner;
    entry->component = component;
    entry->order = nextOrder_++;
    RoutineEntry* e = entry.get();
    entries_.push_back(std::move(entry));
    run(*e, e->root);
    if (depth_ == 0) sweep();
}

void RoutineScheduler::resumeDue() {
    // Routines started while this runs have already run to their first wait.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        RoutineEntry* e = entries_[i].get();
        if (e->finished || e->cancelled || !e->leaf) continue;
        if (frame_ <= e->wait.afterFrame) continue;
        if (now(e->wait.clock) < e->wait.until - kTimeEpsilon) continue;
        auto leaf = std::exchange(e->leaf, {});
        run(*e, leaf);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    if (depth_ > 0) return;
    // Destroy frames only when none of them is running.
    std::vector<std::unique_ptr<RoutineEntry>> dead;
    // Stable, so the rest stay in start order. The dead are moved out first, so entries_ is
    // already whole when destructors of their locals run.
    auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const auto& e) { return !(e->finished || e->cancelled); });
    for (auto j = it; j != entries_.end(); ++j) dead.push_back(std::move(*j));
    entries_.erase(it, entries_.end());
    for (auto& e : dead)
        if (e->root) e->root.destroy();
}

void RoutineScheduler::cancelObject(ObjectRef owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->cancelled = true;
    sweep();
}

void RoutineScheduler::cancelComponent(SlotTable<Component>::Id component) {
    for (auto& e : entries_)
        if (e->component == component) e->cancelled = true;
    sweep();
}

void RoutineScheduler::cancelAll() {
    for (auto& e : entries_) e->cancelled = true;
    sweep();
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !(e->finished || e->cancelled);
    }));
}

}  // namespace bw
