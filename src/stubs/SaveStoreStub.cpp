// In-memory save store until the save file code is merged: one record per path, kept for
// the life of the process.
#include <map>
#include <string>
#include "meta/SaveStore.h"

namespace hexfall {
namespace {
std::map<std::string, PlayerData_Storage>& Store() {
    static std::map<std::string, PlayerData_Storage> store;
    return store;
}
}  // namespace

bool LoadSave(PlayerData_Storage& out) {
    auto it = Store().find(SaveStorePath());
    if (it == Store().end()) return false;
    out = it->second;
    return true;
}

bool StoreSave(const PlayerData_Storage& data) {
    Store()[SaveStorePath()] = data;
    return true;
}

void EraseSave() { Store().erase(SaveStorePath()); }

}  // namespace hexfall
