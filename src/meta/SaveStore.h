#pragma once
// The save manager's only door to the save file: read the one record, write it whole.
// Recovery from a damaged file and crash-safe writing live behind these calls.
#include <chrono>
#include <string>
#include "meta/SaveFile.h"
#include "platform/io/FolderLock.h"

namespace hexfall {

// <save folder>/save01.dat
std::string SaveStorePath();
// The folder saves live in; empty restores the default.
void SetSaveFolder(const std::string& folder);
std::string SaveFolder();

// Locks the save file's folder against other games and save commands, waiting up to
// `wait`, then removes what a killed save left behind. Hold the lock while writing. A save
// that is a link locks the folder its target is in as well: that is where it is written.
platform::Result<platform::FolderLock> ClaimSaveFolder(const std::string& savePath, std::chrono::milliseconds wait);

// What the game loads: main file, else backup, else defaults. Every problem is logged
// once here (errors and warnings).
SaveLoadOutcome LoadSaveOutcome();
// True when a record was read into `out`. False when there is no save or none could be
// read; `out` is then untouched and the reason, if any, is in the log.
bool LoadSave(PlayerData_Storage& out);
// True when the record is stored; false (and logged) when the write failed.
bool StoreSave(const PlayerData_Storage& data);
// Removes the save, so the next load finds none.
void EraseSave();

}  // namespace hexfall
