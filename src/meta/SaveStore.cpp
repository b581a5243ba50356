#include "meta/SaveStore.h"
#include <cstdio>
#include <vector>
#include <sys/stat.h>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {
std::string g_folder;

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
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
    std::remove(SaveStorePath().c_str());
    std::remove((SaveStorePath() + ".bak").c_str());
}

}  // namespace hexfall
