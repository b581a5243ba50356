// The leaderboard's screens through a player's taps and typing (SDL events), against a small
// server on the loopback that answers as the leaderboard does: the menu's panel with its tabs,
// pages, rank and WATCH; the name field; SUBMIT on the game-over panel; and no online parts at
// all without a server.
#include <gtest/gtest.h>
#include <cstring>
#include <fmt/format.h>
#include <mutex>
#include <thread>
#include "game/RunEnd.h"
#include "online/Leaderboard.h"
#include "platform/audio/AudioMixer.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/TextLabel.h"
#include "replay/ReplayStore.h"
#include "scenes/LeaderboardPanel.h"
#include "scenes/MainMenuScene.h"
#include "support/GameSceneRig.h"
#include "tools/ReplayCapture.h"

#if defined(HEXFALL_HAS_HTTPLIB)
#include <httplib.h>

namespace hexfall::test {
namespace {

// All hex digits, so it matches the `[0-9a-f]+` of the replay route. Every row the server sends
// carries this same id.
const std::string kRun(64, 'a');

// Answers like the leaderboard: 12 runs on every board, the player 2nd, a replay for kRun.
struct BoardServer {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    // Board paths in order of arrival. The server's threads append and the test's thread reads, so
    // both sides take `mutex`.
    std::vector<std::string> asked;
    BoardServer() {
        // `(.+)` also takes slashes, so a request for a board is noted whole, as in "daily/today".
        http.Get(R"(/api/v1/boards/(.+))", [this](const httplib::Request& q, httplib::Response& r) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                asked.push_back(q.matches[1]);
            }
            std::string top;
            // Row i gets values that differ from its neighbours': row 1 has 199.5 seconds, level
            // 19 and 899 kills, row 12 has 188.5 seconds, level 8 and 888 kills. Doubled braces in
            // the format string come out as single ones.
            for (int i = 1; i <= 12; ++i)
                top += (i > 1 ? "," : "") + fmt::format(R"({{"rank":{},"name":"Runner {}","run":"{}","survival_seconds":{},"level":{},"kills":{}}})",
                                                       i, i, kRun, 200.5 - i, 20 - i, 900 - i);
            // The "around" list holds one run, under a name no top row has, so a test can tell the
            // player's own page from the top ones.
            r.set_content(R"({"label":"x","top":[)" + top + R"(],"you":{"rank":2,"around":[{"rank":2,"name":"Ada","run":")" +
                              kRun + R"(","survival_seconds":95,"level":9,"kills":321}]}})",
                          "application/json");
        });
        http.Get(R"(/api/v1/runs/([0-9a-f]+)/replay)", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("the replay's bytes", "application/octet-stream");
        });
        // Binding comes before the thread starts, so `port` is already set when the constructor
        // returns. Listening blocks, hence the thread, and the wait below keeps a test from asking
        // before the server runs.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~BoardServer() {
        // Stopping makes the listening call return. Without it the join would wait forever, and a
        // thread destroyed while still joinable ends the program.
        http.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string LastAsked() {
        std::lock_guard<std::mutex> lock(mutex);
        return asked.empty() ? "" : asked.back();
    }
};

// Tests call this again with the same folder to read back from disk what the leaderboard stored
// there.
Leaderboard::Files FilesIn(const std::string& folder) {
    return {folder + "/online/queue", folder + "/online/player.txt", folder + "/online/runs.txt"};
}

// The main menu built with the leaderboard set (or not), driven by SDL events.
struct OnlineMenu {
    // Declared first and so destroyed last, after the engine and the input.
    testing_support::TempDir dir;
    platform::Engine engine;
    PlayerInput input{engine};
    std::vector<std::string> watched;

    // The data folder and the leaderboard are set before the scene loads, because the menu is
    // built with or without its online parts according to the server given here.
    explicit OnlineMenu(const std::string& server) {
        platform::SetDataFolder(dir.path());
        Leaderboard::StartActive(server, FilesIn(dir.path()));
        // Notes the path instead of playing the replay. It captures `this` in a global hook, so
        // the destructor must clear it.
        RunEnd::watch = [this](const std::string& path) {
            watched.push_back(path);
            return std::string();
        };
        engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
        engine.RegisterScene(kGameScene, [](platform::Engine& e) { e.CreateObject("GameSceneMarker"); });
        engine.LoadSceneNow(kMainMenuScene);
        Frame();
    }
    ~OnlineMenu() {
        RunEnd::watch = nullptr;
        Leaderboard::StopActive();
        platform::SetDataFolder("");
    }
    // The events go in after the input's new frame begins and before the engine steps, so the step
    // sees them as this frame's input. The leaderboard is pumped once per frame, ahead of both.
    template <class F>
    void Frame(F events) {
        Leaderboard::PumpActive();
        platform::Input::BeginFrame();
        events();
        engine.Step(1.0f / 60);
    }
    void Frame() {
        Frame([] {});
    }
    // Frames (with time for the loopback between them) until `done`, at most 10 s.
    bool FramesUntil(const std::function<bool()>& done) {
        // Each pass steps the game by 1/60 s, but sleeps 20 ms of real time for the server's
        // threads to answer.
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The loop tests before each frame, so the last frame's result still needs this look.
        return done();
    }
    // Press and release fall in one frame. A null object fails the test but returns only from
    // here, so the caller runs on.
    void Tap(platform::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        platform::Vec2 p = input.PointOn(o);
        Frame([&] {
            input.Mouse(SDL_MOUSEBUTTONDOWN, p);
            input.Mouse(SDL_MOUSEBUTTONUP, p);
        });
    }
    void Type(const char* text) {
        Frame([&] {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            // The event is zeroed and the last byte is left alone, so the text stays terminated
            // even when a longer one is cut.
            std::strncpy(e.text.text, text, sizeof e.text.text - 1);
            input.Send(e);
        });
    }
    void Key(SDL_Scancode key) {
        Frame([&] {
            input.Key(SDL_KEYDOWN, key);
            input.Key(SDL_KEYUP, key);
        });
    }
    platform::SceneObject* Named(const char* name) { return engine.Find(name); }
    // Dereferences what it finds, so it needs a menu built with a server. The test without one
    // looks the panel up by name instead.
    LeaderboardPanel& panel() { return *engine.FindObjectOfType<LeaderboardPanel>(true); }
    // The text an object shows: its own label, else its first child's (a button's caption).
    std::string Text(const char* name) {
        auto* o = Named(name);
        if (!o) return "<none>";
        if (auto* label = o->GetComponent<platform::TextLabel>()) return label->text;
        auto* child = o->GetChild(0);
        auto* label = child ? child->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : "<none>";
    }
};

TEST(LeaderboardPanel, TabsPagesAndWatchByTaps) {
    BoardServer server;
    OnlineMenu menu(server.url());
    menu.Tap(menu.Named("LeaderboardButton"));
    LeaderboardPanel& panel = menu.panel();
    ASSERT_TRUE(panel.object().activeSelf());
    ASSERT_TRUE(menu.FramesUntil([&] { return !panel.loading(); }));
    EXPECT_EQ(server.LastAsked(), "daily/today");
    EXPECT_EQ(panel.status->text, "TODAY'S DAILY   You: #2");
    // Twelve runs in pages of ten: ten here, two on the next page.
    ASSERT_EQ(panel.PageRows().size(), 10u);
    EXPECT_EQ(panel.rows[0].rank->text, "#1");
    EXPECT_EQ(panel.rows[0].name->text, "Runner 1");
    // Row 1 survived 199.5 s, which is 3 min 19.5 s. The half second is dropped, not rounded up to
    // 03:20.
    EXPECT_EQ(panel.rows[0].time->text, "03:19");
    EXPECT_EQ(panel.rows[0].kills->text, "899");

    // The pages: 11-20, then the runs around the player's own, then the top again.
    menu.Tap(menu.Named("PageButton"));
    ASSERT_EQ(panel.PageRows().size(), 2u);
    EXPECT_EQ(panel.rows[0].rank->text, "#11");
    // Two runs fill rows 0 and 1, so row 2 is the first that must be hidden.
    EXPECT_FALSE(panel.rows[2].object->activeSelf());
    menu.Tap(menu.Named("PageButton"));
    ASSERT_EQ(panel.PageRows().size(), 1u);
    EXPECT_EQ(panel.rows[0].name->text, "Ada");

    // Tabs: yesterday, then all-time, whose second tap turns to the next mode.
    const std::pair<const char*, const char*> tabs[] = {
        {"YesterdayTab", "daily/yesterday"}, {"AllTimeTab", "alltime/timed"}, {"AllTimeTab", "alltime/waves"}};
    for (const auto& [tab, asked] : tabs) {
        menu.Tap(menu.Named(tab));
        // This returns at once if nothing is loading, so it relies on the tap's own frame having
        // started the request. Otherwise the next check would see the previous board.
        ASSERT_TRUE(menu.FramesUntil([&] { return !panel.loading(); })) << tab;
        EXPECT_EQ(server.LastAsked(), asked);
        // The first tab is tapped from the page around the player, so this shows that changing
        // boards goes back to the top.
        EXPECT_EQ(panel.page(), LeaderboardPanel::Page::Top);
    }
    EXPECT_NE(panel.status->text.find("ALL-TIME WAVES"), std::string::npos) << panel.status->text;

    // WATCH plays nothing until a row is chosen; then it fetches that run and hands it on.
    auto* watch = menu.Named("WatchBoardRunButton");
    EXPECT_FALSE(watch->GetComponent<platform::Button>()->interactable);
    menu.Tap(&panel.rows[2].object->GetComponent<platform::UIRect>()->object());
    menu.Tap(watch);
    ASSERT_TRUE(menu.FramesUntil([&] { return !menu.watched.empty(); })) << panel.note->text << " interactable " << watch->GetComponent<platform::Button>()->interactable;
    // The hook was given a file's path, and the file must hold exactly the body the server sent.
    const auto bytes = platform::ReadFileBytes(menu.watched[0]).value();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the replay's bytes");

    // Escape closes the panel.
    menu.Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(panel.object().activeSelf());
}

TEST(LeaderboardPanel, TheNameIsTypedCheckedAndKept) {
    BoardServer server;
    OnlineMenu menu(server.url());
    menu.Tap(menu.Named("LeaderboardButton"));
    menu.Tap(menu.Named("NameButton"));
    auto* entry = menu.Named("NameEntry");
    ASSERT_TRUE(entry && entry->activeSelf());
    EXPECT_TRUE(platform::Input::TextWanted());  // the phone's keyboard is up
    menu.Type("Ad");
    menu.Type("min");
    EXPECT_EQ(menu.Text("Field"), "Admin_");
    menu.Key(SDL_SCANCODE_RETURN);  // refused: the field stays, with the reason
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_NE(menu.Text("Hint").find("reserved"), std::string::npos);
    // Three backspaces turn "Admin" into "Ad". Of the next text the "a" is taken and the two-byte
    // é dropped, which leaves "Ada".
    for (int i = 0; i < 3; ++i) menu.Key(SDL_SCANCODE_BACKSPACE);
    menu.Type("a\xc3\xa9");  // what a name cannot hold is not taken
    EXPECT_EQ(menu.Text("Field"), "Ada_");
    menu.Tap(menu.Named("NameOkButton"));
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_FALSE(platform::Input::TextWanted());
    EXPECT_EQ(Leaderboard::Active()->name(), "Ada");
    // Loaded afresh from the identity file, so this proves the name reached the disk and not just
    // the running leaderboard.
    EXPECT_EQ(PlayerIdentity::Load(FilesIn(menu.dir.path()).identity).name, "Ada");
    EXPECT_EQ(menu.Text("NameButton"), "Ada");
    // Escape with the field open closes the field alone.
    menu.Tap(menu.Named("NameButton"));
    menu.Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_TRUE(menu.panel().object().activeSelf());
}

TEST(LeaderboardPanel, ASilentServerReadsAsOffline) {
    int closed = 0;
    {
        // The server lives only inside this block. Its port was free to bind a moment ago, and
        // nobody listens on it once the block ends.
        BoardServer gone;
        closed = gone.port;
    }
    OnlineMenu menu("http://127.0.0.1:" + std::to_string(closed));
    menu.Tap(menu.Named("LeaderboardButton"));
    ASSERT_TRUE(menu.FramesUntil([&] { return !menu.panel().loading(); }));
    // `rfind` from position 0 can match only at the start, so this asks whether the status begins
    // with "Offline".
    EXPECT_EQ(menu.panel().status->text.rfind("Offline", 0), 0u) << menu.panel().status->text;
    EXPECT_TRUE(menu.panel().PageRows().empty());
}

TEST(LeaderboardPanel, NoServerNoOnlineParts) {
    OnlineMenu menu("");
    EXPECT_EQ(menu.Named("LeaderboardButton"), nullptr);
    EXPECT_EQ(menu.Named("LeaderboardPanel"), nullptr);
    menu.Tap(menu.Named("RecentRunsButton"));
    EXPECT_EQ(menu.Named("SubmitButton"), nullptr);
}

TEST(LeaderboardPanel, SubmitOnTheGameOverPanelAsksTheNameThenQueuesWhileTheServerIsSilent) {
    int closed = 0;
    {
        BoardServer gone;
        closed = gone.port;
    }
    testing_support::TempDir files;
    // Its files lie in a folder declared outside the rig's block, so the queue can still be read
    // once the rig is gone.
    Leaderboard::StartActive("http://127.0.0.1:" + std::to_string(closed), FilesIn(files.path()));
    {
        GameSceneRig rig;
        // Keeps a replay of the run as it ends and returns its path, or an empty string if keeping
        // failed. The submission below needs that path. The hook refers to `rig`, so it is cleared
        // before the rig goes.
        RunEnd::onEnded = [&rig] {
            auto kept = ReplayStore().Keep(CaptureThisRun(rig.engine, "2027-01-02T05:00:00Z"));
            return kept ? kept.value() : std::string();
        };
        rig.HeroFalls();
        rig.Run(0.5f);
        // The revive offer may come before the game-over panel, and is declined if it does.
        if (rig.screen().ReviveUI->activeSelf()) rig.Tap(rig.Named("NoThanksButton"));
        rig.Frame();
        ASSERT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        ASSERT_FALSE(RunEnd::lastReplayPath.empty());
        rig.Tap(rig.Named("SubmitRunButton"));
        auto* entry = rig.Named("NameEntry");
        ASSERT_TRUE(entry && entry->activeSelf());
        rig.Frame([&] {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            std::strcpy(e.text.text, "Kite Runner");
            rig.input.Send(e);
        });
        rig.PressKey(SDL_SCANCODE_RETURN);
        EXPECT_FALSE(entry->activeSelf());
        const std::string key = Leaderboard::KeyOfFile(RunEnd::lastReplayPath);
        // The first try finds nobody listening.
        Leaderboard& board = *Leaderboard::Active();
        // Waits while a try is under way or no problem has been reported yet. Checking `busy()`
        // alone could end the loop before the first try begins. The sleeps add up to 5 s at most.
        for (int i = 0; i < 500 && (board.busy() || board.lastProblem().empty()); ++i) {
            Leaderboard::PumpActive();
            rig.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        rig.Frame();
        EXPECT_EQ(Leaderboard::Active()->StateText(key), "Queued");
        EXPECT_EQ(rig.screen().replayNote->text, "Queued: the server does not answer yet");
        auto* caption = rig.Named("SubmitRunButton")->GetChild(0)->GetComponent<platform::TextLabel>();
        EXPECT_EQ(caption->text, "QUEUED");
        RunEnd::onEnded = nullptr;
        // Global like the hook above, so it is emptied to keep this run's path out of later tests.
        RunEnd::lastReplayPath.clear();
    }
    // A new queue object over the same folder sees only what was written there: the one run.
    EXPECT_EQ(SubmissionQueue(FilesIn(files.path()).queueFolder).Keys().size(), 1u);  // on disk, for the next start
    Leaderboard::StopActive();
}

}  // namespace
}  // namespace hexfall::test

#endif
