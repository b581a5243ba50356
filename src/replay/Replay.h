#pragma once
// A run as a file: what it was played with, what it ended as, and the intents it took. Played
// again from those, a run ends exactly as recorded, so the file proves its result.
//
// Layout: "HXRP", a format byte, the CRC-32 of everything after it, the payload's length, then
// the payload compressed with zlib. The payload: the header, the result, the control names, the
// steering as runs of equal directions (a length and the change from the run before), and the
// presses by step (the gap since the last one). Every count and value is checked on reading, so
// damaged or hostile bytes give a clear error, never a crash or a different run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/core/Intents.h"
#include "platform/io/Result.h"

namespace hexfall {

struct ReplayHeader {
    std::string build;           // the game's build: a replay plays only on its own
    uint64_t contentDigest = 0;  // the content files it was played with
    uint64_t seed = 0;
    std::string mode;            // "timed", "waves", "daily", "horde"
    std::string dailyDate;       // "YYYY-MM-DD" of a daily challenge, else empty
    bool dailyRanked = false;    // the day's first finished attempt, played on its day
    bool shopLevelsApplied = true;
    // The shop's levels in the run (damage, cooldown, health, speed, gold, experience, luck) and
    // the revives owned.
    std::array<int32_t, 7> shopLevels{};
    int32_t revives = 0;
    // Tool runs' options that change the game.
    bool invulnerable = false;
    bool noLevelUps = false;
    std::string startSpells;     // "Name=level,..."
    std::string playedAt;        // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    bool operator==(const ReplayHeader&) const = default;
};

// How the run ended, as the game saw it.
struct ReplayResult {
    uint64_t survivalSteps = 0;  // of the run's clock, 1/60 s each
    int32_t level = 0;
    int32_t kills = 0;
    uint64_t stateHash = 0;
    bool operator==(const ReplayResult&) const = default;
    double survivalSeconds() const { return double(survivalSteps) / 60.0; }
};

struct Replay {
    ReplayHeader header;
    ReplayResult result;
    platform::IntentStream intents;
    bool operator==(const Replay&) const = default;
};

constexpr uint8_t kReplayFormat = 1;
// A day of play at 60 steps a second: longer is not a run.
constexpr uint64_t kMaxReplaySteps = 24ull * 3600 * 60;
constexpr size_t kMaxReplayFileBytes = 8u << 20;

std::vector<uint8_t> EncodeReplay(const Replay& replay);
// Fails with the reason for anything but a well-formed file of this format.
platform::Result<Replay> DecodeReplay(const std::vector<uint8_t>& bytes);

}  // namespace hexfall
