#pragma once
// Builder of scene 1, the game. Each part of the scene is set up by its own function, in
// the order below; the context carries what the parts wire to each other.
#include <functional>
#include <vector>
#include "platform/core/Engine.h"

namespace platform {
class Canvas;
}

namespace hexfall {

class Player;
class SpellButton;
class SpellUpgradeButton;
class SkillTreeUI;

struct GameSceneContext {
    platform::Engine& engine;
    platform::SceneObject* hero = nullptr;          // tag "Player"; built inactive, the game manager brings it on
    Player* player = nullptr;
    platform::SceneObject* auraAnchor = nullptr;    // under the hero
    platform::SceneObject* camera = nullptr;
    platform::SceneObject* controlCanvas = nullptr; // joystick, health, timer, buttons
    platform::Canvas* canvas = nullptr;
    platform::SceneObject* popupCanvas = nullptr;   // level-up panels, pause, game over (above the controls)
    platform::SceneObject* fctTemplate = nullptr;   // floating number template
    SpellButton* spellButton = nullptr;             // the level-up panel
    SpellUpgradeButton* upgradePopup = nullptr;
    SkillTreeUI* skillTree = nullptr;
    // Built inactive and switched on after the hero, in this order: their creation and
    // first-frame steps need the hero live (enemies take it as their target; the spell
    // manager reads the hero's cooldown reduction, computed on the hero's first frame).
    std::vector<platform::SceneObject*> startAfterHero{};
    platform::SceneObject* skillTreePanel = nullptr; // opened from the pause menu (built inactive)
    // Pool slices made once the parts are on, before the scene's first frame: the spawners'
    // tier pools, which their first frame would otherwise make all at once.
    std::vector<std::function<void()>> poolFills{};
};

// The parts below, each a load step of its own, and then StartGameScene.
void BuildGameScene(platform::Engine& engine);
// The scene's input from here on comes as intents, recorded: a tap on a button is a press of
// its name, steering a direction a step.
void TakeRunIntents(platform::Engine& engine);

// The parts, in build order.
void BuildHeroAndHud(GameSceneContext& ctx);     // hero, camera, ground, joystick, timer, game over
void BuildEnemies(GameSceneContext& ctx);        // range trigger, floating text, tier spawner
void BuildSpells(GameSceneContext& ctx);         // records, templates, pools, spell manager, level-up panels
void BuildGameFrame(GameSceneContext& ctx);      // game manager, ads, revive, pause menu
void BuildHazards(GameSceneContext& ctx);        // flowers, the wave mode
void StartGameScene(GameSceneContext& ctx);      // the hero and the parts on, then the pool slices

}  // namespace hexfall
