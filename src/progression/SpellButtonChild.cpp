/*
 * Fills one offer card when it activates and acts on the tap. OnActivate needs buttonAbility to be
 * set already; from it come the record, the texts and the cooldownWait that a later tap passes on.
 * ClickedButton then splits on whether the spell is in the manager's unlockedAbilities: an owned
 * one is handed to the upgrade pop-up with the game still held, a new one is learned, started, and
 * the game resumed.
 */
#include "progression/SpellButtonChild.h"
#include "game/GameSounds.h"
#include <algorithm>
#include "game/Player.h"
#include "game/RunEvents.h"
#include "platform/core/TextFormat.h"
#include "progression/ItemInfoUI.h"
#include "progression/LevelSystem.h"
#include "progression/SpellButton.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

using platform::SceneObject;

void SpellButtonChild::OnCreate() {
    // The SpellButton sits two levels up. If either level is missing the reference stays null,
    // which ClickedButton allows for.
    SceneObject* parent = object().parent();
    SceneObject* panel = parent ? parent->parent() : nullptr;
    spellButtonRef = panel ? panel->GetComponent<SpellButton>() : nullptr;
    abilityManagerRef = SpellManager::Instance();
}

void SpellButtonChild::OnActivate() {
    if (!buttonAbility) return;
    abilityParent = buttonAbility->GetComponent<SpellBehaviour>();
    const SpellRecord* record = abilityParent ? abilityParent->spell : nullptr;
    if (!record) return;
    Player* hero = Player::Instance();
    float reduction = hero ? hero->playerCooldown : 0.0f;
    // The reduction is a fraction: a cooldown of 8 with 0.25 waits 6 seconds. It is taken when the
    // card is shown, not when it is tapped.
    cooldownWait = platform::WaitSeconds{record->abilityCooldown * (1.0f - reduction)};
    if (skillIcon) skillIcon->sprite = record->aSprite;
    if (skillElementBG) skillElementBG->sprite = record->abilityBG;
    if (skillLevelText) {
        // The level before the choice: a spell not owned yet shows its starting level.
        skillLevelText->text = "LEVEL " + std::to_string(abilityManagerRef->LevelOf(record));
        platform::TryParseHtmlColor(record->colorCode, skillLevelText->color);
    }
    if (skillNameText) skillNameText->text = record->abilityName;
    const auto& owned = abilityManagerRef->unlockedAbilities;
    // Ownership comes from the list, not the level, because an unowned spell has a level too.
    const bool isOwned = std::find(owned.begin(), owned.end(), buttonAbility) != owned.end();
    if (skillDescriptionText) skillDescriptionText->text = OfferText(*record, isOwned, abilityManagerRef->LevelOf(record));
}

const std::string& SpellButtonChild::OfferText(const SpellRecord& record, bool owned, int32_t level) {
    // Static, since the function returns a reference that must outlive the call.
    static const std::string kNone;
    const auto& texts = record.Description;
    if (!owned) return texts.empty() ? kNone : texts.front();
    // Entry k (from 1) says what level k + 1 adds.
    if (level >= 1 && size_t(level) < texts.size()) return texts[size_t(level)];
    // Reached when the list has no entry for the next level: with three texts, level 2 takes
    // texts[2], but level 3 falls through to here.
    if (!record.upgradeDescription.empty()) return record.upgradeDescription;
    return texts.empty() ? kNone : texts.front();
}

void SpellButtonChild::ClickedButton() {
    if (!buttonAbility) return;
    SpellManager& manager = *abilityManagerRef;
    const SpellRecord* record = SpellManager::RecordOf(buttonAbility);
    auto& owned = manager.unlockedAbilities;
    if (std::find(owned.begin(), owned.end(), buttonAbility) != owned.end()) {
        // The pop-up reads the selection when it activates, so set it first.
        manager.selectedAbilityObj = buttonAbility;
        manager.selectedAbilitySO = record;
        LevelSystem::Instance()->UpgradePopUpOpens();
        if (spellButtonRef && spellButtonRef->UpgradeUI) spellButtonRef->UpgradeUI->SetActive(true);
        if (spellButtonRef) spellButtonRef->UpgradeSkillPopUp();
        // Neither DisableUI nor ResumeGame runs on this path; the pop-up's own buttons finish the
        // choice.
        return;
    }
    // From here the spell counts as owned, so its next offer takes the branch above.
    owned.push_back(buttonAbility);
    manager.abilityCheckList.push_back(buttonAbility);
    if (record) {
        manager.abilityLevelData[record] = manager.LevelOf(record) + 1;
        RunEvents::SpellLearned(record->abilityName, manager.LevelOf(record));
        GameSounds::Play("card_pick");
    }
    // An aura becomes an object in the scene, placed at the player, else at the anchor, else at
    // the origin. Other spells are started through the manager with the wait worked out in
    // OnActivate.
    if (record && record->abilityType == AbilityType::Aura) {
        Player* hero = Player::Instance();
        platform::Vec3 at = hero ? hero->object().position()
                                 : (playerAuraRef ? playerAuraRef->position() : platform::Vec3{});
        SceneObject* copy = object().engine().Instantiate(buttonAbility, at, 0.0f, playerAuraRef);
        if (copy) copy->SetActive(true);
    } else if (record) {
        manager.StartFireEnum(record, cooldownWait);
    }
    DisableUI();
    LevelSystem::Instance()->ResumeGame();
}

void SpellButtonChild::Goster() {}

// Hides just the info object; unlike DisableUI it leaves the panel open.
void SpellButtonChild::Gizle() {
    if (SceneObject* info = ItemInfoUI::Instance()->InfoObje) info->SetActive(false);
}

void SpellButtonChild::DisableUI() {
    ItemInfoUI::Instance()->HideInfo();
    // The same panel that OnCreate looks up; switching it off takes this card with it.
    SceneObject* parent = object().parent();
    if (SceneObject* panel = parent ? parent->parent() : nullptr) panel->SetActive(false);
}

}  // namespace hexfall
