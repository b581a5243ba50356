/*
 * Drives the real main menu scene, held by MenuRig over a scratch data folder, and checks what the
 * player sees and what the next run is given. Tests act through a button's Click, a direct panel
 * call, or mouse and key events from PlayerInput, then read label texts, panel flags, the save or
 * the run setup. Simulated input goes between platform::Input::BeginFrame and an engine Step. The
 * run mode and run setup are globals that outlive a rig, so the tests that change them start from
 * a known value and leave a neutral one behind. The daily tests replace the card's clock, so dates
 * and countdowns do not depend on when they run.
 */
#include <gtest/gtest.h>
#include "meta/MenuRig.h"
#include "meta/SaveDefaults.h"
#include "meta/SaveStore.h"
#include "support/GameSceneRig.h"
#include <filesystem>
#include "platform/core/Content.h"
#include "game/RunMode.h"
#include "game/RunSetup.h"
#include "meta/DailyCard.h"
#include "meta/DailyRecords.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessVideo.h"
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
    // The mode is global and may hold whatever an earlier test chose, so it is set before the menu
    // reads it for its first caption.
    SetRunMode(RunMode::Timed);
    {
        // The inner block ends this rig before the second menu is built. The second one has its
        // own scratch folder, so the caption it shows can come only from the global mode.
        MenuRig rig;
        auto* button = rig.menu().mainMenu->FindChild("ModeButton");
        ASSERT_NE(button, nullptr);
        auto* caption = button->GetChild(0)->GetComponent<platform::TextLabel>();
        EXPECT_EQ(caption->text, "MODE: SURVIVAL");
        EXPECT_GE(button->GetComponent<platform::UIRect>()->size.y, 140);
        auto* line = rig.menu().mainMenu->FindChild("ModeDescription")->GetComponent<platform::TextLabel>();
        EXPECT_EQ(line->text, ModeDescription(RunMode::Timed));
        // The loop below compares the label with ModeDescription itself, which would still pass if
        // two modes shared one text. These checks rule that out for the pairs they name.
        EXPECT_NE(ModeDescription(RunMode::Timed), ModeDescription(RunMode::Waves));
        EXPECT_NE(ModeDescription(RunMode::Daily), ModeDescription(RunMode::Timed));
        EXPECT_NE(ModeDescription(RunMode::Horde), ModeDescription(RunMode::Timed));
        EXPECT_NE(ModeDescription(RunMode::Horde), ModeDescription(RunMode::Waves));
        auto* click = button->GetComponent<platform::Button>();
        // One row per click, starting from Timed. The fourth click comes round to Timed again, and
        // the fifth leaves Waves chosen, which is the mode the second rig has to show.
        const struct {
            RunMode mode;
            const char* text;
        } after[] = {{RunMode::Waves, "MODE: WAVES"},
                     {RunMode::Daily, "MODE: DAILY"},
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
    // Puts the global back, so that a later test does not start in Waves.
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

    // The save has to be stored before the scene is built, since the labels are checked without
    // any further refresh. An ASSERT leaves only this lambda: if the store fails, the rig is still
    // built and the text checks below fail as well.
    MenuRig rig(false, [](MenuRig&) {
        SetSaveFolder("");
        PlayerData_Storage d = MakeDefaultPlayerData(LoadShopPrices());
        d.totalGold = 5000;
        d.bestScore = 333.7f;
        ASSERT_TRUE(StoreSave(d));
    });
    EXPECT_EQ(rig.menu().goldText->text, "5000");
    // Whole seconds are cut, not rounded: 333.7 is 5 minutes and 33.7 seconds, shown as 05:33
    // where rounding would give 05:34.
    EXPECT_EQ(rig.menu().bestTimeText->text, "BEST 05:33");

    PlayerInput input(rig.engine);
    // Press and release land in the same input frame, and the single Step afterwards lets the UI
    // handle both. The point is worked out anew on each tap, because the panels change between
    // taps.
    auto tap = [&](platform::SceneObject* o) {
        platform::Vec2 p = input.PointOn(o);
        platform::Input::BeginFrame();
        input.Mouse(SDL_MOUSEBUTTONDOWN, p);
        input.Mouse(SDL_MOUSEBUTTONUP, p);
        rig.engine.Step(kFrame);
    };
    tap(rig.engine.Find("UpgradesButton"));
    // The price is read before the tap because the save's cost belongs to the current level. Read
    // afterwards, it could be the next level's price, and the gold expected at the end would be
    // wrong.
    int32_t price = rig.save().damageUpgradeCost;
    tap(&rig.shop().damageUpgradeButton->object());
    // Stops here if the tap bought nothing, since the gold check below would then fail for a
    // misleading reason.
    ASSERT_EQ(rig.save().damageUpgradeLevel, 1);
    tap(rig.engine.Find("BackButton"));
    EXPECT_TRUE(rig.menu().mainMenu->activeSelf());
    // Read only once the main panel is back, so it does not matter whether the label follows the
    // purchase or the return.
    EXPECT_EQ(rig.menu().goldText->text, std::to_string(5000 - price));
}

TEST(MainMenu, StartsTheClockWhenARunLeftItStopped) {
    // The rig takes a "pause" hold on the engine before it loads the menu. A time scale of 1 after
    // that load shows that the hold no longer stops the clock.
    MenuRig rig(/*fromStoppedRun=*/true);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
}

// The shop replaces the main panel, while the options open on top of whichever of the two is
// showing. So closing the options over the shop must not bring the main panel back, and opening
// the shop must close options that are still open.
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
    // The state carries over from row to row, so moving or removing a row changes what the later
    // ones test.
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
    // A copy taken before the click, so the loop below covers the children that were there when
    // Play was pressed.
    std::vector<platform::SceneObject*> children = menu.object().children();
    ASSERT_FALSE(children.empty());
    // Through the play button, as the player does.
    auto* play = menu.mainMenu->FindChild("PlayButton")->GetComponent<platform::Button>();
    ASSERT_TRUE(play->Click());
    EXPECT_TRUE(loading->activeInHierarchy());
    // The loading screen is active while all of these are off, so it cannot be a direct child of
    // the menu object. If it were, hiding the menu would hide it too.
    for (auto* c : children) EXPECT_FALSE(c->activeSelf()) << c->name;

    // Reads the bar after each frame's routines, the last moment before a scene switch.
    struct BarWatcher : platform::Behaviour {
        platform::Slider* bar = nullptr;
        // Points at a local of the test, so the last value can still be read after the scene
        // switch, when the watcher itself may be gone.
        float* seen = nullptr;
        void OnAfterFrame() override { *seen = bar->value(); }
    };
    // -1 is not a full bar: if the watcher never runs, the final check for 1.0 fails instead of
    // passing by chance.
    float last = -1;
    auto* watcher = rig.engine.CreateObject("BarWatcher")->AddComponent<BarWatcher>();
    watcher->bar = slider;
    watcher->seen = &last;
    int frames = 0;
    // The limit of 600 frames is ten seconds of game time at 1/60 s a frame. A load that never
    // finishes then fails the test instead of hanging it.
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
    // Checked before the click, so that a flag already set cannot make the test pass.
    EXPECT_FALSE(rig.engine.quitRequested);
    rig.menu().mainMenu->FindChild("QuitButton")->GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(rig.engine.quitRequested);
}

TEST(MainMenu, ShopPricesComeFromContentWithDefaultsForMissingKeys) {
    testing_support::TempDir data;
    std::filesystem::create_directories(data.path() + "/content");
    // The game data folder is a process-wide setting. The old path is kept and put back at the
    // end, or later tests would read their content from this scratch folder.
    std::string old = platform::GameDataDir();
    platform::SetGameDataDir(data.path());
    testing_support::WriteText(data.path() + "/content/hero.toml", "[prices]\ndamage = 300\nrevive = 2000\n");
    SaveDefaults p = LoadShopPrices();
    EXPECT_EQ(p.damageUpgradeCost, 300);
    EXPECT_EQ(p.reviveUpgradeCost, 2000);
    // The file has no luck key, so that price alone falls back to the built-in default while the
    // two given keys are used.
    EXPECT_EQ(p.luckUpgradeCost, SaveDefaults{}.luckUpgradeCost);

    // The bad value is on the third line, after the section header and the damage price, which is
    // where the ":3" looked for below comes from.
    testing_support::WriteText(data.path() + "/content/hero.toml", "[prices]\ndamage = 300\nluck = -4\n");
    try {
        LoadShopPrices();
        // Reached only when nothing was thrown; without it, an accepted negative price would slip
        // through the try block unnoticed.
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
    // Each key gets its own rig, because a quit request left by one key would spoil the checks for
    // the other.
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        // Adds the key's name to any failure inside the loop, which would otherwise not tell which
        // of the two keys was at fault.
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
        // Two presses have each closed a panel by now, and neither may have been handled a second
        // time as a request to leave.
        EXPECT_FALSE(rig.engine.quitRequested) << "a key that closed a panel also quit";
        // The third press meets the bare main panel: Back asks to quit, while Escape does nothing
        // there.
        press();
        EXPECT_EQ(rig.engine.quitRequested, key == SDL_SCANCODE_AC_BACK);
    }
}

}  // namespace
}  // namespace hexfall::test

namespace hexfall::test {
namespace {

// 2027-01-02 04:45:09 UTC.
constexpr int64_t kMorning = 1798761600 + 86400 + 4 * 3600 + 45 * 60 + 9;

// Puts the global run setup back in its destructor, so it is restored even when a fatal assertion
// returns from the test early.
struct SetupReset {
    ~SetupReset() { SetRunSetup(RunSetup{}); }
};

// Dereferences the search result unchecked, so it may be used only on a rig whose scene holds a
// DailyCard.
DailyCard& CardOf(MenuRig& rig) { return *rig.engine.FindObjectOfType<DailyCard>(true); }

// The card shows the menu clock's day, the best and ranked times of it from the records, and the
// wait for the next day, a second at a time; at midnight the next day's challenge comes up.
TEST(MainMenuDaily, CardShowsTodayItsBestAndTheCountdownEachSecond) {
    // The records are saved before the scene is built, as if by an earlier session. For 2027-01-02
    // the first attempt is the ranked one, 150 s or 02:30, and the longer second one is the best,
    // 240.5 s shown as 04:00.
    MenuRig rig(false, [](MenuRig&) {
        SetSaveFolder("");
        DailyRecords records(DailyRecords::DefaultPath());
        records.RecordAttempt("2027-01-02", {150, 8, 300, ""}, true);
        records.RecordAttempt("2027-01-02", {240.5f, 11, 500, ""}, true);
        records.RecordAttempt("2027-01-03", {70, 3, 40, ""}, false);
        ASSERT_TRUE(records.Save().ok());
    });
    DailyCard& card = CardOf(rig);
    int64_t t = kMorning;
    // Captures t by reference, so the steps below move the card's time just by assigning to t.
    card.now = [&t] { return t; };
    rig.engine.Step(kFrame);
    EXPECT_EQ(card.dayText->text, "DAILY 2027-01-02");
    EXPECT_EQ(card.bestText->text, "Best 04:00");
    EXPECT_EQ(card.rankedText->text, "Ranked 02:30");
    // From 04:45:09 to midnight is 24:00:00 less 04:45:09, which is 19:14:51.
    EXPECT_EQ(card.countdownText->text, "Next in 19:14:51");
    struct Step { int64_t at; const char* day; const char* best; const char* ranked; const char* countdown; };
    const Step steps[] = {
        {kMorning + 1, "DAILY 2027-01-02", "Best 04:00", "Ranked 02:30", "Next in 19:14:50"},
        {kMorning + 19 * 3600 + 14 * 60 + 50, "DAILY 2027-01-02", "Best 04:00", "Ranked 02:30", "Next in 00:00:01"},
        // Played only the day after, as yesterday's: a best, no ranked attempt.
        {kMorning + 19 * 3600 + 14 * 60 + 51, "DAILY 2027-01-03", "Best 01:10", "Not ranked", "Next in 24:00:00"},
        {kMorning + 2 * 86400, "DAILY 2027-01-04", "Not played yet", "", "Next in 19:14:51"},
    };
    // The second step is 23:59:59, one second before the change of day. One second later the card
    // shows the next day with a full 24:00:00, never 00:00:00. The last step is a day without
    // records, where the ranked line is empty.
    for (const auto& s : steps) {
        t = s.at;
        rig.engine.Step(kFrame);
        EXPECT_EQ(card.dayText->text, s.day) << s.at;
        EXPECT_EQ(card.bestText->text, s.best) << s.at;
        EXPECT_EQ(card.rankedText->text, s.ranked) << s.at;
        EXPECT_EQ(card.countdownText->text, s.countdown) << s.at;
    }
}

// PLAY in the daily mode plays today's challenge (ranked, its seed, no shop levels), YESTERDAY
// plays the day before's (unranked), and PLAY in another mode drops the day's seed again; by
// real taps.
TEST(MainMenuDaily, PlayAndYesterdaySettleTheRunsSetupFromTheMenuClock) {
    SetupReset reset;
    struct Case { RunMode mode; const char* button; RunSetup expected; };
    // The yesterday button is pressed in Timed mode, so it has to give the daily setup without the
    // daily mode being chosen.
    const Case cases[] = {
        {RunMode::Daily, "PlayButton", RunSetup::Daily({2027, 1, 2}, true)},
        {RunMode::Timed, "YesterdayButton", RunSetup::Daily({2027, 1, 1}, false)},
        {RunMode::Waves, "PlayButton", RunSetup::OfMode(RunMode::Waves)},
        {RunMode::Timed, "PlayButton", RunSetup::OfMode(RunMode::Timed)},
    };
    for (const auto& c : cases) {
        // A daily setup of a date that no case expects, so a button that leaves the setup
        // untouched fails in every row.
        SetRunSetup(RunSetup::Daily({2020, 5, 5}, true));  // what the last run left
        SetRunMode(c.mode);
        MenuRig rig;
        // The rig has already stepped one frame on the card's own clock, so the day must not be
        // one remembered from the time the menu was built.
        CardOf(rig).now = [] { return kMorning; };
        PlayerInput input(rig.engine);
        platform::Vec2 p = input.PointOn(rig.engine.Find(c.button));
        platform::Input::BeginFrame();
        input.Mouse(SDL_MOUSEBUTTONDOWN, p);
        input.Mouse(SDL_MOUSEBUTTONUP, p);
        rig.engine.Step(kFrame);
        EXPECT_TRUE(rig.menu().loadingScreen->activeInHierarchy()) << c.button;
        EXPECT_EQ(CurrentRunSetup(), c.expected) << c.button << " in mode " << int(c.mode);
    }
    // The table compares setups that Daily itself built, so it cannot show what Daily puts in
    // them. These two checks pin the seed to the date and keep the shop levels out.
    EXPECT_EQ(RunSetup::Daily({2027, 1, 2}, true).seed, DailySeed({2027, 1, 2}));
    EXPECT_FALSE(RunSetup::Daily({2027, 1, 2}, true).shopLevelsApplied);
}

// The card's widest texts fit their rows, measured with the game's own font, the rows stay
// clear of the button and inside the card, and the card clears the buttons above it.
TEST(MainMenuDaily, TheCardsWidestTextsFitTheirRows) {
    // The shorter attempt comes first and is ranked, so the two rows show different times: 5998.9
    // s is 99:58 and 5999.9 s is 99:59.
    MenuRig rig(false, [](MenuRig&) {
        SetSaveFolder("");
        DailyRecords records(DailyRecords::DefaultPath());
        records.RecordAttempt("2028-08-28", {5998.9f, 99, 9999, ""}, true);
        records.RecordAttempt("2028-08-28", {5999.9f, 99, 9999, ""}, true);
        ASSERT_TRUE(records.Save().ok());
    });
    DailyCard& card = CardOf(rig);
    card.now = [] { return int64_t(1851033600 + 2); };  // 2028-08-28 00:00:02, "Next in 23:59:58"
    // Refreshes the texts directly, without stepping a frame, so the new clock shows at once.
    card.Refresh();
    ASSERT_EQ(card.bestText->text, "Best 99:59");
    ASSERT_EQ(card.rankedText->text, "Ranked 99:58");
    ASSERT_EQ(card.countdownText->text, "Next in 23:59:58");
    // Runs before any rectangle is read below, so the positions compared belong to the refreshed
    // card.
    if (auto* canvas = platform::Canvas::FindFor(card.object())) canvas->Layout();
    auto rectOf = [](const platform::SceneObject& o) { return o.GetComponent<platform::UIRect>(); };
    auto* cardRect = rectOf(card.object());
    auto* button = rectOf(card.yesterdayButton->object());
    auto* quit = rectOf(*rig.engine.Find("QuitButton"));
    // y grows upwards and rectMin is the lower corner, so the button's bottom edge has to be at or
    // above the card's top edge.
    EXPECT_GE(quit->rectMin.y, cardRect->rectMin.y + cardRect->rectSize.y) << "the card stays under QUIT";

    testsupport::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    platform::TextCache cache(target.renderer);
    ASSERT_TRUE(cache.fontsAvailable());
    // The outline is drawn outside the glyphs on both sides, hence twice its width: a text 200
    // wide with an outline of 2 needs 204.
    auto width = [&](const platform::TextLabel* l) {
        platform::TextStyle st;
        st.text = l->text;
        st.pixelSize = int(l->fontSize);
        st.bold = l->bold;
        return float(cache.Get(st).width) + 2 * l->outlineWidth;
    };
    auto* countdown = rectOf(card.countdownText->object());
    EXPECT_GE(countdown->rectMin.y, button->rectMin.y + button->rectSize.y) << "the countdown is over the button";
    for (platform::TextLabel* row : {card.dayText, card.bestText, card.rankedText, card.countdownText}) {
        auto* r = rectOf(row->object());
        EXPECT_LE(width(row), r->rectSize.x) << row->text;
        // The countdown shares the right-hand column with the button, so only the other three rows
        // have to end before that column starts.
        if (row != card.countdownText) {
            EXPECT_LE(r->rectMin.x + r->rectSize.x, std::min(button->rectMin.x, countdown->rectMin.x)) << row->text;
        }
        EXPECT_GE(r->rectMin.x, cardRect->rectMin.x + 20) << row->text;
        EXPECT_GE(r->rectMin.y, cardRect->rectMin.y) << row->text;
        EXPECT_LE(r->rectMin.y + r->rectSize.y, cardRect->rectMin.y + cardRect->rectSize.y) << row->text;
    }
    auto* caption = card.yesterdayButton->object().GetChild(0)->GetComponent<platform::TextLabel>();
    // The 40 is 20 on each side of the caption, the same margin that the card's edges are checked
    // for.
    EXPECT_LE(width(caption) + 40, button->rectSize.x) << "room either side of YESTERDAY";
    EXPECT_LE(button->rectMin.x + button->rectSize.x, cardRect->rectMin.x + cardRect->rectSize.x - 20);
    auto* line = rig.menu().mainMenu->FindChild("ModeDescription")->GetComponent<platform::TextLabel>();
    // Only the text is swapped in, without changing the global mode, to measure the daily
    // description in the menu's own row.
    line->text = ModeDescription(RunMode::Daily);
    EXPECT_LE(width(line), rectOf(line->object())->rectSize.x);
}

}  // namespace
}  // namespace hexfall::test
