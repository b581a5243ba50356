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
    // Not one of the 18: members a newer build wrote that this one does not know, in
    // file order. Written back after ours so an older build never destroys them.
    std::vector<platform::NrbfMember> newerMembers;
};

// Bitwise: a float compares by its bits, so a round trip is checked exactly. The newer
// members count too (name, type and bits, in order).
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
// does not know are kept in newerMembers, so a file from a newer build loads and
// survives the next save.
platform::Result<PlayerData_Storage> DecodeSave(const std::vector<uint8_t>& bytes);

// Atomic, keeping the previous file as path + ".bak". A symbolic link at path is written
// through to its target.
platform::Status WriteSaveFile(const std::string& path, const PlayerData_Storage& data);
// The fault tells a missing file (NotFound) from one that cannot be read (Unreadable,
// NotAFile) and one whose content is damaged (Damaged, TooLarge).
platform::Result<PlayerData_Storage> ReadSaveFile(const std::string& path);

// A save that could not be written (a full disk) waits in path + ".pending" beside the
// link's target: a slot whose space is claimed while the disk has room (ReservedSlot), so
// the record fits even when the save did not. With the record it keeps a fingerprint of
// the main file it failed to replace, and it counts only while the main file is still that
// one: any later save, the game's or the save command's, leaves it stale.
std::string PendingSavePath(const std::string& path);
// Claims the slot's space now, while there is room. Keeps what it holds.
platform::Status ReservePendingSave(const std::string& path);
platform::Status KeepPendingSave(const std::string& path, const PlayerData_Storage& data);
// Empties the slot, keeping its space.
platform::Status ClearPendingSave(const std::string& path);

enum class SaveSource { MainFile, Backup, Defaults, Pending };
// "main file", "backup", "defaults", "pending save"
const char* SaveSourceName(SaveSource source);

struct SaveLoadOutcome {
    SaveSource source = SaveSource::Defaults;
    std::optional<PlayerData_Storage> data;  // empty: keep the defaults
    std::string readPath;                    // the file the data came from; empty for the defaults
    std::vector<std::string> keptAside;      // where damaged files were moved
    std::vector<std::string> errors;         // one line per problem, worded by its cause
    std::vector<std::string> warnings;
    // False when a save file that is there could not be read (permissions, I/O error, not
    // a regular file): writing would destroy it, so nothing may be written this session.
    bool writable = true;
};

// Reads path (following a symbolic link; the backup lives beside the link's target).
// A file whose content is damaged is moved aside to path + ".damaged" (numbered if
// taken; with moveDamagedAside false it is only reported), never deleted, and the
// backup path + ".bak" is tried next. A file that cannot be read is left where it is;
// the backup is still read, but the outcome is not writable. A link that leads outside
// path's folder to a file that is not a save counts as unreadable: a file outside the
// data folder is never moved or written over. When the link itself cannot be followed
// (a loop) or its target cannot be read, the backup beside the link is tried as well.
// A missing main file with a good backup (a write cut off between its steps) also loads
// the backup. A pending save that follows the main file as it is (good or missing) comes
// before both: it is newer. Otherwise the outcome says to use the defaults. Nothing is logged here:
// callers report the lines.
SaveLoadOutcome LoadSaveWithRecovery(const std::string& path, bool moveDamagedAside = true);

}  // namespace hexfall
