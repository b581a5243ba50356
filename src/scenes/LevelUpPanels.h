#pragma once
// The XP bar, the level-up effect, the level-up panel with its offer cards, re-roll button,
// owned spells panel and upgrade pop-up, and the skill tree, laid out for a phone.
#include <vector>
#include "scenes/GameScene.h"

namespace platform {
class Button;
class Slider;
class TextLabel;
}

namespace hexfall {

class SpellManager;
class ItemInfoUI;
class LevelSystem;
class OwnedSpells;
class SkillTreeUI;
class SpellButton;
class SpellButtonChild;
class SpellUpgradeButton;

// The HUD's top rows, canvas units from the top centre of the safe area: the XP bar spans the
// screen with the level badge centred on its left end; below it the timer in the middle and
// the skill-tree and pause buttons at the right.
constexpr float kHudBarY = -90;          // centre line of the bar and the badge
constexpr float kHudBadge = 150;
constexpr float kHudBadgeX = -450;       // badge centre = the bar's left end
constexpr float kHudBarWidth = 970;      // to 20 units short of the right edge
constexpr float kHudRowY = -265;         // centre line of the timer and the buttons
constexpr float kHudButton = 150;

struct LevelUpPanelRefs {
    platform::SceneObject* popupCanvas = nullptr;
    platform::Slider* xpBar = nullptr;
    platform::TextLabel* levelText = nullptr;        // the number beside the bar
    platform::SceneObject* levelUpEffect = nullptr;
    platform::SceneObject* levelUpPanel = nullptr;   // carries spellButton; inactive
    SpellButton* spellButton = nullptr;
    platform::TextLabel* headline = nullptr;         // "YOU ARE LEVEL N"
    std::vector<SpellButtonChild*> cards;
    platform::Button* rerollButton = nullptr;
    OwnedSpells* ownedAbilities = nullptr;
    SpellUpgradeButton* upgradePopup = nullptr;      // child of levelUpPanel
    platform::Button* upgradeButton = nullptr;
    platform::Button* adUpgradeButton = nullptr;
    platform::Button* noThanksButton = nullptr;
    platform::SceneObject* noAdNotice = nullptr;
    SkillTreeUI* skillTree = nullptr;                // inactive; its skillTreeButton comes from the HUD
    platform::Button* skillTreeCloseButton = nullptr;
    ItemInfoUI* itemInfo = nullptr;
};

void BuildLevelUpPanels(GameSceneContext& ctx, LevelUpPanelRefs& out);

// Hands the panels to the level system and the spell manager (the spells builder calls this
// once both exist). `skillTreeButton` may be null until the HUD has one.
void ConnectLevelUpPanels(const LevelUpPanelRefs& refs, LevelSystem& levelSystem, SpellManager& abilityManager,
                          platform::Button* skillTreeButton);

}  // namespace hexfall
