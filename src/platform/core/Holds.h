#pragma once
// Named holds on game time. Whatever stops the game (a pause, a panel, a down hero, an
// advertisement, the app in the background, a scene loading) takes a hold by name and gives it
// back; the time scale is derived from them and written by nobody: 0 while any hold is held,
// else the resume ramp's value while it climbs, else 1.
//
// Taking a hold already held, or giving back one that is not, changes nothing: a hold is a
// state, not a count. Scene holds go when their scene is unloaded; holds taken across scenes
// (the app in the background) stay until given back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Holds {
public:
    void Take(std::string_view name) { Add(name, false); }
    void TakeAcrossScenes(std::string_view name) { Add(name, true); }
    void Release(std::string_view name);
    bool IsHeld(std::string_view name) const;
    bool AnyHeld() const { return !held_.empty(); }
    // Some hold other than `name` is held.
    bool AnyHeldBut(std::string_view name) const;
    // The holds held, oldest first.
    std::vector<std::string> Names() const;
    // Counts every hold taken, so a waiter can tell whether one came and went meanwhile.
    uint64_t takeCount() const { return takes_; }

    // The climb back to full speed after a level-up's card pick: 0.02 a frame from the call on,
    // for at most one real second. It climbs only while no hold is held; a hold that comes
    // during it sends it back to 0, and it starts over when the last hold goes.
    void StartRamp();
    bool ramping() const { return ramp_ != Ramp::Off; }

    // The time scale the game reads.
    float timeScale() const;

    // Once a frame, with the frame's real time since start-up, before anything of the frame runs.
    void Tick(double realTime);
    void ReleaseSceneHolds();

private:
    struct Hold {
        std::string name;
        bool acrossScenes;
    };
    enum class Ramp { Off, Climbing, Waiting };
    void Add(std::string_view name, bool acrossScenes);
    void BeginClimb();

    std::vector<Hold> held_;
    uint64_t takes_ = 0;
    Ramp ramp_ = Ramp::Off;
    float rampValue_ = 0;
    double rampEnd_ = 0;
    double realTime_ = 0;
};

}  // namespace platform
