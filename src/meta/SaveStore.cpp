#include "meta/SaveStore.h"
#include <cstdio>
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {
std::string g_folder;
}

void SetSaveFolder(const std::string& folder) { g_folder = folder; }

std::string SaveFolder() { return g_folder.empty() ? platform::PersistentDataPath() : g_folder; }

std::string SaveStorePath() { return SaveFolder() + "/save01.dat"; }

// A damaged main file is kept aside and the backup tried before the defaults are used.
bool LoadSave(PlayerData_Storage& out) {
    SaveLoadOutcome outcome = LoadSaveWithRecovery(SaveStorePath());
    for (auto& e : outcome.errors) platform::Log::Error(e);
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
