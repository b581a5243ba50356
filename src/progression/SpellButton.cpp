/*
 * Deals random spells onto the offer cards whenever the panel is activated or re-rolled. Both
 * paths copy a candidate list from the spell manager, draw from that copy, then show the cards,
 * the re-roll button and the owned spells. Filling has to come before dealing, because a deal uses
 * the candidates up and hiding the panel clears them.
 */
#include "progression/SpellButton.h"
#include "game/GameManager.h"
#include "game/RunHolds.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progression/SpellButtonChild.h"
#include "spells/SpellManager.h"

namespace hexfall {

using platform::Log;
using platform::SceneObject;

void SpellButton::TakeRefs() {
    abilityManagerRef = SpellManager::Instance();
    gameManagerRef = GameManager::instance();
}

void SpellButton::OnCreate() { TakeRefs(); }
// Takes the references again, for a manager that did not exist yet at creation.
void SpellButton::OnFirstFrame() { TakeRefs(); }

size_t SpellButton::OwnedCount() const { return abilityManagerRef->unlockedAbilities.size(); }

void SpellButton::OnActivate() {
    if (!abilityManagerRef) TakeRefs();
    if (OwnedCount() > 7) {
        Log::Debug("You have all spells - 1");
        object().SetActive(false);
        // No card will be picked, so nothing else would end the level-up's hold on the game.
        platform::Time::holds().Release(holds::kLevelUp);
        return;
    }
    FillCandidates();
    PutAbilitiesIntoButtons();
    ActivateButtons();
}

void SpellButton::OnDeactivate() { DisableChildButton(); }

void SpellButton::FillCandidates() {
    possibleAbilities.clear();
    // With seven owned, only upgrades of owned spells are left to offer.
    possibleAbilities = OwnedCount() == 7 ? abilityManagerRef->abilityCheckList : abilityManagerRef->baseAbilities;
}

// Without seven owned, each draw removes its spell, so no candidate is drawn twice: five
// candidates over three cards are drawn from 5, 4, then 3. A null card still uses up a draw, and
// once the candidates run out the remaining cards keep their earlier spell.
void SpellButton::PutAbilitiesIntoButtons() {
    const bool sevenOwned = OwnedCount() == 7;
    for (platform::Button* card : abilityButtons) {
        if (possibleAbilities.empty()) break;
        auto* child = card ? card->object().GetComponent<SpellButtonChild>() : nullptr;
        const int count = int(possibleAbilities.size());
        if (!sevenOwned) {
            randomPosAbilities = platform::Random::Range(0, count);
            if (child) child->buttonAbility = possibleAbilities[size_t(randomPosAbilities)];
            possibleAbilities.erase(possibleAbilities.begin() + randomPosAbilities);
        } else {
            randomUnAbilities = platform::Random::Range(0, count);
            if (child) child->buttonAbility = possibleAbilities[size_t(randomUnAbilities)];
            // With one or two upgradeable spells left a spell may stand on several cards.
            if (abilityManagerRef->abilityCheckList.size() >= 3)
                possibleAbilities.erase(possibleAbilities.begin() + randomUnAbilities);
        }
    }
}

void SpellButton::ActivateButtons() {
    if (AbilityButtonsParent) AbilityButtonsParent->SetActive(true);
    if (rerollButton) rerollButton->object().SetActive(true);
    if (ownedAbilities) ownedAbilities->SetActive(true);
}

void SpellButton::DisableChildButton() {
    if (AbilityButtonsParent) AbilityButtonsParent->SetActive(false);
    if (rerollButton) rerollButton->object().SetActive(false);
    if (ownedAbilities) ownedAbilities->SetActive(false);
    possibleAbilities.clear();
}

// Only asks for the ad and deals nothing itself. The manager is looked up at each click, so the
// check does not rest on an old pointer.
void SpellButton::RerollClick() {
    gameManagerRef = GameManager::instance();
    if (!gameManagerRef) {
        // The offer stays as it is; the notice tells the user why nothing happened.
        if (noAdNotice) noAdNotice->SetActive(true);
        return;
    }
    gameManagerRef->ShowAd(GameManager::RewardType::Reroll);
}

void SpellButton::Reroll() {
    DisableChildButton();
    if (OwnedCount() > 7) {
        Log::Debug("You have all spells - 1");
        object().SetActive(false);
        return;
    }
    FillCandidates();
    PutAbilitiesIntoButtons();
    ActivateButtons();
}

// Hides the same three parts as DisableChildButton but keeps the candidates, and leaves this
// object itself active.
void SpellButton::UpgradeSkillPopUp() {
    if (AbilityButtonsParent) AbilityButtonsParent->SetActive(false);
    if (ownedAbilities) ownedAbilities->SetActive(false);
    if (rerollButton) rerollButton->object().SetActive(false);
}

void SpellButton::InvokeUI() {
    if (UpgradeUI) UpgradeUI->SetActive(true);
}

}  // namespace hexfall
