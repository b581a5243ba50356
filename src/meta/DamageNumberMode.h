#pragma once
// How many damage numbers the player wants to see: a preference the options panel sets and the
// floating numbers read.
namespace hexfall {

enum class DamageNumberMode { All = 0, BigHits = 1, Off = 2 };

struct DamageNumberSetting {
    static inline DamageNumberMode mode = DamageNumberMode::All;
};

}  // namespace hexfall
