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
};

struct ChaseSettings {
    // Measured on the chase crowd: more position passes keep the pile from compressing, and a
    // looser pile has far fewer contacts to find and solve (at 5,000 enemies: about 100 ms per
    // frame against 300 ms with the world's 8/3).
    int velocityIterations = 4;
    int positionIterations = 10;
    int warmupFrames = 120;
    int measuredFrames = 600;
};

ChaseResult RunChase(int32_t enemies, const ChaseSettings& settings);

// `args` are the words after "bench". Exit code 0, or 2 with the usage on bad flags.
int BenchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string BenchUsage();

}  // namespace hexfall
