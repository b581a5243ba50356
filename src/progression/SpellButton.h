#pragma once
// The level-up panel: draws spells onto the offer cards, shows the re-roll button and the owned
// spells panel, and draws again after a paid re-roll.
#include <vector>
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace hexfall {

class AbilityManager;
class GameManager;

class SpellButton : public platform::Behaviour {
public:
    std::vector<platform::Button*> _abilityButtons;  // the cards, each with a SpellButtonChild
    platform::SceneObject* AbilityButtonsParent = nullptr;
    platform::Button* _rerollButton = nullptr;
    platform::SceneObject* _ownedAbilities = nullptr;
    platform::SceneObject* UpgradeUI = nullptr;
    std::vector<platform::SceneObject*> _possibleAbilities;
    AbilityManager* _abilityManagerRef = nullptr;
    GameManager* _gameManagerRef = nullptr;
    int32_t _randomUnAbilities = 0;
    int32_t _randomPosAbilities = 0;
    // Shown instead of an advertisement while no game manager is there to show one.
    platform::SceneObject* _noAdNotice = nullptr;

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
