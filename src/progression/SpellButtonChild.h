#pragma once
// One offer card: shows a spell and, when tapped, learns it or hands over to the upgrade pop-up.
#include <string>
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

struct SpellRecord;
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

    // The card's text: a spell not owned yet shows its own description; an owned one at
    // `level` what the next level adds (the record's entry for it, else its upgrade text).
    static const std::string& OfferText(const SpellRecord& record, bool owned, int32_t level);
};

}  // namespace hexfall
