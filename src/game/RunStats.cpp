/*
 * Adds up what happens in a run and writes kills and gold to the HUD labels. The static hooks find
 * the registered RunStats and update its counters and lists; OnAfterFrame then compares the totals
 * with those last shown and touches a label only on a change. Gold is not accumulated: goldSoFar
 * works it out from the run clock at each call.
 */
#include "game/RunStats.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "game/GameOverScreen.h"
#include "game/TimerController.h"
#include "meta/SaveManager.h"

namespace hexfall {

namespace {

float RunClock() {
    TimerController* t = TimerController::Registered();
    return t ? t->timeDuration : 0.0f;
}

}  // namespace

void RunStats::OnCreate() {
    // The first living instance keeps the slot; another takes it only once the registered one's
    // object is destroyed.
    if (!instance || instance->object().destroyed()) instance = this;
}

void RunStats::Damage(const SpellRecord* spell, const char* name, float amount) {
    RunStats* s = Registered();
    if (!s || amount <= 0) return;
    for (auto& d : s->damageBySpell)
        if (d.spell == spell) {
            d.amount += amount;
            return;
        }
    s->damageBySpell.push_back({spell, name, amount});
}

void RunStats::Kill(bool boss) {
    RunStats* s = Registered();
    if (!s) return;
    ++s->kills;
    if (boss) ++s->bossesKilled;
}

void RunStats::HeroHit(HitSource source, float amount) {
    RunStats* s = Registered();
    if (!s) return;
    // Kind and index together identify a source, so tier 3 and boss 3 get separate entries. A hit
    // of amount 0 still counts here, whereas Damage drops it.
    for (auto& h : s->hitsTaken)
        if (h.source.kind == source.kind && h.source.index == source.index) {
            ++h.count;
            h.amount += amount;
            return;
        }
    s->hitsTaken.push_back({source, 1, amount});
}

void RunStats::LevelUp() {
    RunStats* s = Registered();
    if (s && s->firstLevelUpTime < 0) s->firstLevelUpTime = RunClock();
}

double RunStats::totalDamage() const {
    double sum = 0;
    for (auto& d : damageBySpell) sum += d.amount;
    return sum;
}

int32_t RunStats::goldSoFar() const {
    if (GameOverScreen* screen = GameOverScreen::Registered()) return std::max(0, screen->GoldFor(RunClock()));
    // No game-over screen, no payout: the time and the multiplier alone.
    SaveManager* save = SaveManager::instance();
    double gold = double(RunClock()) * (1.0 + (save ? save->GoldIncome() : 0.0f));
    // Capped before the cast, because a double outside int32_t's range has no defined conversion.
    // 90.5 s with an income of 0.2 gives 108.6, paid as 108.
    return gold >= 2e9 ? 2000000000 : int32_t(std::floor(std::max(0.0, gold)));
}

std::string RunStats::SourceName(HitSource source) {
    switch (source.kind) {
        case HitSource::Kind::Tier: return fmt::format("tier {}", source.index);
        case HitSource::Kind::Boss: return fmt::format("boss {}", source.index);
        case HitSource::Kind::Flower: return "flower";
        case HitSource::Kind::Other: break;
    }
    return "other";
}

std::string RunStats::SpellName(const SpellDamage& damage) { return damage.name ? damage.name : "other"; }

void RunStats::OnAfterFrame() {
    if (killsText && kills != shownKills_) {
        shownKills_ = kills;
        killsText->text = std::to_string(kills);
    }
    // Without a gold label the last shown value stands in, which skips the sum.
    int32_t gold = goldText ? goldSoFar() : shownGold_;
    if (goldText && gold != shownGold_) {
        shownGold_ = gold;
        goldText->text = std::to_string(gold);
    }
}

}  // namespace hexfall
