#include "meta/MainMenu.h"
#include <algorithm>
#include "platform/input/Input.h"
#include "platform/ui/TextLabel.h"
#include "meta/SaveManager.h"

namespace hexfall {

namespace {
void Show(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void MainMenu::OnCreate() {
    if (!instance || instance->object().destroyed()) instance = this;
    if (versionText)
        if (auto* label = versionText->GetComponent<platform::TextLabel>()) label->text = "V." + version;
    ShowWallet();
}

void MainMenu::ShowWallet() {
    auto* save = SaveManager::instance();
    if (!save) return;
    if (goldText) goldText->text = std::to_string(save->totalGold);
    if (bestTimeText)
        bestTimeText->text = save->bestScore > 0 && clockText ? "BEST " + clockText(save->bestScore) : "BEST --:--";
}

// Escape and Back close the open panel; Back on the bare main panel leaves the game, as a
// phone's Back does. Nothing happens while the game scene loads.
void MainMenu::OnFrame() {
    using platform::Input;
    if (!Input::PausePressedThisFrame()) return;
    if (loadingScreen && loadingScreen->activeSelf()) return;
    if (nameEntry && nameEntry->activeSelf()) {
        nameEntry->SetActive(false);
    } else if (leaderboardMenu && leaderboardMenu->activeSelf()) {
        leaderboardMenu->SetActive(false);
    } else if (optionsMenu && optionsMenu->activeSelf()) {
        CloseOptions();
    } else if (upgradeMenu && upgradeMenu->activeSelf()) {
        HideUpgradeMenu();
    } else if (recentRunsMenu && recentRunsMenu->activeSelf()) {
        recentRunsMenu->SetActive(false);
    } else if (Input::BackPressedThisFrame()) {
        Quit();
    }
}

void MainMenu::Play() { StartRoutine(LoadScene(gameScene)); }

platform::Routine MainMenu::LoadScene(int sceneIndex) {
    platform::AsyncOperation* op = object().engine().LoadSceneAsync(sceneIndex);
    op->allowSceneActivation = false;
    Show(loadingScreen, true);
    HideMenu();
    while (!op->isDone()) {
        // The load holds at 0.9 until it may activate, so the bar is full just before the switch.
        float progress = std::clamp(op->progress() / 0.9f, 0.0f, 1.0f);
        if (loadingSlider) loadingSlider->SetValue(progress);
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_await platform::NextFrame{};
    }
}

void MainMenu::HideMenu() {
    for (auto* child : object().children()) child->SetActive(false);
}

void MainMenu::ShowUpgradeMenu() {
    Show(upgradeMenu, true);
    Show(optionsMenu, false);
    Show(mainMenu, false);
}

void MainMenu::HideUpgradeMenu() {
    Show(upgradeMenu, false);
    Show(optionsMenu, false);
    Show(mainMenu, true);
    ShowWallet();  // the shop may have spent some
}

void MainMenu::ShowOptions() { Show(optionsMenu, true); }

void MainMenu::CloseOptions() { Show(optionsMenu, false); }

void MainMenu::Quit() { object().engine().quitRequested = true; }

}  // namespace hexfall
