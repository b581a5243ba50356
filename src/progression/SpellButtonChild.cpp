#include "progression/SpellButtonChild.h"
#include "game/GameSounds.h"
#include <algorithm>
#include "game/Player.h"
#include "game/RunEvents.h"
#include "platform/core/TextFormat.h"
#include "progression/ItemInfoUI.h"
#include "progression/LevelSystem.h"
#include "progression/SpellButton.h"
#include "spells/Ability.h"
#include "spells/AbilityManager.h"
#include "spells/behaviours/AbilityParent.h"

namespace hexfall {

using platform::SceneObject;

void SpellButtonChild::OnCreate() {
    SceneObject* parent = object().parent();
    SceneObject* panel = parent ? parent->parent() : nullptr;
    _spellButtonRef = panel ? panel->GetComponent<SpellButton>() : nullptr;
    _abilityManagerRef = AbilityManager::Instance();
}

void SpellButtonChild::OnActivate() {
    if (!buttonAbility) return;
    _abilityParent = buttonAbility->GetComponent<AbilityParent>();
    const Ability* record = _abilityParent ? _abilityParent->abilitySO : nullptr;
    if (!record) return;
    Player* hero = Player::Instance();
    float reduction = hero ? hero->playerCooldown : 0.0f;
    cooldownWait = platform::WaitSeconds{record->abilityCooldown * (1.0f - reduction)};
    if (_skillIcon) _skillIcon->sprite = record->aSprite;
    if (_skillElementBG) _skillElementBG->sprite = record->abilityBG;
    if (_skillLevelText) {
        // The level before the choice: a spell not owned yet shows its starting level.
        _skillLevelText->text = "LEVEL " + std::to_string(_abilityManagerRef->LevelOf(record));
        platform::TryParseHtmlColor(record->colorCode, _skillLevelText->color);
    }
    if (_skillNameText) _skillNameText->text = record->abilityName;
    if (_skillDescriptionText && !record->Description.empty()) _skillDescriptionText->text = record->Description.front();
}

void SpellButtonChild::ClickedButton() {
    if (!buttonAbility) return;
    AbilityManager& manager = *_abilityManagerRef;
    const Ability* record = AbilityManager::RecordOf(buttonAbility);
    auto& owned = manager.unlockedAbilities;
    if (std::find(owned.begin(), owned.end(), buttonAbility) != owned.end()) {
        // The pop-up reads the selection when it activates, so set it first.
        manager.selectedAbilityObj = buttonAbility;
        manager.selectedAbilitySO = record;
        if (_spellButtonRef && _spellButtonRef->UpgradeUI) _spellButtonRef->UpgradeUI->SetActive(true);
        if (_spellButtonRef) _spellButtonRef->UpgradeSkillPopUp();
        return;
    }
    owned.push_back(buttonAbility);
    manager.abilityCheckList.push_back(buttonAbility);
    if (record) {
        manager.abilityLevelData[record] = manager.LevelOf(record) + 1;
        RunEvents::SpellLearned(record->abilityName, manager.LevelOf(record));
        GameSounds::Play("card_pick");
    }
    if (record && record->abilityType == AbilityType::Aura) {
        Player* hero = Player::Instance();
        platform::Vec3 at = hero ? hero->object().position()
                                 : (_playerAuraRef ? _playerAuraRef->position() : platform::Vec3{});
        SceneObject* copy = object().engine().Instantiate(buttonAbility, at, 0.0f, _playerAuraRef);
        if (copy) copy->SetActive(true);
    } else if (record) {
        manager.StartFireEnum(record, cooldownWait);
    }
    DisableUI();
    LevelSystem::Instance()->ResumeGame();
}

void SpellButtonChild::Goster() {}

void SpellButtonChild::Gizle() {
    if (SceneObject* info = ItemInfoUI::Instance()->InfoObje) info->SetActive(false);
}

void SpellButtonChild::DisableUI() {
    ItemInfoUI::Instance()->HideInfo();
    SceneObject* parent = object().parent();
    if (SceneObject* panel = parent ? parent->parent() : nullptr) panel->SetActive(false);
}

}  // namespace hexfall
