#include "tools/SaveTool.h"
#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include "meta/SaveDefaults.h"
#include "meta/SaveFile.h"
#include "platform/core/TextFormat.h"
#include "meta/SaveRanges.h"
#include "meta/SaveStore.h"

namespace hexfall {
namespace {

// Long enough for a running save command to finish, short enough to fail while a game runs.
constexpr std::chrono::milliseconds kLockWait{3000};

constexpr const char* kUsage =
    "usage: save show [--file PATH]\n"
    "       save set [--file PATH] name=value ...\n";

// m.type decides which member pointer is followed, so a Single entry needs floatField and any
// other entry needs intField. A float of 0.1f prints as 0.1, not as its longer exact value.
std::string ValueText(const PlayerData_Storage& d, const SaveMember& m) {
    if (m.type == platform::NrbfPrimitive::Single) return fmt::format("{}", d.*m.floatField);  // shortest round trip
    return fmt::format("{}", d.*m.intField);
}

// Exact, case-sensitive match; null means no such name. Set keeps the returned pointer until its
// changes are applied, so the table must stay alive that long.
const SaveMember* FindMember(const std::string& name) {
    for (const auto& m : SaveMembers())
        if (name == m.name) return &m;
    return nullptr;
}

bool ParseInt32(const std::string& text, int32_t& out) {
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with ptr on the x;
    // the end check below refuses it. 2147483648 fails through r.ec, and a leading plus or space
    // is refused too.
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseFiniteFloat(const std::string& text, float& out) { return platform::ParseFloat(text, out); }

// Reads what the game would load and says which file that was; problems go to err.
// Returns the record (defaults when nothing could be read).
PlayerData_Storage ReadLikeTheGame(const std::string& command, const std::string& path, bool moveDamagedAside,
                                   SaveLoadOutcome& outcome, std::ostream& err) {
    outcome = LoadSaveWithRecovery(path, moveDamagedAside);
    for (const auto& e : outcome.errors) err << "save " << command << ": " << e << "\n";
    // Goes to err even on success, which keeps the out stream of show down to name=value lines.
    if (outcome.data) err << "save " << command << ": read the " << SaveSourceName(outcome.source) << " " << outcome.readPath << "\n";
    else err << "save " << command << ": no save file at " << path << "; using the defaults\n";
    return outcome.data ? *outcome.data : MakeDefaultPlayerData();
}

// Why the one file asked for could not be shown, worded by its cause.
std::string WhyNotShown(const std::string& path, const platform::Result<PlayerData_Storage>& r) {
    switch (r.fault()) {
        case platform::IoFault::NotFound: return "no save file at " + path;
        case platform::IoFault::Damaged:
        case platform::IoFault::TooLarge: return "save file damaged: " + r.error();
        case platform::IoFault::NotAFile: return "save file is not a file: " + r.error();
        default: return "save file unreadable: " + r.error();
    }
}

// `oneFile`: the player named the file, so that file is reported, not what the game would
// fall back to.
int Show(const std::string& path, bool oneFile, std::ostream& out, std::ostream& err) {
    PlayerData_Storage data;
    if (oneFile) {
        auto read = ReadSaveFile(path);
        if (!read) {
            err << "save show: " << WhyNotShown(path, read) << "\n";
            return 1;
        }
        err << "save show: read " << path << "\n";
        data = read.value();
    } else {
        SaveLoadOutcome outcome;
        // Looking changes nothing: a damaged file is reported, not moved.
        data = ReadLikeTheGame("show", path, false, outcome, err);
    }
    for (const auto& m : SaveMembers()) out << m.name << "=" << ValueText(data, m) << "\n";
    for (const auto& m : data.newerMembers)
        out << m.name << "=" << (m.type == platform::NrbfPrimitive::Single ? fmt::format("{}", m.floatValue)
                                                                           : fmt::format("{}", m.intValue))
            << "\n";
    PlayerData_Storage ranged = data;
    for (const auto& w : BringIntoRange(ranged, SaveDefaults{})) err << "save show: " << w << " when the game loads it\n";
    return 0;
}

int Set(const std::string& path, const std::vector<std::string>& assignments, std::ostream& out,
        std::ostream& err) {
    if (assignments.empty()) {
        err << "save set: give at least one name=value\n" << kUsage;
        return 2;
    }
    // Check every assignment before touching anything: one bad value writes nothing.
    struct Change { const SaveMember* member; int32_t i; float f; };
    std::vector<Change> changes;
    for (const auto& a : assignments) {
        auto eq = a.find('=');
        if (eq == std::string::npos) {
            err << "save set: \"" << a << "\" is not name=value\n";
            return 2;
        }
        std::string name = a.substr(0, eq), value = a.substr(eq + 1);
        const SaveMember* m = FindMember(name);
        if (!m) {
            err << "save set: unknown member \"" << name << "\"\n";
            return 2;
        }
        Change c{m, 0, 0};
        if (m->type == platform::NrbfPrimitive::Single) {
            if (!ParseFiniteFloat(value, c.f)) {
                err << "save set: " << name << " needs a finite number, not \"" << value << "\"\n";
                return 2;
            }
        } else if (!ParseInt32(value, c.i)) {
            err << "save set: " << name << " needs a whole number from -2147483648 to 2147483647, not \"" << value
                << "\"\n";
            return 2;
        }
        changes.push_back(c);
    }

    // One writer at a time: parallel commands queue here instead of losing each other's changes.
    auto lock = ClaimSaveFolder(path, kLockWait);
    if (!lock) {
        err << "save set: " << lock.error() << "\n";
        return 1;
    }
    SaveLoadOutcome outcome;
    PlayerData_Storage data = ReadLikeTheGame("set", path, true, outcome, err);
    if (!outcome.writable) {
        // Never write over a file that is there but cannot be read: it may be all the player has.
        err << "save set: nothing written\n";
        return 1;
    }
    for (const auto& c : changes) {
        if (c.member->floatField) data.*c.member->floatField = c.f;
        else data.*c.member->intField = c.i;
    }
    auto written = WriteSaveFile(path, data);
    if (!written) {
        err << "save set: " << written.error() << "\n";
        return 1;
    }
    // A pending save the game left is part of what was written: it must not come back.
    if (auto cleared = ClearPendingSave(path); !cleared) err << "save set: " << cleared.error() << "\n";
    out << "wrote " << path << "\n";
    return 0;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2 || args[0] != "save") {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[1];
    std::string file;
    std::vector<std::string> rest;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--file") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << "save " << command << ": --file needs a path\n";
                return 2;
            }
            file = args[++i];
        } else if (a.rfind("--file=", 0) == 0) {
            file = a.substr(7);
            if (file.empty()) {
                err << "save " << command << ": --file needs a path\n";
                return 2;
            }
        } else if (a.rfind("--", 0) == 0) {
            err << "save " << command << ": unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            rest.push_back(a);
        }
    }
    if (command == "show") {
        if (!rest.empty()) {
            err << "save show: unexpected argument \"" << rest.front() << "\"\n" << kUsage;
            return 2;
        }
        return Show(file.empty() ? DefaultSaveFilePath() : file, !file.empty(), out, err);
    }
    if (command == "set") return Set(file.empty() ? DefaultSaveFilePath() : file, rest, out, err);
    err << "save: unknown command \"" << command << "\"\n" << kUsage;
    return 2;
}

}  // namespace hexfall
