#pragma once
// Builder of scene 1, the game. Each part of the scene is set up by its own function, in
// the order below; the context carries what the parts wire to each other.
#include "platform/core/Engine.h"

namespace platform {
class Canvas;
}

namespace hexfall {

class Player;

struct GameSceneContext {
    platform::Engine& engine;
    platform::SceneObject* hero = nullptr;          // tag "Player"
    Player* player = nullptr;
    platform::SceneObject* auraAnchor = nullptr;    // under the hero
    platform::SceneObject* camera = nullptr;
    platform::SceneObject* controlCanvas = nullptr; // joystick, health, timer, buttons
    platform::Canvas* canvas = nullptr;
    platform::SceneObject* popupCanvas = nullptr;   // level-up panels, pause, game over (above the controls)
    platform::SceneObject* fctTemplate = nullptr;   // floating number template
    platform::SceneObject* skillTreePanel = nullptr; // opened from the pause menu (built inactive)
};

void BuildGameScene(platform::Engine& engine);

// The parts, in build order.
void BuildHeroAndHud(GameSceneContext& ctx);     // hero, camera, ground, joystick, timer, game over
void BuildEnemies(GameSceneContext& ctx);        // range trigger, floating text, tier spawner
void BuildSpells(GameSceneContext& ctx);         // records, templates, pools, spell manager, level-up panels
void BuildGameFrame(GameSceneContext& ctx);      // game manager, ads, revive, pause menu
void BuildHazards(GameSceneContext& ctx);        // flowers, the wave mode

}  // namespace hexfall
