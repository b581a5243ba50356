/*
 * Turns the player's progress into save bytes and back, and picks at load time which stored copy
 * to use. One member table drives encoding, decoding and comparison, so the three cannot disagree
 * about what a save holds. Loading follows links to the real file, reads it, and then chooses
 * between a pending save, the main file and the backups, collecting errors and warnings in the
 * outcome instead of logging them. The fault kind of each failed read decides whether a file is
 * moved aside or left alone, and whether later writes are allowed. A pending save is tied to the
 * main file's bytes by a fingerprint stored in front of its record.
 */
#include "meta/SaveFile.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <cstring>
#include <fmt/format.h>
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/io/ReservedSlot.h"

namespace hexfall {
namespace {

using platform::NrbfPrimitive;
using P = PlayerData_Storage;

// The field's own name becomes its name in the file, so renaming a field in the struct changes the
// format: DecodeSave would then report the member missing in every earlier save.
#define HEXFALL_INT_MEMBER(f) SaveMember{#f, NrbfPrimitive::Int32, &P::f, nullptr}
// EncodeSave writes in this order, while DecodeSave looks members up by name. The array size must
// match the entries: a row too few would be filled with a null name, which the lookups cannot
// compare.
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

// Moves a damaged file out of the way so the next save cannot overwrite it.
void KeepAside(SaveLoadOutcome& out, const std::string& file, const std::string& why, bool move) {
    if (!move) {
        out.errors.push_back(fmt::format("save file damaged: {}", why));
        return;
    }
    // The name that was free may differ from the one asked for, so the messages and keptAside use
    // the returned one.
    auto moved = platform::MoveAsideNoReplace(file, file + ".damaged");
    if (moved) {
        out.errors.push_back(fmt::format("save file damaged, kept as {}: {}", moved.value(), why));
        out.keptAside.push_back(moved.value());
    } else {
        // The file is still where it was, so the line carries both causes, the damage and the
        // failed move, and keptAside gets no entry.
        out.errors.push_back(fmt::format("save file damaged: {}; and {}", why, moved.error()));
    }
}

// Sorts one failed read by its cause: damage is set aside, anything else is left alone.
void Classify(SaveLoadOutcome& out, const std::string& file, const platform::Result<PlayerData_Storage>& r,
              bool move) {
    using platform::IoFault;
    // A missing file adds no line at all. LoadSaveWithRecovery relies on that: with its errors
    // still empty, a first start falls to the defaults without a complaint.
    switch (r.fault()) {
        case IoFault::None:
        case IoFault::NotFound: return;
        case IoFault::Damaged:
        case IoFault::TooLarge: KeepAside(out, file, r.error(), move); return;
        case IoFault::NotAFile:
            out.errors.push_back(fmt::format("save file is not a file, left in place: {}", r.error()));
            return;
        case IoFault::Busy:
        case IoFault::Unreadable:
            out.errors.push_back(fmt::format("save file unreadable, left in place: {}", r.error()));
            return;
    }
}

// The same two faults that Classify sets aside; the two lists have to stay in step.
bool IsDamage(platform::IoFault f) { return f == platform::IoFault::Damaged || f == platform::IoFault::TooLarge; }

// Only a forward slash separates. "a/b.dat" gives "a", "b.dat" gives "." and "/b.dat" gives "/",
// since cutting at position 0 would leave an empty path.
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// True when `file` is in `folder` or below it, however either is spelled (links, "..").
bool InsideFolder(const std::string& file, const std::string& folder) {
    // The weak form also accepts a path whose last parts do not exist, so a folder not made yet
    // can still be judged. If either path fails to resolve, the answer is false and the file
    // counts as outside, which keeps it from being moved.
    auto real = [](const std::string& p, std::filesystem::path& out) {
        std::error_code ec;
        out = std::filesystem::weakly_canonical(p, ec);
        if (!out.has_filename() && out != out.root_path()) out = out.parent_path();  // "a/b/" is "a/b"
        return !ec;
    };
    std::filesystem::path base, where;
    if (!real(folder, base) || !real(FolderOf(file), where)) return false;
    // Compares whole path components, not characters: for the base "/data/save", "/data/save/x"
    // uses up the base and is inside, while "/data/save2" differs at the last component and is
    // not.
    auto [b, w] = std::mismatch(base.begin(), base.end(), where.begin(), where.end());
    return b == base.end();
}

// The faults Classify reports without moving the file. They say nothing about the content, which
// may be intact, so the loader turns off writing when the main file has one.
bool LeftInPlace(platform::IoFault f) {
    return f == platform::IoFault::Unreadable || f == platform::IoFault::NotAFile || f == platform::IoFault::Busy;
}

}  // namespace

const std::array<SaveMember, 18>& SaveMembers() { return kMembers; }

bool SameBits(const PlayerData_Storage& a, const PlayerData_Storage& b) {
    for (const auto& m : kMembers) {
        if (m.intField && a.*m.intField != b.*m.intField) return false;
        // With == a NaN would differ from itself, and 0.0 would equal -0.0; the bytes give the
        // opposite answer in both cases.
        if (m.floatField && std::memcmp(&(a.*m.floatField), &(b.*m.floatField), sizeof(float)) != 0) return false;
    }
    if (a.newerMembers.size() != b.newerMembers.size()) return false;
    for (size_t i = 0; i < a.newerMembers.size(); ++i) {
        const auto &x = a.newerMembers[i], &y = b.newerMembers[i];
        // The offsets are left out: they are positions in one file, not part of the value.
        if (x.name != y.name || x.type != y.type) return false;
        if (x.type == NrbfPrimitive::Int32 ? x.intValue != y.intValue
                                           : std::memcmp(&x.floatValue, &y.floatValue, sizeof(float)) != 0)
            return false;
    }
    return true;
}

const char* SaveSourceName(SaveSource source) {
    switch (source) {
        case SaveSource::MainFile: return "main file";
        case SaveSource::Backup: return "backup";
        case SaveSource::Defaults: return "defaults";
        case SaveSource::Pending: return "pending save";
    }
    // Reached only by a value outside the enum.
    return "defaults";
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
    // Known members come first, so newer ones may change place in the file. DecodeSave does not
    // mind, as it matches by name.
    for (const auto& m : data.newerMembers) {
        if (m.type == NrbfPrimitive::Single) record.members.push_back(platform::NrbfMember::Float(m.name, m.floatValue));
        else record.members.push_back(platform::NrbfMember::Int(m.name, m.intValue));
    }
    return platform::WriteNrbf(record);
}

platform::Result<PlayerData_Storage> DecodeSave(const std::vector<uint8_t>& bytes) {
    using R = platform::Result<PlayerData_Storage>;
    // Every failure below returns before the record is handed out, so a caller never sees a
    // half-filled one.
    auto parsed = platform::ReadNrbf(bytes);
    if (!parsed) return R::Fail("not a save file: " + parsed.error());
    const auto& record = parsed.value();
    if (record.className != kSaveClassName)
        return R::Fail(fmt::format("at byte {}: holds a \"{}\" record, not \"{}\"", record.classNameOffset,
                                   record.className, kSaveClassName));

    PlayerData_Storage data;
    for (const auto& want : kMembers) {
        const platform::NrbfMember* found = nullptr;
        for (const auto& m : record.members)
            if (m.name == want.name) found = &m;  // names are unique; the reader checks
        if (!found) return R::Fail(fmt::format("member \"{}\" is missing", want.name));
        if (found->type != want.type)
            return R::Fail(fmt::format("at byte {}: member \"{}\" is {}, expected {}", found->typeOffset, want.name,
                                       TypeName(found->type), TypeName(want.type)));
        if (want.type == NrbfPrimitive::Single) {
            // The game never stores a NaN or infinite time; such a value means damage.
            if (!std::isfinite(found->floatValue))
                return R::Fail(fmt::format("at byte {}: member \"{}\" is not a finite number", found->valueOffset,
                                           want.name));
            data.*want.floatField = found->floatValue;
        } else {
            data.*want.intField = found->intValue;
        }
    }
    // A second pass in file order collects what the table does not name, so EncodeSave can write
    // it back in the same order.
    for (const auto& m : record.members) {
        bool known = false;
        for (const auto& k : kMembers) known = known || m.name == k.name;
        if (known) continue;
        platform::NrbfMember kept = m;
        kept.valueOffset = kept.typeOffset = 0;  // a position in this file only
        data.newerMembers.push_back(std::move(kept));
    }
    return R::Ok(std::move(data));
}

namespace {

// Stands for "there was no main file" in a pending save's first 8 bytes, so a save that failed
// before any main file existed can still be matched.
constexpr uint64_t kNoMainFile = 0;

uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    // The product wraps modulo 2^64, as the hash intends. An empty file keeps the starting value
    // and so still differs from a missing one.
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    // A real file that happens to hash to 0 is given 1, or it would pass for a missing one.
    return h == kNoMainFile ? 1 : h;
}

// Which main file a pending save follows: its bytes' fingerprint, kNoMainFile when there is none.
platform::Result<uint64_t> MainFileFingerprint(const std::string& path) {
    using R = platform::Result<uint64_t>;
    // An unreadable file is an error here, not "none": KeepPendingSave then refuses to write, and
    // PendingThatFollows does not use the slot.
    auto bytes = platform::ReadFileBytes(path, 64 * 1024);
    if (bytes) return R::Ok(Fingerprint(bytes.value()));
    if (bytes.notFound()) return R::Ok(kNoMainFile);
    return R::Fail(bytes.ioError());
}

// When the links cannot be followed, the given path itself serves, so the pending save then sits
// beside the link.
std::string TargetOf(const std::string& path) {
    auto resolved = platform::ResolveFileLinks(path);
    return resolved ? resolved.value() : path;
}

// The pending save beside `target` (links already followed), if it follows the main file
// as it is now. A stale one is ignored quietly; a damaged one with a warning.
std::optional<PlayerData_Storage> PendingThatFollows(const std::string& target, SaveLoadOutcome& out) {
    // The suffix must match the one in PendingSavePath and KeepPendingSave, or a kept save would
    // not be found.
    const std::string slot = target + ".pending";
    auto payload = platform::ReadSlot(slot);
    if (!payload) {
        if (!payload.notFound()) out.warnings.push_back("pending save ignored: " + payload.error());
        return std::nullopt;
    }
    const auto& p = payload.value();
    uint64_t base = 0;
    // The lowest byte comes first, as KeepPendingSave writes it: 34 12 followed by six zeros (in
    // hex) gives 0x1234. The size check keeps the loop inside a short payload, which the next step
    // rejects.
    for (size_t i = 0; i < 8 && i < p.size(); ++i) base |= uint64_t(p[i]) << (8 * i);
    auto data = p.size() >= 8 ? DecodeSave(std::vector<uint8_t>(p.begin() + 8, p.end()))
                              : platform::Result<PlayerData_Storage>::Fail("too short");
    if (!data) {
        out.warnings.push_back(fmt::format("pending save ignored: {}: {}", slot, data.error()));
        return std::nullopt;
    }
    // Checked after decoding, so a damaged record is warned about even if it would also have been
    // stale.
    auto now = MainFileFingerprint(target);
    if (!now || now.value() != base) return std::nullopt;
    return data.value();
}

}  // namespace

std::string PendingSavePath(const std::string& path) { return TargetOf(path) + ".pending"; }

platform::Status ReservePendingSave(const std::string& path) { return platform::ReserveSlot(PendingSavePath(path)); }

platform::Status KeepPendingSave(const std::string& path, const PlayerData_Storage& data) {
    // Resolved once, so the fingerprint and the slot belong to the same file even if the link
    // changes meanwhile.
    const std::string target = TargetOf(path);
    // Taken from the main file as it is at this call, so call this after the failed write: if the
    // main file changes afterwards, the pending save no longer matches.
    auto base = MainFileFingerprint(target);
    if (!base) return platform::Status::Fail("cannot tell which save it follows: " + base.error());
    std::vector<uint8_t> payload(8);
    for (size_t i = 0; i < 8; ++i) payload[i] = uint8_t(base.value() >> (8 * i));
    const auto record = EncodeSave(data);
    payload.insert(payload.end(), record.begin(), record.end());
    return platform::WriteSlot(target + ".pending", payload);
}

platform::Status ClearPendingSave(const std::string& path) { return platform::ClearSlot(PendingSavePath(path)); }

platform::Status WriteSaveFile(const std::string& path, const PlayerData_Storage& data) {
    return platform::WriteFileAtomic(path, EncodeSave(data), true);
}

platform::Result<PlayerData_Storage> ReadSaveFile(const std::string& path) {
    using R = platform::Result<PlayerData_Storage>;
    // Far above the ~560 bytes of a real save; stops a stray huge file being read whole.
    auto bytes = platform::ReadFileBytes(path, 64 * 1024);
    if (!bytes) return R::Fail(bytes.ioError());
    auto data = DecodeSave(bytes.value());
    // Any decoding failure becomes Damaged, which lets the loader move the file aside; a failed
    // read keeps its own fault.
    if (!data) return R::Fail(path + ": " + data.error(), platform::IoFault::Damaged);
    return data;
}

SaveLoadOutcome LoadSaveWithRecovery(const std::string& givenPath, bool moveDamagedAside) {
    SaveLoadOutcome out;
    // The save lives where a link points; its backup is written beside the target. A link that
    // leads nowhere (a loop) has no target: only the backup beside the link can be had.
    auto resolved = platform::ResolveFileLinks(givenPath);
    // From here on messages and file names use the target. If the link cannot be followed, this is
    // the link itself, and the backup list below has one entry.
    const std::string path = resolved ? resolved.value() : givenPath;
    // A file in another folder is not ours to move aside, even if it is no save: a link may
    // point anywhere, and what it points at may be something the player keeps.
    const bool ours = resolved && InsideFolder(path, FolderOf(givenPath));
    auto main = resolved ? ReadSaveFile(path)
                         : platform::Result<PlayerData_Storage>::Fail(resolved.ioError());
    // The only two states in which a pending save is looked for; any other fault goes straight on
    // to the backups.
    if (main || main.notFound()) {
        if (auto pending = PendingThatFollows(path, out)) {
            out.source = SaveSource::Pending;
            out.data = *pending;
            out.readPath = path + ".pending";
            out.warnings.push_back("save restored from " + out.readPath + ", a save that could not be written then");
            return out;
        }
    }
    if (main) {
        out.source = SaveSource::MainFile;
        out.data = main.value();
        out.readPath = path;
        return out;
    }
    // A copy, because the next branch may change it; the write permission below depends on this
    // value and not on main's own fault.
    platform::IoFault mainFault = main.fault();
    if (!ours && IsDamage(mainFault)) {
        out.errors.push_back(fmt::format("save file unreadable, left in place: {} is outside the data folder {} "
                                         "and is not a save file: {}", path, FolderOf(givenPath), main.error()));
        // Recast as unreadable so that the check below forbids writing: a save would go through
        // the link and replace the foreign file.
        mainFault = platform::IoFault::Unreadable;
    } else {
        Classify(out, path, main, moveDamagedAside);
    }
    // Settled before the backups are tried, so a backup that loads and returns early still leaves
    // the session unable to write.
    if (LeftInPlace(mainFault)) out.writable = false;

    // Beside the target first (where saves put it), then beside the link.
    std::vector<std::string> backups = {path + ".bak"};
    if (path != givenPath) backups.push_back(givenPath + ".bak");
    bool backupLeftInPlace = false;
    // The first readable backup wins. Those before it have already been reported, and moved aside
    // where that applies, by the time it is found.
    for (const auto& bak : backups) {
        auto backup = ReadSaveFile(bak);
        if (backup) {
            out.source = SaveSource::Backup;
            out.data = backup.value();
            out.readPath = bak;
            out.warnings.push_back("save restored from backup " + bak);
            return out;
        }
        const bool bakOurs = InsideFolder(bak, FolderOf(givenPath));
        if (!bakOurs && IsDamage(backup.fault())) {
            out.errors.push_back(fmt::format("save backup unreadable, left in place: {}", backup.error()));
            backupLeftInPlace = true;
            continue;
        }
        Classify(out, bak, backup, moveDamagedAside);
        backupLeftInPlace = backupLeftInPlace || LeftInPlace(backup.fault());
    }
    // With no main file to carry it, an unreadable backup may be all the progress there is.
    if (backupLeftInPlace && (mainFault == platform::IoFault::NotFound || IsDamage(mainFault))) out.writable = false;
    // Added only when something went wrong. If the main file and its backups are simply missing,
    // the outcome stays silent, with no data and Defaults as its source.
    if (!out.errors.empty()) out.errors.push_back("no readable save file; starting from the defaults");
    return out;
}

}  // namespace hexfall
