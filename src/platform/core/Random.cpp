/*
 * Turns a 64-bit seed into a repeatable sequence of 32-bit words and maps them onto float and
 * integer ranges. Both Range methods advance the same state through NextU32, so the order of calls
 * decides the results. The static shorthands at the end draw from the current engine's generator.
 */
#include "platform/core/Random.h"
#include "platform/core/Engine.h"

namespace platform {

// PCG32: small, fast, and the same sequence on every platform for a given seed.
void RandomGenerator::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t RandomGenerator::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

RandomGenerator RandomGenerator::Branch(uint64_t stream) const {
    return RandomGenerator(state_ ^ (inc_ << 17u) ^ (stream * 0x9e3779b97f4a7c15ULL));
}

float RandomGenerator::Range(float min, float max) {
    // Dividing by 2^32 - 1 makes both 0 and 1 reachable.
    double u = double(NextU32()) / 4294967295.0;
    float r = float(double(min) + (double(max) - double(min)) * u);
    // Rounding to float could step just past an end. Reversed ends skip the clamp and run from min
    // down to max.
    if (min <= max) { if (r < min) r = min; if (r > max) r = max; }
    return r;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, as the difference can exceed an int.
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Lemire's multiply-shift with rejection: unbiased.
    uint64_t m = uint64_t(NextU32()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span: for 6 it is 4, so low values 0 to 3 are redrawn.
        uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            m = uint64_t(NextU32()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(min) + int64_t(m >> 32));
}

float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Random::Range(int min, int max) { return Engine::Current().random().Range(min, max); }

}  // namespace platform
