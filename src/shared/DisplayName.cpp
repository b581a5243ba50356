/*
 * Decides whether a display name is acceptable and gives the first reason when it is not. Problem
 * checks length, characters and spacing, then compares the folded name with the reserved words,
 * folded the same way.
 */
#include "shared/DisplayName.h"

namespace shared {

namespace {

// Names players could use to pass for the game's makers or the server itself.
const char* const kReserved[] = {"hexfall", "admin", "moderator", "mod team", "official", "staff",
                                 "support", "system", "server", "developer"};

bool IsAllowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
}

bool IsAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

// Lower-casing comes first, so 'I' becomes 'i' and then 'l' like '1' does. "4dm_1N" and "admin"
// both fold to "admln".
std::string DisplayName::Folded(const std::string& name) {
    std::string folded;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        switch (c) {
            case '0': c = 'o'; break;
            case '1': case '|': case 'i': c = 'l'; break;
            case '3': c = 'e'; break;
            case '4': c = 'a'; break;
            case '5': c = 's'; break;
            case '7': c = 't'; break;
            case '8': c = 'b'; break;
            default: break;
        }
        if (c == ' ' || c == '_' || c == '-' || c == '.') continue;
        folded.push_back(c);
    }
    return folded;
}

std::optional<std::string> DisplayName::Problem(const std::string& name) {
    if (name.size() < kMinLength) return "the name is shorter than 3 characters";
    if (name.size() > kMaxLength) return "the name is longer than 16 characters";
    for (char c : name) {
        if (!IsAllowed(c)) return "the name may hold only letters, digits, spaces, '_', '-' and '.'";
    }
    // The length check above guarantees that front() and back() have a character to read.
    if (!IsAlphanumeric(name.front())) return "the name must start with a letter or a digit";
    if (name.back() == ' ') return "the name must not end with a space";
    if (name.find("  ") != std::string::npos) return "the name must not hold two spaces in a row";
    const std::string folded = Folded(name);
    for (const char* reserved : kReserved) {
        // The reserved word must be folded too, since folding turns its 'i' into 'l' and drops the
        // space in "mod team". The search matches anywhere in the name, so "xAdm1nx" is refused as
        // well.
        if (folded.find(Folded(reserved)) != std::string::npos) return "the name is reserved";
    }
    return std::nullopt;
}

}  // namespace shared
