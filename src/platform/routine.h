#pragma once
// Timed routines: C++20 coroutines that wait on game time, real time, the next frame or
// another routine. A routine belongs to its component's object and ends when that object is
// deactivated or destroyed, when the component is removed, or when its scene is unloaded.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace bw {

class RoutineScheduler;
struct RoutineEntry;

enum class Clock { Game, Real };

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine starts it at once; the caller goes on in the frame in which it ends.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
    void await_resume() const noexcept {}

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for.
struct WaitCondition {
    Clock clock = Clock::Game;
    double until = 0;        // time at which the wait is over
    int64_t afterFrame = 0;  // never before the frame after this one
};

struct RoutineEntry {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, suspended on a wait
    WaitCondition wait;
    ObjectRef owner;
    SlotTable<Component>::Id component{};
    uint64_t order = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    void start(Routine routine, ObjectRef owner, SlotTable<Component>::Id component);
    // Resumes every routine whose wait is over, in the order they were started.
    void resumeDue();
    void cancelObject(ObjectRef owner);
    void cancelComponent(SlotTable<Component>::Id component);
    void cancelAll();
    size_t count() const;

    // The clocks the waits read; set by the engine at the head of each frame.
    void setNow(int64_t frame, double gameTime, double realTime) {
        frame_ = frame;
        gameTime_ = gameTime;
        realTime_ = realTime;
    }
    int64_t frame() const { return frame_; }
    double now(Clock c) const { return c == Clock::Game ? gameTime_ : realTime_; }

    static RoutineScheduler* current();  // the scheduler of the routine being awaited

  private:
    friend struct WaitAwaiter;
    void run(RoutineEntry& e, std::coroutine_handle<> h);
    void sweep();
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    uint64_t nextOrder_ = 0;
    int64_t frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    int depth_ = 0;
};

// Awaiter behind seconds(), realSeconds() and nextFrame().
struct WaitAwaiter {
    Clock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

// A wait of t seconds ends in the first frame in which at least t seconds have passed
// (less one microsecond, so float settings such as 0.05 land on whole frames).
inline WaitAwaiter seconds(double t) {
    return {Clock::Game, t};
}
inline WaitAwaiter realSeconds(double t) {
    return {Clock::Real, t};
}
inline WaitAwaiter nextFrame() {
    return {Clock::Game, 0.0};
}

constexpr double kTimeEpsilon = 1e-6;
inline bool timeReached(double elapsed, double wanted) {
    return elapsed >= wanted - kTimeEpsilon;
}

}  // namespace bw
