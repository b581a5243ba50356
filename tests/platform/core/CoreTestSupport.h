/*
 * Records engine callbacks as text so tests can compare call order with plain string vectors. Each
 * Recorder writes "name.step" into a Journal it shares with other recorders, then runs the test's
 * hook if one is set, so whatever a hook triggers lands after the line of the callback it ran in.
 * Frames drives the engine a number of equal steps.
 */
#pragma once
// Small behaviours that write what the engine calls on them into a shared journal.
#include <functional>
#include <string>
#include <vector>
#include "platform/core/Engine.h"

namespace coretest {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Lines that start with `who`.
    std::vector<std::string> Of(const std::string& who) const {
        std::vector<std::string> out;
        // The dot is part of the prefix, so asking for "o1" does not also pick up "o10.frame".
        for (auto& l : lines)
            if (l.rfind(who + ".", 0) == 0) out.push_back(l);
        return out;
    }
    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    void Clear() { lines.clear(); }
};

class Recorder : public platform::Behaviour {
public:
    Recorder(Journal& j, std::string who) : journal(j), name(std::move(who)) {}
    // Held by reference and written to even during engine shutdown, so the journal must be
    // declared before the engine and outlive it.
    Journal& journal;
    std::string name;
    std::function<void()> onCreate, onFrame, onFirstFrame, onDeactivate, onPhysics;

    void OnCreate() override { Log("create"); if (onCreate) onCreate(); }
    void OnActivate() override { Log("activate"); }
    void OnFirstFrame() override { Log("first"); if (onFirstFrame) onFirstFrame(); }
    void OnFrame() override { Log("frame"); if (onFrame) onFrame(); }
    void OnPhysicsStep() override { Log("physics"); if (onPhysics) onPhysics(); }
    void OnAfterFrame() override { Log("after"); }
    void OnDeactivate() override { Log("deactivate"); if (onDeactivate) onDeactivate(); }
    void OnDestroyed() override { Log("destroyed"); }
    void Log(const char* step) { journal.Add(name + "." + step); }
};

constexpr float kFrame = 1.0f / 60.0f;

inline void Frames(platform::Engine& e, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) e.Step(dt);
}

}  // namespace coretest
