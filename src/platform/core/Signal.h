#pragma once
// Something a routine can wait for, instead of looking on a timer whether it has happened:
//
//   while (!Cleared()) co_await cleared;   // the routine sleeps
//   cleared.Fire();                        // elsewhere: the sleepers resume on the next frame
//
// Fire wakes only the routines waiting at that moment; a routine stopped meanwhile (or whose
// object was deactivated) stays asleep for good. Signals belong to the engine of the routines.
#include <cstdint>
#include <utility>
#include <vector>
#include "platform/core/Routine.h"

namespace platform {

class Signal {
public:
    struct Awaiter {
        Signal& signal;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return {*this}; }

    void Fire();
    size_t waiting() const { return waiters_.size(); }

private:
    std::vector<std::pair<uint32_t, uint32_t>> waiters_;  // routine slot, generation
};

}  // namespace platform
