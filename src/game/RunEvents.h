#pragma once
// Game events for tool runs (bot runs, soak runs): a static sink that does nothing unless a run
// installed a recorder. Calls sit on rare paths (spawns, deaths, level-ups), and each is one
// pointer test when no recorder is there.
#include <cstdint>
#include <string>

namespace hexfall {

// What hit the hero: an enemy of a tier, a boss (by its place in the boss list), a flower.
struct HitSource {
    enum class Kind { Other, Tier, Boss, Flower };
    Kind kind = Kind::Other;
    int32_t index = 0;  // the tier, or the boss's place
    static HitSource Tier(int32_t tier) { return {Kind::Tier, tier}; }
    static HitSource Boss(int32_t place) { return {Kind::Boss, place}; }
    static HitSource Flower() { return {Kind::Flower, 0}; }
};

struct RunEvent {
    enum class Kind {
        Spawn, BossSpawn, Death, LevelUp, SpellLearned, SpellUpgraded, UniqueUnlocked, ReviveOffer, Revive, GameOver,
        HeroHit, TierEnded, HeroHeal
    };
    Kind kind = Kind::Spawn;
    double t = 0;          // scaled game time
    int32_t tier = 0;      // spawn, boss_spawn, death, tier_ended
    bool boss = false;     // death
    int32_t level = 0;     // level_up, spell_learned, spell_upgraded
    std::string spell{};   // spell_learned, spell_upgraded, unique_unlocked
    float time = 0;        // game_over: the run's clock
    int32_t gold = 0;      // game_over
    HitSource source{};    // hero_hit
    float amount = 0;      // hero_hit: health taken, or that would have been taken; hero_heal: health given back
    bool ignored = false;  // hero_hit: the hero is invulnerable
};

class RunEventRecorder {
public:
    virtual ~RunEventRecorder() = default;
    virtual void Record(const RunEvent& event) = 0;
};

class RunEvents {
public:
    // The recorder stays the caller's; null uninstalls.
    static void Install(RunEventRecorder* recorder) { recorder_ = recorder; }
    static bool recording() { return recorder_ != nullptr; }

    static void Spawn(int32_t tier) { if (recorder_) Emit(Of(RunEvent::Kind::Spawn, tier)); }
    static void BossSpawn(int32_t tier) { if (recorder_) Emit(Of(RunEvent::Kind::BossSpawn, tier)); }
    // Every copy of the tier was alive at once: its spawning stops for good.
    static void TierEnded(int32_t tier) { if (recorder_) Emit(Of(RunEvent::Kind::TierEnded, tier)); }
    static void Death(int32_t tier, bool boss);
    static void LevelUp(int32_t level);
    static void SpellLearned(const std::string& spell, int32_t level);
    static void SpellUpgraded(const std::string& spell, int32_t level);
    static void UniqueUnlocked(const std::string& spell);
    static void ReviveOffer() { if (recorder_) Emit(Of(RunEvent::Kind::ReviveOffer)); }
    static void Revive() { if (recorder_) Emit(Of(RunEvent::Kind::Revive)); }
    static void GameOver(float time, int32_t gold);
    static void HeroHit(HitSource source, float amount, bool ignored);
    static void HeroHeal(float amount);

    static const char* Name(RunEvent::Kind kind);

private:
    static void Emit(RunEvent event);  // stamps the time
    static RunEvent Of(RunEvent::Kind kind, int32_t tier = 0) {
        RunEvent e;
        e.kind = kind;
        e.tier = tier;
        return e;
    }
    static inline RunEventRecorder* recorder_ = nullptr;
};

}  // namespace hexfall
