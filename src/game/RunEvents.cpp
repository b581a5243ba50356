/*
 * Builds run events and hands them to the installed recorder. The reporting methods here return at
 * once when there is none, before an event is built or a spell name copied. Otherwise they fill
 * the fields their kind uses, leave the rest at their defaults and pass the event to Emit, which
 * stamps the time and records it within the same call.
 */
#include "game/RunEvents.h"
#include "platform/core/Engine.h"

namespace hexfall {

// Uses recorder_ untested, so callers must check it first. Overwrites t, with 0 when there is no
// current engine. The event ends with this call: a recorder that keeps it must copy it.
void RunEvents::Emit(RunEvent event) {
    event.t = platform::Engine::HasCurrent() ? platform::Engine::Current().time() : 0.0;
    recorder_->Record(event);
}

void RunEvents::Death(int32_t tier, bool boss) {
    if (!recorder_) return;
    // Filled by position: kind, t, tier. The 0 holds t's place until Emit stamps it; reordering
    // RunEvent's fields would break this.
    RunEvent e{RunEvent::Kind::Death, 0, tier};
    e.boss = boss;
    Emit(std::move(e));
}

void RunEvents::LevelUp(int32_t level) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::LevelUp};
    e.level = level;
    Emit(std::move(e));
}

void RunEvents::SpellLearned(const std::string& spell, int32_t level) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::SpellLearned};
    e.spell = spell;
    e.level = level;
    Emit(std::move(e));
}

void RunEvents::SpellUpgraded(const std::string& spell, int32_t level) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::SpellUpgraded};
    e.spell = spell;
    e.level = level;
    Emit(std::move(e));
}

void RunEvents::UniqueUnlocked(const std::string& spell) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::UniqueUnlocked};
    e.spell = spell;
    Emit(std::move(e));
}

void RunEvents::GameOver(float time, int32_t gold) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::GameOver};
    e.time = time;
    e.gold = gold;
    Emit(std::move(e));
}

// Player reports a hit before subtracting it, so the amount is not cut to the health left: 30
// taken at 10 health is recorded as 30.
void RunEvents::HeroHit(HitSource source, float amount, bool ignored) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::HeroHit};
    e.source = source;
    e.amount = amount;
    e.ignored = ignored;
    Emit(std::move(e));
}

// Player passes the health really gained: a heal of 20 at 95 of 100 arrives as 5.
void RunEvents::HeroHeal(float amount) {
    if (!recorder_) return;
    RunEvent e{RunEvent::Kind::HeroHeal};
    e.amount = amount;
    Emit(std::move(e));
}

const char* RunEvents::Name(RunEvent::Kind kind) {
    // Without a default case, "?" is left for values outside the listed kinds.
    switch (kind) {
        case RunEvent::Kind::Spawn: return "spawn";
        case RunEvent::Kind::BossSpawn: return "boss_spawn";
        case RunEvent::Kind::Death: return "death";
        case RunEvent::Kind::LevelUp: return "level_up";
        case RunEvent::Kind::SpellLearned: return "spell_learned";
        case RunEvent::Kind::SpellUpgraded: return "spell_upgraded";
        case RunEvent::Kind::UniqueUnlocked: return "unique_unlocked";
        case RunEvent::Kind::ReviveOffer: return "revive_offer";
        case RunEvent::Kind::Revive: return "revive";
        case RunEvent::Kind::GameOver: return "game_over";
        case RunEvent::Kind::HeroHit: return "hero_hit";
        case RunEvent::Kind::TierEnded: return "tier_ended";
        case RunEvent::Kind::HeroHeal: return "hero_heal";
    }
    return "?";
}

}  // namespace hexfall
