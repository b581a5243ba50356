#pragma once
// The main menu scene as the game builds it, over a scratch data folder, with a marker scene
// standing in for the game.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "meta/MainMenu.h"
#include "meta/SaveManager.h"
#include "meta/UpgradeManager.h"
#include "meta/VolumeSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"
#include "support/TempDir.h"

namespace hexfall::test {

constexpr float kFrame = 1.0f / 60;

struct MenuRig {
    testing_support::TempDir dir;
    platform::Engine engine;

    // `beforeBuild` runs with the data folder in place (to store preferences or a save first).
    // `fromStoppedRun`: reached from a run that held the game still (paused, or over).
    explicit MenuRig(bool fromStoppedRun = false, const std::function<void(MenuRig&)>& beforeBuild = {}) {
        platform::SetDataFolder(dir.path());
        platform::Log::Clear();
        // Authored mixer levels: 0 dB until the settings say otherwise.
        platform::AudioMixer::Main().Expose(VolumeSettings::MIXER_MUSIC, "Music", 0);
        platform::AudioMixer::Main().Expose(VolumeSettings::MIXER_SFX, "SFX", 0);
        engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
        engine.RegisterScene(kGameScene, [](platform::Engine& e) { e.CreateObject("GameSceneMarker"); });
        if (beforeBuild) beforeBuild(*this);
        if (fromStoppedRun) engine.holds().Take("pause");
        engine.LoadSceneNow(kMainMenuScene);
        engine.Step(kFrame);
    }
    ~MenuRig() { platform::SetDataFolder(""); }

    MainMenu& menu() { return *MainMenu::Instance(); }
    SaveManager& save() { return *SaveManager::instance(); }
    UpgradeManager& shop() { return *engine.FindObjectOfType<UpgradeManager>(true); }
    VolumeSettings& volume() { return *engine.FindObjectOfType<VolumeSettings>(true); }
    void Run(float seconds) {
        int frames = int(std::lround(double(seconds) / double(kFrame)));
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    float MixerDb(const char* parameter) {
        float db = 1e9f;
        platform::AudioMixer::Main().GetFloat(parameter, db);
        return db;
    }
};

}  // namespace hexfall::test
