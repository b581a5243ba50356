#include <gtest/gtest.h>
#include "meta/MenuRig.h"
#include "meta/SaveDefaults.h"
#include "meta/SaveStore.h"
#include "support/GameSceneRig.h"
#include <filesystem>
#include "platform/core/Content.h"
#include "game/RunMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"

namespace hexfall::test {
namespace {

TEST(MainMenu, VersionLabelAndStartingPanels) {
    MenuRig rig;
    auto& menu = rig.menu();
    EXPECT_EQ(menu.object().name, "MainMenu");
    EXPECT_EQ(menu.versionText->GetComponent<platform::TextLabel>()->text, "V.1.0");
    EXPECT_TRUE(menu.mainMenu->activeInHierarchy());
    EXPECT_FALSE(menu.optionsMenu->activeSelf());
    EXPECT_FALSE(menu.upgradeMenu->activeSelf());
    EXPECT_FALSE(menu.loadingScreen->activeSelf());
}

// The mode button picks the enemy source of the next run and shows it; a menu built later
// (back from a run) shows the mode still chosen.
TEST(MainMenu, ModeButtonTogglesTheRunModeAndShowsIt) {
    SetRunMode(RunMode::Timed);
    {
        MenuRig rig;
        auto* button = rig.menu().mainMenu->FindChild("ModeButton");
        ASSERT_NE(button, nullptr);
        auto* caption = button->GetChild(0)->GetComponent<platform::TextLabel>();
        EXPECT_EQ(caption->text, "MODE: SURVIVAL");
        EXPECT_GE(button->GetComponent<platform::UIRect>()->size.y, 140);
        auto* line = rig.menu().mainMenu->FindChild("ModeDescription")->GetComponent<platform::TextLabel>();
        EXPECT_EQ(line->text, ModeDescription(RunMode::Timed));
        EXPECT_NE(ModeDescription(RunMode::Timed), ModeDescription(RunMode::Waves));
        EXPECT_NE(ModeDescription(RunMode::Horde), ModeDescription(RunMode::Timed));
        EXPECT_NE(ModeDescription(RunMode::Horde), ModeDescription(RunMode::Waves));
        auto* click = button->GetComponent<platform::Button>();
        const struct {
            RunMode mode;
            const char* text;
        } after[] = {{RunMode::Waves, "MODE: WAVES"},
                     {RunMode::Horde, "MODE: HORDE"},
                     {RunMode::Timed, "MODE: SURVIVAL"},
                     {RunMode::Waves, "MODE: WAVES"}};
        for (auto& a : after) {
            EXPECT_TRUE(click->Click());
            EXPECT_EQ(CurrentRunMode(), a.mode) << a.text;
            EXPECT_EQ(caption->text, a.text);
            EXPECT_EQ(line->text, ModeDescription(a.mode)) << a.text;
        }
    }
    MenuRig again;
    EXPECT_EQ(again.menu().mainMenu->FindChild("ModeButton")->GetChild(0)->GetComponent<platform::TextLabel>()->text,
              "MODE: WAVES");
    SetRunMode(RunMode::Timed);
}

// The wallet under the logo: gold and best time from the save, and the gold again after the
// shop spent some (bought with real taps).
TEST(MainMenu, WalletShowsGoldAndBestTimeAndFollowsTheShop) {
    {
        MenuRig fresh;
        auto* gold = fresh.menu().goldText;
        auto* best = fresh.menu().bestTimeText;
        ASSERT_NE(gold, nullptr);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(gold->text, "0");
        EXPECT_EQ(best->text, "BEST --:--") << "no run yet";
    }

    MenuRig rig(false, [](MenuRig&) {
        SetSaveFolder("");
        PlayerData_Storage d = MakeDefaultPlayerData(LoadShopPrices());
        d.totalGold = 5000;
        d.bestScore = 333.7f;
        ASSERT_TRUE(StoreSave(d));
    });
    EXPECT_EQ(rig.menu().goldText->text, "5000");
    EXPECT_EQ(rig.menu().bestTimeText->text, "BEST 05:33");

    PlayerInput input(rig.engine);
    auto tap = [&](platform::SceneObject* o) {
        platform::Vec2 p = input.PointOn(o);
        platform::Input::BeginFrame();
        input.Mouse(SDL_MOUSEBUTTONDOWN, p);
        input.Mouse(SDL_MOUSEBUTTONUP, p);
        rig.engine.Step(kFrame);
    };
    tap(rig.engine.Find("UpgradesButton"));
    int32_t price = rig.save().damageUpgradeCost;
    tap(&rig.shop().damageUpgradeButton->object());
    ASSERT_EQ(rig.save().damageUpgradeLevel, 1);
    tap(rig.engine.Find("BackButton"));
    EXPECT_TRUE(rig.menu().mainMenu->activeSelf());
    EXPECT_EQ(rig.menu().goldText->text, std::to_string(5000 - price));
}

TEST(MainMenu, StartsTheClockWhenARunLeftItStopped) {
    MenuRig rig(/*fromStoppedRun=*/true);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
}

TEST(MainMenu, PanelSwitchingTable) {
    MenuRig rig;
    auto& m = rig.menu();
    struct Row {
        void (MainMenu::*op)();
        const char* name;
        bool upgrade, options, main;
    };
    // Applied in order; each row is the state after its operation.
    const Row rows[] = {
        {&MainMenu::ShowOptions, "ShowOptions", false, true, true},
        {&MainMenu::ShowUpgradeMenu, "ShowUpgradeMenu", true, false, false},
        {&MainMenu::ShowOptions, "ShowOptions over the shop", true, true, false},
        {&MainMenu::CloseOptions, "CloseOptions", true, false, false},
        {&MainMenu::HideUpgradeMenu, "HideUpgradeMenu", false, false, true},
        {&MainMenu::CloseOptions, "CloseOptions when closed", false, false, true},
    };
    for (const auto& r : rows) {
        (m.*r.op)();
        EXPECT_EQ(m.upgradeMenu->activeSelf(), r.upgrade) << r.name;
        EXPECT_EQ(m.optionsMenu->activeSelf(), r.options) << r.name;
        EXPECT_EQ(m.mainMenu->activeSelf(), r.main) << r.name;
    }
}

TEST(MainMenu, PlayShowsTheLoadingScreenAndFillsTheBarBeforeTheGameTakesOver) {
    MenuRig rig;
    auto& menu = rig.menu();
    auto* slider = menu.loadingSlider;
    auto* loading = menu.loadingScreen;
    std::vector<platform::SceneObject*> children = menu.object().children();
    ASSERT_FALSE(children.empty());
    // Through the play button, as the player does.
    auto* play = menu.mainMenu->FindChild("PlayButton")->GetComponent<platform::Button>();
    ASSERT_TRUE(play->Click());
    EXPECT_TRUE(loading->activeInHierarchy());
    for (auto* c : children) EXPECT_FALSE(c->activeSelf()) << c->name;

    // Reads the bar after each frame's routines, the last moment before a scene switch.
    struct BarWatcher : platform::Behaviour {
        platform::Slider* bar = nullptr;
        float* seen = nullptr;
        void OnAfterFrame() override { *seen = bar->value(); }
    };
    float last = -1;
    auto* watcher = rig.engine.CreateObject("BarWatcher")->AddComponent<BarWatcher>();
    watcher->bar = slider;
    watcher->seen = &last;
    int frames = 0;
    while (rig.engine.activeSceneIndex() == kMainMenuScene && frames < 600) {
        rig.engine.Step(kFrame);
        EXPECT_LE(last, 1.0f);
        ++frames;
    }
    ASSERT_EQ(rig.engine.activeSceneIndex(), kGameScene) << "the load never activated";
    EXPECT_EQ(last, 1.0f) << "the bar is full just before the switch";
    EXPECT_NE(rig.engine.Find("GameSceneMarker"), nullptr);
    EXPECT_NE(SaveManager::instance(), nullptr) << "the save manager is carried into the game";
}

TEST(MainMenu, QuitAsksTheAppToEnd) {
    MenuRig rig;
    EXPECT_FALSE(rig.engine.quitRequested);
    rig.menu().mainMenu->FindChild("QuitButton")->GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(rig.engine.quitRequested);
}

TEST(MainMenu, ShopPricesComeFromContentWithDefaultsForMissingKeys) {
    testing_support::TempDir data;
    std::filesystem::create_directories(data.path() + "/content");
    std::string old = platform::GameDataDir();
    platform::SetGameDataDir(data.path());
    testing_support::WriteText(data.path() + "/content/hero.toml", "[prices]\ndamage = 300\nrevive = 2000\n");
    SaveDefaults p = LoadShopPrices();
    EXPECT_EQ(p.damageUpgradeCost, 300);
    EXPECT_EQ(p.reviveUpgradeCost, 2000);
    EXPECT_EQ(p.luckUpgradeCost, SaveDefaults{}.luckUpgradeCost);

    testing_support::WriteText(data.path() + "/content/hero.toml", "[prices]\ndamage = 300\nluck = -4\n");
    try {
        LoadShopPrices();
        ADD_FAILURE() << "a negative price was accepted";
    } catch (const platform::ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("hero.toml"), std::string::npos) << what;
        EXPECT_NE(what.find("luck"), std::string::npos) << what;
        EXPECT_NE(what.find(":3"), std::string::npos) << "the line: " << what;
    }
    std::filesystem::remove(data.path() + "/content/hero.toml");
    EXPECT_EQ(LoadShopPrices().damageUpgradeCost, SaveDefaults{}.damageUpgradeCost) << "no file: defaults";
    platform::SetGameDataDir(old);
}

}  // namespace
}  // namespace hexfall::test

#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// Escape and Back on the main menu close the open panel; Back on the bare main panel leaves.
TEST(MainMenuKeys, EscapeAndBackCloseThePanelAndBackLeaves) {
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        MenuRig rig;
        PlayerInput input{rig.engine};
        auto press = [&] {
            platform::Input::BeginFrame();
            input.Key(SDL_KEYDOWN, key);
            input.Key(SDL_KEYUP, key);
            rig.engine.Step(kFrame);
        };
        rig.menu().ShowOptions();
        press();
        EXPECT_FALSE(rig.menu().optionsMenu->activeSelf());
        rig.menu().ShowUpgradeMenu();
        press();
        EXPECT_FALSE(rig.menu().upgradeMenu->activeSelf());
        EXPECT_TRUE(rig.menu().mainMenu->activeSelf());
        EXPECT_FALSE(rig.engine.quitRequested) << "a key that closed a panel also quit";
        press();
        EXPECT_EQ(rig.engine.quitRequested, key == SDL_SCANCODE_AC_BACK);
    }
}

}  // namespace
}  // namespace hexfall::test
