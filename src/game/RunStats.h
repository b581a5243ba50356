#pragma once
// What this run has done so far: kills, gold, damage by spell, hits taken, the first level-up.
// Fed by the enemies, the hero and the level system; read by the HUD, the game-over panel and
// the run report.
#include <cstdint>
#include <string>
#include <vector>
#include "game/RunEvents.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

struct SpellRecord;

class RunStats : public platform::SceneSingleton<RunStats> {
public:
    static constexpr const char* kObjectName = "RunStats";
    struct SpellDamage {
        const SpellRecord* spell = nullptr;  // null: damage no spell carried (none so far)
        const char* name = nullptr;
        double amount = 0;
    };
    struct HitsTaken {
        HitSource source;
        int64_t count = 0;
        double amount = 0;  // health taken, or that would have been taken
    };

    int64_t kills = 0;  // bosses included
    int64_t bossesKilled = 0;
    float firstLevelUpTime = -1;  // run clock seconds; below 0 until the first level-up
    std::vector<SpellDamage> damageBySpell;  // in the order each spell first dealt damage
    std::vector<HitsTaken> hitsTaken;        // in the order each source first hit

    // HUD labels, kept up to date while set.
    platform::TextLabel* killsText = nullptr;
    platform::TextLabel* goldText = nullptr;

    // Static hooks: they do nothing while no scene holds a RunStats.
    static void Damage(const SpellRecord* spell, const char* name, float amount);
    static void Kill(bool boss);
    static void HeroHit(HitSource source, float amount);
    static void LevelUp();

    double totalDamage() const;
    // Gold the run would pay if it ended now: the game-over screen's own sum.
    int32_t goldSoFar() const;
    static std::string SourceName(HitSource source);  // "tier 3", "boss 1", "flower", "other"
    static std::string SpellName(const SpellDamage& damage);  // "other" for damage no spell carried

    void OnCreate() override;
    // After the frame steps, so the gold follows the clock of this frame.
    void OnAfterFrame() override;

private:
    int64_t shownKills_ = -1;
    int32_t shownGold_ = -1;
};

}  // namespace hexfall
