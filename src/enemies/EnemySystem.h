#pragma once
// What thousands of enemies carry from frame to frame besides their bodies, in arrays by enemy
// slot and stepped in one pass: the walk frame (a shared clock per walk clip, each enemy at its
// own phase, held while frozen), the slows each enemy is under, and the ends of slows, freezes
// and attack holds as engine timers (no routine each: a pull holds every enemy it touches every
// frame). The timers wake in the order the routines they replace did, so seeded runs keep their
// results.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class Enemy;

class EnemySystem : public platform::SceneSingleton<EnemySystem> {
public:
    static constexpr const char* kObjectName = "EnemySystem";
    EnemySystem() { SetSteps(kAfterFrame); }

    // A slot for the enemy's life; its walk clip shared with every enemy of the same frames.
    int32_t Join(Enemy& enemy, const std::vector<std::string>& walkFrames, float walkCycle);
    void Leave(int32_t slot);
    void Activate(int32_t slot);    // the walk starts afresh; earlier timers are dropped
    void Deactivate(int32_t slot);  // its timers are dropped

    enum class Ends : uint8_t { Slow, Freeze, Hold };
    void StartTimer(int32_t slot, Ends what, float seconds);
    void HoldWalk(int32_t slot);     // the pose stays until ResumeWalk
    void ResumeWalk(int32_t slot);
    int32_t slowsOf(int32_t slot) const { return slows_[size_t(slot)]; }
    void AddSlows(int32_t slot, int32_t n) { slows_[size_t(slot)] += n; }
    // The walk frame the enemy shows now (index into its clip's frames).
    int32_t walkFrameOf(int32_t slot) const { return shownFrame_[size_t(slot)]; }
    size_t activeCount() const { return active_.size(); }
    // The enemy on this object (none if it carries none): a look-up by object id, not a search
    // of its components with a cast, for the thousands of hits a second.
    Enemy* EnemyOf(const platform::SceneObject& o) const {
        const uint64_t id = o.id();
        return id < byObject_.size() ? byObject_[size_t(id)] : nullptr;
    }

    void OnTimer(uint64_t payload) override;
    void OnAfterFrame() override;  // walk frames

private:
    struct WalkClip {
        float length = 1;
        std::vector<std::string> frames;
    };
    // The frame `since` seconds into the walk, and how long until the next one.
    int32_t FrameAt(const WalkClip& clip, double since, double& untilNext) const;
    void ShowFrame(int32_t slot);

    std::vector<WalkClip> clips_;
    // By slot.
    std::vector<Enemy*> enemies_;
    std::vector<uint32_t> life_;          // bumped at each deactivation: timers of a past life are dropped
    std::vector<int32_t> clip_;
    std::vector<double> walkStart_;       // scaled time at which the clip was at 0
    std::vector<double> heldSince_;       // scaled time the pose was held at; < 0 while walking
    std::vector<int32_t> shownFrame_;
    std::vector<double> nextFrameAt_;     // scaled time of the next frame change: until then nothing to do
    std::vector<int32_t> slows_;          // slows under way
    std::vector<int32_t> activeAt_;       // index in active_, -1 when inactive
    std::vector<int32_t> freeSlots_;
    std::vector<int32_t> active_;
    std::vector<Enemy*> byObject_;  // by object id
};

}  // namespace hexfall
