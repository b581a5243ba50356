#pragma once
// The hero's level as the enemies see it: a spawn adds the level to its health, a death pays
// experience. The level system lives above the enemies, so it installs these two; until then
// the level is 1 and experience goes nowhere.
#include <cstdint>

namespace hexfall {

struct HeroLevel {
    using LevelFn = int32_t (*)();
    using ExperienceFn = void (*)(float amount);

    static void Install(LevelFn level, ExperienceFn addExperience) {
        level_ = level;
        addExperience_ = addExperience;
    }
    static int32_t Level() { return level_ ? level_() : 1; }
    static void AddExperience(float amount) {
        if (addExperience_) addExperience_(amount);
    }

private:
    static inline LevelFn level_ = nullptr;
    static inline ExperienceFn addExperience_ = nullptr;
};

}  // namespace hexfall
