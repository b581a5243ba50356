#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>
#include "game/RunHolds.h"
#include "game/RunSetup.h"
#include "game/RunStats.h"
#include "meta/DailyRecords.h"
#include "meta/SaveFile.h"
#include "support/FullDisk.h"
#include "scenes/MainMenuScene.h"
#include "platform/ui/UIRect.h"
#include "platform/render/TextCache.h"
#include "spells/SpellLibrary.h"
#include "spells/SpellRecord.h"
#include "support/HeadlessVideo.h"
#include "support/GameSceneRig.h"
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using test::HeroRig;

// The spread is drawn once per run from [0.88, 1.12] off a branch of the shared generator: over
// many runs it spans the range, and the shared generator's own draws go on as if it were not there.
TEST(GameOverScreen, PayoutSpreadSpansTwelvePercentAndLeavesTheSharedDrawsAlone) {
    float lo = 2, hi = 0;
    for (uint64_t seed = 1; seed <= 4000; ++seed) {
        platform::RandomGenerator shared(seed), untouched(seed);
        float f = GameOverScreen::DrawPayoutFactor(shared);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_EQ(shared.NextU32(), untouched.NextU32()) << seed;
    }
    EXPECT_GE(lo, 0.88f);
    EXPECT_LE(hi, 1.12f);
    EXPECT_LT(lo, 0.881f) << "the whole range is drawn";
    EXPECT_GT(hi, 1.119f);
}

TEST(GameOverScreen, RewardIsTheSurvivalTimeVariedByTwelvePercentTimesGoldIncome) {
    struct Case { int level; float lo, hi; };
    const Case cases[] = {{0, 264, 336}, {5, 330, 420}};
    for (const auto& c : cases) {
        HeroRig rig([&](SaveManager& s) { s.goldIncomeUpgradeLevel = c.level; });
        auto& screen = rig.screen();
        rig.timer().timeDuration = 300;
        float r = screen.CalculateReward();
        EXPECT_EQ(screen.CalculateReward(), r) << "one spread for the whole run";
        EXPECT_GE(r, c.lo - 1e-3f);
        EXPECT_LE(r, c.hi + 1e-3f);

        // Paid as a whole number and added to the gold.
        rig.save().totalGold = 50;
        screen.ShowGameOverUI();
        int paid = std::stoi(screen.rewardText->text);
        EXPECT_EQ(paid, int(screen.resultGold));
        EXPECT_EQ(paid, screen.GoldFor(300));
        EXPECT_GE(paid, int(c.lo));
        EXPECT_LE(paid, int(c.hi));
        EXPECT_EQ(rig.save().totalGold, 50 + paid);

    }
    // Gold near the top sticks there instead of wrapping round to a loss (a run pays once, so a fresh one).
    HeroRig rig;
    rig.timer().timeDuration = 300;
    rig.save().totalGold = INT32_MAX - 10;
    rig.screen().ShowGameOverUI();
    EXPECT_EQ(rig.save().totalGold, INT32_MAX);
}

// The gold on the HUD is the gold paid: the hero falls, the revive is declined with a tap, and
// the game-over panel pays the number the tally showed.
TEST(GameOverScreen, PaysTheGoldTheHudShowed) {
    for (float clock : {95.5f, 341.7f, 501.2f}) {
        test::GameSceneRig rig;
        rig.Run(1);
        rig.timer().timeDuration = clock;
        rig.Frame();
        RunStats* stats = RunStats::Registered();
        ASSERT_NE(stats, nullptr);
        const std::string shown = stats->goldText->text;
        rig.HeroFalls();
        rig.Run(0.1f);
        ASSERT_TRUE(rig.screen().ReviveUI->activeSelf());
        rig.Tap(rig.Named("NoThanksButton"));
        ASSERT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        EXPECT_EQ(rig.screen().rewardText->text, shown) << clock;
        EXPECT_NE(rig.screen().payoutFactor, 1.0f) << "the spread is in both";
    }
}

// The panel's rows from the title down to the gold, as laid out: each one that shows something
// follows the one above it closely, with no empty line between them.
void ExpectNoEmptyLine(GameOverScreen& screen) {
    struct Row { std::string name; float top, bottom; };
    std::vector<Row> shown;
    for (const char* name : {"Title", "TimeCaption", "Score", "BestCaption", "BestScore", "Summary", "GoldRow"}) {
        platform::SceneObject* row = screen.panel->FindChild(name);
        ASSERT_NE(row, nullptr) << name;
        if (!row->activeInHierarchy()) continue;
        auto* label = row->GetComponent<platform::TextLabel>();
        if (label && label->text.empty()) continue;  // active, but it draws nothing
        auto* r = row->GetComponent<platform::UIRect>();
        shown.push_back({name, r->rectMin.y + r->rectSize.y, r->rectMin.y});
    }
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1].bottom - shown[i].top, 40.0f) << "a gap between " << shown[i - 1].name << " and " << shown[i].name;
}

TEST(GameOverScreen, ShowsTheBestTimeFromBeforeTheRunThenRecordsIt) {
    {
        HeroRig rig;
        rig.timer().timeDuration = 95.5f;
        rig.timer().DisplayTime(95.5f);
        rig.screen().ShowGameOverUI();
        EXPECT_EQ(rig.screen().scoreText->text, "01:35");
        EXPECT_EQ(rig.screen().bestCaptionText->text, "NEW BEST!");
        EXPECT_EQ(rig.screen().bestScoreText->text, "") << "no best before the first run";
        ExpectNoEmptyLine(rig.screen());
        EXPECT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        EXPECT_FALSE(rig.ctx.controlCanvas->activeSelf());
    }
    PlayerData_Storage stored;
    ASSERT_TRUE(LoadSave(stored));
    EXPECT_FLOAT_EQ(stored.bestScore, 95.5f);
    int goldAfterFirst = stored.totalGold;
    EXPECT_GT(goldAfterFirst, 0);
    {
        HeroRig rig({}, /*wipeSave=*/false);
        rig.timer().timeDuration = 40;
        rig.timer().DisplayTime(40);
        rig.screen().ShowGameOverUI();
        EXPECT_EQ(rig.screen().scoreText->text, "00:40");
        EXPECT_EQ(rig.screen().bestCaptionText->text, "Best time");
        EXPECT_EQ(rig.screen().bestScoreText->text, "01:35");
        ExpectNoEmptyLine(rig.screen());
    }
    ASSERT_TRUE(LoadSave(stored));
    EXPECT_FLOAT_EQ(stored.bestScore, 95.5f) << "a shorter run keeps the best";
    EXPECT_GT(stored.totalGold, goldAfterFirst);
    {
        HeroRig rig({}, /*wipeSave=*/false);
        rig.timer().timeDuration = 130;
        rig.screen().ShowGameOverUI();
        EXPECT_EQ(rig.screen().bestCaptionText->text, "NEW BEST!");
        EXPECT_EQ(rig.screen().bestScoreText->text, "previous 01:35");
        ExpectNoEmptyLine(rig.screen());
    }
    ASSERT_TRUE(LoadSave(stored));
    EXPECT_FLOAT_EQ(stored.bestScore, 130);
}

// The summary lists the spells by damage, folds what does not fit into one line, and the panel
// shrinks to the rows in use, so no gap opens above the buttons.
TEST(GameOverScreen, SummaryListsTalliesAndDamageAndFitsThePanelToIt) {
    struct Case { int spells; size_t rows; const char* last; };
    // Eight spells fill six rows: the five strongest by name and one line for the remaining three.
    const Case cases[] = {{0, 0, ""}, {2, 2, "Second"}, {8, 6, "Other spells"}};
    // The height carries over from case to case, so the cases must stay in order of rising row
    // count.
    float lastHeight = 0;
    for (const auto& c : cases) {
        HeroRig rig;
        auto* stats = RunStats::Registered();
        ASSERT_NE(stats, nullptr);
        // Sized once and never grown, because the statistics are handed pointers to these elements
        // and a reallocation would move them.
        std::vector<SpellRecord> records(size_t(c.spells));
        for (int i = 0; i < c.spells; ++i) {
            records[size_t(i)].abilityName = i == 0 ? "First" : i == 1 ? "Second" : "Spell" + std::to_string(i);
            // Damage falls by 100 per spell, so the order by damage is the order of the index and
            // the expected names are known.
            RunStats::Damage(&records[size_t(i)], records[size_t(i)].abilityName.c_str(), float(1000 - 100 * i));
        }
        RunStats::Kill(false);
        // A boss also counts as a kill, hence two kills and one boss.
        RunStats::Kill(true);
        auto& screen = rig.screen();
        screen.ShowGameOverUI();
        EXPECT_EQ(screen.summaryText->text, "Level 1   Kills 2   Bosses 1");
        size_t shown = 0;
        for (auto& line : screen.damageLines) shown += line.row->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.rows);
        EXPECT_EQ(screen.damageCaption->activeSelf(), c.rows > 0);
        if (c.rows > 0) {
            EXPECT_EQ(screen.damageLines[0].name->text, "First");
            EXPECT_EQ(screen.damageLines[c.rows - 1].name->text, c.last);
        }
        if (c.spells == 8) {
            // 1000 of 5200 in all; the last line sums the three smallest (500 + 400 + 300).
            EXPECT_EQ(screen.damageLines[0].value->text, "1000  19%");
            // At 1200 this line outweighs the top spell's 1000 and still comes last, so the folded
            // line takes no part in the ordering. 1200 / 5200 is 23.08 percent, shown as 23.
            EXPECT_EQ(screen.damageLines[5].value->text, "1200  23%");
        }
        float height = screen.panel->GetComponent<platform::UIRect>()->size.y;
        EXPECT_GT(height, lastHeight) << "more rows, a taller panel";
        EXPECT_LE(height, 1920.0f);
        lastHeight = height;
    }
}

// Each damage line holds the widest spell name beside the widest value, measured with the
// game's own font, and the columns stay apart and inside the panel.
TEST(GameOverScreen, TheWidestSpellNameFitsBesideTheWidestValue) {
    HeroRig rig;
    SpellLibrary library = SpellLibrary::Load();
    ASSERT_FALSE(library.records().empty());
    SpellRecord sample;
    // A single source of damage makes its share 100 percent, the longest a share can be, and
    // 999900 is shortened to 999.9k.
    RunStats::Damage(&sample, "x", 999900);
    auto& screen = rig.screen();
    screen.ShowGameOverUI();
    const auto& line = screen.damageLines[0];
    ASSERT_EQ(line.value->text, "999.9k  100%");
    auto rectOf = [](platform::TextLabel* l) { return l->object().GetComponent<platform::UIRect>(); };
    auto* name = rectOf(line.name);
    auto* value = rectOf(line.value);
    auto* panel = screen.panel->GetComponent<platform::UIRect>();
    // Minimum plus size is the right edge, so the name column has to end before the value column
    // begins.
    EXPECT_LE(name->rectMin.x + name->rectSize.x, value->rectMin.x) << "the columns stay apart";
    EXPECT_GE(name->rectMin.x, panel->rectMin.x + 30);
    EXPECT_LE(value->rectMin.x + value->rectSize.x, panel->rectMin.x + panel->rectSize.x - 30);

    std::string dataDir = platform::GameDataDir();
    testsupport::SoftwareTarget target;
    SDL_Renderer* renderer = target.renderer;
    ASSERT_NE(renderer, nullptr);
    {
        // The inner block ends the cache while its renderer still exists and before the data
        // folder is put back.
        platform::TextCache cache(renderer);
        ASSERT_TRUE(cache.fontsAvailable());
        auto width = [&](const platform::TextLabel* l, const std::string& text) {
            platform::TextStyle st;
            st.text = text;
            st.pixelSize = int(l->fontSize);
            st.bold = l->bold;
            // The outline adds its width on both the left and the right of the measured text.
            return float(cache.Get(st).width) + 2 * l->outlineWidth;
        };
        std::string widest;
        float widestWidth = 0;
        // Every name in the library is measured, so a new spell with a longer name is covered
        // without changing the test; the failure message names the widest.
        for (const auto& r : library.records())
            if (float w = width(line.name, r->abilityName); w > widestWidth) {
                widestWidth = w;
                widest = r->abilityName;
            }
        EXPECT_LE(widestWidth, name->rectSize.x) << widest;
        EXPECT_LE(width(line.value, line.value->text), value->rectSize.x);
    }
    platform::SetGameDataDir(dataDir);
}

TEST(GameOverScreen, CountdownRunsInRealSecondsThenEndsTheRun) {
    HeroRig rig;
    rig.Run(10);
    auto& screen = rig.screen();
    rig.player().PlayerTakeDamage(500);
    ASSERT_TRUE(screen.ReviveUI->activeSelf());
    float clock = rig.timer().timeDuration;
    // The list starts with the text already on screen, then gains an entry each time the text
    // changes, stamped with real time.
    std::vector<std::pair<std::string, double>> shown{{screen.counDownText->text, rig.engine.realtimeSinceStartup()}};
    // 720 frames are 12 s, well past the nine-second offer, so an extra tick or a second ending
    // would show up as well.
    for (int i = 0; i < 60 * 12; ++i) {
        rig.engine.Step(test::kFrame);
        if (screen.counDownText->text != shown.back().first)
            shown.push_back({screen.counDownText->text, rig.engine.realtimeSinceStartup()});
        // Frame index 530 is the 531st step, about 8.85 s in, so the panel must still be hidden.
        if (i == 60 * 9 - 10) { EXPECT_FALSE(screen.GameOverScreenObj->activeSelf()) << "not before the end"; }
    }
    ASSERT_EQ(shown.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shown[size_t(i)].first, std::to_string(9 - i));
        // A change is noticed only on a frame boundary, so the gap between two may differ from one
        // second by a frame or so.
        if (i > 0) { EXPECT_NEAR(shown[size_t(i)].second - shown[size_t(i - 1)].second, 1.0, 1.5 * test::kFrame); }
    }
    EXPECT_TRUE(screen.GameOverScreenObj->activeSelf());
    EXPECT_FALSE(screen.ReviveUI->activeSelf());
    EXPECT_EQ(rig.timer().timeDuration, clock) << "the clock is frozen meanwhile";
    // Exactly one save shows that the run ended once, although frames went on after the countdown
    // reached zero.
    EXPECT_EQ(platform::Log::Count("Data Saved"), 1u);
}

// A full disk at game over: the run's gold waits to be saved and is written at the next
// chance, and the player hears of it once.
TEST(GameOverScreen, AFullDiskAtGameOverKeepsTheRunsGoldUntilItCanBeSaved) {
    HeroRig rig([](SaveManager& s) {
        s.totalGold = 100;
        s.Save();
    });
    const std::string path = SaveStorePath();
    ASSERT_EQ(ReadSaveFile(path).value().totalGold, 100);
    int32_t expected = 0;
    {
        testing_support::FullDisk full;
        platform::Log::Clear();
        rig.Run(10);
        rig.player().PlayerTakeDamage(500);
        rig.Run(12);  // the revive offer runs out: game over
        auto& screen = rig.screen();
        ASSERT_TRUE(screen.GameOverScreenObj->activeSelf());
        expected = 100 + int32_t(screen.resultGold);
        ASSERT_GT(expected, 100);
        EXPECT_EQ(rig.save().totalGold, expected);
        EXPECT_EQ(ReadSaveFile(path).value().totalGold, 100) << "the old save is intact";
        size_t failed = 0;
        for (const auto& l : platform::Log::Lines()) {
            std::string lower = l.text;
            for (char& ch : lower) ch = char(std::tolower((unsigned char)ch));
            failed += lower.find("save failed") != std::string::npos;
        }
        EXPECT_EQ(failed, 1u) << "logged once";

        SaveManager& save = rig.save();
        ASSERT_TRUE(save.errorPanel->activeSelf()) << "the player is told";
        EXPECT_EQ(save.errorText->text, "Progress is waiting\nto be saved.");
        rig.Run(6);
        ASSERT_FALSE(save.errorPanel->activeSelf());
        save.Save();  // the next save point, still full
        EXPECT_FALSE(save.errorPanel->activeSelf()) << "told once, not at every try";

        // Back to the menu: the new save manager gets the run's gold, not the file's.
        auto* menu = CreateSaveManager(rig.engine, LoadShopPrices());
        EXPECT_EQ(menu->totalGold, expected);
        EXPECT_FALSE(menu->errorPanel->activeSelf());
        EXPECT_EQ(ReadSaveFile(path).value().totalGold, 100);
        // What the next process would find on disk.
        auto nextStart = LoadSaveWithRecovery(path);
        EXPECT_EQ(nextStart.source, SaveSource::Pending);
        ASSERT_TRUE(nextStart.data);
        EXPECT_EQ(nextStart.data->totalGold, expected);
    }
    // Space again: the exit's retry stores it.
    EXPECT_TRUE(RetryPendingSave());
    EXPECT_EQ(ReadSaveFile(path).value().totalGold, expected);
    EXPECT_EQ(LoadSaveWithRecovery(path).source, SaveSource::MainFile);
}

// Progress left waiting is stored at the next start, once there is room.
TEST(GameOverScreen, GoldLeftWaitingIsSavedAtTheNextStart) {
    HeroRig rig;
    {
        testing_support::FullDisk full;
        rig.timer().timeDuration = 300;
        rig.screen().ShowGameOverUI();
    }
    const int32_t gold = rig.save().totalGold;
    ASSERT_GT(gold, 0);
    EXPECT_FALSE(ReadSaveFile(SaveStorePath()).ok()) << "a first save that failed";
    auto* next = CreateSaveManager(rig.engine, LoadShopPrices());
    EXPECT_EQ(next->totalGold, gold);
    EXPECT_EQ(ReadSaveFile(SaveStorePath()).value().totalGold, gold) << "written as it loaded";
}

TEST(GameOverScreen, StoppingTheCountdownAtThreeKeepsTheRunGoing) {
    HeroRig rig;
    auto& screen = rig.screen();
    rig.player().PlayerTakeDamage(500);
    while (screen.counDownText->text != "3") rig.engine.Step(test::kFrame);
    // The revive's part: stop the countdown and hide the offer.
    rig.engine.StopRoutine(screen.CountDownRoutine);
    screen.ReviveUI->SetActive(false);
    // Six seconds is twice what was left on the count, so a countdown still running would have
    // ended the run by now.
    rig.Run(6);
    EXPECT_EQ(screen.counDownText->text, "3");
    EXPECT_FALSE(screen.GameOverScreenObj->activeSelf());
    EXPECT_EQ(platform::Log::Count("Data Saved"), 0u);

    // The next offer counts from 9 again.
    screen.ShowReviveUI();
    EXPECT_EQ(screen.counDownText->text, "9");
    // Slightly more than a second, enough for exactly one tick from 9 to 8. A leftover of the
    // first countdown would disturb that number.
    rig.Run(1.02f);
    EXPECT_EQ(screen.counDownText->text, "8");
}

}  // namespace
}  // namespace hexfall

namespace hexfall {
namespace {

struct DailySetupGuard {
    explicit DailySetupGuard(const RunSetup& s) { SetRunSetup(s); }
    ~DailySetupGuard() { SetRunSetup(RunSetup{}); }
};

// A daily challenge on a save with health and the revive bought: the hero has its bare health,
// the killing blow goes straight to game over (no revive offered, nothing held for one), the
// gold is paid, and the attempt goes into the day's record: the first finished is the ranked
// one, a longer second is the best; the panel measures each against the day's best before it.
// The save keeps what was bought.
TEST(GameOverScreen, ADailyRunHasNoUpgradesNoReviveAndRecordsItsAttempts) {
    const std::string day = "2027-01-02";
    DailySetupGuard guard(RunSetup::Daily(DailyDate{2027, 1, 2}, true));
    test::ResetGlobals();
    std::remove(DailyRecords::DefaultPath().c_str());
    std::remove((DailyRecords::DefaultPath() + ".bak").c_str());
    PlayerData_Storage bought;
    bought.healthUpgradeLevel = 5;
    bought.ownRevive = 2;
    bought.totalGold = 10;
    ASSERT_TRUE(StoreSave(bought));
    struct Attempt { float survived; const char* caption; const char* best; };
    const Attempt attempts[] = {{150, "NEW BEST!", ""}, {240, "NEW BEST!", "previous 02:30"}, {200, "Best today", "04:00"}};
    for (const auto& [survived, caption, best] : attempts) {
        HeroRig rig({}, false);
        EXPECT_EQ(rig.player().EffectiveMaxHealth(), test::kRigMaxHealth);
        rig.timer().timeDuration = survived;
        rig.player().PlayerTakeDamage(500);
        EXPECT_FALSE(rig.screen().ReviveUI->activeSelf());
        EXPECT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        EXPECT_FALSE(rig.engine.holds().IsHeld(holds::kReviveOffer));
        EXPECT_GT(std::stoi(rig.screen().rewardText->text), 0) << "pays like any run";
        EXPECT_EQ(rig.screen().bestCaptionText->text, caption) << survived;
        EXPECT_EQ(rig.screen().bestScoreText->text, best) << survived;
    }
    DailyRecords records(DailyRecords::DefaultPath());
    const DailyRecord* record = records.Find(day);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->attempts, 3);
    ASSERT_TRUE(record->ranked && record->best);
    EXPECT_EQ(record->ranked->time, 150.0f);
    EXPECT_EQ(record->best->time, 240.0f);
    EXPECT_EQ(record->best->replay, "");
    PlayerData_Storage after;
    ASSERT_TRUE(LoadSave(after));
    EXPECT_EQ(after.healthUpgradeLevel, 5);
    EXPECT_EQ(after.ownRevive, 2);
    EXPECT_GT(after.totalGold, 10);
}

}  // namespace
}  // namespace hexfall
