#pragma once
// Debug settings of one run, chosen before the game scene loads (command line or tests) and
// read once when the scene is built.
#include <map>
#include <string>
#include <vector>

namespace hexfall {

struct RunSettings {
    // Spells the hero owns from the start, by template name, at the given level (1 to 5).
    std::map<std::string, int> startSpells;
    // Looking at spells in action: experience never opens the level-up panel.
    bool noLevelUps = false;

    static RunSettings& Current();

    // "Name=level,Name=level" with names out of `known` (the spell template names). False with a
    // message naming the bad entry; `out` is then untouched.
    static bool ParseStartSpells(const std::string& text, const std::vector<std::string>& known,
                                 std::map<std::string, int>& out, std::string& error);
};

}  // namespace hexfall
