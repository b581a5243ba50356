/*
 * Parks waiting routines through the engine; Fire empties the list before waking them, so later
 * waits need another Fire.
 */
#include "platform/core/Signal.h"
#include "platform/core/Engine.h"

namespace platform {

void Signal::Awaiter::await_suspend(Routine::Handle h) const { Engine::Current().Park(h, signal.waiters_); }

void Signal::Fire() {
    auto woken = std::move(waiters_);
    waiters_.clear();
    if (Engine::HasCurrent()) Engine::Current().Wake(woken);
}

}  // namespace platform
