#include "meta/SaveManager.h"
#include "meta/SaveRanges.h"
#include "meta/SaveStore.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hexfall {

void SaveManager::OnCreate() {
    auto& engine = object().engine();
    // The newest save manager wins: each return to the menu brings one that reads the file again.
    if (_instance && _instance != this && !_instance->object().destroyed())
        engine.Destroy(&_instance->object());
    _instance = this;
    engine.DontDestroyOnLoad(&object());
    Load();
}

void SaveManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void SaveManager::Load() {
    SaveLoadOutcome outcome = LoadSaveOutcome();
    saveBlocked_ = !outcome.writable;
    if (saveBlocked_) ShowStorageProblem("Your save can't be read.\nProgress won't be saved.");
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
    if (saveBlocked_) {
        platform::Log::Error("Save skipped: " + SaveStorePath() + " could not be read, so it is left as it is");
        ShowStorageProblem("Your save can't be read.\nProgress won't be saved.");
        return;
    }
    // A failed write keeps the values in memory; the next successful save stores them.
    if (!StoreSave(d)) {
        platform::Log::Error("Save failed: " + SaveStorePath());
        ShowStorageProblem("Progress could not be saved.");
        return;
    }
    platform::Log::Warning("Data Saved");
}

platform::Routine SaveManager::ErrorPanel(int errorTimer) {
    // A second request while the panel is up does nothing.
    if (!_errorPanel || _errorPanel->activeSelf()) co_return;
    _errorPanel->SetActive(true);
    if (_errorOpenAnim) _errorOpenAnim->Play("ErrorOpen_Anim");
    co_await platform::WaitSeconds{float(errorTimer)};
    float closeLength = 0;
    if (_errorCloseAnim) {
        _errorCloseAnim->Play("ErrorClose_Anim");
        closeLength = _errorCloseAnim->GetClipLength("ErrorClose_Anim");
    }
    co_await platform::WaitSeconds{closeLength};
    _errorPanel->SetActive(false);
}

void SaveManager::ShowStorageProblem(const std::string& message) {
    if (!_errorPanel || !object().activeInHierarchy()) return;
    StartRoutine(StorageErrorPanel(message, 4));
}

platform::Routine SaveManager::StorageErrorPanel(std::string message, float seconds) {
    if (!_errorPanel || _errorPanel->activeSelf()) co_return;
    std::string authored = _errorText ? _errorText->text : std::string();
    if (_errorText) _errorText->text = message;
    _errorPanel->SetActive(true);
    if (_errorOpenAnim) _errorOpenAnim->Play("ErrorOpen_Anim");
    co_await platform::WaitRealSeconds{seconds};
    float closeLength = 0;
    if (_errorCloseAnim) {
        _errorCloseAnim->Play("ErrorClose_Anim");
        closeLength = _errorCloseAnim->GetClipLength("ErrorClose_Anim");
    }
    co_await platform::WaitRealSeconds{closeLength};
    _errorPanel->SetActive(false);
    if (_errorText) _errorText->text = authored;
}

}  // namespace hexfall
