/*
 * Reads and writes the player's name, id and token as a small text file: a fixed header line, then
 * key=value lines. Load accepts the file whole or not at all, and a damaged one is moved aside so
 * that a later Save does not overwrite it.
 */
#include "online/PlayerIdentity.h"
#include <filesystem>
#include <sstream>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "shared/DisplayName.h"

namespace hexfall {
namespace {

constexpr const char* kHeader = "hexfall player 1";

bool IsHex(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string PlayerIdentity::DefaultPath() { return platform::PersistentDataPath() + "/" + kFileName; }

PlayerIdentity PlayerIdentity::Load(const std::string& path) {
    PlayerIdentity identity;
    auto bytes = platform::ReadFileBytes(path, 4096);
    if (!bytes) {
        if (!bytes.notFound()) platform::Log::Warning("the leaderboard identity cannot be read: " + bytes.error());
        return identity;
    }
    std::istringstream in(std::string(bytes.value().begin(), bytes.value().end()));
    std::string line;
    bool headerSeen = false, damaged = false;
    while (std::getline(in, line)) {
        if (!headerSeen) {
            headerSeen = true;
            // The first line must match the header exactly. A file with no lines at all never gets
            // here and is marked damaged after the loop.
            damaged = line != kHeader;
            if (damaged) break;
            continue;
        }
        // Splits at the first '=', so a value may itself contain one. Lines without '=' and
        // unknown keys are skipped.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "name") identity.name = value;
        else if (key == "player") identity.player = value;
        else if (key == "token") identity.token = value;
    }
    if (!headerSeen) damaged = true;
    if (!damaged && !identity.name.empty() && shared::DisplayName::Problem(identity.name)) damaged = true;
    // Id and token are valid only as a pair, 32 and 64 hex digits; one without the other is
    // damage. Both empty is fine: a name was chosen but no run accepted yet.
    if (!damaged && (!identity.player.empty() || !identity.token.empty()) &&
        (!IsHex(identity.player, 32) || !IsHex(identity.token, 64)))
        damaged = true;
    if (damaged) {
        auto moved = platform::MoveAsideNoReplace(path, path + ".damaged");
        platform::Log::Warning("the leaderboard identity " + path + " is damaged; " +
                               (moved ? "kept as " + moved.value() : "left in place") +
                               "; the next submitted run makes a new player");
        return PlayerIdentity{};
    }
    return identity;
}

platform::Status PlayerIdentity::Save(const std::string& path) const {
    std::error_code ignored;
    // The error is ignored here because a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string text = std::string(kHeader) + "\nname=" + name + "\n";
    if (registered()) text += "player=" + player + "\ntoken=" + token + "\n";
    return platform::WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), false);
}

}  // namespace hexfall
