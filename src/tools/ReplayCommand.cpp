/*
 * Carries out the replay command: it parses the arguments, checks the game's content, then either
 * opens the viewer or plays the file headless and compares the outcome with the recorded one. Both
 * ways turn down a header of another build or other content before a frame is played. The headless
 * run goes through global state (run setup, data folder, end callback), which a guard resets on
 * the way out. A refusal travels back as text and ends up as a message, an exit code and, with
 * --verify, an optional JSON report.
 */
#include "tools/ReplayCommand.h"
#include <fstream>
#include <memory>
#include <ostream>
#include <fmt/format.h>
#include "game/RunEnd.h"
#include "game/RunSetup.h"
#include "game/SceneId.h"
#include "platform/core/Content.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "replay/GameIdentity.h"
#include "replay/ReplayStore.h"
#include "scenes/ContentCheck.h"
#include "platform/core/MainLoop.h"
#include "platform/render/Presentation.h"
#include "tools/ReplayCapture.h"
#include "tools/ReplayViewer.h"
#include "tools/RunScene.h"
#include "tools/ScratchFolder.h"

namespace hexfall {

namespace {

std::string Usage() {
    return "Usage: hexfall replay FILE [--verify] [--report R.json]\n"
           "\n"
           "Plays a recorded run again, in a window: PAUSE, 1x to 8x, and a bar to seek on (arrow keys:\n"
           "left and right seek by ten seconds, up and down change the speed; Escape leaves).\n"
           "  --verify        headless, as fast as it goes: prints the run's result and state hash;\n"
           "                  exit 0 if they are the ones the file records, 3 if not, 1 if the file\n"
           "                  cannot be read or was made by another build or with other content\n"
           "  --report FILE   with --verify: the result as JSON\n";
}

// The hash is written as a string of 16 hex digits, since many JSON readers hold numbers as
// doubles and would round a 64-bit value. Doubled braces are fmt's way to print one.
std::string ResultJson(const ReplayResult& r) {
    return fmt::format("{{\"survival_seconds\": {:.4f}, \"level\": {}, \"kills\": {}, \"state_hash\": \"{:016x}\"}}", r.survivalSeconds(),
                       r.level, r.kills, r.stateHash);
}

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and be taken for a control character.
        if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", int(c));
        else out += c;
    }
    return out + "\"";
}

// Restores what a replay set for its run, whatever way it leaves.
struct RunGuard {
    // The end callback refers to locals of PlayReplayHeadless, so it must be cleared before that
    // function's frame is gone.
    ~RunGuard() {
        RunEnd::onEnded = nullptr;
        SetRunSetup(RunSetup{});
        platform::SetDataFolder("");
    }
};

}  // namespace

// An empty string means the replay may be played. The build is compared first, so a replay that
// differs in both is refused for its build.
std::string ReplayRefusal(const ReplayHeader& h) {
    if (h.build != BuildId()) return fmt::format("made with Hexfall {} (this is Hexfall {})", h.build, BuildId());
    if (h.contentDigest != ContentDigest()) return "made with other content";
    return {};
}

platform::Result<Replay> ReadPlayableReplay(const std::string& path) {
    auto read = ReadReplayFile(path);
    if (!read) return read;
    if (std::string why = ReplayRefusal(read.value().header); !why.empty()) return platform::Result<Replay>::Fail(why);
    return read;
}

// Each early return leaves playable false with the reason in refusal; playable is set only after
// the run has been played through.
ReplayCheck PlayReplayHeadless(const Replay& replay) {
    ReplayCheck check;
    check.refusal = ReplayRefusal(replay.header);
    if (!check.refusal.empty()) return check;
    ScratchFolder scratch;  // the replay reads no save and leaves none behind
    if (scratch.path().empty()) {
        check.refusal = "cannot make a scratch data folder";
        return check;
    }
    // Declared after the scratch folder and before the engine. Destruction runs in reverse, so the
    // engine goes while the data folder is still the scratch one, and the setting is reset before
    // the ScratchFolder object is destroyed.
    RunGuard guard;
    platform::SetDataFolder(scratch.path());
    if (!SetUpRunFrom(replay.header, check.refusal)) return check;

    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    // Seeded before the scene is loaded, so that anything random in building the scene also draws
    // from the replay's seed.
    engine.random().Seed(replay.header.seed);
    bool ended = false;
    // Takes the result inside the callback, since steps played after the end could change it. The
    // flag then stops the frame loop and keeps the result from being taken again below.
    RunEnd::onEnded = [&] {
        // Where the live run took its result: as the game-over panel came.
        check.replayed = ResultOfThisRun(engine);
        ended = true;
        return std::string();
    };
    const RunSceneSettings scene = SceneOfReplay(replay.header);
    engine.RegisterScene(kGameScene, [&scene](platform::Engine& e) { BuildRunScene(e, scene); });
    // The intents are in place before the scene loads, so the first frame already runs on recorded
    // input.
    engine.intents().Replay(replay.intents);
    try {
        engine.LoadSceneNow(kGameScene);
        while (!engine.intents().replayEnded() && !ended) engine.RunFrame();
    } catch (const platform::ContentError& e) {
        check.refusal = e.what();
        return check;
    }
    // The intents ran out with no end of run, as when a run was captured midway: the result is the
    // state after the last frame played.
    if (!ended) check.replayed = ResultOfThisRun(engine);
    check.playable = true;
    return check;
}

int WatchReplayInWindow(const std::string& file, std::ostream& err) {
    auto read = ReadReplayFile(file);
    if (!read) {
        err << "hexfall: replay: " << file << ": " << read.error() << "\n";
        return kReplayUnreadable;
    }
    // Owned by the loop: in the browser the page runs the frames after this function has
    // returned, so nothing they touch may live on its stack.
    struct Watch {
        // The order of these members matters: they are destroyed last to first, so the
        // presentation and the viewer, which both hold on to the engine, go before it does.
        platform::Engine engine;
        platform::PhysicsWorld physics{engine};
        std::unique_ptr<ReplayViewer> viewer;
        std::unique_ptr<platform::Presentation> presentation;
    };
    auto watch = std::make_shared<Watch>();
    // The replay is moved out of the read result, which must not be used for it afterwards.
    // Whether this build can play it is checked in Start.
    watch->viewer = std::make_unique<ReplayViewer>(watch->engine, std::move(read.value()));
    std::string why;
    try {
        if (!watch->viewer->Start(why)) {
            err << "hexfall: replay: " << file << ": " << why << "\n";
            return kReplayUnreadable;
        }
    } catch (const platform::ContentError& e) {
        err << "hexfall: replay: " << file << ": " << e.what() << "\n";
        return kReplayUnreadable;
    }
    platform::PresentationConfig config;
    config.title = "Hexfall replay";
    watch->presentation = std::make_unique<platform::Presentation>(watch->engine, config);
    platform::Presentation* presentation = watch->presentation.get();
    watch->engine.onRender = [presentation] { presentation->Render(); };
    // The lambda holds its own share of Watch, which keeps the engine and viewer alive for as long
    // as the loop keeps the lambda. Returning false ends the loop.
    platform::RunMainLoop([watch] {
        platform::Presentation& p = *watch->presentation;
        if (!p.PumpEvents()) return false;
        p.FrameDelta(60);
        // While the presentation is paused the replay stands still, keys included, but the picture
        // is still drawn. The callback is run before each game frame, so several times in one
        // display frame at higher speeds.
        if (!p.paused()) watch->viewer->DisplayFrame([&p] { p.BeginSimulationFrame(); });
        watch->engine.Render();
        return !watch->viewer->leaveAsked();
    });
    return 0;
}

// Returns 2 for wrong arguments, 1 when the game's own content fails its check, and otherwise the
// code of the viewer or of the verification. --help answers at once, whatever follows it.
int ReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file, reportPath;
    bool verify = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            out << Usage();
            return 0;
        } else if (a == "--verify") {
            verify = true;
        } else if (a == "--report") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << "hexfall: replay: option '--report' needs a file\n\n" << Usage();
                return 2;
            }
            // Steps over the value too, so the loop does not take the report's name for the replay
            // file.
            reportPath = args[++i];
        } else if (a.rfind("--", 0) == 0 || !file.empty()) {
            // Reached by an unknown option, as rfind with position 0 matches only at the start,
            // and by a second file name.
            err << "hexfall: replay: unexpected '" << a << "'\n\n" << Usage();
            return 2;
        } else {
            file = a;
        }
    }
    if (file.empty()) {
        err << "hexfall: replay: which file?\n\n" << Usage();
        return 2;
    }
    try {
        CheckGameContent();
    } catch (const platform::ContentError& e) {
        err << "hexfall: " << e.what() << "\n";
        return 1;
    }
    if (!verify) return WatchReplayInWindow(file, err);
    // Writes the JSON report if one was asked for. A null r means the file could not be read and
    // leaves out the header fields; a null replayed means it was read but not played. A failed
    // write is only printed and does not change the exit code.
    auto report = [&](const std::string& result, const std::string& reason, const Replay* r, const ReplayResult* replayed) {
        if (reportPath.empty()) return;
        std::string json = "{\n";
        json += fmt::format("  \"result\": {},\n  \"reason\": {},\n", JsonText(result), JsonText(reason));
        if (r) {
            const ReplayHeader& h = r->header;
            json += fmt::format("  \"mode\": {},\n  \"seed\": {},\n  \"daily\": {},\n  \"ranked\": {},\n", JsonText(h.mode), h.seed,
                                h.dailyDate.empty() ? "null" : JsonText(h.dailyDate), h.dailyRanked ? "true" : "false");
            json += fmt::format("  \"build\": {},\n  \"content\": \"{:016x}\",\n  \"played_at\": {},\n", JsonText(h.build), h.contentDigest,
                                JsonText(h.playedAt));
            json += fmt::format("  \"recorded\": {},\n", ResultJson(r->result));
            json += fmt::format("  \"replayed\": {},\n", replayed ? ResultJson(*replayed) : "null");
        }
        // This field is written in every case and comes last without a comma, so the JSON is well
        // formed with or without the replay's part above.
        json += fmt::format("  \"steps\": {}\n}}\n", r ? r->intents.stepCount() : 0);
        std::vector<uint8_t> bytes(json.begin(), json.end());
        if (auto st = platform::WriteFileAtomic(reportPath, bytes, false); !st)
            err << "hexfall: replay: cannot write the report '" << reportPath << "': " << st.error() << "\n";
    };

    auto read = ReadReplayFile(file);
    if (!read) {
        err << "hexfall: replay: " << file << ": " << read.error() << "\n";
        report("refused", read.error(), nullptr, nullptr);
        return kReplayUnreadable;
    }
    const Replay& replay = read.value();
    ReplayCheck check = PlayReplayHeadless(replay);
    if (!check.playable) {
        err << "hexfall: replay: " << file << ": " << check.refusal << "\n";
        report("refused", check.refusal, &replay, nullptr);
        return kReplayUnreadable;
    }
    const ReplayResult& r = check.replayed;
    // Compares whole results, state hash included, so two runs with the same time, level and kills
    // can still differ.
    const bool matches = r == replay.result;
    out << fmt::format("replay: {} mode={} seed={} survived={:.1f}s level={} kills={} state_hash={:016x} {}\n", file, replay.header.mode,
                       replay.header.seed, r.survivalSeconds(), r.level, r.kills, r.stateHash,
                       matches ? "matches the recorded result" : "DIFFERS from the recorded result");
    if (!matches)
        out << fmt::format("recorded: survived={:.1f}s level={} kills={} state_hash={:016x}\n", replay.result.survivalSeconds(),
                           replay.result.level, replay.result.kills, replay.result.stateHash);
    report(matches ? "verified" : "mismatch", matches ? "" : "the replayed result is not the recorded one", &replay, &r);
    return matches ? kReplayMatches : kReplayDiffers;
}

}  // namespace hexfall
