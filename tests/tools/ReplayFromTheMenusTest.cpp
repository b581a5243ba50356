// A finished run's replay from the game-over panel and from the main menu's RECENT RUNS, by
// taps on the real scenes: WATCH plays the run just kept, SHARE puts a copy where the player
// finds it, the list shows the kept runs newest first without a damaged one, and a file the
// player chose with OPEN REPLAY plays or is refused with its reason.
#include <gtest/gtest.h>
#include <cstdlib>
#include "game/RunEnd.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FilePicker.h"
#include "platform/io/ShareFile.h"
#include "progression/SpellButton.h"
#include "replay/ReplayStore.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RecentRunsPanel.h"
#include "support/GameSceneRig.h"
#include "tools/ReplayCapture.h"
#include "tools/ReplayCommand.h"
#include "tools/ReplayViewer.h"

namespace hexfall::test {
namespace {

// Gives the first card that would take a tap now, or null when there is no panel, its cards are
// hidden, or none of them is enabled and interactable. Callers can thus ask on every frame and
// treat null as nothing to pick.
platform::Button* ShownCard(platform::Engine& engine) {
    auto* panel = engine.FindObjectOfType<SpellButton>();
    if (!panel || !panel->AbilityButtonsParent || !panel->AbilityButtonsParent->activeInHierarchy()) return nullptr;
    for (auto* card : panel->abilityButtons)
        if (card && card->isActiveAndEnabled() && card->interactable) return card;
    return nullptr;
}

// The app's hooks, as a test sees them: every finished run kept, WATCH and its path noted.
struct AppHooks {
    std::vector<std::string> watched;
    explicit AppHooks(platform::Engine& engine) {
        // Gives back the path of the kept file, or an empty string when keeping it failed. The
        // engine is held by reference, so the hooks must not outlive it.
        RunEnd::onEnded = [&engine] {
            auto kept = ReplayStore().Keep(CaptureThisRun(engine, "2027-01-02T05:00:00Z"));
            return kept ? kept.value() : std::string();
        };
        // An empty answer means there is nothing to complain of. This hook only notes the path and
        // plays nothing, so the scene under test stays as it was.
        RunEnd::watch = [this](const std::string& path) {
            watched.push_back(path);
            return std::string();
        };
    }
    // The hooks are static and hold references to this object and its engine. Declaring AppHooks
    // after the engine or rig makes it go first, so no hook is left pointing at something
    // destroyed, and the next test starts without this one's path.
    ~AppHooks() {
        RunEnd::onEnded = nullptr;
        RunEnd::watch = nullptr;
        RunEnd::lastReplayPath.clear();
    }
};

TEST(ReplayFromTheMenus, WatchReplayOnTheGameOverPanelPlaysTheRunJustFinished) {
    // These two outlive the block below: the played scene is torn down before the viewer builds an
    // engine of its own, and only the file's bytes and the result are carried over.
    std::vector<uint8_t> kept;
    ReplayResult atGameOver;
    {
        GameSceneRig rig;
        AppHooks hooks(rig.engine);
        // The hero stands still until the enemies get him, picking a card at each level-up and
        // the free level of each upgrade offer, and declines the revive.
        for (int f = 0; f < 60 * 600 && !rig.screen().ReviveUI->activeSelf(); ++f) {
            // The half second before the tap is needed because a press too soon after the cards
            // show is dropped.
            if (platform::Button* card = ShownCard(rig.engine)) {
                rig.Run(0.5f);
                rig.Tap(&card->object());
            } else if (platform::SceneObject* upgrade = rig.Named("UpgradeNoThanksButton") ? rig.Named("UpgradeNoThanksButton")
                                                                                            : rig.Named("UpgradeButton")) {
                // The button that declines is preferred, and the plain upgrade button is tapped
                // only when the other is not found.
                rig.Run(0.5f);
                rig.Tap(upgrade);
            }
            // Runs on every pass, on top of the frames spent waiting and tapping, so the limit of
            // 36000 counts passes and the game may run longer than that.
            rig.Frame();
        }
        ASSERT_TRUE(rig.screen().ReviveUI->activeSelf()) << "the hero should have fallen";
        rig.Run(0.5f);
        rig.Tap(rig.Named("NoThanksButton"));
        rig.Frame();
        ASSERT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        // Taken from the live scene as the panel shows, to be held against what the kept file
        // says.
        atGameOver = ResultOfThisRun(rig.engine);
        ASSERT_FALSE(RunEnd::lastReplayPath.empty());
        rig.Tap(rig.Named("WatchReplayButton"));
        ASSERT_EQ(hooks.watched, std::vector<std::string>{RunEnd::lastReplayPath});
        kept = platform::ReadFileBytes(hooks.watched[0]).value();

        ::setenv("XDG_DOWNLOAD_DIR", rig.dir.path().c_str(), 1);
        // The download folder is pointed at the rig's own folder for this tap alone, so the copy
        // does not land among the user's files and later tests see the variable unset.
        rig.Tap(rig.Named("ShareReplayButton"));
        ::unsetenv("XDG_DOWNLOAD_DIR");
        // The slash is kept in the name: "/a/b/run.hxr" gives "/run.hxr", which joins straight
        // onto the folder's path.
        const std::string name = hooks.watched[0].substr(hooks.watched[0].rfind('/'));
        EXPECT_EQ(platform::ReadFileBytes(rig.dir.path() + name).value(), kept) << "SHARE writes the same file";
        EXPECT_NE(rig.screen().replayNote->text.find("Copied to"), std::string::npos) << rig.screen().replayNote->text;
    }
    const Replay replay = DecodeReplay(kept).value();
    EXPECT_EQ(replay.result.survivalSteps, atGameOver.survivalSteps);
    EXPECT_EQ(replay.result.kills, atGameOver.kills);
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path());
    {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        ReplayViewer viewer(engine, replay);
        std::string why;
        ASSERT_TRUE(viewer.Start(why)) << why;
        // Eight times the speed shortens the wait, and also asks that the pace of watching leaves
        // the result unchanged.
        viewer.SetSpeed(8);
        while (!viewer.atEnd()) viewer.DisplayFrame();
        EXPECT_EQ(viewer.result(), replay.result) << "the watched run ends as it was played";
    }
    // The data folder is a setting of the whole process, so it must not go on naming this test's
    // temporary folder.
    platform::SetDataFolder("");
}

TEST(ReplayFromTheMenus, RecentRunsListsTheKeptRunsNewestFirstAndLeavesADamagedOneOut) {
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path());
    {
        // Three runs kept, out of order, and a damaged file among them.
        Replay r;
        r.header.mode = "waves";
        // Sixty steps are enough whatever length the result claims: the rows are filled from the
        // header and the result, and nothing is played here.
        r.intents.directions.assign(60, -1);
        // The figures follow from the seconds, so each row can be told apart: 125 seconds give
        // 7500 steps, shown as 02:05, with level 12 and 375 kills.
        for (auto [at, seconds] : {std::pair{"2027-01-02T05:00:00Z", 61}, {"2027-01-03T06:30:00Z", 125}, {"2027-01-01T23:59:00Z", 5}}) {
            r.header.playedAt = at;
            r.result.survivalSteps = uint64_t(seconds) * 60;
            r.result.level = seconds / 10;
            r.result.kills = seconds * 3;
            ASSERT_TRUE(ReplayStore().Keep(r));
        }
        // Its name bears the latest date of the four, so it would head the list if it were let in.
        // The six bytes are no whole replay.
        ASSERT_TRUE(platform::WriteFileAtomic(ReplayStore().folder() + "/run-20270104-000000-waves.hxr", {'H', 'X', 'R', 'P', 1, 2}, false));
    }
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    PlayerInput input{engine};
    AppHooks hooks(engine);
    engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
    engine.LoadSceneNow(kMainMenuScene);
    engine.Step(GameSceneRig::kFrame);
    // Press and release are fed within one input frame, and the step after them handles both. The
    // point is worked out before each tap, so the object has to be in the scene already.
    auto tap = [&](platform::SceneObject* o) {
        platform::Vec2 p = input.PointOn(o);
        platform::Input::BeginFrame();
        input.Mouse(SDL_MOUSEBUTTONDOWN, p);
        input.Mouse(SDL_MOUSEBUTTONUP, p);
        engine.Step(GameSceneRig::kFrame);
    };
    tap(engine.Find("RecentRunsButton"));
    auto* panel = engine.FindObjectOfType<RecentRunsPanel>();
    ASSERT_TRUE(panel && panel->object().activeInHierarchy());
    std::vector<platform::SceneObject*> rows;
    // An object already destroyed can still be among the children, and must not be counted as a
    // row.
    for (auto* o : panel->list->children())
        if (!o->destroyed()) rows.push_back(o);
    ASSERT_EQ(rows.size(), 3u);
    // Neither the child nor its label is checked for null, so both must exist in every row asked
    // about.
    auto text = [](platform::SceneObject* row, const char* name) { return row->FindChild(name)->GetComponent<platform::TextLabel>()->text; };
    EXPECT_EQ(text(rows[0], "When"), "01-03 WAVES");
    EXPECT_EQ(text(rows[0], "Tally"), "02:05 L12 375 kills");
    EXPECT_EQ(text(rows[1], "When"), "01-02 WAVES");
    EXPECT_EQ(text(rows[2], "When"), "01-01 WAVES");

    // The middle row is neither the first nor the last kept, and the path it hands over is read
    // back to show that each button belongs to its own run.
    tap(rows[1]->FindChild("WatchButton"));
    ASSERT_EQ(hooks.watched.size(), 1u);
    EXPECT_EQ(ReadReplayFile(hooks.watched[0]).value().header.playedAt, "2027-01-02T05:00:00Z");
    platform::SetDataFolder("");
}

// The page's answers to OPEN REPLAY, each while RECENT RUNS is open: the app's WATCH reads the
// file as the game does and refuses one it cannot play, and the panel says why.
TEST(ReplayFromTheMenus, AChosenReplayFilePlaysAndOneThatCannotBePlayedSaysWhy) {
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path());
    Replay good;
    // The header comes from the running build, so the file is playable as it stands, and the other
    // cases spoil one thing each.
    good.header = HeaderOfThisRun("2027-01-02T05:00:00Z");
    good.intents.directions.assign(60, -1);
    std::vector<uint8_t> bytes = EncodeReplay(good);
    std::vector<uint8_t> damaged = bytes;
    // An exclusive or with a value other than zero is sure to change the byte. The damage comes
    // after encoding, so the checksum no longer fits.
    damaged.back() ^= 0x5a;
    Replay otherBuild = good;
    otherBuild.header.build = "0.0.1-elsewhere";
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // written as the chosen file's copy; none: the page had a problem
        std::string problem;
        bool plays;
        std::string note;
    };
    const Case cases[] = {
        {"a replay of this build", bytes, "", true, ""},
        {"damaged", damaged, "", false, "Cannot play it: the replay file is damaged (its checksum does not match)"},
        {"no replay", text, "", false, "Cannot play it: not a replay file"},
        {"another build's", EncodeReplay(otherBuild), "", false,
         "Cannot play it: made with Hexfall 0.0.1-elsewhere (this is Hexfall " + good.header.build + ")"},
        {"too large for the page", {}, "the file is too large (9000000 bytes)", false, "Cannot play it: the file is too large (9000000 bytes)"},
    };

    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    PlayerInput input{engine};
    std::vector<std::string> watched;
    // The reason for a refusal is returned as text, which the panel shows after "Cannot play it:
    // "; an empty string means the file plays. The path is noted only on success, so a refused
    // file leaves the list empty.
    RunEnd::watch = [&watched](const std::string& path) {
        auto read = ReadPlayableReplay(path);
        if (read) watched.push_back(path);
        return read ? std::string() : read.error();
    };
    engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
    engine.LoadSceneNow(kMainMenuScene);
    engine.Step(GameSceneRig::kFrame);
    platform::Vec2 at = input.PointOn(engine.Find("RecentRunsButton"));
    platform::Input::BeginFrame();
    input.Mouse(SDL_MOUSEBUTTONDOWN, at);
    input.Mouse(SDL_MOUSEBUTTONUP, at);
    engine.Step(GameSceneRig::kFrame);
    auto* panel = engine.FindObjectOfType<RecentRunsPanel>();
    ASSERT_TRUE(panel && panel->object().activeInHierarchy());

    const std::string chosen = dir.path() + "/chosen-file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the note are emptied for each case, or a result left from the case before
        // could pass for this one.
        watched.clear();
        panel->note->text = "";
        if (c.problem.empty()) {
            ASSERT_TRUE(platform::WriteFileAtomic(chosen, c.bytes, false));
        }
        // An answer carries either a path or a problem, the other one empty. It is left waiting
        // here and taken up by the panel in the next step.
        platform::FilePicker::Answer({c.problem.empty() ? chosen : "", c.problem});
        engine.Step(GameSceneRig::kFrame);
        EXPECT_EQ(watched, c.plays ? std::vector<std::string>{chosen} : std::vector<std::string>{});
        EXPECT_EQ(panel->note->text, c.note);
        // A second step with no new answer: a panel that kept the old one would play the file
        // again and the count would become 2.
        engine.Step(GameSceneRig::kFrame);
        EXPECT_EQ(watched.size(), c.plays ? 1u : 0u) << "an answer is taken once";
    }
    // The hook refers to the local list of watched paths, so it is dropped before that list goes
    // out of scope.
    RunEnd::watch = nullptr;
    platform::SetDataFolder("");
}

}  // namespace
}  // namespace hexfall::test
