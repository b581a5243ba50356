#include "progression/SpellUpgradeButton.h"
#include <algorithm>
#include "game/GameManager.h"
#include "game/RunEvents.h"
#include "progression/ItemInfoUI.h"
#include "progression/LevelSystem.h"
#include "spells/Ability.h"
#include "spells/AbilityManager.h"

namespace hexfall {

using platform::SceneObject;

namespace {
void SetShown(platform::Button* b, bool shown) {
    if (b) b->object().SetActive(shown);
}
void EraseFirst(std::vector<SceneObject*>& list, SceneObject* t) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void SpellUpgradeButton::OnActivate() {
    if (!_abilityManagerRef) _abilityManagerRef = AbilityManager::Instance();
    selectedAbilityBaseSO = _abilityManagerRef->selectedAbilitySO;
    selectedAbilityObj = _abilityManagerRef->selectedAbilityObj;
    const Ability* record = selectedAbilityBaseSO;
    if (!record) return;
    if (_skillName) _skillName->text = record->abilityName;
    for (platform::Image* icon : {_beforeSkillIcon, _afterSkillIcon})
        if (icon) icon->sprite = record->aSprite;
    for (platform::Image* border : {_beforeSkillBorder, _afterSkillBorder})
        if (border) border->sprite = record->abilityBorder;
    if (_skillUpgradeText) _skillUpgradeText->text = record->upgradeDescription;
    const int32_t n = _abilityManagerRef->LevelOf(record);
    if (_beforeSkillLevel) _beforeSkillLevel->text = "LEVEL " + std::to_string(n);
    // Two levels would pass the top from level 4 on, so only the single step is offered there.
    const bool twoLevels = n < 4;
    if (_afterSkillLevel) _afterSkillLevel->text = "LEVEL " + std::to_string(n + (twoLevels ? 2 : 1));
    SetShown(_ADUpgradeButton, twoLevels);
    SetShown(_noThanksButton, twoLevels);
    SetShown(_upgradeButton, !twoLevels);
}

void SpellUpgradeButton::Raise(int32_t levels) {
    AbilityManager& manager = *_abilityManagerRef;
    const int32_t old = manager.LevelOf(selectedAbilityBaseSO);
    manager.abilityLevelData[selectedAbilityBaseSO] = old + levels;
    if (selectedAbilityBaseSO) RunEvents::SpellUpgraded(selectedAbilityBaseSO->abilityName, old + levels);
    if (old + levels >= kMaxLevel) {
        EraseFirst(manager.abilityCheckList, selectedAbilityObj);
        EraseFirst(manager.baseAbilities, selectedAbilityObj);
        manager.CheckForUniqueAbilities(selectedAbilityObj);
    }
    if (manager.unlockedAbilities.size() >= 7 && !manager.CheckUnlockedSpellsLevel())
        LevelSystem::Instance()->maxLevel = true;
    ResetAuraSkill();
    DisableUI();
}

void SpellUpgradeButton::ClickUpgradeLv1() { Raise(1); }

void SpellUpgradeButton::ClickAdUpgrade() {
    _gameManagerRef = GameManager::instance();
    if (!_gameManagerRef) {
        // The pop-up stays open; the user can still decline.
        if (_noAdNotice) _noAdNotice->SetActive(true);
        return;
    }
    _gameManagerRef->ShowAd(GameManager::RewardType::DoubleAbilityLevel);
}

void SpellUpgradeButton::ClickUpgradeLv2() {
    LevelSystem::Instance()->ResumeGame();
    Raise(2);
}

void SpellUpgradeButton::ClickNoThanks() {
    ClickUpgradeLv1();
    LevelSystem::Instance()->ResumeGame();
}

void SpellUpgradeButton::ResetAuraSkill() {
    if (selectedAbilityBaseSO && selectedAbilityBaseSO->abilityType == AbilityType::Aura)
        _abilityManagerRef->ResetAuraSkill(selectedAbilityBaseSO);
}

void SpellUpgradeButton::DisableUI() {
    ItemInfoUI::Instance()->HideInfo();
    if (SceneObject* panel = object().parent()) panel->SetActive(false);
    object().SetActive(false);
}

}  // namespace hexfall
