/*
 * Keeps finished runs as files in one folder: a limited set of recent runs, plus the best of each
 * mode and of each daily date. Keep writes the recent file first, then removes the oldest ones,
 * then compares the run with the bests, so a failed first write changes nothing else. File names
 * carry the order: they begin with the time of play, and both the removal and Recent sort by path
 * instead of looking at file times.
 */
#include "replay/ReplayStore.h"
#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {

namespace fs = std::filesystem;

namespace {
constexpr const char* kRecentPrefix = "run-";
constexpr const char* kExtension = kReplayExtension;

// "2027-01-02T05:00:00Z" -> "20270102-050000": sorts as it reads.
std::string Stamp(const std::string& playedAt) {
    std::string s;
    for (char c : playedAt)
        if (c >= '0' && c <= '9') s += c;
    if (s.size() >= 8) s.insert(8, "-");
    return s;
}

// Mode and date come from the replay's header and become part of a path. Without slashes, dots or
// capitals they cannot lead out of the folder or alter the extension.
bool SafeName(const std::string& s) {
    return !s.empty() && s.size() <= 32 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}
}  // namespace

// Survival time decides, then level, then kills. Equal runs give false both ways, so a tie leaves
// the earlier best in place.
bool BetterRun(const ReplayResult& a, const ReplayResult& b) {
    if (a.survivalSteps != b.survivalSteps) return a.survivalSteps > b.survivalSteps;
    if (a.level != b.level) return a.level > b.level;
    return a.kills > b.kills;
}

platform::Result<Replay> ReadReplayFile(const std::string& path) {
    auto bytes = platform::ReadFileBytes(path, kMaxReplayFileBytes);
    if (!bytes) return platform::Result<Replay>::Fail(bytes.ioError());
    return DecodeReplay(bytes.value());
}

ReplayStore::ReplayStore(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = platform::PersistentDataPath() + "/replays";
}

// Empty for a name that SafeName refuses; Keep takes that as no best to store.
std::string ReplayStore::BestOfModePath(const std::string& mode) const {
    return SafeName(mode) ? folder_ + "/best-" + mode + kExtension : std::string();
}

std::string ReplayStore::BestOfDayPath(const std::string& date) const {
    return SafeName(date) ? folder_ + "/daily-" + date + kExtension : std::string();
}

platform::Result<std::string> ReplayStore::Keep(const Replay& replay) {
    using R = platform::Result<std::string>;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    // An unusable mode is filed as "run", both in the recent name and for the best of its mode.
    const std::string mode = SafeName(replay.header.mode) ? replay.header.mode : "run";
    // A second run in the same second gets a suffix rather than taking the first's place.
    std::string base = folder_ + "/" + kRecentPrefix + Stamp(replay.header.playedAt) + "-" + mode;
    std::string path = base + kExtension;
    for (int n = 2; fs::exists(path, ec); ++n) path = fmt::format("{}-{}{}", base, n, kExtension);
    // The only failure that Keep reports; it returns before any older run is removed.
    if (auto st = platform::WriteFileAtomic(path, bytes, false); !st) return R::Fail(st.error());

    // The oldest recent runs beyond the kept number go (the bests are other files).
    std::vector<std::string> recent;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(kRecentPrefix, 0) == 0 && it->path().extension() == kExtension) recent.push_back(it->path().string());
    }
    // Paths differ first in their time stamp, so the oldest come first.
    std::sort(recent.begin(), recent.end());
    // Adding on the left avoids an unsigned wrap when fewer files exist than are kept. If 10 were
    // kept and 12 found, entries 0 and 1 would go.
    for (size_t i = 0; i + kRecentKept < recent.size(); ++i) fs::remove(recent[i], ec);

    auto keepIfBest = [&](const std::string& bestPath) {
        if (bestPath.empty()) return;
        // A missing file fails to read as well, so the first run of a mode or day becomes its
        // best.
        auto kept = ReadReplayFile(bestPath);
        // A kept best that cannot be read is not replaced by a worse run, only by a better
        // one than nothing: a damaged best loses to any finished run.
        if (kept && !BetterRun(replay.result, kept.value().result)) return;
        // Just logged, since the run itself is already stored as a recent file.
        if (auto st = platform::WriteFileAtomic(bestPath, bytes, false); !st)
            platform::Log::Warning("replays: could not keep the best run: " + st.error());
    };
    // A daily run can become the best of its mode and of its date, each judged separately.
    keepIfBest(BestOfModePath(mode));
    if (!replay.header.dailyDate.empty()) keepIfBest(BestOfDayPath(replay.header.dailyDate));
    return R::Ok(path);
}

std::vector<StoredReplay> ReplayStore::Recent() const {
    std::vector<StoredReplay> out;
    std::error_code ec;
    // If the folder does not exist the iterator starts at its end, and the list is empty.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(kRecentPrefix, 0) != 0 || it->path().extension() != kExtension) continue;
        auto r = ReadReplayFile(it->path().string());
        // One unreadable file is logged and skipped, so the others still appear.
        if (!r) {
            platform::Log::Warning("replays: " + name + ": " + r.error());
            continue;
        }
        // Each file is decoded in full, but the intents are dropped; the path is kept for loading
        // them later.
        out.push_back({it->path().string(), r.value().header, r.value().result});
    }
    // Descending paths put the newest run first.
    std::sort(out.begin(), out.end(), [](const StoredReplay& a, const StoredReplay& b) { return a.path > b.path; });
    return out;
}

}  // namespace hexfall
