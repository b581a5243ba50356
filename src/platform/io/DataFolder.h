#pragma once
// The persistent data folder: where saves and preferences live between runs.
//
// Chosen in this order: SetDataFolder (the --data-dir flag), the HEXFALL_DATA_DIR
// environment variable (tests point it at a scratch folder), $XDG_DATA_HOME/hexfall,
// ~/.local/share/hexfall.
#include <string>

namespace platform {

// Overrides the folder for the rest of the process; an empty path clears the override.
void SetDataFolder(const std::string& path);

// The folder without a trailing slash. Created on first use; if it cannot be created
// a warning is logged and the path is still returned, so the write that follows
// reports the real error.
std::string PersistentDataPath();

}  // namespace platform
