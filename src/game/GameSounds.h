#pragma once
// The game's feedback sounds by name (content/sfx.toml). Nothing plays without sound output;
// sounds that can come many times a frame (hits, deaths) are held to a few per second so a
// crowd does not turn into noise.
#include <string>
#include <vector>

namespace hexfall {

class GameSounds {
public:
    static void Play(const std::string& name);
    // At most one of this name every `minGapSeconds` of real time.
    static void PlayThrottled(const std::string& name, float minGapSeconds);
    // Every name the game plays, here and through the buttons: the start-up check finds each
    // of them in content/sfx.toml.
    static const std::vector<std::string>& Names();
};

}  // namespace hexfall
