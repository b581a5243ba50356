#pragma once
// `hexfall bench chase`: the shared chase workload on our own engine layer (scene objects,
// behaviours, the physics adapter), for figures that compare with other engines.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace hexfall {

struct ChaseResult {
    int32_t enemies = 0;
    double medianMs = 0, p90Ms = 0, wallSeconds = 0;
    uint64_t physicsSteps = 0;   // over the 720 frames
    size_t finalInRange = 0;     // trigger list length after the last frame
    uint64_t nearestChecksum = 0;  // sum of the picked enemies' indices, so the scans are real work
    uint64_t stateHash = 0;        // of every enemy's final position: equal runs, equal hashes
};

struct ChaseSettings {
    // The enemies are crowd bodies, like the game's: separation passes per step.
    int separationPasses = 5;
    int warmupFrames = 120;
    int measuredFrames = 600;
};

ChaseResult RunChase(int32_t enemies, const ChaseSettings& settings);

// `args` are the words after "bench". Exit code 0, or 2 with the usage on bad flags.
int BenchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string BenchUsage();

}  // namespace hexfall
