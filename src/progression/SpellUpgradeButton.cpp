/*
 * Shows the chosen spell's present and next level and applies the upgrade the player picks. The
 * selection must be in SpellManager before the pop-up activates, because OnActivate copies it and
 * the click handlers work on that copy. The one-level and two-level choices both end in Raise,
 * which stores the level, retires a spell that reached the top, resets an aura and closes the
 * pop-up. ClickAdUpgrade raises nothing itself: it asks for the advertisement, and ClickUpgradeLv2
 * gives the two levels.
 */
#include "progression/SpellUpgradeButton.h"
#include <algorithm>
#include "game/GameManager.h"
#include "game/RunEvents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "progression/ItemInfoUI.h"
#include "progression/LevelSystem.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"

namespace hexfall {

using platform::SceneObject;

namespace {
void SetShown(platform::Button* b, bool shown) {
    if (b) b->object().SetActive(shown);
}
// Keeps the order of the rest, and leaves the list alone if the entry is not there.
void EraseFirst(std::vector<SceneObject*>& list, SceneObject* t) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void SpellUpgradeButton::OnActivate() {
    if (!abilityManagerRef) abilityManagerRef = SpellManager::Instance();
    selectedAbilityBaseSO = abilityManagerRef->selectedAbilitySO;
    selectedAbilityObj = abilityManagerRef->selectedAbilityObj;
    const SpellRecord* record = selectedAbilityBaseSO;
    if (!record) return;
    if (skillName) skillName->text = record->abilityName;
    for (platform::Image* icon : {beforeSkillIcon, afterSkillIcon})
        if (icon) icon->sprite = record->aSprite;
    for (platform::Image* border : {beforeSkillBorder, afterSkillBorder})
        if (border) border->sprite = record->abilityBorder;
    if (skillUpgradeText) skillUpgradeText->text = record->upgradeDescription;
    const int32_t n = abilityManagerRef->LevelOf(record);
    if (beforeSkillLevel) beforeSkillLevel->text = "LEVEL " + std::to_string(n);
    // The level the choice surely gives; the advertisement's button says what it adds.
    if (afterSkillLevel) afterSkillLevel->text = "LEVEL " + std::to_string(n + 1);
    // Two levels would pass the top from level 4 on, so only the single step is offered there.
    const bool twoLevels = n < 4;
    // At level 3 the captions read 3 to 5 and 3 to 4. At level 4 this one would read 4 to 6, but
    // its button is hidden below.
    if (ADUpgradeCaption) ADUpgradeCaption->text = StepCaption(n, n + 2);
    for (platform::TextLabel* caption : {upgradeCaption, noThanksCaption})
        if (caption) caption->text = StepCaption(n, n + 1);
    // Either the advertisement and its refusal are shown, or the single upgrade button, never all
    // three.
    SetShown(ADUpgradeButton, twoLevels);
    SetShown(noThanksButton, twoLevels);
    SetShown(upgradeButton, !twoLevels);
    FitHeight(twoLevels);
}

std::string SpellUpgradeButton::StepCaption(int32_t from, int32_t to) {
    return "LV " + std::to_string(from) + " \u2192 " + std::to_string(to);
}

void SpellUpgradeButton::FitHeight(bool withAdOffer) {
    const float height = withAdOffer ? heightWithAdOffer : heightAlone;
    auto* rect = object().GetComponent<platform::UIRect>();
    // The exact comparison works because the height was assigned from the same field; it spares a
    // layout when nothing changed.
    if (height <= 0 || !rect || rect->size.y == height) return;
    rect->size.y = height;
    // The canvas has to place its elements again after the size changed.
    if (auto* canvas = platform::Canvas::FindFor(object())) canvas->Layout();
}

void SpellUpgradeButton::Raise(int32_t levels) {
    SpellManager& manager = *abilityManagerRef;
    // Read once before the write, so the event and the top-level test below use the same sum.
    const int32_t old = manager.LevelOf(selectedAbilityBaseSO);
    manager.abilityLevelData[selectedAbilityBaseSO] = old + levels;
    if (selectedAbilityBaseSO) RunEvents::SpellUpgraded(selectedAbilityBaseSO->abilityName, old + levels);
    // Level 3 plus 2 and level 4 plus 1 both land on 5. The spell leaves both lists before the
    // unique abilities are checked.
    if (old + levels >= kMaxLevel) {
        EraseFirst(manager.abilityCheckList, selectedAbilityObj);
        EraseFirst(manager.baseAbilities, selectedAbilityObj);
        manager.CheckForUniqueAbilities(selectedAbilityObj);
    }
    // Needs at least seven owned spells; this class never clears the flag again.
    if (manager.unlockedAbilities.size() >= 7 && !manager.CheckUnlockedSpellsLevel())
        LevelSystem::Instance()->maxLevel = true;
    // Runs after the new level is stored, so the reset happens with that level in place.
    ResetAuraSkill();
    DisableUI();
}

void SpellUpgradeButton::ClickUpgradeLv1() { Raise(1); }

void SpellUpgradeButton::ClickAdUpgrade() {
    gameManagerRef = GameManager::instance();
    if (!gameManagerRef) {
        // The pop-up stays open; the user can still decline.
        if (noAdNotice) noAdNotice->SetActive(true);
        return;
    }
    gameManagerRef->ShowAd(GameManager::RewardType::DoubleAbilityLevel);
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
        abilityManagerRef->ResetAuraSkill(selectedAbilityBaseSO);
}

void SpellUpgradeButton::DisableUI() {
    ItemInfoUI::Instance()->HideInfo();
    // The panel here is the direct parent, one level up, not two as for the offer card. The pop-up
    // is switched off as well, so that its next activation reads a new selection.
    if (SceneObject* panel = object().parent()) panel->SetActive(false);
    object().SetActive(false);
}

}  // namespace hexfall
