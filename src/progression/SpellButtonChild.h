#pragma once
// One offer card: shows a spell and, when tapped, learns it or hands over to the upgrade pop-up.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class SpellBehaviour;
class SpellManager;
class SpellButton;

class SpellButtonChild : public platform::Behaviour {
public:
    platform::SceneObject* buttonAbility = nullptr;  // template, set by the panel
    SpellBehaviour* abilityParent = nullptr;
    platform::WaitSeconds cooldownWait;
    platform::Image* skillIcon = nullptr;
    platform::Image* skillElementBG = nullptr;
    platform::TextLabel* skillLevelText = nullptr;
    platform::TextLabel* skillNameText = nullptr;
    platform::TextLabel* skillDescriptionText = nullptr;
    SpellManager* abilityManagerRef = nullptr;
    SpellButton* spellButtonRef = nullptr;
    platform::SceneObject* playerAuraRef = nullptr;  // authored: the aura anchor

    void ClickedButton();
    void Goster();
    void Gizle();
    void DisableUI();

    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
