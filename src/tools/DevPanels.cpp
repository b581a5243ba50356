/*
 * Opens a named screen by driving the game's own objects. The names in the DevPanels table are the
 * keys the other functions compare: FindDevPanel looks one up, PrepareDevPanel redirects the data
 * folder before a scene loads, and OpenDevPanel is then called with step 0 and later step 1. Step
 * 0 does the work for most panels; only the ad and the upgrade pop-up need the second, because
 * they build on something step 0 set going.
 */
#include "tools/DevPanels.h"
#include "progression/SkillTreeUI.h"
#include <algorithm>
#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "platform/ads/SimulatedMediation.h"
#include "platform/io/DataFolder.h"
#include "game/GameOverScreen.h"
#include "game/PauseMenu.h"
#include "game/RunMode.h"
#include "game/RunStats.h"
#include "meta/MainMenu.h"
#include "meta/SaveManager.h"
#include "meta/UpgradeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "progression/LevelSystem.h"
#include "progression/SpellButton.h"
#include "spells/SpellManager.h"
#include "spells/SpellRecord.h"

namespace hexfall {

// A new entry needs its own branch in OpenDevPanel: an in-game name without one makes it return
// false, and a menu name without one opens the plain shop.
const std::vector<DevPanel>& DevPanels() {
    static const std::vector<DevPanel> kPanels = {
        {"menu", false, "the main menu"},
        {"shop", false, "upgrade shop, character tab"},
        {"shop-utilities", false, "upgrade shop, utilities tab"},
        {"shop-buy", false, "upgrade shop after buying a damage level"},
        {"shop-error", false, "upgrade shop with the \"Not enough gold!\" panel"},
        {"options", false, "options with the two volume sliders"},
        {"loading", false, "the loading screen"},
        {"hud", true, "the game HUD"},
        {"levelup", true, "level-up panel: three cards, re-roll, owned spells"},
        {"upgrade", true, "the upgrade pop-up of an owned spell"},
        {"pause", true, "pause panel"},
        {"skilltree", true, "skill tree"},
        {"skilltree-dark", true, "skill tree, dark page"},
        {"pause-options", true, "options opened from the pause panel"},
        {"pause-leave", true, "\"Leave this run?\" over the pause panel"},
        {"revive", true, "revive offer with its countdown"},
        {"gameover", true, "game-over panel"},
        {"ad", true, "the advertisement overlay"},
        {"noad", true, "notice: no advertisement available"},
        {"nonet", true, "notice: no internet connection"},
        {"wave", true, "wave mode with its banner"},
    };
    return kPanels;
}

// Seventy frames: the second step thirty frames on, then the level-up's half-second freeze and
// the panels' opening have played out.
DevPanelFrames DevPanelSchedule(std::optional<int> frames) {
    constexpr uint64_t kSettle = 70;
    // Asking for frame 100 opens at 30; asking for 50 would give -20, so it opens at 1. The signed
    // 64-bit subtraction lets the result go below zero before the clamp.
    if (frames) return {uint64_t(std::max<int64_t>(1, int64_t(*frames) - int64_t(kSettle))), uint64_t(*frames)};
    return {30, 30 + kSettle};
}

const DevPanel* FindDevPanel(const std::string& name) {
    // The match is exact, and the pointer goes into the static table, so it stays valid for the
    // whole run.
    for (const DevPanel& p : DevPanels())
        if (p.name == name) return &p;
    return nullptr;
}

std::unique_ptr<ScratchFolder> PrepareDevPanel(const DevPanel& panel, std::string& error) {
    auto copies = std::make_unique<ScratchFolder>();
    // Copied while the data folder is still the player's; on failure the folder setting is left as
    // it was.
    if (!copies->CopyFilesFrom(platform::PersistentDataPath(), error)) return nullptr;
    platform::SetDataFolder(copies->path());
    if (panel.name == "wave") SetRunMode(RunMode::Waves);
    return copies;
}

bool OpenDevPanel(platform::Engine& engine, const DevPanel& panel, int step) {
    const std::string& n = panel.name;
    if (step == 1 && n == "ad") {
        auto* gm = GameManager::instance();
        if (!gm) return false;
        // Step 0 asked for an ad with a 0.1 s load delay, and the thirty frames since then give it
        // time to arrive.
        gm->ShowAd(GameManager::RewardType::Reroll);
        return true;
    }
    if (step == 1) {
        // The level-up panel is up by now: open the pop-up of the owned starting spell.
        if (n != "upgrade") return true;
        auto* manager = engine.FindObjectOfType<SpellManager>(true);
        auto* panelLogic = engine.FindObjectOfType<SpellButton>(true);
        // Checked before anything is changed; front() below needs a non-empty list.
        if (!manager || !panelLogic || !panelLogic->UpgradeUI || manager->unlockedAbilities.empty()) return false;
        // No card is clicked here, so the selection is set by hand, object and record together,
        // before the pop-up is opened.
        manager->selectedAbilityObj = manager->unlockedAbilities.front();
        manager->selectedAbilitySO = SpellManager::RecordOf(manager->selectedAbilityObj);
        panelLogic->UpgradeUI->SetActive(true);
        panelLogic->UpgradeSkillPopUp();
        return true;
    }
    if (step != 0) return true;
    if (!panel.inGame) {
        auto* menu = engine.FindObjectOfType<MainMenu>(true);
        if (!menu) return false;
        if (n == "menu") return true;
        if (n == "options") {
            menu->ShowOptions();
            return true;
        }
        if (n == "loading") {
            // The loading screen is posed by hand with no scene load; a missing piece is skipped
            // and still counts as success.
            if (menu->mainMenu) menu->mainMenu->SetActive(false);
            if (menu->loadingScreen) menu->loadingScreen->SetActive(true);
            if (menu->loadingSlider) menu->loadingSlider->SetValueWithoutNotify(0.6f);
            return true;
        }
        // The remaining names are the shop's, and plain "shop" needs nothing after this but the
        // two null checks.
        menu->ShowUpgradeMenu();
        auto* shop = engine.FindObjectOfType<UpgradeManager>(true);
        auto* save = SaveManager::instance();
        if (!shop || !save) return false;
        if (n == "shop-utilities") shop->UtilitiesUpgradeShow();
        if (n == "shop-buy" || n == "shop-error") {
            // The gold decides which panel the same DamageUpgrade call leads to: the purchase with
            // 5000, the error with 0.
            save->totalGold = n == "shop-buy" ? 5000 : 0;
            shop->DamageUpgrade();
        }
        return true;
    }
    // The scene itself is the picture; PrepareDevPanel has already chosen the wave mode.
    if (n == "hud" || n == "wave") return true;
    if (n == "levelup" || n == "upgrade") {
        auto* levels = LevelSystem::Instance();
        if (!levels) return false;
        // Asks for just the missing experience: with 100 needed and 30 held, 70.
        levels->AddExperience(levels->neededXP - levels->totalXP);
        return true;
    }
    if (n == "pause" || n == "skilltree" || n == "skilltree-dark" || n == "pause-options" || n == "pause-leave") {
        auto* pause = engine.FindObjectOfType<PauseMenu>(true);
        if (!pause) return false;
        // The pause panel comes first because the leave question and the options are opened from
        // it below.
        if (n == "pause" || n == "pause-options" || n == "pause-leave") pause->Pause();
        else pause->ShowSkillTree();
        if (n == "pause-leave") pause->AskToLeave();
        if (n == "pause-options") pause->ShowOptions();
        // A missing tree, tab or button leaves the page that ShowSkillTree opened, and the result
        // is still true.
        if (n == "skilltree-dark")
            if (auto* tree = engine.FindObjectOfType<SkillTreeUI>(true))
                if (auto* tab = tree->object().FindChild("DarkTab"))
                    if (auto* b = tab->GetComponent<platform::Button>()) b->Click();  // page and tab looks
        return true;
    }
    if (n == "revive" || n == "gameover") {
        auto* screen = GameOverScreen::Instance();
        if (!screen) return false;
        if (n == "revive") {
            screen->ShowReviveUI();
        } else {
            // A damage table to look at, with the widest names and values the game can show.
            static SpellRecord samples[3];
            const std::pair<const char*, float> rows[] = {{"Lightning Shield", 999900}, {"Chain Lightning", 137200}, {"Fireball", 4200}};
            // The samples are static, so the addresses handed over here stay valid after this call
            // returns.
            for (size_t i = 0; i < 3; ++i) RunStats::Damage(&samples[i], rows[i].first, rows[i].second);
            screen->ShowGameOverUI();
        }
        return true;
    }
    if (n == "ad") {
        // A sure and quick fill, shown at the next step.
        auto* mediation = engine.FindObjectOfType<platform::SimulatedMediation>(true);
        auto* ads = AdManager::instance();
        if (!mediation || !ads) return false;
        mediation->settings.failRate = 0;
        mediation->settings.loadDelay = 0.1f;
        mediation->LoadRewarded(ads->rewardAdID);
        return true;
    }
    if (n == "noad" || n == "nonet") {
        auto* gm = GameManager::instance();
        // Without a GameManager the notice is null too, so one check covers both.
        platform::SceneObject* notice = gm ? (n == "noad" ? gm->NoADUI : gm->NoADNetworkUI) : nullptr;
        if (!notice) return false;
        notice->SetActive(true);
        return true;
    }
    return false;
}

}  // namespace hexfall
