#pragma once
// The shared uniform generator. Float draws include both ends; integer draws exclude the upper end.
#include <cstdint>

namespace platform {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [min, max], both ends possible.
    float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    int Range(int min, int max);
    uint64_t seed() const { return seed_; }
    // Where the sequence stands: equal states, equal draws from here on.
    uint64_t state() const { return state_; }
    // A generator of its own, started from this one's present state: drawing from it leaves
    // this one's sequence as it is. Different streams give unrelated sequences.
    RandomGenerator Branch(uint64_t stream) const;

private:
    uint64_t state_ = 0, inc_ = 0, seed_ = 0;
};

// Shorthands over the current engine's generator.
struct Random {
    static float Range(float min, float max);
    static int Range(int min, int max);
};

}  // namespace platform
