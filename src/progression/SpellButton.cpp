#include "progression/SpellButton.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progression/SpellButtonChild.h"
#include "spells/AbilityManager.h"

namespace hexfall {

using platform::Log;
using platform::SceneObject;

void SpellButton::TakeRefs() {
    _abilityManagerRef = AbilityManager::Instance();
    _gameManagerRef = GameManager::instance();
}

void SpellButton::OnCreate() { TakeRefs(); }
void SpellButton::OnFirstFrame() { TakeRefs(); }

size_t SpellButton::OwnedCount() const { return _abilityManagerRef->unlockedAbilities.size(); }

void SpellButton::OnActivate() {
    if (!_abilityManagerRef) TakeRefs();
    if (OwnedCount() > 7) {
        Log::Debug("You have all spells - 1");
        object().SetActive(false);
        platform::Time::SetTimeScale(1);
        return;
    }
    FillCandidates();
    PutAbilitiesIntoButtons();
    ActivateButtons();
}

void SpellButton::OnDeactivate() { DisableChildButton(); }

void SpellButton::FillCandidates() {
    _possibleAbilities.clear();
    // With seven owned, only upgrades of owned spells are left to offer.
    _possibleAbilities = OwnedCount() == 7 ? _abilityManagerRef->abilityCheckList : _abilityManagerRef->baseAbilities;
}

void SpellButton::PutAbilitiesIntoButtons() {
    const bool sevenOwned = OwnedCount() == 7;
    for (platform::Button* card : _abilityButtons) {
        if (_possibleAbilities.empty()) break;
        auto* child = card ? card->object().GetComponent<SpellButtonChild>() : nullptr;
        const int count = int(_possibleAbilities.size());
        if (!sevenOwned) {
            _randomPosAbilities = platform::Random::Range(0, count);
            if (child) child->buttonAbility = _possibleAbilities[size_t(_randomPosAbilities)];
            _possibleAbilities.erase(_possibleAbilities.begin() + _randomPosAbilities);
        } else {
            _randomUnAbilities = platform::Random::Range(0, count);
            if (child) child->buttonAbility = _possibleAbilities[size_t(_randomUnAbilities)];
            // With one or two upgradeable spells left a spell may stand on several cards.
            if (_abilityManagerRef->abilityCheckList.size() >= 3)
                _possibleAbilities.erase(_possibleAbilities.begin() + _randomUnAbilities);
        }
    }
}

void SpellButton::ActivateButtons() {
    if (AbilityButtonsParent) AbilityButtonsParent->SetActive(true);
    if (_rerollButton) _rerollButton->object().SetActive(true);
    if (_ownedAbilities) _ownedAbilities->SetActive(true);
}

void SpellButton::DisableChildButton() {
    if (AbilityButtonsParent) AbilityButtonsParent->SetActive(false);
    if (_rerollButton) _rerollButton->object().SetActive(false);
    if (_ownedAbilities) _ownedAbilities->SetActive(false);
    _possibleAbilities.clear();
}

void SpellButton::RerollClick() {
    _gameManagerRef = GameManager::instance();
    if (!_gameManagerRef) {
        // The offer stays as it is; the notice tells the user why nothing happened.
        if (_noAdNotice) _noAdNotice->SetActive(true);
        return;
    }
    _gameManagerRef->ShowAd(GameManager::RewardType::Reroll);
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

void SpellButton::UpgradeSkillPopUp() {
    if (AbilityButtonsParent) AbilityButtonsParent->SetActive(false);
    if (_ownedAbilities) _ownedAbilities->SetActive(false);
    if (_rerollButton) _rerollButton->object().SetActive(false);
}

void SpellButton::InvokeUI() {
    if (UpgradeUI) UpgradeUI->SetActive(true);
}

}  // namespace hexfall
