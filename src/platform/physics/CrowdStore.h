#pragma once
// The crowd: many solid circles that only push each other apart. Structure of arrays on a
// uniform grid; no rotation, no friction, no contact reports of their own.
//
// A step integrates forces and velocities with linear damping, moves every agent, then
// separates overlapping pairs over a few Gauss-Seidel passes (the lighter agent gives more way)
// and stops the approach speed of touching pairs, so shoves die out in a crowd. Work runs in a
// fixed order (agent index; in the passes, grid cell then agent index): equal inputs give
// bit-identical results.
//
// Agents keep their index for life (freed indices are reused), so callers may store it.
#include <cstdint>
#include <vector>
#include "platform/core/Math.h"

namespace platform {

class CrowdStore {
public:
    int32_t Add(Vec2 position, float radius, float mass, float damping, int layer);
    void Remove(int32_t agent);

    // Off agents neither move nor touch; on, they carry on with their velocity.
    void SetEnabled(int32_t agent, bool on);
    // Without a shape an agent still moves but takes no space and is found by no query.
    void SetSolid(int32_t agent, bool solid);
    bool enabled(int32_t agent) const { return (flags_[size_t(agent)] & kOn) != 0; }
    bool solid(int32_t agent) const { return (flags_[size_t(agent)] & kSolid) != 0; }
    bool live(int32_t agent) const { return (flags_[size_t(agent)] & kLive) == kLive; }

    Vec2 position(int32_t agent) const { return {px_[size_t(agent)], py_[size_t(agent)]}; }
    void SetPosition(int32_t agent, Vec2 p);
    Vec2 velocity(int32_t agent) const { return {vx_[size_t(agent)], vy_[size_t(agent)]}; }
    void SetVelocity(int32_t agent, Vec2 v);
    void AddForce(int32_t agent, Vec2 f);  // acts in the next step only
    float radius(int32_t agent) const { return radius_[size_t(agent)]; }
    void SetRadius(int32_t agent, float r);
    float mass(int32_t agent) const { return mass_[size_t(agent)]; }
    void SetMass(int32_t agent, float mass);  // zero or less counts as 1
    float damping(int32_t agent) const { return damping_[size_t(agent)]; }
    void SetDamping(int32_t agent, float d) { damping_[size_t(agent)] = d; }
    int layer(int32_t agent) const { return layer_[size_t(agent)]; }
    void SetLayer(int32_t agent, int layer);

    // One index past the highest agent ever in use: loops run 0..end().
    int32_t end() const { return int32_t(flags_.size()); }
    int32_t liveCount() const { return liveCount_; }

    // collisionMatrix[a] bit b: layers a and b push each other.
    void Step(float dt, const uint32_t* collisionMatrix);

    // Live, solid agents whose circle may reach the box, ascending.
    void Query(Vec2 lo, Vec2 hi, std::vector<int32_t>& out) const;

    int separationPasses = 5;

private:
    static constexpr uint8_t kUsed = 1, kOn = 2, kSolid = 4, kLive = kUsed | kOn | kSolid;

    void BuildGrid() const;
    void Separate(const uint32_t* matrix);
    int32_t CellX(float x) const;
    int32_t CellY(float y) const;

    std::vector<float> px_, py_, vx_, vy_, fx_, fy_, invMass_, mass_, radius_, damping_;
    std::vector<uint8_t> layer_, flags_;
    std::vector<int32_t> free_;
    int32_t liveCount_ = 0;

    // Grid of ordinary agents (cell: their largest diameter); the few much larger ones
    // (bosses) are kept apart and search around themselves.
    mutable bool gridDirty_ = true;
    mutable float cell_ = 1, invCell_ = 1, originX_ = 0, originY_ = 0, ordinaryRadius_ = 0;
    mutable float shift_ = 0;  // how far an agent may be from its cell since the grid was built
    mutable int32_t nx_ = 0, ny_ = 0;
    mutable std::vector<int32_t> cellStart_, cellAgents_, agentCell_, big_, scratchFill_;
    mutable std::vector<int32_t> occupied_;  // cells holding an agent, ascending
    // The ordinary agents copied out in cell order for the passes: neighbours sit side by side.
    // One record per agent (half a cache line): a neighbour costs one line, not seven.
    struct Sorted {
        float x, y, vx, vy, r, w;
        uint32_t layer, pad;
    };
    std::vector<Sorted> sorted_;
    static constexpr size_t kSortedQuery = 64;  // results from which a query marks bits instead of sorting
    mutable std::vector<uint64_t> queryMarks_;
    // Per cell, within one step's passes: when it was last swept, when anything in it last
    // moved, and whether its last sweep found an overlap.
    std::vector<uint32_t> cellSwept_, cellMoved_;
    std::vector<uint8_t> cellTouched_;
};

}  // namespace platform
