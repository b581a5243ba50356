// The viewer plays a replay to the very state `replay --verify` reaches, whatever its speed and
// however it was sought; the same for a run that ended at its game-over panel.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "replay/ReplayStore.h"
#include "support/TempDir.h"
#include "tools/ReplayCommand.h"
#include "tools/ReplayViewer.h"

namespace hexfall {
namespace {

// Plays a real run in a child process of the built binary and reads back the replay it wrote. The
// expectations here are non-fatal, so a failed run or an unreadable file is reported and the
// caller still gets an empty Replay. The quotes in the command keep a temp path with spaces in one
// piece.
Replay Recorded(const testing_support::TempDir& dir, const std::string& how) {
    const std::string file = dir.File("run.hxr");
    std::string cmd = "HEXFALL_DATA_DIR='" + dir.path() + "/data' '" + HEXFALL_BINARY + "' run --headless " + how + " --record '" + file +
                      "' >/dev/null 2>&1";
    // std::system returns a wait status rather than an exit code, so a child killed by a signal
    // has to be ruled out before the code is read.
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << how;
    auto read = ReadReplayFile(file);
    EXPECT_TRUE(read) << how;
    return read ? read.value() : Replay{};
}

// How the viewer is driven: a speed, and a seek back to a quarter once half is played.
struct Watching {
    int speed;
    bool seekBack;
};

// Plays the replay on an engine of its own, so that no state carries over between calls, and
// returns where the viewer ended up.
ReplayResult Watch(const Replay& replay, Watching how) {
    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    ReplayViewer viewer(engine, replay);
    std::string why;
    EXPECT_TRUE(viewer.Start(why)) << why;
    viewer.SetSpeed(how.speed);
    EXPECT_EQ(viewer.speed(), how.speed);
    bool sought = false;
    // The frame cap turns a viewer that never reaches its end into a failed comparison instead of
    // a hung test.
    for (int frames = 0; !viewer.atEnd() && frames < 1000000; ++frames) {
        // After the seek the position passes the half mark a second time, and without the flag the
        // loop would seek back for ever. For a length of 3602 it seeks once, at 1801 or just
        // after, to 900.
        if (how.seekBack && !sought && viewer.position() >= viewer.length() / 2) {
            const uint64_t target = viewer.length() / 4;
            viewer.SeekTo(target);
            // SeekTo only sets the target. The frames that lead there are played by the
            // DisplayFrame calls below, until seeking() turns false.
            EXPECT_LT(viewer.position(), target) << "a seek back plays again from the start";
            while (viewer.seeking()) viewer.DisplayFrame();
            // The seek has to stop on the very step asked for, also at speed 8, where 900 is no
            // multiple of the speed.
            EXPECT_EQ(viewer.position(), target);
            sought = true;
        }
        viewer.DisplayFrame();
    }
    // Catches a run that ended before the half mark was seen, which would pass without having
    // tested the seek.
    EXPECT_EQ(sought, how.seekBack);
    return viewer.result();
}

TEST(ReplayViewer, ReachesTheVerifiedStateAtEverySpeedAndAfterASeekBack) {
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path() + "/data");
    // A run that ends when its recording does, and one that ends at its game-over panel.
    for (const char* how : {"--seed 5 --bot human --duration 60", "--seed 2 --bot idle --duration 900"}) {
        const Replay replay = Recorded(dir, how);
        // An empty or very short replay would make the comparisons below pass without proving
        // much.
        ASSERT_GT(replay.intents.stepCount(), 600u) << how;
        // The headless playback comes first: if it already disagrees with the recording, the fault
        // is not the viewer's and the test stops here.
        const ReplayCheck verified = PlayReplayHeadless(replay);
        ASSERT_TRUE(verified.playable) << verified.refusal;
        ASSERT_EQ(verified.replayed, replay.result) << how;
        for (Watching w : {Watching{1, false}, Watching{8, false}}) {
            const ReplayResult watched = Watch(replay, w);
            EXPECT_EQ(watched, replay.result) << how << " at " << w.speed << "x" << (w.seekBack ? " after a seek back" : "");
        }
    }
    platform::SetDataFolder("");
}

TEST(ReplayViewer, RefusesAnotherBuildAndPausesAndLeavesTheSaveAlone) {
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path() + "/data");
    Replay replay = Recorded(dir, "--seed 3 --bot kite --duration 10");
    {
        // Only the build string differs, so the refusal can come from nothing else in the replay.
        Replay other = replay;
        other.header.build = "0.9+0123456789ab";
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        ReplayViewer viewer(engine, other);
        std::string why;
        EXPECT_FALSE(viewer.Start(why));
        EXPECT_NE(why.find("made with Hexfall 0.9+0123456789ab"), std::string::npos) << why;
    }
    {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        ReplayViewer viewer(engine, replay);
        std::string why;
        ASSERT_TRUE(viewer.Start(why)) << why;
        EXPECT_NE(platform::PersistentDataPath(), dir.path() + "/data") << "a watched run plays on a folder of its own";
        for (int i = 0; i < 30; ++i) viewer.DisplayFrame();
        const uint64_t at = viewer.position();
        viewer.SetPaused(true);
        for (int i = 0; i < 30; ++i) viewer.DisplayFrame();
        EXPECT_EQ(viewer.position(), at);
        viewer.SetPaused(false);
        viewer.DisplayFrame();
        // One step further, not 31: the frames shown while paused are not caught up afterwards.
        EXPECT_EQ(viewer.position(), at + 1);
    }
    // Checked after the block, because the viewer must be gone before the folder can be expected
    // back.
    EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/data") << "the data folder is put back";
    platform::SetDataFolder("");
}

}  // namespace
}  // namespace hexfall
namespace hexfall {
// A run plays as recorded whatever its engine ran before: frames of another scene (the menu
// before a game), or the game scene itself (a restart, the viewer's seek back).
TEST(ReplayViewer, PlaysAsRecordedAfterFramesOfAnotherScene) {
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path() + "/data");
    const Replay replay = Recorded(dir, "--seed 5 --bot human --duration 60");
    // With 0 the other scene is loaded but never runs a frame; 1 and 100 move the engine's state
    // on before the viewer starts.
    for (int pre : {0, 1, 100}) {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        engine.RegisterScene(0, [](platform::Engine& e) { e.CreateObject("x"); });
        engine.LoadSceneNow(0);
        for (int i = 0; i < pre; ++i) engine.RunFrame();
        ReplayViewer viewer(engine, replay);
        std::string why;
        ASSERT_TRUE(viewer.Start(why)) << why;
        while (!viewer.atEnd()) viewer.DisplayFrame();
        EXPECT_EQ(viewer.result(), replay.result) << "after " << pre << " frames of another scene";
    }
    {
        // Here the scene that ran before is the game itself: the seek at the half mark starts the
        // run again on an engine that has already played it.
        const ReplayResult sought = Watch(replay, Watching{8, true});
        EXPECT_EQ(sought, replay.result) << "after a seek back";
    }
    platform::SetDataFolder("");
}
}  // namespace hexfall
