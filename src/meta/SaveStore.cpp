#include "meta/SaveStore.h"
#include <cstdlib>

namespace hexfall {
namespace {
std::string g_folder;
}

void SetSaveFolder(const std::string& folder) { g_folder = folder; }

std::string SaveFolder() {
    if (!g_folder.empty()) return g_folder;
    // Until the platform offers the persistent data folder, the same override it will honour.
    if (const char* env = std::getenv("HEXFALL_DATA_DIR"); env && *env) return env;
    return ".";
}

std::string SaveStorePath() { return SaveFolder() + "/save01.dat"; }

}  // namespace hexfall
