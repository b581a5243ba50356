// TEST DOUBLE of `hexfall replay FILE --verify --report R.json`, for the server's tests while
// the game's own verifier is not there to run: it follows the same contract (exit 0 verified,
// 3 mismatch, 1 refused; the same report), on fake replays that are JSON describing the run and
// how the double should behave:
//   {"fake_replay": 1, "build": "test", "mode": "timed", "seed": 7, "daily": null, "ranked": false,
//    "survival_seconds": 61.5, "level": 4, "kills": 120, "state_hash": "00112233aabbccdd",
//    "cpu_ms": 5, "tamper": false, "behaviour": "hang" | "spin" | "crash" | "allocate" | "bad_report"}
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

int Finish(const std::string& reportPath, const json& report, int code) {
    std::ofstream(reportPath) << report.dump();
    if (code != 0) std::fprintf(stderr, "%s\n", report.value("reason", "").c_str());
    return code;
}

void Spin(std::chrono::milliseconds length) {
    const auto until = std::chrono::steady_clock::now() + length;
    volatile unsigned sink = 0;
    while (std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 1000; ++i) sink = sink * 31 + static_cast<unsigned>(i);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || std::string(argv[1]) != "replay" || std::string(argv[3]) != "--verify" ||
        std::string(argv[4]) != "--report") {
        std::fprintf(stderr, "usage: fake-verifier replay FILE --verify --report R.json\n");
        return 2;
    }
    const std::string file = argv[2], reportPath = argv[5];
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const json replay = json::parse(text, nullptr, false);
    if (!in || replay.is_discarded() || !replay.is_object() || !replay.contains("fake_replay"))
        return Finish(reportPath, json{{"result", "refused"}, {"reason", "not a replay file: " + file}}, 1);
    const std::string build = replay.value("build", "");
    if (build != "test")
        return Finish(reportPath,
                      json{{"result", "refused"}, {"reason", "made with Hexfall " + build + " / other content"}}, 1);

    const std::string behaviour = replay.value("behaviour", "");
    if (behaviour == "hang") std::this_thread::sleep_for(std::chrono::hours(1));
    if (behaviour == "spin") Spin(std::chrono::hours(1));
    if (behaviour == "crash") std::abort();
    if (behaviour == "allocate") {
        std::vector<std::vector<char>> hoard;
        for (;;) hoard.emplace_back(64 << 20, 'x');
    }
    if (behaviour == "bad_report") {
        std::ofstream(reportPath) << "{\"result\": \"verified\", \"seed\": \"many\"}";
        return 0;
    }
    Spin(std::chrono::milliseconds(replay.value("cpu_ms", 0)));

    const json recorded{{"survival_seconds", replay.value("survival_seconds", 0.0)},
                        {"level", replay.value("level", 1)},
                        {"kills", replay.value("kills", 0)},
                        {"state_hash", replay.value("state_hash", "0000000000000000")}};
    json replayed = recorded;
    const bool tampered = replay.value("tamper", false);
    if (tampered) replayed["kills"] = replay.value("kills", 0) / 2;
    json report{{"result", tampered ? "mismatch" : "verified"},
                {"reason", tampered ? "kills differ" : ""},
                {"mode", replay.value("mode", "timed")},
                {"seed", replay.value("seed", 0)},
                {"daily", replay.contains("daily") ? replay["daily"] : json(nullptr)},
                {"ranked", replay.value("ranked", false)},
                {"build", build},
                {"content", "00"},
                {"recorded", recorded},
                {"replayed", replayed}};
    return Finish(reportPath, report, tampered ? 3 : 0);
}
