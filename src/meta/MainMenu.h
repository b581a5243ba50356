#pragma once
#include <functional>
#include <string>
// Scene 0: switches between the main, options and shop panels, shows the version, quits, and
// starts a run by loading the game scene behind a loading screen.
#include <string>
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class MainMenu : public platform::SceneSingleton<MainMenu> {
public:
    static constexpr const char* kObjectName = "MainMenu";

    platform::SceneObject* mainMenu = nullptr;
    platform::SceneObject* optionsMenu = nullptr;
    platform::SceneObject* upgradeMenu = nullptr;
    platform::SceneObject* recentRunsMenu = nullptr;
    platform::SceneObject* leaderboardMenu = nullptr;  // none without a server
    platform::SceneObject* nameEntry = nullptr;        // on top of the others when open
    platform::SceneObject* versionText = nullptr;
    platform::Slider* loadingSlider = nullptr;
    platform::SceneObject* loadingScreen = nullptr;
    std::string version = "1.0";
    // The player's gold and best time, under the logo; refreshed whenever the main panel shows.
    platform::TextLabel* goldText = nullptr;
    platform::TextLabel* bestTimeText = nullptr;
    std::function<std::string(float)> clockText;  // how the game shows a run's time

    int32_t gameScene = -1;  // the scene Play loads, handed in by the scene
    void Play();
    platform::Routine LoadScene(int sceneIndex);
    void HideMenu();
    void ShowUpgradeMenu();
    void HideUpgradeMenu();
    void ShowOptions();
    void CloseOptions();
    void Quit();
    void ShowWallet();

    void OnCreate() override;
    void OnFrame() override;  // Escape / Back
};

}  // namespace hexfall
