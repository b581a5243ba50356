#pragma once
// Numbers of the hero and its controls that other parts of the scene and the tests rely on.
namespace hexfall {

constexpr int kEnemyLayer = 8;
constexpr int kPlayerLayer = 9;

constexpr float kHeroBodyRadius = 0.4f;
constexpr float kMeleeRadius = 0.9f;    // within the enemies' attack reach of 2.0
constexpr float kRangedRadius = 0.5f;

// World draw order of the hero's parts. The hero and the ring at its feet draw over the crowd
// (10 to 12) and over every spell effect (20 to 40 as authored), so a swarm or an aura never
// hides where it stands; its health bar draws over everything on the field, damage numbers
// (200) included.
constexpr int kHeroRingOrder = 80;
constexpr int kHeroOrder = 90;
constexpr int kHeroHealthBarOrder = 300;

// Canvas units: the joystick background is 200 high (radius 50) and rests bottom-centre.
constexpr float kJoystickSize = 200;
constexpr float kJoystickRestHeight = 300;

}  // namespace hexfall
