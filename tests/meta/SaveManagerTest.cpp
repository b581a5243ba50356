/*
 * Drives the save manager against a save file on disk and checks what it shows, stores and
 * reports. Creating a manager loads the file and Save writes it, so a second manager, or a direct
 * read of the file, shows what really reached the disk. The log, the save path and
 * SaveManager::instance() are shared by the whole process, so tests that create a manager through
 * the engine call ResetGlobals first. Routines, panels and animations move on only when the engine
 * is stepped, which is why the later tests count frames.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include "meta/SaveDefaults.h"
#include "meta/SaveManager.h"
#include "meta/SaveStore.h"
#include "platform/core/Log.h"
#include "platform/io/FileSync.h"
#include "scenes/HeroContent.h"
#include "scenes/MainMenuScene.h"
#include "platform/render/TextCache.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"
#include "support/FullDisk.h"
#include "support/HeadlessVideo.h"
#include "support/HeroRig.h"

namespace hexfall {
namespace {

// With no save on disk, the costs come from the prices handed to CreateSaveManager, while levels,
// gold and best score start at 0.
TEST(SaveManager, AFreshInstallShowsTheAuthoredPrices) {
    test::ResetGlobals();
    platform::Engine engine;
    auto* s = CreateSaveManager(engine, LoadShopPrices());
    EXPECT_EQ(SaveManager::instance(), s);
    const int costs[] = {s->damageUpgradeCost, s->cooldownUpgradeCost, s->healthUpgradeCost, s->movingSpeedUpgradeCost,
                         s->goldIncomeUpgradeCost, s->expUpgradeCost, s->luckUpgradeCost, s->reviveUpgradeCost};
    // Pairs with costs by position, so both lists must keep the same order. The index printed on
    // failure tells which price is off.
    const int authored[] = {100, 150, 100, 120, 200, 150, 250, 1000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(costs[i], authored[i]) << i;
    const int levels[] = {s->damageUpgradeLevel, s->cooldownUpgradeLevel, s->healthUpgradeLevel, s->movingSpeedUpgradeLevel,
                          s->goldIncomeUpgradeLevel, s->expUpgradeLevel, s->luckUpgradeLevel, s->totalGold};
    for (int v : levels) EXPECT_EQ(v, 0);
    // The one counter that does not start at 0, so it stays out of the loop above.
    EXPECT_EQ(s->ownRevive, 1);
    EXPECT_EQ(s->bestScore, 0);
}

// Round trip through the file: manager a writes, manager b is built afterwards and can know these
// values only from what a stored. Seventeen integers and the float bestScore make up the eighteen
// fields.
TEST(SaveManager, SaveWritesAllEighteenFieldsAndANewManagerReadsThemBack) {
    test::ResetGlobals();
    platform::Engine engine;
    auto* a = CreateSaveManager(engine, {});
    // This list, values and got share one order. A new stored field has to go in at the same index
    // in all three, and the 17 in both loops has to grow with them.
    int32_t* ints[] = {&a->totalGold, &a->luckUpgradeCost, &a->luckUpgradeLevel, &a->reviveUpgradeCost, &a->ownRevive,
                       &a->damageUpgradeCost, &a->damageUpgradeLevel, &a->cooldownUpgradeCost, &a->cooldownUpgradeLevel,
                       &a->healthUpgradeCost, &a->healthUpgradeLevel, &a->movingSpeedUpgradeCost,
                       &a->movingSpeedUpgradeLevel, &a->goldIncomeUpgradeCost, &a->goldIncomeUpgradeLevel,
                       &a->expUpgradeCost, &a->expUpgradeLevel};
    // Values the game can produce, all different where the range allows.
    const int32_t values[] = {9000, 1250, 1, 1003, 2, 1005, 2, 1007, 3, 1009, 4, 1011, 5, 1013, 1, 1015, 3};
    for (int i = 0; i < 17; ++i) *ints[i] = values[i];
    a->bestScore = 95.53f;
    // Set to something other than 0 so that the check on b can tell a field that was left out of
    // the file from one that was written.
    a->playerCooldown = 0.3f;  // authored, not stored
    a->Save();
    EXPECT_EQ(platform::Log::Count("Data Saved"), 1u);

    auto* b = CreateSaveManager(engine, {});
    EXPECT_EQ(SaveManager::instance(), b);
    const int32_t got[] = {b->totalGold, b->luckUpgradeCost, b->luckUpgradeLevel, b->reviveUpgradeCost, b->ownRevive,
                           b->damageUpgradeCost, b->damageUpgradeLevel, b->cooldownUpgradeCost, b->cooldownUpgradeLevel,
                           b->healthUpgradeCost, b->healthUpgradeLevel, b->movingSpeedUpgradeCost,
                           b->movingSpeedUpgradeLevel, b->goldIncomeUpgradeCost, b->goldIncomeUpgradeLevel,
                           b->expUpgradeCost, b->expUpgradeLevel};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(got[i], values[i]) << i;
    // Exact comparison on purpose: the float has to come back without rounding on its way through
    // the file.
    EXPECT_EQ(b->bestScore, 95.53f);
    EXPECT_EQ(b->playerCooldown, 0) << "not part of the save";
}

// A run without the shop (the daily challenge) reads every level and the revives as 0, but a
// save in the middle of it (game over pays gold) writes the levels bought, and they come back.
TEST(SaveManager, ARunWithoutShopLevelsReadsThemAsZeroAndSavesThemAsBought) {
    // The zeros are only what the manager shows. The levels bought are kept underneath, and Save
    // has to write those; writing the visible fields would wipe the player's purchases.
    test::ResetGlobals();
    platform::Engine engine;
    auto* a = CreateSaveManager(engine, {});
    int32_t* levels[] = {&a->damageUpgradeLevel, &a->cooldownUpgradeLevel, &a->healthUpgradeLevel, &a->movingSpeedUpgradeLevel,
                         &a->expUpgradeLevel, &a->luckUpgradeLevel, &a->ownRevive};
    const int32_t bought[] = {5, 4, 3, 2, 1, 5, 2};
    for (int i = 0; i < 7; ++i) *levels[i] = bought[i];
    // Kept out of the levels array because ApplyShopLevels(false) leaves gold income alone, as the
    // check for 3 further down shows.
    a->goldIncomeUpgradeLevel = 3;
    a->ApplyShopLevels(false);
    // If the second call took the fields as they are now for the levels bought, it would remember
    // zeros, and both the stored and the restored values below would fail.
    a->ApplyShopLevels(false);  // twice: still the levels bought underneath
    EXPECT_FALSE(a->shopLevelsApplied());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(*levels[i], 0) << i;
    // The bonuses are worked out from the level fields, so hiding the levels takes them to 0 as
    // well. GoldIncome is not in the sum because its level stays at 3.
    EXPECT_EQ(a->PlayerDamage() + a->Cooldown() + a->Health() + a->MovingSpeed() + a->Exp(), 0);
    EXPECT_EQ(a->goldIncomeUpgradeLevel, 3) << "the run pays like any other";
    a->totalGold = 321;
    a->Save();

    // Read from the file rather than from a, whose own fields still show 0 at this point.
    PlayerData_Storage d;
    ASSERT_TRUE(LoadSave(d));
    EXPECT_EQ(d.totalGold, 321);
    const int32_t stored[] = {d.damageUpgradeLevel, d.cooldownUpgradeLevel, d.healthUpgradeLevel, d.movingSpeedUpgradeLevel,
                              d.expUpgradeLevel, d.luckUpgradeLevel, d.ownRevive};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(stored[i], bought[i]) << i;

    a->ApplyShopLevels(true);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(*levels[i], bought[i]) << i;
    // The file was last written while a showed zeros, so 5 and 2 here prove that the save held the
    // levels bought. The hidden state itself does not carry over: a new manager starts with shop
    // levels applied.
    auto* b = CreateSaveManager(engine, {});
    EXPECT_TRUE(b->shopLevelsApplied());
    EXPECT_EQ(b->damageUpgradeLevel, 5);
    EXPECT_EQ(b->ownRevive, 2);
}

// Scene 0 creates a manager each time it loads and scene 1 creates none, so a manager found in
// scene 1 must have been carried over.
TEST(SaveManager, TheNewestReplacesTheCarriedOneAndReadsTheFileAgain) {
    test::ResetGlobals();
    platform::Engine engine;
    engine.RegisterScene(0, [](platform::Engine& e) { CreateSaveManager(e, LoadShopPrices()); });
    engine.RegisterScene(1, [](platform::Engine&) {});
    engine.LoadSceneNow(0);
    SaveManager* first = SaveManager::instance();
    ASSERT_NE(first, nullptr);
    first->totalGold = 40;
    first->Save();

    // Carried into the game scene.
    engine.LoadSceneNow(1);
    engine.Step(test::kFrame);
    ASSERT_EQ(SaveManager::instance(), first);
    EXPECT_FALSE(first->object().destroyed());
    EXPECT_EQ(first->totalGold, 40);

    // The file changes behind its back; the menu brings a new manager that reads it.
    PlayerData_Storage d;
    // Loads the whole save first and changes two members, so the price that first stored stays in
    // the file.
    ASSERT_TRUE(LoadSave(d));
    d.totalGold = 777;
    d.damageUpgradeLevel = 2;
    ASSERT_TRUE(StoreSave(d));
    engine.LoadSceneNow(0);
    engine.Step(test::kFrame);
    SaveManager* second = SaveManager::instance();
    // first may point to a destroyed object by now, so it is only compared and not dereferenced.
    ASSERT_NE(second, first);
    EXPECT_EQ(second->totalGold, 777);
    EXPECT_EQ(second->damageUpgradeLevel, 2);
    // The stored price of 100 is taken as it is although the level is now 2. A price within range
    // is not recalculated from the level.
    EXPECT_EQ(second->damageUpgradeCost, 100);
    EXPECT_EQ(engine.FindObjectsOfType<SaveManager>(true).size(), 1u) << "the old one is gone";
}

TEST(SaveManager, ValuesOutOfRangeAreBroughtInWithAWarningAndNewerMembersSurviveASave) {
    test::ResetGlobals();
    // Starts from valid defaults so that the four members changed below are the only ones out of
    // range.
    PlayerData_Storage d = MakeDefaultPlayerData(LoadShopPrices());
    d.totalGold = -5;
    d.damageUpgradeLevel = 9;
    d.damageUpgradeCost = -2147478648;
    d.ownRevive = 0;
    // Members this build has no field for. The manager has to carry them from load to save, or
    // playing once on an older build would drop them.
    d.newerMembers = {platform::NrbfMember::Int("prestige", 3), platform::NrbfMember::Float("trail", 0.5f)};
    ASSERT_TRUE(StoreSave(d));
    // Drops whatever the setup logged, so the count below covers only the manager's own load.
    platform::Log::Clear();

    platform::Engine engine;
    auto* s = CreateSaveManager(engine, LoadShopPrices());
    EXPECT_EQ(s->totalGold, 0);
    EXPECT_EQ(s->damageUpgradeLevel, 5);
    // The level is brought from 9 to 5 and the price follows the corrected level: 100 doubled five
    // times is 3200.
    EXPECT_EQ(s->damageUpgradeCost, LoadShopPrices().damageUpgradeCost * 32) << "the authored price, doubled per level";
    EXPECT_EQ(s->ownRevive, 1);
    size_t warnings = 0;
    for (const auto& l : platform::Log::Lines())
        if (l.level == platform::LogLevel::Warning && l.text.find("is out of range") != std::string::npos) ++warnings;
    // One warning for each corrected member: gold, damage level, damage cost and revives.
    EXPECT_EQ(warnings, 4u);

    s->Save();
    PlayerData_Storage back;
    ASSERT_TRUE(LoadSave(back));
    ASSERT_EQ(back.newerMembers.size(), 2u) << "an older build keeps a newer build's members";
    EXPECT_EQ(back.newerMembers[0].name, "prestige");
    EXPECT_EQ(back.newerMembers[0].intValue, 3);
    EXPECT_EQ(back.newerMembers[1].name, "trail");
    EXPECT_EQ(back.totalGold, 0);
}

TEST(SaveManager, ASaveThatCannotBeReadIsShownAndNeverWrittenOver) {
    test::ResetGlobals();
    PlayerData_Storage older = MakeDefaultPlayerData();
    older.totalGold = 500;
    ASSERT_TRUE(WriteSaveFile(SaveStorePath() + ".bak", older).ok());
    // Makes the save path itself a folder with something in it. It cannot be opened as a save, and
    // a folder that is not empty cannot be replaced by renaming a file over it.
    std::filesystem::create_directories(SaveStorePath() + "/inside");  // not a file: it cannot be read
    platform::Log::Clear();

    platform::Engine engine;
    auto* s = CreateSaveManager(engine, LoadShopPrices());
    EXPECT_EQ(s->totalGold, 500) << "plays on with what it could load";
    // The gold comes from the backup, but saving is switched off because the main save is still
    // there unread. Save then has to leave both the folder and the backup alone.
    EXPECT_FALSE(s->canSave());
    EXPECT_TRUE(s->errorPanel->activeSelf());
    EXPECT_NE(s->errorText->text.find("can't be read"), std::string::npos) << s->errorText->text;
    size_t logged = 0;
    // find returns 0 only when the line starts with the text, so each matching line adds one.
    for (const auto& l : platform::Log::Lines()) logged += l.text.find("save file is not a file, left in place") == 0;
    EXPECT_EQ(logged, 1u) << "each load problem is logged once";

    s->totalGold = 900;
    s->Save();
    EXPECT_FALSE(platform::Log::Contains("Data Saved"));
    EXPECT_TRUE(std::filesystem::is_directory(SaveStorePath() + "/inside"));
    auto bak = ReadSaveFile(SaveStorePath() + ".bak");
    ASSERT_TRUE(bak.ok());
    EXPECT_EQ(bak.value().totalGold, 500) << "the backup is not replaced either";

    // The panel closes in real time and the authored message comes back.
    for (int i = 0; i < 60 * 6; ++i) engine.Step(test::kFrame);
    EXPECT_FALSE(s->errorPanel->activeSelf());
    EXPECT_EQ(s->errorText->text, "Not enough gold!");
    // remove_all is needed because a plain remove fails on a folder with content.
    std::filesystem::remove_all(SaveStorePath());
}

TEST(SaveManager, ADamagedSaveIsLoggedOnceWithItsCause) {
    test::ResetGlobals();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // manager reads them.
    std::ofstream(SaveStorePath()) << "junk";
    platform::Log::Clear();
    platform::Engine engine;
    auto* s = CreateSaveManager(engine, LoadShopPrices());
    // Unlike the folder in the test above, a damaged file can be moved away. That frees the path,
    // so saving stays allowed.
    EXPECT_TRUE(s->canSave()) << "the damaged file was moved aside";
    size_t logged = 0;
    for (const auto& l : platform::Log::Lines()) logged += l.text.find("save file damaged, kept as") == 0;
    EXPECT_EQ(logged, 1u);
}

// The storage messages are drawn as the panel draws them: each of their lines on one line,
// inside the panel.
TEST(SaveManager, StorageMessagesFitThePanelLineByLine) {
    std::vector<std::string> messages;
    {
        test::ResetGlobals();
        std::filesystem::create_directories(SaveStorePath() + "/inside");  // cannot be read
        platform::Engine engine;
        // The text is copied into messages because the label goes away with the engine at the end
        // of this scope.
        messages.push_back(CreateSaveManager(engine, LoadShopPrices())->errorText->text);
        std::filesystem::remove_all(SaveStorePath());
    }
    {
        test::ResetGlobals();
        platform::Engine engine;
        auto* s = CreateSaveManager(engine, LoadShopPrices());
        // Declared after the manager exists, so only the save fails and not the load.
        testing_support::FullDisk full;
        s->Save();
        messages.push_back(s->errorText->text);
        EraseSave();
    }
    test::ResetGlobals();
    platform::Engine engine;
    auto* label = CreateSaveManager(engine, LoadShopPrices())->errorText;
    platform::UIInput ui(engine);
    ui.SetScreenSize(1080, 1920);
    ui.HitTest({0, 0});  // lays the canvases out
    const float width = label->object().GetComponent<platform::UIRect>()->rectSize.x;
    ASSERT_GT(width, 0);

    const std::string dataDir = platform::GameDataDir();
    {
        testsupport::SoftwareTarget target;
        platform::TextCache cache(target.renderer);
        ASSERT_TRUE(cache.fontsAvailable());
        // As the renderer asks for it: wrapped to the label's rectangle when the label wraps.
        auto drawn = [&](const std::string& text) {
            platform::TextStyle st;
            st.text = text;
            st.pixelSize = int(label->fontSize);
            st.bold = label->bold;
            if (label->wrap) st.wrapWidth = int(width);
            return cache.Get(st);
        };
        // The letters reach both above and below the line, which gives the full height of one
        // line.
        const int lineHeight = drawn("Ag").height;
        for (const auto& m : messages) {
            ASSERT_NE(m, "Not enough gold!") << "the storage message is up";
            // Example: at a line height of 40, a message with one line break has lines = 2, so its
            // drawn height must be at least 78 and below 120. A third line from wrapping would
            // reach 120, and a lost break would leave about 40.
            const int lines = 1 + int(std::count(m.begin(), m.end(), '\n'));
            auto t = drawn(m);
            EXPECT_LE(float(t.width), width) << m;
            EXPECT_LT(t.height, (lines + 1) * lineHeight) << m << ": no line wraps again";
            EXPECT_GE(t.height, lines * lineHeight - 2) << m << ": the line breaks are kept";
        }
    }
    // Puts back the data folder noted before the drawing target was set up, so later tests run
    // with the same one.
    platform::SetGameDataDir(dataDir);
}

// Needs no engine or file: the bonuses are worked out from the level fields on each call. Level 3
// gives 0.15, level 5 gives 0.25 and an untouched level gives 0.
TEST(SaveManager, DerivedBonusesAreFivePercentPerLevel) {
    SaveManager s;
    s.damageUpgradeLevel = 3;
    s.luckUpgradeLevel = 5;
    s.goldIncomeUpgradeLevel = 1;
    EXPECT_EQ(s.PlayerDamage(), 3 * 0.05f);
    EXPECT_EQ(s.Luck(), 0.25f);
    EXPECT_EQ(s.GoldIncome(), 0.05f);
    EXPECT_EQ(s.Cooldown(), 0.0f);
}

TEST(SaveManager, ErrorPanelShowsOnceAndClosesAfterTimerPlusCloseClip) {
    test::ResetGlobals();
    platform::Engine engine;
    auto* s = CreateSaveManager(engine, {});
    auto* panel = s->errorPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    float closeLength = s->errorCloseAnim->GetClipLength("ErrorClose_Anim");
    ASSERT_GT(closeLength, 0);
    // StartRoutine runs the routine up to its first wait at once, so the panel is already active
    // before any step.
    s->StartRoutine(s->ErrorPanel(2));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(s->errorOpenAnim->currentClip(), "ErrorOpen_Anim");
    for (int i = 0; i < 6; ++i) engine.Step(test::kFrame);
    s->StartRoutine(s->ErrorPanel(2));  // a second tap while it is up
    // Six steps have passed since the panel opened, so taking them off the current time gives the
    // opening time.
    double opened = engine.time() - 6 * test::kFrame;
    while (panel->activeSelf() && engine.time() < 10) engine.Step(test::kFrame);
    // The panel stays up for the 2 seconds asked for plus the close clip. Waits end on frame
    // boundaries, hence the tolerance of two and a half frames.
    EXPECT_NEAR(engine.time() - opened, 2 + closeLength, 2.5 * test::kFrame);
    EXPECT_EQ(s->errorCloseAnim->currentClip(), "ErrorClose_Anim");
    engine.Step(1);
    EXPECT_FALSE(panel->activeSelf()) << "the second request did not keep it open";
}

// A refusal is only marked as pending when it is reported. The manager picks it up on a later
// step, shows it once and clears the mark, without touching the values in memory.
TEST(SaveManager, ARefusedStoreIsToldOnceInThePanelAndTheValuesStay) {
    test::ResetGlobals();
    platform::Engine engine;
    auto* s = CreateSaveManager(engine, LoadShopPrices());
    s->totalGold = 4900;
    platform::ReportStoreRefused();  // what the page reports when the browser refuses the copy
    engine.Step(test::kFrame);
    ASSERT_TRUE(s->errorPanel->activeSelf());
    EXPECT_EQ(s->errorText->text, "Progress can't be saved on this device right now");
    EXPECT_EQ(s->totalGold, 4900);
    // Enough frames for the message to time out and the close clip to finish.
    for (int i = 0; i < 60 * 6; ++i) engine.Step(test::kFrame);
    EXPECT_FALSE(s->errorPanel->activeSelf());
    EXPECT_FALSE(platform::StoreRefusedPending());
    for (int i = 0; i < 60; ++i) engine.Step(test::kFrame);
    EXPECT_FALSE(s->errorPanel->activeSelf()) << "told a second time";

    // A refusal while another message is up waits for it, and is not lost.
    s->StartRoutine(s->StorageErrorPanel("Progress could not be saved.", 1));
    platform::ReportStoreRefused();
    engine.Step(test::kFrame);
    EXPECT_EQ(s->errorText->text, "Progress could not be saved.");
    // The time limit keeps a lost message from looping forever; the checks after the loop then
    // fail instead.
    while (engine.time() < 20 && s->errorText->text != "Progress can't be saved on this device right now")
        engine.Step(test::kFrame);
    EXPECT_TRUE(s->errorPanel->activeSelf());
    EXPECT_EQ(s->errorText->text, "Progress can't be saved on this device right now");
}

}  // namespace
}  // namespace hexfall
