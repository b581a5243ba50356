/*
 * Copies a run's setup and outcome out of the game's global state into a replay, and writes a
 * header's setup back into that state. Capturing reads the run setup, the settings and the save
 * manager, player, timer and stats instances; where an instance is absent, its fields keep their
 * defaults. Setting up goes the other way in two parts: mode, seed and start spells through
 * SetUpRunFrom, shop levels through ApplyHeaderShop once there is a save manager.
 */
#include "tools/ReplayCapture.h"
#include <ctime>
#include <fmt/format.h>
#include "game/HeroLevel.h"
#include "game/Player.h"
#include "game/RunSettings.h"
#include "game/RunSetup.h"
#include "game/RunStats.h"
#include "game/TimerController.h"
#include "meta/SaveManager.h"
#include "replay/GameIdentity.h"
#include "platform/core/Content.h"
#include "scenes/SpellTemplates.h"
#include "tools/StateHash.h"

namespace hexfall {

namespace {
struct ModeNameEntry {
    RunMode mode;
    const char* name;
};
constexpr ModeNameEntry kModeNames[] = {
    {RunMode::Timed, "timed"}, {RunMode::Waves, "waves"}, {RunMode::Daily, "daily"}, {RunMode::Horde, "horde"}};

// Writes name=level pairs joined by commas: spells a at 2 and b at 1 give "a=2,b=1". SetUpRunFrom
// hands this text to ParseStartSpells and takes an empty one to mean no start spells.
std::string StartSpellsText() {
    std::string s;
    for (const auto& [name, level] : RunSettings::Current().startSpells) s += fmt::format("{}{}={}", s.empty() ? "" : ",", name, level);
    return s;
}
}  // namespace

std::string ModeName() {
    for (const auto& m : kModeNames)
        if (m.mode == CurrentRunSetup().mode) return m.name;
    return "timed";
}

std::string UtcNow() {
    std::time_t t = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, not a shared one. tm_year counts from 1900 and
    // tm_mon from 0, so 127 and 0 print as 2027-01.
    gmtime_r(&t, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                       utc.tm_min, utc.tm_sec);
}

ReplayHeader HeaderOfThisRun(const std::string& playedAt) {
    ReplayHeader h;
    h.build = BuildId();
    h.contentDigest = ContentDigest();
    const RunSetup setup = CurrentRunSetup();
    h.seed = RunSeed();
    h.mode = ModeName();
    h.dailyDate = setup.dailyDate;
    h.dailyRanked = setup.dailyRanked;
    h.shopLevelsApplied = setup.shopLevelsApplied;
    if (SaveManager* s = SaveManager::instance()) {
        // The levels are stored by position: ApplyHeaderShop must read them back in this same
        // order.
        h.shopLevels = {s->damageUpgradeLevel, s->cooldownUpgradeLevel, s->healthUpgradeLevel, s->movingSpeedUpgradeLevel,
                        s->goldIncomeUpgradeLevel, s->expUpgradeLevel, s->luckUpgradeLevel};
        h.revives = s->ownRevive;
    }
    if (Player* p = Player::Instance()) h.invulnerable = p->invulnerable;
    h.noLevelUps = RunSettings::Current().noLevelUps;
    h.startSpells = StartSpellsText();
    h.playedAt = playedAt;
    return h;
}

ReplayResult ResultOfThisRun(platform::Engine& engine) {
    ReplayResult r;
    if (TimerController* t = TimerController::Instance()) r.survivalSteps = uint64_t(t->gameFrames);
    r.level = HeroLevel::Level();
    // Clamped before narrowing, so a count above INT32_MAX is recorded as INT32_MAX and does not
    // wrap.
    if (RunStats* s = RunStats::Registered()) r.kills = int32_t(std::min<int64_t>(s->kills, INT32_MAX));
    r.stateHash = StateHash(engine);
    return r;
}

Replay CaptureThisRun(platform::Engine& engine, const std::string& playedAt) {
    Replay r;
    r.header = HeaderOfThisRun(playedAt);
    r.result = ResultOfThisRun(engine);
    r.intents = engine.intents().recorded();
    return r;
}

// An unknown mode is refused before anything global changes. A later failure, over the start
// spells, returns false with the new setup and settings already in place.
bool SetUpRunFrom(const ReplayHeader& h, std::string& why) {
    const ModeNameEntry* mode = nullptr;
    for (const auto& m : kModeNames)
        if (h.mode == m.name) mode = &m;
    if (!mode) {
        why = fmt::format("it was played in a mode this game does not have ('{}')", h.mode);
        return false;
    }
    RunSetup setup = RunSetup::OfMode(mode->mode);
    setup.seed = h.seed;
    setup.dailyDate = h.dailyDate;
    setup.dailyRanked = false;  // a replay ranks nothing
    setup.shopLevelsApplied = h.shopLevelsApplied;
    SetRunSetup(setup);
    RunSettings& settings = RunSettings::Current();
    // Starts from defaults so that no option of an earlier run leaks into this one.
    settings = RunSettings{};
    settings.noLevelUps = h.noLevelUps;
    if (h.startSpells.empty()) return true;
    std::vector<std::string> known;
    try {
        known = SpellTemplateNames(platform::ContentFile::Load("spell_templates.toml").root());
    } catch (const platform::ContentError& e) {
        why = e.what();
        return false;
    }
    if (!RunSettings::ParseStartSpells(h.startSpells, known, settings.startSpells, why)) {
        why = "its start spells are not this game's: " + why;
        return false;
    }
    return true;
}

// Expects the positions HeaderOfThisRun wrote: 0 is damage, 6 is luck. A new level has to be added
// in both functions at the same index.
void ApplyHeaderShop(const ReplayHeader& h, SaveManager& s) {
    s.damageUpgradeLevel = h.shopLevels[0];
    s.cooldownUpgradeLevel = h.shopLevels[1];
    s.healthUpgradeLevel = h.shopLevels[2];
    s.movingSpeedUpgradeLevel = h.shopLevels[3];
    s.goldIncomeUpgradeLevel = h.shopLevels[4];
    s.expUpgradeLevel = h.shopLevels[5];
    s.luckUpgradeLevel = h.shopLevels[6];
    s.ownRevive = h.revives;
}

}  // namespace hexfall
