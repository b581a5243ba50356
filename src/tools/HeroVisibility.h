#pragma once
// How much of the hero and its health bar a rendered frame shows: the share of their opaque
// pixels that reach the screen unchanged, with nothing (a swarm, an effect, a damage number)
// drawn over them.
#include <cstddef>

namespace platform {
class Presentation;
}

namespace hexfall {

class Player;

struct HeroVisibility {
    size_t heroPixels = 0;  // opaque pixels of the hero's sprite and its health bar
    size_t uncovered = 0;   // of those, the ones the frame shows as they are
    double share() const { return heroPixels ? double(uncovered) / double(heroPixels) : 0.0; }
};

// Draws the current state three times: the whole frame, then the hero and its bar alone over
// black and over white (where the two agree, their pixels are opaque). Empty when nothing
// could be drawn.
HeroVisibility MeasureHeroVisibility(platform::Presentation& presentation, const Player& hero);

}  // namespace hexfall
