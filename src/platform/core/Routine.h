#pragma once
// Timed routines: coroutines that run in steps separated by waits.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   handle = StartRoutine(Blink());   // runs up to the first wait at once
//
// A routine belongs to the behaviour it was started on and ends when that behaviour's
// scene object is deactivated or destroyed.
#include <cstdint>
#include <exception>
#include <utility>
#include "platform/core/Coroutine.h"

namespace platform {

struct RoutineState;

class Routine {
public:
    struct promise_type {
        // Index of the engine's bookkeeping for this routine (0: not started). An index, not a
        // pointer: the engine's table grows when routines start routines.
        uint32_t slot = 0;
        Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // A routine that was made but not started yet.
    bool valid() const { return bool(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_{};
};

// Names a started routine; stopping a routine that already ended does nothing.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, NextPhysicsStep, Signal };

namespace detail {
void SuspendRoutine(Routine::Handle h, WaitKind kind, float seconds);
}

template <WaitKind K>
struct WaitAwaiter {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, K, seconds); }
    void await_resume() const noexcept {}
};

// Resumes on the first frame at which this many scaled seconds have passed; a wait
// shorter than a frame steps once per frame. Halts while the time scale is 0.
struct WaitSeconds {
    float seconds = 0;
    WaitAwaiter<WaitKind::ScaledSeconds> operator co_await() const { return {seconds}; }
};
// Real (unscaled) seconds: goes on while the game is frozen.
struct WaitRealSeconds {
    float seconds = 0;
    WaitAwaiter<WaitKind::RealSeconds> operator co_await() const { return {seconds}; }
};
struct NextFrame {
    WaitAwaiter<WaitKind::NextFrame> operator co_await() const { return {0}; }
};
struct NextPhysicsStep {
    WaitAwaiter<WaitKind::NextPhysicsStep> operator co_await() const { return {0}; }
};

}  // namespace platform
