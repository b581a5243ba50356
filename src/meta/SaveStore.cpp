/*
 * Ties the save-file routines to one location and puts their problems in the log. The path is
 * built afresh on each call, so a changed folder takes effect with the next load or store.
 */
#include "meta/SaveStore.h"
#include <cstdio>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {
std::string g_folder;

// "a/b.dat" gives "a", "/b.dat" gives "/" and a bare "b.dat" gives ".", so the result is never
// empty.
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

void SetSaveFolder(const std::string& folder) { g_folder = folder; }

std::string SaveFolder() { return g_folder.empty() ? platform::PersistentDataPath() : g_folder; }

std::string SaveStorePath() { return SaveFolder() + "/save01.dat"; }

platform::Result<platform::FolderLock> ClaimSaveFolder(const std::string& savePath, std::chrono::milliseconds wait) {
    auto lock = platform::FolderLock::Acquire(FolderOf(savePath), wait);
    // Without the lock nothing is removed, since a temporary found now could belong to a write in
    // progress.
    if (!lock) return lock;
    // With the lock held no one else is writing: any temporary here is from a killed save.
    auto target = platform::ResolveFileLinks(savePath);
    // Works on the path behind any links; if resolving fails, the path as given is used.
    for (const auto& f : platform::RemoveStaleTemporaries(target ? target.value() : savePath))
        platform::Log::Warning("removed " + f + ", left by a save that did not finish");
    return lock;
}

SaveLoadOutcome LoadSaveOutcome() {
    SaveLoadOutcome outcome = LoadSaveWithRecovery(SaveStorePath());
    for (const auto& e : outcome.errors) platform::Log::Error(e);
    for (const auto& w : outcome.warnings) platform::Log::Warning(w);
    return outcome;
}

bool LoadSave(PlayerData_Storage& out) {
    SaveLoadOutcome outcome = LoadSaveOutcome();
    if (!outcome.data) return false;
    out = *outcome.data;
    return true;
}

bool StoreSave(const PlayerData_Storage& data) {
    platform::Status st = WriteSaveFile(SaveStorePath(), data);
    if (!st.ok()) platform::Log::Error("save failed: " + st.error());
    return st.ok();
}

void EraseSave() {
    // The backup has to go too, or the next load would recover from it. Results are not checked,
    // so an absent file passes quietly.
    std::remove(SaveStorePath().c_str());
    std::remove((SaveStorePath() + ".bak").c_str());
}

}  // namespace hexfall
