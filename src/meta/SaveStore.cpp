/*
 * Decides which record counts as the player's progress and holds on to it when a write fails. A
 * failed store leaves its record in g_pending and tries to keep a copy on disk too; a load in the
 * same process returns the one in memory before it looks at any file. A successful store drops the
 * record, clears the copy and reserves room for the next failure.
 */
#include "meta/SaveStore.h"
#include <cstdio>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {
std::string g_folder;

// A record whose write failed: the newest progress, until a save succeeds.
struct PendingRecord {
    std::string path;
    PlayerData_Storage data;
    bool playerTold = false;
};
std::optional<PendingRecord> g_pending;

// Matching by path keeps a record that failed in one folder from being loaded as the save of
// another after SetSaveFolder. The pointer leads into g_pending and is good only until that
// changes.
const PendingRecord* PendingFor(const std::string& path) {
    return g_pending && g_pending->path == path ? &*g_pending : nullptr;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // "save01.dat" gives ".", "/save01.dat" gives "/" and "/a/b/save01.dat" gives "/a/b". The root
    // needs its own case because cutting at position 0 would leave an empty name.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

void SetSaveFolder(const std::string& folder) { g_folder = folder; }

std::string SaveFolder() { return g_folder.empty() ? platform::PersistentDataPath() : g_folder; }

std::string SaveStorePath() { return SaveFolder() + "/save01.dat"; }

platform::Result<platform::FolderLock> ClaimSaveFolder(const std::string& savePath, std::chrono::milliseconds wait) {
    // A save linked into another folder is written there: that folder is locked too, or a
    // save command working on it directly would never see this game.
    std::vector<std::string> folders = {FolderOf(savePath)};
    auto target = platform::ResolveFileLinks(savePath);
    // A link whose target folder does not exist adds nothing to the list, so only the folder
    // holding the link is locked.
    struct stat st;
    if (target && ::stat(FolderOf(target.value()).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        folders.push_back(FolderOf(target.value()));
    auto lock = platform::FolderLock::Acquire(folders, wait);
    if (!lock) return lock;
    // With the lock held no one else is writing: any temporary here is from a killed save.
    for (const auto& f : platform::RemoveStaleTemporaries(target ? target.value() : savePath))
        platform::Log::Warning("removed " + f + ", left by a save that did not finish");
    return lock;
}

SaveLoadOutcome LoadSaveOutcome() {
    const std::string path = SaveStorePath();
    SaveLoadOutcome outcome;
    if (const PendingRecord* pending = PendingFor(path)) {
        outcome.source = SaveSource::Pending;
        outcome.data = pending->data;
        platform::Log::Warning("the last save failed; its progress is still waiting to be saved");
        return outcome;
    }
    outcome = LoadSaveWithRecovery(path);
    for (const auto& e : outcome.errors) platform::Log::Error(e);
    for (const auto& w : outcome.warnings) platform::Log::Warning(w);
    // Room is reserved only beside a save that may be written. Failing to get it is no error: the
    // loaded record is returned all the same.
    if (outcome.writable) {
        auto reserved = ReservePendingSave(path);
        if (!reserved) platform::Log::Debug("no room kept for a save that fails: " + reserved.error());
    }
    return outcome;
}

bool LoadSave(PlayerData_Storage& out) {
    SaveLoadOutcome outcome = LoadSaveOutcome();
    if (!outcome.data) return false;
    out = *outcome.data;
    return true;
}

bool StoreSave(const PlayerData_Storage& data) {
    const std::string path = SaveStorePath();
    platform::Status st = WriteSaveFile(path, data);
    if (st.ok()) {
        g_pending.reset();
        // A pending save left behind is stale now anyway; emptying it is tidiness.
        if (auto cleared = ClearPendingSave(path); !cleared) platform::Log::Warning(cleared.error());
        if (auto reserved = ReservePendingSave(path); !reserved)
            platform::Log::Debug("no room kept for a save that fails: " + reserved.error());
        return true;
    }
    platform::Log::Error("save failed: " + st.error());
    // Read before g_pending is replaced below, so repeated failures on one path give the player
    // one notice. A failure on another path starts untold.
    const bool told = PendingFor(path) && g_pending->playerTold;
    g_pending = PendingRecord{path, data, told};
    if (auto kept = KeepPendingSave(path, data); !kept)
        platform::Log::Warning("the progress is kept only until the game ends, unless a save succeeds: " + kept.error());
    return false;
}

bool RetryPendingSave() {
    const PendingRecord* pending = PendingFor(SaveStorePath());
    if (!pending) return true;
    // Copied because StoreSave resets or replaces g_pending while it still holds a reference to
    // its argument.
    PlayerData_Storage data = pending->data;
    return StoreSave(data);
}

bool TakePendingSaveNotice() {
    if (!PendingFor(SaveStorePath()) || g_pending->playerTold) return false;
    g_pending->playerTold = true;
    return true;
}

void EraseSave() {
    // The record in memory goes too, or the next load would return it although the files are gone.
    // The backup and the pending file are removed for the same reason; a file that does not exist
    // is simply passed over.
    g_pending.reset();
    std::remove(SaveStorePath().c_str());
    std::remove((SaveStorePath() + ".bak").c_str());
    std::remove(PendingSavePath(SaveStorePath()).c_str());
}

}  // namespace hexfall
