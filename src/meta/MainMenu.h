#pragma once
// Scene 0: switches between the main, options and shop panels, shows the version, quits, and
// starts a run by loading the game scene behind a loading screen.
#include <string>
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Slider.h"

namespace hexfall {

class MainMenu : public platform::SceneSingleton<MainMenu> {
public:
    static constexpr const char* kObjectName = "MainMenu";

    platform::SceneObject* mainMenu = nullptr;
    platform::SceneObject* optionsMenu = nullptr;
    platform::SceneObject* upgradeMenu = nullptr;
    platform::SceneObject* versionText = nullptr;
    platform::Slider* loadingSlider = nullptr;
    platform::SceneObject* loadingScreen = nullptr;
    std::string version = "1.0";

    int32_t gameScene = -1;  // the scene Play loads, handed in by the scene
    void Play();
    platform::Routine LoadScene(int sceneIndex);
    void HideMenu();
    void ShowUpgradeMenu();
    void HideUpgradeMenu();
    void ShowOptions();
    void CloseOptions();
    void Quit();

    void OnCreate() override;
    void OnFrame() override;  // Escape / Back
};

}  // namespace hexfall
