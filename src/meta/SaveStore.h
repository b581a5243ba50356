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

// What the game loads: a pending record of this process, else the pending save on disk,
// the main file, the backup, the defaults. Every problem is logged once here (errors and
// warnings). Claims the pending slot's space while the disk has room.
SaveLoadOutcome LoadSaveOutcome();
// True when a record was read into `out`. False when there is no save or none could be
// read; `out` is then untouched and the reason, if any, is in the log.
bool LoadSave(PlayerData_Storage& out);
// True when the record is stored; false (and logged once) when the write failed. A record
// that failed stays pending: kept in memory and, where the slot beside the save allows, on
// disk, so the next load (in this process or the next) gets it back and the next
// StoreSave or RetryPendingSave writes it.
bool StoreSave(const PlayerData_Storage& data);
// Tries the pending record again, if there is one (at exit). True when none is left.
bool RetryPendingSave();
// True once after a save failed, until a save succeeds: the player is told then, once.
bool TakePendingSaveNotice();
// Removes the save, so the next load finds none.
void EraseSave();

}  // namespace hexfall
