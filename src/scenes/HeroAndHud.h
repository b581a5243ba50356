#pragma once
// Numbers of the hero and its controls that other parts of the scene and the tests rely on.
namespace hexfall {

constexpr int kEnemyLayer = 8;
constexpr int kPlayerLayer = 9;

constexpr float kHeroBodyRadius = 0.4f;
constexpr float kMeleeRadius = 0.9f;    // within the enemies' attack reach of 2.0
constexpr float kRangedRadius = 0.5f;

// Canvas units: the joystick background is 200 high (radius 50) and rests bottom-centre.
constexpr float kJoystickSize = 200;
constexpr float kJoystickRestHeight = 300;

}  // namespace hexfall
