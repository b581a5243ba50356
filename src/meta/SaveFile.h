#pragma once
// The save file: one PlayerData_Storage record as an MS-NRBF stream in
// <persistent data folder>/save01.dat.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "platform/io/Nrbf.h"
#include "platform/io/Result.h"

namespace hexfall {

// Member order is file order.
struct PlayerData_Storage {
    int32_t totalGold = 0;
    int32_t luckUpgradeCost = 0;
    int32_t luckUpgradeLevel = 0;
    int32_t reviveUpgradeCost = 0;
    int32_t ownRevive = 0;
    int32_t damageUpgradeCost = 0;
    int32_t damageUpgradeLevel = 0;
    int32_t cooldownUpgradeCost = 0;
    int32_t cooldownUpgradeLevel = 0;
    int32_t healthUpgradeCost = 0;
    int32_t healthUpgradeLevel = 0;
    int32_t movingSpeedUpgradeCost = 0;
    int32_t movingSpeedUpgradeLevel = 0;
    int32_t goldIncomeUpgradeCost = 0;
    int32_t goldIncomeUpgradeLevel = 0;
    int32_t expUpgradeCost = 0;
    int32_t expUpgradeLevel = 0;
    float bestScore = 0;
};

// Bitwise: a float compares by its bits, so a round trip is checked exactly.
bool SameBits(const PlayerData_Storage& a, const PlayerData_Storage& b);

// One stored member: its name in the file and where it lives in the record.
struct SaveMember {
    const char* name;
    platform::NrbfPrimitive type;
    int32_t PlayerData_Storage::*intField;   // set when type is Int32
    float PlayerData_Storage::*floatField;   // set when type is Single
};
const std::array<SaveMember, 18>& SaveMembers();

constexpr const char* kSaveClassName = "SaveManager+PlayerData_Storage";
constexpr const char* kSaveLibraryName = "Hexfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kSaveFileName = "save01.dat";

// <persistent data folder>/save01.dat
std::string DefaultSaveFilePath();

std::vector<uint8_t> EncodeSave(const PlayerData_Storage& data);
// All or nothing: the class must be kSaveClassName (any library), and each of the 18
// members must be present, by name, with its own primitive type. Members this build
// does not know are skipped, so a file from a newer build still loads.
platform::Result<PlayerData_Storage> DecodeSave(const std::vector<uint8_t>& bytes);

// Atomic, keeping the previous file as path + ".bak".
platform::Status WriteSaveFile(const std::string& path, const PlayerData_Storage& data);
// notFound() tells a missing file from a damaged one.
platform::Result<PlayerData_Storage> ReadSaveFile(const std::string& path);

enum class SaveSource { MainFile, Backup, Defaults };

struct SaveLoadOutcome {
    SaveSource source = SaveSource::Defaults;
    std::optional<PlayerData_Storage> data;  // empty: keep the defaults
    std::vector<std::string> keptAside;      // where damaged files were moved
    std::vector<std::string> errors;         // also written to the log
};

// Reads path; a damaged file is moved aside to path + ".damaged" (numbered if taken),
// never deleted, and the backup path + ".bak" is tried next. A missing main file with a
// good backup (a write cut off between its steps) also loads the backup. Otherwise the
// outcome says to use the defaults.
SaveLoadOutcome LoadSaveWithRecovery(const std::string& path);

}  // namespace hexfall
