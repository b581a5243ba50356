/*
 * Keeps a table of sent runs in memory and as a text file, one line per run with tab-separated
 * fields. Load splits the lines and feeds the good ones through Put, so the limit on kept runs
 * holds for a loaded file too. Save writes the same six fields in the same order, so a change to
 * the line format has to be made in both.
 */
#include "online/SubmittedRuns.h"
#include <filesystem>
#include <sstream>
#include <vector>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {

const char* StateName(SubmittedRun::State state) {
    switch (state) {
        case SubmittedRun::State::Verified: return "verified";
        case SubmittedRun::State::Refused: return "refused";
        case SubmittedRun::State::Sent: break;
    }
    // Sent leaves the switch by its break and lands here, so the function returns a name on every
    // path.
    return "sent";
}

// Empty fields are kept, also at the end: a line ending in a tab gives a last field of "". A run
// without a reason therefore still has six fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const auto tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// Tabs and line breaks would break the line format; a reason is one line of text.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::string SubmittedRuns::DefaultPath() { return platform::PersistentDataPath() + "/" + kFileName; }

SubmittedRuns SubmittedRuns::Load(const std::string& path) {
    SubmittedRuns runs;
    auto bytes = platform::ReadFileBytes(path, 1u << 20);
    if (!bytes) {
        // A file that does not exist yet is no error: the result is just empty, without a warning.
        if (!bytes.notFound()) platform::Log::Warning("the sent runs' states cannot be read: " + bytes.error());
        return runs;
    }
    std::istringstream in(std::string(bytes.value().begin(), bytes.value().end()));
    std::string line;
    int lineNo = 0, dropped = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        const std::vector<std::string> f = Fields(line);
        SubmittedRun run;
        bool ok = f.size() == 6 && f[0].size() == 16;
        if (ok) {
            if (f[1] == "sent") run.state = SubmittedRun::State::Sent;
            else if (f[1] == "verified") run.state = SubmittedRun::State::Verified;
            else if (f[1] == "refused") run.state = SubmittedRun::State::Refused;
            else ok = false;
        }
        if (ok) {
            run.digest = f[2];
            run.board = f[3];
            try {
                // stoll throws on text that is no number and on one too large; either way the line
                // is dropped instead of ending the load.
                run.rank = std::stoll(f[4]);
            } catch (...) {
                ok = false;
            }
            run.reason = f[5];
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        runs.Put(f[0], std::move(run));
    }
    if (dropped > 0)
        platform::Log::Warning(path + ": " + std::to_string(dropped) + " line(s) do not read and are dropped; the others are kept");
    return runs;
}

platform::Status SubmittedRuns::Save(const std::string& path) const {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string text;
    for (const auto& [key, run] : runs_)
        text += key + "\t" + StateName(run.state) + "\t" + run.digest + "\t" + run.board + "\t" + std::to_string(run.rank) +
                "\t" + OneLine(run.reason) + "\n";
    return platform::WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), false);
}

// The pointer leads into the table itself. It stays good until that entry is evicted, which a
// later Put of another key can do.
const SubmittedRun* SubmittedRuns::Find(const std::string& key) const {
    const auto it = runs_.find(key);
    return it == runs_.end() ? nullptr : &it->second;
}

void SubmittedRuns::Put(const std::string& key, SubmittedRun run) {
    runs_[key] = std::move(run);
    // Putting a known key again gives it a new number, so an updated run counts as the newest.
    order_[key] = ++puts_;
    while (runs_.size() > kMaxKept) {
        auto oldest = order_.begin();
        for (auto it = order_.begin(); it != order_.end(); ++it)
            if (it->second < oldest->second) oldest = it;
        // Both maps hold the same keys. The run goes first because its key is read through the
        // iterator that the next line invalidates.
        runs_.erase(oldest->first);
        order_.erase(oldest);
    }
}

}  // namespace hexfall
