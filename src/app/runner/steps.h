#pragma once
// The script player's own coroutine: a part of a script that plays over several frames (a tap,
// a drag, a wait) suspends after every frame it runs, so a front end can draw in between and
// choose when the next frame comes (the headless runner at once, the web page with the display).
// A part that awaits another runs it to its end first; an exception thrown inside reaches the
// part that awaits it, as in plain calls.
#include <coroutine>
#include <exception>
#include <utility>

namespace bw::runner {

class [[nodiscard]] Steps {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        // Where the innermost running part is recorded when it suspends after a frame.
        std::coroutine_handle<>* current = nullptr;

        Steps get_return_object() {
            return Steps(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Steps(Steps&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Steps& operator=(Steps&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    ~Steps() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a part runs it now, to its end, and rethrows what it threw.
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().continuation = parent;
        handle_.promise().current = parent.promise().current;
        return handle_;
    }
    void await_resume() {
        if (auto e = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(e);
    }

    // The outermost part: `current` is where the innermost running part is kept between frames.
    void start(std::coroutine_handle<>* current) {
        handle_.promise().current = current;
        *current = handle_;
    }
    bool done() const { return !handle_ || handle_.done(); }
    // The outermost part's exception, once it is done.
    void rethrow() {
        if (handle_ && handle_.promise().error)
            std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
    }

  private:
    explicit Steps(Handle h) : handle_(h) {}
    Handle handle_;
};

// Suspends the part that awaits it until the player goes on (after a frame, or at a hold).
struct NextStep {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        *h.promise().current = h;
    }
    void await_resume() const noexcept {}
};

}  // namespace bw::runner
