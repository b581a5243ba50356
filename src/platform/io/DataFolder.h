#pragma once
// The persistent data folder: where saves and preferences live between runs.
//
// Chosen in this order: SetDataFolder (the --data-dir flag), the <NAME>_DATA_DIR
// environment variable (tests point it at a scratch folder), $XDG_DATA_HOME/<name>,
// ~/.local/share/<name>, where <name> is the app's name from SetAppName.
#include <string>

namespace platform {

// The app's name: names the folder and its environment variable. Set once, at start-up.
void SetAppName(const std::string& name);

// Overrides the folder for the rest of the process; an empty path clears the override.
void SetDataFolder(const std::string& path);

// The folder without a trailing slash. Created on first use; if it cannot be created
// a warning is logged and the path is still returned, so the write that follows
// reports the real error.
std::string PersistentDataPath();

}  // namespace platform
