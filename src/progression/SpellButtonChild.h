#pragma once
// One offer card: shows a spell and, when tapped, learns it or hands over to the upgrade pop-up.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class AbilityParent;
class AbilityManager;
class SpellButton;

class SpellButtonChild : public platform::Behaviour {
public:
    platform::SceneObject* buttonAbility = nullptr;  // template, set by the panel
    AbilityParent* _abilityParent = nullptr;
    platform::WaitSeconds cooldownWait;
    platform::Image* _skillIcon = nullptr;
    platform::Image* _skillElementBG = nullptr;
    platform::TextLabel* _skillLevelText = nullptr;
    platform::TextLabel* _skillNameText = nullptr;
    platform::TextLabel* _skillDescriptionText = nullptr;
    AbilityManager* _abilityManagerRef = nullptr;
    SpellButton* _spellButtonRef = nullptr;
    platform::SceneObject* _playerAuraRef = nullptr;  // authored: the aura anchor

    void ClickedButton();
    void Goster();
    void Gizle();
    void DisableUI();

    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
