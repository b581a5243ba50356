#include "meta/SaveFile.h"
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {

using platform::NrbfPrimitive;
using P = PlayerData_Storage;

#define HEXFALL_INT_MEMBER(f) SaveMember{#f, NrbfPrimitive::Int32, &P::f, nullptr}
const std::array<SaveMember, 18> kMembers = {{
    HEXFALL_INT_MEMBER(totalGold),
    HEXFALL_INT_MEMBER(luckUpgradeCost),
    HEXFALL_INT_MEMBER(luckUpgradeLevel),
    HEXFALL_INT_MEMBER(reviveUpgradeCost),
    HEXFALL_INT_MEMBER(ownRevive),
    HEXFALL_INT_MEMBER(damageUpgradeCost),
    HEXFALL_INT_MEMBER(damageUpgradeLevel),
    HEXFALL_INT_MEMBER(cooldownUpgradeCost),
    HEXFALL_INT_MEMBER(cooldownUpgradeLevel),
    HEXFALL_INT_MEMBER(healthUpgradeCost),
    HEXFALL_INT_MEMBER(healthUpgradeLevel),
    HEXFALL_INT_MEMBER(movingSpeedUpgradeCost),
    HEXFALL_INT_MEMBER(movingSpeedUpgradeLevel),
    HEXFALL_INT_MEMBER(goldIncomeUpgradeCost),
    HEXFALL_INT_MEMBER(goldIncomeUpgradeLevel),
    HEXFALL_INT_MEMBER(expUpgradeCost),
    HEXFALL_INT_MEMBER(expUpgradeLevel),
    SaveMember{"bestScore", NrbfPrimitive::Single, nullptr, &P::bestScore},
}};
#undef HEXFALL_INT_MEMBER

const char* TypeName(NrbfPrimitive t) { return t == NrbfPrimitive::Single ? "Single" : "Int32"; }

void Report(SaveLoadOutcome& out, const std::string& message) {
    platform::Log::Error(message);
    out.errors.push_back(message);
}

// Moves a damaged file out of the way so the next save cannot overwrite it.
void KeepAside(SaveLoadOutcome& out, const std::string& file, const std::string& why) {
    auto moved = platform::MoveAsideNoReplace(file, file + ".damaged");
    if (moved) {
        Report(out, fmt::format("save file damaged, kept as {}: {}", moved.value(), why));
        out.keptAside.push_back(moved.value());
    } else {
        Report(out, fmt::format("save file damaged: {}; and {}", why, moved.error()));
    }
}

}  // namespace

const std::array<SaveMember, 18>& SaveMembers() { return kMembers; }

bool SameBits(const PlayerData_Storage& a, const PlayerData_Storage& b) {
    for (const auto& m : kMembers) {
        if (m.intField && a.*m.intField != b.*m.intField) return false;
        if (m.floatField && std::memcmp(&(a.*m.floatField), &(b.*m.floatField), sizeof(float)) != 0) return false;
    }
    return true;
}

std::string DefaultSaveFilePath() { return platform::PersistentDataPath() + "/" + kSaveFileName; }

std::vector<uint8_t> EncodeSave(const PlayerData_Storage& data) {
    platform::NrbfClass record;
    record.className = kSaveClassName;
    record.libraryName = kSaveLibraryName;
    record.members.reserve(kMembers.size());
    for (const auto& m : kMembers) {
        if (m.type == NrbfPrimitive::Single) record.members.push_back(platform::NrbfMember::Float(m.name, data.*m.floatField));
        else record.members.push_back(platform::NrbfMember::Int(m.name, data.*m.intField));
    }
    return platform::WriteNrbf(record);
}

platform::Result<PlayerData_Storage> DecodeSave(const std::vector<uint8_t>& bytes) {
    using R = platform::Result<PlayerData_Storage>;
    auto parsed = platform::ReadNrbf(bytes);
    if (!parsed) return R::Fail("not a save file: " + parsed.error());
    const auto& record = parsed.value();
    if (record.className != kSaveClassName)
        return R::Fail(fmt::format("holds a \"{}\" record, not \"{}\"", record.className, kSaveClassName));

    PlayerData_Storage data;
    for (const auto& want : kMembers) {
        const platform::NrbfMember* found = nullptr;
        for (const auto& m : record.members)
            if (m.name == want.name) found = &m;  // names are unique; the reader checks
        if (!found) return R::Fail(fmt::format("member \"{}\" is missing", want.name));
        if (found->type != want.type)
            return R::Fail(fmt::format("member \"{}\" is {}, expected {}", want.name, TypeName(found->type),
                                       TypeName(want.type)));
        if (want.type == NrbfPrimitive::Single) {
            // The game never stores a NaN or infinite time; such a value means damage.
            if (!std::isfinite(found->floatValue))
                return R::Fail(fmt::format("member \"{}\" is not a finite number", want.name));
            data.*want.floatField = found->floatValue;
        } else {
            data.*want.intField = found->intValue;
        }
    }
    return R::Ok(data);
}

platform::Status WriteSaveFile(const std::string& path, const PlayerData_Storage& data) {
    return platform::WriteFileAtomic(path, EncodeSave(data), true);
}

platform::Result<PlayerData_Storage> ReadSaveFile(const std::string& path) {
    using R = platform::Result<PlayerData_Storage>;
    // Far above the ~560 bytes of a real save; stops a stray huge file being read whole.
    auto bytes = platform::ReadFileBytes(path, 64 * 1024);
    if (!bytes) return R::Fail(bytes.ioError());
    auto data = DecodeSave(bytes.value());
    if (!data) return R::Fail(path + ": " + data.error());
    return data;
}

SaveLoadOutcome LoadSaveWithRecovery(const std::string& path) {
    SaveLoadOutcome out;
    auto main = ReadSaveFile(path);
    if (main) {
        out.source = SaveSource::MainFile;
        out.data = main.value();
        return out;
    }
    if (!main.notFound()) KeepAside(out, path, main.error());

    const std::string bak = path + ".bak";
    auto backup = ReadSaveFile(bak);
    if (backup) {
        out.source = SaveSource::Backup;
        out.data = backup.value();
        platform::Log::Warning("save restored from backup " + bak);
        return out;
    }
    if (!backup.notFound()) {
        KeepAside(out, bak, backup.error());
    }
    if (!out.errors.empty()) Report(out, "no readable save file; starting from the defaults");
    return out;
}

}  // namespace hexfall
