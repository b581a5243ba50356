/*
 * Moves the player's progress between the live fields and the save store, and opens a panel when
 * storing goes wrong. On creation the object takes over as the current manager, survives scene
 * loads and copies the stored record into its fields; a save packs those fields into a fresh
 * record. While a run goes without shop levels, the bought ones sit in heldLevels_ and the fields
 * read 0, so loading and saving both have to look there. Storage messages and ErrorPanel share one
 * panel, and a request that comes while it is open is dropped.
 */
#include "meta/SaveManager.h"
#include "meta/SaveRanges.h"
#include "meta/SaveStore.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/io/FileSync.h"

namespace hexfall {

void SaveManager::OnCreate() {
    auto& engine = object().engine();
    // The newest save manager wins: each return to the menu brings one that reads the file again.
    if (current && current != this && !current->object().destroyed())
        engine.Destroy(&current->object());
    current = this;
    engine.DontDestroyOnLoad(&object());
    Load();
}

void SaveManager::OnFrame() {
    // The browser refused to store our files: said once, when the panel is free to say it. The
    // values stay in memory and the page tries the copy again at the next save.
    if (!platform::StoreRefusedPending() || !errorPanel || errorPanel->activeSelf() || !object().activeInHierarchy())
        return;
    // Taken only after the checks above, so a refusal that comes while the panel is busy stays
    // pending until a frame can show it.
    platform::TakeStoreRefused();
    ShowStorageProblem("Progress can't be saved on this device right now");
}

void SaveManager::OnDestroyed() {
    // A newer manager may already have put itself in current by the time this one is destroyed, so
    // the pointer is cleared only by its owner.
    if (current == this) current = nullptr;
}

// A pending record is saved again at the very end, once the fields are filled, because Save builds
// its record from the fields and not from the outcome read here.
void SaveManager::Load() {
    SaveLoadOutcome outcome = LoadSaveOutcome();
    // Set before the early return below, so a load that brings no data still decides whether Save
    // may write.
    saveBlocked_ = !outcome.writable;
    if (saveBlocked_) ShowStorageProblem("Save can't be read.\nProgress won't save.");
    // No save (or a damaged one): defaults and authored prices stay.
    if (!outcome.data) return;
    PlayerData_Storage d = *outcome.data;
    // The authored starting prices are in the fields until the file's values replace them.
    SaveDefaults start;
    start.damageUpgradeCost = damageUpgradeCost;
    start.cooldownUpgradeCost = cooldownUpgradeCost;
    start.healthUpgradeCost = healthUpgradeCost;
    start.movingSpeedUpgradeCost = movingSpeedUpgradeCost;
    start.goldIncomeUpgradeCost = goldIncomeUpgradeCost;
    start.expUpgradeCost = expUpgradeCost;
    start.luckUpgradeCost = luckUpgradeCost;
    start.reviveUpgradeCost = reviveUpgradeCost;
    // Has to run before the fields are filled, since it corrects d in place. A stored price of 0
    // at level 3 with a starting price of 100 becomes 100 * 2 * 2 * 2 = 800.
    for (const auto& w : BringIntoRange(d, start)) platform::Log::Warning(w);
    newerMembers_ = d.newerMembers;
    totalGold = d.totalGold;
    luckUpgradeCost = d.luckUpgradeCost;
    luckUpgradeLevel = d.luckUpgradeLevel;
    reviveUpgradeCost = d.reviveUpgradeCost;
    ownRevive = d.ownRevive;
    damageUpgradeCost = d.damageUpgradeCost;
    damageUpgradeLevel = d.damageUpgradeLevel;
    cooldownUpgradeCost = d.cooldownUpgradeCost;
    cooldownUpgradeLevel = d.cooldownUpgradeLevel;
    healthUpgradeCost = d.healthUpgradeCost;
    healthUpgradeLevel = d.healthUpgradeLevel;
    movingSpeedUpgradeCost = d.movingSpeedUpgradeCost;
    movingSpeedUpgradeLevel = d.movingSpeedUpgradeLevel;
    goldIncomeUpgradeCost = d.goldIncomeUpgradeCost;
    goldIncomeUpgradeLevel = d.goldIncomeUpgradeLevel;
    expUpgradeCost = d.expUpgradeCost;
    expUpgradeLevel = d.expUpgradeLevel;
    bestScore = d.bestScore;
    // Loading during a run without shop levels: the file's levels have just landed in the fields,
    // so they are moved aside again. A stored damage level of 4 ends as 4 in heldLevels_ and 0 in
    // the field.
    if (heldLevels_) heldLevels_ = TakeShopLevels();
    // Progress a failed save left waiting: this start is a chance to store it.
    if (outcome.source == SaveSource::Pending) Save();
}

void SaveManager::Save() {
    PlayerData_Storage d;
    d.totalGold = totalGold;
    d.luckUpgradeCost = luckUpgradeCost;
    d.luckUpgradeLevel = luckUpgradeLevel;
    d.reviveUpgradeCost = reviveUpgradeCost;
    d.ownRevive = ownRevive;
    d.damageUpgradeCost = damageUpgradeCost;
    d.damageUpgradeLevel = damageUpgradeLevel;
    d.cooldownUpgradeCost = cooldownUpgradeCost;
    d.cooldownUpgradeLevel = cooldownUpgradeLevel;
    d.healthUpgradeCost = healthUpgradeCost;
    d.healthUpgradeLevel = healthUpgradeLevel;
    d.movingSpeedUpgradeCost = movingSpeedUpgradeCost;
    d.movingSpeedUpgradeLevel = movingSpeedUpgradeLevel;
    d.goldIncomeUpgradeCost = goldIncomeUpgradeCost;
    d.goldIncomeUpgradeLevel = goldIncomeUpgradeLevel;
    d.expUpgradeCost = expUpgradeCost;
    d.expUpgradeLevel = expUpgradeLevel;
    d.bestScore = bestScore;
    d.newerMembers = newerMembers_;
    // The fields read 0 during such a run, so the copies made above are replaced by the held
    // levels. With damage 3 held, d first gets 0 and then 3. Prices, gold and the gold income
    // level are not held and keep their field values.
    if (heldLevels_) {
        d.damageUpgradeLevel = heldLevels_->damage;
        d.cooldownUpgradeLevel = heldLevels_->cooldown;
        d.healthUpgradeLevel = heldLevels_->health;
        d.movingSpeedUpgradeLevel = heldLevels_->movingSpeed;
        d.expUpgradeLevel = heldLevels_->exp;
        d.luckUpgradeLevel = heldLevels_->luck;
        d.ownRevive = heldLevels_->ownRevive;
    }
    if (saveBlocked_) {
        platform::Log::Error("Save skipped: " + SaveStorePath() + " could not be read, so it is left as it is");
        ShowStorageProblem("Save can't be read.\nProgress won't save.");
        return;
    }
    // A failed write keeps the values pending; the next save point, the exit or the next
    // start stores them. The player hears of it once, not at every try.
    if (!StoreSave(d)) {
        // The order matters: TakePendingSaveNotice marks the player as told, so it is asked only
        // when the panel can show the message. Otherwise the notice stays unused for a later
        // failed save.
        if (CanShowStorageProblem() && TakePendingSaveNotice())
            ShowStorageProblem("Progress is waiting\nto be saved.");
        return;
    }
    platform::Log::Warning("Data Saved");
}

SaveManager::ShopLevels SaveManager::TakeShopLevels() {
    ShopLevels held{damageUpgradeLevel, cooldownUpgradeLevel, healthUpgradeLevel, movingSpeedUpgradeLevel,
                    expUpgradeLevel,    luckUpgradeLevel,     ownRevive};
    damageUpgradeLevel = cooldownUpgradeLevel = healthUpgradeLevel = movingSpeedUpgradeLevel = 0;
    expUpgradeLevel = luckUpgradeLevel = ownRevive = 0;
    return held;
}

void SaveManager::ApplyShopLevels(bool apply) {
    if (!apply) {
        // Taking the levels twice would replace the bought ones with the zeros left by the first
        // time, so a repeated call changes nothing.
        if (!heldLevels_) heldLevels_ = TakeShopLevels();
        return;
    }
    if (!heldLevels_) return;
    damageUpgradeLevel = heldLevels_->damage;
    cooldownUpgradeLevel = heldLevels_->cooldown;
    healthUpgradeLevel = heldLevels_->health;
    movingSpeedUpgradeLevel = heldLevels_->movingSpeed;
    expUpgradeLevel = heldLevels_->exp;
    luckUpgradeLevel = heldLevels_->luck;
    ownRevive = heldLevels_->ownRevive;
    // Once this is empty, Save writes the fields again and the next run without shop levels can
    // take fresh ones.
    heldLevels_.reset();
}

platform::Routine SaveManager::ErrorPanel(int errorTimer) {
    // A second request while the panel is up does nothing.
    if (!errorPanel || errorPanel->activeSelf()) co_return;
    OpenErrorPanel();
    co_await platform::WaitSeconds{float(errorTimer)};
    float closeLength = StartClosingErrorPanel();
    co_await platform::WaitSeconds{closeLength};
    errorPanel->SetActive(false);
}

void SaveManager::OpenErrorPanel() {
    errorPanel->SetActive(true);
    if (errorOpenAnim) errorOpenAnim->Play("ErrorOpen_Anim");
}

float SaveManager::StartClosingErrorPanel() {
    // Without an animator the length is 0, so both panel routines hide the panel with no clip to
    // wait for.
    if (!errorCloseAnim) return 0;
    errorCloseAnim->Play("ErrorClose_Anim");
    return errorCloseAnim->GetClipLength("ErrorClose_Anim");
}

bool SaveManager::CanShowStorageProblem() const {
    return errorPanel && !errorPanel->activeSelf() && object().activeInHierarchy();
}

void SaveManager::ShowStorageProblem(const std::string& message) {
    if (!errorPanel || !object().activeInHierarchy()) return;
    StartRoutine(StorageErrorPanel(message, 4));
}

// The message is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
platform::Routine SaveManager::StorageErrorPanel(std::string message, float seconds) {
    if (!errorPanel || errorPanel->activeSelf()) co_return;
    // The panel is closed here, and an earlier run of this routine puts the text back in the same
    // step that closes it, so its message is not mistaken for the authored one.
    std::string authored = errorText ? errorText->text : std::string();
    if (errorText) errorText->text = message;
    OpenErrorPanel();
    co_await platform::WaitRealSeconds{seconds};
    float closeLength = StartClosingErrorPanel();
    co_await platform::WaitRealSeconds{closeLength};
    errorPanel->SetActive(false);
    if (errorText) errorText->text = authored;
}

}  // namespace hexfall
