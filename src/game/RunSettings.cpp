/*
 * Holds the process-wide debug settings and turns a start-spell list into a map from spell name to
 * level. The parser cuts the text at commas, checks each entry's shape, name and level in that
 * order, and stops at the first one that fails.
 */
#include "game/RunSettings.h"
#include <algorithm>

namespace hexfall {

RunSettings& RunSettings::Current() {
    static RunSettings settings;
    return settings;
}

bool RunSettings::ParseStartSpells(const std::string& text, const std::vector<std::string>& names,
                                   std::map<std::string, int>& out, std::string& error) {
    std::map<std::string, int> parsed;
    size_t pos = 0;
    if (text.empty()) {
        error = "the spell list is empty";
        return false;
    }
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string entry = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // After the last entry pos becomes size + 1, which ends the loop. A trailing comma leaves
        // pos equal to size, so "Meteor=2," yields one more, empty entry and is refused.
        pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
        size_t eq = entry.find('=');
        if (entry.empty() || eq == std::string::npos || eq == 0 || eq + 1 >= entry.size()) {
            error = "'" + entry + "' is not Name=level";
            return false;
        }
        std::string name = entry.substr(0, eq), level = entry.substr(eq + 1);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            std::string known;
            for (auto& n : names) known += (known.empty() ? "" : ", ") + n;
            error = "no spell named '" + name + "' (known: " + known + ")";
            return false;
        }
        if (level.size() != 1 || level[0] < '1' || level[0] > '5') {
            error = "level of '" + name + "' must be 1 to 5, not '" + level + "'";
            return false;
        }
        // "Meteor=2,Meteor=5" says two things; neither wins silently.
        if (parsed.count(name)) {
            error = "'" + name + "' is given twice";
            return false;
        }
        parsed[name] = level[0] - '0';
    }
    // Reached only when the whole text has passed; the new map replaces what `out` held, it is not
    // merged in.
    out = std::move(parsed);
    return true;
}

}  // namespace hexfall
