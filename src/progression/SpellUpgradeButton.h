#pragma once
// The upgrade pop-up of an owned spell: one level for free, two for a rewarded advertisement
// while the spell is below level 4.
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

struct Ability;
class AbilityManager;
class GameManager;

class SpellUpgradeButton : public platform::Behaviour {
public:
    static constexpr int32_t kMaxLevel = 5;

    platform::SceneObject* selectedAbilityObj = nullptr;
    const Ability* selectedAbilityBaseSO = nullptr;
    platform::TextLabel* _skillName = nullptr;
    platform::Image* _beforeSkillIcon = nullptr;
    platform::Image* _afterSkillIcon = nullptr;
    platform::Image* _beforeSkillBorder = nullptr;
    platform::Image* _afterSkillBorder = nullptr;
    platform::TextLabel* _beforeSkillLevel = nullptr;
    platform::TextLabel* _afterSkillLevel = nullptr;
    platform::TextLabel* _skillUpgradeText = nullptr;
    platform::Button* _ADUpgradeButton = nullptr;
    platform::Button* _upgradeButton = nullptr;
    platform::Button* _noThanksButton = nullptr;
    AbilityManager* _abilityManagerRef = nullptr;
    GameManager* _gameManagerRef = nullptr;
    // Shown instead of an advertisement while no game manager is there to show one.
    platform::SceneObject* _noAdNotice = nullptr;

    void ClickUpgradeLv1();
    void ClickAdUpgrade();
    // Virtual so the game manager can be tested against a stand-in pop-up.
    virtual void ClickUpgradeLv2();
    // Declining the advertisement still ends the choice, with the free one-level upgrade.
    void ClickNoThanks();
    void ResetAuraSkill();
    void DisableUI();

    void OnActivate() override;

private:
    void Raise(int32_t levels);
};

}  // namespace hexfall
