#pragma once
// The level-up panel: draws spells onto the offer cards, shows the re-roll button and the owned
// spells panel, and draws again after a paid re-roll.
#include <vector>
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace hexfall {

class SpellManager;
class GameManager;

class SpellButton : public platform::Behaviour {
public:
    std::vector<platform::Button*> abilityButtons;  // the cards, each with a SpellButtonChild
    platform::SceneObject* AbilityButtonsParent = nullptr;
    platform::Button* rerollButton = nullptr;
    platform::SceneObject* ownedAbilities = nullptr;
    platform::SceneObject* UpgradeUI = nullptr;
    std::vector<platform::SceneObject*> possibleAbilities;
    SpellManager* abilityManagerRef = nullptr;
    GameManager* gameManagerRef = nullptr;
    int32_t randomUnAbilities = 0;
    int32_t randomPosAbilities = 0;
    // Shown instead of an advertisement while no game manager is there to show one.
    platform::SceneObject* noAdNotice = nullptr;

    void PutAbilitiesIntoButtons();
    void ActivateButtons();
    void DisableChildButton();
    void RerollClick();
    // Virtual so the game manager can be tested against a stand-in panel.
    virtual void Reroll();
    void UpgradeSkillPopUp();
    void InvokeUI();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void TakeRefs();
    void FillCandidates();
    size_t OwnedCount() const;
};

}  // namespace hexfall
