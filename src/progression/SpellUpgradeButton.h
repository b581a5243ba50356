#pragma once
// The upgrade pop-up of an owned spell: one level for free, two for a rewarded advertisement
// while the spell is below level 4.
#include <string>
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

struct SpellRecord;
class SpellManager;
class GameManager;

class SpellUpgradeButton : public platform::Behaviour {
public:
    static constexpr int32_t kMaxLevel = 5;

    platform::SceneObject* selectedAbilityObj = nullptr;
    const SpellRecord* selectedAbilityBaseSO = nullptr;
    platform::TextLabel* skillName = nullptr;
    platform::Image* beforeSkillIcon = nullptr;
    platform::Image* afterSkillIcon = nullptr;
    platform::Image* beforeSkillBorder = nullptr;
    platform::Image* afterSkillBorder = nullptr;
    platform::TextLabel* beforeSkillLevel = nullptr;
    platform::TextLabel* afterSkillLevel = nullptr;
    platform::TextLabel* skillUpgradeText = nullptr;
    platform::Button* ADUpgradeButton = nullptr;
    platform::Button* upgradeButton = nullptr;
    platform::Button* noThanksButton = nullptr;
    // The buttons' captions say what each gives: "LV 1 → 3" for the advertisement, "LV 1 → 2"
    // for the free step.
    platform::TextLabel* ADUpgradeCaption = nullptr;
    platform::TextLabel* upgradeCaption = nullptr;
    platform::TextLabel* noThanksCaption = nullptr;
    // Heights of the pop-up with the advertisement's row and with the free step alone (canvas
    // units; 0 keeps the authored height), so a lone button does not sit under an empty row.
    float heightWithAdOffer = 0;
    float heightAlone = 0;
    SpellManager* abilityManagerRef = nullptr;
    GameManager* gameManagerRef = nullptr;
    // Shown instead of an advertisement while no game manager is there to show one.
    platform::SceneObject* noAdNotice = nullptr;

    void ClickUpgradeLv1();
    void ClickAdUpgrade();
    // Virtual so the game manager can be tested against a stand-in pop-up.
    virtual void ClickUpgradeLv2();
    // Declining the advertisement still ends the choice, with the free one-level upgrade.
    void ClickNoThanks();
    void ResetAuraSkill();
    void DisableUI();

    void OnActivate() override;

    // "LV 1 → 3": a button's caption for the step from `from` to `to`.
    static std::string StepCaption(int32_t from, int32_t to);

private:
    void Raise(int32_t levels);
    void FitHeight(bool withAdOffer);
};

}  // namespace hexfall
